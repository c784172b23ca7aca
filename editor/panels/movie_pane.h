#pragma once

#include "editor/panels/movie_pane_core.h"
#include "editor/panels/controls/property_pane_window.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/main_frame_panes.h"

// The movie pane (dialog 159): the movie's background, frame rate and size, and the sound of the current
// sound layer, over CMoviePaneCore. Alt+B opens the background palette.
class CProperties : public CPropertyPaneWindow,
                    public IMoviePropertiesPane,
                    public IMoviePropertiesPanel,
                    public IPanelControls,
                    public IColorPaletteTarget,
                    private IMoviePaneHost {
public:
    explicit CProperties(wxWindow* parent);
    ~CProperties() override;

    CMoviePaneCore& Core() { return m_core; }
    static CColorPalatteDLG* GetPalette();

    // IMoviePropertiesPane.
    // The main frame asks for it when it shows the pane as the Properties page and when a movie document
    // becomes active; nothing else writes the movie's settings in, and settings left from another movie
    // would be applied to this one with its next change. So the whole pane follows the movie here.
    void FillSoundList() override {
        m_core.UpdateFromMovie();
        m_core.UpdateSoundControls();
    }
    void UpdateFromMovie() override { m_core.UpdateFromMovie(); }
    void ShowMovieSettings(const std::string& rate, const std::string& width, const std::string& height,
                           int32_t background) override {
        SetText(MoviePane::kFrameRate, rate);
        SetText(MoviePane::kWidth, width);
        SetText(MoviePane::kHeight, height);
        SetBackgroundButtonColour(static_cast<uint32_t>(background));
        m_core.SyncSliders();
    }
    // IMoviePropertiesPanel.
    void ClearSoundList() override { m_core.ClearSoundList(); }
    // IPanelControls.
    int EnableControls(int enable) override {
        m_core.EnableControls(enable != 0);
        return 1;
    }
    // IColorPaletteTarget: the colour picked in background mode.
    void ApplyPaletteColor(uint32_t colour) override;

    void OnBackgroundButton();
    void RefreshSound() override { m_core.RefreshSound(); }
    void UpdateSoundControls() { m_core.UpdateSoundControls(); }
    void DisableSound() override { m_core.DisableSound(); }
    void EnableSound() override { m_core.EnableSound(); }
    int32_t GetSelectedSoundId() const override { return m_core.GetSelectedSoundId(); }
    bool SelectSound(int32_t soundId) override { return m_core.SelectSound(soundId); }

private:
    // IMoviePaneHost.
    uint32_t GetBackgroundButtonColour() const override;
    void SetBackgroundButtonColour(uint32_t colour) override;
    bool HasPalette() const override { return GetPalette() != nullptr; }
    void BeginEditOperation(int kind) override;
    void EndEditOperation() override;
    void AddSounds() override;
    void PlaySound(CSoundElement& sound) override;

    void Build();

    CMoviePaneCore m_core{*this, *this};
    IColorPaletteTarget* m_previousPaletteTarget = nullptr;
};
