/*
 * Gives editor code one way to reach the movie being edited, and adds geometry helpers for curves,
 * boxes and outlines. Lookups start at the movie pointer in the editor state and go on to a
 * timeline, layer, style or element, mostly by id, so no result is cached here between calls.
 * Invalidation runs the other way, from a changed shape up through the symbols that show it.
 * Scaling, turning and moving outlines share one chain walker, which takes a different point map
 * from each. Curve flattening writes to the editor state's shared point buffer, so its points must
 * be used before the next flattening.
 */
#include "model/current_movie.h"

#include "model/editor_state.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

CMovieModel* GetCurrentMovie() {
    return GetEditorState().m_currentMovie;
}

// The id is resolved again at each call, so a change of m_currentTimelineId takes effect at the
// next call without anything to refresh here.
CTimeline* GetCurrentTimeline() {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindTimeline(movie->m_currentTimelineId) : nullptr;
}

CLayer* GetCurrentLayer() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? timeline->FindLayer(timeline->m_currentLayerId) : nullptr;
}

CLayer* FindCurrentLayer(int32_t layerId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindCurrentLayer(layerId) : nullptr;
}

CLayer* SetCurrentLayer(int32_t layerId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->SetCurrentLayer(layerId) : nullptr;
}

int32_t GetCurrentFrameCount() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? timeline->GetFrameCount() : 0;
}

int32_t GetDisplayedFrame() {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* timeline = movie ? movie->GetCurrentTimelineRef() : nullptr;
    return timeline ? timeline->m_displayedFrame : 0;
}

int32_t SetDisplayedFrame(int32_t n) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->SetDisplayedFrame(n) : 0;
}

std::vector<CSelectionItem>* GetCurrentSelection() {
    CTimeline* timeline = GetCurrentTimeline();
    return timeline ? &timeline->ResolveSelection() : nullptr;
}

void ClearTimelineSelection() {
    if (CTimeline* timeline = GetCurrentTimeline())
        timeline->ClearSelection();
}

// Counts entries, not distinct layers: two entries that name the same layer add 2.
int32_t CountSelectionItems(const std::vector<CSelectionItem>* selection) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!selection || !timeline)
        return 0;
    int32_t n = 0;
    for (const auto& entry : *selection) {
        const CLayer* layer = timeline->FindLayer(entry.m_layerId);
        if (layer && layer->m_kind != LayerKind::Effect)
            ++n;
    }
    return n;
}

// Both outputs are cleared first, so a false result leaves them null. With one entry the result is
// true whatever FindLayer gave, so true alone does not promise a non-null layerA; with two
// entries, true means that both are set.
bool GetElementLayers(const std::vector<CSelectionItem>* selection, CLayer*& layerA, CLayer*& layerB) {
    layerA = layerB = nullptr;
    CTimeline* timeline = GetCurrentTimeline();
    if (!selection || !timeline)
        return false;
    if (selection->size() == 1) {
        layerA = timeline->FindLayer(selection->front().m_layerId);
        return true;
    }
    if (selection->size() != 2)
        return false;
    CLayer* first = timeline->FindLayer((*selection)[0].m_layerId);
    CLayer* second = timeline->FindLayer((*selection)[1].m_layerId);
    if (!first || !second)
        return false;
    // Testing that the owner is not itself an effect layer keeps two effect layers from pairing
    // up, whatever their ids.
    auto owns = [](const CLayer* owner, const CLayer* effect) {
        return effect->m_kind == LayerKind::Effect && owner->m_kind != LayerKind::Effect &&
               effect->m_ownerId == owner->m_id;
    };
    // The order of selection does not matter: if the effect layer was picked first, the two are
    // swapped so that the owner lands in layerA. The test after the swap then rejects unrelated
    // pairs.
    if (owns(second, first))
        std::swap(first, second);
    if (!owns(first, second))
        return false;
    layerA = first;
    layerB = second;
    return true;
}

