/*
 * Loads the built plug-in and calls its entry by ordinal through a plain function pointer. One
 * test exports a small red shape to a component file, converts it, then decodes the bitmap and
 * checks path, size and colour. The other passes a text file in place of a component and checks
 * that the call leaves no trace. Both get a library handle and a temporary folder from the
 * fixture.
 */
#include "editor/document/builder/tests/fixture_projects.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/timeline.h"
#include "platform/image_codec.h"
#include "platform/paths.h"
#include "platform/plugin_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

using Entry = int(const char*, uint32_t, char*, size_t, int32_t*);

// The plug-in as the gallery loads it, from the program folder.
class AssetmorphTest : public ::testing::Test {
protected:
    quarnel::PluginLibrary m_library{fs::path(QUARNEL_PROGRAM_DIR) / "Assetmorph.so"};
    // Looked up in m_library while the fixture is constructed, so it has to stay declared after
    // it.
    Entry* m_entry = m_library.Entry<Entry>(1);
    quarnel::ScopedTempFolder m_folder{"assetmorph"};
};

TEST_F(AssetmorphTest, AComponentOfARedSquareBecomesABitmapOfItsSizeBesideTheTarget) {
    const fs::path component = m_folder.Path() / "Red Square.qnc";
    {
        // The fixture movie ends with this block, before the current movie is noted, so the
        // conversion works from the exported file alone.
        FixtureMovie source;
        CTimeline* clip = source.Symbol(TimelineKind::MovieClip, "square");
        const int32_t square = source.RectShape(30, 20, source.SolidFill(Rgb(255, 0, 0)));
        source.Place(clip, clip->m_layers.at(0)->GetFrame(1), 1, square, 0, 0);
        ASSERT_EQ(source.Movie().ExportItemToFile(component.string(), 4, clip->m_id), 1);
    }
    // Noted before the call to show that converting leaves the editor's current movie in place.
    CMovieModel* current = GetEditorState().GetMovie();
    const fs::path previews = m_folder.Path() / "previews" / "My Resources";
    fs::create_directories(previews);
    char target[512] = {};
    const std::string given = (previews / "Red Square.qnc").string();
    std::strcpy(target, given.c_str());
    int32_t size[2] = {-1, -1};

    ASSERT_EQ(m_entry(component.c_str(), 0x00FFFFFF, target, sizeof target, size), 1);
    EXPECT_EQ(fs::path(target), previews / "Red Square.bmp");
    EXPECT_EQ(GetEditorState().GetMovie(), current);
    // The sides differ, so a swap of width and height would show.
    EXPECT_EQ(size[0], 30);
    EXPECT_EQ(size[1], 20);
    const quarnel::DecodedImage image = quarnel::DecodeImageFile(target);
    const quarnel::Image& picture = image.frames.at(0).image;
    ASSERT_EQ(picture.Width(), size[0]);
    ASSERT_EQ(picture.Height(), size[1]);
    // The middle of the 30 x 20 picture, away from edges that could blend with the white
    // background.
    EXPECT_EQ(picture.PixelRgba(15, 10), (quarnel::Rgba{255, 0, 0, 255}));

    // A target path too long for the buffer to take back is refused before anything is written.
    char small[8] = "x.qnc";
    // With a capacity of 4 the path is read as "x.qn"; "x.bmp" and its zero need 6 bytes, so the
    // call stops there.
    EXPECT_EQ(m_entry(component.c_str(), 0x00FFFFFF, small, sizeof small - 4, size), 0);
}

TEST_F(AssetmorphTest, ADamagedComponentWritesNothingAndReturnsZero) {
    const fs::path component = m_folder.Path() / "broken.qnc";
    std::ofstream(component) << "not a component at all";
    char target[512] = {};
    std::strcpy(target, (m_folder.Path() / "broken.qnc").c_str());
    int32_t size[2] = {7, 7};
    EXPECT_EQ(m_entry(component.c_str(), 0x00FFFFFF, target, sizeof target, size), 0);
    EXPECT_FALSE(fs::exists(m_folder.Path() / "broken.bmp"));
    // Still the starting value, because size is written only on success.
    EXPECT_EQ(size[0], 7);
}

} // namespace
