/*
 * Opens a plug-in with dlopen, validates its export table once, and then answers lookups straight
 * from that table, which lives in the plug-in's own memory. A lookup goes through FindRaw, then
 * Require where the caller wants an exception, then TypeMatches, before the address is handed out.
 * Objects on the same library share one handle, so a mutex-guarded count per handle decides which
 * Unload is the last and runs the clean-up hook.
 */
#include "platform/plugin_library.h"

#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace quarnel {

namespace {

std::string Quoted(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}

// How many PluginLibrary objects hold each loaded library (dlopen hands out one handle per library), so
// that its unload hook runs only when the last one lets it go.
std::mutex s_openMutex;
// Two objects on one file bring the count to 2; the first Unload leaves 1, the second reaches 0
// and erases the entry.
std::map<void*, int> s_openCounts;

} // namespace

PluginLibrary::PluginLibrary(const std::filesystem::path& file) {
    // An absolute path, so that dlopen never searches the library path for a bare name.
    m_path = std::filesystem::absolute(file);
    // With an error code, a failed check counts as a missing file and ends in PluginError, not in
    // a filesystem_error.
    std::error_code ec;
    if (!std::filesystem::exists(m_path, ec))
        throw PluginError("The plug-in file " + Quoted(m_path) + " does not exist.");
    ::dlerror();
    m_handle = ::dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        const char* why = ::dlerror();
        throw PluginError("The plug-in " + Quoted(m_path) + " cannot be loaded: " + (why ? why : "unknown error") +
                          ".");
    }
    using TableFunction = const PluginExportTable* (*)();
    auto tableFunction = reinterpret_cast<TableFunction>(::dlsym(m_handle, kPluginTableSymbol));
    const PluginExportTable* table = tableFunction ? tableFunction() : nullptr;
    std::string fault;
    // A missing export function arrives here as a null table. The magic is tested first because
    // the other fields mean nothing without it.
    if (!table || table->magic != kPluginMagic)
        fault = "is not a plug-in of this program (it has no entry table)";
    else if (table->version != kPluginInterfaceVersion)
        fault = "was built for plug-in interface " + std::to_string(table->version) + ", not " +
                std::to_string(kPluginInterfaceVersion);
    else {
        // Checked once here, so that FindRaw and TypeMatches can use name and type without null
        // tests. Ordinals 1, 2, 2 fail at the third entry.
        std::set<int> ordinals;
        for (size_t i = 0; i < table->count && fault.empty(); ++i) {
            const PluginEntry& e = table->entries[i];
            if (!e.function || !e.name || !e.type)
                fault = "has an empty entry";
            else if (!ordinals.insert(e.ordinal).second)
                fault = "has two entries with ordinal " + std::to_string(e.ordinal);
        }
    }
    // A constructor that throws gets no destructor call, so the handle is closed here. It has not
    // been counted yet, so s_openCounts needs no change.
    if (!fault.empty()) {
        ::dlclose(m_handle);
        m_handle = nullptr;
        throw PluginError("The plug-in " + Quoted(m_path) + " " + fault + ".");
    }
    m_table = table;
    std::lock_guard lock(s_openMutex);
    ++s_openCounts[m_handle];
}

PluginLibrary::~PluginLibrary() {
    Unload();
}

// The holder changes but the count does not: the source is left with a null handle, which makes
// its own Unload do nothing.
PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : m_path(std::move(other.m_path)), m_handle(std::exchange(other.m_handle, nullptr)),
      m_table(std::exchange(other.m_table, nullptr)) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    if (this != &other) {
        Unload();
        m_path = std::move(other.m_path);
        m_handle = std::exchange(other.m_handle, nullptr);
        m_table = std::exchange(other.m_table, nullptr);
    }
    return *this;
}

void PluginLibrary::Unload() {
    if (m_handle) {
        bool last = false;
        {
            std::lock_guard lock(s_openMutex);
            const auto it = s_openCounts.find(m_handle);
            if (it != s_openCounts.end() && --it->second == 0) {
                s_openCounts.erase(it);
                last = true;
            }
        }
        // The hook's code must still be mapped, so it runs before dlclose. It runs outside the
        // lock because a hook may unload another plug-in and so come back into Unload.
        if (last)
            if (auto hook = reinterpret_cast<void (*)()>(::dlsym(m_handle, kPluginUnloadSymbol)))
                hook();
        ::dlclose(m_handle);
    }
    m_handle = nullptr;
    m_table = nullptr;
}

const PluginEntry* PluginLibrary::FindRaw(int ordinal) const {
    if (!m_table)
        return nullptr;
    for (size_t i = 0; i < m_table->count; ++i)
        if (m_table->entries[i].ordinal == ordinal)
            return &m_table->entries[i];
    return nullptr;
}

const PluginEntry* PluginLibrary::FindRaw(std::string_view name) const {
    if (!m_table)
        return nullptr;
    for (size_t i = 0; i < m_table->count; ++i)
        if (m_table->entries[i].name == name)
            return &m_table->entries[i];
    return nullptr;
}

const PluginEntry& PluginLibrary::Require(const PluginEntry* entry, const std::string& what) const {
    // Tested before the entry, since an unloaded library also yields a null entry and would be
    // reported as lacking it.
    if (!m_handle)
        throw PluginError("The plug-in " + Quoted(m_path) + " is not loaded.");
    if (!entry)
        throw PluginError("The plug-in " + Quoted(m_path) + " has no entry point " + what + ".");
    return *entry;
}

// Compares the characters, not the pointers, because the plug-in and its caller may each hold
// their own copy of the type name. With raise false a mismatch only returns false, which
// FindEntry, being noexcept, relies on.
bool PluginLibrary::TypeMatches(const PluginEntry& entry, const char* expected, bool raise) const {
    if (std::strcmp(entry.type, expected) == 0)
        return true;
    if (raise)
        throw PluginError("The entry point " + std::to_string(entry.ordinal) + " '" + entry.name + "' of the plug-in " +
                          Quoted(m_path) + " has another type than its caller expects.");
    return false;
}

} // namespace quarnel
