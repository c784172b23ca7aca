#pragma once

#include "editor/panels/controls/property_controls.h"
#include "editor/stage/view/scene_thumbnails.h"

#include <string>

// The scene properties pane's controls (dialog 446).
namespace ScenePropertiesPane {
inline constexpr int kCaption = 1247, kName = 1102;
} // namespace ScenePropertiesPane

// What the scene properties pane asks of the stage.
class IScenePropertiesHost {
public:
    virtual ~IScenePropertiesHost() = default;
    virtual SceneThumbnailMap GetThumbnailMap() const = 0;
    virtual void RenameSceneThumbnail(int32_t sceneId, const std::string& name) = 0;
};

// The scene properties pane's rules without a window: the current scene's name and its rename.
class CScenePropertiesCore {
public:
    CScenePropertiesCore(IPropertyControls& controls, IScenePropertiesHost& host) : m_c(controls), m_host(host) {}

    void ShowSceneName();
    // The name edit lost the focus or took Enter. A blank name or one another scene has (in any case) is
    // refused with a message and the old name shown again; otherwise the scene is renamed (undo 221).
    // Whether it was renamed.
    bool OnNameCommitted();
    // The current scene takes the name unless another scene has it in any case; whether it did.
    bool RenameScene(const std::string& name);

private:
    void Refuse(int messageId);

    IPropertyControls& m_c;
    IScenePropertiesHost& m_host;
};
