/*
 * Runs one template plug-in at a time and keeps it loaded afterwards, because the movie it leaves
 * in the context belongs to its module. Run stores the library, clean-up entry and context
 * together, and Release clears them together, so a loaded library always has both. The context is
 * only borrowed and must outlive the plug-in's release.
 */
#include "templates/wizard_core/template_plugin.h"

#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "platform/message_sink.h"

std::string FormatPluginLoadFailure(const std::filesystem::path& module, const std::string& title) {
    return "Failed in loading  '" + module.string() + "', so can not create the template of '" + title + "'.";
}

bool CTemplatePlugin::Run(const std::filesystem::path& module, const std::string& title, CTemplateContext& context,
                          bool editorMode) {
    // This comes before loading, so the earlier run's movie is gone even when the new module
    // fails.
    Release();
    std::unique_ptr<quarnel::PluginLibrary> library;
    TemplateInitializeEntry* initialize = nullptr;
    TemplateCreateEntry* create = nullptr;
    TemplateUninitializeEntry* uninitialize = nullptr;
    try {
        library = std::make_unique<quarnel::PluginLibrary>(module);
        initialize = library->FindEntry<TemplateInitializeEntry>(TemplatePluginOrdinal::kInitialize);
        create = library->FindEntry<TemplateCreateEntry>(editorMode ? TemplatePluginOrdinal::kCreateByQuarnel
                                                                    : TemplatePluginOrdinal::kCreate);
        uninitialize = library->FindEntry<TemplateUninitializeEntry>(TemplatePluginOrdinal::kUninitialize);
    } catch (const quarnel::PluginError&) {
    }
    // Without its clean-up entry a plug-in's movie could never be freed by the module that made it.
    if (!initialize || !create || !uninitialize) {
        // Returning destroys the local library, and the members stay empty.
        quarnel::ShowMessage(FormatPluginLoadFailure(module, title), quarnel::MessageKind::Error);
        return false;
    }
    m_library = std::move(library);
    m_uninitialize = uninitialize;
    m_context = &context;
    PluginCallGuard guard;
    initialize();
    // The result is ignored: a cancelled creation also returns true and leaves the plug-in loaded.
    create(&context);
    return true;
}

void CTemplatePlugin::Release() {
    if (!m_library)
        return;
    {
        PluginCallGuard guard;
        m_uninitialize(m_context);
    }
    m_uninitialize = nullptr;
    m_context = nullptr;
    // Unloading comes last, since m_uninitialize points into the module's code.
    m_library.reset();
}
