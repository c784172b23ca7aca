// A stand-in for the effect wizard plug-in, loaded by AddEffectWithWizard's tests as Effects/Glintcraft.so.
// Its CreateEffect fills the instance's last entry with the frame count that QUARNEL_TEST_GLINTCRAFT_FRAMES
// gives (and returns it); every call is noted in the file that QUARNEL_TEST_GLINTCRAFT_LOG names.
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/effect_wizard_interface.h"
#include "model/instance.h"
#include "platform/plugin_exports.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

PreviewBuildCallback* s_callback = nullptr;

void Note(const std::string& line) {
    if (const char* log = std::getenv("QUARNEL_TEST_GLINTCRAFT_LOG"))
        std::ofstream(log, std::ios::app) << line << "\n";
}

void Initialize(PreviewBuildCallback* callback) {
    s_callback = callback;
    Note(callback ? "Initialize callback" : "Initialize none");
}

int CreateEffect(CMovieModel* movie, CInstance* instance) {
    const EffectEntry& last = instance->m_effects.back();
    Note("CreateEffect" + std::string(movie == GetCurrentMovie() ? " current" : " other") +
         " entries=" + std::to_string(instance->m_effects.size()) + " start=" + std::to_string(last.m_startFrame));
    const char* frames = std::getenv("QUARNEL_TEST_GLINTCRAFT_FRAMES");
    const int n = frames ? std::atoi(frames) : 0;
    EffectEntry& entry = instance->m_effects.back();
    entry.m_params.m_frameCount = n;
    entry.m_endFrame = entry.m_startFrame + n - 1;
    // What the real wizard may leave behind: the current movie changed.
    GetEditorState().SetMovie(nullptr);
    return n;
}

int ConfigEffect(CEffectInf*) {
    return 0;
}

void Uninitialize() {
    Note("Uninitialize");
}

void Unload() {
    Note("unload");
}

} // namespace

QUARNEL_PLUGIN_UNLOAD(Unload)
#ifdef TEST_GLINTCRAFT_WITHOUT_UNINITIALIZE
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateEffect),
                       QUARNEL_PLUGIN_ENTRY(3, ConfigEffect))
#else
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateEffect),
                       QUARNEL_PLUGIN_ENTRY(3, ConfigEffect), QUARNEL_PLUGIN_ENTRY(4, Uninitialize))
#endif
