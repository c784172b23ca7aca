// The Library panel in the editor under Xvfb: rows dragged onto the stage and onto a folder, a folder
// opened by double click, and the tree's lines and boxes as the screen shows them.
#include "chronotip/chronotip.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/library/library_core.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_panel.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"
#include "editor/shell/file_chooser.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <fstream>

#include <wx/uiaction.h>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

// Runs the whole application around the panel. A test calls Start, fills the model by hand, calls
// Show to make that the state an undo returns to, and then works the list with simulated mouse and
// keys.
class LibraryPanelGuiTest : public AppTest {
protected:
    // Both makers are members, so they are registered before Start calls InitInstance and stay so
    // until the test object goes. Start relies on the library and the stage they make.
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};
    ScopedPanelFactory m_libraryMaker{PanelDialogs::kLibrary,
                                      [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CLibrary(parent); }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        // Inside the screen, so that every grab reads shown pixels.
        Frame().SetSize(0, 0, 1200, 900);
        guitest::Yield(100);
        library = CMainFrame::PanelOf<CLibrary>(PanelDialogs::kLibrary);
        ASSERT_NE(library, nullptr);
        ASSERT_TRUE(library->IsShownOnScreen());
        doc = static_cast<CUntitledDoc*>(Documents()[0]);
        frame = dynamic_cast<CUntitledFrame*>(doc->GetFirstView()->GetFrame());
        stage = dynamic_cast<CDrawView*>(frame->GetStage());
        ASSERT_NE(stage, nullptr);
        // The tests turn stage pixels into movie positions with the timeline's view, so nothing
        // may go on before that view is set.
        ASSERT_TRUE(guitest::WaitFor([&] {
            CTimeline* timeline = GetCurrentTimeline();
            return timeline && timeline->m_viewSet;
        }));
    }
    CMovieModel& M() { return *GetCurrentMovie(); }
    // The fixture becomes the history's latest state and the panel shows it.
    void Show() {
        // Without this step the elements added by hand would belong to no recorded state, and the
        // first undo could not come back to them. Take the bytes that an undo must restore after
        // this call.
        ASSERT_EQ(AddUndoStep(1), 1);
        RefreshLibraryPanel();
        guitest::Yield(100);
    }
    CLibraryListCtrl* List() { return library->GetList(); }
    // A screen point in a shown row, dx pixels from its left edge.
    wxPoint RowPoint(int index, int dx) {
        // The point is half a row down and in screen coordinates, as the mouse simulator wants.
        // The tests pass 60 for dx, which is to the right of the boxes and tree lines at 8 and 24.
        const wxPoint origin = List()->RowOrigin(index);
        return List()->GetBody()->ClientToScreen(origin + wxPoint(dx, List()->RowHeight() / 2));
    }
    int IndexOf(const std::string& text) {
        // Searches the shown rows, so an item inside a closed folder gives -1 just as a missing
        // one does.
        for (const CLibraryRow* row : library->Core().Rows().Shown())
            if (row->m_item->m_text == text)
                return row->m_listIndex;
        return -1;
    }
    // Both points are screen points. The pointer moves in ten steps with the event loop running
    // between them, so the list sees motion while the button is down, as in a drag by hand. midway
    // runs after the fifth step, before the button is released.
    void Drag(wxPoint from, wxPoint to, const std::function<void()>& midway = {}) {
        wxUIActionSimulator simulator;
        simulator.MouseMove(from);
        guitest::Yield(30);
        simulator.MouseDown();
        guitest::Yield(30);
        for (int step = 1; step <= 10; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target: for a
            // distance of 37, step 3 moves 37 * 3 / 10 = 11 pixels and step 10 moves all 37.
            simulator.MouseMove(from + (to - from) * step / 10);
            guitest::Yield(20);
            if (step == 5 && midway)
                midway();
        }
        simulator.MouseUp();
        guitest::Yield(100);
    }
    // Sends the command straight to the movie's frame as a menu event, with no menu opened.
    // ProcessEvent returns after the handler has run; the wait lets the repaints that follow
    // happen.
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }
    Bytes Stored() { return StoreBytes(M()); }
    // Makes the timeline first, since the library item refers to it by id. folderId goes into the
    // item's m_optionWord, with 0 for an item at the top level. The result is the id of the
    // library item, not of the timeline.
    int32_t AddGraphic(const std::string& name, int32_t folderId) {
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::Graphic, M().CreateTimeline(TimelineKind::Graphic, name)->m_id);
        item->m_libraryName = name;
        item->m_optionWord = folderId;
        return M().AssignSymbolName(std::move(item));
    }
    // Call it right after the step under test, because the state to redo is read here. before
    // holds the bytes from just ahead of that step. Comparing stored bytes catches a change
    // anywhere in what is stored, and the movie is left with the step redone.
    void ExpectUndoRedo(const Bytes& before) {
        const Bytes after = Stored();
        Send(CommandIds::kUndo);
        EXPECT_EQ(Stored(), before);
        Send(CommandIds::kRedo);
        EXPECT_EQ(Stored(), after);
    }

    // All four are borrowed from the running application and stay null until Start has found them.
    CLibrary* library = nullptr;
    CUntitledDoc* doc = nullptr;
    CUntitledFrame* frame = nullptr;
    CDrawView* stage = nullptr;
};

