#include "model/fonts/glyph_outline.h"

#include <cmath>
#include <limits>

namespace quarnel {
namespace {

// The shear of synthetic italic; the diagonal stays a hair below 1.0, as faces made elsewhere expect.
constexpr FT_Matrix kItalicShear = {0xFFFF, 0x4E00, 0, 0xFFFF};

struct DecomposeTarget {
    std::vector<GlyphOutlinePoint>* points;
    double scale;
};

// Coordinates from a font file are outside input: clamp before narrowing so a wild value cannot overflow.
int32_t Scaled(double scale, FT_Pos v) {
    double s = std::trunc(scale * static_cast<double>(v));
    constexpr double lo = std::numeric_limits<int32_t>::min() + 1.0;
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (s < lo)
        s = lo;
    if (s > hi)
        s = hi;
    return static_cast<int32_t>(s);
}

void Append(void* user, FT_Pos x, FT_Pos y, uint8_t flags) {
    auto* t = static_cast<DecomposeTarget*>(user);
    GlyphOutlinePoint p;
    p.x = Scaled(t->scale, x);
    p.y = -Scaled(t->scale, y);
    p.flags = flags;
    t->points->push_back(p);
}

int MoveTo(const FT_Vector* to, void* user) {
    Append(user, to->x, to->y, kGlyphMoveTo);
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    Append(user, to->x, to->y, kGlyphOnCurve);
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    Append(user, control->x, control->y, kGlyphControl);
    Append(user, to->x, to->y, kGlyphOnCurve);
    return 0;
}

// A cubic becomes two quadratics joined at the midpoint of its controls (taken in font units, with the
// integer halving that stored glyphs were made with).
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    Append(user, c1->x, c1->y, kGlyphControl);
    Append(user, (c1->x + c2->x) / 2, (c1->y + c2->y) / 2, kGlyphOnCurve);
    Append(user, c2->x, c2->y, kGlyphControl);
    Append(user, to->x, to->y, kGlyphOnCurve);
    return 0;
}

} // namespace

void ApplySyntheticStyle(FT_Outline& outline, unsigned unitsPerEm, uint8_t styleBits) {
    if (styleBits & kFontStyleBold)
        FT_Outline_Embolden(&outline, static_cast<FT_Pos>(unitsPerEm / 56));
    if (styleBits & kFontStyleItalic)
        FT_Outline_Transform(&outline, &kItalicShear);
}

bool DecomposeOutline(const FT_Outline& outline, unsigned unitsPerEm, std::vector<GlyphOutlinePoint>& points) {
    points.clear();
    if (unitsPerEm == 0)
        return false;
    static const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    DecomposeTarget target{&points, 1024.0 / unitsPerEm};
    if (FT_Outline_Decompose(const_cast<FT_Outline*>(&outline), &funcs, &target) != 0) {
        points.clear();
        return false;
    }
    return true;
}

} // namespace quarnel
