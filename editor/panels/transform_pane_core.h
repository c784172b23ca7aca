#pragma once

#include "editor/stage/operations/transform_panel.h"

#include <array>
#include <cstdint>
#include <string>

// The Transform pane's rules without its window: what it reads from its edits and hands to the stage, the
// scale limits, the constrain toggles, the colour transform section (its four kinds, their controls and
// values, the raw-shape rule and the sliders' rules), Serve as mask, and what the stage writes into it.
namespace TransformPane {
// Edits.
inline constexpr int kX = 1011, kY = 1012, kWidth = 1013, kHeight = 1014;
inline constexpr int kSkewHorizontal = 1015, kSkewVertical = 1016;
inline constexpr int kWidthPercent = 1017, kHeightPercent = 1018;
inline constexpr int kAlpha = 1032, kTint = 1033;
inline constexpr int kRedMultiply = 1035, kRedAdd = 1037, kGreenMultiply = 1039, kGreenAdd = 1041;
inline constexpr int kBlueMultiply = 1043, kBlueAdd = 1045, kAlphaMultiply = 1047, kAlphaAdd = 1049;
inline constexpr int kName = 2151;
// The eight edits of the Advanced kind, in the order of the values they give.
inline constexpr std::array<int, 8> kAdvancedEdits = {kRedMultiply, kRedAdd,   kGreenMultiply, kGreenAdd,
                                                      kBlueMultiply, kBlueAdd, kAlphaMultiply, kAlphaAdd};
// The icon buttons beside the edits (1019 to 1026), the indicators and the constrain toggles.
inline constexpr int kFirstIconButton = 1019, kLastIconButton = 1026;
inline constexpr int kAngleIndicator = 1027, kSizeIndicator = 1028;
inline constexpr int kConstrainSize = 1029, kConstrainAngle = 1030;
// The colour transform section.
inline constexpr int kColorKind = 1031, kColorButton = 1034, kPercentLabel = 1054;
inline constexpr int kFirstAdvancedLabel = 1057, kLastAdvancedLabel = 1068;
inline constexpr int kAlphaSlider = 1288, kTintSlider = 1289, kFirstAdvancedSlider = 1290, kLastAdvancedSlider = 1297;
// The rest.
inline constexpr int kServeAsMask = 2052, kAdvanced = 2155, kKindPicture = 2150, kKindLabel = 1228;

// The slider beside an edit, and its range; 0 for an edit without one.
int SliderOf(int editId);
int EditOfSlider(int sliderId);
void SliderRange(int sliderId, int& minimum, int& maximum);
} // namespace TransformPane

// The pane's controls as its rules use them. Texts are what the edits hold as typed; a text set here does
// not tell the pane of a change.
class ITransformPaneControls {
public:
    virtual ~ITransformPaneControls() = default;
    virtual std::string GetEditText(int id) = 0;
    virtual void SetEditText(int id, const std::string& text) = 0;
    // The entry the colour transform list shows, -1 for none.
    virtual int GetColorKindSelection() = 0;
    virtual void SetColorKindSelection(int index) = 0;
    // The colour button's colour (red in the low byte).
    virtual uint32_t GetTintColor() = 0;
    virtual void ShowControl(int id, bool show) = 0;
    virtual bool IsControlShown(int id) = 0;
    virtual void EnableControl(int id, bool enable) = 0;
    virtual void SetSliderPos(int sliderId, int position) = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    // A constrain toggle drawn pressed or not.
    virtual void SetToggle(int id, bool on) = 0;
    // The kind's picture and label (kinds 1 to 6; others leave both as they are).
    virtual void ShowElementKind(int kind) = 0;
};

// What the pane asks of the stage; StageTransformOps goes to the editing operations.
class ITransformPaneStage {
public:
    virtual ~ITransformPaneStage() = default;
    virtual void ApplyTransform(const TransformPanelValues& values) = 0;
    virtual void SetInstanceName(const std::string& name) = 0;
    // Fills the pane from the selection.
    virtual void UpdatePanel() = 0;
    virtual ColorTransformAccess GetColorAccess() = 0;
    virtual void ServeAsMask(bool serve) = 0;
};

