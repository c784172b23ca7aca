// Shapes and their styles from a parsed SWF movie: edges drawn with a line, a fill on their left and a
// fill on their right become shape elements of one style each, with closed outlines and their holes.
#include "editor/document/import/swf_importer.h"

#include "editor/document/swf_mapping/style_mapping.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "platform/region.h"
#include "swf/model/shape.h"
#include "swf/tags/shape_tags.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

using SWFMovieData::CShape;
using SWFMovieData::FillStyleRecord;
using SWFMovieData::ShapePoint;

namespace {

constexpr double kTwipsToPixels = 0.05;
constexpr double kJoinTolerance = 1e-10;

CPoint2D PixelsOf(const ShapePoint& p) {
    return {p.x * kTwipsToPixels, p.y * kTwipsToPixels};
}

bool SameExactly(const CPoint2D& a, const CPoint2D& b) {
    return a.x == b.x && a.y == b.y;
}

bool Meets(const CPoint2D& a, const CPoint2D& b) {
    return std::abs(a.x - b.x) < kJoinTolerance && std::abs(a.y - b.y) < kJoinTolerance;
}

void Extend(ImportOutline& o, const CPoint2D& p) {
    o.minX = std::min(o.minX, p.x);
    o.minY = std::min(o.minY, p.y);
    o.maxX = std::max(o.maxX, p.x);
    o.maxY = std::max(o.maxY, p.y);
}

CPathPoint MakePoint(bool straight, const CPoint2D& control, const CPoint2D& end) {
    CPathPoint p;
    p.m_straight = p.m_axisAligned = straight ? 1 : 0;
    p.m_notHorizontal = 1;
    p.m_control = straight ? end : control;
    p.m_end = end;
    return p;
}

// One open piece of an edge run. A right-fill piece keeps its edges in drawing order and is reversed when
// it closes, so that every outline has its fill on the same side.
struct OpenPiece {
    std::optional<ImportOutline> outline;

    void Open(const CPoint2D& at, int32_t fillIndex, int32_t lineIndex) {
        ImportOutline o;
        o.start = o.end = at;
        o.minX = o.maxX = at.x;
        o.minY = o.maxY = at.y;
        o.fillIndex = fillIndex;
        o.lineIndex = lineIndex;
        outline = std::move(o);
    }
};

// Pieces without an edge bound nothing and are dropped.
void CloseForward(OpenPiece& piece, ImportOutlines& done) {
    if (!piece.outline)
        return;
    ImportOutline& o = *piece.outline;
    if (!o.points.empty()) {
        o.end = o.points.back().m_end;
        o.closed = SameExactly(o.start, o.end);
        done.push_back(std::move(o));
    }
    piece.outline.reset();
}

// The right piece opened where its first edge starts: its chain runs from the last edge's end back there.
void CloseReversed(OpenPiece& piece, ImportOutlines& done) {
    if (!piece.outline)
        return;
    ImportOutline& o = *piece.outline;
    if (!o.points.empty()) {
        const CPoint2D origin = o.start;
        std::vector<CPathPoint> reversed;
        reversed.reserve(o.points.size());
        for (size_t k = o.points.size(); k-- > 0;) {
            const CPoint2D& to = k > 0 ? o.points[k - 1].m_end : origin;
            reversed.push_back(MakePoint(o.points[k].m_straight == 1, o.points[k].m_control, to));
        }
        o.start = o.points.back().m_end;
        o.end = origin;
        o.points = std::move(reversed);
        o.closed = SameExactly(o.start, o.end);
        done.push_back(std::move(o));
    }
    piece.outline.reset();
}

// Moves every piece with the first piece's style index (in their order) into a new group; each new group
// goes in front of the earlier ones.
std::vector<ImportOutlines> GroupByIndex(ImportOutlines& pieces, bool byLine) {
    std::vector<ImportOutlines> groups;
    const auto key = [byLine](const ImportOutline& o) { return byLine ? o.lineIndex : o.fillIndex; };
    while (!pieces.empty()) {
        const int32_t k = key(pieces.front());
        ImportOutlines group, rest;
        for (auto& piece : pieces)
            (key(piece) == k ? group : rest).push_back(std::move(piece));
        pieces = std::move(rest);
        groups.push_back(std::move(group));
    }
    std::reverse(groups.begin(), groups.end());
    return groups;
}

// A shape element holding the outlines, its box their union.
std::unique_ptr<CShapeElement> MakeShapeElement(ImportOutlines& outlines) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_regions.reserve(outlines.size());
    for (size_t k = 0; k < outlines.size(); ++k) {
        ImportOutline& o = outlines[k];
        shape->m_left = k == 0 ? o.minX : std::min(shape->m_left, o.minX);
        shape->m_top = k == 0 ? o.minY : std::min(shape->m_top, o.minY);
        shape->m_right = k == 0 ? o.maxX : std::max(shape->m_right, o.maxX);
        shape->m_bottom = k == 0 ? o.maxY : std::max(shape->m_bottom, o.maxY);
        CFillRegion region;
        region.m_start = o.start;
        region.m_closed = o.closed ? 1 : 0;
        region.m_points = std::move(o.points);
        // The shape keeps its points: what growing them left unused goes back.
        region.m_points.shrink_to_fit();
        shape->m_regions.push_back(std::move(region));
    }
    return shape;
}

} // namespace

