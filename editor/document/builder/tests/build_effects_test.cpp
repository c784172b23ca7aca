/*
 * Runs CMovieBuilder on a movie whose first frame holds one instance with effects, and inspects
 * the builder's result in memory, so no SWF file is written. A test places the instance, applies
 * effects, builds with a null job, then follows the first placement to the symbol it shows. The
 * builder works on the live model, so two of the tests also check that the instance comes out
 * unchanged.
 */
#include "editor/document/builder/movie_builder.h"
#include "editor/document/builder/tests/effects_fixture.h"
#include "editor/document/builder/tests/fixture_projects.h"

#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

using build_fixtures::FixtureMovie;

class BuildEffectsTest : public ::testing::Test {
protected:
    CInstance* PlacedBox() {
        CTimeline* scene = fixture.Scene();
        const int32_t box = fixture.RectShape(40, 40, fixture.SolidFill(build_fixtures::Rgb(255, 0, 0)));
        return fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Shape, box, 200, 50);
    }
    // The at() calls throw when a level of the result is missing, so a build that placed nothing
    // fails the test instead of reading past an end. Call it only after BuildMovie.
    const SWFMovieData::PlaceRecord& Placement(CMovieBuilder& builder) {
        return *builder.GetResult()->m_scenes.at(0)->m_layers.at(0)->frames.at(0)->placements.at(0);
    }

    FixtureMovie fixture{400, 100};
};

TEST_F(BuildEffectsTest, AnInstanceWithEffectsIsPlacedAsOneClipOfAllTheirFrames) {
    CInstance* box = PlacedBox();
    box->SetInstanceName("box");
    const int last = build_fixtures::ApplyEffects(fixture.Movie(), *box,
                                                  {{CEffectInf::Entrance, 2}, {CEffectInf::Showing, 1},
                                                   {CEffectInf::Exit, 3}});
    ASSERT_GT(last, 3);
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    const auto& placement = Placement(builder);
    EXPECT_EQ(placement.instanceName, "box");
    // symbolIndex counts from 1, so index 1 is m_symbols[0]. The cast to a reference throws when
    // the symbol is of another kind.
    auto& clip = dynamic_cast<SWFMovieData::CMovieClip&>(
        *builder.GetResult()->m_property->m_symbols.at(size_t(placement.symbolIndex - 1)));
    EXPECT_TRUE(clip.m_isSprite);
    EXPECT_EQ(clip.FrameCount(), last);
    // The model is as it was: the box still shows its shape and keeps its effects.
    EXPECT_EQ(box->FirstKind(), ElementKind::Shape);
    EXPECT_EQ(box->m_effects.size(), 3u);
}

TEST_F(BuildEffectsTest, WithoutTheEffectLibraryTheInstanceIsBuiltPlainly) {
    CInstance* box = PlacedBox();
    build_fixtures::ApplyEffects(fixture.Movie(), *box, {{CEffectInf::Entrance, 1}});
    TempFolderForTest empty;
    // Set after ApplyEffects, so the instance already has its effects and just the build looks for
    // the library in an empty folder.
    ScopedEnv program("QUARNEL_PROGRAM_DIR", empty.Path().string());
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    const auto& symbol = *builder.GetResult()->m_property->m_symbols.at(size_t(Placement(builder).symbolIndex - 1));
    EXPECT_NE(dynamic_cast<const SWFMovieData::CShape*>(&symbol), nullptr);
}

TEST_F(BuildEffectsTest, AButtonsEffectsSeeAMovieClipAndLeaveTheMovieAsItWas) {
    CTimeline* scene = fixture.Scene();
    CTimeline* button = fixture.Symbol(TimelineKind::Button, "B");
    CInstance* placed = fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Button, button->m_id, 200, 50);
    build_fixtures::ApplyEffects(fixture.Movie(), *placed, {{CEffectInf::Entrance, 1}});
    placed->SetInstanceName("go");
    // Copied after the effects and the name are set, so it holds the exact state the build starts
    // from.
    const std::unique_ptr<CInstance> before = placed->Clone();
    const size_t clips = fixture.Movie().m_movieClips.size();
    const int32_t timelineIds = fixture.Movie().m_timelineIdCounter;
    CMovieBuilder builder(&fixture.Movie(), nullptr);
    builder.BuildMovie();
    const auto& placement = Placement(builder);
    EXPECT_NE(dynamic_cast<const SWFMovieData::CMovieClip*>(
                  builder.GetResult()->m_property->m_symbols.at(size_t(placement.symbolIndex - 1)).get()),
              nullptr);
    EXPECT_EQ(placement.instanceName, "go");
    // The clip count must be back at its old value, while the id counter stays advanced: an id
    // taken during the build is not given back.
    EXPECT_EQ(fixture.Movie().m_movieClips.size(), clips);
    EXPECT_GT(fixture.Movie().m_timelineIdCounter, timelineIds) << "the stand-in took an id of its own";
    EXPECT_EQ(placed->FirstKind(), ElementKind::Button);
    EXPECT_TRUE(placed->CompareTo(*before));
}

} // namespace
