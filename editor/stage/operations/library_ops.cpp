/*
 * Deletes items of the current movie's library, drops shapes that no keyframe shows, and edits the
 * folder tree. DeleteLibraryItem picks a route by item type, and each route looks for uses of the
 * item in the movie before removing it. Symbols, text and images that are still used stop the
 * deletion with a warning, while a sound is first taken out of the keyframes that play it. The
 * searches through frames share ForEachLayer. The panes are told after the model has changed, so
 * that they read the new state.
 */
#include "editor/stage/operations/library_ops.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/stage_strings.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace {

// The visitor gets each layer by a non-const reference, so it may edit frames, but it must not add
// or remove layers or timelines, since the loops run over the live lists. Its result is ignored,
// so a visitor cannot end the walk early.
template <typename Visit> void ForEachLayer(CMovieModel& movie, Visit visit) {
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                visit(*layer);
}

// Some frame of some timeline holds an instance of the element.
bool IsPlaced(CMovieModel& movie, int32_t kindIndex, int32_t elementId) {
    bool placed = false;
    ForEachLayer(movie, [&](const CLayer& layer) {
        // Plain frames are searched as well as keyframes. After the first hit, || skips the
        // remaining ShowsElement calls, though the walk itself runs on.
        for (const auto& frame : layer.m_frames)
            for (const auto& instance : frame->m_instances)
                placed = placed || instance->ShowsElement(kindIndex, elementId);
    });
    return placed;
}

// With only an OK button the box asks nothing: the callers return right after it and the item
// stays.
void ShowDeleteWarning(std::string_view pattern, const std::string& name) {
    quarnel::ShowMessage(StageStrings::FormatText(pattern, name), quarnel::MessageKind::Warning,
                         quarnel::MessageButtons::Ok, std::string(StageStrings::kDeleteSymbolCaption));
}

// The symbol's timeline leaves the edit path; when it ended the path the timeline before it is edited
// again.
void TakeOutOfEditPath(CMovieModel& movie, int32_t timelineId) {
    std::vector<CTimeline*> path = movie.GetEditPath();
    auto at = std::find_if(path.begin(), path.end(), [&](const CTimeline* t) { return t->m_id == timelineId; });
    if (at == path.end())
        return;
    // Worked out before the erase, which invalidates the iterator. With the path scene, A, B,
    // deleting B makes A current; deleting A leaves scene, B and the current timeline untouched.
    const bool last = at + 1 == path.end();
    path.erase(at);
    movie.SetEditPath(path);
    if (!last || path.empty())
        return;
    movie.SetCurrentTimelineRef(path.back());
    ClearTimelineSelection();
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
}

void DeleteSymbolOrText(CMovieModel& movie, int32_t itemId, int32_t itemType) {
    const CInstance* item = movie.FindLibraryItem(itemId);
    if (!item)
        return;
    // Copied out while the item exists: itemId names the library entry, elementId the timeline or
    // text behind it, and both are needed below.
    const int32_t kind = item->FirstKind(), elementId = item->FirstElementId();
    if (IsPlaced(movie, kind, elementId)) {
        ShowDeleteWarning(StageStrings::kSymbolInUse, item->m_libraryName);
        return;
    }
    if (itemType == ElementKind::Text) {
        movie.RemoveLibraryObject(elementId);
    } else {
        // Must come before DeleteTimeline: the edit path holds plain pointers, and the search
        // reads m_id through them.
        TakeOutOfEditPath(movie, elementId);
        movie.DeleteTimeline(elementId);
    }
    movie.RemoveLibraryItem(itemId);
    RefreshLibraryPanel();
}

void DeleteSound(CMovieModel& movie, int32_t soundId) {
    bool changed = false;
    ForEachLayer(movie, [&](CLayer& layer) {
        bool layerChanged = false;
        for (const auto& frame : layer.m_frames)
            if (frame->IsKeyframe() && frame->UsesSound(soundId)) {
                frame->m_sound = CFrameSound();
                layerChanged = true;
            }
        // Once per layer, after all its keyframes are reset, and only where one of them played the
        // sound.
        if (layerChanged) {
            layer.RefreshSpans();
            changed = true;
        }
    });
    if (changed)
        ShowFrameProperties();
    movie.RemoveSound(soundId);
    RefreshLibraryPanel();
    if (changed) {
        RedrawLayerList();
        RedrawTimeline();
    }
}

