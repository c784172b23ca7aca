/*
 * Turns the geometry of the drawing tools into shape records, stores them in the current movie and
 * places instances of them on the timeline. A Create function centres its points on the origin, an
 * Add function picks styles, has a Build function make the record and stores it, and the returned
 * id goes to PlaceNewShape, which puts an instance at the old centre. An id of -1 or a null
 * instance means failure along this path. The stage's motion path target is shared state that
 * changes the styles, the instance and the placement, so it must be set before the drawing starts.
 */
#include "editor/stage/operations/shape_factory.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/instance_extent.h"
#include "model/movie_model.h"
#include "model/text_run.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <numbers>
#include <string_view>
#include <vector>

namespace {

// A symbol's contents are centred on this pasteboard point.
constexpr double kSymbolCentre = 2000.0;
// A motion path drawn for an instance becomes an effect of this many frames.
constexpr int32_t kMotionPathFrames = 20;
// Nested symbols measured at most this deep, so that a file whose symbols contain each other ends.
constexpr int kMaxMeasureDepth = 64;

// A straight edge from one point to the next: axis-aligned when they share x or y, and "not horizontal"
// unless it is axis-aligned with a change in x.
CPathPoint StraightEdge(const CPoint2D& from, const CPoint2D& to) {
    CPathPoint p;
    // The coordinates are compared exactly, so an edge that is off by a rounding error counts as
    // slanted. From (0,0) to (5,0) gives aligned 1 and not-horizontal 0; to (0,5) gives 1 and 1;
    // to (5,5) gives 0 and 1. An edge of no length gives 1 and 1.
    const bool sameX = from.x == to.x, sameY = from.y == to.y;
    p.m_straight = 1;
    p.m_axisAligned = sameX || sameY ? 1 : 0;
    p.m_notHorizontal = p.m_axisAligned && !sameX ? 0 : 1;
    // A straight edge has no bend, so its control point is set to its end; BuildPathShape reads
    // that same equality as the sign of a straight edge.
    p.m_control = p.m_end = to;
    return p;
}

// An edge stores no start: it begins where the edge before it ended, or at the region's m_start.
// Edges must therefore be appended in drawing order.
CPathPoint CurveEdge(const CPoint2D& control, const CPoint2D& end) {
    CPathPoint p;
    p.m_straight = 0;
    p.m_axisAligned = 0;
    p.m_notHorizontal = 1;
    p.m_control = control;
    p.m_end = end;
    return p;
}

// A side fill of 0 leaves that side unfilled. The region has no edges yet; the builders append
// them.
CFillRegion NewRegion(const CPoint2D& start, int32_t side0, int32_t side1, bool closed) {
    CFillRegion region;
    region.m_start = start;
    region.m_sideFill0 = side0;
    region.m_sideFill1 = side1;
    region.m_closed = closed ? 1 : 0;
    region.m_stroked = 1;
    region.m_ownFillFrame = 0;
    return region;
}

// The record every builder starts from: bounds, styles, reference and corner points, and the ellipse of
// the box (radii the smaller, for glyphs the larger, distance of the two corner arguments per axis).
std::unique_ptr<CShapeElement> NewShapeRecord(const ShapeBox& box, int32_t lineId, int32_t fillId, bool largerRadii) {
    auto shape = std::make_unique<CShapeElement>();
    // The record has no id of its own yet; the id callers work with is the one AddShape returns.
    shape->m_id = -1;
    shape->m_left = box.left;
    shape->m_top = box.top;
    shape->m_right = box.right;
    shape->m_bottom = box.bottom;
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    FillGeometry& g = shape->m_fill;
    shape->m_centre = CPoint2D(box.centreX, box.centreY);
    g.m_fillCentre = CPoint2D(box.centreX, box.centreY);
    g.m_fillXHandle = CPoint2D(box.right, box.centreY);
    g.m_fillYHandle = CPoint2D(box.centreX, box.top);
    double right = box.right, bottom = box.bottom;
    // A tiled bitmap fill spans the image's own size from the top-left corner.
    const CFillStyle* fill = fillId != 0 ? GetMovieFillStyle(fillId) : nullptr;
    int imageWidth = 0, imageHeight = 0;
    if (fill && fill->m_type == FillType::Bitmap && fill->m_bitmapRef < 0 &&
        GetMovieImageSize(fill->m_bitmapRef, imageWidth, imageHeight)) {
        // Only the fill's corners and centre follow the image; the shape's own bounds stay those
        // of the box. With left at -50 and an image 200 wide, the corners run from -50 to 150 and
        // the centre lies at 50.
        right = box.left + imageWidth;
        bottom = box.top + imageHeight;
        g.m_fillCentre = CPoint2D((box.left + right) / 2, (box.top + bottom) / 2);
    }
    // The two arrays run in parallel: top left, top right, bottom right, bottom left.
    g.m_cornerX = {box.left, right, right, box.left};
    g.m_cornerY = {box.top, box.top, bottom, bottom};
    // Absolute distances are taken because x0 may lie right of x1 and y0 below y1, as for a line
    // drawn towards the upper left.
    const double dx0 = std::fabs(box.x0 - box.centreX), dx1 = std::fabs(box.x1 - box.centreX);
    const double dy0 = std::fabs(box.y0 - box.centreY), dy1 = std::fabs(box.y1 - box.centreY);
    const double rx = largerRadii ? std::max(dx0, dx1) : std::min(dx0, dx1);
    const double ry = largerRadii ? std::max(dy0, dy1) : std::min(dy0, dy1);
    BuildEllipseOutline(box.centreX, box.centreY, rx, ry, g.m_radial);
    return shape;
}

// The outline as a polygon: the start, every end, and a few points along each curve.
std::vector<CPoint2D> FlattenRegion(const CFillRegion& region) {
    std::vector<CPoint2D> out{region.m_start};
    CPoint2D last = region.m_start;
    for (const CPathPoint& p : region.m_points) {
        if (!p.m_straight) {
            constexpr int kSteps = 16;
            // Steps 1 to 15 of 16 give the inner points of the quadratic curve, and the exact end
            // is added below, so neither end is doubled. A straight edge adds one point, a curve
            // 16. Halfway, at k = 8, the weights of start, control and end are 0.25, 0.5 and 0.25.
            for (int k = 1; k < kSteps; ++k) {
                const double t = double(k) / kSteps, u = 1.0 - t;
                out.emplace_back(u * u * last.x + 2 * u * t * p.m_control.x + t * t * p.m_end.x,
                                 u * u * last.y + 2 * u * t * p.m_control.y + t * t * p.m_end.y);
            }
        }
        out.push_back(p.m_end);
        last = p.m_end;
    }
    return out;
}

// Even-odd crossing test.
bool PolygonContains(const std::vector<CPoint2D>& polygon, const CPoint2D& q) {
    bool inside = false;
    // j trails i by one and starts at the last point, which adds the closing edge from last to
    // first. For an empty polygon the subtraction wraps, but the loop does not run.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const CPoint2D& a = polygon[i];
        const CPoint2D& b = polygon[j];
        // With one strict and one non-strict side, a corner exactly at q's height is not counted
        // for both its edges. It also skips horizontal edges, so the division never has a zero
        // divisor.
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Every point of the inner outline lies within the outer one.
bool RegionInside(const std::vector<CPoint2D>& inner, const std::vector<CPoint2D>& outer) {
    // An outer outline of fewer than three points encloses nothing. The inner list is never empty
    // here, since FlattenRegion puts in at least the start; an empty one would count as inside.
    return outer.size() >= 3 &&
           std::all_of(inner.begin(), inner.end(), [&](const CPoint2D& p) { return PolygonContains(outer, p); });
}

// The fill sides of a glyph's outlines, taken in pairs: an outline inside the one before it is a hole, and
// the outer one of a pair is filled on its side 1.
void AssignGlyphFillSides(std::vector<CFillRegion>& regions, int32_t fillId) {
    size_t k = 0;
    for (; k + 1 < regions.size(); k += 2) {
        // Only the two outlines of a pair are compared. For a ring drawn outer first, the outer
        // outline gets the fill on side 1 and the hole on side 0, so both have it towards the
        // ring's body. Sides not set here keep the 0 from BuildGlyphShape.
        const std::vector<CPoint2D> a = FlattenRegion(regions[k]), b = FlattenRegion(regions[k + 1]);
        if (RegionInside(b, a)) {
            regions[k].m_sideFill1 = fillId;
            regions[k + 1].m_sideFill0 = fillId;
        } else if (RegionInside(a, b)) {
            regions[k].m_sideFill0 = fillId;
            regions[k + 1].m_sideFill1 = fillId;
        } else {
            // Neither contains the other, as with two separate strokes of a character, so both are
            // filled as outer outlines.
            regions[k].m_sideFill1 = fillId;
            regions[k + 1].m_sideFill1 = fillId;
        }
    }
    // An odd count leaves the last outline without a partner; it is filled as an outer one.
    if (k < regions.size())
        regions[k].m_sideFill1 = fillId;
}

CMovieModel* MovieOr(const CMovieModel* movie) {
    // The cast only gives both branches one type; the caller in this file keeps the result as a
    // pointer to const.
    return movie ? const_cast<CMovieModel*>(movie) : GetCurrentMovie();
}

IStageView* Stage() {
    return GetActiveViews().stage;
}

CInstance* MotionPathTarget() {
    // Read anew at every step of a drawing rather than passed along, because NewShapeInstance can
    // clear the target between the choice of styles and the placement.
    IStageView* stage = Stage();
    return stage ? stage->GetMotionPathTarget() : nullptr;
}

struct DrawnStyles {
    int32_t line = 0, fill = 0;
};

// The current stroke and fill; a motion path is drawn 1 wide, black and opaque, without fill.
DrawnStyles ChooseStyles(CMovieModel& movie) {
    if (MotionPathTarget())
        return {movie.m_lineStyles.FindLineStyle(1.0f, 0x000000, 100), 0};
    const int32_t line = FindCurrentStrokeStyle();
    return {line, FindCurrentFillStyle()};
}

int32_t AddToCurrentMovie(std::unique_ptr<CShapeElement> shape) {
    CMovieModel* movie = GetCurrentMovie();
    // The movie takes over the record. -1 stands for both a missing movie and a missing shape, and
    // the Create functions stop on it.
    return movie && shape ? movie->AddShape(std::move(shape)) : -1;
}

// The name a drawing tool gives the motion path it draws; empty for the tools that draw none.
std::string_view MotionPathName(int32_t shapeKind) {
    switch (shapeKind) {
    case kDrawLine:
        return StageStrings::kPathLine;
    case kDrawPencil:
        return StageStrings::kPathPencil;
    case kDrawPen:
        return StageStrings::kPathPen;
    case kDrawOval:
        return StageStrings::kPathOval;
    default:
        // An empty name makes NewShapeInstance give up the motion path and return an ordinary
        // shape instance.
        return {};
    }
}

int32_t ClampToFrame(int64_t n) {
    // The argument is 64 bits wide so that callers can add to a frame number before clamping
    // without overflow. Frames count from 1: 0 becomes 1, and 4294967295 becomes 2147483647.
    return static_cast<int32_t>(std::clamp<int64_t>(n, 1, std::numeric_limits<int32_t>::max()));
}

// The instance's frames run from the first to the last frame of its effects, or are frame 1.
void EffectFrames(const CInstance& instance, int32_t& start, int32_t& end) {
    uint32_t first = 0, last = 0;
    start = end = 1;
    if (instance.GetEffectFrameRange(first, last)) {
        start = ClampToFrame(first);
        // The end is held at or after the start, so that callers can rely on a range of at least
        // one frame.
        end = std::max(start, ClampToFrame(last));
    }
}

// A keyframe at start holding the instance, the layer reaching end; the instance as placed.
CInstance* PutOnLayer(CLayer& layer, std::unique_ptr<CInstance> instance, int32_t start, int32_t end) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return nullptr;
    // The keyframe has to exist before GetFrame(start) is asked for the frame that takes the
    // instance.
    layer.InsertKeyframe(start, 1);
    // Ownership passes to the frame here; what callers get back is a plain pointer to the placed
    // instance.
    CInstance* placed = layer.GetFrame(start)->AddInstance(std::move(instance), *movie);
    // AddFrame inserts a frame once the layer reaches the end, so it is only asked to extend it.
    if (end > layer.GetFrameCount()) {
        layer.AddFrame(end);
    } else {
        layer.RenumberFrames();
        layer.RefreshSpans();
    }
    return placed;
}

// The layer becomes current; the layer list selects it and the timeline's scroll bar follows.
void MakeCurrentLayer(CTimeline& timeline, CLayer& layer) {
    // The layers are renumbered before one is made current and before the views read them. Either
    // view may be absent, as when no window shows it.
    timeline.RenumberLayers();
    timeline.SetCurrentLayerById(layer.m_id);
    const ActiveViews& views = GetActiveViews();
    if (views.layers)
        views.layers->SelectCurrentLayer();
    if (views.timeline)
        views.timeline->UpdateVScroll();
}

// An effect's path shape as an instance of a new copy of it in the current movie.
std::unique_ptr<CInstance> NewMotionPathInstance(const CShapeElement& pathShape, const CInstance& owner) {
    auto copy = pathShape.Clone();
    const CPoint2D start = copy->m_regions.empty() ? CPoint2D() : copy->m_regions.front().m_start;
    // The path's first point plus this position gives the owner's position: an owner at x = 100
    // and a path starting at x = -30 give 130, and 130 - 30 is 100 again. A path without regions
    // counts as starting at 0,0.
    auto instance = NewInstanceAt(ElementKind::EffectShape, -1, owner.m_positionX - start.x,
                                  owner.m_positionY - start.y, start.x, start.y);
    // The bounds are read before the copy is moved into the movie below; afterwards copy is null.
    // The element id, -1 until then, is filled in from AddShape.
    SetBoundsOf(*instance, *copy);
    CMovieModel* movie = GetCurrentMovie();
    instance->m_refs.front().m_elementId = movie ? movie->AddShape(std::move(copy)) : -1;
    return instance;
}

// Mode 0 places a shape instance at the point; mode 1 a new Graphic symbol holding it at the symbol
// centre.
CInstance* PlaceNewShape(int32_t shapeId, double x, double y, int32_t mode) {
    std::unique_ptr<CInstance> instance;
    // Any mode but kDrawAsShape takes the symbol branch, so the Create functions must have tested
    // it with ValidMode first.
    if (mode == kDrawAsShape) {
        instance = NewShapeInstance(shapeId, x, y, 0.0);
    } else {
        CMovieModel* movie = GetCurrentMovie();
        if (!movie)
            return nullptr;
        // Position and origin are both the symbol centre, so the drawing sits at 2000,2000 inside
        // the symbol, while x and y apply only to the instance placed on the stage.
        auto content = NewShapeInstanceAt(shapeId, kSymbolCentre, kSymbolCentre, kSymbolCentre, kSymbolCentre);
        auto item = NewGraphicInstance(0.0, 0.0);
        CTimeline* graphic = movie->CreateTimeline(TimelineKind::Graphic, item->m_libraryName);
        if (!graphic)
            return nullptr;
        item->m_refs.front().m_elementId = graphic->m_id;
        // The item is moved into the movie on the next line, yet its name is needed after that, so
        // a plain pointer is kept. The timeline takes the name read back from the item, not the
        // one it was created with.
        CInstance* named = item.get();
        movie->AssignSymbolName(std::move(item));
        graphic->m_name = named->m_libraryName;
        CLayer* layer = graphic->m_layers.front().get();
        layer->GetFrame(1)->AddInstance(std::move(content), *movie);
        layer->RefreshSpans();
        // A second, separate instance goes on the stage; the first one, item, serves as the
        // symbol's own entry in the movie.
        instance = NewElementInstance(ElementKind::Graphic, graphic->m_id, x, y);
    }
    // The target is asked for again because NewShapeInstance may have cleared it, in which case
    // the shape goes on a layer of its own.
    return MotionPathTarget() ? PlaceOnMotionPath(std::move(instance)) : PlaceOnNewLayer(std::move(instance));
}

bool ValidMode(int32_t mode) {
    return mode == kDrawAsShape || mode == kDrawAsGraphic;
}

// The points' extent: min x, min y, max x, max y.
std::array<double, 4> Extent(std::span<const CPoint2D> points) {
    // Needs at least one point, as the first one seeds the result; both callers turn away empty
    // outlines beforehand.
    std::array<double, 4> e = {points[0].x, points[0].y, points[0].x, points[0].y};
    for (const CPoint2D& p : points) {
        e[0] = std::min(e[0], p.x);
        e[1] = std::min(e[1], p.y);
        e[2] = std::max(e[2], p.x);
        e[3] = std::max(e[3], p.y);
    }
    return e;
}

// The box of an outline about its own centre; its corner arguments take the half width for the half
// height, so that the outline points' vertical radius is the smaller (paths) or larger (glyphs) of the two.
ShapeBox CentredBox(double width, double height) {
    // For 100 by 40 the corner arguments are -50,-20 and 50,50, so the vertical distances from the
    // centre are 20 and 50: paths take 20, glyphs 50. The bounds keep the true height, from -20 to
    // 20.
    ShapeBox box;
    box.x0 = -width / 2;
    box.y0 = -height / 2;
    box.x1 = width / 2;
    box.y1 = width / 2;
    box.left = -width / 2;
    box.top = -height / 2;
    box.right = width / 2;
    box.bottom = height / 2;
    return box;
}

// The points moved so that the centre is the origin; empty after telling the user when there is no room.
bool CopyRelative(std::span<const CPoint2D> points, double cx, double cy, double factor, std::vector<CPoint2D>& out) {
    try {
        // This is the one allocation that is guarded. With out passed in empty, as the callers do,
        // the loop below fits the reserved room and does not allocate again.
        out.reserve(points.size());
    } catch (const std::bad_alloc&) {
        quarnel::ShowMessage(std::string(StageStrings::kNotEnoughMemoryForGraph), quarnel::MessageKind::Error);
        return false;
    }
    // The factor applies before the centre is subtracted, so cx and cy are in scaled units.
    for (const CPoint2D& p : points)
        out.emplace_back(p.x * factor - cx, p.y * factor - cy);
    return true;
}

} // namespace

