// The editor's view of the stage: the mapping between box and device pixels, drawing the box and its
// characters, the caret and the selection highlight, and turning device points into caret positions.
#include "editor/stage/text/text_editor.h"

#include "editor/stage/text/text_pane.h"
#include "model/current_movie.h"
#include "model/text_run.h"
#include "platform/draw_context.h"
#include "platform/region.h"

#include <algorithm>
#include <cmath>

namespace {

// Truncates toward zero and saturates, so -3.7 gives -3 and 1e12 gives INT32_MAX. NaN is caught
// first: neither it nor an out-of-range double may be cast to int32_t, as that is undefined
// behaviour.
int32_t Trunc(double v) {
    if (std::isnan(v))
        return 0;
    return int32_t(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// A COLORREF (red in the low byte) as straight colour and as 0x00RRGGBB for the pixel XOR.
quarnel::Rgba RgbaOf(uint32_t colour) {
    return {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), 255};
}

// Swaps red and blue and drops the top byte: 0x00112233 becomes 0x00332211.
uint32_t XorRgb(uint32_t colour) {
    return (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

bool IsRaised(const CTextRun& run) {
    return run.m_charPosition != 0;
}

quarnel::DrawPath Polygon(const std::vector<quarnel::PathPoint>& points) {
    quarnel::DrawPath path;
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.MoveTo(points[i].x, points[i].y);
        else
            path.LineTo(points[i].x, points[i].y);
    }
    if (!points.empty())
        path.Close();
    return path;
}

quarnel::IntRect BoundsOf(const std::vector<quarnel::PathPoint>& points, int margin) {
    if (points.empty())
        return {};
    double l = points[0].x, t = points[0].y, r = l, b = t;
    for (const quarnel::PathPoint& p : points) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // Rounds outward so that fractional corners stay inside, then widens by the margin, with one
    // more pixel on the right and bottom. With margin 4, x from 10.2 to 20.7 gives the edges 6 and
    // 26.
    return quarnel::IntRect::FromEdges(Trunc(std::floor(l)) - margin, Trunc(std::floor(t)) - margin,
                                       Trunc(std::ceil(r)) + margin + 1, Trunc(std::ceil(b)) + margin + 1);
}

// The pixels of the shape (pixel centres inside) within the clip, inverted in the colour.
void XorShape(quarnel::PixelBuffer& pixels, const std::vector<quarnel::PathPoint>& shape, const quarnel::IntRect& clip,
              uint32_t rgb) {
    const quarnel::Region region = quarnel::Region::FromPath(Polygon(shape), quarnel::FillRule::EvenOdd, {}, clip);
    for (const quarnel::IntRect& rect : region.Rects())
        pixels.XorRect(rect, rgb);
}

// A line two pixels wide as the polygon it covers.
std::vector<quarnel::PathPoint> ThickLine(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    if (!(length > 0.0))
        return {};
    // The unit normal puts each side one pixel from the line. From (10, 5) to (10, 25) it is (-1,
    // 0), and the corners are (9, 5), (9, 25), (11, 25), (11, 5).
    const double nx = -dy / length, ny = dx / length;
    return {{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}};
}

} // namespace

// ---- Mapping ----

quarnel::PathPoint CTextEditor::ToStage(double x, double y) const {
    // The order is fixed: scale, then rotate, then move to the origin and subtract the scroll
    // position. ToLocalPoint undoes these steps in reverse, so a change here needs its mirror
    // there.
    if (!(m_scaleX == 1.0 && m_scaleY == 1.0)) {
        x *= m_scaleX;
        y *= m_scaleY;
    }
    if (m_rotated) {
        const double rx = m_m1 * x - m_m3 * y, ry = m_m2 * x + m_m4 * y;
        x = rx;
        y = ry;
    }
    return {x + m_originX - m_viewX, y + m_originY - m_viewY};
}

// The offset is added after zooming and is not itself zoomed: stage 10 at zoom 2 with offset 5
// gives 25. The result keeps its fraction; callers that need whole pixels truncate it themselves.
quarnel::PathPoint CTextEditor::ToDevice(double x, double y) const {
    const quarnel::PathPoint p = ToStage(x, y);
    return {p.x * m_zoom + m_viewOffset, p.y * m_zoom + m_viewOffset};
}

quarnel::PathPoint CTextEditor::ToHighlight(double x, double y) const {
    // The highlight shapes are truncated before the offset is added.
    const quarnel::PathPoint p = ToStage(x, y);
    // The order matters for negative values, as truncation goes toward zero: -3.6 with offset 5
    // gives -3 + 5 = 2, while truncating the sum 1.4 would give 1.
    return {double(Trunc(p.x * m_zoom)) + m_viewOffset, double(Trunc(p.y * m_zoom)) + m_viewOffset};
}

void CTextEditor::ToDeviceCoords(double* xs, double* ys, size_t count) const {
    for (size_t i = 0; i < count; ++i) {
        const quarnel::PathPoint p = ToDevice(xs[i], ys[i]);
        xs[i] = p.x;
        ys[i] = p.y;
    }
}

void CTextEditor::ToStagePoints(std::span<CPoint2D> points) const {
    for (CPoint2D& p : points) {
        const quarnel::PathPoint q = ToStage(p.x, p.y);
        p.x = q.x;
        p.y = q.y;
    }
}

void CTextEditor::ToDevicePoints(std::span<CPoint2D> points) const {
    for (CPoint2D& p : points) {
        p.x = p.x * m_zoom + m_viewOffset;
        p.y = p.y * m_zoom + m_viewOffset;
    }
}

// Inverse of ToDevice, cut to whole box units. Each divisor is tested first: a zero zoom or scale
// gives 0 for the value divided by it, and a singular matrix leaves the point unrotated.
void CTextEditor::ToLocalPoint(int32_t deviceX, int32_t deviceY, int32_t& outX, int32_t& outY) const {
    double x = m_zoom != 0.0 ? (deviceX - m_viewOffset) / m_zoom : 0.0;
    double y = m_zoom != 0.0 ? (deviceY - m_viewOffset) / m_zoom : 0.0;
    x += m_viewX - m_originX;
    y += m_viewY - m_originY;
    if (m_rotated) {
        // The determinant has a plus because ToStage subtracts the m_m3 term. With m1 = 0, m2 = 1,
        // m3 = 1 and m4 = 0, the point (3, 4) maps to (-4, 3), and here d = 1 brings back x = 3
        // and y = 4.
        const double d = m_m1 * m_m4 + m_m2 * m_m3;
        if (d != 0.0) {
            const double rx = (m_m3 * y + m_m4 * x) / d, ry = (m_m1 * y - m_m2 * x) / d;
            x = rx;
            y = ry;
        }
    }
    x = m_scaleX != 0.0 ? x / m_scaleX : 0.0;
    y = m_scaleY != 0.0 ? y / m_scaleY : 0.0;
    outX = Trunc(x);
    outY = Trunc(y);
}

void CTextEditor::SetView(int32_t left, int32_t top, int32_t right, int32_t bottom, bool rotated, double originX,
                          double originY, double scaleX, double scaleY, double m1, double m2, double m3, double m4,
                          int32_t clipLeft, int32_t clipTop, int32_t clipRight, int32_t clipBottom) {
    SetBox(left, top, right, bottom);
    m_rotated = rotated;
    m_originX = originX;
    m_originY = originY;
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    m_m1 = m1;
    m_m2 = m2;
    m_m3 = m3;
    m_m4 = m4;
    // Kept as edges in device pixels. The drawing code treats an empty clip as no limit at all,
    // not as nothing visible.
    m_clip = {clipLeft, clipTop, clipRight, clipBottom};
    m_caretX = m_caretXCopy = left;
    m_caretTop = top;
}

void CTextEditor::SetViewPlacement(double viewX, double viewY, double zoom, int32_t offset) {
    m_viewX = viewX;
    m_viewY = viewY;
    m_zoom = zoom;
    m_viewOffset = offset;
}

void CTextEditor::RefreshViewFields() {
    double originX, originY, scrollX, scrollY, zoom;
    int32_t border;
    if (!GetCurrentViewTransform(originX, originY, scrollX, scrollY, zoom, border))
        return; // no current timeline: the previous view stays
    // The transform's origin goes to m_viewValues; m_originX and m_originY, which ToStage uses,
    // keep what SetView gave them.
    m_viewValues[0] = originX;
    m_viewValues[1] = originY;
    m_viewX = scrollX;
    m_viewY = scrollY;
    m_zoom = zoom;
    m_viewOffset = border;
}

// ---- Hit tests ----

int CTextEditor::HitTestBox(int32_t deviceX, int32_t deviceY, int32_t& x, int32_t& y) const {
    ToLocalPoint(deviceX, deviceY, x, y);
    // The corner handle is tested before the box, which it overlaps. With the right edge at 100
    // and the bottom at 50, (102, 48) returns 2 although it lies outside, and (104, 48) returns 0.
    // The subtraction is done in 64 bits so that extreme coordinates cannot overflow.
    if (std::abs(int64_t(x) - m_boxRight) <= 3 && std::abs(int64_t(y) - m_boxBottom) <= 3)
        return 2;
    return x >= m_boxLeft && x <= m_boxRight && y >= m_boxTop && y <= m_boxBottom ? 1 : 0;
}

int CTextEditor::PlaceCaretAt(int32_t deviceX, int32_t deviceY, int32_t& x, int32_t& y) {
    const int hit = HitTestBox(deviceX, deviceY, x, y);
    if (hit != 1)
        return hit;
    double t = double(m_boxTop) + 2;
    for (int32_t l = 0; l < m_lineCount; ++l) {
        const CTextLine& line = *m_lines[size_t(l)];
        // The band uses the full height but t advances by the truncated one, so neighbours can
        // overlap, and the first match wins. With t = 2 and a total of 14.6, the next line starts
        // at 16, yet y = 16 still belongs to this one.
        if (t <= y && y <= t + line.m_lineSpacing + line.m_height) {
            int32_t n = 0;
            for (; n < line.m_runCount; ++n) {
                const CTextRun& run = *Runs()[line.m_firstRun + size_t(n)];
                if (run.IsLineBreak())
                    break;
                // A click up to this distance into the character puts the caret before it, and one
                // further right moves on to the next. For an advance of 12 it is 6, or 2 for a
                // raised character.
                const int64_t half =
                    IsRaised(run) ? (int64_t(run.m_advance) + 5) / 6 : (int64_t(run.m_advance) + 1) / 2;
                if (x <= run.m_x + m_boxLeft + 3 + double(half))
                    break;
            }
            SetCaret(l, n);
            break;
        }
        t += std::trunc(line.m_lineSpacing + line.m_height);
    }
    ScrollCaretIntoView();
    return 1;
}

// ---- Caret ----

int32_t CTextEditor::AlignedCaretX(int32_t alignment) const {
    switch (alignment) {
    case 1:
        return m_boxLeft + 3;
    case 2:
        return Trunc((double(m_boxRight) - m_boxLeft) / 2);
    case 4:
        return m_boxRight - 3;
    default:
        return m_boxLeft;
    }
}

// Works out the caret's place in box units from m_caretLine and m_caretColumn, and corrects those
// two when they are out of range. It reads the laid-out lines, so LayoutLines must have run after
// a change to the runs.
void CTextEditor::ComputeCaret() {
    m_caretX = m_boxLeft;
    m_caretTop = m_boxTop + 2;
    if (m_paragraphs.empty()) {
        // An empty text takes the pane's format as its own and stands the caret by its alignment.
        const TextFormat f = ReadTextPaneFormat();
        m_textType = f.textType;
        m_fontName = f.fontName;
        m_fontWeight = f.weight;
        m_italic = f.italic;
        m_colour = f.colour;
        m_fontSize = f.size;
        m_alignment = f.alignment;
        m_indent = f.indent;
        m_lineSpacing = f.lineSpacing;
        m_caretBottom = Trunc(double(m_caretTop) + f.size + f.lineSpacing);
        m_caretX = m_caretXCopy = AlignedCaretX(f.alignment);
        return;
    }
    m_caretLine = std::max(m_caretLine, 0);
    m_caretColumn = std::max(m_caretColumn, 0);
    double y = m_caretTop;
    if (m_caretLine < m_lineCount) {
        // Adds up truncated line heights, as Draw and PlaceCaretAt do; the three must step alike
        // or the caret drifts from the text. Two lines of 16.7 move y by 32, not 33.4.
        for (int32_t l = 0; l < m_caretLine; ++l)
            y += std::trunc(m_lines[size_t(l)]->m_lineSpacing + m_lines[size_t(l)]->m_height);
        const CTextLine& line = *m_lines[size_t(m_caretLine)];
        if (line.m_runCount == 0) {
            m_caretX = m_boxLeft + 1;
        } else if (m_caretColumn < line.m_runCount) {
            m_caretX = Trunc(m_boxLeft + Runs()[line.m_firstRun + size_t(m_caretColumn)]->m_x + 1);
        } else {
            const CTextRun& last = *Runs()[line.m_firstRun + size_t(line.m_runCount) - 1];
            // A raised character takes half its advance here, rounded up, so an advance of 9 puts
            // the caret 5 after its start.
            if (IsRaised(last))
                m_caretX = Trunc(std::trunc(last.m_x) + m_boxLeft + (int64_t(last.m_advance) + 1) / 2);
            else
                m_caretX = Trunc(last.m_x + m_boxLeft + last.m_advance);
            m_caretColumn = line.m_runCount;
        }
        m_caretTop = Trunc(y);
        m_caretBottom = Trunc(y + line.m_height);
    } else {
        for (int32_t l = 0; l + 1 < m_lineCount; ++l)
            y += std::trunc(m_lines[size_t(l)]->m_lineSpacing + m_lines[size_t(l)]->m_height);
        const CTextLine& last = *m_lines.back();
        if (m_caretLine == m_lineCount && m_caretColumn == 0)
            y += std::trunc(last.m_lineSpacing + last.m_height); // the empty line after a final break
        else
            m_caretLine = m_lineCount - 1;
        m_caretX = AlignedCaretX(ReadTextPaneFormat().alignment);
        m_caretTop = Trunc(y);
        m_caretBottom = Trunc(y + last.m_height);
    }
    m_caretXCopy = m_caretX;
}

void CTextEditor::ScrollCaretIntoView() {
    // The caret and the view fields must both be renewed before ToDevice is used, or the scroll
    // goes by an old place or zoom.
    ComputeCaret();
    RefreshViewFields();
    const int32_t half = ReadTextPaneFormat().size / 2;
    const quarnel::PathPoint a = ToDevice(double(m_caretX) - half, m_caretTop);
    const quarnel::PathPoint b = ToDevice(double(m_caretX) + half, m_caretBottom);
    const int32_t ax = Trunc(a.x), ay = Trunc(a.y), bx = Trunc(b.x), by = Trunc(b.y);
    if (m_view)
        m_view->ScrollIntoView(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                               quarnel::IntRect::FromEdges(m_clip[0], m_clip[1], m_clip[2], m_clip[3]));
}

void CTextEditor::UpdateCaretLine() {
    const quarnel::PathPoint top = ToDevice(m_caretX, m_caretTop), bottom = ToDevice(m_caretX, m_caretBottom);
    // Stored as x, x, y, y, which is why the callers of ThickLine pass the elements in the order
    // 0, 2, 1, 3.
    m_caretDevice = {Trunc(top.x), Trunc(bottom.x), Trunc(top.y), Trunc(bottom.y)};
}

// Changes the overlay state and asks for a repaint; DrawOverlay does the painting. With erase set
// it can only hide the caret, otherwise each call flips between shown and hidden.
void CTextEditor::ToggleCaret(bool erase) {
    if (erase && !m_overlay.caretShown)
        return;
    const std::array<int32_t, 4> shown = m_overlay.caretLine;
    UpdateCaretLine();
    if (m_overlay.caretShown) {
        m_overlay.caretShown = false;
        // The old line is refreshed as well as the new one, because the caret may have moved since
        // it was shown and would leave its image behind.
        RefreshDevice(ThickLine(shown[0], shown[2], shown[1], shown[3]));
    } else {
        m_overlay.caretShown = true;
        m_overlay.caretLine = m_caretDevice;
    }
    RefreshDevice(ThickLine(m_caretDevice[0], m_caretDevice[2], m_caretDevice[1], m_caretDevice[3]));
}

// ---- Highlight ----

void CTextEditor::RefreshDevice(const std::vector<quarnel::PathPoint>& shape) const {
    // The margin of 4 takes in the resize handle, which reaches 3 pixels past the box corner,
    // together with its outline.
    if (m_view && !shape.empty())
        m_view->RefreshArea(BoundsOf(shape, 4));
}

// Erasing removes all stored rectangles at once and ignores the coordinates; otherwise each call
// adds one, so Draw can hold one for each selected line.
void CTextEditor::XorSelectionRect(bool erase, double x1, double y1, double x2, double y2) {
    if (erase) {
        if (!m_overlay.rectanglesShown)
            return;
        m_overlay.rectanglesShown = false;
        for (const auto& corners : m_overlay.rectangles)
            RefreshDevice({corners.begin(), corners.end()});
        m_overlay.rectangles.clear();
        return;
    }
    const std::array<quarnel::PathPoint, 4> corners = {ToHighlight(x1, y1), ToHighlight(x2, y1), ToHighlight(x2, y2),
                                                       ToHighlight(x1, y2)};
    m_overlay.rectangles.push_back(corners);
    m_overlay.rectanglesShown = true;
    RefreshDevice({corners.begin(), corners.end()});
}

void CTextEditor::XorSelectionPolygon(bool erase, const std::vector<quarnel::PathPoint>* points) {
    if (erase) {
        if (!m_overlay.polygonShown)
            return;
        m_overlay.polygonShown = false;
        RefreshDevice(m_overlay.polygon);
        m_overlay.polygon.clear();
        return;
    }
    // An earlier polygon is replaced without refreshing its area, so it has to be erased first, as
    // Draw does.
    m_overlay.polygon.clear();
    if (points) {
        m_overlay.polygon.reserve(points->size());
        for (const quarnel::PathPoint& p : *points)
            m_overlay.polygon.push_back(ToHighlight(p.x, p.y));
    }
    m_overlay.polygonShown = true;
    RefreshDevice(m_overlay.polygon);
}

void CTextEditor::XorSelection(bool erase, const std::vector<quarnel::PathPoint>* points, double x1, double y1,
                               double x2, double y2) {
    if (erase) {
        // Whatever shows goes, whichever form the selection has taken since.
        XorSelectionRect(true, 0, 0, 0, 0);
        XorSelectionPolygon(true, nullptr);
        return;
    }
    if (std::abs(int64_t(m_otherLine) - m_anchorLine) < 2)
        XorSelectionRect(false, x1, y1, x2, y2);
    else
        XorSelectionPolygon(false, points);
}

void CTextEditor::EraseHighlight() {
    XorSelection(true, nullptr, 0, 0, 0, 0);
}

void CTextEditor::DrawOverlay(quarnel::PixelBuffer& pixels) const {
    quarnel::IntRect clip = pixels.Bounds();
    const quarnel::IntRect own = quarnel::IntRect::FromEdges(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    if (!own.IsEmpty())
        clip = clip.Intersect(own);
    // XOR with the box colour turns pixels of that colour black and black ones into that colour. A
    // second XOR restores a pixel, so where the caret lies over the highlight the pixel is back to
    // its plain colour.
    const uint32_t rgb = XorRgb(m_boxColour);
    if (m_overlay.rectanglesShown)
        for (const auto& corners : m_overlay.rectangles)
            XorShape(pixels, {corners.begin(), corners.end()}, clip, rgb);
    if (m_overlay.polygonShown)
        XorShape(pixels, m_overlay.polygon, clip, rgb);
    if (m_overlay.caretShown) {
        const auto& c = m_overlay.caretLine;
        XorShape(pixels, ThickLine(c[0], c[2], c[1], c[3]), clip, rgb);
    }
}

// ---- Drawing ----

void CTextEditor::DrawBox() {
    if (!m_dc)
        return;
    std::vector<quarnel::PathPoint> corners = {ToDevice(m_boxLeft, m_boxTop), ToDevice(m_boxRight, m_boxTop),
                                               ToDevice(m_boxRight, m_boxBottom), ToDevice(m_boxLeft, m_boxBottom)};
    // Drawn as whole pixels, the outline through the pixel centres.
    for (quarnel::PathPoint& p : corners)
        p = {Trunc(p.x) + 0.5, Trunc(p.y) + 0.5};
    const quarnel::Paint fill = quarnel::Paint::Solid(RgbaOf(m_boxColour));
    const quarnel::Paint pen = quarnel::Paint::Solid({0, 0, 0, 255});
    quarnel::DrawContext& dc = *m_dc;
    dc.Save();
    const quarnel::IntRect clip = quarnel::IntRect::FromEdges(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
    if (!clip.IsEmpty()) {
        quarnel::DrawPath clipPath;
        clipPath.AddRect(clip.x, clip.y, clip.width, clip.height);
        dc.ClipPath(clipPath);
    }
    dc.SetAntialias(quarnel::Antialias::None);
    const quarnel::DrawPath box = Polygon(corners);
    dc.Fill(box, fill);
    dc.Stroke(box, pen, quarnel::StrokeStyle(1));
    // The resize handle around the bottom-right corner.
    quarnel::DrawPath handle;
    handle.AddEllipse(corners[2].x - 3, corners[2].y - 3, 6, 6);
    dc.Fill(handle, fill);
    dc.Stroke(handle, pen, quarnel::StrokeStyle(1));
    dc.Restore();
}

// Only the glyph's own points are halved for a raised character, not its offsets: with m_x 30,
// offset 2 and g.x 10 the result is 37 before mapping, against 42 at full size. The point order is
// kept for MakeOutlinePath.
quarnel::DrawPath CTextEditor::RunOutline(const CTextRun& run) const {
    const double halve = IsRaised(run) ? 0.5 : 1.0;
    std::vector<CPoint2D> points;
    points.reserve(run.m_pathPoints.size());
    for (const CPoint2D& g : run.m_pathPoints) {
        const quarnel::PathPoint p =
            ToDevice(run.m_x + run.m_layoutWords[0] + g.x * halve, run.m_layoutWords[2] + g.y * halve + run.m_y);
        points.emplace_back(p.x, p.y);
    }
    return run.MakeOutlinePath(points);
}

// Without m_dc nothing is painted, but the highlight and the caret position are still brought up
// to date. The view fields come first because all the mapping below depends on them.
void CTextEditor::Draw() {
    RefreshViewFields();
    // The highlight is drawn afresh over the repainted box.
    XorSelectionRect(true, 0, 0, 0, 0);
    XorSelectionPolygon(true, nullptr);
    DrawBox();
    const bool rectangles = std::abs(int64_t(m_otherLine) - m_anchorLine) < 2;
    const auto [s, e] = SelectedRange();
    const TextRunList& runs = Runs();
    std::vector<quarnel::PathPoint> leftSide, rightSide;
    double y = 2;
    // The glyphs are clipped to the view once for all of them, and their curves flattened to a quarter
    // pixel: with the finer default the hairline around each glyph costs most of a keystroke's repaint.
    if (m_dc) {
        m_dc->Save();
        m_dc->SetTolerance(0.25);
        const quarnel::IntRect clip = quarnel::IntRect::FromEdges(m_clip[0], m_clip[1], m_clip[2], m_clip[3]);
        if (!clip.IsEmpty()) {
            quarnel::DrawPath clipPath;
            clipPath.AddRect(clip.x, clip.y, clip.width, clip.height);
            m_dc->ClipPath(clipPath);
        }
    }
    for (const CTextLine* line : m_lines) {
        const size_t first = line->m_firstRun, end = first + size_t(line->m_runCount);
        if (m_dc)
            for (size_t k = first; k < end; ++k) {
                const CTextRun& run = *runs[k];
                if (!run.IsLineBreak() && !(run.m_charKind == RunCharKind::SingleByte && run.m_char[0] == ' '))
                    FillPathAntialiased(*m_dc, RunOutline(run), run.ShownColour(), 100);
            }
        // Cuts the selection to this line, both as half-open ranges: runs 10 to 20 with a
        // selection of 15 to 40 give 15 to 20. An empty result skips the line, so runs[to - 1] is
        // a run of this line.
        const size_t from = std::max(s, first), to = std::min(e, end);
        if (from < to) {
            const double left = runs[from]->m_x;
            const double right = runs[to - 1]->m_x + runs[to - 1]->GetAdvance(2.0);
            const double bottom = y + runs[first]->m_lineSpacing + line->m_height;
            if (rectangles) {
                XorSelectionRect(false, left, y, right, bottom);
            } else {
                leftSide.push_back({left, y});
                leftSide.push_back({left, bottom});
                rightSide.push_back({right, y});
                rightSide.push_back({right, bottom});
            }
        }
        y += std::trunc(line->m_lineSpacing + line->m_height);
    }
    if (m_dc)
        m_dc->Restore();
    if (!rectangles && !leftSide.empty()) {
        // Down the left edges, up the right ones.
        std::reverse(rightSide.begin(), rightSide.end());
        leftSide.insert(leftSide.end(), rightSide.begin(), rightSide.end());
        XorSelectionPolygon(false, &leftSide);
    }
    ComputeCaret();
    if (m_dc)
        RefreshDevice({ToDevice(m_boxLeft, m_boxTop), ToDevice(m_boxRight, m_boxTop), ToDevice(m_boxRight, m_boxBottom),
                       ToDevice(m_boxLeft, m_boxBottom)});
}
