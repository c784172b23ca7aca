/*
 * Adds an effect to an instance by loading the wizard plug-in and calling its entries in the order
 * Initialize, CreateEffect, Uninitialize. Every check that can fail comes before the new entry is
 * appended, so an early return leaves the instance's effects unchanged.
 */
#include "editor/stage/operations/add_effect_with_wizard.h"

#include "model/current_movie.h"
#include "model/instance.h"
#include "model/plugin_call_guard.h"
#include "platform/paths.h"
#include "platform/plugin_library.h"

#include <cstdint>
#include <optional>

namespace {

constexpr char kWizardPlugin[] = "Effects/Glintcraft.so";

EffectWizardHost& Host() {
    // Built on first use, so a host can be installed even while other static objects are still
    // being constructed.
    static EffectWizardHost host;
    return host;
}

} // namespace

EffectWizardHost SetEffectWizardHost(EffectWizardHost host) {
    EffectWizardHost previous = std::move(Host());
    Host() = std::move(host);
    return previous;
}

int AddEffectWithWizard(CInstance* instance) {
    const EffectWizardHost& host = Host();
    // The installed check comes last because it may show its message, which should not appear when
    // there is nothing to add an effect to.
    if (!instance || !GetCurrentTimeline() || !host.checkInstalled || !host.checkInstalled(true))
        return 0;
    // Declared outside the try block so that the library stays loaded until the function returns;
    // the entry pointers lead into it.
    std::optional<quarnel::PluginLibrary> plugin;
    try {
        plugin.emplace((host.programFolder.empty() ? quarnel::ProgramFolder() : host.programFolder) / kWizardPlugin);
    } catch (const quarnel::PluginError&) {
        return 0;
    }
    auto* initialize = plugin->FindEntry<EffectWizardEntry::Initialize>("Initialize");
    auto* createEffect = plugin->FindEntry<EffectWizardEntry::CreateEffect>("CreateEffect");
    auto* uninitialize = plugin->FindEntry<EffectWizardEntry::Uninitialize>("Uninitialize");
    if (!initialize || !createEffect || !uninitialize)
        return 0;

    EffectEntry entry;
    if (instance->m_effects.empty()) {
        entry.m_startFrame = 1;
    } else {
        uint32_t first = 0, last = 0;
        // The bound keeps last + 1 within int32_t. Effects covering frames 1 to 20 make the new
        // one start at 21.
        if (!instance->GetEffectFrameRange(first, last) || last >= static_cast<uint32_t>(INT32_MAX))
            return 0;
        entry.m_startFrame = static_cast<int32_t>(last + 1);
    }
    instance->m_effects.push_back(std::move(entry));
    const size_t count = instance->m_effects.size();

    int result = 0;
    {
        // Whatever the plug-in changes of the current movie or the undo history is put back.
        PluginCallGuard guard;
        initialize(host.buildPreview);
        result = createEffect(GetCurrentMovie(), instance);
        uninitialize();
    }
    // The count was taken after the append, so the entry is dropped only if the plug-in left the
    // number of effects alone.
    if (result <= 0 && instance->m_effects.size() == count)
        instance->m_effects.pop_back();
    return result;
}
