// Stores and loads a whole generated movie of about 50 MB (scenes and movie clips with layers, keyframes,
// placed instances with effects, shapes with curved outlines, style tables, library items and folders)
// through the byte archive into a file, and prints the throughput of each direction.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "bench/bench_timing.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Generates a movie, stores it to a temporary file and loads it back as a second movie, timing
// both directions. The shapes come first, then a clip that places them, then six scenes that place
// both the clip and the shapes, since an instance refers to its target by id. MakeShape supplies
// the outlines and a fill style per shape, and FillTimeline serves the clip and the scenes alike.
// The closing figures count the loaded movie, not the generated one.
std::unique_ptr<CShapeElement> MakeShape(CMovieModel& movie, int n) {
    auto shape = std::make_unique<CShapeElement>();
    // The product wraps at 32 bits, and because the multiplier is odd, different n give different
    // values: 1 gives 2654435761 and 2 gives 1013904226.
    shape->m_fillStyleId = movie.m_fillStyles.AddSolidFill(static_cast<uint32_t>(n * 2654435761u), 100);
    shape->m_lineStyleId = 1;
    shape->m_right = shape->m_bottom = 100;
    for (int r = 0; r < 4; ++r) {
        CFillRegion region;
        region.m_start = CPoint2D(r, r);
        region.m_closed = 1;
        for (int p = 0; p < 40; ++p) {
            CPathPoint point;
            // The flag alternates from point to point, so half of the 40 points carry 0 and half
            // carry 1. The control point is filled in either way.
            point.m_straight = static_cast<uint8_t>(p % 2);
            point.m_control = CPoint2D(p * 1.5, r * 2.25);
            point.m_end = CPoint2D(p * 2.0, r * 3.0 + p);
            region.m_points.push_back(point);
        }
        shape->m_regions.push_back(std::move(region));
    }
    return shape;
}

// Replaces the content of the timeline's first layer and adds the others. A clipId of 0 means that
// no clip is placed, which is how the clip itself is filled without containing itself.
void FillTimeline(CMovieModel& movie, CTimeline* timeline, int layers, int frames, int32_t clipId) {
    for (int l = 0; l < layers; ++l) {
        CLayer* layer = l == 0 ? timeline->m_layers.front().get() : timeline->CreateLayer("", 0, true);
        layer->m_frames.clear();
        for (int f = 0; f < frames; ++f) {
            CFrame* frame = layer->InsertFrame(f + 1);
            frame->m_keyWord = 1;
            if (f % 10 == 0)
                frame->m_script = "gotoAndPlay(\"start\");";
            if (f % 25 == 0)
                frame->m_sound.Set(1, CFrameSound::Event, 2, CFrameSound::FadeIn);
            for (int i = 0; i < 3; ++i) {
                auto inst = std::make_unique<CInstance>();
                // The first instance of a frame is the clip if there is one; the rest are shapes
                // with ids starting at 1. The remainder keeps the id within the 2,000 shapes made:
                // f = 99 and i = 2 give 102.
                inst->m_refs.emplace_back(i == 0 && clipId ? ElementKind::MovieClip : ElementKind::Shape,
                                          i == 0 && clipId ? clipId : 1 + (f + i) % 2000);
                inst->SetInstanceName("item" + std::to_string(i));
                inst->m_positionX = f * 1.5;
                if (f % 20 == 0 && i == 0) {
                    EffectEntry effect;
                    // Frame numbers start at 1 while f starts at 0, so f = 20 gives an effect over
                    // frames 21 to 30. The last one ends at frame 50 in the clip and at 90 in a
                    // scene, inside the timeline.
                    effect.m_startFrame = f + 1;
                    effect.m_endFrame = f + 10;
                    effect.m_name = "Fly In";
                    effect.m_params.SetEffect(CEffectInf::Entrance, 3);
                    inst->m_effects.push_back(std::move(effect));
                }
                frame->AddInstance(std::move(inst), movie);
            }
        }
        layer->RenumberFrames();
    }
}

} // namespace

int main() {
    CMovieModel movie;
    GetEditorState().SetMovie(&movie);
    for (int s = 0; s < 2000; ++s)
        movie.AddShape(MakeShape(movie, s));
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
    FillTimeline(movie, clip, 20, 50, 0);
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    movie.AssignSymbolName(std::move(item));
    for (int s = 0; s < 6; ++s)
        FillTimeline(movie, movie.CreateScene(""), 50, 100, clip->m_id);
    for (int f = 0; f < 100; ++f) {
        auto folder = movie.NewFolder();
        // The first ten folders have no parent; the other ninety are spread over them, nine each,
        // so folder 37 goes under child 7. The lookup needs those ten to be in the root already.
        // The cast is there because the children are reached through a const view.
        CLibraryFolder* parent =
            f < 10 ? nullptr : const_cast<CLibraryFolder*>(movie.m_folderRoot.GetChildren()[f % 10].get());
        folder->m_parentId = parent ? parent->m_id : 0;
        movie.AddFolder(std::move(folder), parent);
    }

    auto path = std::filesystem::temp_directory_path() / ("quarnel_bench_movie_" + std::to_string(::getpid()));
    auto start = std::chrono::steady_clock::now();
    {
        CArchive out(CArchive::Mode::Store, path);
        movie.Serialize(out, 0);
        out.Close();
    }
    double storeSeconds = bench::Seconds(start);
    double megabytes = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);

    start = std::chrono::steady_clock::now();
    // Declared outside the block so that the loaded movie outlives the archive, which is destroyed
    // before the clock is read.
    std::unique_ptr<CMovieModel> loaded;
    {
        CArchive in(CArchive::Mode::Load, path);
        loaded = LoadMovieModel(in, 0);
    }
    double loadSeconds = bench::Seconds(start);
    std::filesystem::remove(path);
    // The editor state still points at the local movie, so it is detached before main returns.
    GetEditorState().SetMovie(nullptr);

    std::printf("movie of %zu scenes, %zu shapes, %d folders: %.1f MB\n", loaded->m_scenes.size(),
                loaded->m_shapes.size(), loaded->CountFolders(), megabytes);
    std::printf("store: %.0f MB/s (%.3f s)\n", megabytes / storeSeconds, storeSeconds);
    std::printf("load:  %.0f MB/s (%.3f s)\n", megabytes / loadSeconds, loadSeconds);
    return 0;
}
