// The template wizard plug-in, Wizard.so: its exports, and the wizard of one load of the module.
#include "model/template_context.h"
#include "platform/paths.h"
#include "platform/plugin_exports.h"
#include "templates/wizard/template_manager.h"

namespace {

// Built at the first call after loading and destroyed by the unload hook, so that a module loaded again
// starts from nothing even when the loader kept it mapped. A plain pointer: at process exit without an
// unload, windows must not be destroyed after the toolkit has gone.
CTemplateManager* s_manager = nullptr;

CTemplateManager& Manager() {
    if (!s_manager)
        s_manager = new CTemplateManager(quarnel::ThisModuleFolder());
    return *s_manager;
}

void Initialize() {}

int CreateTemplate(CTemplateContext* context) {
    return Manager().Run(context, false);
}

int Uninitialize() {
    Manager().CleanUp();
    return 0;
}

int CreateTemplateByQuarnel(CTemplateContext* context) {
    return Manager().Run(context, true);
}

void Unload() {
    delete s_manager;
    s_manager = nullptr;
}

} // namespace

QUARNEL_PLUGIN_UNLOAD(Unload)
QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateTemplate),
                       QUARNEL_PLUGIN_ENTRY(3, Uninitialize), QUARNEL_PLUGIN_ENTRY(4, CreateTemplateByQuarnel))
