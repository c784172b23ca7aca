// The timeline view and its button bar in a movie document frame under Xvfb: spans dragged with the
// pointer, the wheel, the button bar's masks and effects, and the Timeline options applied at once.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/panels/timeline_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/option_page_values.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/tests/model_test_util.h"
#include "model/timeline.h"

#include <wx/button.h>
#include <wx/scrolbar.h>
#include <wx/uiaction.h>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;

// One category with two effects, so the second menu item is Fly In. The tests below count on that
// order.
constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Category><Effects><Name>Entrance</Name><Type>1</Type>
<Effect><Name>Fade In</Name><Style>1</Style></Effect><Effect><Name>Fly In</Name><Style>3</Style></Effect>
</Effects></Category>
)";

// Packs a pixel with red in the lowest byte, so the hex constants below read blue, green, red:
// 0xFBF8F3 is red F3, green F8, blue FB.
uint32_t Word(const wxImage& image, int x, int y) {
    return uint32_t(image.GetRed(x, y)) | uint32_t(image.GetGreen(x, y)) << 8 | uint32_t(image.GetBlue(x, y)) << 16;
}

// The library panel, as far as Add Sounds uses it.
class FakeLibraryPanel : public wxPanel, public ILibraryPanel {
public:
    explicit FakeLibraryPanel(wxWindow* parent) : wxPanel(parent) {}
    void ImportFromDialog() override {}
    // Records the call and reports a fixed kind and item through the two output parameters. The
    // file is never opened, so a test may name one that does not exist.
    void ImportFile(const std::string& path, int flag, int& kindIndex, int& itemId) override {
        imports.emplace_back(path, flag);
        kindIndex = 5;
        itemId = 1;
    }
    void NewSymbol() override {}
    void ReloadItems() override {}
    // Static, because the panel is created by a factory inside the program and the test holds no
    // pointer to it. The list outlives the panel, so a test has to clear it first.
    static inline std::vector<std::pair<std::string, int>> imports;
};

// Runs the whole program with one movie document. The tests call Start themselves, not from SetUp,
// so that effect files, panel factories and file choosers can be put in place before the program
// starts.
class TimelineGuiTest : public AppTest {
protected:
    // A movie frame with its timeline shown, over a scene of: an object with one effect (frames 3 to 10)
    // and its effect row, then `plainRows` objects without effects.
    void Start(int plainRows = 1) {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        frame = dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame());
        ASSERT_NE(frame, nullptr);
        doc = static_cast<CUntitledDoc*>(Documents()[0]);
        // The timeline is shown by its menu command, as a user would do it, before the view and
        // the bar are fetched from the frame.
        wxCommandEvent show(wxEVT_MENU, CommandIds::kTimeline);
        frame->GetEventHandler()->ProcessEvent(show);
        view = dynamic_cast<CTimeLineView*>(frame->GetTimelineView());
        bar = dynamic_cast<CTMBTNDlg*>(frame->GetButtonBar());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(bar, nullptr);