// ---- Ellipse ----

void BuildEllipseOutline(double cx, double cy, double rx, double ry, std::array<CPoint2D, 16>& points) {
    // Eight quadratic arcs of 45 degrees each. Even indices lie on the outline, at the four
    // extremes and at the diagonals (k, about 0.707); odd ones are the control points, where the
    // tangents of the neighbouring points meet (t, about 0.414). BuildOvalShape depends on this
    // alternation.
    const double t = std::tan(std::numbers::pi / 8), k = std::sin(std::numbers::pi / 4);
    // Nearly round: a circle, but for the top and bottom points.
    const double r = std::fabs(rx - ry) <= 1.0 ? rx : ry;
    // Unit offsets from the leftmost point round through the top (y grows downwards).
    const double ux[16] = {-1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t, 0, -t, -k, -1};
    const double uy[16] = {0, -t, -k, -1, -1, -1, -k, -t, 0, t, k, 1, 1, 1, k, t};
    for (size_t i = 0; i < 16; ++i)
        points[i] = CPoint2D(cx + ux[i] * rx, cy + uy[i] * (i == 4 || i == 12 ? ry : r));
}

void BuildEllipseOutline(double cx, double cy, double rx, double ry, RadialPoints& radial) {
    std::array<CPoint2D, 16> points;
    BuildEllipseOutline(cx, cy, rx, ry, points);
    std::array<double, 16> xs, ys;
    for (size_t i = 0; i < 16; ++i) {
        xs[i] = points[i].x;
        ys[i] = points[i].y;
    }
    radial.Assign(xs, ys);
}

