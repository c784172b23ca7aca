// The stage outline of a placed instance: its element references' contours, transformed into the
// containing timeline, with the selection box.
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Points every item run below the records at the outline that owns their items.
void AdoptItems(DisplayList& list, const std::shared_ptr<const void>& owner) {
    // Walks the whole tree of records, since items hang at two places: in a record's runs and,
    // further down, in the runs of its children. An empty list ends the recursion.
    for (auto& record : list) {
        for (DisplayRun& run : record->m_runs) {
            // A run with a nested list takes no owner of its own and passes it on to the runs
            // inside.
            if (run.HasNested())
                AdoptItems(run.m_nested, owner);
            else
                run.m_itemsOwner = owner;
        }
        // The children are not reached through the runs, so without this step the runs below them
        // would be left without the new owner.
        AdoptItems(record->m_children, owner);
    }
}

// Starts inside out, so IsEmpty holds until the first finite box comes in and sets all four sides.
// Extending the empty box by {0, 0, 10, 5} gives exactly that box and returns true; extending the
// result by {2, 1, 8, 4} changes nothing and returns false.
struct Box {
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    bool IsEmpty() const { return left > right; }
    // True when the other box widened this one on some side.
    bool Extend(const Box& o) {
        // The four sides are tested one by one because one box can widen several at once. The
        // tests are strict, so a box that merely touches the present edge does not count as wider.
        bool wider = false;
        if (o.left < left) {
            left = o.left;
            wider = true;
        }
        if (o.top < top) {
            top = o.top;
            wider = true;
        }
        if (o.right > right) {
            right = o.right;
            wider = true;
        }
        if (o.bottom > bottom) {
            bottom = o.bottom;
            wider = true;
        }
        return wider;
    }
};

} // namespace

// The selection test comes before the cache test, so that a valid cache cannot show an effect
// shape whose layer is no longer selected. The view and the normalized flag are not compared with
// those the cache was built with: after a change of either, InvalidateContours must be called
// first, or the old outline comes back.
std::shared_ptr<CContourSet> CInstance::GetContours(const ViewTransform& view, bool normalized, CMovieModel* movie) {
    if (FirstKind() == ElementKind::EffectShape) {
        // An effect shape shows only while its layer is the selected one.
        CLayer *a = nullptr, *b = nullptr;
        // The match is by address, so another instance that shows the same element does not count.
        const bool shown = GetElementLayers(GetCurrentSelection(), a, b) &&
                           ((a && a->GetFirstElement() == this) || (b && b->GetFirstElement() == this));
        if (!shown) {
            // The IsMade test keeps a hidden instance from getting an outline record just by being
            // asked. m_outlineValid may stay true here; the empty cache pointer is enough to make
            // the next visible call build again.
            if (m_outline.IsMade())
                m_outline.Edit().m_outlineCache.reset();
            return nullptr;
        }
    }
    if (m_outlineValid && m_outline->m_outlineCache) {
        const std::shared_ptr<CContourSet>& cache = m_outline->m_outlineCache;
        // The set is handed out shared, not copied, so links left over from the list it was last
        // part of are cleared first.
        cache->m_nextSet = cache->m_previousSet = nullptr;
        return cache;
    }
    std::shared_ptr<CContourSet> built = BuildContourSet(view, normalized, movie);
    // The build has filled m_outlineRecords with plain pointers into this set. Storing the set
    // beside them keeps the contours they name alive.
    m_outline.Edit().m_outlineCache = built;
    m_outlineValid = true;
    return built;
}

