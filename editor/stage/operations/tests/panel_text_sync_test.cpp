// The selected text's format in the text pane: a static text's values where all its runs agree, a
// Dynamic text's element defaults with its options, and nothing while a text is edited on the stage.
#include "editor/stage/operations/panel_sync.h"

#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/selection_ops.h"
#include "editor/stage/text/tests/text_test_support.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "model/timeline_kind.h"

#include <gtest/gtest.h>

namespace {

// A stage that has or has not a text editor running.
class EditorStage : public IStageView {
public:
    int RedrawNow() override { return 1; }
    void SetDisplayStale() override {}
    void SetRepaintMode(int) override {}
    void ClearViewFitted() override {}
    void SetFocus() override {}
    bool HasTextEditor() const override { return editing; }
    void CommitTextEditor() override {}
    void ResetDragState() override {}
    void UpdateToolCursor() override {}
    void ClearFillTransformTarget() override {}
    void SetLockTool(bool) override {}
    void SetDrawAsMode(int32_t) override {}
    CInstance* GetMotionPathTarget() const override { return nullptr; }
    void ClearMotionPathTarget() override {}
    int32_t GetShapeKind() const override { return 0; }
    bool IsCopyKeyHeld() const override { return false; }
    // The one answer the tests vary; the other overrides return fixed values or do nothing.
    bool editing = false;
};

// Runs the text pane sync against a small movie, with a stage as the only active view. TearDown
// drops the views and clears the editor state because both refer to members of this fixture.
class PanelTextSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before the movie is set, so nothing left by an earlier test, such as a
        // selection, carries over.
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
        SetActiveViews({&stage, nullptr, nullptr, nullptr});
    }
    void TearDown() override {
        SetActiveViews({});
        GetEditorState().Clear();
    }
    // A selected text of runs with these sizes and fonts.
    CTextElement& SelectText(int32_t type, const std::vector<std::pair<int32_t, const char*>>& runs) {
        auto text = std::make_unique<CTextElement>();
        text->m_textType = type;
        for (const auto& [size, font] : runs) {
            auto run = std::make_unique<CTextRun>(font, size);
            run->SetCharacter(u'a');
            // The run repeats the element's text type, so the two agree, as in a text made of one
            // kind throughout.
            run->m_wholeText = uint8_t(type);
            run->m_fontWeight = 400;
            run->m_italic = 0;
            run->m_alignment = 1;
            text->m_runs.push_back(std::move(run));
        }
        // Taken before the element is moved into the library, which empties the unique_ptr. The
        // returned reference stays usable because the movie owns the element from then on.
        CTextElement* element = text.get();
        const int32_t id = f.movie->AddLibraryObject(std::move(text));
        CInstance* instance = render_fixture::Place(*f.movie, f.FirstFrame(), ElementKind::Text, id, 10, 10);
        instance->SetInstanceName("label");
        SelectElementsOfLayers(instance->m_layerId, 1, {instance->m_instanceId});
        return *element;
    }

    render_fixture::Movie f;
    EditorStage stage;
    text_test::FakeTextPane pane;
};

TEST_F(PanelTextSyncTest, AStaticTextShowsWhatAllItsRunsShare) {
    // A size of -1 and an empty font name stand for runs that disagree. Runs of 20 and 30 in one
    // font give -1 with the font shown, while two fonts at size 20 give 20 with no font. Each
    // property is judged on its own.
    const struct {
        std::vector<std::pair<int32_t, const char*>> runs;
        int size;
        std::string font;
    } cases[] = {
        {{{20, "DejaVu Sans"}, {30, "DejaVu Sans"}}, -1, "DejaVu Sans"},
        {{{20, "DejaVu Sans"}, {20, "DejaVu Serif"}}, 20, ""},
        {{{24, "Arial"}, {24, "Arial"}, {24, "Arial"}}, 24, "Arial"},
    };
    for (const auto& k : cases) {
        SelectText(0, k.runs);
        // Reset so that a value left by the previous case cannot pass for one written by this
        // call.
        pane.shown = {};
        ShowTextFormatInPane();
        EXPECT_EQ(pane.shown.size, k.size) << k.font;
        EXPECT_EQ(pane.shown.fontName, k.font);
        // Has an effect only for the mixed sizes, where the pane must receive no size at all
        // instead of -1. With equal sizes the right side is false and the check passes either way.
        EXPECT_FALSE(pane.controls.size.has_value() && k.size == -1) << "an empty size box";
    }
}

TEST_F(PanelTextSyncTest, ADynamicTextShowsItsDefaultsAndNothingShowsWhileEditing) {
    CTextElement& text = SelectText(1, {{18, "DejaVu Sans"}});
    // Differs from the run's font, so the check below shows which of the two the pane takes. The
    // size has no such override and still comes from the run.
    text.m_fontName = "DejaVu Serif";
    text.m_option2 = 1;
    text.m_variableName = "score";
    ShowTextFormatInPane();
    EXPECT_EQ(pane.shown.fontName, "DejaVu Serif") << "the element's font";
    EXPECT_EQ(pane.shown.size, 18) << "the first run's size";
    EXPECT_TRUE(pane.controls.showBorder);
    EXPECT_EQ(pane.controls.variableName, "score");

    stage.editing = true;
    pane.shown = {};
    ShowTextFormatInPane();
    // The pane was reset just before, so finding the default size, and not 18, shows that nothing
    // was written while the editor runs.
    EXPECT_EQ(pane.shown.size, TextPaneShownValues{}.size) << "the editor shows its own format";
}

} // namespace