        // Without this the rows of objects that have no effects are hidden, and the row numbers
        // used in the tests would not hold.
        GetEditorState().m_showAllElements = true;
        scene = GetCurrentTimeline();
        owner = scene->m_layers.front().get();
        owner->AddFrame(10);
        CInstance* object = owner->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *GetCurrentMovie());
        object->m_effects.resize(1);
        object->m_effects[0].m_startFrame = 3;
        object->m_effects[0].m_endFrame = 10;
        object->m_effects[0].m_name = "Fade";
        effect = scene->InsertNewLayer(owner);
        effect->InitFrames(true);
        effect->m_kind = LayerKind::Effect;
        // The owner id ties this row to the object whose effect it shows.
        effect->m_ownerId = owner->m_id;
        // Each new layer goes after the one before it, so the rows keep their order of creation.
        // Start(12) gives 14 rows: the object, its effect and 12 plain ones.
        CLayer* last = effect;
        for (int k = 0; k < plainRows; ++k) {
            last = scene->InsertNewLayer(last);
            last->InitFrames(true);
            last->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *GetCurrentMovie());
        }
        scene->RenumberLayers();
        // The fixture is the history's latest state, which undo comes back to.
        ASSERT_EQ(AddUndoStep(1), 1);
        // The layers were changed behind the view's back, so it is refreshed and given time to
        // paint before a test grabs pixels or points at cells.
        static_cast<ITimelineView*>(view)->Refresh();
        guitest::Yield(100);
    }
    // The effect modules in the program folder: the catalogue, the other module's file, the stand-in plug-in.
    void InstallEffects() {
        fs::create_directories(Program() / "Effects");
        quarnel::WriteFileAtomically(Program() / "Effects" / "EffectsConfig.xml", kCatalogue);
        quarnel::WriteFileAtomically(Program() / "Effects" / "Glintcraft.so", "");
        // The copy does not overwrite and throws if the plug-in is already there, so call this
        // once for a program folder.
        fs::copy_file(fs::path(QUARNEL_BINARY_DIR) / "tests/plugins/effects_made/Effects/Effects.so",
                      Program() / "Effects" / "Effects.so");
    }
    // Looked up anew on each call, because undo and applied effects can replace the element, and a
    // kept reference would go stale.
    EffectEntry& Entry() { return owner->GetFirstElement()->m_effects[0]; }
    CTimelineGrid& Grid() { return scene->m_grid; }
    // Nine pixels below the row's top is near the middle of a row 19 pixels high. The row must be
    // laid out in the grid, as the lookup's result is used unchecked.
    int RowY(const CLayer* layer) { return Grid().FindRow(layer->m_id)->m_top + 9; }
    // The view's point of a frame cell's left edge plus dx, in the row.
    wxPoint Cell(int frame, const CLayer* layer, int dx = 0) {
        // With cells 8 pixels wide, frame 6 starts at 5 * 8 = 40. Scrolling is not taken into
        // account, so the result is right only while frame 1 is the first visible one.
        return view->ClientToScreen(wxPoint((frame - 1) * Grid().m_cellWidth + dx, RowY(layer)));
    }
    // Drags with the real pointer. The pauses let the event loop deliver each press, motion and
    // release before the next one is made.
    void Drag(wxPoint from, wxPoint to) {
        wxUIActionSimulator simulator;
        simulator.MouseMove(from);
        guitest::Yield(30);
        simulator.MouseDown();
        guitest::Yield(30);
        for (int step = 1; step <= 8; ++step) {
            // Multiplying before dividing makes the eighth step land exactly on the target; a drag
            // of 40 pixels moves 5 at a time.
            simulator.MouseMove(from + (to - from) * step / 8);
            guitest::Yield(20);
        }
        simulator.MouseUp();
        guitest::Yield(60);
    }
    // Sends a made-up wheel event straight to the view. A rotation of 120 is one notch and
    // negative values scroll down. One notch moves one row or frame in these tests, although the
    // event asks for 3 lines.
    void Wheel(int rotation, bool ctrl) {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_linesPerAction = 3;
        event.m_controlDown = ctrl;
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    // The whole movie as bytes, so comparing two results covers everything that is stored, not
    // just the fields a test names.
    Bytes Stored() { return StoreBytes(*doc->GetMovie()); }
    // Sends a menu command through the frame's event handler, the way the menu would.
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
    void Undo() { Send(CommandIds::kUndo); }
    void Redo() { Send(CommandIds::kRedo); }

    // The pointers from here on are borrowed from the running program and its movie. They are null
    // until Start has run, and the fixture frees none of them.
    CUntitledFrame* frame = nullptr;
    CUntitledDoc* doc = nullptr;
    CTimeLineView* view = nullptr;
    CTMBTNDlg* bar = nullptr;
    CTimeline* scene = nullptr;
    CLayer* owner = nullptr;
    CLayer* effect = nullptr;
};