// ---- Shape records ----

std::unique_ptr<CShapeElement> BuildLineShape(const ShapeBox& box, int32_t lineId) {
    auto shape = NewShapeRecord(box, lineId, 0, false);
    // The corner arguments are used rather than the sorted bounds, so the line keeps the direction
    // in which it was drawn.
    const CPoint2D from(box.x0, box.y0), to(box.x1, box.y1);
    CFillRegion region = NewRegion(from, 0, 0, false);
    region.m_points.push_back(StraightEdge(from, to));
    shape->m_regions.push_back(std::move(region));
    return shape;
}

std::unique_ptr<CShapeElement> BuildOvalShape(const ShapeBox& box, int32_t lineId, int32_t fillId) {
    auto shape = NewShapeRecord(box, lineId, fillId, false);
    const FillGeometry& g = shape->m_fill;
    // Reads the points NewShapeRecord has already computed, so that record must come first. The
    // index wraps at 16: the eighth arc takes control 15 and ends at point 0, the very value the
    // region started from, which closes the outline exactly.
    auto e = [&](size_t i) { return CPoint2D(g.m_radial.X(i % 16), g.m_radial.Y(i % 16)); };
    CFillRegion region = NewRegion(e(0), 0, fillId, true);
    for (size_t i = 0; i < 8; ++i)
        region.m_points.push_back(CurveEdge(e(2 * i + 1), e(2 * i + 2)));
    shape->m_regions.push_back(std::move(region));
    return shape;
}

