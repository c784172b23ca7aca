// The resource gallery in the editor under Xvfb: its pane over fixture categories, a picture placed by a
// double-click at the stage's centre and by a drag at the drop point, each one undo step.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/library/image_list_ctr.h"
#include "editor/library/library_panel.h"
#include "editor/library/resource_dlg.h"
#include "editor/library/splitter_bar.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"

#include <wx/uiaction.h>

#include <algorithm>
#include <cmath>

namespace {

// Both tests drive the real editor. The three makers are members, so they are built before a test
// body runs and are in place when Start brings up the application.
class ResourceGalleryGuiTest : public AppTest {
protected:
    // In order: the built-in categories, the base under which "My Resources" lies, and the cache
    // for component previews. All three lie in folders of the test, so what it writes and deletes
    // stays there.
    CResourceGallery::Folders Folders() const {
        return {Program() / "Resource", Root() / "data", Root() / "cache" / "Component Image"};
    }
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
    ScopedPanelFactory m_libraryMaker{PanelDialogs::kLibrary,
                                      [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CLibrary(parent); }};
    // The lambda calls Folders() when the panel is made, not here. It keeps a pointer to the
    // fixture, so the fixture has to outlive it.
    ScopedPanelFactory m_galleryMaker{PanelDialogs::kResourceGallery,
                                      [this](wxWindow* parent, wxDocument*) -> wxWindow* {
                                          return new CResourceDlg(parent, Folders());
                                      }};

    // It returns void because the ASSERT_ macros need a function without a result. A test writes
    // its own fixture files before calling it.
    void Start() {
        const std::filesystem::path animals = Folders().builtin / "Animals";
        // The categories must be on disk before InitInstance, so that the gallery finds them when
        // it scans. Plants stays empty on purpose: a category without files still counts and gets
        // its button.
        std::filesystem::create_directories(animals);
        std::filesystem::create_directories(Folders().builtin / "Plants");
        // The sizes differ from each other and come back later: the tip for Parrot.png has to read
        // 40 X 30. By name Parrot is row 0 and Zebra row 1.
        quarnel::SavePng(render_fixture::TwoColourImage(40, 30), animals / "Parrot.png");
        quarnel::SavePng(render_fixture::TwoColourImage(90, 60), animals / "Zebra.png");

        ASSERT_TRUE(App().InitInstance({}));
        // A fixed size keeps the gallery and the stage on the screen together, which the simulated
        // pointer needs to travel from one to the other.
        Frame().SetSize(0, 0, 1200, 900);
        if (!Frame().IsPaneOpen(MainFramePanes::kResources))
            Frame().ShowSidePane(MainFramePanes::kResources, true);
        guitest::Yield(100);
        gallery = CMainFrame::PanelOf<CResourceDlg>(PanelDialogs::kResourceGallery);
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->IsShownOnScreen());
        auto* doc = static_cast<CUntitledDoc*>(Documents()[0]);
        frame = dynamic_cast<CUntitledFrame*>(doc->GetFirstView()->GetFrame());
        stage = dynamic_cast<CDrawView*>(frame->GetStage());
        ASSERT_NE(stage, nullptr);
        // ModelPoint depends on the timeline's view transform, so nothing goes on until there is a
        // timeline and its view has been set.
        ASSERT_TRUE(guitest::WaitFor([&] {
            CTimeline* timeline = GetCurrentTimeline();
            return timeline && timeline->m_viewSet;
        }));
        // The gallery lists no files while there is no stage, so the open category is shown again
        // now that a movie is there.
        gallery->ShowFolder();
        guitest::Yield(100);
    }
    CImageListCtr* List() { return gallery->GetList(); }
    // The screen position of the middle of a row's icon. The item's rectangle is relative to the
    // list's body, while the pointer simulator works in screen coordinates, hence the conversion
    // at the end.
    wxPoint RowPoint(long row) {
        wxRect rect;
        List()->GetItemRect(row, rect, wxLIST_RECT_ICON);
        return List()->Body()->ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    }
    // The command goes straight to the movie frame's handler, so no menu has to open. ProcessEvent
    // runs it before returning, and the yield lets what it posted be handled.
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }
    // The whole movie as bytes, so that two states can be compared with one equality.
    Bytes Stored() { return StoreBytes(*GetCurrentMovie()); }
    // The stage point in model units.
    std::pair<double, double> ModelPoint(wxPoint client) {
        // Takes off the border, undoes the zoom, then adds the scroll offset. With a border of 10,
        // a zoom of 2 and a scroll of 5, client x 110 becomes (110 - 10) / 2 + 5 = 55.
        const ViewTransform v = GetCurrentTimeline()->GetViewTransform();
        return {(client.x - v.border) / v.zoom + v.scrollX, (client.y - v.border) / v.zoom + v.scrollY};
    }
    // The movie with the instances' outline caches marked stale: whether the stage has measured an outline
    // since is kept with the movie, but is no part of what a step made.
    Bytes Comparable() {
        // This marks the live movie's own instances, not a copy. Both sides of a comparison must
        // therefore come from here: bytes from Stored() could differ by the marks alone.
        for (const auto& layer : GetCurrentTimeline()->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    instance->InvalidateContours();
        return Stored();
    }
    // Undone, the movie is what it was; redone, what the step made.
    void ExpectUndoRedo(const Bytes& before) {
        // The argument must be taken with Comparable() right before the step. One undo has to
        // reach it, so a step recorded as two would fail here. The movie is left redone, and the
        // next part of a test builds on it.
        const Bytes after = Comparable();
        Send(CommandIds::kUndo);
        EXPECT_EQ(Comparable(), before);
        Send(CommandIds::kRedo);
        EXPECT_EQ(Comparable(), after);
    }
    // Every instance in frame 1 of the scene's layers.
    std::vector<const CInstance*> AllPlaced() {
        // The pointers are borrowed from the frames that own the instances, so the list is
        // collected anew after each change instead of being kept. A layer without a frame 1 adds
        // nothing.
        std::vector<const CInstance*> all;
        for (const auto& layer : GetCurrentTimeline()->m_layers)
            if (const CFrame* f = layer->GetFrame(1))
                for (const auto& instance : f->m_instances)
                    all.push_back(instance.get());
        return all;
    }

    // Set by Start and null before it. The windows belong to the application and are not deleted
    // here.
    CResourceDlg* gallery = nullptr;
    CUntitledFrame* frame = nullptr;
    CDrawView* stage = nullptr;
};

