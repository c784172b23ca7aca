/*
 * Carries the pane's values both ways between its edits and the stage. OnApply reads the edits,
 * checks a changed scale against the applied one and hands the stage one set of values, then asks
 * it to fill the pane again; ShowSelection is that filling, and it also records the applied scales
 * for the next check. The edits' texts are the working copy, so the methods read them afresh
 * instead of caching numbers. Control ids are walked as ranges, so the ids within a group must
 * stay consecutive. The Set Symbol Size functions write into the same edits and use the same
 * apply.
 */
#include "editor/panels/transform_pane_core.h"

#include "editor/control_kit/number_edit_core.h"
#include "platform/message_sink.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace TransformPane {

namespace {

// Each slider with its edit and range, in the order the sliders follow their edits.
struct SliderEdit {
    int slider, edit, minimum, maximum;
};
// Every id from kAlphaSlider to kLastAdvancedSlider needs an entry here: SyncSliders walks that
// range and reads the edit of each without checking for 0.
constexpr SliderEdit kSliders[] = {
    {kAlphaSlider, kAlpha, 0, 100},         {kTintSlider, kTint, 0, 100},
    {1290, kRedMultiply, -100, 100},        {1291, kRedAdd, -255, 255},
    {1292, kGreenMultiply, -100, 100},      {1293, kGreenAdd, -255, 255},
    {1294, kBlueMultiply, -100, 100},       {1295, kBlueAdd, -255, 255},
    {1296, kAlphaMultiply, -100, 100},      {kLastAdvancedSlider, kAlphaAdd, -255, 255},
};

const SliderEdit* FindSlider(int sliderId) {
    for (const SliderEdit& s : kSliders)
        if (s.slider == sliderId)
            return &s;
    return nullptr;
}

} // namespace

int SliderOf(int editId) {
    for (const SliderEdit& s : kSliders)
        if (s.edit == editId)
            return s.slider;
    return 0;
}

int EditOfSlider(int sliderId) {
    const SliderEdit* s = FindSlider(sliderId);
    return s ? s->edit : 0;
}

// Both outputs are written even for an unknown slider, which gets the empty range 0 to 0.
void SliderRange(int sliderId, int& minimum, int& maximum) {
    const SliderEdit* s = FindSlider(sliderId);
    minimum = s ? s->minimum : 0;
    maximum = s ? s->maximum : 0;
}

} // namespace TransformPane

using namespace TransformPane;

