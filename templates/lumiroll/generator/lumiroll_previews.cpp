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
    const fs::path photos = fs::temp_directory_path() / ("lumiroll_preview_" + std::to_string(::getpid()));
    fs::create_directories(photos);
    const uint32_t colours[] = {0xFFE05030u, 0xFF3090E0u, 0xFF40B040u, 0xFFE0C030u};
    std::unique_ptr<CMovieModel> movie;
    {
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
        s.embedded = 1;
        s.interval = 1;
        if (!builder.Build())
            return false;
        movie = builder.TakeCreatedMovie();
    }
    fs::remove_all(photos);
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: a photo frame with a play triangle below it.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    preview_schema::FillRect(icon, 4, 4, 44, 34, 0xFF303030u);
    preview_schema::FillRect(icon, 6, 6, 42, 32, 0xFF60A0E0u);
    preview_schema::FillRect(icon, 6, 22, 42, 32, 0xFF40A040u);
    for (int row = 0; row < 10; ++row)
        preview_schema::FillRect(icon, 20, 37 + row, 20 + (row < 5 ? row : 9 - row) + 1, 38 + row, 0xFF505050u);
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    return preview_schema::RunPreviewGenerator(
        argc, argv, "lumiroll_previews", "slide-show template folder",
        [](const fs::path& folder, const preview_schema::PreviewEntry&, const fs::path& swf) {
            return WritePreview(folder, swf);
        },
        WriteIcon);
}
