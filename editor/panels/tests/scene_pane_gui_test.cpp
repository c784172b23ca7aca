// The scene pane in the main frame under Xvfb, over a project of three scenes whose thumbnails the real
// stage draws: a click makes a scene current, a drag reorders the scenes in one undo step, Add and Delete.
// The program's application comes from the folder's timeline window test.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/frames/movie_document.h"
#include "editor/panels/scene_pane.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"

#include <wx/bmpbuttn.h>
#include <wx/uiaction.h>

namespace {

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

// Opens a saved project in the running application and works the scene pane with simulated mouse
// and keyboard input, then compares the list, the current timeline, the movie's scene order and
// the undo history. The document, pane and list pointers start null and are filled in the test
// body, so SceneNames needs the document and ItemCentre the list before they can be called. Input
// and thumbnail drawing run through the event loop, which is why steps are followed by a wait for
// their result or a short yield.
class ScenePaneGuiTest : public AppTest {
protected:
    // The thumbnails are the stage's work, so a real CDrawView has to be on offer before the test
    // body opens a document.
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    std::vector<std::string> SceneNames() const {
        std::vector<std::string> names;
        for (const auto& s : m_doc->GetMovie()->m_scenes)
            names.push_back(s->m_name);
        return names;
    }
    // CalcScrolledPosition turns the item's place in the list into one in the visible window. The
    // height is half the thumbnail's, not half the item's, so the point falls on the picture.
    wxPoint ItemCentre(int index) const {
        const wxRect r = m_list->GetItemRect(index);
        return m_list->ClientToScreen(m_list->CalcScrolledPosition(r.GetPosition()) +
                                      wxPoint(r.width / 2, m_list->ThumbnailHeight() / 2));
    }

    CUntitledDoc* m_doc = nullptr;
    CScene* m_pane = nullptr;
    CListCtrlEx* m_list = nullptr;
};

TEST_F(ScenePaneGuiTest, ClickDragAddAndDelete) {
    const fs::path project = Root() / "three scenes.qnp";
    const uint32_t colours[] = {Rgb(255, 0, 0), Rgb(0, 160, 0), Rgb(0, 0, 255)};
    {
        // The inner block ends the fixture movie's life before the application starts; what the
        // application reads is the saved project.
        FixtureMovie fixture(200, 150, Rgb(255, 255, 255));
        fixture.AddScene("Scene 2");
        fixture.AddScene("Scene 3");
        for (size_t k = 0; k < 3; ++k) {
            CTimeline* scene = fixture.Scene(k);
            const int32_t shape = fixture.RectShape(180, 130, fixture.SolidFill(colours[k]));
            // The place 100, 75 is the middle of the 200 by 150 movie, where the thumbnail is
            // sampled later.
            fixture.Place(scene, scene->m_layers.at(0)->GetFrame(1), 1, shape, 100, 75);
        }
        fixture.Save(project);
    }
    ASSERT_TRUE(App().InitInstance({}));
    // Closes whatever the start opened, so the project is the one document left.
    App().GetDocManager()->CloseDocuments(true);
    Frame().SetSize(1200, 900);
    guitest::Yield(50);
    m_doc = dynamic_cast<CUntitledDoc*>(App().OpenDocumentFile(project.string()));
    ASSERT_NE(m_doc, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] {
        // The pane is looked up afresh on each poll, as it may not exist yet. The item count is
        // part of the condition because items appear once their thumbnails are drawn.
        m_pane = dynamic_cast<CScene*>(Frame().FindPanel(PanelDialogs::kScene));
        return m_pane && m_pane->IsShownOnScreen() && m_pane->GetList()->GetItemCount() == 3;
    }));
    m_list = m_pane->GetList();
    guitest::Yield(200);
    EXPECT_TRUE(m_pane->GetDeleteButton()->IsEnabled());

    // Each thumbnail shows its own scene's colour.
    const wxImage shot = guitest::GrabWindow(m_list);
    guitest::SaveScreenshot(m_list, "three-scenes");
    for (int k = 0; k < 3; ++k) {
        // The grabbed image has the list's client coordinates, so the screen point is converted
        // back.
        const wxPoint p = m_list->ScreenToClient(ItemCentre(k));
        const uint32_t c = colours[k];
        EXPECT_EQ(wxColour(shot.GetRed(p.x, p.y), shot.GetGreen(p.x, p.y), shot.GetBlue(p.x, p.y)),
                  wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF))
            << k;
        EXPECT_EQ(m_list->GetItemText(k), SceneNames()[static_cast<size_t>(k)]);
    }

    guitest::ClickAt(ItemCentre(1));
    ASSERT_TRUE(guitest::WaitFor([&] { return GetCurrentTimeline()->m_name == "Scene 2"; }));
    EXPECT_EQ(m_list->GetCurrentItem(), 1);

    // The first dragged onto the third: 2, 3, 1, one step.
    const size_t steps = m_doc->GetHistory().size();
    wxUIActionSimulator sim;
    // Both points are taken before the button goes down, while the list still has its old layout.
    const wxPoint from = ItemCentre(0), to = ItemCentre(2);
    sim.MouseMove(from);
    guitest::Yield(50);
    sim.MouseDown();
    guitest::Yield(50);
    for (int step = 1; step <= 6; ++step) {
        // Multiplying before dividing makes the sixth move land exactly on the target: a distance
        // of 100 gives 16, 33, 50, 66, 83, 100.
        sim.MouseMove(from + (to - from) * step / 6);
        guitest::Yield(40);
    }
    sim.MouseUp();
    ASSERT_TRUE(guitest::WaitFor([&] {
        return SceneNames() == std::vector<std::string>{"Scene 2", "Scene 3", "Scene 1"};
    }));
    EXPECT_EQ(m_doc->GetHistory().size(), steps + 1);
    EXPECT_EQ(m_doc->GetHistory().back()->GetCaption(), "Move Scene");
    EXPECT_EQ(m_list->GetItemText(2), "Scene 1");
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1");

    // Add: Scene 4, its item when the stage has drawn it.
    guitest::Click(m_pane->GetAddButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return GetCurrentTimeline()->m_name == "Scene 4"; }));
    EXPECT_EQ(m_doc->GetHistory().back()->GetCaption(), "Add Scene");
    ASSERT_TRUE(guitest::WaitFor([&] { return m_list->GetItemCount() == 4; }));
    guitest::Yield(100);
    EXPECT_EQ(m_list->GetCurrentItem(), 3);

    // Removing the last makes the new last current.
    guitest::Click(m_pane->GetDeleteButton());
    ASSERT_TRUE(guitest::WaitFor([&] { return m_doc->GetMovie()->m_scenes.size() == 3; }));
    // The order was 2, 3, 1, 4, so without Scene 4 the last one is Scene 1 at index 2.
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Scene 1");
    EXPECT_EQ(m_list->GetItemCount(), 3);
    EXPECT_EQ(m_list->GetCurrentItem(), 2);
    EXPECT_EQ(m_doc->GetHistory().back()->GetCaption(), "Delete Scene");
    // Enter and Escape in the pane close and cancel nothing.
    ASSERT_TRUE(guitest::FocusOn(m_list));
    guitest::PressKey(WXK_ESCAPE);
    guitest::PressKey(WXK_RETURN);
    // An event that must not happen cannot be waited for, so the keys simply get time to take
    // effect.
    guitest::Yield(200);
    EXPECT_TRUE(m_pane->IsShownOnScreen());
    EXPECT_EQ(m_doc->GetMovie()->m_scenes.size(), 3u);
    guitest::SaveScreenshot(m_pane, "after-delete");
}

} // namespace