TEST_F(LibraryPanelGuiTest, APictureRowDraggedOntoTheStageLandsAtThePointer) {
    Start();
    auto image = NewBitmapElementFromImage(render_fixture::TwoColourImage(40, 30));
    image->m_name = "Pic";
    const int32_t id = M().AddImage(std::move(image));
    Show();
    const int row = IndexOf("Pic");
    ASSERT_EQ(row, 0);
    const Bytes before = Stored();
    // The pointer is dropped at the middle of the stage. The same whole-number halves are used
    // below for the expected position, so an odd width adds no rounding difference.
    const wxSize size = stage->GetClientSize();
    const wxPoint target = stage->ClientToScreen(wxPoint(size.x / 2, size.y / 2));
    Drag(RowPoint(row, 60), target);

    // The scene starts empty, so the first element of the front layer can be nothing but the
    // dropped picture.
    const CInstance* placed = GetCurrentTimeline()->m_layers.front()->GetFirstElement();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->FirstKind(), ElementKind::Shape) << "a picture lands as a shape filled with it";
    const ViewTransform v = GetCurrentTimeline()->GetViewTransform();
    // Undoes the view: take off the border, divide by the zoom, add the scroll. With border 10,
    // zoom 2 and scroll 5, pixel 410 is at (410 - 10) / 2 + 5 = 205. The tolerance of 1 allows for
    // the pointer moving in whole pixels.
    const double x = (size.x / 2 - v.border) / v.zoom + v.scrollX, y = (size.y / 2 - v.border) / v.zoom + v.scrollY;
    EXPECT_NEAR(placed->m_positionX, x, 1.0);
    EXPECT_NEAR(placed->m_positionY, y, 1.0);
    guitest::SaveScreenshot(&Frame(), "picture-on-stage");
    // The placement's own step: undone, the scene is empty again; redone, the picture is back where it fell.
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), before);
    Send(CommandIds::kRedo);
    // Looked up again, because the undo took the earlier instance off the layer and the old
    // pointer must not be used after that.
    const CInstance* again = GetCurrentTimeline()->m_layers.front()->GetFirstElement();
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->m_positionX, x, 1.0);
    (void)id;
}

// The frame's Insert Image reaches the panel's import: the picture joins the library and lands in the middle
// of the stage as one step; a sound imported through the panel joins it as a sound.
TEST_F(LibraryPanelGuiTest, InsertImageAndASoundImportThroughThePanel) {
    Start();
    Show();
    TempFolderForTest folder;
    const std::filesystem::path png = folder.Path() / "logo.png";
    quarnel::SavePng(render_fixture::TwoColourImage(40, 30), png);
    // The replacement answers with the picture's path, so no dialog opens and waits for a user. It
    // refers to the local path, so the previous chooser is put back as soon as the command has
    // run.
    const FileChooser previous = SetFileChooser([&](const FileChooserRequest&) {
        return std::vector<std::string>{png.string()};
    });
    const Bytes before = Stored();
    Send(CommandIds::kInsertImage);
    SetFileChooser(previous);
    ASSERT_EQ(M().m_images.size(), 1u);
    // The name in the library is the file name with its extension and without the folder.
    EXPECT_EQ(M().m_images.front()->m_name, "logo.png");
    const CInstance* placed = GetCurrentTimeline()->m_layers.front()->GetFirstElement();
    ASSERT_NE(placed, nullptr);
    const wxSize size = stage->GetClientSize();
    const ViewTransform v = GetCurrentTimeline()->GetViewTransform();
    EXPECT_NEAR(placed->m_positionX, (size.x / 2 - v.border) / v.zoom + v.scrollX, 1.0);
    EXPECT_NEAR(placed->m_positionY, (size.y / 2 - v.border) / v.zoom + v.scrollY, 1.0);
    EXPECT_NE(IndexOf("logo.png"), -1);
    // One step: undone, the movie is as it was; redone, the picture is back on the stage.
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), before);
    Send(CommandIds::kRedo);
    EXPECT_EQ(M().m_images.size(), 1u);
    EXPECT_NE(GetCurrentTimeline()->m_layers.front()->GetFirstElement(), nullptr);

    const soundtest::Bytes wav = soundtest::Wav16(soundtest::Tone(11025, 1, 0.1), 11025, 1);
    const std::filesystem::path sound = folder.Path() / "beat.wav";
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // whole file is on disk before the import opens it.
    std::ofstream(sound, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    // ImportFile reports through these two. Starting from -1 shows the difference between a result
    // and a value left untouched.
    int kindIndex = -1, itemId = -1;
    library->ImportFile(sound.string(), 0, kindIndex, itemId);
    EXPECT_EQ(kindIndex, ElementKind::Sound);
    ASSERT_NE(M().FindSound(itemId), nullptr);
    EXPECT_EQ(M().FindSound(itemId)->m_name, "beat.wav");
}

