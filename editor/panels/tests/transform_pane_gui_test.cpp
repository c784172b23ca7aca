// The Transform pane as the Properties page of the main frame under Xvfb, over the real stage: a width
// percent typed into it scales the selected clip with one undo step, a tint picked in its colour palette
// becomes the clip's colour transform, each colour transform kind shows its controls (with a screenshot),
// and the Set Symbol Size dialog takes Enter as OK. The program's application comes from the folder's
// timeline window test.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/panels/controls/color_button.h"
#include "editor/control_kit/number_edit.h"
#include "editor/panels/transform_pane.h"
#include "editor/shell/color_palette.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/windows/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/geometry.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/tests/render_fixture.h"
#include "model/timeline.h"

#include <wx/choice.h>
#include <wx/uiaction.h>

namespace {

using namespace TransformPane;

class TransformPaneGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    // A movie clip of a red 40 × 20 rectangle placed at the stage's centre, selected, and the pane shown as
    // the Properties page and filled from it.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1280, 900);
        guitest::Yield(100);
        CMovieModel& movie = *GetCurrentMovie();
        CTimeline* scene = GetCurrentTimeline();
        CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
        ASSERT_NE(clip, nullptr);
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
        item->m_libraryName = clip->m_name;
        movie.AssignSymbolName(std::move(item));
        const int32_t red = movie.m_fillStyles.AddSolidFill(0x0000FF, 100);
        render_fixture::Place(movie, clip->m_layers.front()->GetFrame(1), ElementKind::Shape,
                              render_fixture::AddRect(movie, 40, 20, red, 0)->m_id, -render_fixture::kOriginX,
                              -render_fixture::kOriginY);
        const ViewTransform v = scene->GetViewTransform();
        instance = render_fixture::Place(movie, scene->m_layers.front()->GetFrame(1), ElementKind::MovieClip,
                                         clip->m_id, v.originX - render_fixture::kOriginX + movie.m_stageWidth / 2.0,
                                         v.originY - render_fixture::kOriginY + movie.m_stageHeight / 2.0);
        ShowFrame(1, false, nullptr);
        CSelectionItem entry;
        entry.m_layerId = instance->m_layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = instance->m_instanceId;
        entry.m_primary = true;
        scene->m_selection = {entry};
        Frame().ShowPropertiesPages(6, 3);
        // The bottom area pinned open, as a user would keep it while working in the pane.
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        guitest::Yield(150);
        pane = FindTransformPane();
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pane->IsShownOnScreen());
        UpdateTransformPanel();
        guitest::Yield(50);
    }
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    TransformValues Values() {
        ShowFrame(1, false, nullptr);
        TransformValues values;
        EXPECT_TRUE(GetSelectionTransformValues(&GetCurrentTimeline()->m_selection.front(), values));
        return values;
    }
    // The kind chosen in the list as its selection change tells the pane.
    void ChooseKind(int kind) {
        auto* list = static_cast<wxChoice*>(pane->Control(kColorKind));
        list->SetSelection(kind);
        wxCommandEvent event(wxEVT_CHOICE, kColorKind);
        event.SetInt(kind);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }
    void TypeInto(CNumberEdit* edit, const std::string& text) {
        guitest::Click(edit);
        edit->SelectAll();
        guitest::TypeText(text);
        guitest::PressKey(WXK_RETURN);
        guitest::Yield(50);
    }

    CInstance* instance = nullptr;
    CTransform* pane = nullptr;
};

TEST_F(TransformPaneGuiTest, AWidthPercentScalesTheClipWithOneUndoStep) {
    Start();
    // The edits keep numbers without trailing zeros.
    EXPECT_EQ(pane->Edit(kWidth)->GetValue(), "40");
    EXPECT_EQ(pane->Edit(kWidthPercent)->GetValue(), "100");
    const size_t steps = Doc().GetHistory().size();
    TypeInto(pane->Edit(kWidthPercent), "50");
    EXPECT_NEAR(Values().width, 20, 0.01);
    EXPECT_NEAR(Values().height, 20, 0.01);
    EXPECT_EQ(Doc().GetHistory().size(), steps + 1);
    // The pane shows the selection again.
    EXPECT_EQ(pane->Edit(kWidth)->GetValue(), "20");
    EXPECT_EQ(pane->Edit(kWidthPercent)->GetValue(), "50");
    EXPECT_DOUBLE_EQ(pane->Core().GetAppliedScaleX(), 0.5);
    guitest::SaveScreenshot(pane, "half-width");

    // 0.1 % would make it 0.04 wide: refused, the edits put back, nothing applied.
    quarnel::RecordingMessageSink messages;
    TypeInto(pane->Edit(kWidthPercent), "0.1");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"It will not make the width between 0.05 and 3276.7."});
    EXPECT_NEAR(Values().width, 20, 0.01);
    EXPECT_EQ(Doc().GetHistory().size(), steps + 1);
    EXPECT_EQ(pane->Edit(kWidthPercent)->GetValue(), "50");
}

