/*
 * Runs the rules of the frame, movie, scene properties and instance panes against plain control
 * values instead of windows. A test puts values into the fake controls, calls the handler a real
 * control would trigger, and then checks the movie, the controls and the undo steps recorded. The
 * common fixture supplies the movie, the main frame and the history, and each pane's fixture adds
 * its core and host. Undo checks load the movie again, so pointers into it have to be fetched anew
 * afterwards.
 */
#include "editor/panels/frame_pane_core.h"
#include "editor/panels/instance_pane_core.h"
#include "editor/panels/movie_pane_core.h"
#include "editor/panels/scene_properties_pane_core.h"
#include "editor/panels/tests/property_controls_fake.h"

#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

namespace {

// The fixture's history, with the id of each step it recorded.
class StepDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    // Notes the id and then lets the base record the step as usual, so undo and redo still work on
    // it.
    int RecordUndoStep(int id) override {
        steps.push_back(id);
        return FakeDocument::RecordUndoStep(id);
    }
    std::vector<int> steps;
};

// The main frame of the fixture with a real frame pane in place of its recording one.
class FrameWithPane : public FakeMainFrame {
public:
    using FakeMainFrame::FakeMainFrame;
    IFramePane* GetFramePane() override { return pane; }
    // Stays null until a fixture puts its core here; the frame pane tests do so in their SetUp.
    IFramePane* pane = nullptr;
};

// A movie with two library sounds, a drawing layer with keyframes at 1 and 5 (frames to 8) and a sound
// layer whose first frame plays the first sound; the history records into `document`.
class PropertyPaneTest : public OpsTest {
protected:
    // The history is attached last, so building the movie leaves document.steps empty and tests
    // can compare it with exact lists.
    void SetUp() override {
        OpsTest::SetUp();
        drawing = f.FirstLayer();
        drawing->AddFrame(8);
        drawing->InsertKeyframe(5, 0);
        soundLayer = Scene().CreateLayer("", 2, false);
        // The ids are kept in this order: sounds[0] is drum.wav and sounds[1] is bell.mp3.
        for (const char* name : {"drum.wav", "bell.mp3"}) {
            auto sound = std::make_unique<CSoundElement>();
            sound->m_name = name;
            sounds.push_back(M().AddSound(std::move(sound)));
        }
        soundLayer->GetFrame(1)->m_sound.Set(sounds[0], CFrameSound::Event, 1, 0);
        Scene().GetGrid().AttachTimeline(&Scene());
        // The drawing layer and frame 1 are current at the start; tests about the sound layer have
        // to switch to it first.
        SetCurrentLayer(drawing->m_id);
        SetDisplayedFrame(1);
        SetMainFrame(&main);
        SetUndoHistory(&document);
    }
    void TearDown() override {
        // The history is a member of this fixture, so it is detached before the rest is taken down
        // and no pointer to it remains.
        SetUndoHistory(nullptr);
        OpsTest::TearDown();
    }
    // The range keeps the first frame in m_wholeRow and the last one in m_frameCount, which is no
    // count here: SelectFrames(1, 8, row) covers frames 1 to 8 of that row. It replaces any
    // earlier selection.
    void SelectFrames(int32_t first, int32_t last, int32_t row) {
        CCopiedRow range;
        range.m_wholeRow = first;
        range.m_frameCount = last;
        range.m_position = row;
        GetCurrentTimeline()->GetGrid().m_copiedRows = {range};
    }
    // Undoing the last step gives the movie before it and redoing gives it back, byte for byte; the
    // movie is loaded again each time, so the layers are found again, the grid reattached and its
    // selection kept.
    void ExpectUndoRedo(const std::string& what) {
        const std::vector<CCopiedRow> rows = GetCurrentTimeline()->GetGrid().m_copiedRows;
        // Ids survive the reload, while the layer pointers do not, so they are read before it. A
        // test that goes on after this call must use drawing and soundLayer again, not a frame or
        // layer pointer of its own from before.
        const int32_t drawingId = drawing->m_id, soundId = soundLayer->m_id;
        ExpectUndoAndRedoRestore(document, M(), what);
        CTimeline* timeline = GetCurrentTimeline();
        ASSERT_TRUE(timeline) << what;
        drawing = timeline->FindLayer(drawingId);
        soundLayer = timeline->FindLayer(soundId);
        timeline->GetGrid().AttachTimeline(timeline);
        timeline->GetGrid().m_copiedRows = rows;
    }

