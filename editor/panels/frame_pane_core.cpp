/*
 * Moves the tween and sound settings between the pane's controls and the movie's frames. ShowTween
 * and ShowSound carry stored values into the controls; the On handlers go the other way, first
 * enabling or disabling dependent controls and then calling ApplyToFrames, which reads the
 * controls back and writes the frames. The object holds nothing but the control interface, so the
 * controls themselves are the state between calls. Init has to come first, because list positions
 * and entry data are what the later reads return.
 */
#include "editor/panels/frame_pane_core.h"

#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/sound_element.h"

#include <algorithm>

using namespace FramePane;

// The position in this list is the effect kind stored in the keyframe: ApplyToFrames saves the
// selected index and ShowSound selects by it. Choosing "Fade in" stores 5, so reordering the names
// would change the meaning of stored sounds.
const std::vector<std::string> kSoundEffectNames = {"None",    "Left channel", "Right channel", "Fade left to right",
                                                    "Fade right to left", "Fade in", "Fade out"};
// Position equals the stored sync mode, as with the effects: "Stop" is saved as 2.
const std::vector<std::string> kFrameSyncNames = {"Event", "Start", "Stop", "Stream"};

namespace {

// Gives each name its own index as entry data, so position and data agree for these fixed lists.
// The sound list is different: its data are sound ids.
IPropertyControls::ListEntries Positions(const std::vector<std::string>& names) {
    IPropertyControls::ListEntries entries;
    for (size_t k = 0; k < names.size(); ++k)
        entries.emplace_back(names[k], static_cast<int32_t>(k));
    return entries;
}

constexpr int kEaseEdits[] = {kMoveEase, kScaleEase, kRotateEase, kColourEase};

} // namespace

void CFramePaneCore::Init() {
    const std::vector<std::string> noneAuto = {"None", "Auto"};
    for (int list : {kMove, kScale, kColour})
        m_c.SetListEntries(list, Positions(noneAuto));
    // The order has to agree with CFrame::Clockwise, since UpdateRotateControls compares the
    // selected position with it to tell the directed turns from "None" and "Auto".
    m_c.SetListEntries(kRotate, Positions({"None", "Auto", "CW", "CCW"}));
    m_c.SetListEntries(kSound, {{"None", 0}});
    m_c.SetListEntries(kSync, Positions(kFrameSyncNames));
    m_c.SetListEntries(kEffect, Positions(kSoundEffectNames));
    for (int list : {kMove, kScale, kRotate, kColour, kSound, kSync, kEffect})
        m_c.SetSelection(list, 0);
    for (int edit : kEaseEdits)
        m_c.SetText(edit, "0");
    m_c.SetText(kTimes, "0");
    m_c.SetText(kLoopCount, "1");
    // The sliders take their positions from the edits, so the texts must be set before this.
    SyncSliders();
    if (m_c.IsChecked(kTween))
        EnableTweenControls();
    else
        DisableTweenControls();
}

// A list without a selection reports a negative position, which is read here as 0, "None". The
// values are returned whatever the tween box says; callers look at the box separately.
FrameTweenValues CFramePaneCore::GetTweenValues() const {
    FrameTweenValues v;
    v.moveKind = std::max(0, m_c.GetSelection(kMove));
    v.moveEase = EditInteger(m_c, kMoveEase);
    v.rotateKind = std::max(0, m_c.GetSelection(kRotate));
    v.rotateEase = EditInteger(m_c, kRotateEase);
    v.rotateTimes = EditInteger(m_c, kTimes);
    v.scaleKind = std::max(0, m_c.GetSelection(kScale));
    v.scaleEase = EditInteger(m_c, kScaleEase);
    v.colourKind = std::max(0, m_c.GetSelection(kColour));
    v.colourEase = EditInteger(m_c, kColourEase);
    return v;
}

// Goes by the mark stored in the current frame, not by the tween box as Init and OnTweenClicked
// do. Without a current frame the controls are disabled.
void CFramePaneCore::UpdateTweenControls() {
    const CFrame* frame = GetCurrentFrame(false);
    if (frame && frame->m_tweenMark)
        EnableTweenControls();
    else
        DisableTweenControls();
}

void CFramePaneCore::EnableControls(bool enable) {
    ::EnableControls(m_c, {kTween, kSound, kImport}, enable);
    // When disabling, the frame is left null on purpose, so the test below falls through to
    // switching the tween controls off.
    const CFrame* frame = enable ? GetCurrentFrame(false) : nullptr;
    if (frame && frame->m_tweenMark)
        EnableTweenControls();
    else
        DisableTweenControls();
    // The sound options go off even when the pane is enabled. UpdateSoundOptions turns them on
    // again when ShowSound or OnSoundChanged finds a sound selected.
    DisableSoundOptions();
}

