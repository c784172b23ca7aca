// The movie, scene, frame and instance panes under Xvfb in the program's main frame: a frame rate typed
// into the movie pane, a sound layer's sync and loop and then its effect alone, each one undo step; a scene
// renamed with Enter; a frame clicked in the timeline shows the frame pane, whose tween box is one undo
// step; a symbol instance clicked on the stage shows the instance pane beside its Transform page;
// screenshots of the panes. The program's application comes from the folder's timeline window test.
#include "chronotip/chronotip.h"
#include "editor/document/untitled_doc.h"
#include "editor/document/untitled_frame.h"
#include "editor/panels/frame_pane.h"
#include "editor/panels/instance_pane.h"
#include "editor/panels/movie_pane.h"
#include "editor/panels/scene_properties_pane.h"
#include "editor/panels/timeline_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/shape_factory.h"
#include "model/stage_corner.h"
#include "editor/stage/view/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"
#include "model/timeline.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

class PropertyPanesGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        // On the screen as a whole, so that its screenshots show all of it.
        Frame().SetSize(0, 0, 1280, 900);
        Frame().GetBottomArea()->SetAutoHidden(false);
        Frame().GetBottomArea()->Expand();
        guitest::Yield(100);
    }
    template <class Pane> Pane* ShowPage(int pageKind, int dialog) {
        Frame().ShowPropertiesPages(pageKind, 1);
        guitest::Yield(150);
        auto* pane = dynamic_cast<Pane*>(Frame().FindPanel(dialog));
        EXPECT_NE(pane, nullptr);
        EXPECT_TRUE(pane && pane->IsShownOnScreen());
        return pane;
    }
    CUntitledDoc& Doc() { return *static_cast<CUntitledDoc*>(Documents()[0]); }
    CUntitledFrame& MovieFrame() { return *dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame()); }
    size_t Steps() { return Doc().GetHistory().size(); }
    std::string LastCaption() { return Doc().GetHistory().back()->GetCaption(); }
    static std::string Caption(int step) {
        char caption[256] = {};
        GetChronotip(step, caption, sizeof caption);
        return caption;
    }
    Bytes Stored() { return StoreBytes(*Doc().GetMovie()); }
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        MovieFrame().GetEventHandler()->ProcessEvent(event);
        guitest::Yield(50);
    }
    void TypeInto(wxWindow* edit, const std::string& text) {
        guitest::Click(edit);
        if (auto* box = dynamic_cast<wxTextCtrl*>(edit))
            box->SelectAll();
        guitest::TypeText(text);
        guitest::PressKey(WXK_RETURN);
        guitest::Yield(80);
    }
    // A choice as the user's pick tells the pane.
    void Choose(CPropertyPaneWindow& pane, int id, int index) {
        auto* list = static_cast<wxChoice*>(pane.Control(id));
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, id);
        event.SetInt(index);
        event.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }
};

TEST_F(PropertyPanesGuiTest, MoviePaneAppliesRateAndLayerSound) {
    Start();
    CMovieModel& movie = *GetCurrentMovie();
    movie.m_stageWidth = 550;
    const int32_t width = movie.m_stageWidth, height = movie.m_stageHeight;
    auto* pane = ShowPage<CProperties>(1, PanelDialogs::kMovieProperties);
    ASSERT_NE(pane, nullptr);
    // As when a movie document becomes active.
    RefreshPropertiesPanel();
    EXPECT_EQ(pane->GetText(MoviePane::kWidth), std::to_string(width)) << "the movie's own settings shown";

    size_t steps = Steps();
    TypeInto(pane->Control(MoviePane::kFrameRate), "24");
    EXPECT_FLOAT_EQ(movie.m_frameRate, 24.0f);
    EXPECT_EQ(movie.m_stageWidth, width);
    EXPECT_EQ(movie.m_stageHeight, height);
    EXPECT_EQ(Steps(), steps + 1);

    // A sound layer that plays the library's sound, current.
    auto sound = std::make_unique<CSoundElement>();
    sound->m_name = "drum.wav";
    const int32_t soundId = movie.AddSound(std::move(sound));
    CTimeline* scene = GetCurrentTimeline();
    CLayer* layer = scene->CreateLayer("", 2, false);
    layer->GetFrame(1)->m_sound.Set(soundId, CFrameSound::Event, 1, 0);
    SetCurrentLayer(layer->m_id);
    pane->RefreshSound();
    ASSERT_EQ(pane->GetSelection(MoviePane::kSound), 1);

    steps = Steps();
    Choose(*pane, MoviePane::kSync, 1);
    guitest::Click(pane->Control(MoviePane::kLoop));
    guitest::Yield(50);
    TypeInto(pane->Control(MoviePane::kLoopCount), "3");
    CFrameSound s = GetCurrentLayer()->GetFrame(1)->m_sound;
    EXPECT_EQ(s.m_syncMode, CFrameSound::Stream);
    EXPECT_EQ(s.m_loopCount, 3);
    EXPECT_GT(Steps(), steps);

    steps = Steps();
    Choose(*pane, MoviePane::kEffect, 5);
    EXPECT_EQ(GetCurrentLayer()->GetFrame(1)->m_sound.m_effectKind, CFrameSound::FadeIn);
    EXPECT_EQ(Steps(), steps + 1) << "the effect alone is a step of its own";

    steps = Steps();
    Choose(*pane, MoviePane::kSound, 0);
    EXPECT_EQ(Steps(), steps) << "None records nothing";
    guitest::SaveScreenshot(pane, "movie-pane");

    // Alt+B in the pane opens the background palette, though the button has no caption.
    guitest::Click(pane->Control(MoviePane::kWidth));
    guitest::PressKey('B', wxMOD_ALT);
    guitest::Yield(100);
    CColorPalatteDLG* palette = CProperties::GetPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->IsShown());
    EXPECT_EQ(palette->GetTargetKind(), kColorTargetMovieProperties);
    palette->Destroy();
    guitest::Yield(50);
}