    CLayer* drawing = nullptr;
    CLayer* soundLayer = nullptr;
    std::vector<int32_t> sounds;
    FrameWithPane main{log};
    StepDocument document{M()};
    // As a member of the base fixture it is already built when the cores of the derived fixtures
    // are constructed with it.
    FakePropertyControls c;
};

// ---- Frame pane ----

class FramePaneTest : public PropertyPaneTest {
protected:
    // The core is handed to the main frame before Init, so code that asks the main frame for its
    // frame pane gets this one. The selection is a single frame, the first of the drawing layer,
    // and that is where changes go unless a test selects more.
    void SetUp() override {
        PropertyPaneTest::SetUp();
        main.pane = &core;
        core.Init();
        SelectFrames(1, 1, drawing->m_position);
    }
    // Returns a copy, which stays valid when an undo check loads the movie again.
    CFrameSound Sound(int frame = 1) const { return drawing->GetFrame(frame)->m_sound; }
    CFramePaneCore core{c};
};

// Each case fills in all the sound controls and then calls the handler once, so the five values
// must arrive in the keyframe as one step, 240.
TEST_F(FramePaneTest, SoundSettingsAreStoredByTheControls) {
    using namespace FramePane;
    struct Case {
        const char* name;
        std::string sound, sync;
        bool loop;
        std::string loopCount, effect;
        CFrameSound::SyncMode wantSync;
        int32_t wantLoops, wantEffect;
        bool wantSound;
    } cases[] = {
        {"stream, looped 3 times, fade in", "bell.mp3", "Stream", true, "3", "Fade in", CFrameSound::Stream, 3, 5,
         true},
        {"loop off stores one play whatever the count shows", "bell.mp3", "Start", false, "7", "Left channel",
         CFrameSound::Start, 1, 1, true},
        {"None stores no sound and the first options", "None", "Stop", true, "9", "Fade out", CFrameSound::Event, 1,
         0, false},
    };
    for (const Case& k : cases) {
        core.FillSoundList(&M(), 0);
        c.Choose(kSound, k.sound);
        c.Choose(kSync, k.sync);
        c.SetChecked(kLoop, k.loop);
        c.SetText(kLoopCount, k.loopCount);
        c.Choose(kEffect, k.effect);
        // Steps pile up over the cases, so the check is for one more than before, not for a total.
        const size_t before = document.steps.size();
        core.OnSoundChanged();
        const CFrameSound s = Sound();
        EXPECT_EQ(s.m_soundId, k.wantSound ? sounds[1] : 0) << k.name;
        EXPECT_EQ(s.m_syncMode, k.wantSync) << k.name;
        EXPECT_EQ(s.m_loopCount, k.wantLoops) << k.name;
        EXPECT_EQ(s.m_effectKind, k.wantEffect) << k.name;
        EXPECT_EQ(document.steps.size(), before + 1) << k.name;
        EXPECT_EQ(document.steps.back(), 240) << k.name;
        ExpectUndoRedo(k.name);
    }
}

TEST_F(FramePaneTest, TweenGoesToTheSelectedKeyframesInTheSameStep) {
    using namespace FramePane;
    // The selection covers frames 1 to 8, which hold the keyframes 1 and 5; both must take the
    // tween, not only the displayed frame.
    SelectFrames(1, 8, drawing->m_position);
    c.SetChecked(kTween, true);
    core.OnTweenClicked();
    c.Choose(kMove, "Auto");
    c.SetText(kMoveEase, "-40");
    // The ease is typed into the text field, and the handler must also bring the slider to the
    // same value.
    core.OnValueChanged();
    for (int n : {1, 5}) {
        EXPECT_EQ(drawing->GetFrame(n)->m_tweenMark, 1) << n;
        EXPECT_EQ(drawing->GetFrame(n)->m_tweenSettings->m_moveEase, -40) << n;
    }
    EXPECT_EQ(c.sliders[kMoveSlider], -40);
    EXPECT_TRUE(c.IsControlEnabled(kMoveEase));
    // Undoing the last step gives the frames without the new ease, redoing it gives them back.
    ExpectUndoRedo("ease");
}