std::unique_ptr<CShapeElement> BuildRectangleShape(const ShapeBox& box, int32_t lineId, int32_t fillId) {
    auto shape = NewShapeRecord(box, lineId, fillId, false);
    // The first corner is repeated to give the closing edge explicitly. With x0 left of x1 and y0
    // above y1 the corners run clockwise on the screen, the same way as the oval's points, and
    // both builders put the fill on side 1.
    const CPoint2D corners[5] = {
        {box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}};
    CFillRegion region = NewRegion(corners[0], 0, fillId, true);
    for (int i = 1; i < 5; ++i)
        region.m_points.push_back(StraightEdge(corners[i - 1], corners[i]));
    shape->m_regions.push_back(std::move(region));
    return shape;
}

// Takes the fill before the line, unlike the oval, rectangle and glyph builders; both are plain
// integers, so a swap would compile unnoticed. An open path gets fill 0.
std::unique_ptr<CShapeElement> BuildPathShape(const ShapeBox& box, int32_t fillId, int32_t lineId,
                                              std::span<const CPoint2D> points, bool closed) {
    auto shape = NewShapeRecord(box, lineId, closed ? fillId : 0, false);
    if (points.empty())
        return shape;
    CFillRegion region = NewRegion(points[0], 0, 0, closed);
    CPoint2D last = points[0];
    size_t i = 1;
    // After the start, points come in pairs of control and end. An even count leaves one point
    // over, and it becomes a straight first edge: of four points, 0 to 1 is straight and 2 and 3
    // form a pair, while five points give the pairs 1,2 and 3,4.
    if (points.size() % 2 == 0) {
        region.m_points.push_back(StraightEdge(last, points[1]));
        last = points[1];
        i = 2;
    }
    for (; i + 1 < points.size(); i += 2) {
        const CPoint2D& control = points[i];
        const CPoint2D& end = points[i + 1];
        // A pair whose two points coincide stands for a straight edge; CreatePolygonShape encodes
        // its sides this way.
        const bool straight = control.x == end.x && control.y == end.y;
        region.m_points.push_back(straight ? StraightEdge(last, end) : CurveEdge(control, end));
        last = end;
    }
    shape->m_regions.push_back(std::move(region));
    return shape;
}