TEST_F(LibraryPanelGuiTest, ASymbolDroppedOnAFolderMovesWithItsStep) {
    Start();
    auto folder = M().NewFolder();
    folder->m_name = "Box";
    const int32_t folderId = folder->m_id;
    M().AddFolder(std::move(folder));
    const int32_t star = AddGraphic("Star", 0);
    Show();
    // The drag below names its rows by number, so the order is checked first: the folder at 0, the
    // symbol at 1.
    ASSERT_EQ(IndexOf("Box"), 0);
    ASSERT_EQ(IndexOf("Star"), 1);
    const Bytes before = Stored();
    const size_t steps = doc->GetHistory().size();
    Drag(RowPoint(1, 60), RowPoint(0, 60), [&] { guitest::SaveScreenshot(library, "dragging"); });

    EXPECT_EQ(M().FindLibraryItem(star)->m_optionWord, folderId);
    ASSERT_EQ(doc->GetHistory().size(), steps + 1);
    // The expected caption is fetched by the step's id instead of being spelled out, so a change
    // of its wording does not break the test.
    char caption[251] = {};
    GetChronotip(CLibraryCore::kMoveStep, caption, sizeof caption);
    EXPECT_EQ(doc->GetHistory().back()->GetCaption(), caption);
    // Star is row 1 both before and after the move, so the index alone proves nothing. The indent
    // does: 1 is the top level, 2 is inside Box.
    EXPECT_EQ(IndexOf("Star"), 1);
    EXPECT_EQ(library->Core().Rows().GetRow(1)->m_indent, 2);
    ExpectUndoRedo(before);
    guitest::SaveScreenshot(library, "star-in-box");
}