// Turning clockwise zero times would show no rotation, so choosing CW raises a count of 0 to 1 in
// both the keyframe and the text field. A count of 3 is kept.
TEST_F(FramePaneTest, ClockwiseTurnsACountOfZeroIntoOne) {
    using namespace FramePane;
    struct Case {
        int32_t turns;
        int32_t want;
    } cases[] = {{0, 1}, {3, 3}};
    for (const Case& k : cases) {
        // Fetched in every round, because the undo check at the end of the previous one loaded the
        // movie again.
        CFrame* key = drawing->GetFrame(1);
        key->m_tweenMark = 1;
        key->m_tweenSettings.Edit().m_turns = k.turns;
        c.SetText(kTimes, std::to_string(k.turns));
        c.SetChecked(kTween, true);
        c.Choose(kRotate, "CW");
        core.OnRotateChanged();
        EXPECT_EQ(drawing->GetFrame(1)->m_tweenSettings->m_turns, k.want) << k.turns;
        EXPECT_EQ(c.GetText(kTimes), std::to_string(k.want)) << k.turns;
        EXPECT_TRUE(c.IsControlEnabled(kTimes));
        ExpectUndoRedo("CW");
    }
}

// Auto has an ease but no count of turns, a fixed direction such as CCW has both, and None has
// neither.
TEST_F(FramePaneTest, RotateAndKindListsEnableTheirEases) {
    using namespace FramePane;
    c.SetChecked(kTween, true);
    core.EnableTweenControls();
    struct Case {
        const char* rotate;
        bool ease, times;
    } cases[] = {{"None", false, false}, {"Auto", true, false}, {"CCW", true, true}};
    for (const Case& k : cases) {
        c.Choose(kRotate, k.rotate);
        core.UpdateRotateControls();
        EXPECT_EQ(c.IsControlEnabled(kRotateEase), k.ease) << k.rotate;
        EXPECT_EQ(c.IsControlEnabled(kRotateSlider), k.ease) << k.rotate;
        EXPECT_EQ(c.IsControlEnabled(kTimes), k.times) << k.rotate;
    }
    EXPECT_FALSE(c.IsControlEnabled(kScaleEase)) << "Scale shows None";
    // CCW is still chosen at this point, yet switching the tween controls off must win over what
    // the rotate list allows.
    core.DisableTweenControls();
    for (int id : {kMove, kScale, kRotate, kColour, kRotateEase, kTimes})
        EXPECT_FALSE(c.IsControlEnabled(id)) << id;
}

// The Show methods may write to the controls only. The movie's bytes are taken first and compared
// at the end, after a tween, a sound, an unknown sound and an empty sound have been shown.
TEST_F(FramePaneTest, ShowingAFrameChangesNothingInTheMovie) {
    using namespace FramePane;
    const Bytes before = StoredMovieBytes(M());
    FrameTweenValues v;
    v.moveKind = 1;
    v.moveEase = 25;
    v.rotateKind = 2;
    v.rotateTimes = 0;
    core.ShowTween(1, v);
    CFrameSound sound;
    // The arguments are the sound's id, sync mode, play count and effect. A count of 4 is above
    // one, so Loop is shown checked.
    sound.Set(sounds[1], CFrameSound::Stream, 4, 3);
    core.ShowSound(sound);
    EXPECT_EQ(c.Chosen(kSound), "bell.mp3");
    EXPECT_EQ(c.Chosen(kSync), "Stream");
    EXPECT_TRUE(c.IsChecked(kLoop));
    EXPECT_EQ(c.GetText(kLoopCount), "4");
    EXPECT_EQ(c.Chosen(kEffect), "Fade left to right");
    EXPECT_TRUE(c.IsControlEnabled(kLoopCount));
    EXPECT_EQ(c.GetText(kMoveEase), "25");
    EXPECT_TRUE(c.IsChecked(kTween));

    // A sound deleted from the library shows as None.
    sound.Set(sounds[1] + 50, CFrameSound::Stream, 4, 3);
    core.ShowSound(sound);
    EXPECT_EQ(c.Chosen(kSound), "None");
    EXPECT_FALSE(c.IsControlEnabled(kSync));
    // No sound: every sound control at its first entry, Loop off, count 1.
    core.ShowSound(CFrameSound{});
    EXPECT_EQ(c.Chosen(kSync), "Event");
    EXPECT_EQ(c.Chosen(kEffect), "None");
    EXPECT_FALSE(c.IsChecked(kLoop));
    EXPECT_EQ(c.GetText(kLoopCount), "1");
    for (int id : {kSync, kLoop, kLoopCount, kEffect})
        EXPECT_FALSE(c.IsControlEnabled(id)) << id;

    EXPECT_EQ(StoredMovieBytes(M()), before);
    EXPECT_TRUE(document.steps.empty());
}

