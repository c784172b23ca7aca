// The program banner_previews, run by the build after banner_symbols: for each template that the banner
// folder's schema.xml lists, the preview movie it names, built from that style with its own size, texts and
// background, and the folder's icon.
#include "templates/banner/banner_builder.h"
#include "templates/common/generator/preview_schema.h"

#include "editor/document/builder/movie_builder.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

// The style as the wizard would leave it untouched: its own size, texts and background, no link.
bool WritePreview(const fs::path& banner, int id, const fs::path& swf) {
    std::unique_ptr<CMovieModel> movie;
    {
        CBannerBuilder builder;
        if (!builder.LoadTemplate(id, banner))
            return false;
        builder.m_settings.backgroundPosition = "Center";
        if (!builder.BuildMovie())
            return false;
        movie = builder.TakeCreatedMovie();
    }
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: a wide banner with a title bar and a button on a transparent ground.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    preview_schema::FillRect(icon, 1, 14, 47, 34, 0xFF505050u);
    preview_schema::FillRect(icon, 2, 15, 46, 33, 0xFF3070C0u);
    preview_schema::FillRect(icon, 6, 19, 30, 24, 0xFFFFE040u);
    preview_schema::FillRect(icon, 6, 27, 24, 29, 0xFFFFFFFFu);
    preview_schema::FillRect(icon, 33, 19, 43, 29, 0xFFFA961Eu);
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    return preview_schema::RunPreviewGenerator(
        argc, argv, "banner_previews", "banner folder",
        [](const fs::path& folder, const preview_schema::PreviewEntry& entry, const fs::path& swf) {
            return WritePreview(folder, entry.id, swf);
        },
        WriteIcon);
}
