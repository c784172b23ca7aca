// Stores and loads a large timeline (about 50 MB of layers, frames and placed instances) through the byte
// archive into a file, and prints the throughput of each direction.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "bench/bench_timing.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

// Fills one scene with 300 layers of 100 frames and five instances a frame, 150,000 instances in
// all, then times a store to a temporary file and a load into an empty timeline. Both directions
// go through the same Serialize method, and the archive's mode decides which way the data flows.
// The size of the stored file is the basis of both throughput figures.
int main() {
    CMovieModel movie;
    GetEditorState().SetMovie(&movie);
    CTimeline* scene = movie.CreateScene("");
    for (int l = 0; l < 300; ++l) {
        // The scene already has a first layer, which is reused so that the total stays at 300.
        CLayer* layer = l == 0 ? scene->m_layers.front().get() : scene->CreateLayer("", 0, true);
        // Drops the frames a layer starts with, so the numbering below begins at 1 with nothing
        // left over.
        layer->m_frames.clear();
        for (int f = 0; f < 100; ++f) {
            CFrame* frame = layer->InsertFrame(f + 1);
            frame->m_keyWord = 1;
            frame->m_script = f % 10 == 0 ? "gotoAndPlay(\"start\");" : "";
            for (int i = 0; i < 5; ++i) {
                auto inst = std::make_unique<CInstance>();
                inst->m_refs.emplace_back(ElementKind::MovieClip, i + 1);
                inst->m_libraryName = "Symbol " + std::to_string(i + 1);
                inst->SetInstanceName("item" + std::to_string(i));
                inst->m_positionX = f * 1.5;
                frame->AddInstance(std::move(inst), movie);
            }
        }
        layer->RenumberFrames();
    }

    auto path = std::filesystem::temp_directory_path() / ("quarnel_bench_" + std::to_string(::getpid()));
    auto start = std::chrono::steady_clock::now();
    {
        CArchive out(CArchive::Mode::Store, path);
        scene->Serialize(out, 0);
        // Closed before the clock is read and the file size taken, so both cover the finished
        // file.
        out.Close();
    }
    double storeSeconds = bench::Seconds(start);
    double megabytes = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);

    start = std::chrono::steady_clock::now();
    CTimeline loaded;
    {
        CArchive in(CArchive::Mode::Load, path);
        loaded.Serialize(in, 0);
    }
    double loadSeconds = bench::Seconds(start);
    std::filesystem::remove(path);
    // The movie is a local whose address the editor state still holds.
    GetEditorState().SetMovie(nullptr);

    std::printf("timeline of %zu layers, %.1f MB\n", loaded.m_layers.size(), megabytes);
    std::printf("store: %.0f MB/s (%.3f s)\n", megabytes / storeSeconds, storeSeconds);
    std::printf("load:  %.0f MB/s (%.3f s)\n", megabytes / loadSeconds, loadSeconds);
    return 0;
}