// Without a movie there is no current grid to take the selected frames from; the call has to
// return quietly.
TEST_F(FramePaneTest, WithoutAGridNothingIsAppliedOrRecorded) {
    GetEditorState().SetMovie(nullptr);
    core.ApplyToFrames();
    EXPECT_TRUE(document.steps.empty());
}

TEST_F(FramePaneTest, DropDownRefillsWithTheKeyframesSound) {
    using namespace FramePane;
    // Written straight into the keyframe, so the pane has not heard of this sound until the list
    // drops down.
    drawing->GetFrame(1)->m_sound.Set(sounds[1], 0, 1, 0);
    auto extra = std::make_unique<CSoundElement>();
    extra->m_name = "late.wav";
    M().AddSound(std::move(extra));
    core.OnSoundDropDown();
    // None, the two sounds of the fixture and the one added just now make four entries. Refilling
    // clears the choice, so the pane has to choose the keyframe's sound again.
    EXPECT_EQ(c.GetListEntries(kSound).size(), 4u);
    EXPECT_EQ(c.Chosen(kSound), "bell.mp3");
}

// A library pane that records the imports handed to it.
class RecordingLibrary : public ILibraryPanel {
public:
    void ImportFromDialog() override {}
    // Records kind and item as they come in and leaves both unchanged, so the log shows the
    // caller's starting values.
    void ImportFile(const std::string& path, int flag, int& kind, int& item) override {
        imports.push_back(path + " " + std::to_string(flag) + " " + std::to_string(kind) + " " + std::to_string(item));
    }
    void NewSymbol() override {}
    void ReloadItems() override {}
    void SelectItem(int kind, int item) override { selected.emplace_back(kind, item); }
    std::vector<std::string> imports;
    std::vector<std::pair<int, int>> selected;
};

// The files go to the library one by one in the given order, each with flag 0 and with kind and
// item at -1.
TEST_F(FramePaneTest, ImportHandsEachPathToTheLibrary) {
    RecordingLibrary library;
    core.ImportSounds(&library, {"/a/one.wav", "/a/two.mp3"});
    EXPECT_EQ(library.imports, (std::vector<std::string>{"/a/one.wav 0 -1 -1", "/a/two.mp3 0 -1 -1"}));
    // Without a library pane the import must do nothing and return.
    core.ImportSounds(nullptr, {"/a/one.wav"});
}

// ---- Movie pane ----

class RecordingMovieHost : public IMoviePaneHost {
public:
    // Writes into the fixture's own log, so the host's calls and those of the other fakes appear
    // in one sequence.
    explicit RecordingMovieHost(CallLog& log) : m_log(log) {}
    uint32_t GetBackgroundButtonColour() const override { return colour; }
    void SetBackgroundButtonColour(uint32_t value) override { colour = value; }
    bool HasPalette() const override { return palette; }
    void BeginEditOperation(int kind) override { m_log.push_back("host.Begin " + std::to_string(kind)); }
    void EndEditOperation() override { m_log.push_back("host.End"); }
    void AddSounds() override { m_log.push_back("host.AddSounds"); }
    void PlaySound(CSoundElement& sound) override { m_log.push_back("host.Play " + sound.m_name); }
    uint32_t colour = 0xFFFFFF;
    // Starts out false, so the background button keeps its colour until a test switches the
    // palette on.
    bool palette = false;

private:
    CallLog& m_log;
};