class StageTransformOps : public ITransformPaneStage {
public:
    void ApplyTransform(const TransformPanelValues& values) override { ApplyTransformToSelection(values); }
    void SetInstanceName(const std::string& name) override { SetSelectedInstanceName(name); }
    void UpdatePanel() override { UpdateTransformPanel(); }
    ColorTransformAccess GetColorAccess() override { return GetColorTransformAccess(); }
    void ServeAsMask(bool serve) override { SetSelectedLayerServesAsMask(serve); }
};

// The texts a number formats to in the pane's edits: at most two decimals, no trailing zeros.
std::string FormatPaneNumber(double value);

class CTransformCore : public ITransformPanel {
public:
    static constexpr double kMinSize = 0.05, kMaxSize = 3276.7;

    CTransformCore(ITransformPaneControls& controls, ITransformPaneStage& stage)
        : m_controls(controls), m_stage(stage) {}

    // The start: None chosen, the section and the indicators hidden.
    void Init();

    // Reads the pane and applies it to the selection; the colour palette and the Set Size dialog call it too.
    void OnApply();
    void Apply() { OnApply(); }
    // False, with the message and the edits put back, when a changed scale would make the width or height
    // leave 0.05 to 3276.7.
    bool CheckScaleLimits(double scaleX, double scaleY, double width, double height);
    // The eight values of the shown colour transform kind (0 to 3), in the stage's order.
    std::array<int32_t, 8> ColorValues(int kind);

    // An edit told of a change.
    void OnValueChanged();
    void OnColorTransformKind();
    void OnConstrainAngle() { OnConstrain(TransformPane::kAngleIndicator, m_constrainAngle, m_angleJustConstrained); }
    void OnConstrainSize() { OnConstrain(TransformPane::kSizeIndicator, m_constrainSize, m_sizeJustConstrained); }
    void OnServeAsMask(bool checked) { m_stage.ServeAsMask(checked); }
    // The palette picked a colour for the colour button (the button shows it already).
    void OnPaletteColor() { OnApply(); }

    void SyncSliders();
    // Stores and shows the kind; the previous one.
    int SetElementKind(int kind);
    void EnableControls(bool enable);
    void UpdateColorTransformAccess();

    // The slider rules: a press disables the slider's edit, and when the edit's value lies outside the
    // slider's range the press only re-arms the slider (false) and the edit comes back; a release enables
    // the edit again.
    bool OnSliderPressed(int sliderId);
    void OnSliderReleased(int sliderId);

    // ITransformPanel.
    void ShowSelection(const TransformPanelShown& shown) override;
    // The text pane's name for the selected text.
    void ShowName(const std::string& name) { m_controls.SetEditText(TransformPane::kName, name); }

    int GetElementKind() const { return m_elementKind; }
    double GetAppliedScaleX() const { return m_appliedScaleX; }
    double GetAppliedScaleY() const { return m_appliedScaleY; }
    bool IsConstrainAngle() const { return m_constrainAngle; }
    bool IsConstrainSize() const { return m_constrainSize; }
    ITransformPaneControls& Controls() { return m_controls; }

private:
    double Number(int id);
    int Integer(int id);
    void OnConstrain(int indicator, bool& on, bool& justOn);
    // Shows and enables the controls of the kind, hides the others.
    void ShowKindControls(int kind);

    ITransformPaneControls& m_controls;
    ITransformPaneStage& m_stage;
    int m_elementKind = 0;
    double m_appliedScaleX = 1.0, m_appliedScaleY = 1.0;
    bool m_constrainAngle = false, m_constrainSize = false;
    bool m_angleJustConstrained = false, m_sizeJustConstrained = false;
    bool m_showing = false; // while the stage fills the pane
    bool m_shownDisabled = false; // the last selection shown was not editable
};

// The Set Symbol Size dialog's rules over the Transform pane (null while the pane's window does not exist).
namespace SetSymbolSize {
inline constexpr char kEmptySizeMessage[] = "The size of a shape should not be none!";
// The pane's width and height texts into the two; false without the pane.
bool LoadSize(CTransformCore* pane, std::string& width, std::string& height);
// Each changed text goes into the pane's edit and the pane applies it (width, then height); true then. An
// empty text gets the pane's text back and the message; false then, and without the pane.
bool ApplySize(CTransformCore* pane, std::string& width, std::string& height);
} // namespace SetSymbolSize
