#pragma once

#include "platform/plugin_library.h"

#include <filesystem>
#include <memory>
#include <string>

class CTemplateContext;

// The entries of a template plug-in, by ordinal: 1 Initialize, 2 the creation entry (CreateAlbum, ...),
// 3 Uninitialize (releases the movie it put into the context), 5 the creation entry in the editor's mode.
namespace TemplatePluginOrdinal {
inline constexpr int kInitialize = 1;
inline constexpr int kCreate = 2;
inline constexpr int kUninitialize = 3;
inline constexpr int kCreateByQuarnel = 5;
} // namespace TemplatePluginOrdinal

using TemplateInitializeEntry = void();
using TemplateCreateEntry = int(CTemplateContext*);
using TemplateUninitializeEntry = int(CTemplateContext*);

// "Failed in loading  '%s', so can not create the template of '%s'." with the module's path and the page title.
std::string FormatPluginLoadFailure(const std::filesystem::path& module, const std::string& title);

// The template plug-in of a page's last run, kept loaded with its context until its clean-up.
class CTemplatePlugin {
public:
    CTemplatePlugin() = default;
    ~CTemplatePlugin() { Release(); }
    CTemplatePlugin(const CTemplatePlugin&) = delete;
    CTemplatePlugin& operator=(const CTemplatePlugin&) = delete;

    // Releases the plug-in of an earlier run, then loads the module and, when it has Initialize, Uninitialize
    // and the creation entry of the mode (5 in the editor's mode, else 2), calls Initialize and the creation
    // entry with the context. A module that cannot be loaded or lacks one of them gives the load-failure
    // message (its path, the page title) and nothing of it is called. The model's process-wide state (the
    // current movie, the undo history, the registered movies) is the same after each call as before it.
    // True when the creation entry was called.
    bool Run(const std::filesystem::path& module, const std::string& title, CTemplateContext& context, bool editorMode);
    // The clean-up: the plug-in's Uninitialize with the context it was given (which frees the movie it made),
    // then the plug-in is unloaded. Nothing when no plug-in is loaded.
    void Release();

    bool IsLoaded() const { return m_library != nullptr; }
    CTemplateContext* GetContext() const { return m_context; }

private:
    std::unique_ptr<quarnel::PluginLibrary> m_library;
    TemplateUninitializeEntry* m_uninitialize = nullptr;
    CTemplateContext* m_context = nullptr;
};
