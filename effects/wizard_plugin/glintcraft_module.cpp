// The effect wizard plug-in, Effects/Glintcraft.so: its exports.
#include "effects/wizard/effect_option_sheet.h"
#include "effects/wizard/effects_wizard_dlg.h"
#include "model/effect_wizard_interface.h"
#include "platform/paths.h"
#include "platform/plugin_exports.h"

namespace {

// The host's preview builder, kept until the module unloads.
PreviewBuildCallback* s_callback = nullptr;

void Initialize(PreviewBuildCallback* callback) {
    s_callback = callback;
}

// Passes on whatever builder Initialize last stored, or null when none is stored, along with this
// module's own folder.
int CreateEffect(CMovieModel* movie, CInstance* instance) {
    return RunEffectsWizard(quarnel::ThisModuleFolder(), s_callback, movie, instance);
}

// Uses no stored state, so it does not depend on Initialize having run.
int ConfigEffect(CEffectInf* parameters) {
    return RunEffectOptionSheet(parameters);
}

// Leaves s_callback as it is: CreateEffect still has the builder after this call, until Unload
// clears it.
void Uninitialize() {}

void Unload() {
    s_callback = nullptr;
}

} // namespace

QUARNEL_PLUGIN_UNLOAD(Unload)
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateEffect),
                       QUARNEL_PLUGIN_ENTRY(3, ConfigEffect), QUARNEL_PLUGIN_ENTRY(4, Uninitialize))