TEST_F(LibraryPanelGuiTest, ADoubleClickOpensAFolderAndTheTreeIsDrawnWithLinesAndBoxes) {
    Start();
    auto outer = M().NewFolder();
    outer->m_name = "Outer";
    // 1 in these values means closed and 0 open. Both folders start closed, which is why one row
    // shows at first.
    outer->m_firstValue = outer->m_secondValue = 1;
    // Kept before the move because the folder is still needed afterwards; the model owns it from
    // AddFolder on.
    CLibraryFolder* outerFolder = outer.get();
    M().AddFolder(std::move(outer));
    auto inner = M().NewFolder();
    inner->m_name = "Inner";
    inner->m_firstValue = inner->m_secondValue = 1;
    M().AddFolder(std::move(inner), outerFolder);
    AddGraphic("Star", outerFolder->m_id);
    // Dot goes into Inner, which stays closed. It therefore adds no row to the three counted
    // below, but it gives Inner something to open.
    AddGraphic("Dot", outerFolder->GetChildren().front()->m_id);
    Show();
    ASSERT_EQ(library->Core().Rows().GetCount(), 1);

    wxUIActionSimulator simulator;
    simulator.MouseMove(RowPoint(0, 60));
    guitest::Yield(30);
    simulator.MouseDblClick();
    guitest::Yield(150);
    ASSERT_EQ(library->Core().Rows().GetCount(), 3) << "Outer opened: Inner and Star show";
    EXPECT_EQ(outerFolder->m_firstValue, 0);

    const wxImage shot = guitest::GrabWindow(List()->GetBody());
    guitest::SaveScreenshot(List()->GetBody(), "tree");
    auto colour = [&](int x, int y) {
        // Packs red into the lowest byte, the order of the drawing constants compared below; pure
        // blue becomes 0xFF0000.
        return uint32_t(shot.GetRed(x, y)) | uint32_t(shot.GetGreen(x, y)) << 8 | uint32_t(shot.GetBlue(x, y)) << 16;
    };
    const int h = List()->RowHeight();
    // The 16 pixel icon is centred in the row: a height of 20 gives (20 - 16) / 2 + 8 = 10.
    const int cy = (h - 16) / 2 + 8; // the icon's centre in a row
    struct Pixel {
        int x, y;
        uint32_t colour;
        const char* what;
    };
    // Boxes and lines are centred on x = 8 for the top level and x = 24 one level in, and a box
    // reaches 5 pixels each way, hence its left edge at 3. Adding h or 2 * h to y moves down to
    // the row of Inner or Star.
    const Pixel pixels[] = {
        {3, cy, library_drawing::kBoxColour, "Outer's box, left edge"},
        {8, cy, library_drawing::kSignColour, "Outer's minus"},
        {8, cy - 2, library_drawing::kBoxFill, "no plus: Outer is open"},
        {24, h + cy - 2, library_drawing::kSignColour, "Inner's plus (closed)"},
        {24, h + 1, library_drawing::kLineColour, "the line down to Inner"},
        {24, 2 * h + 1, library_drawing::kLineColour, "the line down to Star"},
        {30, 2 * h + cy, library_drawing::kLineColour, "Star's arm"},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(colour(p.x, p.y), p.colour) << p.what;

    // A second double click, later, closes it again in place.
    guitest::Yield(700);
    // The pause before this outlasts a usual double-click time, so these clicks are not joined to
    // the earlier ones.
    simulator.MouseMove(RowPoint(0, 60));
    guitest::Yield(30);
    simulator.MouseDblClick();
    guitest::Yield(150);
    EXPECT_EQ(library->Core().Rows().GetCount(), 1);
    EXPECT_EQ(outerFolder->m_firstValue, 1);
}

// The keypad's minus closes the selected folder in place and its plus opens it again; Delete takes an empty
// folder away with one step and leaves a folder with items.
TEST_F(LibraryPanelGuiTest, KeypadKeysOpenAndCloseAndDeleteTakesOnlyAnEmptyFolder) {
    Start();
    auto full = M().NewFolder();
    full->m_name = "Full";
    const int32_t fullId = full->m_id;
    M().AddFolder(std::move(full));
    AddGraphic("Star", fullId);
    auto empty = M().NewFolder();
    empty->m_name = "Empty";
    M().AddFolder(std::move(empty));
    Show();
    // Full, Star and Empty: a new folder starts open, so its item shows without a click.
    ASSERT_EQ(library->Core().Rows().GetCount(), 3);
    // The click selects Full and gives the list the keyboard, which the key presses below depend
    // on.
    guitest::ClickAt(RowPoint(0, 60));
    guitest::PressKey(WXK_NUMPAD_SUBTRACT);
    guitest::Yield(50);
    EXPECT_EQ(library->Core().Rows().GetCount(), 2);
    EXPECT_EQ(FindLibraryFolder(M(), fullId)->m_firstValue, 1);
    guitest::PressKey(WXK_NUMPAD_ADD);
    guitest::Yield(50);
    EXPECT_EQ(library->Core().Rows().GetCount(), 3);

    const size_t steps = doc->GetHistory().size();
    // Full is still the selected row and holds Star, so Delete must change nothing and add no step
    // to the history.
    guitest::PressKey(WXK_DELETE);
    guitest::Yield(50);
    EXPECT_NE(FindLibraryFolder(M(), fullId), nullptr);
    EXPECT_EQ(doc->GetHistory().size(), steps);
    const Bytes before = Stored();
    guitest::ClickAt(RowPoint(IndexOf("Empty"), 60));
    guitest::PressKey(WXK_DELETE);
    guitest::Yield(50);
    EXPECT_EQ(IndexOf("Empty"), -1);
    EXPECT_EQ(M().CountFolders(), 1);
    // steps was read before the refused Delete, so this also shows that the two key presses
    // together added a single step.
    EXPECT_EQ(doc->GetHistory().size(), steps + 1);
    ExpectUndoRedo(before);
}

} // namespace