// A movie imported with a stage wider than the width box takes: the pane shows the movie's width, leaving
// the box untouched says nothing and keeps it, and only a width typed out of range is refused.
TEST_F(PropertyPanesGuiTest, AStageWiderThanTheBoxTakesIsShownAndKept) {
    Start();
    CMovieModel& movie = *GetCurrentMovie();
    movie.m_stageWidth = 4000;
    quarnel::RecordingMessageSink messages;
    auto* pane = ShowPage<CProperties>(1, PanelDialogs::kMovieProperties);
    ASSERT_NE(pane, nullptr);
    RefreshPropertiesPanel();
    guitest::Yield(100);
    EXPECT_EQ(pane->GetText(MoviePane::kWidth), "4000");
    const size_t steps = Steps();
    guitest::Click(pane->Control(MoviePane::kWidth));
    guitest::Click(pane->Control(MoviePane::kFrameRate));
    guitest::Yield(200);
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(movie.m_stageWidth, 4000);
    EXPECT_EQ(Steps(), steps);
    EXPECT_EQ(wxWindow::FindFocus(), pane->Control(MoviePane::kFrameRate));

    TypeInto(pane->Control(MoviePane::kWidth), "5000");
    guitest::WaitFor([&] { return !messages.Texts().empty(); });
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please enter a number between 1 and 2880."});
    EXPECT_EQ(movie.m_stageWidth, 4000);
}

TEST_F(PropertyPanesGuiTest, ScenePaneRenamesWithEnter) {
    Start();
    auto* pane = ShowPage<CProperties4>(2, PanelDialogs::kSceneProperties);
    ASSERT_NE(pane, nullptr);
    pane->ShowSceneName();
    const size_t steps = Steps();
    TypeInto(pane->Control(ScenePropertiesPane::kName), "Intro");
    EXPECT_EQ(pane->GetText(ScenePropertiesPane::kName), "Intro");
    EXPECT_NE(GetMainFrame()->GetScenePane(), nullptr);
    EXPECT_EQ(GetCurrentTimeline()->m_name, "Intro");
    EXPECT_EQ(Steps(), steps + 1);
    guitest::SaveScreenshot(pane, "scene-pane");
}

