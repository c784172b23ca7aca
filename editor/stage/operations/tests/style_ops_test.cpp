/*
 * Runs the style setters and the pane display functions against a small movie and reads the
 * results back from three places: the style tables through the shape's style ids, the recorded
 * undo steps, and the calls logged by a fake pane. The editor state is shared by the setters and
 * the display functions, so set-up gives it known values before each test. A test selects an
 * instance, clears the logs it is about to read, makes the call and then compares.
 */
#include "editor/stage/operations/style_ops.h"

#include "editor/stage/operations/tests/shape_pane_fake.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/movie_model.h"
#include "model/shape_element.h"
#include "model/text_element.h"

#include <numeric>

namespace {

// Swaps in a main frame with a fake shape pane and a recording undo history around the transform
// fixture.
class StyleOpsTest : public TransformTest {
protected:
    void SetUp() override {
        TransformTest::SetUp();
        SetMainFrame(&paneFrame);
        SetUndoHistory(&history);
        // Tests compare the whole list of steps, so it has to start empty.
        history.m_steps.clear();
        // The fields are written directly, so no selection is restyled. The pane tests expect
        // exactly these values back, as in "SetStroke 1 FF00FF 100".
        CEditorState& s = GetEditorState();
        s.m_strokeOn = 1;
        s.m_strokeWidth = 1.0f;
        s.m_strokeColour = 0xFF00FF;
        s.m_strokeAlpha = 100;
        s.m_fillKind = 1;
        s.m_fillColour = 0xFFFF00;
        s.m_fillAlpha = 100;
        s.m_stopCount = 0;
    }
    // The history and the pane frame are members of this object, so both globals are pointed away
    // from them before it is destroyed.
    void TearDown() override {
        SetUndoHistory(nullptr);
        SetMainFrame(&frame);
        TransformTest::TearDown();
    }
    // Looks the shape up afresh, so a style id read after a setter is the one now applied.
    CShapeElement* ShapeOf(const CInstance* i) { return M().FindShape(i->FirstElementId()); }
    std::vector<std::string>& PaneLog() { return paneFrame.pane.m_log; }

    // The frame is given the fixture's log, while the pane's calls are read from its own m_log.
    ShapePaneFrame paneFrame{log};
    RecordingUndoHistory history;
};

// The setters store the value, apply it to the selection, record the step when asked and repaint the
// stage with its elements re-collected.
TEST_F(StyleOpsTest, SettersApplyToTheSelection) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({a});
    // Discards what the selection logged, so that the redraw found below comes from the setter.
    TakeLog();
    SetFillStyle(1, 0x0000FF, 80, 0, nullptr, nullptr, 0, true);
    const CFillStyle* fill = M().m_fillStyles.GetFillStyle(ShapeOf(a)->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_type, FillType::Solid);
    // Only the low 24 bits are compared; the top byte is not checked here.
    EXPECT_EQ(fill->m_colour & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(history.m_steps, std::vector<int>{198});
    const CallLog calls = TakeLog();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "stage.RedrawNow"), calls.end());

    history.m_steps.clear();
    // With false as the last argument the style still reaches the shape, but no step is recorded.
    SetLineStyle(1, 4.0f, 0x00FF00, 100, false);
    const CLineStyle* line = M().m_lineStyles.GetLineStyle(ShapeOf(a)->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_width, 4.0f);
    EXPECT_TRUE(history.m_steps.empty());
    SetStrokeAlpha(50, true);
    EXPECT_EQ(GetEditorState().m_strokeAlpha, 50);
    EXPECT_EQ(history.m_steps, std::vector<int>{235});
}