TEST_F(TransformPaneGuiTest, ATintFromThePaletteAndEachKindsControls) {
    Start();
    const struct {
        int kind;
        std::vector<int> shown, hidden;
    } cases[] = {
        {0, {}, {kAlpha, kColorButton, kTint, kRedMultiply, kPercentLabel}},
        {1, {kAlpha, kAlphaSlider, kPercentLabel}, {kColorButton, kTint, kRedMultiply}},
        {2, {kColorButton, kTint, kTintSlider, kPercentLabel}, {kAlpha, kRedMultiply}},
        {3, {kRedMultiply, kAlphaAdd, kFirstAdvancedLabel, kLastAdvancedSlider}, {kAlpha, kColorButton, kTint}},
    };
    // The pointer off the pane: no tip in the pictures.
    wxUIActionSimulator().MouseMove(pane->GetScreenRect().GetTopRight() + wxPoint(40, -40));
    for (const auto& c : cases) {
        ChooseKind(c.kind);
        for (int id : c.shown)
            EXPECT_TRUE(pane->Control(id)->IsShownOnScreen()) << c.kind << " " << id;
        for (int id : c.hidden)
            EXPECT_FALSE(pane->Control(id)->IsShown()) << c.kind << " " << id;
        guitest::SaveScreenshot(pane, "kind-" + std::to_string(c.kind));
    }
    EXPECT_EQ(instance->m_colourOn, 1) << "Advanced with its defaults is a colour transform";

    // Color with the tint typed as 50: the palette's pick becomes the clip's tint.
    ChooseKind(2);
    TypeInto(pane->Edit(kTint), "50");
    EXPECT_EQ(instance->m_colour->m_tintAmount, 50);
    EXPECT_EQ(instance->m_colour->m_redAdd, 0) << "the button's black";
    guitest::Click(pane->Control(kColorButton));
    CColorPalatteDLG* palette = CTransform::GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_TRUE(guitest::WaitFor([&] { return palette->IsShownOnScreen(); }));
    guitest::Yield(150);
    const auto& cell = ColorPalette::CellAt(5, 7); // 0x996633
    const wxPoint at = palette->ClientToScreen(wxPoint(cell.left + 7, cell.top + 7));
    wxUIActionSimulator().MouseMove(at);
    guitest::Yield(50);
    guitest::ClickAt(at);
    ASSERT_TRUE(guitest::WaitFor([&] { return !palette->IsShown(); }));
    guitest::Yield(50);
    EXPECT_EQ(static_cast<CMycolorButton*>(pane->Control(kColorButton))->GetColor(), 0x336699u);
    EXPECT_EQ(instance->m_colourOn, 1);
    EXPECT_EQ(instance->m_colour->m_tintAmount, 50);
    EXPECT_EQ(instance->m_colour->m_redMultiply, 50);
    EXPECT_EQ(instance->m_colour->m_redAdd, 76);
    EXPECT_EQ(instance->m_colour->m_greenAdd, 51);
    EXPECT_EQ(instance->m_colour->m_blueAdd, 25);
    guitest::SaveScreenshot(pane, "tinted");
}

TEST_F(TransformPaneGuiTest, SetSymbolSizeTakesEnterAsOK) {
    Start();
    const size_t steps = Doc().GetHistory().size();
    CSetSymbolSize dialog(&Frame());
    EXPECT_EQ(dialog.WidthEdit()->GetValue(), "40");
    EXPECT_EQ(dialog.HeightEdit()->GetValue(), "20");
    const int result = guitest::RunModal(dialog, [&] {
        guitest::Click(dialog.HeightEdit());
        dialog.HeightEdit()->SelectAll();
        guitest::TypeText("30");
        guitest::SaveScreenshot(&dialog, "set-size");
        guitest::PressKey(WXK_RETURN);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_NEAR(Values().width, 40, 0.01);
    EXPECT_NEAR(Values().height, 30, 0.01);
    EXPECT_EQ(Doc().GetHistory().size(), steps + 1);
}

} // namespace
