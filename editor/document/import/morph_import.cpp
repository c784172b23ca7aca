// Morph shapes from a parsed SWF movie: the shape at each ratio the placements show, as a graphic.
#include "editor/document/import/swf_importer.h"

#include "model/movie_model.h"
#include "swf/model/morph_shape.h"
#include "swf/model/movie_clip.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/morph_shape_tags.h"
#include "swf/tags/place_object_tags.h"

#include <algorithm>
#include <cmath>
#include <set>

using SWFMovieData::CMorphShape;
using SWFMovieData::CShape;

namespace {

// Computed in double, so b - a cannot overflow; halves round away from zero, so 100 to 201 at t =
// 0.5 gives 150.5 and then 151.
int32_t Mix(int32_t a, int32_t b, double t) {
    return int32_t(std::lround(a + (double(b) - a) * t));
}

uint8_t Mix(uint8_t a, uint8_t b, double t) {
    return uint8_t(std::clamp<long>(std::lround(a + (double(b) - a) * t), 0, 255));
}

uint16_t Mix(uint16_t a, uint16_t b, double t) {
    return uint16_t(std::clamp<long>(std::lround(a + (double(b) - a) * t), 0, 65535));
}

float Mix(float a, float b, double t) {
    return float(a + (double(b) - a) * t);
}

// Mixes the fields one by one, not as angle and scale: a half turn, with scaleX going from 1 to
// -1, passes through 0 at t = 0.5. Decompose runs last, on the finished fields.
MatrixRecord Mix(const MatrixRecord& a, const MatrixRecord& b, double t) {
    MatrixRecord m;
    m.scaleX = Mix(a.scaleX, b.scaleX, t);
    m.rotateSkew0 = Mix(a.rotateSkew0, b.rotateSkew0, t);
    m.rotateSkew1 = Mix(a.rotateSkew1, b.rotateSkew1, t);
    m.scaleY = Mix(a.scaleY, b.scaleY, t);
    m.translateX = Mix(a.translateX, b.translateX, t);
    m.translateY = Mix(a.translateY, b.translateY, t);
    m.Decompose();
    return m;
}

// The shape the morph shows at the ratio (0 its start, 65535 its end): styles and points of the start and
// the end shape taken by index and mixed, as a player draws it. A morph whose two shapes do not pair point
// by point shows its start.
std::unique_ptr<CShape> ShapeAtRatio(const CMorphShape& morph, uint16_t ratio) {
    // The start shape must exist; BuildMorphGraphics checks that first. The result begins with the
    // start's styles and points, so each early return below hands back the plain start shape.
    const CShape& start = *morph.m_startShape;
    auto made = std::make_unique<CShape>();
    CShape& out = *made;
    out.m_fillStyles = start.m_fillStyles;
    out.m_lineStyles = start.m_lineStyles;
    out.m_styleSets = start.m_styleSets;
    out.m_points = start.m_points;
    const auto* tag = dynamic_cast<const CMorphShapeTagBase*>(morph.GetDefinition());
    if (tag)
        out.m_bounds = tag->m_startBounds;
    const CShape* end = morph.m_endShape.get();
    if (ratio == 0 || !end || end->m_points.size() != start.m_points.size())
        return made;
    // A curve's control point can only be mixed with another control point. The pairs are all
    // tested before the first is changed, so a mismatch never leaves a half-mixed shape.
    for (size_t k = 0; k < start.m_points.size(); ++k)
        if ((start.m_points[k].flags & SWFMovieData::ShapePoint::kControl) !=
            (end->m_points[k].flags & SWFMovieData::ShapePoint::kControl))
            return made;
    const double t = ratio / 65535.0;
    // Only the coordinates move; flags and style set numbers stay those of the start, so the edges
    // keep its order and styles.
    for (size_t k = 0; k < out.m_points.size(); ++k) {
        out.m_points[k].x = Mix(start.m_points[k].x, end->m_points[k].x, t);
        out.m_points[k].y = Mix(start.m_points[k].y, end->m_points[k].y, t);
    }
    // Styles pair by index up to the end of the shorter list; further ones of the start keep their
    // values. Until a field is overwritten, f still holds the start's value for it.
    for (size_t k = 0; k < out.m_fillStyles.size() && k < end->m_fillStyles.size(); ++k) {
        SWFMovieData::FillStyleRecord& f = out.m_fillStyles[k];
        const SWFMovieData::FillStyleRecord& e = end->m_fillStyles[k];
        f.red = Mix(f.red, e.red, t);
        f.green = Mix(f.green, e.green, t);
        f.blue = Mix(f.blue, e.blue, t);
        f.alpha = Mix(f.alpha, e.alpha, t);
        f.matrix = Mix(f.matrix, e.matrix, t);
        for (size_t s = 0; s < f.gradient.stops.size() && s < e.gradient.stops.size(); ++s) {
            GradientStop& stop = f.gradient.stops[s];
            const GradientStop& to = e.gradient.stops[s];
            stop = {Mix(stop.ratio, to.ratio, t), Mix(stop.red, to.red, t), Mix(stop.green, to.green, t),
                    Mix(stop.blue, to.blue, t), Mix(stop.alpha, to.alpha, t)};
        }
    }
    for (size_t k = 0; k < out.m_lineStyles.size() && k < end->m_lineStyles.size(); ++k) {
        SWFMovieData::LineStyleRecord& l = out.m_lineStyles[k];
        const SWFMovieData::LineStyleRecord& e = end->m_lineStyles[k];
        l = {Mix(l.width, e.width, t), Mix(l.red, e.red, t), Mix(l.green, e.green, t), Mix(l.blue, e.blue, t),
             Mix(l.alpha, e.alpha, t)};
    }
    if (tag) {
        const BoundsRecord& a = tag->m_startBounds;
        const BoundsRecord& b = tag->m_endBounds;
        out.m_bounds = BoundsRecord{Mix(a.xMin, b.xMin, t), Mix(a.xMax, b.xMax, t), Mix(a.yMin, b.yMin, t),
                                    Mix(a.yMax, b.yMax, t)};
    }
    return made;
}

} // namespace

