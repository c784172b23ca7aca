#pragma once

#include <cstdint>

class CEffectInf;

// The effect settings sheet's pages without their widgets: what each page shows of an effect's parameters,
// which of its controls are enabled, and what it writes back on apply.

// The Text page's controls as values.
struct TextOptionValues {
    bool breakApart = false;
    bool addBorder = false;
    double borderWidth = 0.0;
    uint32_t borderColour = 0; // red in the low byte, then green and blue
    bool customFill = false;
    int fillType = 0; // 0 None, 1 Solid, 2 Linear, 3 Radial
};

struct TextOptionEnabling {
    bool addBorder = false;
    bool customFill = false;
    bool borderWidth = false; // the width edit and its slider picture
    bool borderColour = false;
    bool fillType = false;
};

// The slider picture's range and quarter steps beside the width edit: 0 to 40, a value v shown as v / 4.
inline constexpr int kBorderSliderMinimum = 0;
inline constexpr int kBorderSliderMaximum = 40;
// The width edit's range and decimals.
inline constexpr double kBorderWidthMinimum = 0.0;
inline constexpr double kBorderWidthMaximum = 10.0;
inline constexpr int kBorderWidthDecimals = 2;
inline constexpr int kFillTypeCount = 4;

TextOptionValues TextOptionsOf(const CEffectInf& info);
// The slider picture's starting value: the width truncated to a whole number, times 4.
int BorderSliderValue(double borderWidth);
// Add border and Custom fill follow Break apart; the width, its slider and the colour follow Add border
// (also while Add border itself is disabled); the fill-type list follows Custom fill.
TextOptionEnabling TextOptionEnablingOf(const TextOptionValues& values);
// A fill type outside the list's items shows none of them.
int FillTypeSelection(int fillType);
// Writes the six Text page fields; every other field keeps its value.
void ApplyTextOptions(const TextOptionValues& values, CEffectInf& info);

struct MotionOptionValues {
    bool loop = false;
    int interval = 0;
};

inline constexpr int kIntervalMinimum = 0;
inline constexpr int kIntervalMaximum = 10;

MotionOptionValues MotionOptionsOf(const CEffectInf& info);
void ApplyMotionOptions(const MotionOptionValues& values, CEffectInf& info);
