/*
 * Gives the effect wizard its editor-side callbacks, the installed-effects check and the preview
 * build, bundled in one host value handed over whole.
 */
#include "editor/document/builder/effect_wizard_host.h"

#include "editor/document/builder/build_job.h"
#include "editor/document/plugin_checks.h"
#include "editor/stage/operations/add_effect_with_wizard.h"

void InstallEffectWizardHost() {
    EffectWizardHost host;
    host.checkInstalled = [](bool showMessage) { return CheckEffectsInstalled(showMessage); };
    host.buildPreview = &BuildEffectPreview;
    SetEffectWizardHost(std::move(host));
}
