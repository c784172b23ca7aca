#pragma once

#include "editor/panels/controls/property_controls.h"

#include <cstdint>

class CSoundElement;

// The movie pane's controls (dialog 159).
namespace MoviePane {
inline constexpr int kName = 1247, kBackground = 1077;
inline constexpr int kFrameRate = 1074, kWidth = 1075, kHeight = 1076;
inline constexpr int kFrameRateSlider = 1273, kWidthSlider = 1274, kHeightSlider = 1275;
inline constexpr int kEffect = 2137, kSound = 2134, kAddSounds = 2126, kPlay = 2127, kSync = 2136;
inline constexpr int kLoop = 2132, kLoopCount = 2133, kLoopSlider = 2135;
} // namespace MoviePane

// What the movie pane asks of the windows around it.
class IMoviePaneHost {
public:
    virtual ~IMoviePaneHost() = default;
    virtual uint32_t GetBackgroundButtonColour() const = 0;
    virtual void SetBackgroundButtonColour(uint32_t colour) = 0;
    // Whether the pane's colour palette has been made (the button follows the movie only then).
    virtual bool HasPalette() const = 0;
    // The stage view's edit operation around a change of the settings.
    virtual void BeginEditOperation(int kind) = 0;
    virtual void EndEditOperation() = 0;
    // The timeline button bar's Add Sounds command.
    virtual void AddSounds() = 0;
    virtual void PlaySound(CSoundElement& sound) = 0;
};

// The movie pane's rules without a window: the movie's settings and the sound of the current sound layer.
class CMoviePaneCore {
public:
    CMoviePaneCore(IPropertyControls& controls, IMoviePaneHost& host) : m_c(controls), m_host(host) {}

    void Init();
    void EnableControls(bool enable);
    void UpdateFromMovie();
    void FillSoundList();
    void RefreshSound();
    void UpdateSoundControls();
    void DisableSound();
    void EnableSound();
    void ClearSoundList();
    void ApplySettings();
    void ApplyMovieSound();
    void SyncSliders();

    // The user's changes.
    void OnSettingChanged();
    void OnSoundChanged();
    void OnSoundOptionChanged() { ApplyMovieSound(); }
    void OnLoopClicked();
    void OnPlay();
    void OnAddSounds() { m_host.AddSounds(); }

private:
    void DisableSoundOptions();

    IPropertyControls& m_c;
    IMoviePaneHost& m_host;
};
