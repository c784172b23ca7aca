// quarnel-tool render: reads a project file, makes its movie current and renders one frame of its first
// scene at 100 % to a PNG of the stage's size.
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/scene_render.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "tools/quarnel_tool/tool_command.h"

#include <string>

namespace {

const char* const kName = "render";

// The project header: magic "QNP" (or the older "JWP", whose major number counts from 4), major, minor
// and build bytes, the 16-bit schema, 8 reserved bytes; then the movie body. Returns the schema, or -1
// with the reason in `error`.
int ReadProjectHeader(CArchive& ar, std::string& error) {
    char magic[4] = {};
    ar.ReadBytes(magic, 3);
    int major = ar.ReadByte();
    const int minor = ar.ReadByte();
    const int build = ar.ReadByte();
    const int schema = ar.ReadUInt16();
    uint8_t reserved[8];
    ar.ReadBytes(reserved, sizeof reserved);
    if (quarnel::EqualsNoCase(magic, "JWP"))
        major = (major - 3) & 0xFFFF;
    else if (!quarnel::EqualsNoCase(magic, "QNP")) {
        error = "not a project file (unexpected file format)";
        return -1;
    }
    const std::string version = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(build);
    if (major < 1 || build == 0) {
        error = "This file is too old to open. Please try to open it by Quarnel " + version + ".";
        return -1;
    }
    if (major > 1 || minor != 0 || build > 6) {
        error = "Quarnel version is too low to open this file that was created by Quarnel " + version +
                ". Please install the last version and try again.";
        return -1;
    }
    return schema;
}

int Render(const std::vector<std::string>& args) {
    if (args.size() != 3)
        return quarnel::tool::Fail(kName, "usage: render IN.qnp FRAME OUT.png");
    int frame = 0;
    try {
        frame = std::stoi(args[1]);
    } catch (const std::exception&) {
        frame = 0;
    }
    if (frame < 1)
        return quarnel::tool::Fail(kName, "FRAME must be a frame number from 1, not '" + args[1] + "'");
    std::unique_ptr<CMovieModel> movie;
    try {
        const std::string bytes = quarnel::ReadWholeFile(args[0]);
        CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        std::string error;
        const int schema = ReadProjectHeader(ar, error);
        if (schema < 0)
            return quarnel::tool::Fail(kName, args[0] + ": " + error);
        movie = LoadMovieModel(ar, schema);
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, args[0] + ": " + e.what());
    }
    if (movie->m_scenes.empty())
        return quarnel::tool::Fail(kName, args[0] + ": the movie has no scene");
    const int frames = movie->m_scenes.front()->GetFrameCount();
    if (frame > frames)
        return quarnel::tool::Fail(kName, "frame " + args[1] + " is beyond the first scene's " +
                                              std::to_string(frames) + " frames");
    if (movie->m_stageWidth < 1 || movie->m_stageHeight < 1 || movie->m_stageWidth > quarnel::PixelBuffer::kMaxSide ||
        movie->m_stageHeight > quarnel::PixelBuffer::kMaxSide)
        return quarnel::tool::Fail(kName, "the stage size " + std::to_string(movie->m_stageWidth) + " x " +
                                              std::to_string(movie->m_stageHeight) + " cannot be rendered");
    GetEditorState().RegisterMovie(movie.get());
    const quarnel::PixelBuffer image = RenderSceneFrame(*movie, 0, frame);
    GetEditorState().UnregisterMovie(movie.get());
    try {
        image.SavePng(args[2]);
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, args[2] + ": " + e.what());
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(render, "render", "render IN.qnp FRAME OUT.png  (frame FRAME of the first scene at 100 %)",
                     Render);
