#include "model/fonts/font_objects.h"

#include "model/fonts/ft_library.h"
#include "model/fonts/singleton.h"
#include "model/fonts/system_font_list.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace {

#ifdef QUARNEL_FONTS_OWN_REGISTRY
// Stand-in for the platform's object registry: the same rules (insertion order, first entry of a name
// wins, owned objects deleted last first at exit), for the font objects only.
struct FontRegistry {
    struct Entry {
        CSingleton* object;
        std::string name;
        bool owned;
    };
    std::mutex mutex;
    std::vector<Entry> entries;
    ~FontRegistry() {
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (it->owned)
                delete it->object;
        }
    }
};

FontRegistry& TheRegistry() {
    static FontRegistry registry;
    return registry;
}

CSingleton* RegistryFind(std::string_view name) {
    FontRegistry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    for (const auto& e : r.entries) {
        if (e.name == name)
            return e.object;
    }
    return nullptr;
}

void RegistryAdd(CSingleton* object, const char* name) {
    FontRegistry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.entries.push_back({object, name, true});
}
#else
CSingleton* RegistryFind(std::string_view name) {
    return ObjectRegistry::Find(name);
}
void RegistryAdd(CSingleton* object, const char* name) {
    ObjectRegistry::Add(object, name, true);
}
#endif

// Makes the find-or-create step atomic, so two threads asking first never build two lists.
std::mutex& CreationMutex() {
    static std::mutex mutex;
    return mutex;
}

template <class T> T* FindOrCreate(const char* name) {
    std::lock_guard lock(CreationMutex());
    if (auto* found = dynamic_cast<T*>(RegistryFind(name)))
        return found;
    auto* made = new T();
    RegistryAdd(made, name);
    return made;
}

} // namespace

CSystemFontList* GetSystemFontList() {
    return FindOrCreate<CSystemFontList>("CSystemFontList");
}

CFTLibrary* GetFontLibrary() {
    return FindOrCreate<CFTLibrary>("CFTLibrary");
}