TEST_F(TimelineGuiTest, AnEffectSpanDraggedByItsBodyAndItsEndCap) {
    Start();
    const Bytes before = Stored();
    const size_t steps = doc->GetHistory().size();
    guitest::SaveScreenshot(frame, "before");

    // Hovering the span: its cursor and its tip (shown while the tips option is on).
    wxUIActionSimulator simulator;
    // The cursor and the tip change when the motion event is handled, so the test waits for the
    // cursor before it reads the tip.
    simulator.MouseMove(Cell(6, effect));
    ASSERT_TRUE(guitest::WaitFor([&] { return view->GetCore().m_cursor == kCursorOverSpan; }));
    // Searching backwards from position 0 tests for a prefix, which leaves the time in the
    // brackets open. The duration counts both ends: 10 - 3 + 1 = 8 frames.
    EXPECT_EQ(view->GetTipText().rfind("Fade\nStart: 3 (", 0), 0u) << view->GetTipText();
    EXPECT_NE(view->GetTipText().find("\nDuration: 8 (0.7s)"), std::string::npos) << view->GetTipText();
    EXPECT_EQ(view->GetToolTipText().utf8_string(), view->GetTipText());
    GetEditorState().m_showTips = false;
    // The option is read when the pointer moves, so the pointer goes one cell further to have the
    // tip cleared.
    simulator.MouseMove(Cell(7, effect));
    ASSERT_TRUE(guitest::WaitFor([&] { return view->GetToolTipText().empty(); }));
    GetEditorState().m_showTips = true;

    // The body, five cells to the right: five frames later, one undo step.
    Drag(Cell(6, effect), Cell(11, effect));
    EXPECT_EQ(Entry().m_startFrame, 8);
    EXPECT_EQ(Entry().m_endFrame, 15);
    EXPECT_EQ(doc->GetHistory().size(), steps + 1);
    const Bytes moved = Stored();
    const wxImage afterMove = guitest::GrabWindow(view);
    guitest::SaveScreenshot(view, "moved");
    const int y = RowY(effect);
    // The timeline ends where the moved span does now: frame 20 lies past its end.
    EXPECT_EQ(Grid().m_timelineLength, 15);
    const uint32_t emptyFifth = 0xF6F6F6; // an empty cell within the extent, shaded as every fifth
    // The sample lies 3 pixels into the cell: frame 5 is at 4 * 8 + 3 = 35 and frame 20 at 19 * 8
    // + 3 = 155. Frame 5 was inside the span before the move.
    EXPECT_EQ(Word(afterMove, 4 * 8 + 3, y), emptyFifth) << "frame 5 is empty now";
    EXPECT_NE(Word(afterMove, 19 * 8 + 3, y), emptyFifth) << "frame 20 is past the end";
    EXPECT_NE(Word(afterMove, 11 * 8 + 3, y), Word(afterMove, 18 * 8 + 3, y)) << "frame 12 is in the span";
    const int below = Grid().FindRow(scene->m_layers.back()->m_id)->m_bottom + 4;
    EXPECT_EQ(Word(afterMove, 100, below), 0xFBF8F3u) << "below the rows";

    // The end cap, far to the left: it stops at the start.
    Drag(Cell(15, effect, 5), Cell(2, effect));
    EXPECT_EQ(Entry().m_startFrame, 8);
    EXPECT_EQ(Entry().m_endFrame, 8);
    EXPECT_EQ(doc->GetHistory().size(), steps + 2);
    const Bytes stretched = Stored();
    guitest::SaveScreenshot(view, "end-at-start");

    // Two drags made two steps, so two undos lead back to the start, passing the state after the
    // first drag, and two redos restore the last one.
    Undo();
    EXPECT_EQ(Stored(), moved);
    Undo();
    EXPECT_EQ(Stored(), before);
    Redo();
    Redo();
    EXPECT_EQ(Stored(), stretched);
}

