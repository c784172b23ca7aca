#pragma once

#include "editor/panels/controls/property_pane_window.h"
#include "editor/panels/scene_properties_pane_core.h"
#include "editor/shell/panel_seams.h"

// The scene pane of the properties pane (dialog 446): the current scene's name, renamed when the edit
// loses the focus or takes Enter.
class CProperties4 : public CPropertyPaneWindow,
                     public IScenePropertiesPanel,
                     public IPanelControls,
                     private IScenePropertiesHost {
public:
    explicit CProperties4(wxWindow* parent);

    CScenePropertiesCore& Core() { return m_core; }

    // IScenePropertiesPanel.
    void ShowSceneName() override { m_core.ShowSceneName(); }
    // IPanelControls.
    int EnableControls(int enable) override {
        EnableControl(ScenePropertiesPane::kName, enable != 0);
        return 1;
    }

private:
    // IScenePropertiesHost.
    SceneThumbnailMap GetThumbnailMap() const override;
    void RenameSceneThumbnail(int32_t sceneId, const std::string& name) override;

    CScenePropertiesCore m_core{*this, *this};
};
