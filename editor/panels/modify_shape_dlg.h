#pragma once

#include <wx/dialog.h>
#include <wx/weakref.h>

#include <cstdint>

class IEditShapePage;
class wxNotebook;

// The Edit Shape dialog (dialog 465): the main frame's stroke and fill pane borrowed into its tab and
// bound to one shape, so that the pane's changes go to that shape. When the dialog ends the pane goes back
// where it was docked and its binding is cleared. The caller reads the shape's styles from the movie after.
class CModifyShapeDlg : public wxDialog {
public:
    // The page is told of the shape's new styles (null: nothing told).
    CModifyShapeDlg(wxWindow* parent, const int32_t& shapeId, IEditShapePage* page);
    ~CModifyShapeDlg() override;

    // Borrows and binds the pane (ShowModal does it first).
    void BorrowPane();
    // Docks the pane again and clears its binding (the end of ShowModal and the destructor do it).
    void ReturnPane();
    int ShowModal() override;

    wxNotebook* GetTabs() const { return m_tabs; }
    // The borrowed pane while the dialog holds it, else null.
    wxWindow* GetPane() const { return m_borrowed ? m_pane.get() : nullptr; }

private:
    int32_t m_shapeId;
    IEditShapePage* m_page;
    wxNotebook* m_tabs = nullptr;
    wxWeakRef<wxWindow> m_pane;
    wxWeakRef<wxWindow> m_home; // the pane's parent before it was borrowed; null when the dialog made it
    wxRect m_homeRect;
    bool m_homeShown = false;
    bool m_borrowed = false;
};
