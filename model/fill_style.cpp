/*
 * Compares, stores and renders fill styles. The type decides which fields count when two styles
 * are compared, whereas storing and the test for defaults take in all stored fields whatever the
 * type. The colour ramp is built from the gradient alone, with the plain colour standing in when
 * no stop is in use.
 */
#include "model/fill_style.h"

#include "model/on_demand.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

bool FillMatrices::StoresDefaults() const {
    static_assert(std::is_trivially_copyable_v<FillMatrices> && sizeof(FillMatrices) == 12 * sizeof(float),
                  "matrices without padding compare bit for bit as a whole");
    static const FillMatrices defaults;
    // Compares bits, so a matrix holding -0 is not a default one.
    return SameBits(*this, defaults);
}

CFillStyle& CFillStyle::CopyTo(CFillStyle& target) const {
    target = *this;
    return target;
}

bool CFillStyle::IsEqual(const CFillStyle& other) const {
    // Compares by value, unlike StoresDefaults: 0 and -0 are equal here, and a NaN equals nothing.
    auto sameMatrix = [](const float(&a)[6], const float(&b)[6]) { return std::equal(a, a + 6, b); };
    if (m_type != other.m_type)
        return false;
    switch (m_type) {
    case FillType::Solid:
        return m_colour == other.m_colour;
    case FillType::LinearGradient:
    case FillType::RadialGradient:
        return m_gradient.IsEqual(other.m_gradient) &&
               sameMatrix(m_matrices->m_gradientMatrix, other.m_matrices->m_gradientMatrix);
    case FillType::Bitmap: {
        // References 7 and 12 count as equal, 7 and -7 do not.
        auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
        return sign(m_bitmapRef) == sign(other.m_bitmapRef) &&
               sameMatrix(m_matrices->m_bitmapMatrix, other.m_matrices->m_bitmapMatrix);
    }
    default:
        return true;
    }
}

bool CFillStyle::UsesBitmap(int32_t imageId) const {
    // Widened before abs, since the lowest int32 has no positive counterpart in 32 bits.
    // References 5 and -5 both use image 5.
    return m_type == FillType::Bitmap && std::abs(static_cast<int64_t>(m_bitmapRef)) == imageId;
}

void CFillStyle::BuildColourRamp(uint32_t* ramp, int count) const {
    if (!ramp || count < 1)
        return;
    const int n = m_gradient.UsedStops();
    if (n == 0) {
        std::fill(ramp, ramp + count, m_colour);
        return;
    }
    const int last = count - 1;
    // Ratios from a file may lie outside 0-255; positions stay inside the ramp.
    auto position = [&](int k) {
        // The product is taken in 64 bits because a ratio can be any int32. With 101 entries last
        // is 100, and a ratio of 51 lands on 100 × 51 / 255 = 20.
        int64_t p = int64_t{last} * m_gradient.m_stops[k].m_ratio / 255;
        return static_cast<int>(std::clamp<int64_t>(p, 0, last));
    };
    auto fill = [&](int from, int to, uint32_t colour) { // [from, to)
        for (int e = std::max(from, 0); e < std::min(to, count); ++e)
            ramp[e] = colour;
    };

    // Entries before the first stop take its colour; the stop's own entry is written by the loop
    // below.
    if (m_gradient.m_stops[0].m_ratio != 0)
        fill(0, position(0), m_gradient.m_stops[0].m_colour);
    for (int k = 0; k + 1 < n; ++k) {
        const int left = position(k), right = position(k + 1);
        const uint32_t a = m_gradient.m_stops[k].m_colour, b = m_gradient.m_stops[k + 1].m_colour;
        // Both ends get their exact colours, and where two stops share a position the later one
        // stays. Stops that touch or run backwards have nothing blended between them.
        ramp[left] = a;
        ramp[right] = b;
        if (right - left < 2)
            continue;
        // Each byte of the colour word (red, green, blue, alpha percent) steps on its own.
        double value[4], step[4];
        for (int c = 0; c < 4; ++c) {
            // Signed, so that a channel can fall as well as rise. From 10 to 0 over four entries
            // the step is -2.5, and the entries between are 7.5, 5 and 2.5, cut to 7, 5 and 2.
            int from = static_cast<int>((a >> (8 * c)) & 0xFF), to = static_cast<int>((b >> (8 * c)) & 0xFF);
            value[c] = from;
            step[c] = static_cast<double>(to - from) / (right - left);
        }
        for (int e = left + 1; e < right; ++e) {
            uint32_t word = 0;
            for (int c = 0; c < 4; ++c) {
                value[c] += step[c];
                word |= (static_cast<uint32_t>(std::trunc(value[c])) & 0xFF) << (8 * c);
            }
            ramp[e] = word;
        }
    }
    // Carries the last stop's colour on to the end of the ramp.
    if (m_gradient.m_stops[n - 1].m_ratio != 255)
        fill(position(n - 1), count, m_gradient.m_stops[n - 1].m_colour);
}

void CFillStyle::Serialize(CArchive& ar, int schema) {
    ar.Field(m_id);
    ar.Field(m_type);
    ar.Field(m_colour);
    ar.Field(m_bitmapRef);
    m_matrices.Serialize(
        ar,
        [](CArchive& a, FillMatrices& m) {
            for (int k = 0; k < 6; ++k) {
                a.Field(m.m_gradientMatrix[k]);
                a.Field(m.m_bitmapMatrix[k]);
            }
        },
        [](const FillMatrices& m) { return m.StoresDefaults(); });
    m_gradient.Serialize(ar, schema);
}

bool CFillStyle::StoresDefaults() const {
    const CFillStyle defaults;
    if (m_id != defaults.m_id || m_type != defaults.m_type || m_colour != defaults.m_colour ||
        m_bitmapRef != defaults.m_bitmapRef || !m_matrices->StoresDefaults())
        return false;
    const CGradient& g = m_gradient;
    const CGradient& d = defaults.m_gradient;
    if (g.m_modeA != d.m_modeA || g.m_modeB != d.m_modeB || g.m_stopCount != d.m_stopCount)
        return false;
    // Goes through all slots, not just those in use, so a value left in an unused slot also makes
    // the style differ from a new one.
    for (size_t k = 0; k < g.m_stops.size(); ++k)
        if (!(g.m_stops[k] == d.m_stops[k]))
            return false;
    return true;
}