// A busy toolkit may deliver the release without the motion before it: the span still ends on the cell
// released on.
TEST_F(TimelineGuiTest, ASpanEndsOnTheCellReleasedOnWithoutAMotionThere) {
    Start();
    auto send = [&](wxEventType type, int frameNumber) {
        wxMouseEvent event(type);
        event.SetPosition(view->ScreenToClient(Cell(frameNumber, effect)));
        // The button counts as held during the press and the motion and as released in the last
        // event, as the toolkit would report it.
        event.SetLeftDown(type != wxEVT_LEFT_UP);
        event.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN, 6);
    send(wxEVT_MOTION, 8);
    // The shift must come from the release: 11 - 6 = 5 frames gives 8 to 15. Had the last motion
    // decided, 8 - 6 = 2 would give 5 to 12.
    send(wxEVT_LEFT_UP, 11);
    EXPECT_EQ(Entry().m_startFrame, 8);
    EXPECT_EQ(Entry().m_endFrame, 15);
}

TEST_F(TimelineGuiTest, TheWheelScrollsRowsAndWithCtrlFrames) {
    Start(12);
    EXPECT_EQ(Grid().m_firstVisibleRow, 1);
    Wheel(-120, false);
    EXPECT_EQ(Grid().m_firstVisibleRow, 2);
    Wheel(120, false);
    EXPECT_EQ(Grid().m_firstVisibleRow, 1);
    // With Ctrl the same notch scrolls frames, and the row stays where it was.
    Wheel(-120, true);
    EXPECT_EQ(Grid().m_firstVisibleFrame, 2);
    EXPECT_EQ(Grid().m_firstVisibleRow, 1);
    guitest::SaveScreenshot(view, "scrolled");
    Wheel(120, true);
    EXPECT_EQ(Grid().m_firstVisibleFrame, 1);

    // The layer list's arrow keys move the selection down and scroll the rows with it.
    Grid().OnLayerClick(3);
    Grid().m_currentRow = 3;
    // The selection starts on row 3 of 14, so eleven moves reach the last row and the twelfth is
    // refused.
    for (int k = 0; k < 11; ++k) // rows 4 to 14
        EXPECT_TRUE(MoveTimelineLayerSelection(40));
    EXPECT_FALSE(MoveTimelineLayerSelection(40)) << "the last row is selected";
    EXPECT_EQ(scene->m_currentLayerId, scene->m_layers.back()->m_id);
    EXPECT_GT(Grid().m_firstVisibleRow, 1);
    EXPECT_GT(view->GetVerticalBar()->GetThumbPosition(), 0);

    // A right click on another row makes it current with its rows selected; on the current row it changes
    // nothing.
    Grid().m_firstVisibleRow = 1;
    // The first visible row was set by hand, so the rows are laid out again; RowY reads their
    // positions from that layout.
    Grid().LayoutRows();
    // Index 2 is the first plain row, after the object and its effect row.
    CLayer* plain = scene->m_layers[2].get();
    EXPECT_EQ(view->RightClickRow(RowY(plain)), plain) << "its menu is shown";
    EXPECT_EQ(scene->m_currentLayerId, plain->m_id);
    EXPECT_EQ(view->RightClickRow(RowY(owner)), owner);
    EXPECT_EQ(scene->m_currentLayerId, owner->m_id);
    ASSERT_EQ(Grid().m_selectedRows.size(), 2u) << "the object with its effect row";
    EXPECT_EQ(view->RightClickRow(RowY(owner)), owner) << "the current row again";
    EXPECT_EQ(Grid().m_selectedRows.size(), 2u);
    // Leaves the object current while the selection holds only another row, a state a right click
    // must refuse without changing either.
    Grid().m_selectedRows = {{3, 1}};
    EXPECT_EQ(view->RightClickRow(RowY(owner)), nullptr) << "not the first selected layer's row: no menu";
    EXPECT_EQ(scene->m_currentLayerId, owner->m_id);
    EXPECT_EQ(Grid().m_selectedRows.size(), 1u);

    // The width commands: Wide cells, and none in a Button timeline.
    wxCommandEvent wide(wxEVT_MENU, CommandIds::Cmd(CTimeLineView::kWide));
    view->GetEventHandler()->ProcessEvent(wide);
    EXPECT_EQ(Grid().m_cellWidth, 18);
    // The command is enabled but not checked, because the wide cells have just been chosen.
    wxUpdateUIEvent update(CommandIds::Cmd(CTimeLineView::kNarrow));
    view->GetEventHandler()->ProcessEvent(update);
    EXPECT_TRUE(update.GetEnabled());
    EXPECT_FALSE(update.GetChecked());
    scene->m_kind = TimelineKind::Button;
    // A fresh event is needed, as the first one already carries an answer.
    wxUpdateUIEvent inButton(CommandIds::Cmd(CTimeLineView::kNarrow));
    view->GetEventHandler()->ProcessEvent(inButton);
    EXPECT_FALSE(inButton.GetEnabled());
    // The button timeline's own cell width, 48, is set when the view is drawn. The scene's kind is
    // put back afterwards.
    view->Redraw();
    EXPECT_EQ(Grid().m_cellWidth, 48);
    scene->m_kind = TimelineKind::Scene;
}

