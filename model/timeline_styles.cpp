// The editor's current stroke and fill applied to the selected objects of a timeline.
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/timeline.h"

namespace {

// Each entry's object must be the first instance of its layer (what the stage shows of the layer); the walk
// stops at one that is not. Entries on effect layers are passed over.
template <typename Apply> void ForEachSelectedObject(CTimeline& timeline, Apply apply) {
    for (const CSelectionItem& entry : timeline.m_selection) {
        CLayer* layer = timeline.FindLayer(entry.m_layerId);
        if (layer && layer->m_kind == LayerKind::Effect)
            continue;
        CInstance* first = layer ? layer->GetFirstElement() : nullptr;
        if (!first || first->m_instanceId != entry.m_instanceId)
            return;
        first->InvalidateContours();
        apply(*first);
    }
}

} // namespace

void CTimeline::ApplyStrokeToSelection() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    bool found = false;
    int32_t stroke = 0;
    ForEachSelectedObject(*this, [&](CInstance& instance) {
        for (const CElementRef& ref : instance.m_refs) {
            CShapeElement* shape = ref.m_kindIndex == ElementKind::Shape ? movie->FindShape(ref.m_elementId) : nullptr;
            if (!shape)
                continue;
            if (!found) { // the style joins the table only when a shape takes it
                stroke = FindCurrentStrokeStyle();
                found = true;
            }
            const int32_t old = shape->m_lineStyleId;
            shape->m_lineStyleId = stroke;
            if (old != stroke)
                movie->RemoveLineStyleIfUnused(old);
        }
    });
}

void CTimeline::ApplyFillToSelection() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    bool found = false;
    int32_t fill = 0;
    auto currentFill = [&] {
        if (!found) {
            fill = FindCurrentFillStyle();
            found = true;
        }
        return fill;
    };
    ForEachSelectedObject(*this, [&](CInstance& instance) {
        for (const CElementRef& ref : instance.m_refs) {
            if (ref.m_kindIndex == ElementKind::Shape) {
                CShapeElement* shape = movie->FindShape(ref.m_elementId);
                if (!shape)
                    continue;
                const int32_t f = currentFill();
                const int32_t old = shape->m_fillStyleId;
                if (old != f) {
                    // Only a closed outline takes a fill; any shape can lose it.
                    if (f == 0)
                        shape->m_fillStyleId = 0;
                    else if (!shape->m_regions.empty() && shape->m_regions.front().m_closed)
                        shape->m_fillStyleId = f;
                    shape->UpdateBitmapFillOrigin();
                    if (shape->m_fillStyleId != old)
                        movie->RemoveFillStyleIfUnused(old);
                }
                InvalidateShapeUsers(shape->m_id);
            } else if (ref.m_kindIndex == ElementKind::Text) {
                CTextElement* text = movie->FindLibraryObject(ref.m_elementId);
                const int32_t f = text ? currentFill() : 0;
                const CFillStyle* style = f ? movie->m_fillStyles.GetFillStyle(f) : nullptr;
                if (!style || style->m_type != FillType::Solid)
                    continue;
                for (auto& run : text->m_runs) {
                    run->m_colour = static_cast<int32_t>(GetCurrentFillColour() & 0xFFFFFF);
                    run->m_opacity = GetCurrentFillAlpha();
                }
                InvalidateTextUsers(text->m_id);
            }
        }
    });
}
