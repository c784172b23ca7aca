#pragma once

// Slide shows built from the shipped template folder (staged with its generated symbol files in the program
// folder) or from a copy of it with other texts, with photos of known colours.
#include "templates/lumiroll/lumiroll_builder.h"

#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lumiroll_fixture {

namespace fs = std::filesystem;

inline fs::path ShippedFolder() {
    return fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "SlideShow";
}

// Photo k's colour (0xRRGGBB), far from black and from each other.
inline uint32_t PhotoColour(int k) {
    static const uint32_t colours[] = {0xE02020, 0x20C020, 0x2040E0, 0xE0E020, 0xE020E0, 0x20E0E0};
    return colours[k % 6];
}

inline std::string WritePhoto(const fs::path& file, int w, int h, uint32_t rgb) {
    fs::create_directories(file.parent_path());
    const quarnel::Image image(w, h, 0xFF000000u | rgb);
    const bool png = file.extension() == ".png";
    quarnel::WriteImageFile(file, png ? quarnel::EncodePng(image) : quarnel::EncodeJpeg(image, 95));
    return file.string();
}

inline std::vector<std::string> WritePhotos(const fs::path& folder, int count, int w = 320, int h = 240) {
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k)
        paths.push_back(WritePhoto(folder / ("photo" + std::to_string(k + 1) + ".jpg"), w, h, PhotoColour(k)));
    return paths;
}

// A template folder with the shipped symbol files and the given template.xml (none when empty).
inline fs::path MakeTemplateFolder(const fs::path& folder, const std::string& templateXml) {
    fs::create_directories(folder);
    for (const char* file : {"button.jwc", "mc.jwc"})
        fs::copy_file(ShippedFolder() / file, folder / file, fs::copy_options::overwrite_existing);
    if (!templateXml.empty())
        std::ofstream(folder / "template.xml", std::ios::trunc) << templateXml;
    return folder;
}

inline std::string Texts(const std::string& initialize, const std::string& action, const std::string& action2,
                         const std::string& root = "Template") {
    return "<?xml version=\"1.0\"?><" + root + "><Initialize><![CDATA[" + initialize + "]]></Initialize><Action><![CDATA[" +
           action + "]]></Action><Action2><![CDATA[" + action2 + "]]></Action2></" + root + ">";
}

// Leaves the editor's current movie as the test found it.
struct CurrentMovieScope {
    CMovieModel* saved = GetEditorState().GetMovie();
    ~CurrentMovieScope() { GetEditorState().SetMovie(saved); }
};

struct Built {
    std::unique_ptr<CMovieModel> movie;
    std::vector<std::string> messages;
    std::vector<lumiroll::PhotoInfo> infos;
    std::vector<std::string> photos; // the settings' photos after the build
};

inline Built BuildShow(const lumiroll::LumirollSettings& settings, const fs::path& templateFolder) {
    CurrentMovieScope scope;
    quarnel::RecordingMessageSink sink;
    Built built;
    {
        lumiroll::CLumirollBuilder builder(nullptr);
        builder.SetTemplateFolder(templateFolder.string());
        builder.Settings() = settings;
        if (builder.Build())
            built.movie = builder.TakeCreatedMovie();
        built.infos = builder.GetPhotoInfos();
        built.photos = builder.Settings().photos;
    }
    built.messages = sink.Texts();
    return built;
}

} // namespace lumiroll_fixture