// The parts build on one another: the picture placed by the double-click is still on the stage
// when the second one is dragged there, and the gallery is opened on "My Resources" last.
TEST_F(ResourceGalleryGuiTest, APictureGoesToTheStageCentreByDoubleClickAndToTheDropPointByDrag) {
    Start();
    ASSERT_EQ(gallery->CategoryButtons().size(), 2u);
    // Open categories are counted from 1 in button order, so 1 is Animals. "My Resources" comes
    // after the built-ins, here as 3.
    EXPECT_EQ(gallery->GetOpenIndex(), 1);
    EXPECT_FALSE(gallery->GetButton(CResourceDlg::kAdd)->IsShown());
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_EQ(List()->GetItemText(0).utf8_string(), "Parrot.png");
    guitest::SaveScreenshot(gallery, "gallery-animals");

    // The splitter bar dragged 20 pixels down: the tree grows by them and the list gives them up.
    const int tree = gallery->GetTree()->GetSize().y, list = List()->GetSize().y;
    // The bar's message is made by hand and handled at once, which leaves pointer timing out of
    // this check. Its integer is the distance moved in pixels, positive downwards.
    wxCommandEvent moved(EVT_SPLITTER_BAR_MOVED, CResourceDlg::kSplitter);
    moved.SetInt(20);
    gallery->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(gallery->GetTree()->GetSize().y, tree + 20);
    EXPECT_EQ(List()->GetSize().y, list - 20);

    // The state before anything is placed, which the first undo has to restore.
    const Bytes empty = Comparable();
    wxUIActionSimulator simulator;
    // The pointer arrives in two moves, so that the list gets a motion inside the row and not just
    // the entry into it.
    simulator.MouseMove(RowPoint(0) + wxPoint(3, 3));
    guitest::Yield(30);
    simulator.MouseMove(RowPoint(0));
    // A rest over a row shows its record as the tip.
    const std::string tip = FormatInfoTip(gallery->Gallery().FindFileInfo("Animals", List()->GetItemPath(0)));
    // rfind from position 0 tests for a prefix. The number after "Size" is left out because it
    // depends on how the PNG was encoded.
    EXPECT_EQ(tip.rfind("Name : Parrot.png\nDimension : 40 X 30\nSize : ", 0), 0u) << tip;
    EXPECT_TRUE(guitest::WaitFor([&] { return List()->Body()->GetToolTipText().utf8_string() == tip; }));
    simulator.MouseDblClick();
    // The click travels through the display server, so the test waits for the instance instead of
    // expecting it right away.
    ASSERT_TRUE(guitest::WaitFor([&] { return AllPlaced().size() == 1; }));
    const wxSize size = stage->GetClientSize();
    // The expected place is worked out from the stage's client area through the current view. One
    // model unit of tolerance takes in the rounding to whole pixels.
    const auto [cx, cy] = ModelPoint(wxPoint(size.x / 2, size.y / 2));
    EXPECT_NEAR(AllPlaced()[0]->m_positionX, cx, 1.0);
    EXPECT_NEAR(AllPlaced()[0]->m_positionY, cy, 1.0);
    ExpectUndoRedo(empty);

    const Bytes one = Comparable();
    // A third of the way in is well away from the centre. In a stage 900 pixels wide this is 300
    // against 450, so the two pictures cannot be mistaken for each other.
    const wxPoint drop(size.x / 3, size.y / 3);
    const wxPoint from = RowPoint(1), to = stage->ClientToScreen(drop);
    simulator.MouseMove(from);
    guitest::Yield(30);
    // The pauses around the press let the list handle it before the first motion arrives.
    simulator.MouseDown();
    guitest::Yield(30);
    // The list starts a drag after a few moves over the row itself.
    for (int step = 1; step <= 4; ++step) {
        simulator.MouseMove(from + wxPoint(step, 0));
        guitest::Yield(20);
    }
    for (int step = 1; step <= 10; ++step) {
        // Multiplying before dividing matters, since points hold whole numbers. Over 205 pixels
        // step 5 gives 102 and step 10 exactly 205; dividing first would stop at 200, short of the
        // drop point.
        simulator.MouseMove(from + (to - from) * step / 10);
        guitest::Yield(20);
        // Halfway there the drag has to be on. Together with the check after the release this
        // shows that it both starts and ends.
        if (step == 5) {
            EXPECT_TRUE(List()->IsDragging());
        }
    }
    simulator.MouseUp();
    ASSERT_TRUE(guitest::WaitFor([&] { return AllPlaced().size() == 2; }));
    EXPECT_FALSE(List()->IsDragging());
    const auto dropped = ModelPoint(drop);
    // Looks for the drop point among all the instances, because nothing here relies on which layer
    // or position the new one got.
    const auto near = [&](const CInstance* i) {
        return std::abs(i->m_positionX - dropped.first) <= 1.0 && std::abs(i->m_positionY - dropped.second) <= 1.0;
    };
    const std::vector<const CInstance*> placed = AllPlaced();
    // Exactly one: the picture at the centre must not match, nor may the drop have placed two.
    EXPECT_EQ(std::count_if(placed.begin(), placed.end(), near), 1);
    guitest::SaveScreenshot(&Frame(), "gallery-pictures-placed");
    ExpectUndoRedo(one);

    // "My Resources" opens below the built-ins with its three buttons and the user folders made for them.
    wxButton* mine = gallery->GetButton(CResourceDlg::kMyResources);
    // Pressed 20 pixels in from the left edge, at half the button's height, in screen coordinates.
    simulator.MouseMove(mine->GetScreenRect().GetPosition() + wxPoint(20, mine->GetSize().y / 2));
    guitest::Yield(30);
    simulator.MouseDown(); // the buttons act on the press
    guitest::Yield(50);
    simulator.MouseUp();
    guitest::Yield(50);
    EXPECT_EQ(gallery->GetOpenIndex(), 3);
    EXPECT_TRUE(gallery->GetButton(CResourceDlg::kAdd)->IsShown());
    // Delete is shown with the others but stays disabled: opening "My Resources" offers nothing to
    // delete yet.
    EXPECT_FALSE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled());
    EXPECT_EQ(gallery->ListFolderFiles(), (std::vector<std::string>{"Animals", "Plants"}));
    guitest::SaveScreenshot(gallery, "gallery-my-resources");

    // A file the stage saved into a user category is shown there, selected.
    const std::filesystem::path saved = Folders().userBase / "My Resources" / "Animals" / "Saved.png";
    quarnel::SavePng(render_fixture::TwoColourImage(10, 10), saved);
    // Asked for by its interface, the panel must be the same object as the dialog.
    IResourceGallery* asStageSees = CMainFrame::PanelOf<IResourceGallery>(PanelDialogs::kResourceGallery);
    ASSERT_EQ(asStageSees, gallery);
    // The category is given by its bare name, without "My Resources/" in front. The call also has
    // to move the tree's selection there.
    asStageSees->AddFile(saved.string(), "Animals");
    EXPECT_EQ(gallery->GetTree()->GetItemText(gallery->GetTree()->GetSelection()), "Animals");
    ASSERT_EQ(List()->GetItemCount(), 1);
    EXPECT_EQ(List()->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);
    EXPECT_FALSE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled()); // a built-in's namesake
}

