/*
 * Copies the Text and Motion fields between a CEffectInf and plain value structs, and derives the
 * enabled flags, slider position and list selection from plain values. A page starts from the
 * structs read here, and the Apply functions write them back. No state is kept between calls.
 */
#include "effects/wizard_core/effect_option_pages_core.h"

#include "model/effect_inf.h"

#include <algorithm>
#include <cmath>

TextOptionValues TextOptionsOf(const CEffectInf& info) {
    TextOptionValues values;
    values.breakApart = info.m_breakApart;
    values.addBorder = info.m_addBorder;
    values.borderWidth = info.m_borderWidth;
    values.borderColour = static_cast<uint32_t>(info.m_borderColour);
    values.customFill = info.m_customFill;
    values.fillType = info.m_fillType;
    return values;
}

int BorderSliderValue(double borderWidth) {
    // A stored width outside the slider's travel (or not a number) starts it at the nearest end.
    if (!(borderWidth > kBorderSliderMinimum))
        return kBorderSliderMinimum;
    // Testing before the cast keeps a huge width from overflowing int.
    if (borderWidth >= kBorderSliderMaximum / 4.0)
        return kBorderSliderMaximum;
    // Truncating before multiplying leaves whole-width steps: 2.5 gives 8, not 10.
    return static_cast<int>(std::trunc(borderWidth)) * 4;
}

TextOptionEnabling TextOptionEnablingOf(const TextOptionValues& values) {
    TextOptionEnabling enabling;
    enabling.addBorder = values.breakApart;
    enabling.customFill = values.breakApart;
    enabling.borderWidth = values.addBorder;
    enabling.borderColour = values.addBorder;
    enabling.fillType = values.customFill;
    return enabling;
}

int FillTypeSelection(int fillType) {
    return fillType >= 0 && fillType < kFillTypeCount ? fillType : -1;
}

void ApplyTextOptions(const TextOptionValues& values, CEffectInf& info) {
    info.m_breakApart = values.breakApart;
    info.m_addBorder = values.addBorder;
    info.m_borderWidth = static_cast<float>(values.borderWidth);
    // The mask clears the top byte, so 0xFF123456 is stored as 0x123456.
    info.m_borderColour = static_cast<int32_t>(values.borderColour & 0xFFFFFF);
    info.m_customFill = values.customFill;
    info.m_fillType = values.fillType;
}

MotionOptionValues MotionOptionsOf(const CEffectInf& info) {
    // A stored interval of 40 is read as 10.
    return {info.m_loop, std::clamp(info.m_interval, kIntervalMinimum, kIntervalMaximum)};
}

void ApplyMotionOptions(const MotionOptionValues& values, CEffectInf& info) {
    info.m_loop = values.loop;
    info.m_interval = values.interval;
}
