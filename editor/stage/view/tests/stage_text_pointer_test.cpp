// The pointer while a text is edited on the stage, through the stage controller: a press inside moves the
// caret, one on the resize handle drags the box (never narrower than its widest line + 6, never inside out),
// one outside commits the text; the hover cursors.
#include "editor/stage/view/stage_text_editing.h"

#include "editor/stage/text/tests/text_test_support.h"
#include "editor/stage/view/tests/stage_text_fakes.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/undo_history.h"

#include <gtest/gtest.h>

namespace {

// The text pane gives the typed characters a font the machine has.
class StageTextPointerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
    }
    void TearDown() override { GetEditorState().Clear(); }
    void Type(std::u32string_view text) {
        int command = 0;
        for (char32_t c : text)
            editing.OnChar(c, false, command);
    }
    std::vector<CInstance*> Instances() {
        std::vector<CInstance*> out;
        for (const auto& layer : f.scene->m_layers)
            for (const auto& frame : layer->m_frames)
                for (const auto& instance : frame->m_instances)
                    out.push_back(instance.get());
        return out;
    }
    StagePointer At(int32_t x, int32_t y) { return {x, y, false, false}; }

    render_fixture::Movie f;
    text_test::FakeTextPane pane;
    RecordingUndoHistory history;
    FakeTextHost host;
    StageTextEditing editing{host};
    TextSurface surface{editing};
    StageController controller{surface};
};

TEST_F(StageTextPointerTest, PressesInsideOutsideAndOnTheResizeHandle) {
    ASSERT_TRUE(editing.BeginTextEditing(nullptr, 50, 40, 250, 100));
    Type(U"Hello");
    CTextEditor& editor = *editing.GetTextEditor();
    ASSERT_GT(editor.GetLine(0)->m_height, 20) << "the glyphs measured";

    // Inside: the caret goes to the point, the drag state is the selection's.
    controller.OnLButtonDown(At(52, 45));
    EXPECT_EQ(controller.GetDragState(), StageController::kTextSelect);
    EXPECT_EQ(editor.CaretColumn(), 0);
    controller.OnLButtonUp(At(52, 45));
    EXPECT_EQ(controller.GetDragState(), StageController::kIdle);
    EXPECT_EQ(host.timer, 400);
    EXPECT_EQ(surface.cursor, 0);
    controller.OnMouseMove(At(52, 45));
    EXPECT_EQ(surface.cursor, kTextBeamCursor);

    // The resize handle at the box's right bottom corner; dragged far left it stops at the widest line + 6.
    int32_t minimum = 0;
    for (size_t k = 0; k < editor.Runs().size(); ++k)
        minimum += editor.Runs()[k]->GetAdvance(2.0) + editor.Runs()[k]->m_runOption;
    minimum += 6;
    const int32_t right = 50 + editor.BoxRight(), bottom = 40 + editor.BoxBottom();
    controller.OnMouseMove(At(right, bottom));
    EXPECT_EQ(surface.cursor, kTextResizeCursor);
    controller.OnLButtonDown(At(right, bottom));
    EXPECT_EQ(controller.GetDragState(), StageController::kTextResize);
    EXPECT_TRUE(surface.captured);
    controller.OnMouseMove(At(55, bottom + 20));
    EXPECT_EQ(editor.BoxRight(), minimum) << "no narrower than the widest line + 6";
    EXPECT_EQ(editor.BoxBottom(), bottom + 20 - 40);
    // Inside out: ignored.
    controller.OnMouseMove(At(60, 20));
    EXPECT_EQ(editor.BoxBottom(), bottom + 20 - 40);
    controller.OnMouseMove(At(right + 40, bottom));
    EXPECT_EQ(editor.BoxRight(), right + 40 - 50);
    controller.OnLButtonUp(At(right + 40, bottom));
    EXPECT_FALSE(surface.captured);
    EXPECT_EQ(controller.GetDragState(), StageController::kIdle);

    // Outside: the text is committed with its step.
    controller.OnLButtonDown(At(600, 500));
    EXPECT_FALSE(editing.HasTextEditor());
    EXPECT_EQ(history.m_steps, std::vector<int>{kNewTextUndoStep});
    ASSERT_EQ(Instances().size(), 1u);
    const CTextElement* text = FindMovieLibraryObject(Instances()[0]->FirstElementId());
    EXPECT_EQ(text->m_right, right + 40 - 50) << "the resized box is the element's";
}

} // namespace
