// An effect chosen in "Effect Wizard" (under an X server of its own) through the editor's
// AddEffectWithWizard, built into the movie and played in the real player.
#include "effects/wizard/tests/glintcraft_gui_support.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/stage/operations/add_effect_with_wizard.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"

QUARNEL_GUI_TEST_APP(wxApp);

namespace {

using namespace glintcraft_test;
using quarnel::player::Color;

bool IsRed(Color c) {
    return c.r > 200 && c.g < 60 && c.b < 60;
}

TEST(GlintcraftInThePlayer, TheEffectChosenInTheWizardFliesTheObjectIn) {
    InstallEditorSide();
    WizardMovie movie;
    WhenShown("Effect Wizard", [](wxDialog& dialog) {
        auto* tree = dynamic_cast<wxTreeCtrl*>(dialog.FindWindow(26000));
        ASSERT_NE(tree, nullptr);
        wxTreeItemIdValue cookie;
        const wxTreeItemId entrance = tree->GetFirstChild(tree->GetRootItem(), cookie);
        ClickItem(tree, FindChild(tree, entrance, "Fly In from Left"));
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    const int frames = AddEffectWithWizard(movie.Instance());
    SetEffectWizardHost({});
    SetMoviePlayerFactory({});
    ASSERT_GT(frames, 1);
    const EffectEntry& entry = movie.Instance()->m_effects.at(0);
    ASSERT_EQ(entry.m_name, "Fly In from Left");
    // As the stage's Add Effect command does next: the layer reaches the effect's end.
    build_fixtures::FixtureMovie::Extend(movie.Layer(), entry.m_endFrame);

    TempFolderForTest folder;
    const std::filesystem::path swf = folder.Path() / "fly-in.swf";
    CMovieBuilder builder(&movie.Movie(), nullptr);
    builder.BuildMovie();
    ASSERT_EQ(builder.WriteSwf(swf.string()), 1);

    // Frame 1: the object is still off to the left; the effect's last frame: at rest where it was placed.
    std::vector<quarnel::player::PlayRequest> requests(2);
    requests[0].swf = requests[1].swf = swf;
    requests[0].frames = 1;
    requests[1].frames = entry.m_endFrame;
    const auto results = quarnel::player::PlayAll(requests);
    ASSERT_EQ(results.size(), 2u);
    ASSERT_TRUE(results[0].Played()) << results[0].error;
    ASSERT_TRUE(results[1].Played()) << results[1].error;
    EXPECT_FALSE(IsRed(results[0].screenshot.At(200, 100)));
    EXPECT_TRUE(IsRed(results[1].screenshot.At(200, 100)));
}

} // namespace