// In "My Resources": a component shown by the preview the stage renders for it, a picture imported into the
// category the tree shows, and a rename that takes the preview along.
TEST_F(ResourceGalleryGuiTest, MyResourcesShowsComponentPreviewsAndTakesImportsAndRenames) {
    // Written before Start, so that the categories are there for the first scan. Mine has a folder
    // inside it for the deletion at the end.
    const std::filesystem::path shapes = Folders().userBase / "My Resources" / "Shapes";
    std::filesystem::create_directories(shapes);
    std::filesystem::create_directories(Folders().userBase / "My Resources" / "Mine" / "Deeper");
    {
        // The block destroys the fixture movie before Start brings up the editor with a movie of
        // its own.
        build_fixtures::FixtureMovie source;
        CTimeline* clip = source.Symbol(TimelineKind::MovieClip, "square");
        // The 30 by 20 rectangle is the clip's whole content and the source of the width and
        // height expected in the records below.
        const int32_t square = source.RectShape(30, 20, source.SolidFill(build_fixtures::Rgb(255, 0, 0)));
        source.Place(clip, clip->m_layers.at(0)->GetFrame(1), 1, square, 0, 0);
        ASSERT_EQ(source.Movie().ExportItemToFile((shapes / "Square.qnc").string(), 4, clip->m_id), 1);
    }
    Start();
    gallery->OpenMyResources();
    const wxTreeItemId root = gallery->GetTree()->GetRootItem();
    // The cookie holds the place in the walk: GetFirstChild sets it and GetNextChild moves it on.
    // When no child matches, the walk ends with an invalid item.
    wxTreeItemIdValue cookie;
    wxTreeItemId item = gallery->GetTree()->GetFirstChild(root, cookie);
    while (item.IsOk() && gallery->GetTree()->GetItemText(item) != "Shapes")
        item = gallery->GetTree()->GetNextChild(root, cookie);
    ASSERT_TRUE(item.IsOk());
    gallery->PressTreeItem(item);
    guitest::Yield(50);
    EXPECT_TRUE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled());
    ASSERT_EQ(List()->GetItemCount(), 1);
    // The cache mirrors the category's path, and the preview swaps the extension:
    // Shapes/Square.qnc has Shapes/Square.bmp.
    const std::filesystem::path previews = Folders().preview / "My Resources" / "Shapes";
    EXPECT_TRUE(std::filesystem::exists(previews / "Square.bmp"));
    const ResourceFileInfo record = gallery->Gallery().FindFileInfo("My Resources/Shapes", (shapes / "Square.qnc").string());
    EXPECT_EQ(record.width, 30);
    EXPECT_EQ(record.height, 20);

    // A component imported goes through the converter plug-in under its progress dialog.
    std::filesystem::create_symlink(std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Assetmorph.so", Program() / "Assetmorph.so");
    std::filesystem::copy_file(shapes / "Square.qnc", Root() / "Star.qnc");
    // The target category is not passed: the file goes to the one the tree shows, which is still
    // Shapes.
    gallery->ImportFiles({(Root() / "Star.qnc").string()});
    guitest::Yield(50);
    EXPECT_TRUE(std::filesystem::exists(previews / "Star.bmp"));
    const ResourceFileInfo star = gallery->Gallery().FindFileInfo("My Resources/Shapes", (shapes / "Star.qnc").string());
    EXPECT_EQ(star.previewPath, (previews / "Star.bmp").string());
    EXPECT_EQ(star.width, 30);
    ASSERT_EQ(List()->GetItemCount(), 2);
    // Rows are in name order, Square.qnc at 0 and Star.qnc at 1. Removing Star leaves a single row
    // for the next import to add to.
    gallery->SetSelectedRow(1);
    wxCommandEvent removeStar(wxEVT_MENU, CommandIds::Cmd(CResourceDlg::kDeleteFile));
    gallery->GetEventHandler()->ProcessEvent(removeStar);
    ASSERT_EQ(List()->GetItemCount(), 1);

    const std::filesystem::path dot = Root() / "Dot.png";
    quarnel::SavePng(render_fixture::TwoColourImage(20, 20), dot);
    gallery->ImportFiles({dot.string()});
    guitest::Yield(50);
    ASSERT_EQ(List()->GetItemCount(), 2);
    EXPECT_TRUE(std::filesystem::exists(shapes / "Dot.png"));

    gallery->RenameFile("Block", (shapes / "Square.qnc").string());
    guitest::Yield(50);
    EXPECT_TRUE(std::filesystem::exists(shapes / "Block.qnc"));
    EXPECT_TRUE(std::filesystem::exists(previews / "Block.bmp"));
    EXPECT_FALSE(std::filesystem::exists(previews / "Square.bmp"));
    ASSERT_EQ(List()->GetItemCount(), 2);
    // The rename changes the order too: Square.qnc came after Dot.png, while Block.qnc comes
    // before it. That leaves Dot.png as row 1 for the deletion below.
    EXPECT_EQ(List()->GetItemText(0).utf8_string(), "Block.qnc");
    guitest::SaveScreenshot(gallery, "gallery-my-shapes");

    // The context menu's Delete removes the row and the file at once.
    gallery->SetSelectedRow(1);
    wxCommandEvent remove(wxEVT_MENU, CommandIds::Cmd(CResourceDlg::kDeleteFile));
    gallery->GetEventHandler()->ProcessEvent(remove);
    EXPECT_EQ(List()->GetItemCount(), 1);
    EXPECT_FALSE(std::filesystem::exists(shapes / "Dot.png"));

    // Delete is offered for a user's own category only, and removes it after the question.
    const auto child = [&](const wxString& text) {
        // The walk has a cookie of its own. An invalid item means that no such child exists, which
        // is how the test later sees that Mine has gone.
        wxTreeItemIdValue c;
        for (wxTreeItemId i = gallery->GetTree()->GetFirstChild(root, c); i.IsOk(); i = gallery->GetTree()->GetNextChild(root, c))
            if (gallery->GetTree()->GetItemText(i) == text)
                return i;
        return wxTreeItemId();
    };
    // Animals is the user folder that shares a built-in's name, so it cannot be deleted; Mine has
    // no such counterpart.
    gallery->PressTreeItem(child("Animals"));
    EXPECT_FALSE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled());
    gallery->PressTreeItem(child("Mine"));
    EXPECT_TRUE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled());
    quarnel::RecordingMessageSink sink;
    // The answer is queued before the call, because DeleteCategory asks its question while it
    // runs.
    sink.QueueAnswer(quarnel::MessageAnswer::Yes);
    gallery->DeleteCategory();
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Are you sure to delete the resources folder?"}));
    EXPECT_FALSE(std::filesystem::exists(Folders().userBase / "My Resources" / "Mine"));
    EXPECT_FALSE(child("Mine").IsOk());
    EXPECT_FALSE(gallery->GetButton(CResourceDlg::kDelete)->IsEnabled());
    // The nested category must leave the index along with its parent, not just disappear from the
    // disk.
    EXPECT_EQ(gallery->Gallery().Index().count("My Resources/Mine/Deeper"), 0u);
    EXPECT_EQ(gallery->ListFolderFiles(), (std::vector<std::string>{"Animals", "Plants", "Shapes"}));
}

} // namespace
