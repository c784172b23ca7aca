#pragma once

#include "model/gradient.h"

#include <cstdint>
#include <span>

class CMovieModel;
class CSymbolBundle;

// The line and fill styles of effect shapes: a style the movie already has is used by its id (the movie is
// only read); otherwise the bundle's own styles are searched and, failing that, one is added to the bundle
// under its next id. Colours are an RGB value and an alpha byte, joined as alpha × 2^24 + RGB mod 2^24.

// Widths match when their quarter pixels, truncated, are equal.
int32_t FindLineStyleId(const CMovieModel* movie, CSymbolBundle& bundle, float width, uint32_t rgb, uint8_t alpha);
// Kind 0 (none) gives 0; a solid fill (1) matches on its colour, a linear (2) or radial (3) gradient on its
// stops (count, ratios and colours). A new gradient fill has the colour 0x64FFFFFF. Other kinds give 0.
int32_t FindFillStyleId(const CMovieModel* movie, CSymbolBundle& bundle, int32_t kind, uint32_t rgb, uint8_t alpha,
                        std::span<const CGradientStop> stops = {});

// The bundle's half of the two searches.
int32_t FindOrAddBundleLineStyle(CSymbolBundle& bundle, float width, uint32_t rgb, uint8_t alpha);
int32_t FindOrAddBundleFillStyle(CSymbolBundle& bundle, int32_t kind, uint32_t rgb, uint8_t alpha,
                                 std::span<const CGradientStop> stops);
