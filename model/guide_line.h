#pragma once

#include <cstdint>

// A stage guide line of a timeline. Horizontal position 0: a horizontal guide at the vertical position;
// vertical position 0: a vertical guide at the horizontal position.
struct CGuideLine {
    int32_t m_horizontal = 0;
    int32_t m_vertical = 0;

    bool operator==(const CGuideLine&) const = default;
};
