// The program navigator_previews, run by the build after navigator_symbols: for each template that the
// navigator folder's schema.xml lists, the preview movie it names, a row of three sample buttons in that
// style, and the folder's icon.
#include "templates/navigator/navigator_builder.h"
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

bool WritePreview(const fs::path& navigator, int id, const fs::path& swf) {
    std::unique_ptr<CMovieModel> movie;
    {
        CNavigatorBuilder builder;
        if (!builder.ReadTemplate(id, navigator))
            return false;
        builder.SetButtons({{"Home", "", ""}, {"News", "", ""}, {"Contact", "", ""}}, CNavigatorBuilder::kHorizontal);
        if (!builder.BuildFromButtons())
            return false;
        movie = builder.TakeCreatedMovie();
    }
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: a column of three buttons, the middle one lit, on a transparent ground.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    for (int k = 0; k < 3; ++k) {
        const int top = 5 + 14 * k;
        preview_schema::FillRect(icon, 4, top, 44, top + 11, 0xFF303848u);
        preview_schema::FillRect(icon, 5, top + 1, 43, top + 10, k == 1 ? 0xFF5A96E0u : 0xFF2A5AAAu);
        preview_schema::FillRect(icon, 12, top + 4, 36, top + 7, 0xFFFFFFFFu);
    }
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    return preview_schema::RunPreviewGenerator(
        argc, argv, "navigator_previews", "navigator folder",
        [](const fs::path& folder, const preview_schema::PreviewEntry& entry, const fs::path& swf) {
            return WritePreview(folder, entry.id, swf);
        },
        WriteIcon);
}
