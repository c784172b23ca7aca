// quarnel-tool render: a frame of a project's first scene as a PNG, compared with the model's golden image of
// the same scene.
#include "model/tests/golden_scenes.h"

#include "model/editor_state.h"
#include "platform/image_codec.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace render_fixture;

TEST(RenderTool, RendersAProjectFrameToAPng) {
    const fs::path tool = fs::path(QUARNEL_PROGRAM_DIR) / "quarnel-tool";
    GetEditorState().Clear();
    Movie f(220, 150);
    GetEditorState().SetMovie(f.movie.get());
    BuildShapesScene(*f.movie, f.FirstLayer());
    f.FirstLayer()->AddFrame(3); // frames 2 and 3 continue frame 1
    GetEditorState().Clear();
    const fs::path project = WriteProject(*f.movie, "shapes.qnp");
    const fs::path png = project.string() + ".png";
    auto run = [&](const std::string& args) {
        return std::system((tool.string() + " render " + args + " 2>/dev/null").c_str());
    };
    ASSERT_EQ(run(project.string() + " 3 " + png.string()), 0);
    const quarnel::Image written = quarnel::DecodeImageFile(png).First();
    EXPECT_EQ(written.Width(), 220);
    EXPECT_EQ(written.Height(), 150);
    const fs::path golden = fs::path(QUARNEL_SOURCE_DIR) / "model/tests/data/render_shapes.png";
    EXPECT_LE(DifferingShare(written, quarnel::DecodeImageFile(golden).First()), 0.005);
    // Failures: a frame beyond the scene, no frame number, a file that is not a project.
    EXPECT_NE(run(project.string() + " 4 " + png.string()), 0);
    EXPECT_NE(run(project.string() + " zero " + png.string()), 0);
    EXPECT_NE(run(golden.string() + " 1 " + png.string()), 0);
    fs::remove(project);
    fs::remove(png);
}

} // namespace
