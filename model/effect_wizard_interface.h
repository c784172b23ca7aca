#pragma once

#include <string>

class CEffectInf;
class CInstance;
class CMovieModel;

// The host function through which the effect wizard has a preview movie written: it writes a movie that
// shows the instance with its effects to the file and returns a value above 0 when the file was written
// (the editor's movie builder gives 0 or -1 when it was not).
using PreviewBuildCallback = int(CMovieModel* movie, const CInstance* instance, const std::string& path);

// The entries of the effect wizard plug-in Effects/Glintcraft.so, looked up by name.
namespace EffectWizardEntry {
// Stores the host's preview callback; called before CreateEffect.
using Initialize = void(PreviewBuildCallback* callback);
// Runs the wizard on the instance, whose effect list ends with the entry to fill; the frames of that entry
// when an effect was added, else 0.
using CreateEffect = int(CMovieModel* movie, CInstance* instance);
// The effect settings sheet on the parameters; 1 after OK, else 0.
using ConfigEffect = int(CEffectInf* parameters);
using Uninitialize = void();
} // namespace EffectWizardEntry
