#pragma once

#include <string>
#include <string_view>

// Objects that the registry can own: anything deleted through a virtual destructor.
class CSingleton {
public:
    virtual ~CSingleton() = default;
};

// The process-wide list of named single objects ("CFTLibrary", "CSystemFontList", ...). It lives in the
// platform library so that the editor, the SWF library and every plug-in see one and the same list.
// Entries stay in insertion order; names are not checked for duplicates, and a lookup answers the first
// entry of a name. At process exit the list is cleared, last entry first, deleting the owned objects.
// Calls may come from several threads (a build worker registers while the interface thread looks up).
class ObjectRegistry {
public:
    static void Add(CSingleton* object, std::string name, bool owned);
    // Exact, case-sensitive comparison; null when no entry has the name.
    static CSingleton* Find(std::string_view name);
    // Empties the list, last entry first; owned objects are deleted, the others are left alone.
    static void Clear();
    static size_t Count();
};