// On false the six outputs keep the values the caller gave them, so they must be initialised or
// the result tested.
bool GetCurrentViewTransform(double& originX, double& originY, double& scrollX, double& scrollY, double& zoom,
                             int32_t& border) {
    CTimeline* t = GetCurrentTimeline();
    if (!t)
        return false;
    originX = t->m_originX;
    originY = t->m_originY;
    scrollX = t->m_scrollX;
    scrollY = t->m_scrollY;
    zoom = t->m_zoom;
    border = t->m_border;
    return true;
}

CTimeline* InvalidateCurrentContours() {
    CTimeline* timeline = GetCurrentTimeline();
    if (timeline)
        timeline->InvalidateContours();
    return timeline;
}

// Walks outward from the shape, one nesting level per pass, over the movie's timeline lists. If
// the shape sits in symbol A and A is placed in symbol B, pass one marks the instance inside A,
// pass two the instance of A inside B, and pass three looks for users of B. The walk ends when a
// pass adds no new symbol.
void InvalidateShapeUsers(int32_t shapeId) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    using Element = std::pair<int32_t, int32_t>; // kind index, id
    // changed holds the symbols found by the previous pass, done those found by any pass so far.
    // Ids are paired with the kind index because elements are looked up by kind and id together.
    std::set<Element> changed, done;
    bool firstPass = true;
    // Each pass marks the symbols that show something changed in the pass before; a symbol joins a pass
    // only once, so symbols that (in a damaged file) contain each other cannot keep the walk going.
    while (firstPass || !changed.empty()) {
        std::set<Element> next;
        for (const auto* list : movie->AllTimelineLists()) {
            for (const auto& timeline : *list) {
                bool marked = false;
                for (const auto& layer : timeline->m_layers)
                    for (const auto& frame : layer->m_frames)
                        for (const auto& inst : frame->m_instances) {
                            bool hit = false;
                            for (const auto& ref : inst->m_refs) {
                                if (ref.m_kindIndex != ElementKind::Shape)
                                    hit = changed.count({ref.m_kindIndex, ref.m_elementId}) > 0;
                                else
                                    hit = firstPass && ref.m_elementId == shapeId;
                                if (hit || marked)
                                    break; // once marked, only the first reference is examined
                            }
                            if (hit) {
                                inst->InvalidateContours();
                                marked = true;
                            }
                        }
                int32_t index = TimelineKindToIndex(timeline->m_kind);
                // insert gives true only for a symbol not seen before, and that is what limits
                // each symbol to one pass. A timeline whose kind has index 0 is never carried on,
                // though its instances are still invalidated.
                if (marked && index != 0 && done.insert({index, timeline->m_id}).second)
                    next.insert({index, timeline->m_id});
            }
        }
        changed = std::move(next);
        firstPass = false;
    }
}

// Narrower than InvalidateShapeUsers: it looks at the current timeline alone, at the first element
// of each layer, and does not follow symbols.
void InvalidateTextUsers(int32_t textId) {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline)
        return;
    for (const auto& layer : timeline->m_layers) {
        CInstance* first = layer->GetFirstElement();
        if (first && first->ShowsElement(ElementKind::Text, textId))
            first->InvalidateContours();
    }
}

int AddUndoStep(int historyMessageId) {
    return RecordUndoStep(historyMessageId);
}

int32_t NewObjectId(CMovieModel* movie) {
    if (!movie)
        movie = GetCurrentMovie();
    if (!movie)
        return 0;
    // The counter is raised before use, so an id handed out is never 0 and 0 can stand for
    // failure. The last id is 0xEFFFFFFF; ids above 0x7FFFFFFF come out negative in the signed
    // result, so callers must not take a negative id for an error.
    if (movie->m_objectIdCounter < 0xEFFFFFFFu)
        return static_cast<int32_t>(++movie->m_objectIdCounter);
    quarnel::ShowMessage(std::string(ModelStrings::kTooManySymbols), quarnel::MessageKind::Error);
    return 0;
}

CShapeElement* FindMovieShape(int32_t shapeId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindShape(shapeId) : nullptr;
}

