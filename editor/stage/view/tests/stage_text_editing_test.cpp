// Text typed and edited in place on the stage without a window, through the stage controller's pipelines:
// starting on a new box and on an existing text, the right button, the change list that Ctrl+Z and Ctrl+Y
// walk, and the commits with their undo steps (the pointer's presses are in stage_text_pointer_test.cpp).
#include "editor/stage/view/stage_text_editing.h"

#include "editor/stage/view/tests/stage_text_fakes.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"

#include <gtest/gtest.h>

namespace {

using render_fixture::kOriginX;
using render_fixture::kOriginY;

// Typed characters go straight to `editing`, while button presses enter through `controller`,
// which reaches the same editor by way of `surface`. Commits take the controller as an argument,
// so a test can end an edit by calling it directly or by a press outside the box.
class StageTextEditingTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        // Installed after the base set-up, so the steps and redo drops of the test body land in
        // `history`, where the tests compare them exactly.
        SetUndoHistory(&history);
    }
    // The false flag means Ctrl is not held. The command is dropped because plain characters are
    // expected to insert text and ask for nothing.
    void Type(std::u32string_view text) {
        int command = 0;
        for (char32_t c : text)
            editing.OnChar(c, false, command);
    }
    // Joins the runs in order. Typing makes one run per character here, so the string also shows
    // the order of the runs.
    std::string Characters() const {
        std::string s;
        for (const auto& run : editing.GetTextEditor()->Runs())
            s += run->GetCharacterText();
        return s;
    }
    // The instances of the current timeline's layers, all frames (after an undo the movie is loaded anew).
    std::vector<CInstance*> Instances() {
        std::vector<CInstance*> out;
        for (const auto& layer : GetCurrentTimeline()->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    out.push_back(instance.get());
        return out;
    }
    // A committed new text "Hi" at window (50, 40), its instance.
    CInstance* CommittedText() {
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value. Callers check the result for null instead.
        EXPECT_TRUE(editing.BeginTextEditing(nullptr, 50, 40, 150, 70));
        Type(U"Hi");
        editing.EndTextEditing(controller);
        // Forgets the step of this commit, so that a caller can expect its own step to be the only
        // one.
        history.m_steps.clear();
        const std::vector<CInstance*> all = Instances();
        return all.empty() ? nullptr : all.back();
    }
    StagePointer At(int32_t x, int32_t y) { return {x, y, false, false}; }

    // Members are initialised in declaration order, and `editing`, `surface` and `controller` are
    // each built from the member before them, so this order must stay.
    RecordingUndoHistory history;
    FakeTextHost host;
    StageTextEditing editing{host};
    TextSurface surface{editing};
    StageController controller{surface};
};

TEST_F(StageTextEditingTest, ANewBoxStartsAtTheFirstPointWithAPositiveSize) {
    // Dragged from right to left and bottom to top.
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 300, 120, 100, 60));
    const CTextEditor& editor = *editing.GetTextEditor();
    // From x 300 to 100 and y 120 to 60 the plain differences would be -200 and -60; the box must
    // hold 200 and 60.
    EXPECT_EQ(editor.BoxRight() - editor.BoxLeft(), 200);
    EXPECT_EQ(editor.BoxBottom() - editor.BoxTop(), 60);
    EXPECT_FALSE(editing.IsEditingExisting());
    EXPECT_EQ(host.timer, 330) << "the caret starts blinking";
    // The change list opens with a head entry for the untouched text, the point where undoing
    // stops.
    EXPECT_EQ(editing.History().size(), 1u);
    EXPECT_EQ(history.m_redoDrops, 0) << "a new text leaves the redo steps";

    Type(U"Hello");
    EXPECT_EQ(host.timer, 400);
    EXPECT_EQ(editing.EndTextEditing(controller), 1);
    EXPECT_EQ(history.m_steps, std::vector<int>{kNewTextUndoStep});
    const std::vector<CInstance*> all = Instances();
    ASSERT_EQ(all.size(), 1u);
    // The position is the point where the drag began, (300, 120), and not the smaller corner (100,
    // 60) of the turned-round box.
    EXPECT_DOUBLE_EQ(all[0]->m_positionX, kOriginX + 300);
    EXPECT_DOUBLE_EQ(all[0]->m_positionY, kOriginY + 120);
    const CTextElement* text = FindMovieLibraryObject(all[0]->FirstElementId());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->m_runs.size(), 5u);
    EXPECT_EQ(host.transformPresses, 1);
    // The new text is the selection.
    ASSERT_NE(GetSelectionEntries(), nullptr);
    EXPECT_EQ(GetSelectionEntries()->front().m_instanceId, all[0]->m_instanceId);
    EXPECT_FALSE(editing.HasTextEditor());
    EXPECT_EQ(editing.EndTextEditing(controller), 0) << "nothing left to end";
}