class MoviePaneTest : public PropertyPaneTest {
protected:
    // UpdateFromMovie fills the controls with the movie's values. A test can then change one
    // control and be sure that the others still agree with the movie.
    void SetUp() override {
        PropertyPaneTest::SetUp();
        soundLayer->m_name = "Sound";
        core.Init();
        core.UpdateFromMovie();
    }
    RecordingMovieHost host{log};
    CMoviePaneCore core{c, host};
};

TEST_F(MoviePaneTest, FrameRateChangeKeepsTheSizeAndRecordsOnce) {
    using namespace MoviePane;
    const std::string name = M().m_name;
    c.SetText(kFrameRate, "24");
    // Drops the entries from SetUp, so the first one left belongs to the change and shows that the
    // edit operation begins before anything else is logged.
    log.clear();
    core.OnSettingChanged();
    EXPECT_FLOAT_EQ(M().m_frameRate, 24.0f);
    EXPECT_EQ(M().m_stageWidth, 200);
    EXPECT_EQ(M().m_stageHeight, 150);
    EXPECT_EQ(M().m_name, name) << "the pane's caption is not the movie's name";
    EXPECT_EQ(document.steps, std::vector<int>{243});
    EXPECT_EQ(c.sliders[kFrameRateSlider], 24);
    EXPECT_EQ(log.front(), "host.Begin 8");
    ExpectUndoRedo("rate");
    // The same values again change nothing and record nothing.
    core.OnSettingChanged();
    EXPECT_EQ(document.steps, std::vector<int>{243});
}

TEST_F(MoviePaneTest, LayerSoundIsSetAndEveryChangeRecorded) {
    using namespace MoviePane;
    // The pane shows and edits the sound of the current layer, so the sound layer is made current
    // before the refresh.
    SetCurrentLayer(soundLayer->m_id);
    core.RefreshSound();
    ASSERT_EQ(c.Chosen(kSound), "drum.wav") << "the current layer's sound is chosen";
    c.Choose(kSync, "Stream");
    c.SetChecked(kLoop, true);
    c.SetText(kLoopCount, "3");
    // One click handler stores sync, loop and count together, which gives one step for the three
    // controls changed above.
    core.OnLoopClicked();
    CFrameSound s = soundLayer->GetFrame(1)->m_sound;
    EXPECT_EQ(s.m_syncMode, CFrameSound::Stream);
    EXPECT_EQ(s.m_loopCount, 3);
    EXPECT_EQ(document.steps, std::vector<int>{240});
    ExpectUndoRedo("stream, loop 3");

    // Effect alone later, on the same layer, is a step of its own.
    c.Choose(kEffect, "Fade out");
    // Its own handler call gives a second step with the same id, 240; equal ids are not merged.
    core.OnSoundOptionChanged();
    EXPECT_EQ(soundLayer->GetFrame(1)->m_sound.m_effectKind, CFrameSound::FadeOut);
    EXPECT_EQ(document.steps, (std::vector<int>{240, 240}));
    // Nothing new: nothing recorded.
    core.OnSoundOptionChanged();
    EXPECT_EQ(document.steps.size(), 2u);
    ExpectUndoRedo("effect");

    // None: nothing changed.
    c.Choose(kSound, "None");
    // Unlike in the frame pane, choosing None here does not remove the stored sound: the layer
    // keeps drum.wav and no step is added. Only the options and the play button are disabled.
    core.OnSoundChanged();
    EXPECT_EQ(document.steps.size(), 2u);
    EXPECT_EQ(soundLayer->GetFrame(1)->m_sound.m_soundId, sounds[0]);
    EXPECT_FALSE(c.IsControlEnabled(kSync));
    EXPECT_FALSE(c.IsControlEnabled(kPlay));
}

// The count is enabled only while Loop is on, even with a sound chosen. DisableSound switches the
// list off together with its options, and EnableSound brings both back for the sound still chosen.
TEST_F(MoviePaneTest, SoundControlsFollowTheListAndLoop) {
    using namespace MoviePane;
    c.Choose(kSound, "bell.mp3");
    c.SetChecked(kLoop, false);
    core.UpdateSoundControls();
    EXPECT_TRUE(c.IsControlEnabled(kEffect));
    EXPECT_TRUE(c.IsControlEnabled(kPlay));
    EXPECT_FALSE(c.IsControlEnabled(kLoopCount));
    core.DisableSound();
    EXPECT_FALSE(c.IsControlEnabled(kSound));
    EXPECT_FALSE(c.IsControlEnabled(kEffect));
    core.EnableSound();
    EXPECT_TRUE(c.IsControlEnabled(kSound));
    EXPECT_TRUE(c.IsControlEnabled(kEffect));
    log.clear();
    core.OnPlay();
    EXPECT_EQ(log.back(), "host.Play bell.mp3");
}

