#pragma once

#include <cstdint>

class CEditorState;

// The Grid dialog's values and its rules, without the window.
struct GridPaneValues {
    int show = 0;
    int width = 24;
    int height = 24;
    int snapMode = 0; // 0 none, 2 normal, 4 exact
    uint32_t colour = 0xC0C0C0;
};

// The dialog's controls as the snap mode opens them: 0 or 1 unchecked with Normal and both radio buttons
// disabled; 2 Normal, 4 Exact, both enabled; any other mode leaves the radio buttons as they are.
struct GridSnapControls {
    bool snapChecked = false;
    bool normalChecked = true;
    bool exactChecked = false;
    bool radiosEnabled = false;
    bool radiosTouched = true; // false: the mode leaves the radio buttons alone
};
GridSnapControls SnapControlsFor(int snapMode);
// 0 when snapping is off, else 2 with Normal checked, else 4.
int ReadSnapMode(bool snapChecked, bool normalChecked);
// The spacing the edits and arrows allow.
inline constexpr int kGridSpacingMin = 4;
inline constexpr int kGridSpacingMax = 40;

GridPaneValues GridValuesOf(const CEditorState& state);
// An OK of the dialog: its five values into the editor state.
void StoreGridValues(const GridPaneValues& values, CEditorState& state);
// The menu's Snap to Grid: 0 or 1 to Normal, any other mode off.
uint8_t ToggledSnapMode(uint8_t mode);
