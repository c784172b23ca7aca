#pragma once

#include "editor/panels/controls/property_controls.h"
#include "editor/stage/operations/main_frame_panes.h"

#include <string>
#include <vector>

class CMovieModel;
class ILibraryPanel;

// The frame pane's controls (dialog 171).
namespace FramePane {
inline constexpr int kTween = 1107;
inline constexpr int kMove = 1110, kMoveEase = 1087, kMoveSlider = 1276;
inline constexpr int kScale = 1111, kScaleEase = 1088, kScaleSlider = 1277;
inline constexpr int kRotate = 1112, kRotateEase = 1089, kRotateSlider = 1278;
inline constexpr int kColour = 1113, kColourEase = 1090, kColourSlider = 1279;
inline constexpr int kTimes = 1091, kTimesSlider = 1280;
inline constexpr int kSound = 1115, kImport = 1116, kSync = 1117;
inline constexpr int kLoop = 1119, kLoopCount = 1093, kLoopSlider = 1281;
inline constexpr int kEffect = 1120, kCustomEffect = 1123;
// The slider of each number edit, in the order of the edits.
inline constexpr std::pair<int, int> kEditSliders[] = {{kMoveEase, kMoveSlider},   {kScaleEase, kScaleSlider},
                                                       {kRotateEase, kRotateSlider}, {kColourEase, kColourSlider},
                                                       {kTimes, kTimesSlider},      {kLoopCount, kLoopSlider}};
} // namespace FramePane

// The entries of the Effect list (also the movie pane's) and of the frame pane's Sync list.
extern const std::vector<std::string> kSoundEffectNames;
extern const std::vector<std::string> kFrameSyncNames;

// The frame pane's rules without a window: the motion tween and the sound of the keyframe that governs the
// current frame. Every change the user makes goes at once to the frames (one undo step 240).
class CFramePaneCore : public IFramePane {
public:
    explicit CFramePaneCore(IPropertyControls& controls) : m_c(controls) {}

    // The lists' entries, the edits' first values and the tween controls by the tween box.
    void Init();

    // IFramePane.
    void SetTweenChecked(bool checked) override { m_c.SetChecked(FramePane::kTween, checked); }
    FrameTweenValues GetTweenValues() const override;
    int32_t GetSelectedSoundId() const override { return SelectedEntryData(m_c, FramePane::kSound); }
    void UpdateTweenControls() override;
    void EnableControls(bool enable) override;
    void ShowTween(int32_t tweenMark, const FrameTweenValues& values) override;
    void ShowSound(const CFrameSound& sound) override;

    // The user's changes.
    void OnTweenClicked();
    void OnMoveChanged();
    void OnScaleChanged();
    void OnRotateChanged();
    void OnColourChanged();
    // A number edit committed a value (the sliders follow their edits).
    void OnValueChanged();
    void OnSoundChanged();
    // The sound list is about to drop down: refilled from the current movie.
    void OnSoundDropDown();
    void OnSyncOrEffectChanged() { ApplyToFrames(); }
    void OnLoopClicked();
    // The paths chosen in the Import Sound dialog, each handed to the library pane's import.
    void ImportSounds(ILibraryPanel* library, const std::vector<std::string>& paths);

    // "None" with data 0 and the movie's sounds (none without a movie), the one with that id chosen.
    void FillSoundList(const CMovieModel* movie, int32_t soundId);
    void ApplyToFrames();

    void EnableTweenControls();
    void DisableTweenControls();
    void UpdateMoveEase() { UpdateEase(FramePane::kMove, FramePane::kMoveEase, FramePane::kMoveSlider); }
    void UpdateScaleEase() { UpdateEase(FramePane::kScale, FramePane::kScaleEase, FramePane::kScaleSlider); }
    void UpdateColourEase() { UpdateEase(FramePane::kColour, FramePane::kColourEase, FramePane::kColourSlider); }
    void UpdateRotateControls();
    void DisableSoundOptions();
    void UpdateSoundOptions();
    void UpdateLoopControls();

private:
    void UpdateEase(int list, int edit, int slider);
    void SyncSliders();

    IPropertyControls& m_c;
};