// The layer list picks the current sound layer's sound in the pane by its id.
TEST_F(MoviePaneTest, ASoundIsSelectedByItsIdWithItsOptions) {
    using namespace MoviePane;
    core.FillSoundList();
    // None counts as id 0. SelectSound must then enable the play button itself, as
    // UpdateSoundControls is not called again after it.
    c.Choose(kSound, "None");
    core.UpdateSoundControls();
    EXPECT_EQ(core.GetSelectedSoundId(), 0);
    ASSERT_TRUE(core.SelectSound(sounds[1]));
    EXPECT_EQ(core.GetSelectedSoundId(), sounds[1]);
    EXPECT_EQ(c.Chosen(kSound), "bell.mp3");
    EXPECT_TRUE(c.IsControlEnabled(kPlay));
    // An id the list does not hold changes nothing.
    EXPECT_FALSE(core.SelectSound(sounds[1] + 1000));
    EXPECT_EQ(core.GetSelectedSoundId(), sounds[1]);
}

// The movie's colour reaches the button only if the host has a palette; before that the button
// keeps its white, 0xFFFFFF.
TEST_F(MoviePaneTest, BackgroundFollowsTheMovieOnlyOnceThePaletteExists) {
    M().m_background = 0x123456;
    core.UpdateFromMovie();
    EXPECT_EQ(host.colour, 0xFFFFFFu);
    host.palette = true;
    core.UpdateFromMovie();
    EXPECT_EQ(host.colour, 0x123456u);
}

// ---- Scene properties ----

class RecordingThumbnails : public IScenePropertiesHost {
public:
    SceneThumbnailMap GetThumbnailMap() const override { return map; }
    // Finds the entry by the current movie's registry number and then by the scene's id, and
    // creates it if it is not there yet.
    void RenameSceneThumbnail(int32_t id, const std::string& name) override {
        map[GetCurrentMovie()->m_registryNumber][id].sceneName = name;
    }
    SceneThumbnailMap map;
};

class ScenePropertiesTest : public PropertyPaneTest {
protected:
    void SetUp() override {
        PropertyPaneTest::SetUp();
        second = M().CreateScene("Scene 2");
        // Both the id and the reference are set to the first scene, so the pane shows and renames
        // that one while "Scene 2" serves as the name already taken.
        M().m_currentTimelineId = Scene().m_id;
        M().SetCurrentTimelineRef(&Scene());
        // Each scene gets a thumbnail entry with its present name, so a rename shows as a change
        // in the map.
        for (const auto& s : M().m_scenes)
            thumbs.map[M().m_registryNumber][s->m_id] = {s->m_name, ""};
        core.ShowSceneName();
    }
    CTimeline* second = nullptr;
    RecordingThumbnails thumbs;
    CScenePropertiesCore core{c, thumbs};
    quarnel::RecordingMessageSink messages;
};

// A name of spaces counts as empty, and a clash is found whatever the case, so "scene 2" is
// refused as well as "Scene 2". After a refusal the field shows the old name again, both scenes
// keep theirs and no step is recorded.
TEST_F(ScenePropertiesTest, RefusedNamesGiveOneMessageAndTheOldName) {
    const std::string old = Scene().m_name;
    struct Case {
        const char* typed;
        const char* message;
    } cases[] = {
        {"   ", "Please enter a name."},
        {"scene 2", "The new name you have input has been used!"},
        {"Scene 2", "The new name you have input has been used!"},
    };
    for (const Case& k : cases) {
        messages.Clear();
        c.SetText(ScenePropertiesPane::kName, k.typed);
        EXPECT_FALSE(core.OnNameCommitted()) << k.typed;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{k.message}) << k.typed;
        EXPECT_EQ(c.GetText(ScenePropertiesPane::kName), old) << k.typed;
        EXPECT_EQ(Scene().m_name, old) << k.typed;
        EXPECT_EQ(second->m_name, "Scene 2") << k.typed;
    }
    EXPECT_TRUE(document.steps.empty());
}