CSwfImporter::ShapeSections CSwfImporter::BuildShapeSections(const CShape& shape) {
    ShapeSections sections;
    size_t index = 0;
    const size_t n = shape.m_points.size();
    do {
        std::vector<std::unique_ptr<CShapeElement>> elements = BuildShapeGroup(shape, index);
        if (!elements.empty())
            sections.push_back(std::move(elements));
    } while (index < n);
    return sections;
}

int32_t CSwfImporter::AddShapeElement(std::unique_ptr<CShapeElement> owned, const CShape& shape) {
    CShapeElement& e = *owned;
    // GroupOutlines left the SWF style indices in the style ids.
    const int32_t fillIndex = e.m_fillStyleId, lineIndex = e.m_lineStyleId;
    m_movie.m_shapes.push_back(std::move(owned));
    e.m_fillStyleId = ConvertFillStyle(e, shape, fillIndex - 1);
    e.m_lineStyleId = ConvertLineStyle(shape, lineIndex - 1);
    m_elementCount += 1;
    m_extraCount += 1;
    e.m_id = m_elementCount;
    if (shape.m_bounds)
        e.m_declaredBounds =
            DeclaredBounds{shape.m_bounds->xMin, shape.m_bounds->xMax, shape.m_bounds->yMin, shape.m_bounds->yMax};
    return m_elementCount;
}

void CSwfImporter::BuildShapeGraphic(ShapeSections& sections, const CShape& shape, int32_t id) {
    AddLibraryItem(m_movie, ElementKind::Graphic, id);
    CTimeline* symbol = m_movie.CreateTimeline(TimelineKind::Graphic, "");
    if (symbol) {
        symbol->m_name = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id);
        symbol->m_originX = symbol->m_originY = 2000.0;
        symbol->m_currentFrame = 1;
        symbol->m_id = id;
    }
    CFrame* target = symbol && !symbol->m_layers.empty() ? symbol->m_layers.front()->GetFrame(1) : nullptr;
    for (size_t k = 0; k < sections.size() && target; ++k) {
        // A later style section goes onto a layer of its own.
        if (k > 0) {
            CLayer* layer = symbol->CreateLayer("", 1, true);
            target = layer ? layer->GetFrame(1) : nullptr;
            if (!target)
                break;
        }
        for (auto& owned : sections[k]) {
            auto instance = std::make_unique<CInstance>();
            instance->InvalidateContours();
            instance->m_refs.emplace_back(ElementKind::Shape, AddShapeElement(std::move(owned), shape));
            instance->m_positionX = instance->m_positionY = 2000.0;
            instance->m_originX = instance->m_originY = 2000.0;
            target->AddInstance(std::move(instance), m_movie);
        }
    }
}

void CSwfImporter::BuildShapeSymbol(const CShape& shape, int32_t id, int step) {
    m_windingRule = id >= 0 && size_t(id) < m_windingShapes.size() && m_windingShapes[size_t(id)];
    // The elements of each style section that makes any, in order.
    ShapeSections sections = BuildShapeSections(shape);
    m_windingRule = false;
    // A shape of one element that one placement shows needs no graphic of its own: the placement shows the
    // element itself.
    if (PlacedOnce(id) && sections.size() == 1 && sections.front().size() == 1) {
        if (m_shapeElementOf.size() <= size_t(id))
            m_shapeElementOf.resize(size_t(id) + 1, 0);
        m_shapeElementOf[size_t(id)] = AddShapeElement(std::move(sections.front().front()), shape);
    } else {
        BuildShapeGraphic(sections, shape, id);
    }
    StepTo(JobPosition() + step);
}