TEST_F(StageTextEditingTest, AnEmptyNewTextMakesNoElement) {
    // Compared with the count from before, so the test doesn't depend on which texts the fixture's
    // movie already holds.
    const size_t texts = M().m_texts.size();
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 10, 10, 90, 40));
    editing.EndTextEditing(controller);
    EXPECT_EQ(M().m_texts.size(), texts);
    EXPECT_TRUE(Instances().empty());
}

TEST_F(StageTextEditingTest, FailuresStartNothing) {
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 10, 10, 90, 40));
    Type(U"ab");
    // A rectangle has no text to edit, so the start must be refused before the running editor is
    // ended or the redo steps are dropped.
    CInstance* shape = PlaceRect(f.FirstLayer(), 1, 20, 20);
    EXPECT_FALSE(editing.BeginTextEditing(shape, 0, 0, 0, 0)) << "an instance without a text";
    ASSERT_TRUE(editing.HasTextEditor());
    EXPECT_EQ(Characters(), "ab") << "the running editor stays";
    EXPECT_EQ(history.m_redoDrops, 0);

    // Ends the running editor first, so that the last check tells only whether the failed start
    // left one behind.
    editing.FinishTextEditor(controller);
    M().m_currentTimelineId = 0;
    M().SetCurrentTimelineRef(nullptr);
    EXPECT_FALSE(editing.BeginTextEditing(nullptr, 10, 10, 90, 40)) << "no timeline, no view";
    EXPECT_FALSE(editing.HasTextEditor());
}

TEST_F(StageTextEditingTest, EditingAnExistingTextDropsTheRedoStepsAndRecords249) {
    CInstance* placed = CommittedText();
    ASSERT_NE(placed, nullptr);
    ASSERT_TRUE(editing.BeginTextEditing(placed, 0, 0, 0, 0));
    EXPECT_TRUE(editing.IsEditingExisting());
    EXPECT_EQ(history.m_redoDrops, 1);
    EXPECT_EQ(GetSelectionEntries(), nullptr) << "the selection is cleared";
    EXPECT_EQ(editing.GetTextEditor()->CaretColumn(), 1) << "the caret after the first run";

    // The caret opens after the first run, where "!" would give "H!i". Moving it and the empty
    // selection to column 2 makes "!" the third run.
    editing.GetTextEditor()->SetCaret(0, 2);
    editing.GetTextEditor()->SetSelection(0, 2, 0, 2);
    Type(U"!");
    editing.EndTextEditing(controller);
    EXPECT_EQ(history.m_steps, std::vector<int>{kEditedTextUndoStep});
    EXPECT_EQ(Instances().size(), 1u) << "no second instance";
    const CTextElement* text = FindMovieLibraryObject(placed->FirstElementId());
    ASSERT_EQ(text->m_runs.size(), 3u);
    EXPECT_EQ(text->m_runs[2]->GetCharacterText(), "!");
}

TEST_F(StageTextEditingTest, CtrlZAndCtrlYWalkTheChangeList) {
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 10, 10, 200, 60));
    Type(U"abc");
    int command = 0;
    // Ctrl+Z can arrive as the control code 26, Z being the 26th letter, or as the letter itself
    // with the Ctrl flag; both must give the same command.
    for (char32_t code : {char32_t(26), U'z'}) {
        EXPECT_TRUE(editing.OnChar(code, true, command));
        EXPECT_EQ(command, StageTextCommand::kUndo);
    }
    EXPECT_TRUE(editing.OnChar(U'y', true, command));
    EXPECT_EQ(command, StageTextCommand::kRedo);
    // OnChar only reports the command. The change list doesn't move until TextUndo or TextRedo is
    // called.
    EXPECT_EQ(Characters(), "abc") << "Ctrl+Z and Ctrl+Y type nothing";

    // The list now holds the head, "a", "ab" and "abc", so three undos succeed and the fourth
    // returns false.
    EXPECT_TRUE(editing.TextUndo());
    EXPECT_EQ(Characters(), "ab");
    EXPECT_EQ(editing.GetTextEditor()->CaretColumn(), 2);
    EXPECT_TRUE(editing.TextUndo());
    EXPECT_TRUE(editing.TextUndo());
    EXPECT_EQ(Characters(), "");
    EXPECT_FALSE(editing.TextUndo()) << "the head is the start";
    EXPECT_TRUE(editing.TextRedo());
    EXPECT_TRUE(editing.TextRedo());
    EXPECT_EQ(Characters(), "ab");
    // Typing after an undo drops what could be redone.
    Type(U"x");
    EXPECT_EQ(Characters(), "abx");
    EXPECT_FALSE(editing.TextRedo());
    // The list is now the head, "a", "ab" and "abx", so one step back gives "ab"; "abc" is gone.
    EXPECT_TRUE(editing.TextUndo());
    EXPECT_EQ(Characters(), "ab");

    // The global end (another tool chosen) commits what the change list shows, with its step.
    editing.FinishTextEditor(controller);
    EXPECT_EQ(history.m_steps, std::vector<int>{kNewTextUndoStep});
    ASSERT_EQ(Instances().size(), 1u);
    // Two runs, "a" and "b": the undone "x" must not reach the committed text.
    EXPECT_EQ(FindMovieLibraryObject(Instances()[0]->FirstElementId())->m_runs.size(), 2u);
}