// Gradients keep at most 32 stops; kind 0 keeps the other values; a width set on an absent stroke is not
// stored, yet the absent stroke is applied and the step recorded.
TEST_F(StyleOpsTest, FillAndStrokeEdges) {
    CInstance* a = Rect(50, 50, 40, 40);
    Select({a});
    // The ratios run from 0 to 39, so ratio 31 in the last kept stop shows that the first 32 stay
    // and the other eight are dropped.
    std::vector<int32_t> ratios(40), colours(40, 0x640000FF);
    std::iota(ratios.begin(), ratios.end(), 0);
    SetFillStyle(2, 0, 100, 40, ratios.data(), colours.data(), 0, true);
    EXPECT_EQ(GetEditorState().m_stopCount, 32);
    EXPECT_EQ(GetEditorState().m_stops[31].m_ratio, 31);

    CEditorState& s = GetEditorState();
    struct Case {
        int32_t kind;
        bool changed;
    };
    // From linear: to none is a change, none again is not, whatever the colour.
    for (const Case c : {Case{0, true}, Case{0, false}}) {
        EXPECT_EQ(s.SetFill(c.kind, 0x123456, 7, 0, nullptr, nullptr, 0, false), c.changed);
        // The call passes no stops and null arrays, yet the 32 stops stored earlier remain.
        EXPECT_EQ(s.m_stopCount, 32);
    }
    // Calling SetFill on the state reaches the selected shape too: its fill id is now 0, meaning
    // none.
    EXPECT_EQ(ShapeOf(a)->m_fillStyleId, 0);

    history.m_steps.clear();
    // Setting the field alone applies nothing; the width call below does. The 5.0 is dropped, so
    // the width stays at 1.0 from the set-up.
    s.m_strokeOn = 0;
    SetStrokeWidth(5.0f, true);
    EXPECT_EQ(s.m_strokeWidth, 1.0f);
    EXPECT_EQ(ShapeOf(a)->m_lineStyleId, 0);
    EXPECT_EQ(history.m_steps, std::vector<int>{235});
}

// The pane shows a selected shape's styles, a text's own, and for a movie clip the current style.
TEST_F(StyleOpsTest, SelectionStyleInPane) {
    // These styles differ from the current ones, so the log tells which source the pane was filled
    // from.
    const int32_t line = M().m_lineStyles.FindLineStyle(3.0f, 0x0000FF, 100);
    const int32_t fill = M().m_fillStyles.FindFillStyle(1, 0x00FF00, 50, 0, nullptr, 0);
    CLayer* layer = f.FirstLayer();
    CInstance* shape = render_fixture::Place(M(), layer->GetFrame(1), ElementKind::Shape,
                                             render_fixture::AddRect(M(), 40, 40, fill, line)->m_id, 50, 50);
    Select({shape});
    ShowSelectionStyleInShapePane();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"SetStroke 3 0000FF 100", "SetSolidFill 00FF00 50",
                                                   "SyncSpectrumToColor", "StoreStyle"}));

    auto text = std::make_unique<CTextElement>();
    text->SetPlainText("Hi", "DejaVu Sans", 40, 0, 0, 0, 0);
    const int32_t textId = M().AddLibraryObject(std::move(text));
    CInstance* t = render_fixture::Place(M(), Scene().CreateLayer("", 1, false)->GetFrame(1), ElementKind::Text,
                                         textId, 120, 60);
    Select({t});
    PaneLog().clear();
    ShowSelectionStyleInShapePane();
    ASSERT_FALSE(PaneLog().empty());
    EXPECT_NE(PaneLog().front(), "SetStroke 1 FF00FF 100"); // not the current stroke

    // The clip's timeline is empty, and the expected strings are the current values from the
    // set-up.
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    CInstance* c = render_fixture::Place(M(), Scene().CreateLayer("", 1, false)->GetFrame(1), ElementKind::MovieClip,
                                         clip->m_id, 150, 120);
    Select({c});
    PaneLog().clear();
    ShowSelectionStyleInShapePane();
    EXPECT_EQ(PaneLog(), (std::vector<std::string>{"SetStroke 1 FF00FF 100", "SetSolidFill FFFF00 100",
                                                   "SyncSpectrumToColor", "StoreStyle"}));
}

// An absent stroke shows as width 0; without the pane nothing is shown.
TEST_F(StyleOpsTest, PaneDisplay) {
    // Width 7 is logged as 0 because the stroke is off, while its colour and alpha pass unchanged.
    // Kind 3 is logged as a radial fill with its two stops. The temporary arrays live only until
    // this call ends.
    ShowStyleInShapePane(0, 7.0f, 0x112233, 100, 3, 0, 100, 2, std::array<int32_t, 2>{0, 255}.data(),
                         std::array<int32_t, 2>{0, 0}.data(), 0);
    EXPECT_EQ(PaneLog().front(), "SetStroke 0 112233 100");
    EXPECT_EQ(PaneLog()[1], "SetRadialFill 2");

    PaneLog().clear();
    ShowSolidFillInShapePane(0x445566);
    // Showing a solid fill also changes the editor state, not just the pane.
    EXPECT_EQ(GetEditorState().m_fillColour, 0x445566u);
    EXPECT_EQ(PaneLog().front(), "SetSolidFill 445566 100");

    paneFrame.m_open = false;
    // Cleared after the pane is closed, so any entry found below would come from the two calls
    // that follow.
    PaneLog().clear();
    ShowCurrentStyleInShapePane();
    RefreshShapePane();
    EXPECT_TRUE(PaneLog().empty());
}

} // namespace