std::vector<std::unique_ptr<CShapeElement>> CSwfImporter::BuildShapeGroup(const CShape& shape, size_t& index) {
    const auto& pts = shape.m_points;
    const size_t n = pts.size();
    int32_t line = 0, fill0 = 0, fill1 = 0;
    OpenPiece linePiece, leftPiece, rightPiece;
    ImportOutlines lines, lefts, rights;
    // Whether every edge is drawn with one line exactly where it bounds one fill: the fill's outline is
    // then the line's too, and one element holds both.
    bool paired = true;
    int32_t pairedFill = 0, pairedLine = 0;

    const auto applyStyles = [&](const ShapePoint& s, bool moveTo) {
        SWFMovieData::StyleSetRecord set;
        if (s.styleSet >= 1 && s.styleSet <= shape.m_styleSets.size())
            set = shape.m_styleSets[s.styleSet - 1u];
        int32_t newLine = set.lineStyle, newFill0 = set.fillStyle0, newFill1 = set.fillStyle1;
        // An edge with the same fill on both sides bounds nothing.
        if (newFill0 == newFill1)
            newFill0 = newFill1 = 0;
        const CPoint2D at = PixelsOf(s);
        if (newLine != line || moveTo) {
            CloseForward(linePiece, lines);
            if (newLine != 0)
                linePiece.Open(at, 0, newLine);
        }
        if (newFill0 != fill0 || moveTo) {
            CloseForward(leftPiece, lefts);
            if (newFill0 != 0)
                leftPiece.Open(at, newFill0, 0);
        }
        if (newFill1 != fill1 || moveTo) {
            CloseReversed(rightPiece, rights);
            if (newFill1 != 0)
                rightPiece.Open(at, newFill1, 0);
        }
        line = newLine;
        fill0 = newFill0;
        fill1 = newFill1;
    };

    size_t i = index;
    while (i < n) {
        const ShapePoint& p = pts[i];
        size_t edge = i;
        if ((p.flags & ShapePoint::kMoveTo) || p.styleSet != 0) {
            const bool moveTo = p.flags & ShapePoint::kMoveTo;
            // A move before any style, or two moves in a row, ends the style section.
            if ((moveTo && p.styleSet == 0) || (i + 1 < n && (pts[i + 1].flags & ShapePoint::kMoveTo))) {
                ++i;
                break;
            }
            // Consecutive records that all carry a style set count as one: the last one's set and position.
            size_t last = i;
            while (last + 1 < n && pts[last + 1].styleSet != 0)
                ++last;
            applyStyles(pts[last], moveTo);
            edge = last + 1;
            if (edge >= n) {
                i = n;
                break;
            }
            if (pts[edge].flags & ShapePoint::kMoveTo) {
                i = edge;
                continue;
            }
        }
        const ShapePoint& e = pts[edge];
        const CPoint2D control = PixelsOf(e);
        CPoint2D end = control;
        bool straight = true;
        size_t next = edge + 1;
        if ((e.flags & ShapePoint::kControl) && edge + 1 < n) {
            end = PixelsOf(pts[edge + 1]);
            straight = false;
            next = edge + 2;
        }
        const CPathPoint point = MakePoint(straight, control, end);
        const int32_t fill = fill0 != 0 && fill1 != 0 ? -1 : fill0 | fill1;
        if (fill < 0 || (fill != 0) != (line != 0) || (fill != 0 && pairedFill != 0 && fill != pairedFill) ||
            (line != 0 && pairedLine != 0 && line != pairedLine))
            paired = false;
        if (fill > 0) {
            pairedFill = fill;
            pairedLine = line;
        }
        for (OpenPiece* piece : {&linePiece, &leftPiece, &rightPiece}) {
            if (piece->outline) {
                piece->outline->points.push_back(point);
                Extend(*piece->outline, end);
            }
        }
        i = next;
    }
    index = i;
    CloseForward(linePiece, lines);
    CloseForward(leftPiece, lefts);
    CloseReversed(rightPiece, rights);

    // The left pieces, then the right ones, each group newest first.
    ImportOutlines fills;
    fills.reserve(lefts.size() + rights.size());
    std::move(lefts.rbegin(), lefts.rend(), std::back_inserter(fills));
    std::move(rights.rbegin(), rights.rend(), std::back_inserter(fills));
    std::reverse(lines.begin(), lines.end());
    std::vector<std::unique_ptr<CShapeElement>> elements = GroupOutlines(fills, lines);
    // A fill and the line drawn along all of its edges and nowhere else: the line element goes, and the fill
    // element strokes its own outline (one copy of the edges, not two).
    if (paired && pairedFill != 0 && elements.size() == 2 && elements[0]->m_fillStyleId == pairedFill &&
        elements[1]->m_lineStyleId == pairedLine) {
        elements[0]->m_lineStyleId = pairedLine;
        elements.pop_back();
    }
    return elements;
}