std::unique_ptr<CShapeElement> BuildGlyphShape(const ShapeBox& box, int32_t lineId, int32_t fillId,
                                               std::span<const CPoint2D> points, std::span<const uint8_t> codes) {
    auto shape = NewShapeRecord(box, lineId, fillId, true);
    shape->m_compoundMark = 1;
    // Points and codes run in parallel; the surplus of the longer list is ignored.
    const size_t n = std::min(points.size(), codes.size());
    std::vector<CFillRegion>& regions = shape->m_regions;
    CPoint2D last;
    for (size_t i = 0; i < n; ++i) {
        // The close flag is removed so that the kind of point can be compared on its own. The
        // first point opens an outline whatever its code, since there is no region yet to append
        // to.
        const uint8_t base = codes[i] & ~RunPoint::Close;
        const CPoint2D& p = points[i];
        if (base == RunPoint::Start || regions.empty()) {
            regions.push_back(NewRegion(p, 0, 0, true));
            last = p;
            continue;
        }
        CFillRegion& region = regions.back();
        if (base == RunPoint::Control) {
            // The curve ends at the next point, or, closing its outline, back at the start.
            const bool closes = (codes[i] & RunPoint::Close) != 0;
            // A control point at the very end with nothing to curve to adds no edge.
            if (!closes && i + 1 >= n)
                break;
            // The increment consumes the end point, so the loop does not take it for an edge of
            // its own. Its code is not read.
            const CPoint2D end = closes ? region.m_start : points[++i];
            region.m_points.push_back(CurveEdge(p, end));
            last = end;
        } else {
            region.m_points.push_back(StraightEdge(last, p));
            last = p;
        }
    }
    // Has to wait until the outlines are complete, because the choice of sides compares their
    // whole shapes.
    AssignGlyphFillSides(regions, fillId);
    return shape;
}

// ---- Shapes added to the current movie ----

int32_t AddLineShape(const ShapeBox& box) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    return AddToCurrentMovie(BuildLineShape(box, ChooseStyles(*movie).line));
}

int32_t AddOvalShape(const ShapeBox& box) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    const DrawnStyles styles = ChooseStyles(*movie);
    return AddToCurrentMovie(BuildOvalShape(box, styles.line, styles.fill));
}

int32_t AddRectangleShape(const ShapeBox& box) {
    if (!GetCurrentMovie())
        return -1;
    // No ChooseStyles here: MotionPathName has no name for a rectangle, so it is drawn in the
    // current styles even while a target is set. The stroke is fetched in its own statement
    // because the order in which call arguments are evaluated is not fixed.
    const int32_t line = FindCurrentStrokeStyle();
    return AddToCurrentMovie(BuildRectangleShape(box, line, FindCurrentFillStyle()));
}

int32_t AddPathShape(const ShapeBox& box, std::span<const CPoint2D> points, bool closed) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    const DrawnStyles styles = ChooseStyles(*movie);
    return AddToCurrentMovie(BuildPathShape(box, styles.fill, styles.line, points, closed));
}

int32_t AddGlyphShape(const ShapeBox& box, std::span<const CPoint2D> points, std::span<const uint8_t> codes,
                      int32_t colour) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return -1;
    // The top byte is dropped, leaving 24 bits of colour; the character's fill and its line of
    // width 0 share that colour.
    const uint32_t rgb = static_cast<uint32_t>(colour) & 0xFFFFFF;
    const int32_t fill = movie->m_fillStyles.FindFillStyle(FillType::Solid, rgb, 100, 0, nullptr, 0);
    const int32_t line = movie->m_lineStyles.FindLineStyle(0.0f, rgb, 100);
    return AddToCurrentMovie(BuildGlyphShape(box, line, fill, points, codes));
}