// Sets values only and leaves the enabled state alone; UpdateTweenControls does that part.
void CFramePaneCore::ShowTween(int32_t tweenMark, const FrameTweenValues& v) {
    m_c.SetChecked(kTween, tweenMark != 0);
    m_c.SetSelection(kMove, v.moveKind);
    m_c.SetSelection(kRotate, v.rotateKind);
    m_c.SetSelection(kScale, v.scaleKind);
    m_c.SetSelection(kColour, v.colourKind);
    m_c.SetText(kMoveEase, std::to_string(v.moveEase));
    m_c.SetText(kRotateEase, std::to_string(v.rotateEase));
    m_c.SetText(kTimes, std::to_string(v.rotateTimes));
    m_c.SetText(kScaleEase, std::to_string(v.scaleEase));
    m_c.SetText(kColourEase, std::to_string(v.colourEase));
    SyncSliders();
}

// An id of 0 or less means no sound, and the options return to their first values so that nothing
// of the previous keyframe's sound stays visible.
void CFramePaneCore::ShowSound(const CFrameSound& sound) {
    if (sound.m_soundId <= 0) {
        m_c.SetSelection(kSound, 0);
        m_c.SetSelection(kSync, 0);
        m_c.SetSelection(kEffect, 0);
        m_c.SetChecked(kLoop, false);
        m_c.SetText(kLoopCount, "1");
    } else {
        // Refilling before selecting brings in sounds added to the movie since the last fill. An
        // id the movie lacks ends up as "None".
        FillSoundList(GetCurrentMovie(), sound.m_soundId);
        m_c.SetSelection(kSync, sound.m_syncMode);
        // A count of 1 shows as an unticked box, the counterpart of ApplyToFrames, which stores 1
        // when the box is unticked. A count of 3 ticks it and shows 3.
        m_c.SetChecked(kLoop, sound.m_loopCount > 1);
        m_c.SetText(kLoopCount, std::to_string(sound.m_loopCount));
        m_c.SetSelection(kEffect, sound.m_effectKind);
    }
    m_c.SetSliderPos(kLoopSlider, EditInteger(m_c, kLoopCount, 1));
    // Must follow the selection and the loop box, because it reads both to decide what to enable.
    UpdateSoundOptions();
}

void CFramePaneCore::OnTweenClicked() {
    if (m_c.IsChecked(kTween))
        EnableTweenControls();
    else
        DisableTweenControls();
    ApplyToFrames();
}

void CFramePaneCore::OnMoveChanged() {
    UpdateMoveEase();
    ApplyToFrames();
}

void CFramePaneCore::OnScaleChanged() {
    UpdateScaleEase();
    ApplyToFrames();
}

void CFramePaneCore::OnRotateChanged() {
    // Comes before ApplyToFrames because it may change the turns edit from 0 to 1, and the frames
    // should get the corrected number.
    UpdateRotateControls();
    ApplyToFrames();
}

void CFramePaneCore::OnColourChanged() {
    UpdateColourEase();
    ApplyToFrames();
}

void CFramePaneCore::OnValueChanged() {
    SyncSliders();
    ApplyToFrames();
}

void CFramePaneCore::OnSoundChanged() {
    UpdateSoundOptions();
    ApplyToFrames();
}

// Keeps the stored sound of the governing keyframe chosen while the entries are replaced. Without
// a keyframe the id -1 is looked up, which normally leaves "None" chosen; without a movie the list
// stays as it is.
void CFramePaneCore::OnSoundDropDown() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    const CFrame* keyframe = GetCurrentKeyframe();
    FillSoundList(movie, keyframe ? keyframe->m_sound.m_soundId : -1);
}

void CFramePaneCore::OnLoopClicked() {
    UpdateLoopControls();
    ApplyToFrames();
}

void CFramePaneCore::ImportSounds(ILibraryPanel* library, const std::vector<std::string>& paths) {
    if (!library)
        return;
    for (const std::string& path : paths) {
        // Both results of the import are discarded; the loop goes on to the next path whatever
        // they hold.
        int kindIndex = -1, itemId = -1;
        library->ImportFile(path, 0, kindIndex, itemId);
    }
}

void CFramePaneCore::FillSoundList(const CMovieModel* movie, int32_t soundId) {
    IPropertyControls::ListEntries entries = {{"None", 0}};
    int chosen = 0;
    if (movie)
        for (const auto& sound : movie->m_sounds) {
            // The size before the entry is added is the position it will get: with "None" at 0,
            // the second sound sees a size of 2 and lands at position 2. Should two sounds share
            // the id, the later one is chosen.
            if (sound->m_id == soundId)
                chosen = static_cast<int>(entries.size());
            entries.emplace_back(sound->m_name, sound->m_id);
        }
    m_c.SetListEntries(kSound, entries);
    m_c.SetSelection(kSound, chosen);
}

