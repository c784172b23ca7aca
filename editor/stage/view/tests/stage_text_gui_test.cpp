// Text typed on the real stage under Xvfb with the simulated mouse and keys: the Text tool's box, typed
// characters, a click outside that commits the text as one step; a double click on it, typing, Ctrl+Z and
// Ctrl+Y, and the commit of the edited text. A screenshot while editing shows the white box over the
// pasteboard, the glyphs and the caret.
#include "editor/stage/operations/tools.h"
#include "editor/stage/text/tests/text_test_support.h"
#include "editor/stage/view/tests/stage_gui_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"

// The program's application and X server come with draw_view_gui_test.cpp, in the same test program.

namespace {

// The history's captions of the two commits.
constexpr const char* kNewTextCaption = "Add Text";     // step 199
constexpr const char* kEditedTextCaption = "Edit Text"; // step 249

class StageTextTest : public StageGuiTest {
protected:
    // A click that does not start a drag (the press of a text editor is not one).
    void Click(const wxPoint& p) {
        Through(p);
        m_sim.MouseDown();
        guitest::Yield(60);
        m_sim.MouseUp();
        guitest::Yield(120);
    }
    size_t RunCount() {
        const CTextEditor* editor = Stage()->TextEditing().GetTextEditor();
        return editor ? editor->Runs().size() : 0;
    }
    const CTextElement* TextOf(const CInstance* instance) {
        return instance ? GetCurrentMovie()->FindLibraryObject(instance->FirstElementId()) : nullptr;
    }
    std::string Caption() { return Doc().GetHistory()[size_t(Doc().GetHistoryIndex())]->GetCaption(); }
    static bool Dark(const Rgb& c) { return c.r < 100 && c.g < 100 && c.b < 100; }

    // The text pane's format for typed characters, in a font this machine has.
    text_test::FakeTextPane m_pane;
};

TEST_F(StageTextTest, TypedAndEditedOnTheStage) {
    Start();
    // The box starts on the pasteboard left of the stage, so that its white shows.
    const wxPoint stage = Window(0, 0);
    ASSERT_GT(stage.x, 160);
    const wxPoint from(stage.x - 150, stage.y + 30), to(stage.x + 80, stage.y + 80);
    SelectTool(kToolDraw, kDrawText, false, true);
    guitest::Yield(30);
    const int steps = Doc().GetHistoryIndex();
    DragWindow(from, to);
    ASSERT_TRUE(guitest::WaitFor([&] { return Stage()->HasTextEditor(); }));
    ASSERT_TRUE(guitest::FocusOn(Stage()));
    guitest::TypeText("Hello");
    ASSERT_TRUE(guitest::WaitFor([&] { return RunCount() == 5; })) << RunCount();
    EXPECT_EQ(Doc().GetHistoryIndex(), steps) << "nothing recorded while typing";

    // While editing: the glyphs, the box's white over the grey pasteboard, and the caret once it shows.
    const CTextEditor& editor = *Stage()->TextEditing().GetTextEditor();
    // The caret blinks: a grab that a busy machine makes late may miss it, so grabs follow each blink on.
    wxImage image = Grab("text-editing");
    const bool caretSeen = guitest::WaitFor([&] {
        if (!editor.Overlay().caretShown)
            return false;
        image = Grab("text-editing");
        const auto& caret = editor.Overlay().caretLine;
        return editor.Overlay().caretShown && caret[3] - caret[2] > 10 &&
               Dark(At(image, caret[0], (caret[2] + caret[3]) / 2));
    });
    EXPECT_TRUE(caretSeen) << "the caret after the last character";
    int dark = 0;
    // Inside the box's outline.
    for (int x = from.x + 2; x < from.x + 60; ++x)
        for (int y = from.y + 2; y < from.y + 40; ++y)
            dark += Dark(At(image, x, y)) ? 1 : 0;
    EXPECT_GT(dark, 30) << "the glyphs of \"Hello\"";
    const Rgb pasteboard = At(image, from.x - 20, from.y + 20);
    EXPECT_NE(pasteboard, (Rgb{255, 255, 255}));
    EXPECT_EQ(At(image, from.x + 130, from.y + 40), (Rgb{255, 255, 255})) << "the box's white, right of the text";

    // A click outside: one text of five runs, one step.
    Click(Window(300, 300));
    ASSERT_TRUE(guitest::WaitFor([&] { return !Stage()->HasTextEditor(); }));
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 1);
    EXPECT_EQ(Caption(), kNewTextCaption);
    const CInstance* placed = GetFirstSelectedInstance();
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(TextOf(placed), nullptr);
    EXPECT_EQ(TextOf(placed)->m_runs.size(), 5u);
    const int32_t layerId = placed->m_layerId;

    // A double click on it with the Transform tool edits it in place.
    ASSERT_TRUE(guitest::WaitFor([&] { return GetEditorState().m_tool == kToolTransform; }));
    RedrawStageFull(true);
    guitest::Yield(100);
    Through(from + wxPoint(7, 20)); // the H's left stem
    m_sim.MouseDblClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return Stage()->HasTextEditor(); }));
    EXPECT_TRUE(Stage()->TextEditing().IsEditingExisting());
    ASSERT_TRUE(guitest::FocusOn(Stage()));
    guitest::TypeText("!");
    ASSERT_TRUE(guitest::WaitFor([&] { return RunCount() == 6; }));
    guitest::PressKey('Z', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([&] { return RunCount() == 5; })) << "Ctrl+Z takes the character back";
    guitest::PressKey('Y', wxMOD_CONTROL);
    ASSERT_TRUE(guitest::WaitFor([&] { return RunCount() == 6; })) << "Ctrl+Y brings it again";
    EXPECT_EQ(GetEditorState().m_tool, kToolTransform) << "the letters typed, not picked tools";

    Click(Window(300, 300));
    ASSERT_TRUE(guitest::WaitFor([&] { return !Stage()->HasTextEditor(); }));
    EXPECT_EQ(Doc().GetHistoryIndex(), steps + 2);
    EXPECT_EQ(Caption(), kEditedTextCaption);
    const CInstance* edited = Reload(layerId);
    ASSERT_NE(TextOf(edited), nullptr);
    EXPECT_EQ(TextOf(edited)->m_runs.size(), 6u);
}

} // namespace
