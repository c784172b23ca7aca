#pragma once

#include "model/effect_wizard_interface.h"

#include <filesystem>
#include <functional>

class CInstance;

// What the effect wizard needs of the editor beyond the model: the check that the effect modules are
// installed (with its message when asked), the program folder that holds "Effects/Glintcraft.so" (empty:
// the platform's program folder) and the movie builder's preview writer. The editor installs it at start-up;
// without one no effect is added.
struct EffectWizardHost {
    std::function<int(bool showMessage)> checkInstalled;
    std::filesystem::path programFolder;
    PreviewBuildCallback* buildPreview = nullptr;
};

// Installs the host; returns the previous one.
EffectWizardHost SetEffectWizardHost(EffectWizardHost host);

// Adds an effect to the instance through the effect wizard: a new entry is appended (starting at frame 1
// when the instance has no effects yet, else one after the end of their frame range) and filled by the
// wizard's CreateEffect on the current movie; the entry is removed again when the result is 0 or less.
// Returns the effect's frame count; 0 without a current timeline, when the modules are not installed, or
// when the plug-in or one of its entries is missing.
int AddEffectWithWizard(CInstance* instance);
