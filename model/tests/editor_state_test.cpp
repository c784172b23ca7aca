#include "model/editor_state.h"

#include "model_test_util.h"

TEST(EditorState, RegistryGivesSerialNumbersAndForgetsTheCurrentMovie) {
    CEditorState state;
    CMovieModel a, b, c;
    for (CMovieModel* m : {&a, &b, &c})
        state.RegisterMovie(m);
    EXPECT_EQ(std::vector<int32_t>({a.m_registryNumber, b.m_registryNumber, c.m_registryNumber}),
              std::vector<int32_t>({1, 2, 3}));
    EXPECT_EQ(state.GetRegisteredMovies(), (std::vector<CMovieModel*>{&c, &b, &a}));
    EXPECT_EQ(state.GetMovie(), &c);
    EXPECT_TRUE(state.UnregisterMovie(&c));
    EXPECT_EQ(state.GetMovie(), nullptr);
    EXPECT_FALSE(state.UnregisterMovie(&c));
    state.SetMovie(&a);
    EXPECT_TRUE(state.UnregisterMovie(&b));
    EXPECT_EQ(state.GetMovie(), &a);
}

TEST(EditorState, ANewMovieGetsItsFirstSceneAndSnapshot) {
    CEditorState state;
    CMovieModel movie;
    state.RegisterNewMovie(&movie);
    ASSERT_EQ(movie.m_scenes.size(), 1u);
    EXPECT_EQ(movie.m_scenes[0]->m_name, "Scene 1");
    EXPECT_EQ(movie.GetEditPath(), (std::vector<CTimeline*>{movie.m_scenes[0].get()}));
    ASSERT_EQ(movie.GetSnapshots().size(), 1u);
    EXPECT_EQ(movie.GetCurrentSnapshot()->m_snapshotCaption, "");
    EXPECT_EQ(movie.GetCurrentSnapshot()->m_scenes.size(), 1u);
}

TEST(EditorState, ToolSettingsAreMirroredIntoTheCurrentMovie) {
    CEditorState state;
    state.SetTool(5, 2); // no movie: only the state
    EXPECT_EQ(state.m_tool, 5);
    CMovieModel movie;
    state.SetMovie(&movie);
    state.SetTool(7, 3);
    state.SetDrawAsMode(1);
    state.SetLockCurrentTool(1);
    EXPECT_EQ(movie.m_toolOptions[0], 7);
    EXPECT_EQ(movie.m_toolOptions[1], 3);
    EXPECT_EQ(movie.m_toolOptions[2], 1);
    EXPECT_TRUE(movie.m_lockCurrentTool);
    EXPECT_EQ(state.m_pointBuffer.size(), 4000u);
}
