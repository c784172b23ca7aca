// The effect library's entry points, by ordinal.
#include "effects/effects/effect_files.h"
#include "effects/effects/effect_library.h"
#include "platform/plugin_exports.h"

namespace {

int CreateEffect(CMovieModel* movie, CInstance* instance, CSymbolBundle* bundle, int index) {
    return CreateEffectFromFolder(EffectModuleFolder(), movie, instance, bundle, index);
}

int GetDefaultEffectInf(CEffectInf* info) {
    return FillDefaultEffectInf(EffectModuleFolder(), info);
}

// Empties the bundle that CreateEffect filled; the bundle object itself stays the caller's.
int Uninitialize(CSymbolBundle* bundle) {
    return ReleaseEffectBundle(bundle);
}

// What is put into the list goes back through ClearEffectSymbolList, so that the library that made
// it also frees it.
int GetEffectSymbolList(CMovieModel* movie, CInstance* instance, std::vector<CInstance*>* list) {
    return CollectEffectSymbols(movie, instance, list);
}

void ClearEffectSymbolList(std::vector<CInstance*>* list) {
    FreeEffectSymbols(list);
}

} // namespace

// Callers look an entry up by its ordinal and name its signature themselves, so a changed number
// or parameter list goes unnoticed when they are built.
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, CreateEffect), QUARNEL_PLUGIN_ENTRY(2, GetDefaultEffectInf),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(4, GetEffectSymbolList),
                       QUARNEL_PLUGIN_ENTRY(5, ClearEffectSymbolList))