int32_t AddImageRectangleShape(int32_t imageId) {
    int width = 0, height = 0;
    if (!GetCurrentMovie() || !GetMovieImageSize(imageId, width, height))
        return -1;
    ShapeBox box;
    // Dividing by 2.0 keeps the half pixel of an odd size: width 5 gives -2.5 to 2.5. The image
    // supplies only the size, while the fill is the current fill style.
    box.x0 = box.left = -width / 2.0;
    box.y0 = box.top = -height / 2.0;
    box.x1 = box.right = width / 2.0;
    box.y1 = box.bottom = height / 2.0;
    const int32_t fill = FindCurrentFillStyle();
    return AddToCurrentMovie(BuildRectangleShape(box, FindCurrentStrokeStyle(), fill));
}

// ---- Instances ----

std::unique_ptr<CInstance> NewInstanceAt(int32_t kind, int32_t elementId, double x, double y, double cx, double cy) {
    auto instance = std::make_unique<CInstance>();
    // The instance starts with exactly one reference, so code that later sets the element id or
    // kind may use m_refs.front() without a check.
    instance->m_refs.emplace_back(kind, elementId);
    instance->m_positionX = x;
    instance->m_positionY = y;
    instance->m_originX = cx;
    instance->m_originY = cy;
    return instance;
}

void SetBoundsOf(CInstance& instance, const CShapeElement& shape) {
    instance.SetBounds(CPoint2D(shape.m_left, shape.m_top), CPoint2D(shape.m_right, shape.m_bottom));
}

// More than a constructor while a motion path target is set: it also appends an effect to that
// target, so it must be called once per drawn path. An unknown shape id gives an instance without
// bounds and leaves the target alone.
std::unique_ptr<CInstance> NewShapeInstance(int32_t shapeId, double x, double y, double offset) {
    auto instance = NewInstanceAt(ElementKind::Shape, shapeId, x, y, offset, offset);
    const CShapeElement* shape = FindMovieShape(shapeId);
    if (shape)
        SetBoundsOf(*instance, *shape);
    IStageView* stage = Stage();
    CInstance* target = MotionPathTarget();
    if (!target || !shape)
        return instance;
    // The stage can be used without a check, because a target is only ever obtained from a stage.
    const std::string_view name = MotionPathName(stage->GetShapeKind());
    if (name.empty()) {
        stage->ClearMotionPathTarget();
        return instance;
    }
    EffectEntry entry;
    // The effect gets a copy of its own, apart from the shape stored in the movie.
    entry.m_shape = shape->Clone();
    entry.m_name = std::string(name);
    const CPoint2D start = shape->m_regions.empty() ? CPoint2D() : shape->m_regions.front().m_start;
    // Set back by the path's first point, as in NewMotionPathInstance, so that the path starts at
    // the target's position.
    instance->m_positionX = target->m_positionX - start.x;
    instance->m_positionY = target->m_positionY - start.y;
    instance->m_originX = start.x + offset;
    instance->m_originY = start.y + offset;
    uint32_t first = 0, last = 0;
    // A new path follows the effects already there: if they end at frame 20 it covers 21 to 40,
    // and without any it covers 1 to 20. The sums are 64-bit so that a large last frame cannot
    // wrap.
    const int64_t begin = target->GetEffectFrameRange(first, last) ? int64_t{last} + 1 : 1;
    entry.m_startFrame = ClampToFrame(begin);
    entry.m_endFrame = ClampToFrame(begin + kMotionPathFrames - 1);
    // Must happen before placement, since PlaceOnMotionPath takes its frames from the target's
    // last effect.
    target->m_effects.push_back(std::move(entry));
    instance->m_refs.front().m_kindIndex = ElementKind::EffectShape;
    return instance;
}

// Ignores the motion path target, unlike NewShapeInstance, so the content of a new symbol stays an
// ordinary shape. The movie is used only to find the bounds; a shape that is not found leaves them
// unset.
std::unique_ptr<CInstance> NewShapeInstanceAt(int32_t shapeId, double x, double y, double cx, double cy,
                                              const CMovieModel* movie) {
    auto instance = NewInstanceAt(ElementKind::Shape, shapeId, x, y, cx, cy);
    const CMovieModel* from = MovieOr(movie);
    if (const CShapeElement* shape = from ? from->FindShape(shapeId) : nullptr)
        SetBoundsOf(*instance, *shape);
    return instance;
}

std::unique_ptr<CInstance> NewGraphicInstance(double x, double y) {
    // Element id 0 is provisional: PlaceNewShape replaces it once the symbol's timeline exists.
    return NewElementInstance(ElementKind::Graphic, 0, x, y);
}

std::unique_ptr<CInstance> NewElementInstance(int32_t kind, int32_t elementId, double x, double y) {
    auto instance = NewInstanceAt(kind, elementId, x, y, 0.0, 0.0);
    // A symbol is shown about its registration point.
    const TimelineKind symbolKind = IndexToTimelineKind(kind);
    const CMovieModel* movie = GetCurrentMovie();
    // Kinds that are not symbols, and symbols that are not found, keep the origin at 0,0.
    if (const CTimeline* symbol =
            movie && symbolKind != kNoTimelineKind ? movie->FindTimelineOfKind(symbolKind, elementId) : nullptr) {
        instance->m_originX = symbol->m_registrationX;
        instance->m_originY = symbol->m_registrationY;
    }
    return instance;
}

