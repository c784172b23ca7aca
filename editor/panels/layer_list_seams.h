#pragma once

#include "editor/stage/view/resource_file_info.h"

#include <cstdint>
#include <string>

class CInstance;
class CSoundElement;

// What the layer list's commands call of code outside it: the stage's effect wizard, the sound player, the
// file-properties dialog and the movie pane's sound controls. The host installs them; without one the
// stage's effect wizard, the sound player and the file-properties dialog run, and the movie pane's sound
// controls are reached through the pane's own interface.
class ILayerListSeams {
public:
    virtual ~ILayerListSeams() = default;

    // Runs the effect wizard on the instance: a new effect appended to its effects; the new effect's frame
    // count, below 1 when nothing was added.
    virtual int AddEffectWithWizard(CInstance& instance) = 0;
    // Opens the sound player on a library sound.
    virtual void PlaySoundElement(CSoundElement& sound) = 0;
    // The file-properties dialog, modal; true on OK, the record then holding the name as edited.
    virtual bool ShowResourceProperty(ResourceFileInfo& info) = 0;

    // The movie pane: whether its window exists; its sound list (2134) and sound options disabled or
    // enabled (the options updated); the sound id its list's selected item carries (0 none); the item of
    // that id selected with the options updated, false when the list has none; the list reloaded.
    virtual bool HasMoviePane() = 0;
    virtual void DisableSound() = 0;
    virtual void EnableSound() = 0;
    virtual int32_t GetSelectedSoundId() = 0;
    virtual bool SelectSound(int32_t soundId) = 0;
    virtual void RefreshSound() = 0;
};

ILayerListSeams& GetLayerListSeams();
// Installs the seams (null: none); the previous ones.
ILayerListSeams* SetLayerListSeams(ILayerListSeams* seams);