// Fills m_morphRatios by replaying the display list of each scene and movie clip frame by frame.
// It has to run before BuildMorphGraphics, which makes graphics just for ratio 0 and the ratios
// found here.
void CSwfImporter::CollectMorphRatios() {
    const auto isMorph = [this](int32_t id) {
        const SWFMovieData::CSymbol* symbol = SymbolAt(id);
        return symbol && symbol->GetKind() == SWFMovieData::kMorphShape;
    };
    const auto collect = [&](const SWFMovieData::CMovieClip& clip) {
        // What each depth shows and at which ratio; a move without a ratio keeps the ratio.
        std::map<int32_t, MorphRatio> shown;
        std::vector<MorphRatio> found;
        for (size_t k = 0; k < clip.m_frameTagContexts.size(); ++k) {
            if (!clip.m_frameTagContexts[k])
                continue;
            const int32_t frame = int32_t(k) + 1;
            for (const auto& tag : clip.m_frameTagContexts[k]->m_displayListTags) {
                if (const auto* removal = dynamic_cast<const CRemoveObjectTagBase*>(tag.get())) {
                    shown.erase(removal->m_depth);
                    continue;
                }
                const auto* place = dynamic_cast<const CPlaceObjectTagBase*>(tag.get());
                if (!place)
                    continue;
                MorphRatio& state = shown[place->m_depth];
                if (place->m_hasCharacter) {
                    // A new character starts again at ratio 0. One that is not a morph is stored
                    // as 0, so that later moves at its depth are passed over.
                    state = {frame, place->m_depth, isMorph(place->m_characterId) ? place->m_characterId : 0, 0};
                } else if (!place->m_move) {
                    continue;
                }
                if (state.morph == 0)
                    continue;
                if (place->m_hasRatio)
                    state.ratio = place->m_ratio;
                state.frame = frame;
                // Morph 7 placed at depth 3 in frame 1 and moved in frame 5 with ratio 32768 gives
                // the entries (1, 3, 7, 0) and (5, 3, 7, 32768). Entries come out in frame order,
                // which MorphGraphicAt relies on to stop early.
                found.push_back(state);
            }
        }
        if (!found.empty())
            m_morphRatios[&clip] = std::move(found);
    };
    if (!m_swfMovie)
        return;
    for (const auto& scene : m_swfMovie->m_scenes)
        collect(*scene);
    for (const auto& symbol : m_swfMovie->m_property->m_symbols)
        if (symbol && symbol->GetKind() == SWFMovieData::kMovieClip)
            collect(static_cast<const SWFMovieData::CMovieClip&>(*symbol));
}

void CSwfImporter::BuildMorphGraphics(const CMorphShape& morph, int32_t id) {
    if (!morph.m_startShape)
        return;
    // Ratio 0 is in the set from the outset, so the morph's own id gets a graphic even when no
    // placement shows the start; the set also drops ratios found twice.
    std::set<uint16_t> ratios = {0};
    for (const auto& [clip, list] : m_morphRatios)
        for (const MorphRatio& r : list)
            if (r.morph == id)
                ratios.insert(r.ratio);
    for (uint16_t ratio : ratios) {
        const std::unique_ptr<CShape> shape = ShapeAtRatio(morph, ratio);
        ShapeSections sections = BuildShapeSections(*shape);
        // The start takes the morph's id; each further ratio an id after the symbols'.
        const int32_t graphic = ratio == 0 ? id : ++m_elementCount;
        // AddShapeElement draws on the same m_elementCount, so the graphic's id must be taken
        // before this call: with the count at 20, a further ratio's graphic gets 21 and its first
        // element 22.
        BuildShapeGraphic(sections, *shape, graphic);
        m_morphGraphics[{id, ratio}] = graphic;
    }
}

// The last entry at or before the frame for this depth and morph decides the ratio: after changes
// in frames 1 and 5, frame 4 still shows the first and frame 6 the second.
int32_t CSwfImporter::MorphGraphicAt(int32_t id, int32_t depth, int32_t frame) const {
    uint16_t ratio = 0;
    if (m_timelineMorphRatios)
        for (const MorphRatio& r : *m_timelineMorphRatios) {
            if (r.frame > frame)
                break;
            if (r.depth == depth && r.morph == id)
                ratio = r.ratio;
        }
    // A ratio without a graphic of its own falls back to the morph's id, which stands for the
    // start shape.
    const auto found = m_morphGraphics.find({id, ratio});
    return found != m_morphGraphics.end() ? found->second : id;
}
