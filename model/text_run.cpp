/*
 * Builds, draws and stores the glyph of a single character. BuildGlyphs and ApplyFont both end in
 * TakeGlyph, which scales the font's points to model pixels and fills two pairs of parallel
 * arrays: the outline keeps quadratic control points, the path holds them converted to cubic ones.
 * MakeOutlinePath and ToContours read the path's types and expect a curve as two controls followed
 * by its end point. Setting the character or the font name leaves the glyph as it was, so the
 * caller has to build it again before drawing. Serialize writes and reads all of it through one
 * sequence of fields.
 */
#include "model/text_run.h"

#include "model/contour.h"
#include "model/fonts/font_face.h"
#include "platform/draw_context.h"
#include "platform/text.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

namespace {

// Counts the repeats after the first attempt: up to eleven selections, with at most 10 × 20 = 200
// ms of sleep in between.
constexpr int kSelectRetries = 10;
constexpr auto kSelectPause = std::chrono::milliseconds(20);
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kWhiteShownAs = 0x003399; // white glyphs would vanish on the white stage

// Metrics of absurd sizes (from a damaged file) saturate instead of overflowing.
int32_t SaturatedInt32(double v) {
    // The negated comparison also catches NaN, which compares false with everything and so becomes
    // the minimum. Casting NaN or an out-of-range double to int32_t would be undefined behaviour.
    if (!(v > double(std::numeric_limits<int32_t>::min())))
        return std::numeric_limits<int32_t>::min();
    if (!(v < double(std::numeric_limits<int32_t>::max())))
        return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

// A point array: per point its type byte, then the point (float64 x, float64 y). Loading takes `count`
// points; a negative count reads none.
void SerializePoints(CArchive& ar, int schema, int32_t count, std::vector<CPoint2D>& points,
                     std::vector<uint8_t>& types) {
    if (ar.IsStoring()) {
        for (size_t i = 0; i < points.size(); ++i) {
            // A point without a type is written with type 0, so that the array always has as many
            // entries as the count stored earlier in the record.
            ar.WriteByte(i < types.size() ? types[i] : 0);
            points[i].Serialize(ar, schema);
        }
        return;
    }
    const uint64_t n = count > 0 ? uint64_t(count) : 0;
    // A point takes 1 + 8 + 8 = 17 bytes. The test comes before the arrays are sized, so that a
    // damaged count cannot ask for a huge allocation; n is below 2^31, so the 64-bit product
    // cannot overflow.
    if (n * 17 > ar.Remaining())
        throw quarnel::ArchiveError(quarnel::ArchiveError::EndOfFile, "glyph points beyond the end");
    points.assign(n, CPoint2D());
    types.assign(n, 0);
    for (uint64_t i = 0; i < n; ++i) {
        types[i] = ar.ReadByte();
        points[i].Serialize(ar, schema);
    }
}

// Arrays of different lengths are unequal; IsSamePoint decides for each pair.
bool SamePoints(const std::vector<CPoint2D>& a, const std::vector<CPoint2D>& b) {
    return std::ranges::equal(a, b, [](const CPoint2D& p, const CPoint2D& q) { return p.IsSamePoint(q); });
}

} // namespace

CTextRun::CTextRun(std::string_view fontName, int32_t fontSize) : m_fontSize(fontSize) {
    SetFontName(fontName);
}

std::unique_ptr<CTextRun> CTextRun::Clone() const {
    return std::make_unique<CTextRun>(*this);
}

void CTextRun::CopyFrom(const CTextRun& other) {
    if (&other != this)
        *this = other;
    // Outside the self-copy check, so copying a run onto itself clears the state bytes too.
    // IsEqual compares these bytes, hence a copy equals its source only when the source's were
    // already 0.
    m_stateBytes = {0, 0};
}

bool CTextRun::IsEqual(const CTextRun& o) const {
    return m_charKind == o.m_charKind && m_char == o.m_char && m_fontSize == o.m_fontSize &&
           m_pathTypes == o.m_pathTypes && SamePoints(m_pathPoints, o.m_pathPoints) &&
           m_outlineTypes == o.m_outlineTypes && SamePoints(m_outlinePoints, o.m_outlinePoints) &&
           m_stateBytes == o.m_stateBytes && m_charPosition == o.m_charPosition && m_fontName == o.m_fontName &&
           m_formatByte == o.m_formatByte && m_fontWeight == o.m_fontWeight && m_italic == o.m_italic &&
           m_colour == o.m_colour && m_opacity == o.m_opacity && m_advance == o.m_advance &&
           m_lineHeight == o.m_lineHeight && m_ascent == o.m_ascent && m_descent == o.m_descent &&
           m_leading == o.m_leading && m_layoutWords == o.m_layoutWords && m_runOption == o.m_runOption &&
           m_x == o.m_x && m_y == o.m_y && m_lineSpacing == o.m_lineSpacing && m_indent == o.m_indent &&
           m_leftMargin == o.m_leftMargin && m_rightMargin == o.m_rightMargin && m_alignment == o.m_alignment &&
           m_wholeText == o.m_wholeText && m_spareString == o.m_spareString && m_url == o.m_url &&
           m_target == o.m_target;
}

char16_t CTextRun::GetCharacter() const {
    switch (m_charKind) {
    case RunCharKind::LineBreak:
        return u'\r';
    case RunCharKind::DoubleByte:
        // Low byte first: 0xB1, 0x03 gives 0xB1 | 0x03 << 8 = 0x03B1.
        return char16_t(m_char[0] | m_char[1] << 8);
    // A kind outside the three known ones, as a file may hold, is read like a single byte.
    default:
        return m_char[0] < 0x80 ? char16_t(m_char[0]) : u'\uFFFD';
    }
}

std::string CTextRun::GetCharacterText() const {
    return quarnel::Utf16ToUtf8(std::u16string(1, GetCharacter()));
}

// All three bytes are written each time, the unused ones as 0, because IsEqual compares them and
// Serialize stores them; a byte left from an earlier character would make equal runs differ.
void CTextRun::SetCharacter(char16_t character) {
    if (character == u'\r') {
        m_charKind = RunCharKind::LineBreak;
        m_char = {13, 0, 0};
    } else if (character < 0x80) {
        m_charKind = RunCharKind::SingleByte;
        m_char = {uint8_t(character), 0, 0};
    } else {
        m_charKind = RunCharKind::DoubleByte;
        m_char = {uint8_t(character & 0xFF), uint8_t(character >> 8), 0};
    }
}

std::string CTextRun::GetFontName() const {
    // A name read from a file may fill all 32 bytes without a zero; the search then stops at the
    // end of the field and the whole of it is the name.
    const auto end = std::find(m_fontName.begin(), m_fontName.end(), '\0');
    return std::string(m_fontName.begin(), end);
}

void CTextRun::SetFontName(std::string_view name) {
    const std::string_view cut = quarnel::CutUtf8(name, m_fontName.size() - 1);
    // The whole field is cleared before the copy: IsEqual and Serialize use all 32 bytes, so the
    // tail of a longer earlier name must not remain. With at most 31 bytes copied, a terminating
    // zero is left as well.
    m_fontName.fill('\0');
    std::copy(cut.begin(), cut.end(), m_fontName.begin());
}

int32_t CTextRun::GetAdvance(double factor) const {
    if (IsLineBreak())
        return 0;
    // A factor of 0, infinity or NaN leaves the advance undivided. For a raised character with
    // advance 21 and factor 2, 10.5 is returned as 10.
    if (m_charPosition != 0 && factor != 0.0 && std::isfinite(factor))
        return SaturatedInt32(m_advance / factor);
    return m_advance;
}

uint8_t CTextRun::StyleBits() const {
    // Only the exact values count: a weight of 600 or 800 is not bold.
    return uint8_t((m_fontWeight == 700 ? kFontStyleBold : 0) | (m_italic == 1 ? kFontStyleItalic : 0));
}

bool CTextRun::BuildGlyphs() {
    CFontFace face;
    uint8_t bits = StyleBits();
    if (!face.Select(GetFontName(), bits))
        return false;
    // The glyph's baseline one em below the run's top.
    TakeGlyph(face, bits, 1024, false);
    return true;
}

bool CTextRun::ApplyFont(CFontFace& face, std::string& currentFont) {
    const std::string name = GetFontName();
    const uint8_t wanted = StyleBits();
    // Stays 0 when the face already holds the right font and style; TakeGlyph then hands GetGlyph
    // no style bits.
    uint8_t bits = 0;
    // A face of the same family in another style is selected again too: drawing from it would put a
    // bold face's strokes on a regular run, or embolden a bold face a second time.
    const bool otherStyle = face.HasFace() && face.GetStyle() != wanted;
    if (name != currentFont || otherStyle) {
        currentFont = name;
        bool selected = false;
        for (int attempt = 0; attempt <= kSelectRetries && !selected; ++attempt) {
            if (attempt > 0)
                std::this_thread::sleep_for(kSelectPause);
            bits = wanted;
            selected = face.Select(name, bits);
        }
        if (!selected)
            return false;
    }
    // The font's own ascent serves as the baseline offset here, where BuildGlyphs uses a full em
    // of 1024 units; the advance is computed in whole font units.
    TakeGlyph(face, bits, face.GetAscent(), true);
    return true;
}

// Font measures are in 1/1024 em, so each is multiplied by size / 1024: an ascent of 928 at size
// 32 gives 29 pixels. The metrics are set for a line break as well, which gives an empty line its
// height.
void CTextRun::TakeGlyph(CFontFace& face, uint8_t styleBits, int32_t top, bool integerAdvance) {
    std::vector<GlyphOutlinePoint> glyph;
    float advance = face.GetGlyph(glyph, GetCharacter(), styleBits);
    // The + 1 further down still makes m_advance 1 for a line break; GetAdvance answers 0 for it
    // regardless.
    if (IsLineBreak())
        advance = 0;

    const double size = m_fontSize;
    m_ascent = size * face.GetAscent() / 1024;
    m_descent = size * face.GetDescent() / 1024;
    m_leading = size * face.GetLeading() / 1024;

    const size_t n = glyph.size();
    m_outlinePoints.assign(n, CPoint2D());
    m_outlineTypes.assign(n, 0);
    m_pathPoints.clear();
    m_pathTypes.clear();
    // One quadratic control becomes two cubic ones, so the path needs at most n + controls entries
    // while the outline needs n.
    const size_t controls = size_t(std::ranges::count(glyph, kGlyphControl, &GlyphOutlinePoint::flags));
    m_pathPoints.reserve(n + controls);
    m_pathTypes.reserve(n + controls);
    // A glyph point at y 0 lands `top` units below the run's y: with top 928 and size 32, 29
    // pixels down.
    auto scaled = [&](const GlyphOutlinePoint& p) {
        return CPoint2D(p.x * size / 1024, (double(p.y) + top) * size / 1024);
    };
    for (size_t i = 0; i < n; ++i) {
        const uint8_t base = glyph[i].flags == kGlyphMoveTo    ? RunPoint::Start
                             : glyph[i].flags == kGlyphControl ? RunPoint::Control
                                                               : RunPoint::Line;
        const bool last = i + 1 == n;
        // The two arrays mark the end of a figure differently. The path closes every figure's last
        // point; the outline closes the glyph's very last point, and an inner figure only where it
        // ends in a control. Two figures of start, line, line and start, line give 6 2 2 6 3 in
        // the outline and 6 2 3 6 3 in the path.
        const bool beforeStart = !last && glyph[i + 1].flags == kGlyphMoveTo;
        const CPoint2D q = scaled(glyph[i]);
        m_outlinePoints[i] = q;
        m_outlineTypes[i] = uint8_t(base | (last || (beforeStart && base == RunPoint::Control) ? RunPoint::Close : 0));
        const uint8_t pathType = uint8_t(base | (last || beforeStart ? RunPoint::Close : 0));
        // A control that ends its figure carries Close and goes to the other branch, so glyph[i +
        // 1] exists here and belongs to the same figure.
        if (pathType == RunPoint::Control) {
            // A quadratic segment P0 Q P2 becomes the cubic P0 (P0 + 2Q)/3 (2Q + P2)/3 P2.
            const CPoint2D p0 = m_pathPoints.empty() ? q : m_pathPoints.back();
            // P2 is only read here; its own turn in the loop appends it. P0 (0, 0), Q (3, 6), P2
            // (6, 0) give the controls (2, 4) and (4, 4).
            const CPoint2D p2 = scaled(glyph[i + 1]);
            m_pathPoints.emplace_back((p0.x + 2 * q.x) / 3, (p0.y + 2 * q.y) / 3);
            m_pathPoints.emplace_back((2 * q.x + p2.x) / 3, (2 * q.y + p2.y) / 3);
            m_pathTypes.insert(m_pathTypes.end(), {RunPoint::Control, RunPoint::Control});
        } else {
            m_pathPoints.push_back(q);
            m_pathTypes.push_back(pathType);
        }
    }

    // The integer form drops the fraction of the font's advance before scaling, which can cost a
    // pixel: 496.75 at size 33 gives 496 × 33 / 1024 = 15, plus 1 is 16, while the other form gets
    // 16.008 and so 17. The 64-bit product keeps a large size from overflowing.
    if (integerAdvance)
        m_advance = SaturatedInt32(double(int64_t(advance) * m_fontSize / 1024) + 1);
    else
        m_advance = SaturatedInt32(std::trunc(size * advance / 1024) + 1);
    // The sum is truncated, not its parts: 28.6 + 6.6 + 1.0 gives 36, not 35.
    m_lineHeight = SaturatedInt32(std::trunc(m_ascent + m_descent + m_leading));
}

quarnel::DrawPath CTextRun::MakeOutlinePath(std::span<const CPoint2D> positions) const {
    quarnel::DrawPath path;
    // Positions come from the caller and pair with m_pathTypes by index; the surplus of the longer
    // one is ignored.
    const size_t n = std::min(positions.size(), m_pathTypes.size());
    auto at = [&](size_t i) { return std::pair{std::trunc(positions[i].x), std::trunc(positions[i].y)}; };
    bool open = false;
    for (size_t i = 0; i < n; ++i) {
        const auto [x, y] = at(i);
        switch (m_pathTypes[i]) {
        case RunPoint::Start:
        case RunPoint::Start | RunPoint::Close:
            // A figure that never had a Close is closed before the next one begins.
            if (open)
                path.Close();
            path.MoveTo(x, y);
            open = true;
            break;
        case RunPoint::Line:
            path.LineTo(x, y);
            open = true;
            break;
        case RunPoint::Line | RunPoint::Close:
            path.LineTo(x, y);
            path.Close();
            open = false;
            break;
        case RunPoint::Control:
        case RunPoint::Control | RunPoint::Close: {
            if (i + 2 >= n) {
                // The break leaves only the switch, so the index is moved to the end to stop the
                // loop at a curve whose points are incomplete.
                i = n;
                break;
            }
            const auto [x2, y2] = at(i + 1);
            const auto [x3, y3] = at(i + 2);
            path.CubicTo(x, y, x2, y2, x3, y3);
            open = true;
            // A Close on the curve's end point is not looked at here. `open` stays true then, and
            // the next start, or the check after the loop, closes the figure.
            if (m_pathTypes[i] & RunPoint::Close) {
                path.Close();
                open = false;
            }
            i += 2;
            break;
        }
        default:
            break;
        }
    }
    if (open)
        path.Close();
    return path;
}

void CTextRun::ToContours(std::vector<std::unique_ptr<CContour>>& out) const {
    const size_t n = std::min(m_pathPoints.size(), m_pathTypes.size());
    // The opacity goes into the top byte as a percentage, held to 100: 0x0000FF at 50 percent
    // becomes 0x320000FF.
    const uint32_t colour = (uint32_t(m_colour) & 0xFFFFFF) | uint32_t(std::min<uint8_t>(m_opacity, 100)) << 24;
    std::unique_ptr<CContour> contour;
    StagePoint first, last;
    auto at = [&](size_t i) { return StagePoint{m_pathPoints[i].x + m_x, m_pathPoints[i].y + m_y}; };
    // Appends a straight edge from the last point and moves `last` on, so that consecutive edges
    // share their end points. The control coincides with the end.
    auto line = [&](StagePoint to) {
        CEdge edge;
        edge.m_stage.start = last;
        edge.m_stage.end = edge.m_stage.control = to;
        edge.m_stage.polyline = {last, to};
        contour->m_edges.push_back(std::move(edge));
        last = to;
    };
    auto finish = [&] {
        if (!contour)
            return;
        // Adds the missing side when the figure does not end where it began. Moving the contour
        // out leaves the pointer null, so a repeated call does nothing and the next point opens a
        // new figure.
        if (!contour->m_edges.empty() && last != first)
            line(first);
        out.push_back(std::move(contour));
    };
    for (size_t i = 0; i < n; ++i) {
        const uint8_t type = m_pathTypes[i];
        const uint8_t base = type & ~RunPoint::Close;
        if (base == RunPoint::Start || !contour) {
            finish();
            contour = std::make_unique<CContour>();
            // This is the run's position, not the figure's first point, which `first` and `last`
            // carry until an edge takes it.
            contour->m_stage.start = {m_x, m_y};
            contour->m_closed = 1;
            contour->m_stroked = 1;
            contour->m_fillStyleRef = contour->m_lineStyleRef = 1;
            contour->m_fillStyle.m_type = FillType::Solid;
            contour->m_fillStyle.m_colour = colour;
            contour->m_lineStyle.m_colour = colour;
            // A figure begins at its start point (or, after a close without one, at the next point).
            first = last = at(i);
            continue;
        }
        bool closes = (type & RunPoint::Close) != 0;
        if (base == RunPoint::Control) {
            if (i + 2 >= n)
                break;
            CEdge edge;
            edge.m_straight = edge.m_axisAligned = 0;
            EdgePoints& e = edge.m_stage;
            e.start = last;
            e.cubic1 = at(i);
            e.cubic2 = at(i + 1);
            e.end = e.control = at(i + 2);
            // A few points along the curve, for hit tests.
            for (int k = 0; k <= 8; ++k) {
                // Nine points from t = 0 to t = 1, both ends included. At t = 0.5 the weights of
                // the four points are 1/8, 3/8, 3/8 and 1/8.
                const double t = k / 8.0, u = 1.0 - t;
                e.polyline.push_back({u * u * u * e.start.x + 3 * u * u * t * e.cubic1.x + 3 * u * t * t * e.cubic2.x +
                                          t * t * t * e.end.x,
                                      u * u * u * e.start.y + 3 * u * u * t * e.cubic1.y + 3 * u * t * t * e.cubic2.y +
                                          t * t * t * e.end.y});
            }
            last = e.end;
            contour->m_edges.push_back(std::move(edge));
            // Close may sit on any of the curve's three points; TakeGlyph puts it on the end
            // point, which the i += 2 below skips.
            closes = ((m_pathTypes[i + 1] | m_pathTypes[i + 2]) & RunPoint::Close) != 0 || closes;
            i += 2;
        } else {
            line(at(i));
        }
        if (closes)
            finish();
    }
    finish();
}

void CTextRun::DrawOutline(quarnel::DrawContext& dc, std::span<const CPoint2D> positions,
                           const quarnel::IntRect& clip) const {
    quarnel::DrawPath clipPath;
    clipPath.AddRect(clip.x, clip.y, clip.width, clip.height);
    // Save and Restore keep the clip from outlasting this glyph.
    dc.Save();
    dc.ClipPath(clipPath);
    FillPathAntialiased(dc, MakeOutlinePath(positions), ShownColour(), 100);
    dc.Restore();
}

uint32_t CTextRun::ShownColour() const {
    const uint32_t colour = uint32_t(m_colour) & 0xFFFFFF;
    return colour == kWhite ? kWhiteShownAs : colour;
}

void FillPathAntialiased(quarnel::DrawContext& dc, const quarnel::DrawPath& path, uint32_t colour, int opacity) {
    opacity = std::clamp(opacity, 0, 100);
    // The lowest byte is red. The percentage is scaled to 0..255 and truncated: 50 gives 127.
    const quarnel::Rgba rgba{uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                             uint8_t(opacity * 255 / 100)};
    const quarnel::Paint paint = quarnel::Paint::Solid(rgba);
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::Good);
    dc.Stroke(path, paint, quarnel::StrokeStyle(0.1));
    // Even-odd leaves the inner figure of a letter such as "o" hollow whichever way its points
    // run.
    dc.Fill(path, paint, quarnel::FillRule::EvenOdd);
    dc.Restore();
}

