#pragma once

#include <cstdint>
#include <vector>

// The stroke and fill as the stroke and fill pane remembers them, to see whether its controls changed them.
struct PaneStrokeRecord {
    int32_t kind = 0;
    float width = 0;
    uint32_t colour = 0;
    uint8_t alpha = 0;
};

struct PaneFillRecord {
    int32_t kind = 0; // 0 none, 1 solid, 2 and 3 gradients, 4 bitmap
    uint32_t colour = 0;
    uint8_t alpha = 0;
    int32_t stopCount = 0;
    std::vector<uint32_t> stopPositions;
    std::vector<uint32_t> stopColours;
    int32_t bitmapId = 0;
};

// Equal kinds, widths (a NaN width is never equal), colours and alphas.
bool IsSameStroke(const PaneStrokeRecord& a, const PaneStrokeRecord& b);
// Equal by what the kind uses: nothing for kind 0, colour and alpha for 1, the stops for 2 and 3, the bitmap
// for 4; any other kind is never equal.
bool IsSameFill(const PaneFillRecord& a, const PaneFillRecord& b);