// Outer spaces are cut off, so "  Intro " becomes "Intro". One commit renames the scene and its
// thumbnail, records step 221 and refreshes the scene list.
TEST_F(ScenePropertiesTest, ANewNameRenamesSceneAndThumbnail) {
    c.SetText(ScenePropertiesPane::kName, "  Intro ");
    log.clear();
    EXPECT_TRUE(core.OnNameCommitted());
    EXPECT_EQ(Scene().m_name, "Intro");
    EXPECT_EQ(thumbs.map[M().m_registryNumber][Scene().m_id].sceneName, "Intro");
    EXPECT_EQ(document.steps, std::vector<int>{221});
    EXPECT_NE(std::find(log.begin(), log.end(), "scenes.RefreshList"), log.end());
    ExpectUndoRedo("rename");
    // The scene's own name in another case is no clash with itself.
    c.SetText(ScenePropertiesPane::kName, "INTRO");
    EXPECT_TRUE(core.OnNameCommitted());
    EXPECT_TRUE(messages.Texts().empty());
}

// ---- Instance pane ----

class RecordingInstanceHost : public IInstancePaneHost {
public:
    void ConvertToSymbol() override { ++converts; }
    ILibraryPanel* GetLibrary() override { return &library; }
    int converts = 0;
    RecordingLibrary library;
};

class InstancePaneTest : public PropertyPaneTest {
protected:
    // The only selected object: the instance on its own layer's first frame.
    void Select(CLayer* layer, CInstance* instance) {
        // The frame number is fixed, so the instance has to lie on frame 1 of the layer passed in.
        CSelectionItem item;
        item.m_layerId = layer->m_id;
        item.m_frameNumber = 1;
        item.m_instanceId = instance->m_instanceId;
        item.m_primary = true;
        Scene().m_selection = {item};
    }
    // A library item is itself an instance whose reference gives kind and id. A placed instance
    // with the same pair, such as Graphic 77, belongs to that item.
    void AddLibraryItem(int32_t kind, int32_t id) {
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(kind, id);
        M().m_libraryItems.push_back(std::move(item));
    }
    RecordingInstanceHost host;
    CInstancePaneCore core{c, host};
};

TEST_F(InstancePaneTest, LinksAreLiveByTheSelection) {
    using namespace InstancePane;
    CLayer* layer = Scene().CreateLayer("", 1, false);
    CInstance* shape = render_fixture::Place(M(), layer->GetFrame(1), ElementKind::Shape,
                                             render_fixture::AddRect(M(), 20, 20, 1, 0)->m_id, 10, 10);
    CLayer* symbolLayer = Scene().CreateLayer("", 1, false);
    CInstance* symbol = render_fixture::Place(M(), symbolLayer->GetFrame(1), ElementKind::Graphic, 77, 40, 40);
    AddLibraryItem(ElementKind::Graphic, 77);

    // Collects the enabled links in the order of kLinks, so the expected lists have to keep that
    // order too.
    const auto live = [&] {
        std::vector<int> out;
        for (int id : kLinks)
            if (c.IsControlEnabled(id))
                out.push_back(id);
        return out;
    };
    // The effect and convert links are live even with nothing selected. The symbol and edit links
    // and the name field need a selected symbol, and the replace link also needs a second library
    // item to change to.
    struct Case {
        const char* name;
        CLayer* layer;
        CInstance* instance;
        int libraryItems;
        std::vector<int> live;
        bool nameEdit, symbolShown;
    } cases[] = {
        {"shape", layer, shape, 1, {kEffectLink, kConvertLink}, false, false},
        {"symbol, one library item", symbolLayer, symbol, 1, {kSymbolLink, kEffectLink, kConvertLink, kEditLink},
         true, true},
        {"symbol, two library items", symbolLayer, symbol, 2,
         {kSymbolLink, kEffectLink, kConvertLink, kReplaceLink, kEditLink}, true, true},
        {"nothing selected", nullptr, nullptr, 2, {kEffectLink, kConvertLink}, false, false},
    };
    for (const Case& k : cases) {
        // Items are only added, never removed, so the cases have to run from the smaller library
        // to the larger.
        while (static_cast<int>(M().m_libraryItems.size()) < k.libraryItems)
            AddLibraryItem(ElementKind::Graphic, 90);
        if (k.instance)
            Select(k.layer, k.instance);
        else
            Scene().m_selection.clear();
        core.EnableControls(true);
        EXPECT_EQ(live(), k.live) << k.name;
        EXPECT_EQ(c.IsControlEnabled(kName), k.nameEdit) << k.name;
        EXPECT_EQ(c.hidden.count(kSymbolLink) == 0, k.symbolShown) << k.name;
    }
    // This switches off even the two links that were live in every case above.
    core.EnableControls(false);
    EXPECT_TRUE(live().empty());
    EXPECT_FALSE(c.IsControlEnabled(kName));
}