std::shared_ptr<CContourSet> CInstance::BuildContourSet(const ViewTransform& view, bool normalized,
                                                        CMovieModel* movie) {
    auto set = std::make_shared<CContourSet>();
    set->m_instanceId = m_instanceId;
    set->m_layerId = m_layerId;
    set->m_frameNumber = m_frameNumber;
    // One reference of another kind is enough to lock the set. An instance without references is
    // not locked, because any_of over nothing is false.
    set->m_locked = std::any_of(m_refs.begin(), m_refs.end(), [](const CElementRef& r) {
        return r.m_kindIndex != ElementKind::Shape && r.m_kindIndex != ElementKind::EffectShape;
    });
    // CollectContours only appends records, so the old ones, which point into the previous set,
    // have to go first.
    m_outline.Edit().m_outlineRecords.clear();
    const int32_t width = CollectContours(*set, movie);
    set->m_values[CContourSet::kStrokeWidth] = width;

    // Runs after collecting, when the contours already carry this instance's transform. The ramp
    // is cleared for each contour before the type is looked at, so a fill that is not a gradient
    // ends up without one.
    for (const auto& c : set->Contours()) {
        c->m_ramp.clear();
        const int32_t type = c->m_fillStyle.m_type;
        if (type == FillType::LinearGradient || type == FillType::RadialGradient) {
            ContourPoints& p = c->m_stage;
            if (type == FillType::RadialGradient)
                FindEllipseAxisPoints(p.cornerX.data(), p.cornerY.data(), p.radialX.data(), p.radialY.data(),
                                      p.farPoint.x, p.farPoint.y, p.nearPoint.x, p.nearPoint.y);
            c->BuildRamp();
        }
        if (!c->IsText())
            c->ComputeCubicControls();
    }
    set->m_elementKind = FirstKind();
    if (set->m_elementKind == ElementKind::EffectShape && !normalized && set->FirstContour())
        set->FirstContour()->m_kind = CContour::kEffectShape;

    // kMatrixA is the first of four neighbouring slots that take a, b, c and d, so the three slots
    // after it must stay reserved for them.
    double* v = set->m_values;
    v[CContourSet::kTransformed] = m_transformKind != 0 ? 1.0 : 0.0;
    v[CContourSet::kScaleX] = m_scaleX;
    v[CContourSet::kScaleY] = m_scaleY;
    v[CContourSet::kMatrixA] = m_a;
    v[CContourSet::kMatrixA + 1] = m_b;
    v[CContourSet::kMatrixA + 2] = m_c;
    v[CContourSet::kMatrixA + 3] = m_d;
    v[CContourSet::kPositionX] = m_positionX;
    v[CContourSet::kPositionY] = m_positionY;
    v[CContourSet::kOriginX] = m_originX;
    v[CContourSet::kOriginY] = m_originY;
    // Read only after CollectContours has measured the box; earlier it would be the box of the
    // previous outline. An instance that keeps no box record reads zeros here.
    const InstanceBox& box = *m_box;
    v[CContourSet::kBoundsMinX] = box.m_boundsMin.x;
    v[CContourSet::kBoundsMinY] = box.m_boundsMin.y;
    v[CContourSet::kBoundsMaxX] = box.m_boundsMax.x;
    v[CContourSet::kBoundsMaxY] = box.m_boundsMax.y;
    // Both sizes are stored as minimum less maximum, so a box from x = 10 to x = 60 gives -50.
    // Readers of these two values have to expect that sign.
    v[CContourSet::kBoxWidth] = box.m_boundsMin.x - box.m_boundsMax.x;
    v[CContourSet::kBoxHeight] = box.m_boundsMin.y - box.m_boundsMax.y;
    v[CContourSet::kPivotX] = m_pivotX;
    v[CContourSet::kPivotY] = m_pivotY;
    double px = m_pivotX, py = m_pivotY;
    // The pivot takes the same way as a point of the element: scale, rotate/skew, position. With
    // pivot (10, 0), scale x 2, the quarter turn a = 0, b = 1, c = 1, d = 0 and position (100, 50)
    // it becomes (20, 0), then (0, 20), and the centre is (100, 70).
    if (m_scaleX != 1.0 || m_scaleY != 1.0) {
        px *= m_scaleX;
        py *= m_scaleY;
    }
    if (m_transformKind != 0)
        RotatePoint(px, py, m_a, m_c, m_b, m_d);
    v[CContourSet::kCentreX] = px + m_positionX;
    v[CContourSet::kCentreY] = py + m_positionY;
    m_outlineStrokeWidth = width;
    // A turn or a negative scale can make any of the four corners the outermost one, so all are
    // searched. The values stay relative to the position.
    v[CContourSet::kCornersMinX] = *std::min_element(box.m_cornerX, box.m_cornerX + 4);
    v[CContourSet::kCornersMaxX] = *std::max_element(box.m_cornerX, box.m_cornerX + 4);
    v[CContourSet::kCornersMinY] = *std::min_element(box.m_cornerY, box.m_cornerY + 4);
    v[CContourSet::kCornersMaxY] = *std::max_element(box.m_cornerY, box.m_cornerY + 4);

    set->ComputeBoxHandles();
    // Has to come before ApplyView, while the model coordinates are still there to be saved.
    set->SaveModelCoordinates(view);
    set->ApplyView(view);
    if (normalized) {
        // Searched after ApplyView, so the move is in view units. If the smallest handle values
        // are x = 30 and y = 12, the stage points move by (-30, -12), and 30 and 12 are added to
        // the centre again below.
        const double minX = *std::min_element(v + CContourSet::kBoxX, v + CContourSet::kBoxX + 8);
        const double minY = *std::min_element(v + CContourSet::kBoxY, v + CContourSet::kBoxY + 8);
        set->MoveStagePoints(-minX, -minY);
        v[CContourSet::kCentreX] += minX; // the centre stays where it was
        v[CContourSet::kCentreY] += minY;
    }
    // Left to the end because the runs need a shared pointer as owner, and CollectContours knows
    // the set only by reference.
    for (OutlineRecord& record : m_outline.Edit().m_outlineRecords)
        AdoptItems(record.m_nested, set);
    return set;
}

