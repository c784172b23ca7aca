#pragma once

#include "effects/wizard_core/effect_option_pages_core.h"

#include <wx/panel.h>
#include <wx/propdlg.h>

#include <array>
#include <utility>
#include <vector>

class CEffectInf;
class CNumberEdit;
class CSliderStatic;
class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxSlider;

// The colour mixer beside the fill controls: a hue spectrum of 87 steps, the swatch of the picked colour, the
// gradient strip with its stop markers (Linear and Radial only) and three sample windows. It only shows: a
// click in the spectrum picks the swatch's colour, and nothing it shows is written into the parameters.
class CColourMixer : public wxPanel {
public:
    static constexpr int kSpectrumSteps = 87;
    static constexpr int kSwatchWidth = 87, kSwatchHeight = 88;

    CColourMixer(wxWindow* parent, const CEffectInf& info);
    void SetFillType(int fillType);
    bool IsGradientShown() const { return m_gradientShown; }
    uint32_t GetPickedColour() const { return m_picked; }

    // The colour of a spectrum step: through red, yellow, green, cyan, blue and magenta back to red, each
    // step 1536 / 87 of the 1536 hue values of that cycle (red in the low byte).
    static uint32_t SpectrumColour(int step);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    wxRect SpectrumRect() const;
    wxRect SwatchRect() const;
    wxRect GradientRect() const;

    uint32_t m_picked;                             // red in the low byte
    std::vector<std::pair<int, uint32_t>> m_stops; // ratio 0-255, colour (red in the low byte)
    bool m_gradientShown = false;
    std::array<wxWindow*, 3> m_samples{};
};

// "Text": Break apart, Add border with the width (number edit and slider picture) and the border colour,
// Custom fill with the fill type, and the colour mixer.
class CTextOptionPage : public wxPanel {
public:
    CTextOptionPage(wxWindow* parent, const CEffectInf& info);

    TextOptionValues ReadControls() const;
    // The width edit's text checked against its range (with its message); true when acceptable or disabled.
    bool CheckData();
    void Apply(CEffectInf& info) const;
    // The enabling rules, run at opening and whenever one of the three check boxes is clicked.
    void ApplyEnabling();

    CNumberEdit* WidthEdit() const { return m_width; }
    CSliderStatic* WidthSlider() const { return m_slider; }

private:
    wxCheckBox* m_breakApart = nullptr;
    wxCheckBox* m_addBorder = nullptr;
    CNumberEdit* m_width = nullptr;
    CSliderStatic* m_slider = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxCheckBox* m_customFill = nullptr;
    wxChoice* m_fillType = nullptr;
    CColourMixer* m_mixer = nullptr;
    int m_initialFillType = 0;
};

// "Motion": Loop and the interval's track bar.
class CMotionOptionPage : public wxPanel {
public:
    CMotionOptionPage(wxWindow* parent, const CEffectInf& info);
    MotionOptionValues ReadControls() const;
    void Apply(CEffectInf& info) const;

private:
    wxCheckBox* m_loop = nullptr;
    wxSlider* m_interval = nullptr;
};

// "Effect Setting" on one effect's parameters: OK lets the shown page check its data, then every page that
// was shown writes its fields; Cancel writes nothing.
class CEffectOptionSheet : public wxPropertySheetDialog {
public:
    CEffectOptionSheet(wxWindow* parent, CEffectInf* info);

    CTextOptionPage* TextPage() const { return m_text; }
    CMotionOptionPage* MotionPage() const { return m_motion; }
    bool WasShown(int page) const { return m_shown[page]; }

private:
    void OnOk();

    CEffectInf* m_info;
    CTextOptionPage* m_text = nullptr;
    CMotionOptionPage* m_motion = nullptr;
    std::array<bool, 2> m_shown{true, false};
};

// ConfigEffect: 1 when the sheet was closed with OK, else 0; the parameters change only on OK.
int RunEffectOptionSheet(CEffectInf* info);
