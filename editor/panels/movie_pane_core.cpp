/*
 * Carries values between the pane's controls and the current movie in both directions.
 * UpdateFromMovie and FillSoundList write the movie into the controls; ApplySettings and
 * ApplyMovieSound read the controls back into the movie and into the sound frame of the current
 * layer. The sound list's selection, with "None" at index 0, decides which sound options are
 * enabled, so UpdateSoundControls has to run after the list or its selection changes.
 */
#include "editor/panels/movie_pane_core.h"

#include "editor/panels/frame_pane_core.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/movie_settings.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/sound_element.h"

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace MoviePane;

namespace {

// The edit operation the settings are changed in.
constexpr int kSettingsOperation = 8;

// Rounds to two decimals as a double before printing. A float 29.97 widened to double is about
// 29.9699993 and would print all those digits; rounded it prints "29.97", and 12 prints "12".
// to_chars writes no terminating zero, so the length comes from result.ptr.
std::string RateText(float rate) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::round(rate * 100.0) / 100.0);
    return std::string(buffer, result.ptr);
}

// Reads the number at the start of the text, so "12abc" gives 12. An empty text, one that starts
// with something else or a number out of range gives the fallback.
float EditFloat(const IPropertyControls& controls, int id, float fallback) {
    const std::string text = controls.GetText(id);
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && rest != text.data() ? static_cast<float>(value) : fallback;
}

bool SameSound(const CFrameSound& a, const CFrameSound& b) {
    return a.m_soundId == b.m_soundId && a.SameOptions(b);
}

} // namespace

// The texts are set before SyncSliders, which works out the slider positions from them, and the
// lists are filled before an entry is selected.
void CMoviePaneCore::Init() {
    m_c.SetText(kFrameRate, "12");
    m_c.SetText(kWidth, "400");
    m_c.SetText(kHeight, "300");
    m_c.SetText(kLoopCount, "1");
    SyncSliders();
    IPropertyControls::ListEntries effects;
    for (size_t k = 0; k < kSoundEffectNames.size(); ++k)
        effects.emplace_back(kSoundEffectNames[k], static_cast<int32_t>(k));
    m_c.SetListEntries(kEffect, effects);
    // Entry data and position differ here: "Stream" is at index 1 but carries 3, so the sync mode
    // must be read as entry data.
    m_c.SetListEntries(kSync, {{"Event", 0}, {"Stream", 3}});
    m_c.SetListEntries(kSound, {{"None", 0}});
    for (int list : {kEffect, kSound, kSync})
        m_c.SetSelection(list, 0);
    ::EnableControls(m_c, {kLoopCount, kLoop, kLoopSlider, kEffect, kSync}, false);
    // Returns early without a movie or timeline, leaving the list with just "None"; the next call
    // then keeps the sound options disabled.
    FillSoundList();
    UpdateSoundControls();
}

// Enabling switches everything on and then lets UpdateSoundControls take back the options that do
// not fit the selected sound.
void CMoviePaneCore::EnableControls(bool enable) {
    ::EnableControls(m_c,
                     {kFrameRate, kWidth, kHeight, kFrameRateSlider, kWidthSlider, kHeightSlider, kAddSounds, kPlay,
                      kSound, kSync, kEffect, kLoop, kLoopCount, kLoopSlider, kBackground},
                     enable);
    if (enable)
        UpdateSoundControls();
}

// Without a movie the controls keep what they show. The sliders are synced after the texts, from
// which they take their positions.
void CMoviePaneCore::UpdateFromMovie() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    m_c.SetText(kFrameRate, RateText(movie->m_frameRate));
    m_c.SetText(kWidth, std::to_string(movie->m_stageWidth));
    m_c.SetText(kHeight, std::to_string(movie->m_stageHeight));
    SyncSliders();
    if (m_host.HasPalette())
        m_host.SetBackgroundButtonColour(static_cast<uint32_t>(movie->m_background));
    FillSoundList();
}

void CMoviePaneCore::FillSoundList() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie || !GetCurrentTimeline())
        return;
    const CLayer* layer = GetCurrentLayer();
    const CSoundElement* used = layer ? layer->GetSound(movie) : nullptr;
    IPropertyControls::ListEntries entries = {{"None", 0}};
    int chosen = 0;
    for (const auto& sound : movie->m_sounds) {
        // The size is taken before the entry is added, so it is the index the sound is about to
        // get: with "None" at 0, the movie's second sound gets 2.
        if (sound.get() == used)
            chosen = static_cast<int>(entries.size());
        entries.emplace_back(sound->m_name, sound->m_id);
    }
    m_c.SetListEntries(kSound, entries);
    m_c.SetSelection(kSound, chosen);
}

void CMoviePaneCore::RefreshSound() {
    FillSoundList();
    UpdateSoundControls();
}

