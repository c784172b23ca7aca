// The layer list in a movie document frame under Xvfb: eye and lock clicks, the header's eye with the
// selection set aside and brought back, rows dragged with the drop line, the button bar's Remove and the
// Sound Information command. The program's application comes from the folder's timeline window test.
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/panels/layer_list_seams.h"
#include "editor/panels/layer_view.h"
#include "editor/panels/timeline_buttons.h"
#include "editor/panels/timeline_view.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/ctrl_splitter_wnd.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "swf/sound/sound_impl.h"

#include <wx/button.h>
#include <wx/uiaction.h>

namespace {

namespace fs = std::filesystem;

// The dialog answers with a new name; nothing else is asked of the seams here.
class RenamingSeams : public ILayerListSeams {
public:
    int AddEffectWithWizard(CInstance&) override { return 0; }
    void PlaySoundElement(CSoundElement&) override {}
    bool ShowResourceProperty(ResourceFileInfo& info) override {
        info.name = "beat";
        return true;
    }
    bool HasMoviePane() override { return false; }
    void DisableSound() override {}
    void EnableSound() override {}
    int32_t GetSelectedSoundId() override { return 0; }
    bool SelectSound(int32_t) override { return false; }
    void RefreshSound() override {}
};

class LayerViewGuiTest : public AppTest {
protected:
    // A movie frame with its timeline shown, over a scene of: the sound header H with the sound S, the plain
    // object P, the folder layer F (row 4) whose object has effects E0 and E1 on rows R0 and R1, and Q.
    void Start() {
        ASSERT_TRUE(App().InitInstance({}));
        guitest::Yield(100);
        frame = dynamic_cast<CUntitledFrame*>(Documents()[0]->GetFirstView()->GetFrame());
        ASSERT_NE(frame, nullptr);
        doc = static_cast<CUntitledDoc*>(Documents()[0]);
        wxCommandEvent show(wxEVT_MENU, CommandIds::kTimeline);
        frame->GetEventHandler()->ProcessEvent(show);
        // Room for every row of the fixture.
        frame->GetOuterSplitter()->MoveBar(230);
        guitest::Yield(50);
        view = dynamic_cast<CLayerView*>(frame->GetLayerView());
        bar = dynamic_cast<CTMBTNDlg*>(frame->GetButtonBar());
        ASSERT_NE(view, nullptr);
        ASSERT_NE(bar, nullptr);

        GetEditorState().m_showAllElements = true;
        CMovieModel& movie = *GetCurrentMovie();
        CTimeline* scene = GetCurrentTimeline();
        CLayer* last = scene->m_layers.front().get();
        last->m_name = "H";
        auto add = [&](const char* name) {
            last = scene->InsertNewLayer(last);
            last->m_name = name;
            last->InitFrames(true);
            return last;
        };
        const int32_t fill = movie.m_fillStyles.AddSolidFill(0x3050E0, 100);
        double x = 20;
        auto place = [&](CLayer* layer) {
            x += 30;
            return render_fixture::Place(movie, layer->GetFrame(1), ElementKind::Shape,
                                         render_fixture::AddRect(movie, 20, 20, fill, 0)->m_id, x, 40);
        };
        auto sound = std::make_unique<CSoundElement>();
        soundFile = Root() / "drum.wav";
        quarnel::WriteFileAtomically(soundFile, "RIFF");
        sound->SetNames("drum.wav", soundFile.string());
        CSoundImpl* impl = CreateSoundIns();
        impl->m_sampleCount = 1000;
        impl->m_rate = 1000;
        sound->SetSoundInstance(impl);
        const int32_t soundId = movie.AddSound(std::move(sound));
        add("S")->GetFrame(1)->m_sound.Set(soundId, CFrameSound::Event, 1, 0);
        place(add("P"));
        CLayer* folder = add("F");
        CInstance* object = place(folder);
        for (int k = 0; k < 2; ++k) {
            EffectEntry entry;
            entry.m_name = "E" + std::to_string(k);
            entry.m_startFrame = 1;
            entry.m_endFrame = 6 + k;
            object->m_effects.push_back(std::move(entry));
            CLayer* row = add(k == 0 ? "R0" : "R1");
            row->m_kind = LayerKind::Effect;
            row->m_ownerId = folder->m_id;
        }
        place(add("Q"));
        scene->RenumberLayers();
        ASSERT_EQ(AddUndoStep(1), 1);
        view->Redraw();
        guitest::Yield(100);
    }