// A style can be used by the shape as a whole or by a single fill region, so both places are
// checked.
bool ShapeFillsWith(const CShapeElement& shape, int32_t fillStyleId) {
    if (shape.m_fillStyleId == fillStyleId)
        return true;
    return std::any_of(shape.m_regions.begin(), shape.m_regions.end(),
                       [&](const CFillRegion& region) { return region.m_fillStyleRef == fillStyleId; });
}

void DeleteImage(CMovieModel& movie, int32_t imageId) {
    CBitmapElement* image = movie.FindImage(imageId);
    if (!image)
        return;
    // The ids first: removing an unused style changes the table.
    std::vector<int32_t> bitmapFills;
    // The sign of the reference is ignored: both 7 and -7 point to image 7.
    for (const auto& style : movie.m_fillStyles.GetStyles())
        if (style->m_type == FillType::Bitmap && std::abs(style->m_bitmapRef) == imageId)
            bitmapFills.push_back(style->m_id);
    for (const int32_t id : bitmapFills) {
        if (std::any_of(movie.m_shapes.begin(), movie.m_shapes.end(),
                        [&](const auto& shape) { return ShapeFillsWith(*shape, id); })) {
            ShowDeleteWarning(StageStrings::kImageUsedAsFill, image->m_name);
            return;
        }
        movie.RemoveFillStyleIfUnused(id);
    }
    // Looked up before the removal, because the pane drops its own entry by the position the image
    // had.
    const int index = movie.GetImageIndex(imageId);
    movie.RemoveImage(imageId);
    if (IShapePane* pane = GetMoviePane(&IMainFrame::GetShapePane))
        pane->OnImageDeleted(index);
    RefreshLibraryPanel();
}

} // namespace

void DeleteLibraryItem(int32_t itemId, int32_t itemType) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    switch (itemType) {
    case ElementKind::Group:
    case ElementKind::Button:
    case ElementKind::MovieClip:
    case ElementKind::Graphic:
    case ElementKind::Text:
        DeleteSymbolOrText(*movie, itemId, itemType);
        break;
    case ElementKind::Sound:
        DeleteSound(*movie, itemId);
        break;
    case ElementKind::Image:
        DeleteImage(*movie, itemId);
        break;
    default:
        break;
    }
}

void DeleteUnusedShapes() {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // The shapes the keyframes show, gathered in one pass rather than searched for each shape.
    std::unordered_set<int32_t> used;
    // Shape ids count only under the two shape kinds. With shapes 3, 5 and 8, a keyframe instance
    // referring to shape 3, effect shape 8 and sound 5 keeps 3 and 8, and shape 5 is dropped.
    ForEachLayer(*movie, [&](const CLayer& layer) {
        for (const auto& frame : layer.m_frames)
            if (frame->IsKeyframe())
                for (const auto& instance : frame->m_instances)
                    for (const CElementRef& ref : instance->m_refs)
                        // A motion path shows its shape as an effect shape: that shape is in use too.
                        if (ref.m_kindIndex == ElementKind::Shape || ref.m_kindIndex == ElementKind::EffectShape)
                            used.insert(ref.m_elementId);
    });
    std::erase_if(movie->m_shapes, [&](const auto& shape) { return !used.contains(shape->m_id); });
}

CLibraryFolder* AddLibraryFolder(std::unique_ptr<CLibraryFolder> folder, CLibraryFolder* parent) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !folder)
        return nullptr;
    // Taken before the move, which leaves folder null. The caller gets a plain pointer without
    // ownership.
    CLibraryFolder* added = folder.get();
    movie->AddFolder(std::move(folder), parent);
    RefreshLibraryPanel();
    return added;
}

void DeleteLibraryFolder(CLibraryFolder* folder) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie || !folder)
        return;
    movie->DeleteFolder(folder);
    RefreshLibraryPanel();
}

// Unlike adding or deleting a folder, this does not refresh the library panel.
void MoveLibraryFolder(CLibraryFolder* folder, CLibraryFolder* newParent) {
    if (CMovieModel* movie = GetCurrentMovie())
        movie->MoveFolder(folder, newParent);
}