// Writes the whole pane, not just the control that changed. The sound goes to the governing
// keyframe alone, while the tween goes to the selected frames. Without a timeline grid nothing is
// written and no undo step is recorded.
void CFramePaneCore::ApplyToFrames() {
    CTimelineGrid* grid = GetCurrentTimelineGrid();
    if (!grid)
        return;
    const bool tween = m_c.IsChecked(kTween);
    const int32_t soundId = GetSelectedSoundId();
    if (CFrame* keyframe = FindGoverningKeyframe(GetCurrentLayer(), GetCurrentFrame(true))) {
        if (soundId != 0) {
            const int32_t loops = m_c.IsChecked(kLoop) ? EditInteger(m_c, kLoopCount, 1) : 1;
            keyframe->m_sound.Set(soundId, std::max(0, m_c.GetSelection(kSync)), loops,
                                  std::max(0, m_c.GetSelection(kEffect)));
        } else {
            // Choosing "None" also resets sync, loops and effect, so a sound chosen later does not
            // inherit old settings from the keyframe.
            keyframe->m_sound.Set(0, CFrameSound::Event, 1, CFrameSound::NoEffect);
        }
    }
    // The step is recorded once the tween is in the frames too, so that undoing it restores them as well.
    ApplyTweenToSelectedFrames(tween, *grid);
    AddUndoStep(240);
    RedrawLayerList();
    RedrawTimeline();
    RedrawStage(true);
}

// Turns on the four lists first, then lets each list's selection decide about its ease controls,
// so a list at "None" keeps its ease disabled.
void CFramePaneCore::EnableTweenControls() {
    for (int list : {kMove, kScale, kRotate, kColour})
        m_c.EnableControl(list, true);
    UpdateMoveEase();
    UpdateScaleEase();
    UpdateRotateControls();
    UpdateColourEase();
}

void CFramePaneCore::DisableTweenControls() {
    ::EnableControls(m_c,
                     {kMove, kScale, kRotate, kColour, kMoveEase, kScaleEase, kRotateEase, kColourEase, kTimes,
                      kMoveSlider, kScaleSlider, kRotateSlider, kColourSlider, kTimesSlider},
                     false);
}

void CFramePaneCore::UpdateEase(int list, int edit, int slider) {
    const bool on = m_c.GetSelection(list) > 0;
    m_c.EnableControl(edit, on);
    m_c.EnableControl(slider, on);
}

// Ease applies to any rotation, but a number of turns only to the directed ones. Besides enabling
// controls this can write to the keyframe, also when it is reached through EnableTweenControls.
void CFramePaneCore::UpdateRotateControls() {
    const int kind = m_c.GetSelection(kRotate);
    ::EnableControls(m_c, {kRotateEase, kRotateSlider}, kind > 0);
    ::EnableControls(m_c, {kTimes, kTimesSlider}, kind >= CFrame::Clockwise);
    if (kind < CFrame::Clockwise)
        return;
    CLayer* layer = GetCurrentLayer();
    CFrame* keyframe = FindGoverningKeyframe(layer, GetCurrentFrame(false));
    // A directed rotation of zero turns would not move, so 0 becomes 1 in the keyframe, the edit
    // and the slider together. Other counts are kept.
    if (keyframe && keyframe->m_tweenSettings->m_turns == 0) {
        keyframe->m_tweenSettings.Edit().m_turns = 1;
        keyframe->m_changed = 1;
        layer->RefreshSpans();
        m_c.SetText(kTimes, "1");
        m_c.SetSliderPos(kTimesSlider, 1);
    }
}

void CFramePaneCore::DisableSoundOptions() {
    ::EnableControls(m_c, {kSync, kLoop, kLoopCount, kLoopSlider, kEffect}, false);
}

void CFramePaneCore::UpdateSoundOptions() {
    if (m_c.GetSelection(kSound) <= 0) {
        DisableSoundOptions();
        return;
    }
    ::EnableControls(m_c, {kSync, kLoop, kEffect}, true);
    // The count and its slider depend on the loop box as well as on the sound, so they are left to
    // this call.
    UpdateLoopControls();
}

void CFramePaneCore::UpdateLoopControls() {
    ::EnableControls(m_c, {kLoopCount, kLoopSlider}, m_c.IsChecked(kLoop));
}

void CFramePaneCore::SyncSliders() {
    for (const auto& [edit, slider] : kEditSliders)
        m_c.SetSliderPos(slider, EditInteger(m_c, edit));
}