namespace {

// In scale factors, not percent: 0.00001 is a thousandth of a percent. Smaller differences count
// as no change of scale.
constexpr double kScaleEpsilon = 0.00001;
constexpr char kWidthLimitMessage[] = "It will not make the width between 0.05 and 3276.7.";
constexpr char kHeightLimitMessage[] = "It will not make the height between 0.05 and 3276.7.";

// The controls of each colour transform kind (the percent label belongs to Alpha and Color).
template <typename F> void ForKindControls(int kind, F&& f) {
    // Kind 0 and the list's -1 for no choice fall to the default, so they have no controls at all.
    switch (kind) {
    case 1:
        for (int id : {kAlpha, kAlphaSlider, kPercentLabel})
            f(id);
        break;
    case 2:
        for (int id : {kColorButton, kTint, kTintSlider, kPercentLabel})
            f(id);
        break;
    case 3:
        for (int id = kFirstAdvancedLabel; id <= kLastAdvancedLabel; ++id)
            f(id);
        for (int id : kAdvancedEdits)
            f(id);
        for (int id = kFirstAdvancedSlider; id <= kLastAdvancedSlider; ++id)
            f(id);
        break;
    default:
        break;
    }
}

// Every control of the section but the list.
template <typename F> void ForSectionControls(F&& f) {
    for (int id : {kColorButton, kAlpha, kPercentLabel, kTint})
        f(id);
    for (int id = kFirstAdvancedLabel; id <= kLastAdvancedLabel; ++id)
        f(id);
    for (int id : kAdvancedEdits)
        f(id);
    // Starts at the alpha slider and so takes in the tint slider and the eight advanced ones, 1288
    // to 1297.
    for (int id = kAlphaSlider; id <= kLastAdvancedSlider; ++id)
        f(id);
}

// The section's controls that take input: the colour button, its edits and sliders.
template <typename F> void ForSectionInputs(F&& f) {
    ForSectionControls([&](int id) {
        if (id != kPercentLabel && (id < kFirstAdvancedLabel || id > kLastAdvancedLabel))
            f(id);
    });
}

std::string OneDecimal(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

} // namespace

std::string FormatPaneNumber(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    return TrimNumber(text);
}

double CTransformCore::Number(int id) {
    return NumberTextToDouble(m_controls.GetEditText(id));
}

int CTransformCore::Integer(int id) {
    return NumberTextToInt(m_controls.GetEditText(id));
}

// The hidden indicators must agree with the constrain flags, which start false, because
// OnConstrain takes the current state from whether the indicator is shown.
void CTransformCore::Init() {
    m_controls.SetColorKindSelection(0);
    ShowKindControls(0);
    for (int id : {kAngleIndicator, kSizeIndicator}) {
        m_controls.ShowControl(id, false);
        m_controls.EnableControl(id, false);
    }
    for (int id = kFirstIconButton; id <= kLastIconButton; ++id)
        m_controls.EnableControl(id, false);
    m_controls.SetToggle(kConstrainAngle, false);
    m_controls.SetToggle(kConstrainSize, false);
}

void CTransformCore::ShowKindControls(int kind) {
    // Hiding everything comes first because kinds share controls: the percent label belongs to
    // kinds 1 and 2 and would be lost if the old kind were hidden after the new one was shown.
    ForSectionControls([&](int id) { m_controls.ShowControl(id, false); });
    ForKindControls(kind, [&](int id) {
        m_controls.ShowControl(id, true);
        m_controls.EnableControl(id, true);
    });
}

// The slots alternate multiply and add for red, green, blue and alpha, so slot 6 is the alpha
// multiply. Slots a kind does not set stay 0, and any kind outside 1 to 3 gives eight zeros.
std::array<int32_t, 8> CTransformCore::ColorValues(int kind) {
    std::array<int32_t, 8> v{};
    switch (kind) {
    case 1:
        v[6] = Integer(kAlpha);
        break;
    case 2: {
        const int t = Integer(kTint);
        const uint32_t c = m_controls.GetTintColor();
        // The tint's share of a channel, cut toward zero: a channel of 255 at tint 50 gives 127.5
        // and so 127, while the three multiplies become 100 - 50 = 50.
        const auto offset = [t](uint32_t channel) {
            return static_cast<int32_t>(std::trunc(static_cast<double>(channel) * t * 0.01));
        };
        v[0] = v[2] = v[4] = 100 - t;
        v[1] = offset(c & 0xFF);
        v[3] = offset(c >> 8 & 0xFF);
        v[5] = offset(c >> 16 & 0xFF);
        break;
    }
    case 3:
        for (size_t k = 0; k < kAdvancedEdits.size(); ++k)
            v[k] = Integer(kAdvancedEdits[k]);
        break;
    default:
        break;
    }
    return v;
}

// Only an axis whose scale differs from the applied one is checked, so typing a new width alone
// never fails here. With 1.0 applied, a typed 200 percent and a width of 2000, the result is 2 / 1
// * 2000 = 4000, above 3276.7: the edits go back to 2000 and 100. The first axis that fails ends
// the check, so one message appears at most.
bool CTransformCore::CheckScaleLimits(double scaleX, double scaleY, double width, double height) {
    struct Axis {
        double applied, scale, size;
        int sizeEdit, percentEdit;
        const char* message;
    };
    const Axis axes[] = {{m_appliedScaleX, scaleX, width, kWidth, kWidthPercent, kWidthLimitMessage},
                         {m_appliedScaleY, scaleY, height, kHeight, kHeightPercent, kHeightLimitMessage}};
    for (const Axis& a : axes) {
        if (std::fabs(a.applied - a.scale) <= kScaleEpsilon)
            continue;
        const double result = a.scale / a.applied * a.size;
        if (result >= kMinSize && result <= kMaxSize)
            continue;
        m_controls.SetEditText(a.sizeEdit, FormatPaneNumber(a.size));
        m_controls.SetEditText(a.percentEdit, FormatPaneNumber(a.applied * 100));
        quarnel::ShowMessage(a.message, quarnel::MessageKind::Warning);
        return false;
    }
    return true;
}

void CTransformCore::OnApply() {
    TransformPanelValues v;
    v.x = Number(kX);
    v.y = Number(kY);
    v.width = Number(kWidth);
    v.height = Number(kHeight);
    v.scaleX = Number(kWidthPercent) * 0.01;
    v.scaleY = Number(kHeightPercent) * 0.01;
    // The stage turns the X axis by the vertical skew and the Y axis by the horizontal one.
    v.angleX = Number(kSkewVertical);
    v.angleY = Number(kSkewHorizontal);
    // A refused scale stops the whole apply: neither transform nor name reaches the stage, and the
    // just-constrained flags stay set for the next apply that passes.
    if (!CheckScaleLimits(v.scaleX, v.scaleY, v.width, v.height))
        return;
    const int kind = m_controls.GetColorKindSelection();
    const std::array<int32_t, 8> c = ColorValues(kind);
    // With no entry chosen (-1) the transform is left out, but the name is still set and the pane
    // still refilled.
    if (kind >= 0 && kind <= 3) {
        v.colourKind = kind;
        v.scaleLock = m_constrainSize;
        v.scaleLockSwitchedOn = m_sizeJustConstrained;
        v.angleLink = m_constrainAngle;
        v.angleLinkSwitchedOn = m_angleJustConstrained;
        v.redMultiply = c[0];
        v.redAdd = c[1];
        v.greenMultiply = c[2];
        v.greenAdd = c[3];
        v.blueMultiply = c[4];
        v.blueAdd = c[5];
        v.alphaMultiply = c[6];
        v.alphaAdd = c[7];
        m_stage.ApplyTransform(v);
    }
    // These flags mark a single apply as the one that follows switching a constraint on; left set,
    // later applies would report the switch again.
    m_angleJustConstrained = m_sizeJustConstrained = false;
    m_stage.SetInstanceName(m_controls.GetEditText(kName));
    m_stage.UpdatePanel();
}

void CTransformCore::OnValueChanged() {
    // The sliders follow the edits before the apply, since a refused apply returns without the
    // refill that would move them.
    SyncSliders();
    OnApply();
}

void CTransformCore::OnColorTransformKind() {
    const int kind = m_controls.GetColorKindSelection();
    ShowKindControls(kind);
    // Alpha starts at 0 or more when its kind is chosen: -20 becomes 0. The slider is moved by
    // hand because setting an edit's text reports no change.
    if (kind == 1 && Number(kAlpha) < 0) {
        m_controls.SetEditText(kAlpha, "0");
        m_controls.SetSliderPos(kAlphaSlider, 0);
    }
    OnApply();
}

// Flips one constraint, with the indicator's visibility as the state it reads. The references are
// the caller's pair of members, so the OnApply at the end already sends the new state, and justOn
// is raised only when switching on.
void CTransformCore::OnConstrain(int indicator, bool& on, bool& justOn) {
    const bool wasOn = m_controls.IsControlShown(indicator);
    m_controls.ShowControl(indicator, !wasOn);
    on = !wasOn;
    if (on)
        justOn = true;
    m_controls.SetToggle(indicator == kAngleIndicator ? kConstrainAngle : kConstrainSize, on);
    OnApply();
}

void CTransformCore::SyncSliders() {
    for (int slider = kAlphaSlider; slider <= kLastAdvancedSlider; ++slider)
        m_controls.SetSliderPos(slider, Integer(EditOfSlider(slider)));
}

int CTransformCore::SetElementKind(int kind) {
    const int previous = m_elementKind;
    m_elementKind = kind;
    m_controls.ShowElementKind(kind);
    return previous;
}

void CTransformCore::EnableControls(bool enable) {
    for (int id : {kName, kConstrainSize, kConstrainAngle, kColorKind, kColorButton, kAlpha, kTint, kServeAsMask,
                   kAdvanced})
        m_controls.EnableControl(id, enable);
    for (int id = kX; id <= kHeightPercent; ++id)
        m_controls.EnableControl(id, enable);
    for (int id : kAdvancedEdits)
        m_controls.EnableControl(id, enable);
    // Of the sliders, only those of the chosen kind are touched.
    ForKindControls(m_controls.GetColorKindSelection(), [&](int id) {
        if (id >= kAlphaSlider && id <= kLastAdvancedSlider)
            m_controls.EnableControl(id, enable);
    });
    // The rule enables the section's inputs; a disabled pane keeps them disabled.
    if (enable)
        UpdateColorTransformAccess();
    // Takes the shown percents as the applied scales, so 150 in the edit makes 1.5 the base of the
    // next limit check. A zero or negative percent leaves the old base, as does a difference of
    // 0.001 or less.
    const double scaleX = Number(kWidthPercent) * 0.01, scaleY = Number(kHeightPercent) * 0.01;
    if (scaleX > kScaleEpsilon && std::fabs(scaleX - m_appliedScaleX) > 0.001)
        m_appliedScaleX = scaleX;
    if (scaleY > kScaleEpsilon && std::fabs(scaleY - m_appliedScaleY) > 0.001)
        m_appliedScaleY = scaleY;
}

void CTransformCore::UpdateColorTransformAccess() {
    switch (m_stage.GetColorAccess()) {
    case ColorTransformAccess::NoSelection:
        return;
    case ColorTransformAccess::RawShape:
        m_controls.SetColorKindSelection(0);
        // UpdatePanel leads back into ShowSelection, which would call this method again; m_showing
        // breaks that loop. Hiding and disabling come after the refill, so that nothing it enables
        // stays enabled in the section.
        m_showing = true;
        m_stage.UpdatePanel();
        m_showing = false;
        ForSectionControls([&](int id) { m_controls.ShowControl(id, false); });
        ForSectionInputs([&](int id) { m_controls.EnableControl(id, false); });
        return;
    case ColorTransformAccess::Allowed:
        // Access only enables; which controls are visible remains as ShowKindControls left it.
        for (int id : {kConstrainSize, kConstrainAngle, kColorKind})
            m_controls.EnableControl(id, true);
        ForSectionInputs([&](int id) { m_controls.EnableControl(id, true); });
        return;
    }
}

bool CTransformCore::OnSliderPressed(int sliderId) {
    const int edit = EditOfSlider(sliderId);
    if (!edit)
        return true;
    int minimum = 0, maximum = 0;
    SliderRange(sliderId, minimum, maximum);
    const std::string text = m_controls.GetEditText(edit);
    const int typed = NumberTextToInt(text);
    const double value = NumberTextToDouble(text);
    m_controls.EnableControl(edit, false);
    // The range is tested on the fractional value, so 100.5 lies outside a slider that ends at
    // 100.
    if (value >= minimum && value <= maximum)
        return true;
    // The edit gets its whole-number form back, not a value clamped into the range.
    m_controls.SetEditText(edit, std::to_string(typed));
    m_controls.EnableControl(edit, true);
    return false;
}

void CTransformCore::OnSliderReleased(int sliderId) {
    if (const int edit = EditOfSlider(sliderId))
        m_controls.EnableControl(edit, true);
}

void CTransformCore::ShowSelection(const TransformPanelShown& shown) {
    const TransformValues& v = shown.values;
    // After an element that was not editable, everything the pane disabled for it comes back first.
    if (shown.editable && m_shownDisabled) {
        // Cleared before the call, because EnableControls(true) can refill the pane through the
        // raw-shape rule and come back here; a flag still set would enter this branch again.
        m_shownDisabled = false;
        EnableControls(true);
    }
    m_controls.SetChecked(kServeAsMask, shown.serveAsMask);
    m_controls.SetEditText(kName, shown.instanceName);
    m_controls.EnableControl(kAdvanced, shown.advancedEnabled);
    const std::pair<int, double> geometry[] = {
        {kX, v.x},
        {kY, v.y},
        {kWidth, v.width},
        {kHeight, v.height},
        {kWidthPercent, v.scaleX * 100},
        {kHeightPercent, v.scaleY * 100},
        // The X axis's angle is the vertical skew, as the pane hands it back.
        {kSkewVertical, v.angleX},
        {kSkewHorizontal, v.angleY},
    };
    for (const auto& [id, value] : geometry)
        m_controls.SetEditText(id, OneDecimal(value));
    // All ten are written whatever kind is chosen, so edits hidden now hold the selection's values
    // when their kind is shown.
    const std::pair<int, int32_t> colour[] = {
        {kAlpha, v.alpha},
        {kTint, v.tint},
        {kRedMultiply, v.redMultiply},
        {kRedAdd, v.redAdd},
        {kGreenMultiply, v.greenMultiply},
        {kGreenAdd, v.greenAdd},
        {kBlueMultiply, v.blueMultiply},
        {kBlueAdd, v.blueAdd},
        {kAlphaMultiply, v.alphaMultiply},
        {kAlphaAdd, v.alphaAdd},
    };
    for (const auto& [id, value] : colour)
        m_controls.SetEditText(id, std::to_string(value));
    SyncSliders();
    // Read back from the rounded texts, not taken from v, so an untouched percent compares as
    // unchanged. A scale of 0.33333 shows as 33.3 and reads as 0.333; kept unrounded, it would
    // differ by 0.00033, more than kScaleEpsilon.
    m_appliedScaleX = Number(kWidthPercent) * 0.01;
    m_appliedScaleY = Number(kHeightPercent) * 0.01;
    SetElementKind(shown.elementKind);
    if (!shown.editable) {
        // Remembered so that the next editable selection enables the whole pane again, not just
        // the geometry and the name.
        m_shownDisabled = true;
        EnableControls(false);
        return;
    }
    for (int id = kX; id <= kHeightPercent; ++id)
        m_controls.EnableControl(id, true);
    m_controls.EnableControl(kName, true);
    // A raw shape in the new selection takes the colour transform away at once (the rule fills the pane
    // again itself).
    if (!m_showing)
        UpdateColorTransformAccess();
}

namespace SetSymbolSize {

// Without the pane, both strings are left untouched.
bool LoadSize(CTransformCore* pane, std::string& width, std::string& height) {
    if (!pane)
        return false;
    width = pane->Controls().GetEditText(kWidth);
    height = pane->Controls().GetEditText(kHeight);
    return true;
}

bool ApplySize(CTransformCore* pane, std::string& width, std::string& height) {
    if (!pane)
        return false;
    ITransformPaneControls& c = pane->Controls();
    // Both texts are taken before anything is applied. If applying the width changes the pane's
    // height, an unedited height still equals the text taken here and is not written over the new
    // one. The comparison is of text, so "50.0" against "50" counts as a change.
    const std::string paneWidth = c.GetEditText(kWidth), paneHeight = c.GetEditText(kHeight);
    // One empty text is enough to apply neither; a text that was filled in is kept for the next
    // try.
    if (width.empty() || height.empty()) {
        if (width.empty())
            width = paneWidth;
        if (height.empty())
            height = paneHeight;
        quarnel::ShowMessage(kEmptySizeMessage, quarnel::MessageKind::Warning);
        return false;
    }
    // The pane applies each through its own rules (limits, constrained size, one undo step).
    if (width != paneWidth) {
        c.SetEditText(kWidth, width);
        pane->Apply();
    }
    if (height != paneHeight) {
        c.SetEditText(kHeight, height);
        pane->Apply();
    }
    // Reached also when neither text differed and nothing was applied.
    return true;
}

} // namespace SetSymbolSize
