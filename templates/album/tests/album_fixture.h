#pragma once

// Albums built from the shipped styles (staged with their generated symbol files in the program folder)
// or from a style a test writes, with photos of known colours.
#include "templates/album/album_builder.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace album_fixture {

namespace fs = std::filesystem;

inline fs::path ProgramAlbumFolder() {
    return fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Album";
}

// The shipped styles: template id and folder.
struct ShippedStyle {
    int id;
    const char* folder;
};
inline constexpr ShippedStyle kShippedStyles[] = {{1, "Classic"}, {5, "Gallery"}, {20, "Filmstrip"}};

// Photo k's colour (0xRRGGBB): far apart from each other and from the styles' backgrounds.
inline uint32_t PhotoColour(int k) {
    static const uint32_t colours[] = {0xE02020, 0x20C020, 0x2040E0, 0xE0E020, 0xE020E0, 0x20E0E0, 0xF08000,
                                       0x8000F0, 0x00F080, 0xF00080, 0x80F000, 0x0080F0, 0xFFFFFF};
    return colours[k % 13];
}

// Solid photos photo01.jpg ... in the folder, w by h.
inline std::vector<std::string> WritePhotos(const fs::path& folder, int count, int w = 320, int h = 240) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%02d.jpg", k + 1);
        const quarnel::Image image(w, h, 0xFF000000u | PhotoColour(k));
        quarnel::WriteImageFile(folder / name, quarnel::EncodeJpeg(image, 95));
        paths.push_back((folder / name).string());
    }
    return paths;
}

// Leaves the editor's current movie as the test found it.
struct CurrentMovieScope {
    CMovieModel* saved = GetEditorState().GetMovie();
    ~CurrentMovieScope() { GetEditorState().SetMovie(saved); }
};

struct AlbumRequest {
    int templateId = 1;
    std::string folder = ProgramAlbumFolder().string();
    std::vector<std::string> photos;
    std::string publishFolder;
    int embedded = 1;
    int interval = 3;
    int loop = 1;
    int showInformation = 1;
    std::vector<std::string> informationTexts;
    uint8_t editorFlag = 0;
};

// A build's movie (null when it failed) and every message shown meanwhile.
struct AlbumResult {
    std::unique_ptr<CMovieModel> movie;
    std::vector<std::string> messages;
    std::vector<std::string> photoPaths; // the settings' paths after the build
};

inline AlbumResult BuildAlbum(const AlbumRequest& request) {
    CurrentMovieScope scope;
    quarnel::RecordingMessageSink sink;
    AlbumResult result;
    {
        CAlbumBuilder builder;
        QuickAlbumSettings settings;
        settings.photoPaths = request.photos;
        settings.publishFolder = request.publishFolder;
        settings.interval = request.interval;
        settings.loop = request.loop;
        settings.embedded = request.embedded;
        settings.showInformation = request.showInformation;
        settings.informationTexts = request.informationTexts;
        builder.CopySettings(settings);
        builder.SetEditorFlag(request.editorFlag);
        if (builder.SelectStyle(request.folder, request.templateId) && builder.BuildMovie())
            result.movie = builder.TakeCreatedMovie();
        result.photoPaths = builder.Settings().photoPaths;
    }
    result.messages = sink.Texts();
    return result;
}

} // namespace album_fixture
