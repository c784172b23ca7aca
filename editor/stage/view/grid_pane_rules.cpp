/*
 * Carries the grid settings between the editor state and the dialog, and translates the snap mode
 * to check box and radio buttons and back. Only storing limits the values; reading takes them as
 * they are.
 */
#include "editor/stage/view/grid_pane_rules.h"

#include "model/editor_state.h"

#include <algorithm>

GridSnapControls SnapControlsFor(int snapMode) {
    GridSnapControls c;
    switch (snapMode) {
    case 0:
    case 1:
        break;
    case 2:
        c.snapChecked = true;
        c.radiosEnabled = true;
        break;
    case 4:
        c.snapChecked = true;
        c.normalChecked = false;
        c.exactChecked = true;
        c.radiosEnabled = true;
        break;
    default:
        c.snapChecked = true;
        // A mode such as 3 counts as snapping on, but the caller must leave the radio buttons
        // alone and ignore the other radio fields.
        c.radiosTouched = false;
        break;
    }
    return c;
}

int ReadSnapMode(bool snapChecked, bool normalChecked) {
    if (!snapChecked)
        return 0;
    return normalChecked ? 2 : 4;
}

GridPaneValues GridValuesOf(const CEditorState& state) {
    GridPaneValues v;
    v.show = state.m_showGrid ? 1 : 0;
    v.width = state.m_gridWidth;
    v.height = state.m_gridHeight;
    v.snapMode = state.m_snapMode;
    v.colour = state.m_gridColour;
    return v;
}

void StoreGridValues(const GridPaneValues& values, CEditorState& state) {
    // Keeps the low 24 bits: 0x12C0C0C0 is stored as 0xC0C0C0.
    state.m_gridColour = values.colour & 0xFFFFFF;
    state.m_showGrid = values.show != 0;
    state.m_snapMode = static_cast<uint8_t>(values.snapMode);
    // The byte fields hold what the edits allow.
    state.m_gridWidth = static_cast<uint8_t>(std::clamp(values.width, kGridSpacingMin, kGridSpacingMax));
    // Clamped before the cast, so 300 becomes 40 instead of wrapping to 44.
    state.m_gridHeight = static_cast<uint8_t>(std::clamp(values.height, kGridSpacingMin, kGridSpacingMax));
}

uint8_t ToggledSnapMode(uint8_t mode) {
    // Exact (4) is not remembered: it goes to 0, and the next toggle gives 2.
    return mode == 0 || mode == 1 ? 2 : 0;
}
