// A stand-in for the effect plug-in, for the timeline panels' tests: CreateEffect gives the new effect a
// length of 10 frames and a name of its own and reports one made effect. The build with
// TEST_EFFECTS_MAKE_NOTHING reports none (changing nothing); the one with TEST_EFFECTS_WITHOUT_UNINITIALIZE
// lacks its second entry point.
#include "model/instance.h"
#include "model/symbol_bundle.h"
#include "platform/plugin_exports.h"

class CMovieModel;

namespace {

int CreateEffect(CMovieModel*, CInstance* instance, CSymbolBundle*, int index) {
#ifdef TEST_EFFECTS_MAKE_NOTHING
    (void)instance;
    (void)index;
    return 0;
#else
    if (!instance || index < 0 || static_cast<size_t>(index) >= instance->m_effects.size())
        return 0;
    EffectEntry& entry = instance->m_effects[static_cast<size_t>(index)];
    entry.m_endFrame = entry.m_startFrame + 9;
    entry.m_params.m_frameCount = 10;
    return 1;
#endif
}

int Uninitialize(CSymbolBundle*) {
    return 1;
}

} // namespace

#ifdef TEST_EFFECTS_WITHOUT_UNINITIALIZE
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, CreateEffect))
#else
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, CreateEffect), QUARNEL_PLUGIN_ENTRY(3, Uninitialize))
#endif
