/*
 * Keeps one list of named objects in a static, guarded by a mutex. Add appends, Find scans from
 * the front, and Clear and the static's destructor both empty the list through ClearEntries. The
 * lock covers the list alone: Find hands out a bare pointer, which must not be used once a Clear
 * may have deleted its object.
 */
#include "platform/object_registry.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Entry {
    CSingleton* object;
    std::string name;
    bool owned;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
    bool alive = true;

    ~Registry() {
        ClearEntries();
        alive = false;
    }

    void ClearEntries() {
        // The swap empties the list before anything is deleted, so a Find made from a destructor
        // does not meet a deleted object.
        std::vector<Entry> taken;
        {
            std::lock_guard lock(mutex);
            taken.swap(entries);
        }
        // Deleting outside the lock lets a destructor look up other entries.
        for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
            if (it->owned)
                delete it->object;
        }
    }
};

// Constructed on first use and destroyed with the other statics at exit.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

} // namespace

void ObjectRegistry::Add(CSingleton* object, std::string name, bool owned) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.entries.push_back({object, std::move(name), owned});
}

CSingleton* ObjectRegistry::Find(std::string_view name) {
    Registry& r = TheRegistry();
    if (!r.alive)
        return nullptr;
    std::lock_guard lock(r.mutex);
    for (const Entry& e : r.entries) {
        if (e.name == name)
            return e.object;
    }
    return nullptr;
}

void ObjectRegistry::Clear() {
    TheRegistry().ClearEntries();
}

size_t ObjectRegistry::Count() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    return r.entries.size();
}
