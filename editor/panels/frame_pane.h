#pragma once

#include "editor/panels/frame_pane_core.h"
#include "editor/panels/controls/property_pane_window.h"
#include "editor/shell/panel_seams.h"

// The frame pane (dialog 171): the motion tween and the sound of the keyframe that governs the current
// frame, over CFramePaneCore. The editing operations reach it as the main frame's frame pane.
class CProperties2 : public CPropertyPaneWindow, public IFramePane, public IPanelControls {
public:
    explicit CProperties2(wxWindow* parent);

    CFramePaneCore& Core() { return m_core; }

    // IFramePane.
    void SetTweenChecked(bool checked) override { m_core.SetTweenChecked(checked); }
    FrameTweenValues GetTweenValues() const override { return m_core.GetTweenValues(); }
    int32_t GetSelectedSoundId() const override { return m_core.GetSelectedSoundId(); }
    void UpdateTweenControls() override { m_core.UpdateTweenControls(); }
    void EnableControls(bool enable) override { m_core.EnableControls(enable); }
    void ShowTween(int32_t mark, const FrameTweenValues& values) override { m_core.ShowTween(mark, values); }
    void ShowSound(const CFrameSound& sound) override { m_core.ShowSound(sound); }
    // IPanelControls.
    int EnableControls(int enable) override {
        m_core.EnableControls(enable != 0);
        return 1;
    }

    // The Import Sound dialog, then each chosen file to the library pane.
    void OnImport();

private:
    void Build();

    CFramePaneCore m_core{*this};
};