// Takes each reference through the same steps: gather its contours and box, apply colour, matrix
// and stroke factor, then append. A reference whose element is not found is skipped altogether,
// and sounds and pictures leave no record, so the outline records do not line up with m_refs by
// index.
int32_t CInstance::CollectContours(CContourSet& set, CMovieModel* movie) {
    CMovieModel* m = movie ? movie : GetCurrentMovie();
    int32_t groupCounter = 0;
    Box box;
    int32_t strokeWidth = 1;
    // The instance's transform, and the factor by which it widens strokes.
    const bool turned = m_transformKind != 0;
    const double a = turned ? m_a : 1.0, b = turned ? m_b : 0.0, c = turned ? m_c : 0.0, d = turned ? m_d : 1.0;
    // Then applies its argument after what is already there, which gives scale, turn, move in that
    // order. c goes in negated because the model's formula subtracts c·y1.
    quarnel::Matrix transform = quarnel::Matrix::Scaling(m_scaleX, m_scaleY);
    if (turned)
        transform = transform.Then(quarnel::Matrix{a, b, -c, d, 0, 0});
    transform = transform.Then(quarnel::Matrix::Translation(m_positionX, m_positionY));
    const double sx = m_scaleX, sy = m_scaleY;
    // The length of the transformed vector (1, 1) divided by the root of 2. A uniform scale of 2
    // gives 2, a plain rotation gives 1, and a scale of 3 by 1 gives the root of 5, about 2.24.
    const double widthFactor = std::sqrt((std::pow(a * sx - c * sy, 2) + std::pow(d * sy + b * sx, 2)) / 2.0);

    for (const CElementRef& ref : m_refs) {
        std::vector<std::unique_ptr<CContour>> got;
        Box element;
        int32_t elementWidth = 1;
        bool transformed = true;
        bool record = false;
        OutlineRecord outline;
        switch (ref.m_kindIndex) {
        case ElementKind::Shape:
        case ElementKind::EffectShape: {
            CShapeElement* shape = m ? m->FindShape(ref.m_elementId) : nullptr;
            if (!shape)
                continue;
            shape->BuildContours(got, elementWidth, m);
            // The mark of the first contour decides for the whole shape: if it is set, all
            // contours of the shape get one fresh number, which keeps them apart from the groups
            // of other references.
            if (!got.empty() && got.front()->m_groupMark != 0) {
                ++groupCounter;
                for (auto& contour : got)
                    contour->m_groupMark = groupCounter;
            }
            element = {shape->m_left + m_positionX, shape->m_top + m_positionY, shape->m_right + m_positionX,
                       shape->m_bottom + m_positionY};
            record = true;
            break;
        }
        case ElementKind::Group:
        case ElementKind::Button:
        case ElementKind::MovieClip:
        case ElementKind::Graphic: {
            CTimeline* timeline =
                m ? m->FindTimelineOfKind(IndexToTimelineKind(ref.m_kindIndex), ref.m_elementId) : nullptr;
            if (!timeline)
                continue;
            // The symbol's content is placed by the symbol's own corner, as the built movie places it (the
            // instance's origin, which an import or a merge may have set elsewhere, only steers tweens).
            const CPoint2D corner = StageCorner(*timeline, *m);
            // When this returns false the element box stays empty, so the symbol has no say in the
            // size or the stroke width, though any contours it gave are still appended.
            double bounds[4] = {};
            if (timeline->CopyFrameOutlines(got, bounds, elementWidth, outline.m_nested, movie, corner.x, corner.y))
                element = {bounds[0] + m_positionX, bounds[1] + m_positionY, bounds[2] + m_positionX,
                           bounds[3] + m_positionY};
            // Equal group numbers stay equal, and every group gets a number of its own.
            std::map<int32_t, int32_t> renumbered;
            // With the counter at 2, the marks 5, 5, 0, 9 become 3, 3, 0, 4. Zero means no group
            // and is left alone.
            for (auto& contour : got) {
                if (contour->m_groupMark == 0)
                    continue;
                auto [it, added] = renumbered.try_emplace(contour->m_groupMark, groupCounter + 1);
                if (added)
                    ++groupCounter;
                contour->m_groupMark = it->second;
            }
            record = true;
            break;
        }
        case ElementKind::Text: {
            const CTextElement* text = m ? m->FindLibraryObject(ref.m_elementId) : nullptr;
            if (!text)
                continue;
            // Counts skipped line breaks and spaces too, so the number is the run's place in the
            // text: the runs "a", " ", "b" give 1 and 3.
            int32_t position = 0;
            for (const auto& run : text->m_runs) {
                ++position;
                if (run->IsLineBreak() || run->m_char[0] == ' ')
                    continue;
                // A run may add several contours or none; the old size marks off the ones that are
                // its own.
                const size_t before = got.size();
                run->ToContours(got);
                for (size_t k = before; k < got.size(); ++k)
                    got[k]->m_runPosition = position;
            }
            // A bordered edit text without characters to draw (an empty input field) still shows its
            // frame: a contour without edges carries it, as the first glyph would.
            const bool framed = text->m_option2 == 1 && (text->m_runs.empty() ? text->m_textType != TextType::Static
                                                                              : text->m_runs.front()->m_wholeText != 0);
            if (framed && got.empty())
                got.push_back(std::make_unique<CContour>());
            // There is a first contour by now, because the line above adds one for an empty frame.
            // The loop below then marks that one as text as well.
            if (framed)
                got.front()->m_textBoxFlag = 1;
            for (auto& contour : got)
                contour->m_kind = CContour::kText;
            element = {text->m_left + m_positionX, text->m_top + m_positionY, text->m_right + m_positionX,
                       text->m_bottom + m_positionY};
            record = true;
            break;
        }
        case ElementKind::Sound:
        case ElementKind::Image: {
            // A sound or picture has no outline, so one contour with its kind and element id
            // stands for it. It gets no box, matrix, stroke factor or record, but a colour
            // transform still applies.
            auto placeholder = std::make_unique<CContour>();
            placeholder->m_kind = ref.m_kindIndex;
            placeholder->m_elementId = ref.m_elementId;
            got.push_back(std::move(placeholder));
            transformed = false;
            break;
        }
        default:
            continue;
        }
        // The width changes hands only when the box grows: after a box from 0 to 10 with width 2,
        // one inside it with width 6 leaves 2 as the result.
        if (!element.IsEmpty() && box.Extend(element))
            strokeWidth = elementWidth;
        for (auto& contour : got) {
            // Each contour gets a copy of its own, put at the head of its chain, in front of the
            // transforms it brought along from nested symbols.
            if (m_colourOn) {
                auto t = std::make_unique<CColorTransform>();
                const InstanceColour& c = *m_colour;
                t->m_redMultiply = c.m_redMultiply;
                t->m_greenMultiply = c.m_greenMultiply;
                t->m_blueMultiply = c.m_blueMultiply;
                t->m_alphaMultiply = c.m_alphaMultiply;
                t->m_redAdd = c.m_redAdd;
                t->m_greenAdd = c.m_greenAdd;
                t->m_blueAdd = c.m_blueAdd;
                t->m_alphaAdd = c.m_alphaAdd;
                t->m_tintAmount = c.m_tintAmount;
                t->m_next = std::move(contour->m_colorTransforms);
                contour->m_colorTransforms = std::move(t);
            }
            if (transformed) {
                if (!transform.IsIdentity())
                    contour->Transform(transform);
                if (widthFactor != 1.0)
                    contour->m_lineStyle.m_width = float(contour->m_lineStyle.m_width * widthFactor);
            }
        }
        // Taken before AppendAll empties the list. The addresses stay good, since handing over a
        // unique_ptr does not move the contour itself.
        if (!got.empty()) {
            outline.m_first = got.front().get();
            outline.m_last = got.back().get();
        }
        set.AppendAll(got);
        if (record)
            m_outline.Edit().m_outlineRecords.push_back(std::move(outline));
    }

    // Without any measured element the box shrinks to the position, which gives zero bounds
    // instead of infinities.
    if (box.IsEmpty())
        box = {m_positionX, m_positionY, m_positionX, m_positionY};
    // Takes off the position that was added to each element's box, so the bounds are in the
    // elements' own space, before scale and turn.
    const double minX = box.left - m_positionX, minY = box.top - m_positionY;
    const double maxX = box.right - m_positionX, maxY = box.bottom - m_positionY;
    InstanceBox measured;
    measured.m_boundsMin = CPoint2D(minX, minY);
    measured.m_boundsMax = CPoint2D(maxX, maxY);
    // Goes round the box from its minimum corner. Bounds from (0, 0) to (10, 20) at scale 2 by 1,
    // not turned, give (0, 0), (20, 0), (20, 20), (0, 20).
    const double xs[4] = {minX, maxX, maxX, minX}, ys[4] = {minY, minY, maxY, maxY};
    for (int k = 0; k < 4; ++k) {
        double x = xs[k] * m_scaleX, y = ys[k] * m_scaleY;
        if (turned)
            RotatePoint(x, y, m_a, m_c, m_b, m_d);
        measured.m_cornerX[k] = x;
        measured.m_cornerY[k] = y;
    }
    m_box.KeepUnlessDefaults(measured);
    return strokeWidth;
}
