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

using preview_schema::PreviewEntry;
using preview_schema::ReadSchema;
using preview_schema::StopOnMessage;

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
    auto fill = [&](int left, int top, int right, int bottom, uint32_t argb) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                icon.SetPixel(x, y, argb);
    };
    fill(1, 14, 47, 34, 0xFF505050u);
    fill(2, 15, 46, 33, 0xFF3070C0u);
    fill(6, 19, 30, 24, 0xFFFFE040u);
    fill(6, 27, 24, 29, 0xFFFFFFFFu);
    fill(33, 19, 43, 29, 0xFFFA961Eu);
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: banner_previews <banner folder>\n");
        return 2;
    }
    try {
        const fs::path banner = argv[1];
        StopOnMessage messages("banner_previews");
        quarnel::SetMessageSink(&messages);
        for (const PreviewEntry& entry : ReadSchema(banner / "schema.xml"))
            if (!WritePreview(banner, entry.id, quarnel::JoinRelative(banner, entry.path)) || messages.failed) {
                std::fprintf(stderr, "banner_previews: no preview for template %d\n", entry.id);
                return 1;
            }
        quarnel::SetMessageSink(nullptr);
        WriteIcon(banner / "icon.png");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "banner_previews: %s\n", error.what());
        return 1;
    }
    return 0;
}
