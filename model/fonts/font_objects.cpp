#include "model/fonts/font_objects.h"

#include "model/fonts/ft_library.h"
#include "model/fonts/system_font_list.h"
#include "platform/object_registry.h"

#include <mutex>

namespace {

// Makes the find-or-create step atomic, so two threads asking first never build two lists.
std::mutex& CreationMutex() {
    static std::mutex mutex;
    return mutex;
}

template <class T> T* FindOrCreate(const char* name) {
    std::lock_guard lock(CreationMutex());
    if (auto* found = dynamic_cast<T*>(ObjectRegistry::Find(name)))
        return found;
    auto* made = new T();
    ObjectRegistry::Add(made, name, true);
    return made;
}

} // namespace

CSystemFontList* GetSystemFontList() {
    return FindOrCreate<CSystemFontList>("CSystemFontList");
}

CFTLibrary* GetFontLibrary() {
    return FindOrCreate<CFTLibrary>("CFTLibrary");
}