TEST_F(InstancePaneTest, LinksSelectTheLibraryItemAndEveryCommitRenames) {
    using namespace InstancePane;
    CLayer* symbolLayer = Scene().CreateLayer("", 1, false);
    CInstance* symbol = render_fixture::Place(M(), symbolLayer->GetFrame(1), ElementKind::Graphic, 77, 40, 40);
    AddLibraryItem(ElementKind::Graphic, 77);
    Select(symbolLayer, symbol);
    core.OnSymbolLink();
    core.OnConvertLink();
    EXPECT_EQ(host.converts, 1);
    // The symbol link and the convert link together leave two selections of the same library item,
    // while only the convert link reaches the host's ConvertToSymbol.
    EXPECT_EQ(host.library.selected, (std::vector<std::pair<int, int>>{{ElementKind::Graphic, 77},
                                                                      {ElementKind::Graphic, 77}}));
    c.SetText(kName, "ball");
    log.clear();
    // Committing twice rebuilds the explorer twice, but the second commit finds the name unchanged
    // and adds no step.
    core.OnNameCommitted();
    core.OnNameCommitted();
    EXPECT_EQ(symbol->InstanceName(), "ball");
    EXPECT_EQ(std::count(log.begin(), log.end(), "explorer.Rebuild"), 2);
    EXPECT_EQ(document.steps, std::vector<int>{194}) << "the new name is a step, the same name again none";
    ExpectUndoRedo("rename");
}

TEST_F(InstancePaneTest, TheSelectionShowsItsKindNameAndSymbol) {
    using namespace InstancePane;
    CLayer* shapeLayer = Scene().CreateLayer("", 1, false);
    CInstance* shape = render_fixture::Place(M(), shapeLayer->GetFrame(1), ElementKind::Shape,
                                             render_fixture::AddRect(M(), 20, 20, 1, 0)->m_id, 10, 10);
    CLayer* symbolLayer = Scene().CreateLayer("", 1, false);
    CInstance* symbol = render_fixture::Place(M(), symbolLayer->GetFrame(1), ElementKind::Graphic, 77, 40, 40);
    symbol->SetInstanceName("ball");
    AddLibraryItem(ElementKind::Graphic, 77);
    M().m_libraryItems.back()->m_libraryName = "Rocket";
    c.SetText(kSymbolLink, "Symbol 1");
    // The order matters: the symbol's case replaces "Symbol 1" with "Rocket", and the shape's case
    // then expects that text to be left over.
    const struct {
        const char* name;
        CLayer* layer;
        CInstance* instance;
        std::string kind, instanceName, symbolName;
        bool nameEdit;
    } cases[] = {
        {"symbol", symbolLayer, symbol, "Graphics", "ball", "Rocket", true},
        // A shape is an instance of no library item: the link keeps its text, hidden.
        {"shape", shapeLayer, shape, "Shape", "", "Rocket", false},
    };
    for (const auto& k : cases) {
        Select(k.layer, k.instance);
        core.ShowSelection();
        EXPECT_EQ(c.GetText(kKind), k.kind) << k.name;
        EXPECT_EQ(c.GetText(kName), k.instanceName) << k.name;
        EXPECT_EQ(c.GetText(kSymbolLink), k.symbolName) << k.name;
        EXPECT_EQ(c.IsControlEnabled(kName), k.nameEdit) << k.name << ": the links enabled for it";
    }
    // Showing a selection only fills controls, so the history must still be empty.
    EXPECT_TRUE(document.steps.empty());
}

} // namespace
