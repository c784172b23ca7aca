#pragma once

#include "editor/stage/view/grid_pane_rules.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

class CColorPalatteDLG;
class CMycolorButton;
class CNumberEdit;
class CSliderStatic;
class wxCheckBox;
class wxRadioButton;

// The Grid dialog: colour, spacing and the snapping options. After an OK the caller reads the five values
// back (GetValues).
class CGridPane : public wxDialog {
public:
    enum : int {
        kColour = 2056,
        kWidth = 1102,
        kHeight = 1103,
        kWidthArrow = 2054,
        kHeightArrow = 2055,
        kShowGrid = 2052,
        kSnapToGrid = 2053,
        kNormal = 2081,
        kExact = 2082,
    };

    CGridPane(const GridPaneValues& values, wxWindow* parent);

    const GridPaneValues& GetValues() const { return m_values; }
    CMycolorButton* GetColourButton() const { return m_colourButton; }
    CNumberEdit* GetWidthEdit() const { return m_width; }
    CNumberEdit* GetHeightEdit() const { return m_height; }
    wxCheckBox* GetShowBox() const { return m_show; }
    wxCheckBox* GetSnapBox() const { return m_snap; }
    wxRadioButton* GetNormal() const { return m_normal; }
    wxRadioButton* GetExact() const { return m_exact; }
    // The palette the colour button opened (null before the first press).
    CColorPalatteDLG* GetPalette() const { return m_palette; }

    // The picked colour, from the colour picker.
    void OnColourChanged(uint32_t colour);

private:
    void OnColourButton();
    void ReadSnapMode();

    GridPaneValues m_values;
    CMycolorButton* m_colourButton = nullptr;
    CNumberEdit* m_width = nullptr;
    CNumberEdit* m_height = nullptr;
    CSliderStatic* m_widthArrow = nullptr;
    CSliderStatic* m_heightArrow = nullptr;
    wxCheckBox* m_show = nullptr;
    wxCheckBox* m_snap = nullptr;
    wxRadioButton* m_normal = nullptr;
    wxRadioButton* m_exact = nullptr;
    wxWeakRef<CColorPalatteDLG> m_palette; // a child of the pane, which goes with it
};
