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

using preview_schema::PreviewEntry;
using preview_schema::ReadSchema;
using preview_schema::StopOnMessage;

// Returns false as soon as a step fails. The style must be read before the buttons are set and
// built, because BuildFromButtons gives null without a movie.
bool WritePreview(const fs::path& navigator, int id, const fs::path& swf) {
    std::unique_ptr<CMovieModel> movie;
    {
        CNavigatorBuilder builder;
        if (!builder.ReadTemplate(id, navigator))
            return false;
        builder.SetButtons({{"Home", "", ""}, {"News", "", ""}, {"Contact", "", ""}}, CNavigatorBuilder::kHorizontal);
        if (!builder.BuildFromButtons())
            return false;
        // Takes the movie over from the template builder, which ends with this block, so that it
        // lives on for the compile below.
        movie = builder.TakeCreatedMovie();
    }
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    // WriteSwf runs only after a successful BuildMovie, and 1 is its success value.
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    // The movie is destroyed on return, so the editor state must not go on pointing to it.
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: a column of three buttons, the middle one lit, on a transparent ground.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    // The right and bottom edges are exclusive: 4 to 44 fills 40 columns.
    auto fill = [&](int left, int top, int right, int bottom, uint32_t argb) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                icon.SetPixel(x, y, argb);
    };
    // The tops are 5, 19 and 33. Each button is 11 high, which leaves gaps of 3.
    for (int k = 0; k < 3; ++k) {
        const int top = 5 + 14 * k;
        // Later fills cover earlier ones: the frame first, the face one pixel inside it, then the
        // bar that stands for a label.
        fill(4, top, 44, top + 11, 0xFF303848u);
        fill(5, top + 1, 43, top + 10, k == 1 ? 0xFF5A96E0u : 0xFF2A5AAAu);
        fill(12, top + 4, 36, top + 7, 0xFFFFFFFFu);
    }
    quarnel::SavePng(icon, file);
}

} // namespace

// Exits with 2 for wrong arguments, 1 when a preview or a file fails and 0 when all is written, so
// the build can stop on an error.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: navigator_previews <navigator folder>\n");
        return 2;
    }
    try {
        const fs::path navigator = argv[1];
        StopOnMessage messages("navigator_previews");
        quarnel::SetMessageSink(&messages);
        // The flag is read after WritePreview has run, so a message shown during the build fails
        // the entry even if its movie was written.
        for (const PreviewEntry& entry : ReadSchema(navigator / "schema.xml"))
            if (!WritePreview(navigator, entry.id, quarnel::JoinRelative(navigator, entry.path)) || messages.failed) {
                std::fprintf(stderr, "navigator_previews: no preview for template %d\n", entry.id);
                return 1;
            }
        // The sink is a local of this block and is taken out before it goes away.
        quarnel::SetMessageSink(nullptr);
        WriteIcon(navigator / "icon.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "navigator_previews: %s\n", error.what());
        return 1;
    }
    return 0;
}