TEST_F(TimelineGuiTest, ShowAllElementsOffHidesTheirRowsAtOnce) {
    Start(3);
    // The scroll bar's maximum counts the shown rows: the object, its effect row and three plain
    // ones make 5.
    const int shown = TimelineViewCore::VerticalBar(Grid()).max;
    EXPECT_EQ(shown, 5);
    CTimelineOptionValues options;
    options.Load();
    options.Set(CTimelineOptionValues::kShowAllElements, false);
    // Applying the option page must reach the open view by itself; the test sends no refresh of
    // its own.
    options.Apply();
    guitest::Yield(50);
    EXPECT_EQ(TimelineViewCore::VerticalBar(Grid()).max, 2) << "the object with its effect and its effect row";
    const wxImage image = guitest::GrabWindow(view);
    guitest::SaveScreenshot(view, "all-elements-off");
    // The sample is at y = 23 + 2 * 19 + 6 = 67: the rows start at 23, two of them are 19 high
    // each, and 6 more lies inside the third. It must now show the background found below the
    // rows.
    EXPECT_EQ(Word(image, 100, 23 + 2 * 19 + 6), 0xFBF8F3u) << "where the first plain row was";
}

TEST_F(TimelineGuiTest, TheButtonBarsMasksAndAnEffectFromItsMenu) {
    // Done before the program starts, so the effect files are there from the beginning.
    InstallEffects();
    Start();
    struct Case {
        int mask;
        std::array<bool, 5> on;
    } cases[] = {
        {0x3E, {true, true, true, true, true}},
        {0x01, {false, false, false, false, false}},
        {0x04, {false, true, false, false, false}},
    };
    for (const Case& c : cases) {
        // The mask is posted, not applied at once, so the buttons are read only after the event
        // loop has run.
        bar->PostEnableMask(c.mask);
        guitest::Yield(30);
        for (size_t k = 0; k < 5; ++k)
            EXPECT_EQ(bar->Button(kTimelineButtonIds[k])->IsEnabled(), c.on[k]) << c.mask << " " << k;
    }
    guitest::SaveScreenshot(bar, "mask-4");

    // Ctrl+Enter on the bar tests the movie of the active document frame.
    int tests = 0;
    // A handler bound here is asked before the frame's own table and does not skip the event, so
    // the command is counted and no movie is tested.
    frame->Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++tests; }, CommandIds::kTestMovie);
    for (bool ctrl : {false, true}) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RETURN;
        key.m_controlDown = ctrl;
        // The key is sent to a button on the bar, since a button would hold the focus. The bar has
        // to catch it there and pass the command on to the document frame.
        key.SetEventObject(bar->Button(CTMBTNDlg::kAddSounds));
        bar->Button(CTMBTNDlg::kAddSounds)->ProcessWindowEvent(key);
        guitest::Yield(20);
    }
    EXPECT_EQ(tests, 1) << "Enter alone does nothing";

    scene->m_selection.clear();
    CSelectionItem item;
    item.m_layerId = owner->m_id;
    item.m_frameNumber = owner->GetFirstElement()->m_frameNumber;
    item.m_instanceId = owner->GetFirstElement()->m_instanceId;
    scene->m_selection.push_back(item);
    ASSERT_EQ(AddUndoStep(1), 1); // the selection is stored with the movie: part of the state undo returns to
    bar->EnableAddEffects();
    EXPECT_TRUE(bar->IsAddEffectsEnabled());
    const Bytes before = Stored();
    const size_t steps = doc->GetHistory().size();
    // A choice finds its effect in the loaded catalogue. The choice is then handed to the bar
    // directly, with no popup menu opened.
    ASSERT_TRUE(bar->GetCore().LoadCatalogue());
    bar->OnEffectChoice(kFirstEffectItem + 1);
    ASSERT_EQ(owner->GetFirstElement()->m_effects.size(), 2u);
    EXPECT_EQ(owner->GetFirstElement()->m_effects[1].m_name, "Fly In");
    // The object's first effect ends at frame 10, so the new one starts at 11.
    EXPECT_EQ(owner->GetFirstElement()->m_effects[1].m_startFrame, 11);
    EXPECT_EQ(doc->GetHistory().size(), steps + 1);
    EXPECT_TRUE(bar->Button(CTMBTNDlg::kRemove)->IsEnabled()) << "the new effect row is selected";
    const Bytes added = Stored();
    guitest::SaveScreenshot(frame, "effect-added");
    Undo();
    EXPECT_EQ(Stored(), before);
    Redo();
    EXPECT_EQ(Stored(), added);
}

