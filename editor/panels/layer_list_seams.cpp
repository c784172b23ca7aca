#include "editor/panels/layer_list_seams.h"

#include "editor/library/play_sound_dlg.h"
#include "editor/library/resource_property.h"
#include "editor/stage/operations/add_effect_with_wizard.h"
#include "editor/stage/operations/main_frame_panes.h"

namespace {

// What exists without an installed host: the stage's effect wizard, the sound player and file-properties
// dialogs, and the movie pane's list reloaded through the pane's own interface.
class NoLayerListSeams : public ILayerListSeams {
public:
    int AddEffectWithWizard(CInstance& instance) override { return ::AddEffectWithWizard(&instance); }
    void PlaySoundElement(CSoundElement& sound) override { ::PlaySoundElement(&sound); }
    bool ShowResourceProperty(ResourceFileInfo& info) override { return ::ShowResourceProperty(info); }
    bool HasMoviePane() override { return GetMoviePane(&IMainFrame::GetMoviePropertiesPane) != nullptr; }
    void DisableSound() override {}
    void EnableSound() override {}
    int32_t GetSelectedSoundId() override { return 0; }
    bool SelectSound(int32_t) override { return false; }
    void RefreshSound() override {
        if (IMoviePropertiesPane* pane = GetMoviePane(&IMainFrame::GetMoviePropertiesPane))
            pane->FillSoundList();
    }
};

NoLayerListSeams g_none;
ILayerListSeams* g_seams = nullptr;

} // namespace

ILayerListSeams& GetLayerListSeams() {
    return g_seams ? *g_seams : g_none;
}

ILayerListSeams* SetLayerListSeams(ILayerListSeams* seams) {
    ILayerListSeams* previous = g_seams;
    g_seams = seams;
    return previous;
}
