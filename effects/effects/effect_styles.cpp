/*
 * Gives effect shapes their line and fill style ids while reusing styles that already match. The
 * movie-level searches go through the movie's styles first and then hand over to the bundle-level
 * ones, which search the bundle and add a style when nothing fits. Both levels share the same
 * match tests and the same colour word, and the first match in list order wins.
 */
#include "effects/effects/effect_styles.h"

#include "model/fill_style.h"
#include "model/line_style.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr uint32_t kGradientFillColour = 0x64FFFFFF;

// Bits above the low 24 of rgb are dropped so that they cannot mix with the alpha: rgb 0x12FF0000
// with alpha 0x80 gives 0x80FF0000.
uint32_t ColourWord(uint32_t rgb, uint8_t alpha) {
    return (uint32_t(alpha) << 24) | (rgb & 0xFFFFFF);
}

int64_t QuarterPixels(float width) {
    // Widths 1.3 and 1.45 both give 5 and so match, while 1.5 gives 6. The clamp precedes the cast
    // because converting a double outside the int64_t range is undefined; infinities and NaN
    // become 0.
    const double q = double(width) * 4.0;
    return std::isfinite(q) ? int64_t(std::clamp(q, -9e18, 9e18)) : 0;
}

bool LineMatches(const CLineStyle& style, float width, uint32_t colour) {
    return QuarterPixels(style.m_width) == QuarterPixels(width) && style.m_colour == colour;
}

// Cutting the list to kMaxStops bounds the later copy into the gradient, and lets an over-long
// list match the shortened style made from it earlier.
std::span<const CGradientStop> UsableStops(std::span<const CGradientStop> stops) {
    return stops.first(std::min<size_t>(stops.size(), CGradient::kMaxStops));
}

bool FillMatches(const CFillStyle& style, int32_t kind, uint32_t colour, std::span<const CGradientStop> stops) {
    if (style.m_type != kind)
        return false;
    if (kind == FillType::Solid)
        return style.m_colour == colour;
    // Counts are compared first, since std::equal reads as many style stops as the request has.
    // The requested colour plays no part for gradients.
    if (style.m_gradient.UsedStops() != int(stops.size()))
        return false;
    return std::equal(stops.begin(), stops.end(), style.m_gradient.m_stops.begin());
}

bool IsEffectFillKind(int32_t kind) {
    return kind == FillType::Solid || kind == FillType::LinearGradient || kind == FillType::RadialGradient;
}

} // namespace

int32_t FindOrAddBundleLineStyle(CSymbolBundle& bundle, float width, uint32_t rgb, uint8_t alpha) {
    const uint32_t colour = ColourWord(rgb, alpha);
    for (const auto& style : bundle.m_lineStyles)
        if (LineMatches(*style, width, colour))
            return style->m_id;
    auto style = std::make_unique<CLineStyle>();
    style->m_width = width;
    style->m_colour = colour;
    return bundle.AddLineStyle(std::move(style));
}

int32_t FindOrAddBundleFillStyle(CSymbolBundle& bundle, int32_t kind, uint32_t rgb, uint8_t alpha,
                                 std::span<const CGradientStop> stops) {
    if (!IsEffectFillKind(kind))
        return 0;
    // Repeated here because this function can be called without FindFillStyleId; cutting twice
    // changes nothing.
    stops = UsableStops(stops);
    const uint32_t colour = ColourWord(rgb, alpha);
    for (const auto& style : bundle.m_fillStyles)
        if (FillMatches(*style, kind, colour, stops))
            return style->m_id;
    auto style = std::make_unique<CFillStyle>();
    style->m_type = kind;
    if (kind == FillType::Solid) {
        style->m_colour = colour;
    } else {
        style->m_colour = kGradientFillColour;
        style->m_gradient.m_stopCount = uint8_t(stops.size());
        std::copy(stops.begin(), stops.end(), style->m_gradient.m_stops.begin());
    }
    return bundle.AddFillStyle(std::move(style));
}

int32_t FindLineStyleId(const CMovieModel* movie, CSymbolBundle& bundle, float width, uint32_t rgb, uint8_t alpha) {
    // A null movie leads straight to the bundle search.
    if (movie) {
        const uint32_t colour = ColourWord(rgb, alpha);
        for (const auto& style : movie->m_lineStyles.GetStyles())
            if (LineMatches(*style, width, colour))
                return style->m_id;
    }
    return FindOrAddBundleLineStyle(bundle, width, rgb, alpha);
}

int32_t FindFillStyleId(const CMovieModel* movie, CSymbolBundle& bundle, int32_t kind, uint32_t rgb, uint8_t alpha,
                        std::span<const CGradientStop> stops) {
    if (!IsEffectFillKind(kind))
        return 0;
    stops = UsableStops(stops);
    if (movie) {
        const uint32_t colour = ColourWord(rgb, alpha);
        for (const auto& style : movie->m_fillStyles.GetStyles())
            if (FillMatches(*style, kind, colour, stops))
                return style->m_id;
    }
    return FindOrAddBundleFillStyle(bundle, kind, rgb, alpha, stops);
}