int DeleteMovieShape(int32_t& shapeId) {
    CMovieModel* movie = GetCurrentMovie();
    // Ids of 0 or less are refused before the movie is asked.
    if (!movie || shapeId <= 0)
        return 0;
    return movie->RemoveShape(shapeId) != 0 ? 1 : 0;
}

CTextElement* FindMovieLibraryObject(int32_t textId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindLibraryObject(textId) : nullptr;
}

CBitmapElement* FindMovieImage(int32_t imageId, const CMovieModel* movie) {
    if (!movie)
        movie = GetCurrentMovie();
    // INT32_MIN has no positive counterpart in 32 bits, so std::abs on it would be undefined; it
    // is turned away first.
    if (!movie || imageId == INT32_MIN)
        return nullptr;
    return movie->FindImage(std::abs(imageId));
}

CInstance* FindLibraryItem(int32_t itemId) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->FindLibraryItem(itemId) : nullptr;
}

CInstance* FindLibraryItemOfInstance(const CInstance* instance, const CMovieModel* movie) {
    if (!movie)
        movie = GetCurrentMovie();
    return movie ? movie->FindLibraryItemOfInstance(instance) : nullptr;
}

// Only the first reference decides. A kind that has no timeline gives null, as does an instance
// without references.
CTimeline* GetInstanceTimeline(const CInstance* instance) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !instance || instance->m_refs.empty())
        return nullptr;
    TimelineKind kind = IndexToTimelineKind(instance->FirstKind());
    return kind == kNoTimelineKind ? nullptr : movie->FindTimelineOfKind(kind, instance->FirstElementId());
}

CContour* GetSymbolOutlines(int32_t kindIndex, int32_t id, std::vector<std::unique_ptr<CContour>>& out,
                            double bounds[4], int32_t& width, DisplayList& displayCopy, double registrationX,
                            double registrationY, CMovieModel* movie) {
    CMovieModel* m = movie ? movie : GetCurrentMovie();
    const TimelineKind kind = IndexToTimelineKind(kindIndex);
    CTimeline* symbol = m && kind != kNoTimelineKind ? m->FindTimelineOfKind(kind, id) : nullptr;
    return symbol ? symbol->CopyFrameOutlines(out, bounds, width, displayCopy, movie, registrationX, registrationY)
                  : nullptr;
}

CFillStyle* GetMovieFillStyle(int32_t id) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_fillStyles.GetFillStyle(id) : nullptr;
}

CLineStyle* GetMovieLineStyle(int32_t id) {
    CMovieModel* movie = GetCurrentMovie();
    return movie ? movie->m_lineStyles.GetLineStyle(id) : nullptr;
}

void RemoveUnusedFillStyle(int32_t id) {
    if (CMovieModel* movie = GetCurrentMovie())
        movie->RemoveFillStyleIfUnused(id);
}

void RemoveUnusedLineStyle(int32_t id) {
    if (CMovieModel* movie = GetCurrentMovie())
        movie->RemoveLineStyleIfUnused(id);
}

int32_t FindCurrentStrokeStyle() {
    CEditorState& state = GetEditorState();
    // Tested before the lookup because FindLineStyle adds a missing style: a stroke that is off
    // must not leave an entry in the table.
    if (state.m_strokeOn == 0)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CLineStyleTable& table = movie ? movie->m_lineStyles : state.m_lineStyles;
    return table.FindLineStyle(state.m_strokeWidth, state.m_strokeColour, state.m_strokeAlpha);
}

int32_t FindCurrentFillStyle() {
    CEditorState& state = GetEditorState();
    if (state.m_fillKind == 0)
        return 0;
    CMovieModel* movie = GetCurrentMovie();
    CFillStyleTable& table = movie ? movie->m_fillStyles : state.m_fillStyles;
    return table.FindFillStyle(state.m_fillKind, state.m_fillColour, state.m_fillAlpha, state.m_stopCount,
                               state.m_stops.data(), state.m_bitmapRef);
}

uint32_t GetCurrentFillColour() {
    return GetEditorState().m_fillColour;
}

uint8_t GetCurrentFillAlpha() {
    return GetEditorState().m_fillAlpha;
}