// Archive record:
//   byte char kind; int32 font size; int32 path count; 2 state bytes; int32 character position;
//   byte format byte; int32 font weight; byte italic; int32 colour; int32 advance; int32 line height;
//   int32 layout words 0 and 1; float64 ascent, descent, leading; int32 layout words 2 and 3;
//   int32 run option; float64 x, y; int32 line spacing, indent, left margin, right margin;
//   byte alignment; byte whole-text flag; string spare; int32 outline count; string URL; int32 target;
//   3 character bytes; 32 font-name bytes;
//   path count × (byte type, float64 x, float64 y); outline count × (byte type, float64 x, float64 y);
//   from schema 1 on (not in the older component formats): byte opacity. A run of an older file is opaque.
void CTextRun::Serialize(CArchive& ar, int schema) {
    // The counts stand in the record far ahead of their arrays, so they pass through locals: the
    // array sizes when storing, the values for SerializePoints when loading. The order of the
    // calls below is the file format for both directions.
    int32_t pathCount = int32_t(m_pathPoints.size());
    int32_t outlineCount = int32_t(m_outlinePoints.size());
    ar.Field(m_charKind);
    ar.Field(m_fontSize);
    ar.Field(pathCount);
    ar.Field(m_stateBytes[0]);
    ar.Field(m_stateBytes[1]);
    ar.Field(m_charPosition);
    ar.Field(m_formatByte);
    ar.Field(m_fontWeight);
    ar.Field(m_italic);
    ar.Field(m_colour);
    ar.Field(m_advance);
    ar.Field(m_lineHeight);
    ar.Field(m_layoutWords[0]);
    ar.Field(m_layoutWords[1]);
    ar.Field(m_ascent);
    ar.Field(m_descent);
    ar.Field(m_leading);
    ar.Field(m_layoutWords[2]);
    ar.Field(m_layoutWords[3]);
    ar.Field(m_runOption);
    ar.Field(m_x);
    ar.Field(m_y);
    ar.Field(m_lineSpacing);
    ar.Field(m_indent);
    ar.Field(m_leftMargin);
    ar.Field(m_rightMargin);
    ar.Field(m_alignment);
    ar.Field(m_wholeText);
    ar.Field(m_spareString);
    ar.Field(outlineCount);
    ar.Field(m_url);
    ar.Field(m_target);
    for (uint8_t& b : m_char)
        ar.Field(b);
    if (ar.IsStoring())
        ar.WriteBytes(m_fontName.data(), m_fontName.size());
    else
        ar.ReadBytes(m_fontName.data(), m_fontName.size());
    SerializePoints(ar, schema, pathCount, m_pathPoints, m_pathTypes);
    SerializePoints(ar, schema, outlineCount, m_outlinePoints, m_outlineTypes);
    // Storing looks only at the schema; loading also needs the newer format. Otherwise the opacity
    // is set explicitly, because the run being loaded into may hold another value.
    if (schema >= 1 && !(ar.IsLoading() && GetOldFormatFlag()))
        ar.Field(m_opacity);
    else if (ar.IsLoading())
        m_opacity = 100;
}
