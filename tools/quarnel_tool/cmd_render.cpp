// quarnel-tool render: reads a project file, makes its movie current and renders one frame of its first
// scene at 100 % to a PNG of the stage's size.
#include "editor/document/project_header.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/scene_render.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "tools/quarnel_tool/tool_command.h"

#include <string>

namespace {

// Checks the frame number, the scene and the stage size before any drawing, so that each bad input
// gets its own message and no image file is begun. The movie is then registered with the shared
// editor state, drawn into a pixel buffer, unregistered and saved as PNG.
const char* const kName = "render";

int Render(const std::vector<std::string>& args) {
    if (args.size() != 3)
        return quarnel::tool::FailUsage(kName);
    int frame = 0;
    try {
        frame = std::stoi(args[1]);
    } catch (const std::exception&) {
        // Text that is no number, or one too large for int, becomes 0, so the range test below
        // reports it together with 0 and negative numbers.
        frame = 0;
    }
    if (frame < 1)
        return quarnel::tool::Fail(kName, "FRAME must be a frame number from 1, not '" + args[1] + "'");
    std::unique_ptr<CMovieModel> movie;
    try {
        movie = LoadProjectFile(args[0]);
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, args[0] + ": " + e.what());
    }
    // Has to come before front(), which is undefined on an empty list.
    if (movie->m_scenes.empty())
        return quarnel::tool::Fail(kName, args[0] + ": the movie has no scene");
    const int frames = movie->m_scenes.front()->GetFrameCount();
    // Frames count from 1, so a scene of 10 frames accepts 10 and refuses 11.
    if (frame > frames)
        return quarnel::tool::Fail(kName, "frame " + args[1] + " is beyond the first scene's " +
                                              std::to_string(frames) + " frames");
    if (movie->m_stageWidth < 1 || movie->m_stageHeight < 1 || movie->m_stageWidth > quarnel::PixelBuffer::kMaxSide ||
        movie->m_stageHeight > quarnel::PixelBuffer::kMaxSide)
        return quarnel::tool::Fail(kName, "the stage size " + std::to_string(movie->m_stageWidth) + " x " +
                                              std::to_string(movie->m_stageHeight) + " cannot be rendered");
    // The editor state gets a raw pointer while this function keeps ownership, so the movie is
    // unregistered before it is destroyed on return.
    GetEditorState().RegisterMovie(movie.get());
    // The scene index counts from 0, unlike the frame.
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

QUARNEL_TOOL_COMMAND(render, "render", "IN.qnp FRAME OUT.png  (frame FRAME of the first scene at 100 %)", Render);