// The elements carry the SWF indices in their style ids (fill elements the fill index, line elements the
// line index) until BuildShapeSymbol converts the styles.
std::vector<std::unique_ptr<CShapeElement>> CSwfImporter::GroupOutlines(ImportOutlines& fills, ImportOutlines& lines) {
    std::vector<std::unique_ptr<CShapeElement>> result;
    for (ImportOutlines& group : GroupByIndex(fills, false)) {
        JoinOutlines(group);
        if (m_windingRule)
            KeepWindingChanges(group);
        NestHoles(group);
        const int32_t fillIndex = group.front().fillIndex;
        result.push_back(MakeShapeElement(group));
        result.back()->m_fillStyleId = fillIndex;
    }
    for (ImportOutlines& group : GroupByIndex(lines, true)) {
        const int32_t lineIndex = group.front().lineIndex;
        for (auto& o : group)
            o.lineIndex = 0;
        result.push_back(MakeShapeElement(group));
        result.back()->m_lineStyleId = lineIndex;
    }
    return result;
}

bool CSwfImporter::JoinPiece(ImportOutline& p, ImportOutline& q) {
    if (Meets(p.start, q.end)) {
        q.points.insert(q.points.end(), p.points.begin(), p.points.end());
        p.points = std::move(q.points);
        p.start = q.start;
    } else if (Meets(q.start, p.end)) {
        p.points.insert(p.points.end(), q.points.begin(), q.points.end());
        p.end = q.end;
    } else {
        return false;
    }
    p.minX = std::min(p.minX, q.minX);
    p.minY = std::min(p.minY, q.minY);
    p.maxX = std::max(p.maxX, q.maxX);
    p.maxY = std::max(p.maxY, q.maxY);
    p.closed = SameExactly(p.start, p.end);
    return true;
}

void CSwfImporter::JoinOutlines(ImportOutlines& list) {
    // Closed pieces lead the list; only the open ones after them take part.
    const auto firstOpen =
        std::stable_partition(list.begin(), list.end(), [](const ImportOutline& o) { return o.closed; });
    size_t closedRun = size_t(firstOpen - list.begin());
    // Two passes join pieces that come roughly in drawing order; scrambled ones need more, so the passes
    // go on while they still join something.
    for (int pass = 0; closedRun < list.size(); ++pass) {
        bool joined = false;
        size_t pi = closedRun;
        while (pi < list.size()) {
            for (size_t qi = closedRun; qi < list.size() && !list[pi].closed;) {
                if (qi != pi && JoinPiece(list[pi], list[qi])) {
                    joined = true;
                    list.erase(list.begin() + std::ptrdiff_t(qi));
                    if (qi < pi)
                        --pi;
                } else {
                    ++qi;
                }
            }
            if (list[pi].closed) {
                std::rotate(list.begin() + std::ptrdiff_t(closedRun), list.begin() + std::ptrdiff_t(pi),
                            list.begin() + std::ptrdiff_t(pi) + 1);
                ++closedRun;
            }
            ++pi;
        }
        if (pass >= 1 && !joined)
            break;
    }
}

