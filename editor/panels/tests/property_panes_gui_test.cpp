// The movie, scene, frame and instance panes under Xvfb in the program's main frame: a frame rate typed
// into the movie pane, a sound layer's sync and loop and then its effect alone, each one undo step; a scene
// renamed with Enter; screenshots of the four panes. The program's application comes from the folder's
// timeline window test.
#include "editor/document/untitled_doc.h"
#include "editor/document/untitled_frame.h"
#include "editor/panels/frame_pane.h"
#include "editor/panels/instance_pane.h"
#include "editor/panels/movie_pane.h"
#include "editor/panels/scene_properties_pane.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "editor/shell/tests/app_test_support.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/view/wx_draw_view.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/timeline.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

class PropertyPanesGuiTest : public AppTest {
protected:
    ScopedPanelFactory m_stageMaker{FrameViews::kStage, [](wxWindow* parent, wxDocument* document) -> wxWindow* {
                                        return new CDrawView(parent, document);
                                    }};

    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        Frame().SetSize(1280, 900);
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
    size_t Steps() { return Doc().GetHistory().size(); }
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

TEST_F(PropertyPanesGuiTest, FrameAndInstancePanesShow) {
    Start();
    // Neither is a page of the properties pane: each shown in a window of its own.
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
