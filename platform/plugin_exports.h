#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

// The one export convention of every plug-in (Effects/Effects.so, Wizard.so, the template plug-ins,
// Scriptlens.so, ...). A plug-in exports a single C function, QuarnelPluginExports, that returns its
// table of entry points: ordinal, name, address and the entry's C++ function type. Callers look entries
// up by ordinal or by name through PluginLibrary, which refuses an entry whose type is not the one the
// caller expects instead of calling it wrongly.
//
// In the plug-in, once, at namespace scope:
//
//     namespace {
//     void Initialize() {}
//     int CreateAlbum(CTemplateContext* context) { ... }
//     int Uninitialize(CTemplateContext* context) { ... }
//     }
//     QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, Initialize), QUARNEL_PLUGIN_ENTRY(2, CreateAlbum),
//                            QUARNEL_PLUGIN_ENTRY(3, Uninitialize))
//
// A plug-in that keeps state of its own (a window, a plug-in it loaded in turn) names its clean-up with
// QUARNEL_PLUGIN_UNLOAD(function): PluginLibrary calls it when the last PluginLibrary on the file unloads it,
// before dlclose. Static destructors are no place for it: dlclose may leave a C++ library mapped (unique
// symbols), and a library loaded again must then start from nothing all the same.
//
// The entry functions themselves need not be exported. Keep them internal (an unnamed namespace, or
// hidden visibility): every plug-in has an Initialize, and an exported one could bind to another
// module's function of the same name.
namespace quarnel {

using PluginFunction = void (*)();

struct PluginEntry {
    int ordinal;
    const char* name;
    PluginFunction function; // cast back to its own type by the caller
    const char* type;        // typeid(function type).name()
};

struct PluginExportTable {
    std::uint32_t magic;
    std::uint32_t version;
    std::size_t count;
    const PluginEntry* entries;
};

inline constexpr std::uint32_t kPluginMagic = 0x51504C47; // "QPLG"
inline constexpr std::uint32_t kPluginInterfaceVersion = 1;
inline constexpr char kPluginTableSymbol[] = "QuarnelPluginExports";
inline constexpr char kPluginUnloadSymbol[] = "QuarnelPluginUnload";

} // namespace quarnel

#define QUARNEL_PLUGIN_ENTRY(ordinal, function)                                                                        \
    ::quarnel::PluginEntry {                                                                                           \
        (ordinal), #function, reinterpret_cast<::quarnel::PluginFunction>(&function),                                  \
            typeid(decltype(function)).name()                                                                          \
    }

#define QUARNEL_PLUGIN_EXPORTS(...)                                                                                    \
    extern "C" __attribute__((visibility("default"))) const ::quarnel::PluginExportTable* QuarnelPluginExports() {     \
        static const ::quarnel::PluginEntry entries[] = {__VA_ARGS__};                                                 \
        static const ::quarnel::PluginExportTable table{::quarnel::kPluginMagic, ::quarnel::kPluginInterfaceVersion,   \
                                                        sizeof entries / sizeof entries[0], entries};                  \
        return &table;                                                                                                 \
    }

#define QUARNEL_PLUGIN_UNLOAD(function)                                                                                \
    extern "C" __attribute__((visibility("default"))) void QuarnelPluginUnload() { function(); }
