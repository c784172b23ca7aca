#pragma once

#include <cstdint>

// How a layer is tied to the other layers of its timeline.
enum class LayerKind : int32_t {
    Normal = 0,
    Guide = 1,
    Guided = 2, // guide id names its guide layer
    Mask = 3,
    Masked = 4, // mask id names its mask layer
    Folder = 5, // the layers that follow it with its id as folder id are its contents
    Effect = 6, // one effect of its owner layer's first instance; owner id names the owner
};
