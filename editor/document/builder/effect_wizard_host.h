#pragma once

// Installs the editor's side of the effect wizard (AddEffectWithWizard): CheckEffectsInstalled for the
// program folder and BuildEffectPreview as the preview writer.
void InstallEffectWizardHost();
