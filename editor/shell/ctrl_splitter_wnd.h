#pragma once

#include <wx/splitter.h>

// The collapse button's decisions, without a window: the first pane's height it remembers, where one click
// puts the bar, and which of the four pictures the button shows.
class CSplitterCollapse {
public:
    // A first pane of this height or less counts as collapsed and is not remembered.
    static constexpr int kCollapsedHeight = 10;
    static constexpr int kRestoreHeight = 130;

    // The pictures: first pane open, open under the pointer, collapsed, collapsed under the pointer.
    enum Picture { kOpen = 443, kOpenHot = 509, kCollapsed = 510, kCollapsedHot = 511 };

    // After each layout, with the first pane's height.
    void NoteFirstPaneHeight(int height) {
        if (height > kCollapsedHeight)
            m_remembered = height;
    }
    int GetRememberedHeight() const { return m_remembered; }
    // The first pane's new height after a click on the button: 0 when it is open, else the remembered one.
    int ClickTarget(int firstPaneHeight) const { return IsOpen(firstPaneHeight) ? 0 : m_remembered; }
    static bool IsOpen(int firstPaneHeight) { return firstPaneHeight > kCollapsedHeight; }
    static Picture PictureFor(int firstPaneHeight, bool hot) {
        if (IsOpen(firstPaneHeight))
            return hot ? kOpenHot : kOpen;
        return hot ? kCollapsedHot : kCollapsed;
    }

private:
    int m_remembered = kRestoreHeight;
};

class CSplitterBarButton;

// A splitter of two panes whose bar is 10 pixels thick and carries a small button in its middle: a click
// collapses the first pane to nothing or gives it back the height it had; pressing the button and moving
// drags the bar like the bar itself. The bar follows the pointer while it is dragged. It can also take the
// first pane out altogether and put it back (HideRow, ShowRow).
class CCtrlSplitterWnd : public wxSplitterWindow {
public:
    static constexpr int kBarSize = 10;
    static constexpr int kButtonId = 1;
    static constexpr int kButtonLength = 30;

    // Orientation 0: the panes are stacked in rows (a horizontal bar); otherwise side by side.
    explicit CCtrlSplitterWnd(int orientation = 0);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // Splits into the two panes with the first one that high (or wide).
    void SplitPanes(wxWindow* first, wxWindow* second, int firstSize);

    // Takes the first pane out (row 0 is the only one the frame hides) and keeps it; shows it again with the
    // size it had, or the one SetRestoreHeight set. ShowRow also opens a first pane the button collapsed.
    void HideRow(int row);
    void ShowRow(bool recalculate = true);
    void SetRestoreHeight() { m_keptSize = CSplitterCollapse::kRestoreHeight; }
    bool IsRowHidden() const { return m_hiddenRow >= 0; }

    // The first pane's present height (width for columns); 0 while it is hidden.
    int GetFirstPaneSize() const;
    // Split, and the first pane not collapsed by the bar's button.
    bool IsFirstPaneOpen() const;
    // What a click on the bar button does.
    void ToggleFirstPane();
    // Puts the bar there (0: the first pane collapsed) and lays the panes out again.
    void MoveBar(int position);

    CSplitterBarButton* GetBarButton() const { return m_button; }
    const CSplitterCollapse& GetCollapse() const { return m_collapse; }

    void SizeWindows() override;

private:
    friend class CSplitterBarButton;
    void PlaceButton();

    int m_orientation;
    int m_hiddenRow = -1;
    wxWindow* m_hiddenPane = nullptr;
    int m_keptSize = 0;
    CSplitterBarButton* m_button = nullptr;
    CSplitterCollapse m_collapse;
};

// The bar's button: its picture by the first pane's state and the pointer, the drag and the click.
class CSplitterBarButton : public wxWindow {
public:
    explicit CSplitterBarButton(CCtrlSplitterWnd* splitter);
    CSplitterCollapse::Picture GetPicture() const;
    bool IsHot() const { return m_hot; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    CCtrlSplitterWnd* m_splitter;
    bool m_hot = false;
    bool m_pressed = false;
    bool m_dragged = false;
    wxPoint m_pressPoint;
    int m_pressSash = 0;
};

// The four pictures of the bar button, drawn in code (30 by 8 pixels).
wxBitmap SplitterButtonBitmap(CSplitterCollapse::Picture picture);
