// The build copy every build prepares and the test file's name.
#include "editor/document/test_movie.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "model/sound_element.h"
#include "platform/paths.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/sound_impl.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using build_fixtures::FixtureMovie;

// The tests lay out layers in one scene, run PrepareBuildCopy on the movie in place and read the
// frame counts back through the same layer pointers.
class BuildCopy : public ::testing::Test {
protected:
    // A library sound of that many samples at that rate, without any file behind it.
    int32_t SoundOf(uint32_t samples, int32_t rate) {
        auto element = std::make_unique<CSoundElement>();
        CSoundImpl* impl = CreateSoundIns();
        impl->m_sampleCount = samples;
        impl->m_rate = rate;
        element->SetSoundInstance(impl);
        return fixture.Movie().AddSound(std::move(element));
    }
    CLayer* ShapeLayer(int frames) {
        CLayer* layer = fixture.AddLayer(fixture.Scene());
        const int32_t box = fixture.RectShape(20, 20, fixture.SolidFill(build_fixtures::Rgb(0, 0, 255)));
        fixture.Place(fixture.Scene(), fixture.Keyframe(layer, 1), ElementKind::Shape, box, 50, 50);
        FixtureMovie::Extend(layer, frames);
        return layer;
    }
    CLayer* SoundLayer(int32_t sound) {
        CLayer* layer = fixture.AddLayer(fixture.Scene());
        layer->TruncateFrames(2); // one frame, whatever the others have
        fixture.Keyframe(layer, 1)->m_sound.Set(sound, 0, 1, 0);
        return layer;
    }

    FixtureMovie fixture{100, 100, build_fixtures::Rgb(255, 255, 255), 12.0f};
};

TEST_F(BuildCopy, ASoundLongerThanTheSceneDecidesItsLength) {
    CLayer* shapes = ShapeLayer(10);
    // 2.5 seconds at 12 frames a second: 30 frames.
    CLayer* sounds = SoundLayer(SoundOf(55125, 22050));
    // The sound decides for both layers: 10 frames and 1 frame grow to 30, and no extra frame
    // comes on top as it does for plain layers.
    PrepareBuildCopy(fixture.Movie());
    EXPECT_EQ(shapes->GetFrameCount(), 30);
    EXPECT_EQ(sounds->GetFrameCount(), 30);
    // Only frame 1 starts the sound; the 29 frames added behind it must not carry a copy.
    for (int n = 2; n <= 30; ++n)
        EXPECT_TRUE(sounds->GetFrame(n)->m_sound.IsEmpty()) << n;
    EXPECT_FALSE(sounds->GetFrame(1)->m_sound.IsEmpty());
}

TEST_F(BuildCopy, PlainLayersEachGetOneFrameAfterTheFirst) {
    CLayer* one = ShapeLayer(1);
    CLayer* five = ShapeLayer(5);
    // Each layer grows by one from its own length, 1 to 2 and 5 to 6; the shorter is not levelled
    // to the longer.
    PrepareBuildCopy(fixture.Movie());
    EXPECT_EQ(one->GetFrameCount(), 2);
    EXPECT_EQ(five->GetFrameCount(), 6);
}

TEST_F(BuildCopy, ScriptLayersEmptyLayersAndSoundsWithoutARateStayAsTheyAre) {
    CLayer* shapes = ShapeLayer(4);
    CLayer* scripts = fixture.AddLayer(fixture.Scene());
    fixture.Keyframe(scripts, 1)->m_script = "stop();";
    // With a rate of 0 the sound has no length to work out, so it neither stretches the scene nor
    // gains a frame, and the shapes go from 4 to 5 as in a plain scene.
    CLayer* silent = SoundLayer(SoundOf(1000, 0));
    const int scriptFrames = scripts->GetFrameCount();
    PrepareBuildCopy(fixture.Movie());
    EXPECT_EQ(shapes->GetFrameCount(), 5);
    EXPECT_EQ(scripts->GetFrameCount(), scriptFrames);
    EXPECT_EQ(silent->GetFrameCount(), 1);
}

TEST(TestMovieFiles, BesideASavedProjectElseTheFirstFreePreviewName) {
    TempFolderForTest root;
    // Points the temporary folder at an empty one, so that number 0 is free whatever the machine's
    // own folder holds.
    ScopedEnv tmp("TMPDIR", root.Path().string());
    EXPECT_EQ(GetTestMovieFileName("/work/projects/intro.qnp"), "/work/projects/~intro.swf");
    EXPECT_EQ(GetTestHtmlFileName("/work/projects/intro.qnp"), "/work/projects/~intro.html");
    const std::filesystem::path first = GetTestMovieFileName("");
    EXPECT_EQ(first, quarnel::TempFolder() / "~preview0.swf");
    // The unnamed stream closes at the end of this statement, so the file is there when the next
    // call looks for a free name.
    std::ofstream(first) << "taken";
    EXPECT_EQ(GetTestMovieFileName(""), (quarnel::TempFolder() / "~preview1.swf").string());
}

} // namespace
