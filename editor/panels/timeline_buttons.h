#pragma once

#include "editor/panels/controls/resize_pane.h"
#include "editor/panels/timeline_buttons_core.h"
#include "editor/shell/panel_seams.h"
#include "editor/stage/operations/active_views.h"

class wxButton;

// The strip of five buttons above the timeline of a movie document frame (dialog 444): Add Effects with
// its menu of the effect catalogue, Add Sounds, Remove, Move Up and Move Down (the last three the layer
// list's commands). Other code enables its buttons by a mask; Ctrl+Enter runs Test Movie.
class CTMBTNDlg : public CResizePane, public ITimelineButtonBar, public ITimelineButtonsPanel {
public:
    enum : int { kAddEffects = 2122, kAddSounds = 2123, kRemove = 2124, kMoveUp = 2126, kMoveDown = 2127 };

    // The program folder the effect modules are found under (the program's own when empty).
    explicit CTMBTNDlg(wxWindow* parent, std::filesystem::path programFolder = {});

    // The mask at once (the message's handler); PostEnableMask queues it.
    void EnableMask(int mask);
    // Add Effects enabled exactly when the selection's first element has its layer.
    void EnableAddEffects() override;

    // ITimelineButtonBar.
    void PostEnableMask(int mask) override;
    void UpdateRemoveButton(bool enable) override;
    // ITimelineButtonsPanel.
    bool IsAddEffectsEnabled() const override;
    void OnAddSounds() override;

    // Add Effects: the catalogue read and its menu shown.
    void OnAddEffects();
    // A choice of the menu, by item id.
    void OnEffectChoice(int commandId);
    // The menu the catalogue makes (the caller owns it).
    wxMenu* MakeEffectMenu() const;

    wxButton* Button(int id) const;
    TimelineButtonBarCore& GetCore() { return m_core; }

private:
    void Forward(int command);
    void OnKeyDown(wxKeyEvent& event);

    TimelineButtonBarCore m_core;
};
