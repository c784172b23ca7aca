#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/text_pane_core.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/panel_seams.h"

#include <map>
#include <memory>
#include <vector>

class CNumberEdit;
class CSliderStatic;

// The text pane (dialog 235): type, style, options, variable, link, font and the character and paragraph
// format of the edited or selected text, in three rows over CProperties3Core. While its window exists it is
// the text engine's pane and the colour palette's text-colour target.
class CProperties3 : public CResizePane,
                     public IPanelControls,
                     public IColorPaletteTarget,
                     private ITextPaneWindow {
public:
    explicit CProperties3(wxWindow* parent);
    ~CProperties3() override;

    CProperties3Core& Core() { return m_core; }
    wxWindow* Control(int id) const;
    CNumberEdit* Edit(int id) const;
    // The pane's own colour palette, once the colour button made it.
    static CColorPalatteDLG* GetPalette();

    // IPanelControls.
    int EnableControls(int enable) override { return m_core.EnableControls(enable != 0); }
    // IColorPaletteTarget.
    void ApplyPaletteColor(uint32_t colour) override { m_core.ApplyPaletteColor(colour); }

private:
    class SliderRules;

    // ITextPaneWindow.
    void EnableControl(int id, bool enable) override;
    void SetButtonPressed(int id, bool pressed) override;
    void SetButtonImage(int id, int image) override;
    void ShowValues(unsigned controls) override;
    bool SelectFont(std::string_view name) override;
    void OpenColorPalette(uint32_t colour) override;
    bool RunEmbedFontDialog(const std::string& characters, const std::array<uint8_t, kEmbeddedRangeCount>& flags,
                            std::string& newCharacters, std::array<uint8_t, kEmbeddedRangeCount>& newFlags) override;

    void Build();
    void OnEditChanged(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnChoice(wxCommandEvent& event);
    void OnCombo(wxCommandEvent& event);
    void RepaintButton(int id);
    // The edits' values into the core's control values, the sliders following.
    void ReadEdits();

    StageTextPaneOps m_stage;
    CProperties3Core m_core{*this, m_stage};
    std::map<int, wxWindow*> m_controls;
    std::map<int, int> m_images;   // the image each icon button shows
    std::map<int, bool> m_pressed; // and whether it is drawn pressed
    std::vector<std::unique_ptr<SliderRules>> m_sliderRules;
    ITextPane* m_previousPane = nullptr;
    IColorPaletteTarget* m_previousPaletteTarget = nullptr;
};

// The pictures of the pane's buttons (16 x 16): 0 Selectable, 1 Show Border, 2 Editable, 3 Bold, 4 Italic,
// 5 to 7 the alignments, 8 the greyed Selectable, 11 to 17 the pictures beside the edits.
wxBitmap TextPaneIcon(int image, bool pressed = false);

// The text pane while its window exists, else null.
CProperties3* FindTextPropertiesPane();
