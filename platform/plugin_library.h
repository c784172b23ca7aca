#pragma once

#include "platform/plugin_exports.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// A plug-in opened by path (RTLD_NOW | RTLD_LOCAL, so its symbols stay its own), its entry points
// found through its export table (plugin_exports.h), and unloaded when the object goes. Whatever the
// plug-in allocated must be handed back to it before it is unloaded.
namespace quarnel {

class PluginError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PluginLibrary {
public:
    // Throws PluginError when the file is missing, cannot be loaded, or has no valid export table.
    explicit PluginLibrary(const std::filesystem::path& file);
    ~PluginLibrary();
    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    bool IsLoaded() const { return m_handle != nullptr; }
    void Unload();

    bool HasEntry(int ordinal) const { return FindRaw(ordinal) != nullptr; }
    bool HasEntry(std::string_view name) const { return FindRaw(name) != nullptr; }

    // The entry as a pointer of function type F, e.g. Entry<int(CTemplateContext*)>(4). Throws
    // PluginError when the plug-in has no such entry or the entry has another type.
    template <class F> F* Entry(int ordinal) const {
        return Cast<F>(Require(FindRaw(ordinal), "with ordinal " + std::to_string(ordinal)), true);
    }
    template <class F> F* Entry(std::string_view name) const {
        return Cast<F>(Require(FindRaw(name), "named '" + std::string(name) + "'"), true);
    }
    // The same, null when the entry is missing or of another type.
    template <class F> F* FindEntry(int ordinal) const noexcept { return Cast<F>(FindRaw(ordinal), false); }
    template <class F> F* FindEntry(std::string_view name) const noexcept { return Cast<F>(FindRaw(name), false); }

private:
    const PluginEntry* FindRaw(int ordinal) const;
    const PluginEntry* FindRaw(std::string_view name) const;
    const PluginEntry& Require(const PluginEntry* entry, const std::string& what) const;
    bool TypeMatches(const PluginEntry& entry, const char* expected, bool raise) const;

    template <class F> F* Cast(const PluginEntry* entry, bool raise) const {
        if (!entry || !TypeMatches(*entry, typeid(F).name(), raise))
            return nullptr;
        return reinterpret_cast<F*>(entry->function);
    }
    template <class F> F* Cast(const PluginEntry& entry, bool raise) const { return Cast<F>(&entry, raise); }

    std::filesystem::path m_path;
    void* m_handle = nullptr;
    const PluginExportTable* m_table = nullptr;
};

} // namespace quarnel
