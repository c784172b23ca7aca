// The library and symbol operations over a large movie: DeleteUnusedShapes (run by every cut, group and
// delete), renaming a symbol placed in every keyframe, and Break Apart of a group of 2,000 shapes.
#include "bench/bench_timing.h"
#include "editor/stage/operations/library_ops.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <cstdio>
#include <memory>

namespace {

// Builds one movie in memory and times editor operations on it, one after another. The operations
// are handed no movie, so BuildMovie registers the new one with the editor state before filling
// it. Every step works on what the step before left behind: the first deletion uses up the
// unplaced shapes, the repeated one measures the scan alone, and the group for Break Apart is
// added after that.
constexpr int kKeyframes = 500;
constexpr int kShapesPerKeyframe = 4;

// The outline is left empty; only the bounds are set, ten units square around the origin. The
// movie takes ownership and the returned id is what instances refer to.
int32_t AddShape(CMovieModel& movie) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_left = shape->m_top = -5;
    shape->m_right = shape->m_bottom = 5;
    return movie.AddShape(std::move(shape));
}

// The frame takes ownership of the instance, so the returned pointer is only borrowed. The
// reference is a pair of kind and id, which lets the same helper place shapes, clips and groups.
CInstance* Place(CMovieModel& movie, CFrame& frame, int32_t kind, int32_t id, double x, double y) {
    auto instance = std::make_unique<CInstance>();
    instance->m_refs.emplace_back(kind, id);
    instance->m_positionX = x;
    instance->m_positionY = y;
    return frame.AddInstance(std::move(instance), movie);
}

// One scene layer of 500 keyframes with four used shapes and a clip each, and as many shapes unused.
std::unique_ptr<CMovieModel> BuildMovie(int32_t& clipItem) {
    auto movie = std::make_unique<CMovieModel>();
    CTimeline* scene = movie->CreateScene("");
    movie->SetCurrentTimelineRef(scene);
    GetEditorState().SetMovie(movie.get());
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "Clip");
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = "Clip";
    // The caller gets the id of the library item, not that of the clip's timeline, because the
    // rename is addressed to the item.
    clipItem = movie->AssignSymbolName(std::move(item));
    CLayer* layer = scene->m_layers.front().get();
    layer->AddFrame(kKeyframes);
    for (int n = 1; n <= kKeyframes; ++n) {
        layer->InsertKeyframe(n, 0);
        CFrame* frame = layer->GetFrame(n);
        for (int k = 0; k < kShapesPerKeyframe; ++k) {
            Place(*movie, *frame, ElementKind::Shape, AddShape(*movie), k * 10, 0);
            // No instance refers to this second shape, so it is one that the deletion has to find.
            // Over 500 keyframes that makes 2,000 placed and 2,000 unplaced shapes.
            AddShape(*movie);
        }
        Place(*movie, *frame, ElementKind::MovieClip, clip->m_id, 0, 0);
    }
    return movie;
}

} // namespace

int main() {
    int32_t clipItem = 0;
    std::unique_ptr<CMovieModel> movie = BuildMovie(clipItem);
    // Taken before the timing because the deletion shrinks this table.
    const size_t before = movie->m_shapes.size();
    // One run only: a second would find the unused shapes already gone and time a different case.
    const double deleteMs = bench::MedianMs(1, [] { DeleteUnusedShapes(); });
    std::printf("%-46s %8.2f ms  (%zu shapes to %zu over %d keyframes)\n", "DeleteUnusedShapes", deleteMs, before,
                movie->m_shapes.size(), kKeyframes);
    const double again = bench::MedianMs(5, [] { DeleteUnusedShapes(); });
    std::printf("%-46s %8.2f ms  (nothing left to drop)\n", "DeleteUnusedShapes, all used", again);

    int round = 0;
    // The counter gives every run a new name, "Clip 1", then "Clip 2", so no run asks for the name
    // the symbol already has.
    const double renameMs =
        bench::MedianMs(5, [&] { RenameLibraryItem(clipItem, ElementKind::MovieClip, "Clip " + std::to_string(++round)); });
    std::printf("%-46s %8.2f ms  (%d keyframe instances)\n", "RenameLibraryItem", renameMs, kKeyframes);

    // A group of 2,000 shapes on the scene's layer, broken apart onto 2,000 layers.
    CTimeline* group = movie->CreateTimeline(TimelineKind::Group, "Group");
    CFrame* inside = group->m_layers.front()->GetFrame(1);
    const int count = kKeyframes * kShapesPerKeyframe;
    // Lays the shapes out in 50 columns and 40 rows, one unit apart: k = 1999 lands at 2049, 2039.
    for (int k = 0; k < count; ++k)
        Place(*movie, *inside, ElementKind::Shape, AddShape(*movie), 2000 + k % 50, 2000 + k / 50);
    CTimeline* scene = movie->m_scenes.front().get();
    CLayer* layer = scene->CreateLayer("", 1, true);
    CInstance* instance = Place(*movie, *layer->GetFrame(1), ElementKind::Group, group->m_id, 100, 100);
    CSelectionItem entry;
    // A selection entry names its instance by layer id, frame number and instance id rather than
    // by pointer, so all three must match the placement above.
    entry.m_layerId = layer->m_id;
    entry.m_frameNumber = 1;
    entry.m_instanceId = instance->m_instanceId;
    scene->m_selection = {entry};
    std::vector<int32_t> layers, frames, ids;
    // Breaking apart uses up the selected group, so this too can be timed only once per movie.
    const double breakMs = bench::MedianMs(1, [&] { BreakApartSelection(layers, frames, ids); });
    std::printf("%-46s %8.2f ms  (%zu layers made)\n", "BreakApartSelection, group of 2,000 shapes", breakMs,
                layers.size());
    // The editor state was given a raw pointer to the movie, which is destroyed when main returns.
    GetEditorState().Clear();
    return 0;
}