    CTimeline& Scene() { return *GetCurrentTimeline(); }
    CLayer* L(const std::string& name) {
        for (const auto& layer : Scene().m_layers)
            if (layer->m_name == name)
                return layer.get();
        return nullptr;
    }
    std::string Order() {
        std::string out;
        for (const auto& layer : Scene().m_layers)
            out += (out.empty() ? "" : " ") + layer->m_name;
        return out;
    }
    const CGridRow& Row(const char* name) { return *Scene().m_grid.FindRow(L(name)->m_id); }
    // A point of the row in screen coordinates, x pixels from the list's left.
    wxPoint At(const char* name, int x) { return view->ClientToScreen(wxPoint(x, Row(name).m_top + 9)); }
    int Width() { return view->GetClientSize().x; }
    void ClickAt(wxPoint point) {
        guitest::ClickAt(point);
        guitest::Yield(60);
    }
    Bytes Stored() { return StoreBytes(*doc->GetMovie()); }
    void Send(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        frame->GetEventHandler()->ProcessEvent(event);
        guitest::Yield(30);
    }

    CUntitledFrame* frame = nullptr;
    CUntitledDoc* doc = nullptr;
    CLayerView* view = nullptr;
    CTMBTNDlg* bar = nullptr;
    fs::path soundFile;
};

TEST_F(LayerViewGuiTest, EyeLockAndTheHeader) {
    Start();
    const Bytes before = Stored();
    const size_t steps = doc->GetHistory().size();
    guitest::SaveScreenshot(view, "start");

    // The eye and the lock of P: one step each.
    ClickAt(At("P", Width() - 28));
    EXPECT_FALSE(L("P")->m_flags & CLayer::kShown);
    ClickAt(At("P", Width() - 8));
    EXPECT_FALSE(L("P")->m_flags & CLayer::kEditable);
    EXPECT_EQ(doc->GetHistory().size(), steps + 2);
    guitest::SaveScreenshot(view, "hidden-and-locked");
    // A sound layer's row has no icons: a click there selects it.
    ClickAt(At("S", Width() - 28));
    EXPECT_EQ(view->GetCore().GetFirstSelectedLayer(), L("S"));
    EXPECT_EQ(doc->GetHistory().size(), steps + 2);
    Send(CommandIds::kUndo);
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), before);

    // Q selected, then every layer hidden from the header: the selection is set aside; shown again, back.
    ClickAt(At("Q", 60));
    ASSERT_EQ(Scene().m_selection.size(), 1u);
    const wxPoint headerEye = view->ClientToScreen(wxPoint(Width() - 28, 10));
    ClickAt(headerEye);
    EXPECT_TRUE(Scene().m_selection.empty());
    EXPECT_FALSE(L("Q")->m_flags & CLayer::kShown);
    guitest::SaveScreenshot(frame, "all-hidden");
    // Past the double-click time: a second press within it is a double click, which does nothing.
    guitest::Yield(600);
    ClickAt(headerEye);
    ASSERT_EQ(Scene().m_selection.size(), 1u);
    EXPECT_EQ(Scene().m_selection[0].m_layerId, L("Q")->m_id);
    EXPECT_TRUE(L("Q")->m_flags & CLayer::kShown);
}