// ---- Placement ----

CInstance* PlaceOnNewLayer(std::unique_ptr<CInstance> instance) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || !instance)
        return nullptr;
    CLayer* target = nullptr;
    CLayer* first = timeline->m_layers.empty() ? nullptr : timeline->m_layers.front().get();
    // An empty first layer is used up before a new one is made, unless sound layers follow it;
    // then a new layer is inserted at the last of those.
    if (first && first->IsEmpty()) {
        CLayer* lastSound = timeline->LastSoundLayerAfterEmptyHead();
        target = lastSound ? timeline->InsertNewLayer(lastSound) : first;
    } else {
        target = timeline->InsertNewLayer(nullptr);
    }
    if (!target)
        return nullptr;
    int32_t start = 1, end = 1;
    // The frame range has to be read before the next line moves the instance away.
    EffectFrames(*instance, start, end);
    CInstance* placed = PutOnLayer(*target, std::move(instance), start, end);
    if (!placed)
        return nullptr;
    // Advancing after with each new layer keeps the effect layers in the order of the effects. If
    // a layer cannot be made, the remaining effects get none, but the instance stays placed.
    CLayer* after = target;
    for (const EffectEntry& effect : placed->m_effects) {
        CLayer* layer = timeline->InsertNewLayer(after);
        if (!layer)
            break;
        layer->m_kind = LayerKind::Effect;
        layer->m_ownerId = target->m_id;
        if (effect.m_shape) {
            if (layer->m_frames.empty())
                layer->InitFrames(true);
            // The current movie is known to exist here, because PutOnLayer returns null without
            // one.
            layer->GetFrame(1)->AddInstance(NewMotionPathInstance(*effect.m_shape, *placed), *GetCurrentMovie());
            layer->RefreshSpans();
        }
        after = layer;
    }
    // Done last, so that the layer of the instance is current and not one of its effect layers.
    MakeCurrentLayer(*timeline, *target);
    return placed;
}

CInstance* PlaceOnMotionPath(std::unique_ptr<CInstance> instance) {
    CTimeline* timeline = GetCurrentTimeline();
    CInstance* target = MotionPathTarget();
    // A target without effects has no path to take the instance.
    if (!instance || !timeline || !target || target->m_effects.empty())
        return nullptr;
    // This is the effect that NewShapeInstance appended while the path was being drawn. On any
    // null return from this function, the instance passed in is destroyed.
    const EffectEntry& entry = target->m_effects.back();
    if (!entry.m_shape || entry.m_endFrame < entry.m_startFrame)
        return nullptr;
    CLayer* owner = timeline->FindLayer(target->m_layerId);
    if (!owner)
        return nullptr;
    // The new layer goes behind the last one of the owner's folder, or directly at the owner when
    // there is none, and takes over the owner's collapsed state so that it does not show under a
    // closed folder.
    CLayer* after = LastLayerOfFolder(owner);
    CLayer* layer = timeline->InsertNewLayer(after ? after : owner);
    if (!layer)
        return nullptr;
    layer->m_kind = LayerKind::Effect;
    layer->m_hiddenByOwner = owner->GetCollapsed() != 0;
    layer->m_ownerId = owner->m_id;
    timeline->RenumberLayers();
    const int32_t start = ClampToFrame(entry.m_startFrame);
    CInstance* placed = PutOnLayer(*layer, std::move(instance), start, std::max(start, entry.m_endFrame));
    MakeCurrentLayer(*timeline, *layer);
    return placed;
}

// ---- Measure ----

void GetElementExtent(const CInstance* instance, double& width, double& height) {
    // Zeroed first, so a missing movie or instance reads as an extent of 0 by 0.
    width = height = 0.0;
    const CMovieModel* movie = GetCurrentMovie();
    if (movie && instance)
        MeasureInstanceExtent(*movie, *instance, width, height, kMaxMeasureDepth);
}

void MeasureElementExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height) {
    MeasureInstanceExtent(movie, instance, width, height, kMaxMeasureDepth);
}

// ---- Entry points of the drawing tools ----

CInstance* CreateBoxShape(int32_t kind, double x0, double y0, double x1, double y1, int32_t mode) {
    if (!ValidMode(mode) || kind < kShapeBoxLine || kind > kShapeBoxRectangle)
        return nullptr;
    // The sizes are signed. The shape is built around the origin and the midpoint goes to the
    // instance: from 10,20 to 110,60 the box runs from -50,-20 to 50,20 and is placed at 60,40.
    const double w = x1 - x0, h = y1 - y0;
    double ax = -w / 2, bx = w / 2, ay = -h / 2, by = h / 2;
    // Ovals and rectangles are at least 2 wide and high; a line keeps its direction.
    if (kind != kShapeBoxLine) {
        // The test is on the signed size, so a width of 0 or below also gives -1 to 1. Width and
        // height are raised independently of each other.
        if (w < 2) {
            ax = -1;
            bx = 1;
        }
        if (h < 2) {
            ay = -1;
            by = 1;
        }
    }
    ShapeBox box;
    box.x0 = ax;
    box.y0 = ay;
    box.x1 = bx;
    box.y1 = by;
    // The bounds are sorted even when a line runs right to left or upwards; x0 to y1 above keep
    // its direction.
    box.left = std::min(ax, bx);
    box.top = std::min(ay, by);
    box.right = std::max(ax, bx);
    box.bottom = std::max(ay, by);
    const int32_t id = kind == kShapeBoxLine   ? AddLineShape(box)
                       : kind == kShapeBoxOval ? AddOvalShape(box)
                                               : AddRectangleShape(box);
    if (id == -1)
        return nullptr;
    return PlaceNewShape(id, (x0 + x1) / 2, (y0 + y1) / 2, mode);
}