// The vector's size is the capacity that FlattenQuadBezier works to, not a count of valid points.
// Resizing it changes how finely long curves are divided.
std::vector<CPoint2D>& GetPointBuffer() {
    return GetEditorState().m_pointBuffer;
}

// ---- Geometry ----

int FlattenQuadBezier(double x0, double y0, double cx, double cy, double x1, double y1) {
    // The buffer needs room for at least two points, since both ends are written without a check.
    // Entries past the returned count are left over from earlier calls.
    std::vector<CPoint2D>& buffer = GetPointBuffer();
    const size_t capacity = buffer.size();
    size_t n = 0;
    buffer[n++] = CPoint2D(x0, y0);
    double length = std::hypot(x1 - x0, y1 - y0);
    // About one point per unit of chord length; a longer curve takes longer steps so that the points, with
    // the two ends, fit the buffer.
    const double maxInner = static_cast<double>(capacity) - 2.0;
    // With 102 entries maxInner is 100. A chord of 50 keeps step 1 and gives 49 inner points, 51
    // with the ends; a chord of 500 takes steps of 500/101, about 4.95, and gives 100 inner
    // points, filling the buffer.
    double step = length - 1.0 > maxInner ? length / (maxInner + 1.0) : 1.0;
    // The n + 1 test keeps the last entry free for the end point even if rounding in r lets one
    // more step through. When start and end coincide the length is 0 and the loop does not run, so
    // r / length never divides by zero and one point results.
    for (double r = step; r < length && n + 1 < capacity; r += step) {
        double t = r / length, u = 1.0 - t;
        double x = x0 * u * u + 2.0 * cx * t * u + x1 * t * t;
        double y = y0 * u * u + 2.0 * cy * t * u + y1 * t * t;
        // Drops a point exactly equal to the one before it, so consecutive points always differ.
        if (x != buffer[n - 1].x || y != buffer[n - 1].y)
            buffer[n++] = CPoint2D(x, y);
    }
    if (buffer[n - 1].x != x1 || buffer[n - 1].y != y1)
        buffer[n++] = CPoint2D(x1, y1);
    return static_cast<int>(n);
}

// The result runs from 0 at i = 0 to 1 at i = n − 1 for any x, which only bends the way between.
// With n = 5 and i = 2, t is 0.5: x = 0 gives 0.5, x = 1 gives 0.25 (slow start), x = −1 gives
// 0.75 (fast start).
double TweenEase(int i, int n, double x) {
    if (n <= 1)
        return 0.0;
    double t = static_cast<double>(i) / (n - 1);
    return x * t * t + (1.0 - x) * t;
}

void RotatePoint(double& x, double& y, double a, double b, double c, double d) {
    // Both old values are kept because the second formula needs x as it was before the first one
    // overwrote it.
    double ox = x, oy = y;
    x = a * ox - b * oy;
    y = c * ox + d * oy;
}

// Scales first, then turns, then offsets; another order gives another point. With scales of 2, a,
// b, c, d = 0, 1, 1, 0 and position (100, 50), the point (10, 0) becomes (20, 0), then (0, 20),
// then (100, 70).
void TransformPoint(double& x, double& y, double scaleX, double scaleY, double a, double b, double c, double d,
                    double& positionX, double positionY) {
    double x1 = x * scaleX, y1 = y * scaleY;
    x = a * x1 - b * y1 + positionX;
    y = c * x1 + d * y1 + positionY;
}

// Corners come out in the order top-left, top-right, bottom-right, bottom-left, the order of the
// first four box handles. No position is added, so the results are relative to it, and the fifth
// point, the origin, stays at (0, 0).
void TransformBoxCorners(double xs[5], double ys[5], const CPoint2D& topLeft, const CPoint2D& bottomRight,
                         double scaleX, double scaleY, double a, double b, double c, double d) {
    const double px[5] = {topLeft.x, bottomRight.x, bottomRight.x, topLeft.x, 0.0};
    const double py[5] = {topLeft.y, topLeft.y, bottomRight.y, bottomRight.y, 0.0};
    for (int k = 0; k < 5; ++k) {
        double x = px[k] * scaleX, y = py[k] * scaleY;
        xs[k] = a * x - b * y;
        ys[k] = c * x + d * y;
    }
}