void CMoviePaneCore::UpdateSoundControls() {
    m_c.EnableControl(kSound, true);
    // Takes in "None" at index 0 as well as a negative selection.
    if (m_c.GetSelection(kSound) <= 0) {
        DisableSoundOptions();
        return;
    }
    ::EnableControls(m_c, {kEffect, kSync, kLoop, kPlay}, true);
    ::EnableControls(m_c, {kLoopCount, kLoopSlider}, m_c.IsChecked(kLoop));
}

// Leaves the sound list itself alone, so that a sound can still be chosen; DisableSound switches
// that off too.
void CMoviePaneCore::DisableSoundOptions() {
    ::EnableControls(m_c, {kEffect, kSync, kLoopCount, kLoopSlider, kLoop, kPlay}, false);
}

void CMoviePaneCore::DisableSound() {
    DisableSoundOptions();
    m_c.EnableControl(kSound, false);
}

void CMoviePaneCore::EnableSound() {
    m_c.EnableControl(kSound, true);
    UpdateSoundControls();
}

// Removes "None" as well; FillSoundList puts it back.
void CMoviePaneCore::ClearSoundList() {
    m_c.SetListEntries(kSound, {});
}

// Applies all the settings together, whichever one changed. A rate that cannot be read keeps the
// movie's current one.
void CMoviePaneCore::ApplySettings() {
    const CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return;
    // The pane's "Main Movie" label is a caption, not the movie's name, which stays as it is.
    const int32_t width = EditInteger(m_c, kWidth, movie->m_stageWidth);
    const int32_t height = EditInteger(m_c, kHeight, movie->m_stageHeight);
    const float rate = EditFloat(m_c, kFrameRate, movie->m_frameRate);
    // Keeps the low 24 bits: 0xFF336699 becomes 0x336699.
    const auto background = static_cast<int32_t>(m_host.GetBackgroundButtonColour() & 0xFFFFFF);
    // Begin and end must stay paired, so no return may come between them.
    m_host.BeginEditOperation(kSettingsOperation);
    SetMovieProperties(movie->m_name, width, height, rate, background);
    m_host.EndEditOperation();
}

// Writes the chosen sound and its options into the first sound frame of the current layer. With
// "None" selected it writes nothing.
void CMoviePaneCore::ApplyMovieSound() {
    int32_t soundId = SelectedEntryData(m_c, kSound);
    if (m_c.GetSelection(kSound) <= 0 || soundId == 0)
        return;
    // Must come before GetCurrentLayer, so that the sound goes to the layer that is current after
    // this call.
    const bool layerChanged = SelectLayerOfItem(&soundId);
    CLayer* layer = GetCurrentLayer();
    if (!layer || !layer->IsSoundLayer())
        return;
    CFrame* frame = layer->GetFirstSoundFrame();
    if (!frame)
        return;
    // A copy, since Set overwrites the frame's sound and the comparison below needs the old
    // values.
    const CFrameSound before = frame->m_sound;
    // With Loop unchecked the count is 1, whatever the edit shows.
    const int32_t loops = m_c.IsChecked(kLoop) ? EditInteger(m_c, kLoopCount, 1) : 1;
    frame->m_sound.Set(soundId, SelectedEntryData(m_c, kSync), loops, std::max(0, m_c.GetSelection(kEffect)));
    // A new effect, sync or loop count on the same layer is a change of its own to undo.
    if (!layerChanged && SameSound(before, frame->m_sound))
        return;
    // Reached only if the layer changed or the sound differs, so pressing Play again with nothing
    // altered adds no undo step.
    AddUndoStep(240);
    RedrawLayerList();
    RedrawTimeline();
}

void CMoviePaneCore::SyncSliders() {
    // The cast cuts off the decimals: a rate of 29.97 puts the slider at 29 while the edit keeps
    // its text.
    m_c.SetSliderPos(kFrameRateSlider, static_cast<int>(EditFloat(m_c, kFrameRate, 12)));
    m_c.SetSliderPos(kWidthSlider, EditInteger(m_c, kWidth, 400));
    m_c.SetSliderPos(kHeightSlider, EditInteger(m_c, kHeight, 300));
    m_c.SetSliderPos(kLoopSlider, EditInteger(m_c, kLoopCount, 1));
}

void CMoviePaneCore::OnSettingChanged() {
    SyncSliders();
    ApplySettings();
    ApplyMovieSound();
}

void CMoviePaneCore::OnSoundChanged() {
    UpdateSoundControls();
    ApplyMovieSound();
}

void CMoviePaneCore::OnLoopClicked() {
    ::EnableControls(m_c, {kLoopCount, kLoopSlider}, m_c.IsChecked(kLoop));
    ApplyMovieSound();
}

// Stores the chosen options before playing; nothing is played when the selected id finds no sound.
void CMoviePaneCore::OnPlay() {
    ApplyMovieSound();
    if (CSoundElement* sound = FindSoundById(SelectedEntryData(m_c, kSound)))
        m_host.PlaySound(*sound);
}