TEST_F(TimelineGuiTest, AddSoundsImportsTheChosenFileEvenAfterADismissedEffectMenu) {
    InstallEffects();
    ScopedPanelFactory library(PanelDialogs::kLibrary,
                               [](wxWindow* parent, wxDocument*) { return new FakeLibraryPanel(parent); });
    FakeLibraryPanel::imports.clear();
    std::vector<FileChooserRequest> asked;
    // Answers the file question without opening a dialog and keeps each request for the checks
    // below.
    FileChooser previous = SetFileChooser([&](const FileChooserRequest& request) {
        asked.push_back(request);
        return std::vector<std::string>{"/sounds/drum.wav"};
    });
    Start();
    // The catalogue read, as when the menu was shown and dismissed.
    ASSERT_TRUE(bar->GetCore().LoadCatalogue());
    const Bytes before = Stored();
    guitest::Click(bar->Button(CTMBTNDlg::kAddSounds));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Import Sound");
    EXPECT_EQ(asked[0].filter.rfind("All Sound Files (*.mp3;*.wav)|*.mp3;*.wav|", 0), 0u);
    // The import must be asked for once, with the chosen path and the flag 1.
    const std::vector<std::pair<std::string, int>> expected = {{"/sounds/drum.wav", 1}};
    EXPECT_EQ(FakeLibraryPanel::imports, expected);
    // A catalogue still loaded from a dismissed menu must not make the sound button's command
    // count as an effect choice.
    EXPECT_EQ(Stored(), before) << "no effect was applied";
    // The chooser refers to a local list of this test, so the previous one is put back before that
    // list goes away.
    SetFileChooser(previous);
}

} // namespace
