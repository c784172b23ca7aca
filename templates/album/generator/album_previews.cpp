// The program album_previews, run by the build after album_symbols: for each template that the album folder's
// schema.xml lists, the preview movie it names, built from that style with the sample photos inside the
// movie, and the folder's icon.
#include "templates/album/album_builder.h"
#include "templates/common/generator/preview_schema.h"

#include "editor/document/builder/movie_builder.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using preview_schema::PreviewEntry;

// Only the exact extension .jpg counts, so photo.JPG or photo.jpeg is passed over. A missing
// folder makes the directory iterator throw.
std::vector<std::string> SamplePhotos(const fs::path& folder) {
    std::vector<std::string> photos;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path().string());
    // A directory is read in no guaranteed order; sorting gives the same photo order on every run.
    // Names sort as text, so photo02.jpg comes before photo10.jpg because of the padded zero.
    std::sort(photos.begin(), photos.end());
    return photos;
}

// Builds one style's movie from the sample photos and writes it to swf. False means that the style
// could not be selected, the movie could not be built or the file could not be written.
bool WritePreview(const fs::path& album, const PreviewEntry& entry, const std::vector<std::string>& photos,
                  const fs::path& swf) {
    std::unique_ptr<CMovieModel> movie;
    {
        // The album builder lives only in this block. The finished movie is taken out of it first,
        // so it outlives the builder and can be compiled below.
        CAlbumBuilder builder;
        QuickAlbumSettings settings;
        settings.photoPaths = photos;
        settings.publishFolder = swf.parent_path().string();
        settings.interval = 3;
        settings.loop = 1;
        settings.embedded = 1;
        builder.CopySettings(settings);
        if (!builder.SelectStyle(album.string(), entry.id) || !builder.BuildMovie())
            return false;
        movie = builder.TakeCreatedMovie();
    }
    fs::create_directories(swf.parent_path());
    CMovieBuilder builder(movie.get());
    const bool written = builder.BuildMovie() && builder.WriteSwf(swf.string()) == 1;
    // The movie is freed when this function returns, so the editor state lets go of it first.
    GetEditorState().SetMovie(nullptr);
    return written;
}

// A 48 × 48 icon: two overlapping photos with white borders on a transparent ground.
void WriteIcon(const fs::path& file) {
    quarnel::Image icon(48, 48, 0);
    // Paints a 34 by 30 photo: a one pixel grey edge, white up to three pixels in, then sky above
    // land. With top 14, the sky covers rows 17 to 31 and the land rows 32 to 40.
    auto photo = [&](int left, int top, uint32_t sky, uint32_t land) {
        for (int y = top; y < top + 30; ++y)
            for (int x = left; x < left + 34; ++x) {
                const bool border = x < left + 3 || x >= left + 31 || y < top + 3 || y >= top + 27;
                const bool edge = x == left || x == left + 33 || y == top || y == top + 29;
                icon.SetPixel(x, y, edge ? 0xFF505050u : border ? 0xFFFFFFFFu : y < top + 18 ? sky : land);
            }
    };
    photo(2, 4, 0xFF6FA8DCu, 0xFF4C9A2Au);
    // Painted second, so it covers the first photo where they overlap. It spans columns 12 to 45
    // and rows 14 to 43, inside the 48 pixels.
    photo(12, 14, 0xFFF6B26Bu, 0xFF8E5A2Bu);
    quarnel::SavePng(icon, file);
}

} // namespace

int main(int argc, char** argv) {
    return preview_schema::RunPreviewGenerator(
        argc, argv, "album_previews", "album folder",
        [](const fs::path& album, const PreviewEntry& entry, const fs::path& swf) {
            return WritePreview(album, entry, SamplePhotos(album / "Samples"), swf);
        },
        WriteIcon);
}