TEST_F(PropertyPanesGuiTest, AFrameClickedInTheTimelineShowsTheFramePaneWhoseTweenIsOneStep) {
    Start();
    Send(CommandIds::kTimeline);
    auto* view = dynamic_cast<CTimeLineView*>(MovieFrame().GetTimelineView());
    ASSERT_NE(view, nullptr);
    // A shape on the first layer over frames 1 to 10, one keyframe at 1; the fixture is the latest step.
    CTimeline* scene = GetCurrentTimeline();
    CLayer* layer = scene->m_layers.front().get();
    layer->AddFrame(10);
    layer->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *GetCurrentMovie());
    ASSERT_EQ(AddUndoStep(1), 1);
    static_cast<ITimelineView*>(view)->Refresh();
    RedrawLayerList();
    RedrawStage(true);
    guitest::Yield(100);
    // As painted: the layer list keeps the layer's kind in it, the stage the shape's outline.
    const Bytes fixture = Stored();

    const CGridRow* row = scene->m_grid.FindRow(layer->m_id);
    ASSERT_NE(row, nullptr);
    guitest::ClickAt(view->ClientToScreen(wxPoint(3 * scene->m_grid.m_cellWidth + 3, row->m_top + 9)));
    guitest::Yield(150);
    EXPECT_EQ(Frame().GetPropertiesPage(), std::make_pair(11, 4));
    EXPECT_EQ(scene->m_displayedFrame, 4) << "the frame clicked";
    EXPECT_EQ(scene->m_currentLayerId, layer->m_id);
    auto* pane = dynamic_cast<CProperties2*>(Frame().FindPanel(PanelDialogs::kFrameProperties));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsShownOnScreen());
    EXPECT_TRUE(pane->IsControlEnabled(FramePane::kTween)) << "frame 4 has its keyframe";
    EXPECT_FALSE(pane->IsChecked(FramePane::kTween));
    guitest::SaveScreenshot(&Frame(), "frame-page");

    // Dragged along the row from frame 6 back to frame 2: the five frames are chosen, 6 the current one.
    const auto cell = [&](int frame) {
        return view->ClientToScreen(wxPoint((frame - 1) * scene->m_grid.m_cellWidth + 3, row->m_top + 9));
    };
    wxUIActionSimulator simulator;
    simulator.MouseMove(cell(6));
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    for (int frame = 5; frame >= 2; --frame) {
        simulator.MouseMove(cell(frame));
        guitest::Yield(20);
    }
    simulator.MouseUp();
    guitest::Yield(60);
    ASSERT_EQ(scene->m_grid.m_copiedRows.size(), 1u);
    EXPECT_EQ(scene->m_grid.m_copiedRows.front().m_wholeRow, 2);
    EXPECT_EQ(scene->m_grid.m_copiedRows.front().m_frameCount, 6);
    EXPECT_EQ(scene->m_displayedFrame, 6);

    const Bytes chosen = Stored();
    const size_t steps = Steps();
    guitest::Click(pane->Control(FramePane::kTween));
    guitest::Yield(80);
    EXPECT_EQ(layer->GetFrame(1)->m_tweenMark, 1) << "the keyframe that governs the chosen frames";
    ASSERT_EQ(Steps(), steps + 1);
    EXPECT_EQ(LastCaption(), Caption(240));
    EXPECT_TRUE(pane->IsControlEnabled(FramePane::kMove)) << "the tween's controls are live";
    const Bytes tweened = Stored();
    EXPECT_NE(tweened, chosen);
    guitest::SaveScreenshot(pane, "frame-page-tweened");

    // Undo gives the fixture's step back byte for byte, redo the tween, and undo the fixture again. (The
    // redone movie is not compared byte for byte with the one stored before: the stage draws it as the step
    // restores it, and the outlines it marks valid on the tween's in-between copies are kept in the movie.)
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), fixture);
    Send(CommandIds::kRedo);
    EXPECT_EQ(GetCurrentTimeline()->m_layers.front()->GetFrame(1)->m_tweenMark, 1);
    EXPECT_EQ(GetCurrentTimeline()->m_displayedFrame, 6);
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), fixture);
}