TEST_F(StageTextEditingTest, TheRightButtonCommitsOutsideAndOffersTheMenuInside) {
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 50, 40, 250, 100));
    Type(U"Hello");
    CTextEditor& editor = *editing.GetTextEditor();
    const int32_t caret = editor.CaretColumn();

    // Inside without a selection: Paste only (the clipboard has text once something was cut).
    controller.OnRButtonDown(At(52, 45));
    EXPECT_FALSE(controller.OnRButtonUp(At(52, 45))) << "no stage context menu";
    ASSERT_EQ(host.menus.size(), 1u);
    // The third flag is Paste, off here because the clipboard is still empty. The other three
    // follow the selection.
    EXPECT_EQ(host.menus[0], (std::array<bool, 4>{false, false, false, false}));
    EXPECT_EQ(editor.CaretColumn(), caret) << "the caret comes back after the hit test";

    // With a selection: Cut takes it to the clipboard.
    editor.SetSelection(0, 1, 0, 3);
    editor.SetCaret(0, 3);
    // The fake menu answers at once with this choice, so the command has already run when
    // OnRButtonDown returns.
    host.menuChoice = StageTextCommand::kCut;
    controller.OnRButtonDown(At(52, 45));
    EXPECT_EQ(host.menus[1], (std::array<bool, 4>{true, true, false, true}));
    EXPECT_EQ(host.clipboard.m_text.value_or(""), "el");
    EXPECT_EQ(Characters(), "Hlo");
    host.menuChoice = StageTextCommand::kPaste;
    controller.OnRButtonDown(At(52, 45));
    EXPECT_TRUE(host.menus[2][2]) << "Paste with text on the clipboard";
    // The cut left the caret between "H" and "lo", so pasting "el" there restores the word.
    EXPECT_EQ(Characters(), "Hello");
    host.menuChoice = StageTextCommand::kDelete;
    editor.SetCaret(0, 0);
    editor.SetSelection(0, 0, 0, 0);
    controller.OnRButtonDown(At(52, 45));
    EXPECT_EQ(Characters(), "ello") << "without a selection the character after the caret";
    // The head makes the ninth entry: 1 + 5 + 3.
    EXPECT_EQ(editing.History().size(), 9u) << "five characters and three menu commands";
    // Changes inside the editor stay in its own list; the document's history gets a step only at
    // the commit.
    EXPECT_TRUE(history.m_steps.empty());

    // Outside: committed, and its step recorded so that the next undo does not lose it.
    controller.OnRButtonDown(At(600, 500));
    EXPECT_FALSE(controller.OnRButtonUp(At(600, 500)));
    EXPECT_FALSE(editing.HasTextEditor());
    EXPECT_EQ(history.m_steps, std::vector<int>{kNewTextUndoStep});
    EXPECT_EQ(Instances().size(), 1u);
}

// Undo and redo through a document's snapshots give the movies before and after, byte for byte.
TEST_F(StageTextEditingTest, UndoAndRedoRestoreTheMoviesOfNewAndEditedTexts) {
    FakeDocument document(M());
    // Takes the place of the recorder from SetUp, as this test needs real snapshots and not just
    // step numbers.
    SetUndoHistory(&document);
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 50, 40, 250, 100));
    Type(U"Hi");
    editing.EndTextEditing(controller);
    ExpectUndoAndRedoRestore(document, M(), "new text");

    // Fetched only now, because the undo and redo above load the movie anew and instance pointers
    // from before would be stale.
    CInstance* placed = Instances().back();
    ASSERT_TRUE(editing.BeginTextEditing(placed, 0, 0, 0, 0));
    Type(U"!");
    editing.EndTextEditing(controller);
    ExpectUndoAndRedoRestore(document, M(), "edited text");
}

} // namespace
