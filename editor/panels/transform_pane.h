#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/transform_pane_core.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/text/text_pane.h"

#include <wx/dialog.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class CNumberEdit;
class CSliderStatic;
class wxScrolledWindow;

// The Transform pane (dialog 154): position, size, scale and skew of the stage selection, its colour
// transform, the instance name, Serve as mask and Advanced..., over CTransformCore. Enter and Escape do
// nothing in it; while its window exists the stage fills it (ITransformPanel) and the colour palette and the
// text pane reach it.
class CTransform : public CResizePane,
                   public IPanelControls,
                   public ITransformPanel,
                   public IColorPaletteTarget,
                   public ITransformNameEdit,
                   private ITransformPaneControls {
public:
    explicit CTransform(wxWindow* parent);
    ~CTransform() override;

    CTransformCore& Core() { return m_core; }
    wxWindow* Control(int id) const;
    CNumberEdit* Edit(int id) const;
    // The pane's own colour palette, once the colour button made it.
    static CColorPalatteDLG* GetPalette();

    void OnApply() { m_core.OnApply(); }
    void Apply() { m_core.Apply(); }
    // "&Advanced...": the content replacement dialog over the selection's symbol.
    void OnAdvanced();

    // IPanelControls.
    int EnableControls(int enable) override;
    // ITransformPanel.
    void ShowSelection(const TransformPanelShown& shown) override;
    // IColorPaletteTarget.
    void ApplyPaletteColor(uint32_t colour) override;
    // ITransformNameEdit.
    void ShowName(const std::string& name) override { m_core.ShowName(name); }

private:
    class SliderRules;

    // ITransformPaneControls.
    std::string GetEditText(int id) override;
    void SetEditText(int id, const std::string& text) override;
    int GetColorKindSelection() override;
    void SetColorKindSelection(int index) override;
    uint32_t GetTintColor() override;
    void ShowControl(int id, bool show) override;
    bool IsControlShown(int id) override;
    void EnableControl(int id, bool enable) override;
    void SetSliderPos(int sliderId, int position) override;
    void SetChecked(int id, bool checked) override;
    void SetToggle(int id, bool on) override;
    void ShowElementKind(int kind) override;

    void Build();
    CNumberEdit* AddEdit(int id, int width, const char* tip);
    CSliderStatic* AddSlider(int id, CNumberEdit* edit, int minimum, int maximum, int value);
    void OnEditChanged(wxCommandEvent& event);
    void OnButton(wxCommandEvent& event);
    void OnColorButton();
    // Lays the pane out again after the core showed or hid controls.
    void Relayout();

    wxScrolledWindow* m_content = nullptr;
    StageTransformOps m_stage;
    CTransformCore m_core{*this, m_stage};
    std::map<int, wxWindow*> m_controls;
    std::vector<std::unique_ptr<SliderRules>> m_sliderRules;
    ITransformPanel* m_previousPanel = nullptr;
    std::function<void(wxWindow*)> m_previousSizeDialog;
    IColorPaletteTarget* m_previousPaletteTarget = nullptr;
    ITransformNameEdit* m_previousNameEdit = nullptr;
};

// The pictures of the pane: icons 0 to 6 of its strip (16 x 16) and the element kinds 1 to 6.
wxBitmap TransformPaneIcon(int icon, bool pressed = false);
wxBitmap TransformKindPicture(int kind);
// The label of an element kind (1 "Text" ... 6 "Movie Clip"); empty for others.
const char* TransformKindLabel(int kind);

// The Set Symbol Size dialog (dialog 468): the selection's width and height, which it writes into the
// Transform pane and lets the pane apply. Enter is OK; without the pane OK leaves it open.
class CSetSymbolSize : public wxDialog {
public:
    explicit CSetSymbolSize(wxWindow* parent);
    ~CSetSymbolSize() override;

    CNumberEdit* WidthEdit() const { return m_width; }
    CNumberEdit* HeightEdit() const { return m_height; }
    void LoadSize();
    bool ApplySize();
    void OnOK();

private:
    class EnterIsOK;
    void OnCharHook(wxKeyEvent& event);

    std::vector<std::unique_ptr<EnterIsOK>> m_enter;
    CNumberEdit* m_width = nullptr;
    CNumberEdit* m_height = nullptr;
};

// The Transform pane while its window exists, else null.
CTransform* FindTransformPane();
// The stage's "&Set Size..." command: runs the dialog modally over the parent; its result (wxID_OK or
// wxID_CANCEL).
int OpenSetSymbolSizeDialog(wxWindow* parent);
