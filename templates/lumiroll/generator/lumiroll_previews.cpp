// The program lumiroll_previews, run by the build after lumiroll_symbols: the preview movie that the
// slide show's schema.xml names, built from the shipped template with four plain photos inside it, and the
// folder's icon.
#include "templates/common/generator/preview_schema.h"
#include "templates/lumiroll/lumiroll_builder.h"

#include "editor/document/builder/movie_builder.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Four plain photos inside the movie, on the wizard's defaults.
bool WritePreview(const fs::path& folder, const fs::path& swf) {
    // The process id keeps two runs at the same time out of each other's photos.
    const fs::path photos = fs::temp_directory_path() / ("lumiroll_preview_" + std::to_string(::getpid()));
    fs::create_directories(photos);
    const uint32_t colours[] = {0xFFE05030u, 0xFF3090E0u, 0xFF40B040u, 0xFFE0C030u};
    std::unique_ptr<CMovieModel> movie;
    {
        // The inner block ends the builder, and with it its claim on the current movie, before the
        // movie is written out.
        lumiroll::CLumirollBuilder builder(nullptr);
        builder.SetTemplateFolder(folder.string());
        lumiroll::LumirollSettings& s = builder.Settings();
        for (int k = 0; k < 4; ++k) {
            const fs::path file = photos / ("photo" + std::to_string(k + 1) + ".jpg");
            quarnel::WriteImageFile(file, quarnel::EncodeJpeg(quarnel::Image(400, 300, colours[k])));
            s.photos.push_back(file.string());
        }
        s.width = 400;
        s.height = 300;
        // With 1 the builder puts the pictures into the movie and copies nothing to a publish
        // folder.
        s.embedded = 1;
        s.interval = 1;
        if (!builder.Build())
            return false;
        // The builder owns the movie until this call; without it the movie would die at the end of
        // the block.
        movie = builder.TakeCreatedMovie();
    }
    fs::remove_all(photos);
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    // The movie is destroyed on return, so the editor state must not go on pointing to it.
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: a photo frame with a play triangle below it.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    // Right and bottom are exclusive: 4 to 44 paints 40 pixels.
    auto fill = [&](int left, int top, int right, int bottom, uint32_t argb) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                icon.SetPixel(x, y, argb);
    };
    fill(4, 4, 44, 34, 0xFF303030u);
    // Two pixels inside the dark plate on each side, which leaves a border of that width.
    fill(6, 6, 42, 32, 0xFF60A0E0u);
    fill(6, 22, 42, 32, 0xFF40A040u);
    // The rows are 1, 2, 3, 4, 5, 5, 4, 3, 2, 1 pixels wide from a fixed left edge, which makes a
    // triangle pointing right.
    for (int row = 0; row < 10; ++row)
        fill(20, 37 + row, 20 + (row < 5 ? row : 9 - row) + 1, 38 + row, 0xFF505050u);
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiroll_previews <slide-show template folder>\n");
        return 2;
    }
    try {
        const fs::path folder = argv[1];
        preview_schema::StopOnMessage messages("lumiroll_previews");
        quarnel::SetMessageSink(&messages);
        // The sink's flag is tested as well as the result, because the builder can report a photo
        // it leaves out and still return a movie.
        for (const preview_schema::PreviewEntry& entry : preview_schema::ReadSchema(folder / "schema.xml"))
            if (!WritePreview(folder, quarnel::JoinRelative(folder, entry.path)) || messages.failed) {
                std::fprintf(stderr, "lumiroll_previews: no preview for template %d\n", entry.id);
                return 1;
            }
        quarnel::SetMessageSink(nullptr);
        // Reached only when no preview failed.
        WriteIcon(folder / "icon.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumiroll_previews: %s\n", error.what());
        return 1;
    }
    return 0;
}