namespace {

// Starts at the given contour and follows m_next, so contours before it are untouched and a null
// chain does nothing. map changes a coordinate pair in place and must depend on that pair alone,
// since it runs once for each stored point.
template <typename Map> void TransformContourChain(CContour* chain, bool allCubics, Map map) {
    auto apply = [&](StagePoint& p) { map(p.x, p.y); };
    for (CContour* contour = chain; contour; contour = contour->m_next) {
        // Stage and model copies get the same map, so an offset or factor is applied as given to
        // both, without conversion by the view's zoom.
        for (ContourPoints* p : {&contour->m_stage, &contour->m_model}) {
            for (StagePoint* q : {&p->start, &p->fillCentre, &p->fillXHandle, &p->fillYHandle})
                apply(*q);
            // The x and y lists run in parallel: cornerY must be at least as long as cornerX, and
            // radialY as radialX.
            for (size_t k = 0; k < p->cornerX.size(); ++k)
                map(p->cornerX[k], p->cornerY[k]);
            for (size_t k = 0; k < p->radialX.size(); ++k)
                map(p->radialX[k], p->radialY[k]);
        }
        // After scaling or turning, cubic1 and cubic2 of a contour that is not text still hold
        // their old positions until they are computed again from the quadratic control.
        const bool cubics = allCubics || contour->IsText();
        for (CEdge& edge : contour->m_edges)
            for (EdgePoints* e : {&edge.m_stage, &edge.m_model}) {
                apply(e->control);
                apply(e->start);
                apply(e->end);
                if (cubics) {
                    apply(e->cubic1);
                    apply(e->cubic2);
                }
                for (StagePoint& q : e->polyline)
                    apply(q);
            }
        // Comes last so that the bounds are taken from the edges' new points.
        contour->UpdateEdgeBounds();
    }
}

} // namespace

// Scales about the coordinate origin, not the outline's centre, so an outline away from the origin
// also shifts; a negative factor mirrors it.
void ScaleContours(CContour* chain, double scaleX, double scaleY) {
    TransformContourChain(chain, false, [&](double& x, double& y) {
        x *= scaleX;
        y *= scaleY;
    });
}

void RotateContours(CContour* chain, double a, double b, double c, double d) {
    TransformContourChain(chain, false, [&](double& x, double& y) { RotatePoint(x, y, a, b, c, d); });
}

void TranslateContours(CContour* chain, double dx, double dy) {
    TransformContourChain(chain, true, [&](double& x, double& y) {
        x += dx;
        y += dy;
    });
}

// move takes precedence over startOnly; with neither set, the end moves. Frames count from 1 and a
// range keeps at least one frame. For 5 to 10, a move by −4 gives 1 to 6 and −5 is refused; the
// start alone can go up by 5 and the end alone down by 5, each leaving one frame.
int MoveEffectRange(EffectEntry& entry, int delta, bool move, bool startOnly) {
    // 64-bit copies keep start + delta and end + delta from overflowing before they are compared,
    // and the entry is written only after the checks pass.
    int64_t start = entry.m_startFrame, end = entry.m_endFrame;
    if (move) {
        if (start + delta <= 0)
            return 0;
        start += delta;
        end += delta;
    } else if (startOnly) {
        if (start + delta <= 0 || start + delta > end)
            return 0;
        start += delta;
    } else {
        if (start <= 0 || end + delta < start)
            return 0;
        end += delta;
    }
    entry.m_startFrame = static_cast<int32_t>(start);
    entry.m_endFrame = static_cast<int32_t>(end);
    // The count includes both ends, so 5 to 10 gives 6. An entry with m_shape set keeps its stored
    // frame count.
    if (!entry.m_shape)
        entry.m_params.m_frameCount = static_cast<int32_t>(end - start + 1);
    return 1;
}
