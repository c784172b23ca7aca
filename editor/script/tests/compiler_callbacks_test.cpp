/*
 * Checks the lookups that turn scene names, scene indexes and frame labels into frame numbers.
 * With two scenes of three frames, the second starts at 3 + 1 = 4. An unknown name, index or
 * label, or a null movie, gives -1.
 */
#include "editor/script/compiler_callbacks.h"

#include "model/movie_model.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneCallbacks, FramesCountOverEarlierScenesAndNamesIgnoreCase) {
    CMovieModel movie;
    for (const char* name : {"Scene 1", "Scene 2"}) {
        CTimeline* scene = movie.CreateScene(name);
        scene->m_layers.front()->AddFrame(3);
    }
    movie.m_scenes[1]->m_layers.front()->InsertKeyframe(2, 0);
    movie.m_scenes[1]->m_layers.front()->GetFrame(2)->m_label = "middle";
    ASSERT_EQ(movie.m_scenes[0]->GetFrameCount(), 3);

    EXPECT_EQ(SceneStartByName(&movie, "scene 2"), 4);
    EXPECT_EQ(SceneStartByName(&movie, "Scene 1"), 1);
    EXPECT_EQ(SceneStartByName(&movie, "Scene 3"), -1);
    EXPECT_EQ(SceneStartByIndex(&movie, 1), 4);
    EXPECT_EQ(SceneStartByIndex(&movie, 2), -1);
    // The scene number counts from 1 here, but from 0 in SceneStartByIndex; the result is the
    // frame within the scene, not 3 + 2 = 5.
    EXPECT_EQ(LabelFrameInScene(&movie, 2, "middle"), 2);
    EXPECT_EQ(LabelFrameInScene(&movie, 1, "middle"), -1);
    EXPECT_EQ(SceneStartByName(nullptr, "Scene 1"), -1);
    EXPECT_EQ(SceneStartByIndex(nullptr, 0), -1);
    EXPECT_EQ(LabelFrameInScene(nullptr, 2, "middle"), -1);
}

} // namespace
