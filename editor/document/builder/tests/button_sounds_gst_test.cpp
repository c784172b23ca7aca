// Sounds of button states: the first Event or Start sound of each of the four frames, over all layers.
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;

// The two layers compete for the four states: on frame 2 both have a usable sound, on frame 3 only
// the lower one has, and on frames 1 and 4 the lower one has none.
TEST(ButtonSounds, EachStateTakesTheFirstEventOrStartSoundOfItsFrame) {
    TempFolderForTest folder;
    FixtureMovie fixture;
    const int32_t first = fixture.Sound(folder.Path(), 0.2);
    const int32_t second = fixture.Sound(folder.Path(), 0.3);
    CTimeline* button = fixture.Symbol(TimelineKind::Button, "Button");
    CLayer* lower = FixtureMovie::Layer(button);
    CLayer* upper = fixture.AddLayer(button);
    // The upper layer is walked first.
    fixture.Keyframe(upper, 1)->m_sound.Set(first, CFrameSound::Event, 3, CFrameSound::NoEffect);
    fixture.Keyframe(upper, 2)->m_sound.Set(first, CFrameSound::Start, 1, CFrameSound::NoEffect);
    // Stop starts nothing, so the search has to go on to the lower layer, whose Event sound on
    // this frame is then taken.
    fixture.Keyframe(upper, 3)->m_sound.Set(first, CFrameSound::Stop, 1, CFrameSound::NoEffect);
    fixture.Keyframe(upper, 4)->m_sound.Set(first, CFrameSound::Stream, 1, CFrameSound::NoEffect);
    fixture.Keyframe(lower, 2)->m_sound.Set(second, CFrameSound::Event, 1, CFrameSound::NoEffect);
    fixture.Keyframe(lower, 3)->m_sound.Set(second, CFrameSound::Event, 1, CFrameSound::NoEffect);
    CTimeline* scene = fixture.Scene();
    // Buttons are built per placement, so the button must stand in the scene, and its symbol is
    // looked up by this instance.
    CInstance* placed =
        fixture.Place(scene, FixtureMovie::Layer(scene)->GetFrame(1), ElementKind::Button, button->m_id, 0, 0);

    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    const int id = builder.SymbolIdForButton(placed, false);
    ASSERT_GT(id, 0);
    const auto& b =
        dynamic_cast<const SWFMovieData::CBtn&>(*builder.GetResult()->m_property->m_symbols.at(size_t(id - 1)));
    const int firstId = builder.SymbolIdForSound(first, false), secondId = builder.SymbolIdForSound(second, false);
    // An index of 0 stands for no sound in the button, so both ids must be above 0 for the
    // comparisons below to mean anything.
    ASSERT_GT(firstId, 0);
    ASSERT_GT(secondId, 0);
    // Up's sound plays on OverUpToIdle, Over's on IdleToOverUp, Down's on OverUpToOverDown.
    EXPECT_EQ(b.m_sounds[0].soundIndex, firstId);
    EXPECT_EQ(b.m_sounds[0].noMultiple, 0);
    // Frame 1 asked for 3 loops, and the button's record still has 0.
    EXPECT_EQ(b.m_sounds[0].loopCount, 0) << "the frame's loop count is not used";
    EXPECT_EQ(b.m_sounds[1].soundIndex, firstId) << "the lower layer's sound is ignored";
    // As with frame sounds, Start sets this flag and Event leaves it at 0.
    EXPECT_EQ(b.m_sounds[1].noMultiple, 1);
    EXPECT_EQ(b.m_sounds[2].soundIndex, secondId) << "Stop gives none, so the lower layer's counts";
    EXPECT_EQ(b.m_sounds[3].soundIndex, 0) << "Stream gives none";
}

} // namespace