// Headless: the outline becomes a region of whole pixels, so holes nest on the worker thread without a
// stage view.
bool CSwfImporter::IsPointInOutline(const ImportOutline& outline, int x, int y) {
    if (!outline.closed)
        return false;
    const auto whole = [](double v) {
        return std::trunc(
            std::clamp(v, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
    };
    quarnel::DrawPath path;
    double px = whole(outline.start.x), py = whole(outline.start.y);
    path.MoveTo(px, py);
    double minX = px, minY = py, maxX = px, maxY = py;
    const auto widen = [&](double vx, double vy) {
        minX = std::min(minX, vx);
        minY = std::min(minY, vy);
        maxX = std::max(maxX, vx);
        maxY = std::max(maxY, vy);
    };
    for (const CPathPoint& p : outline.points) {
        if (p.IsMove())
            break;
        const double ex = whole(p.m_end.x), ey = whole(p.m_end.y);
        if (p.m_straight) {
            path.LineTo(ex, ey);
        } else {
            // The quadratic raised to a cubic by the 2/3 rule.
            const double cx = p.m_control.x, cy = p.m_control.y;
            const double c1x = whole(px + 2.0 / 3.0 * (cx - px)), c1y = whole(py + 2.0 / 3.0 * (cy - py));
            const double c2x = whole(ex + 2.0 / 3.0 * (cx - ex)), c2y = whole(ey + 2.0 / 3.0 * (cy - ey));
            path.CubicTo(c1x, c1y, c2x, c2y, ex, ey);
            widen(c1x, c1y);
            widen(c2x, c2y);
        }
        widen(ex, ey);
        px = ex;
        py = ey;
    }
    path.Close();
    if (x < minX || x > maxX || y < minY || y > maxY)
        return false;
    const auto limit = quarnel::IntRect::FromEdges(int(minX) - 1, int(minY) - 1, int(maxX) + 2, int(maxY) + 2);
    return quarnel::Region::FromPath(path, quarnel::FillRule::EvenOdd, {}, limit).Contains(x, y);
}

void CSwfImporter::CollectWindingShapes() {
    m_windingShapes.assign(size_t(SymbolCount()) + 1, false);
    for (int32_t id = 1; id <= SymbolCount(); ++id) {
        const SWFMovieData::CSymbol* symbol = SymbolAt(id);
        const TagBase* tag = symbol && symbol->GetKind() == SWFMovieData::kShape ? symbol->GetDefinition() : nullptr;
        if (!tag || tag->GetCode() != TagDefineShape4::kCode || !tag->GetBody())
            continue;
        // The character id and the two bounds before the flags byte.
        const uint8_t* body = tag->GetBody();
        const size_t length = tag->GetLength();
        size_t at = 2;
        for (int rect = 0; rect < 2 && at < length; ++rect)
            at += (5 + 4 * size_t(body[at] >> 3) + 7) / 8;
        constexpr uint8_t kFillWindingRule = 0x04;
        if (at < length && (body[at] & kFillWindingRule))
            m_windingShapes[size_t(id)] = true;
    }
}

namespace {

// Twice the area the outline's points enclose, signed by the way round it runs (curves by their
// control points, which give the side well enough).
double TurnOf(const ImportOutline& o) {
    double sum = 0.0;
    CPoint2D from = o.start;
    for (const CPathPoint& p : o.points) {
        if (p.IsMove())
            break;
        if (!p.m_straight) {
            sum += from.x * p.m_control.y - p.m_control.x * from.y;
            from = p.m_control;
        }
        sum += from.x * p.m_end.y - p.m_end.x * from.y;
        from = p.m_end;
    }
    return sum + from.x * o.start.y - o.start.x * from.y;
}

} // namespace

void CSwfImporter::KeepWindingChanges(ImportOutlines& list) {
    const size_t n = list.size();
    std::vector<int> turn(n, 0);
    for (size_t k = 0; k < n; ++k)
        turn[k] = !list[k].closed ? 0 : TurnOf(list[k]) > 0 ? 1 : -1;
    std::vector<bool> keep(n, true);
    for (size_t k = 0; k < n; ++k) {
        if (turn[k] == 0)
            continue;
        // The winding just outside the outline: the turns of the outlines around it.
        int outside = 0;
        for (size_t o = 0; o < n; ++o) {
            const ImportOutline& a = list[o];
            const ImportOutline& b = list[k];
            if (o != k && turn[o] != 0 && b.minX > a.minX && b.maxX < a.maxX && b.minY > a.minY && b.maxY < a.maxY &&
                IsPointInOutline(a, int(std::trunc(b.start.x)), int(std::trunc(b.start.y))))
                outside += turn[o];
        }
        keep[k] = (outside != 0) != (outside + turn[k] != 0);
    }
    ImportOutlines kept;
    kept.reserve(n);
    for (size_t k = 0; k < n; ++k)
        if (keep[k])
            kept.push_back(std::move(list[k]));
    list = std::move(kept);
}

void CSwfImporter::AppendHoles(ImportOutline& outline, ImportOutlines& holes) {
    size_t total = outline.points.size();
    for (const ImportOutline& hole : holes)
        total += 1 + hole.points.size();
    outline.points.reserve(total);
    for (ImportOutline& hole : holes) {
        CPathPoint separator;
        separator.m_straight = separator.m_axisAligned = separator.m_notHorizontal = 0xFF;
        separator.m_control = separator.m_end = hole.start;
        outline.points.push_back(separator);
        outline.points.insert(outline.points.end(), hole.points.begin(), hole.points.end());
    }
    holes.clear();
}

void CSwfImporter::NestHoles(ImportOutlines& list) {
    for (size_t oi = 0; oi < list.size(); ++oi) {
        ImportOutlines found;
        for (size_t hi = 0; hi < list.size();) {
            const ImportOutline& o = list[oi];
            const ImportOutline& h = list[hi];
            // The box test first keeps the region tests to pairs that can nest.
            const bool inside = hi != oi && h.minX > o.minX && h.maxX < o.maxX && h.minY > o.minY && h.maxY < o.maxY &&
                                IsPointInOutline(o, int(std::trunc(h.start.x)), int(std::trunc(h.start.y)));
            if (!inside) {
                ++hi;
                continue;
            }
            found.push_back(std::move(list[hi]));
            list.erase(list.begin() + std::ptrdiff_t(hi));
            if (hi < oi)
                --oi;
        }
        std::reverse(found.begin(), found.end());
        AppendHoles(list[oi], found);
    }
}

// Equal styles of the file's shapes share one style of the movie: a movie of many shapes does not hold one
// style record for each of them.
int32_t CSwfImporter::ConvertLineStyle(const CShape& shape, int i) {
    if (i < 0 || size_t(i) >= shape.m_lineStyles.size())
        return 0;
    const CLineStyle style = FromSwfLineStyle(shape.m_lineStyles[size_t(i)]);
    std::string key(sizeof style.m_width + sizeof style.m_colour, '\0');
    std::memcpy(key.data(), &style.m_width, sizeof style.m_width);
    std::memcpy(key.data() + sizeof style.m_width, &style.m_colour, sizeof style.m_colour);
    if (const auto found = m_lineStyleIds.find(key); found != m_lineStyleIds.end())
        return found->second;
    const int32_t id =
        m_movie.m_lineStyles.AddLineStyle(style.m_width, style.m_colour & 0xFFFFFF, uint8_t(style.m_colour >> 24));
    m_lineStyleIds.emplace(std::move(key), id);
    return id;
}

int32_t CSwfImporter::ConvertFillStyle(CShapeElement& e, const CShape& shape, int i) {
    if (i < 0 || size_t(i) >= shape.m_fillStyles.size()) {
        FromSwfNoFill(e);
        return 0;
    }
    const FillStyleRecord& f = shape.m_fillStyles[size_t(i)];
    auto fs = std::make_unique<CFillStyle>();
    if (!FromSwfFill(f, m_movie.FindImage(f.bitmap), *fs, e))
        return 0;
    // The style's own record is its key: the geometry of a gradient or bitmap lies with the element.
    std::vector<uint8_t> record;
    {
        CArchive ar(CArchive::Mode::Store, record);
        fs->Serialize(ar, kModelSchema);
        ar.Close();
    }
    std::string key(record.begin(), record.end());
    if (const auto found = m_fillStyleIds.find(key); found != m_fillStyleIds.end())
        return found->second;
    const int32_t id = m_movie.m_fillStyles.AddFillStyle(std::move(fs));
    if (id > 0)
        m_fillStyleIds.emplace(std::move(key), id);
    return id > 0 ? id : 0;
}
