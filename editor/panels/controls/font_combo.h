#pragma once

#include <wx/odcombo.h>

#include <string>
#include <vector>

class CSystemFontList;

// The installed faces that the font library can load (those the system font list knows), in the given order.
std::vector<std::string> LoadableFontFaces(const std::vector<std::string>& installedFaces,
                                           const CSystemFontList& fonts);

// The installed faces as the platform lists them, sorted ignoring case.
std::vector<std::string> InstalledFontFaces();

// The font drop-down list of the text pane and the font dialogs: only fonts the editor can load, each
// marked as an outline font.
class CFontComboEx : public wxOwnerDrawnComboBox {
public:
    CFontComboEx(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize);

    // Empties the list, sets the dropped width (0 keeps it) and the style (window style bits of the combo,
    // 0 keeps them), lists the installed faces the system font list knows and selects the face when given.
    void InitControl(const std::string& faceName, int droppedWidth = 0, long style = 0);
    // The same over a given list of installed faces.
    void InitControl(const std::string& faceName, int droppedWidth, long style,
                     const std::vector<std::string>& installedFaces, const CSystemFontList& fonts);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
};