TEST_F(PropertyPanesGuiTest, ASymbolClickedOnTheStageShowsTheInstancePaneBesideItsTransformPage) {
    Start();
    ASSERT_TRUE(guitest::WaitFor([] { return GetCurrentTimeline() && GetCurrentTimeline()->m_viewSet; }));
    // A movie clip of a 100 × 60 rectangle at the stage's centre, named "ball", its library item "Rocket".
    CMovieModel& movie = *GetCurrentMovie();
    CTimeline* scene = GetCurrentTimeline();
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, "");
    ASSERT_NE(clip, nullptr);
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = "Rocket";
    movie.m_libraryItems.push_back(std::move(item));
    const int32_t rectangle = AddRectangleShape(ShapeBox{-50, -30, 50, 30, 0, 0, -50, -30, 50, 30});
    ASSERT_GE(rectangle, 0);
    clip->m_layers.front()->GetFrame(1)->AddInstance(NewShapeInstance(rectangle, kSymbolRegistration, kSymbolRegistration, 0), movie);
    const ViewTransform v = scene->GetViewTransform();
    const double centreX = v.originX + movie.m_stageWidth / 2.0, centreY = v.originY + movie.m_stageHeight / 2.0;
    CInstance* instance = PlaceOnNewLayer(NewElementInstance(ElementKind::MovieClip, clip->m_id, centreX, centreY));
    ASSERT_NE(instance, nullptr);
    instance->SetInstanceName("ball");
    ASSERT_EQ(AddUndoStep(1), 1);
    RedrawStageFull(true);
    guitest::Yield(150);

    wxWindow* stage = MovieFrame().GetStage();
    ASSERT_NE(stage, nullptr);
    const ViewTransform shown = scene->GetViewTransform();
    guitest::ClickAt(stage->ClientToScreen(wxPoint(int(shown.ToViewX(centreX)), int(shown.ToViewY(centreY)))));
    guitest::Yield(150);
    ASSERT_EQ(Frame().GetPropertiesPage(), std::make_pair(9, 6)) << "the clip is selected";
    EXPECT_EQ(Frame().GetBottomArea()->GetSelectedPane()->GetPaneId(), MainFramePanes::kProperties)
        << "its Transform page in front";

    // The Instance tab beside it shows the clip.
    CPaneTabStrip* strip = Frame().GetBottomArea()->GetStrip();
    const wxRect tab = strip->GetTabRect(MainFramePanes::kInstance);
    ASSERT_FALSE(tab.IsEmpty());
    guitest::ClickAt(strip->ClientToScreen(tab.GetPosition() + wxPoint(tab.width / 2, tab.height / 2)));
    guitest::Yield(150);
    auto* pane = dynamic_cast<CProperties1*>(Frame().FindPanel(PanelDialogs::kInstanceProperties));
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->IsShownOnScreen());
    EXPECT_EQ(pane->GetText(InstancePane::kKind), "Movie Clip");
    EXPECT_EQ(pane->GetText(InstancePane::kName), "ball");
    EXPECT_EQ(pane->GetText(InstancePane::kSymbolLink), "Rocket");
    EXPECT_TRUE(pane->IsControlEnabled(InstancePane::kSymbolLink));
    guitest::SaveScreenshot(&Frame(), "instance-tab");

    // A new name typed into it is the clip's, one undo step.
    const size_t steps = Steps();
    TypeInto(pane->Control(InstancePane::kName), "rocket1");
    EXPECT_EQ(instance->InstanceName(), "rocket1");
    EXPECT_EQ(Steps(), steps + 1);
}

TEST_F(PropertyPanesGuiTest, FrameAndInstancePanesShow) {
    Start();
    // Each shown in a window of its own as well, beside the main frame's own panes.
    auto* window = new wxFrame(&Frame(), wxID_ANY, "panes", wxDefaultPosition, wxSize(900, 260));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* frame = new CProperties2(window);
    auto* instance = new CProperties1(window);
    sizer->Add(frame, 0, wxEXPAND);
    sizer->Add(instance, 0, wxEXPAND);
    window->SetSizer(sizer);
    window->Show();
    guitest::Yield(150);
    frame->EnableControls(true);
    instance->EnableControls(1);
    guitest::Yield(50);
    EXPECT_TRUE(frame->IsControlEnabled(FramePane::kTween));
    EXPECT_FALSE(frame->IsControlEnabled(FramePane::kSync)) << "no sound chosen";
    EXPECT_TRUE(instance->IsControlEnabled(InstancePane::kConvertLink));
    EXPECT_FALSE(instance->IsControlEnabled(InstancePane::kEditLink));
    // A slider press while its edit holds a number out of range does not open the slider: the edit
    // keeps a valid value and stays enabled.
    frame->SetChecked(FramePane::kTween, true);
    frame->Core().EnableTweenControls();
    frame->SetSelection(FramePane::kRotate, 2);
    frame->Core().UpdateRotateControls();
    auto* times = frame->Edit(FramePane::kTimes);
    times->ChangeValue("500");
    guitest::Click(frame->Control(FramePane::kTimesSlider));
    guitest::Yield(80);
    EXPECT_FALSE(static_cast<CSliderStatic*>(frame->Control(FramePane::kTimesSlider))->IsSliding());
    EXPECT_TRUE(times->IsThisEnabled());
    long shown = -1;
    EXPECT_TRUE(times->GetValue().ToLong(&shown));
    EXPECT_GE(shown, 0);
    EXPECT_LE(shown, 50);
    guitest::SaveScreenshot(frame, "frame-pane");
    guitest::SaveScreenshot(instance, "instance-pane");
    window->Destroy();
    guitest::Yield(50);
}

} // namespace