TEST_F(LayerViewGuiTest, DraggingRowsKeepsRunsAndStopsBelowTheSoundGroup) {
    Start();
    const Bytes before = Stored();
    wxUIActionSimulator simulator;
    // Row 4, the folder, dragged to the very top: it lands under the sound group, its rows with it.
    simulator.MouseMove(At("F", 60));
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    const wxPoint top = view->ClientToScreen(wxPoint(60, 2));
    for (int step = 1; step <= 8; ++step) {
        simulator.MouseMove(At("F", 60) + (top - At("F", 60)) * step / 8);
        guitest::Yield(20);
    }
    ASSERT_TRUE(guitest::WaitFor([&] { return view->GetCore().m_drawnLineY != 0; }));
    EXPECT_EQ(view->GetCore().m_drawnLineY, Row("P").m_top) << "the line under the sound group";
    const wxImage during = guitest::GrabWindow(view);
    guitest::SaveScreenshot(view, "drop-line");
    const quarnel::Rgba painted = view->GetImage().PixelRgba(60, Row("P").m_top);
    EXPECT_EQ(during.GetRed(60, Row("P").m_top), 255 - painted.r) << "the line is the rows inverted";
    simulator.MouseUp();
    guitest::Yield(80);
    EXPECT_EQ(Order(), "H S F R0 R1 P Q");
    const CInstance* object = L("F")->GetFirstElement();
    EXPECT_EQ(object->m_effects[0].m_name, "E0");
    EXPECT_EQ(object->m_effects[1].m_name, "E1");
    EXPECT_EQ(view->GetCore().m_drawnLineY, 0);
    guitest::SaveScreenshot(frame, "dropped");
    const Bytes moved = Stored();

    // R1 dragged above R0: the rows and their effects trade places. Past the double-click time first.
    guitest::Yield(600);
    simulator.MouseMove(At("R1", 60));
    guitest::Yield(30);
    simulator.MouseDown();
    guitest::Yield(30);
    simulator.MouseMove(At("R1", 60) - wxPoint(0, 8));
    guitest::Yield(20);
    simulator.MouseMove(At("R0", 60));
    guitest::Yield(20);
    simulator.MouseMove(At("F", 60));
    guitest::Yield(40);
    simulator.MouseUp();
    guitest::Yield(80);
    EXPECT_EQ(Order(), "H S F R1 R0 P Q");
    EXPECT_EQ(L("F")->GetFirstElement()->m_effects[0].m_name, "E1");

    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), moved);
    Send(CommandIds::kUndo);
    EXPECT_EQ(Stored(), before);
}

TEST_F(LayerViewGuiTest, TheBarsRemoveAndSoundInformation) {
    Start();
    ClickAt(At("R0", 60));
    ASSERT_EQ(view->GetCore().GetFirstSelectedLayer(), L("R0"));
    guitest::Yield(50);
    EXPECT_TRUE(bar->Button(CTMBTNDlg::kRemove)->IsEnabled());
    EXPECT_FALSE(bar->Button(CTMBTNDlg::kMoveUp)->IsEnabled()) << "the first effect row";
    guitest::Click(bar->Button(CTMBTNDlg::kRemove));
    guitest::Yield(50);
    EXPECT_EQ(Order(), "H S P F R1 Q");
    EXPECT_EQ(L("F")->GetFirstElement()->m_effects.size(), 1u);

    // The wheel scrolls the timeline's rows one step a message; the arrow keys move the selected row.
    CTimelineGrid& grid = Scene().m_grid;
    frame->GetOuterSplitter()->MoveBar(130); // fewer rows fit than there are
    guitest::Yield(50);
    for (const auto& [rotation, first] : {std::pair{-360, 2}, std::pair{120, 1}}) {
        wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
        wheel.m_wheelRotation = rotation;
        wheel.m_wheelDelta = 120;
        wheel.m_linesPerAction = 3;
        wheel.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(wheel);
        guitest::Yield(30);
        EXPECT_EQ(grid.m_firstVisibleRow, first) << rotation;
    }
    ClickAt(At("P", 60));
    guitest::PressKey(WXK_DOWN);
    guitest::Yield(50);
    EXPECT_EQ(Scene().m_currentLayerId, L("F")->m_id);

    RenamingSeams seams;
    ILayerListSeams* previous = SetLayerListSeams(&seams);
    ClickAt(At("S", 60));
    doc->Modify(false);
    wxCommandEvent info(wxEVT_MENU, CommandIds::Cmd(CTimeLineView::kSoundInformation));
    view->GetEventHandler()->ProcessEvent(info);
    SetLayerListSeams(previous);
    EXPECT_EQ(L("S")->GetSound(GetCurrentMovie())->m_name, "beat.wav");
    EXPECT_TRUE(fs::exists(Root() / "beat.wav"));
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
