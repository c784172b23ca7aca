/*
 * Gives the layer list one way to the effect wizard, the sound dialogs and the movie pane.
 * GetLayerListSeams returns the object set by SetLayerListSeams, or else a built-in one that
 * forwards to the editor's own functions. The built-in one looks the movie pane up on each call,
 * so the pane may come and go without being registered.
 */
#include "editor/panels/layer_list_seams.h"

#include "editor/library/play_sound_dlg.h"
#include "editor/library/resource_property.h"
#include "editor/stage/operations/add_effect_with_wizard.h"
#include "editor/stage/operations/main_frame_panes.h"

namespace {

// What exists without an installed host: the stage's effect wizard, the sound player and file-properties
// dialogs, and the movie pane's sound controls through the pane's own interface.
class NoLayerListSeams : public ILayerListSeams {
public:
    int AddEffectWithWizard(CInstance& instance) override { return ::AddEffectWithWizard(&instance); }
    void PlaySoundElement(CSoundElement& sound) override { ::PlaySoundElement(&sound); }
    bool ShowResourceProperty(ResourceFileInfo& info) override { return ::ShowResourceProperty(info); }
    bool HasMoviePane() override { return MoviePane() != nullptr; }
    void DisableSound() override {
        if (IMoviePropertiesPane* pane = MoviePane())
            pane->DisableSound();
    }
    void EnableSound() override {
        if (IMoviePropertiesPane* pane = MoviePane())
            pane->EnableSound();
    }
    int32_t GetSelectedSoundId() override {
        IMoviePropertiesPane* pane = MoviePane();
        return pane ? pane->GetSelectedSoundId() : 0;
    }
    bool SelectSound(int32_t soundId) override {
        IMoviePropertiesPane* pane = MoviePane();
        return pane && pane->SelectSound(soundId);
    }
    void RefreshSound() override {
        if (IMoviePropertiesPane* pane = MoviePane())
            pane->RefreshSound();
    }

private:
    static IMoviePropertiesPane* MoviePane() { return GetMoviePane(&IMainFrame::GetMoviePropertiesPane); }
};

NoLayerListSeams g_none;
// Not owned: whoever installs an object keeps it alive until another, or null, has taken its
// place.
ILayerListSeams* g_seams = nullptr;

} // namespace

ILayerListSeams& GetLayerListSeams() {
    return g_seams ? *g_seams : g_none;
}

// Handing back the previous object lets a caller put it back when done.
ILayerListSeams* SetLayerListSeams(ILayerListSeams* seams) {
    ILayerListSeams* previous = g_seams;
    g_seams = seams;
    return previous;
}