CInstance* CreateLineShape(double x0, double y0, double x1, double y1, int32_t mode) {
    return CreateBoxShape(kShapeBoxLine, x0, y0, x1, y1, mode);
}

CInstance* CreateOvalShape(double x0, double y0, double x1, double y1, int32_t mode) {
    return CreateBoxShape(kShapeBoxOval, x0, y0, x1, y1, mode);
}

CInstance* CreateRectangleShape(double x0, double y0, double x1, double y1, int32_t mode) {
    return CreateBoxShape(kShapeBoxRectangle, x0, y0, x1, y1, mode);
}

CInstance* CreatePointsShape(std::span<const CPoint2D> points, bool closed, int32_t mode) {
    if (!ValidMode(mode) || points.empty())
        return nullptr;
    // Control points count towards the extent, so the box can be larger than the visible curve.
    // Its centre becomes the instance's position, and the points are stored relative to it.
    const std::array<double, 4> e = Extent(points);
    const double cx = (e[0] + e[2]) / 2, cy = (e[1] + e[3]) / 2;
    std::vector<CPoint2D> relative;
    if (!CopyRelative(points, cx, cy, 1.0, relative))
        return nullptr;
    const int32_t id = AddPathShape(CentredBox(e[2] - e[0], e[3] - e[1]), relative, closed);
    if (id == -1)
        return nullptr;
    return PlaceNewShape(id, cx, cy, mode);
}

CInstance* CreateFreehandShape(std::span<const CPoint2D> points, bool closed, int32_t mode) {
    if (points.size() < 2)
        return nullptr;
    // Two points make a plain line, and closed is then ignored.
    if (points.size() == 2)
        return CreateBoxShape(kShapeBoxLine, points[0].x, points[0].y, points[1].x, points[1].y, mode);
    return CreatePointsShape(points, closed, mode);
}

CInstance* CreatePolygonShape(std::span<const CPoint2D> vertices, int32_t mode) {
    if (vertices.size() < 2)
        return nullptr;
    if (vertices.size() == 2)
        return CreateBoxShape(kShapeBoxLine, vertices[0].x, vertices[0].y, vertices[1].x, vertices[1].y, mode);
    // Every vertex after the first twice (each edge straight), then the first twice: closed.
    std::vector<CPoint2D> points{vertices[0]};
    // Running up to and including the size brings the index back to vertex 0 for the closing side.
    // A, B, C become A, B, B, C, C, A, A: an odd count, which BuildPathShape reads as three pairs
    // of equal points, thus three straight edges.
    for (size_t i = 1; i <= vertices.size(); ++i) {
        const CPoint2D& p = vertices[i % vertices.size()];
        points.push_back(p);
        points.push_back(p);
    }
    return CreatePointsShape(points, true, mode);
}

CInstance* CreateClosedShape(std::span<const CPoint2D> points, int32_t mode) {
    return CreatePointsShape(points, true, mode);
}

// The result belongs to the caller and is not on any layer yet, though its shape is already stored
// in the current movie. Line breaks, spaces and characters without outline points give null.
std::unique_ptr<CInstance> CreateGlyphInstance(const CTextRun& run, const CInstance& textInstance, double x, double y) {
    const bool space = run.m_charKind == RunCharKind::SingleByte && run.GetCharacter() == u' ';
    if (run.IsLineBreak() || space || run.m_outlinePoints.empty())
        return nullptr;
    // A raised or lowered character shows at half size; the run keeps its own outline.
    const double factor = run.m_charPosition != 0 ? 0.5 : 1.0;
    // Two passes are needed: the centre can only be found from the scaled outline, and the shape
    // is then stored relative to that centre.
    std::vector<CPoint2D> scaled;
    if (!CopyRelative(run.m_outlinePoints, 0.0, 0.0, factor, scaled))
        return nullptr;
    const std::array<double, 4> e = Extent(scaled);
    const double cx = (e[0] + e[2]) / 2, cy = (e[1] + e[3]) / 2;
    std::vector<CPoint2D> relative;
    if (!CopyRelative(scaled, cx, cy, 1.0, relative))
        return nullptr;
    const int32_t id = AddGlyphShape(CentredBox(e[2] - e[0], e[3] - e[1]), relative, run.m_outlineTypes, run.m_colour);
    if (id == -1)
        return nullptr;
    // The centre taken out above is added back with the character's place in the text, and the sum
    // is scaled and then turned with the text instance. With cx 4, m_x 20 and a scale of 2, ox is
    // 48 before any rotation. Only the position is transformed here, not the outline.
    double ox = (cx + run.m_x) * textInstance.m_scaleX, oy = (cy + run.m_y) * textInstance.m_scaleY;
    if (textInstance.m_transformKind != 0)
        RotatePoint(ox, oy, textInstance.m_a, textInstance.m_c, textInstance.m_b, textInstance.m_d);
    return NewShapeInstance(id, x + ox, y + oy, 0.0);
}
