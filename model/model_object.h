#pragma once

#include "platform/archive.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Every persistent model object writes and reads itself through the byte archive. `Serialize` both stores
// and loads: it asks the archive which, and visits the same fields in the same order either way.
using CArchive = quarnel::Archive;

// Root of the model classes that are not library elements.
class CModelObject {
public:
    virtual ~CModelObject() = default;
    // The schema is the 16-bit schema number of the file being loaded or stored (kModelSchema for what
    // this system writes now, 0 for its older files); storing ignores it except for the fields a later
    // schema added, which are written only under that schema. Nested objects receive it unchanged.
    virtual void Serialize(CArchive& ar, int schema);
};

// Root of the library elements: timelines, shapes, sounds, texts, bitmaps. Each concrete element answers
// true to exactly one of the kind tests.
class CElement : public CModelObject {
public:
    virtual bool IsShape() const { return false; }
    virtual bool IsSound() const { return false; }
    virtual bool IsText() const { return false; }
    virtual bool IsBitmap() const { return false; }
    virtual bool IsTimeline() const { return false; }
};

// The schema this system writes into project files, component files and undo snapshots. Schema 1 added
// the opacity of text runs and the tab stops of texts; files of schema 0 lack them and read as fully
// opaque, without tab stops. Schema 2 added what an imported SWF keeps: its fonts, the depths and script
// order of its layers, the bounds its shapes declared, and the linkage of sounds; files of schema 1 and
// before have none of these.
constexpr int kModelSchema = 2;

// Set while a file of the older component formats is being read; loaders skip the fields those files lack.
// Meaningful only for the duration of one load.
bool GetOldFormatFlag();
void SetOldFormatFlag(bool on);

// A chain: an int32 count, then each item's own Serialize in order. Loading appends default-constructed
// items that read themselves; a negative count reads nothing.
template <typename T> void SerializeChain(CArchive& ar, int schema, std::vector<std::unique_ptr<T>>& items) {
    if (ar.IsStoring()) {
        ar.WriteInt32(static_cast<int32_t>(items.size()));
        for (auto& item : items)
            item->Serialize(ar, schema);
        return;
    }
    int32_t n = ar.ReadInt32();
    for (int32_t k = 0; k < n; ++k) {
        auto item = std::make_unique<T>();
        item->Serialize(ar, schema);
        items.push_back(std::move(item));
    }
}

// The same for chains held by value. Given the fewest bytes an item takes in the archive, loading makes
// room for the whole chain at once, as far as the bytes left could hold it (a count a damaged file
// inflates reserves no more than that).
template <typename T>
void SerializeChain(CArchive& ar, int schema, std::vector<T>& items, uint64_t leastItemBytes = 0) {
    if (ar.IsStoring()) {
        ar.WriteInt32(static_cast<int32_t>(items.size()));
        for (auto& item : items)
            item.Serialize(ar, schema);
        return;
    }
    int32_t n = ar.ReadInt32();
    if (n > 0 && leastItemBytes > 0)
        items.reserve(items.size() + static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(n),
                                                                            ar.Remaining() / leastItemBytes)));
    for (int32_t k = 0; k < n; ++k) {
        T item;
        item.Serialize(ar, schema);
        items.push_back(std::move(item));
    }
}

// Raises an id counter and returns the new value. Counters come from files as stored, so the step wraps
// in 32 bits (as the stored values do) instead of overflowing.
inline int32_t NextId(int32_t& counter) {
    counter = static_cast<int32_t>(static_cast<uint32_t>(counter) + 1u);
    return counter;
}

// a − b in 32 bits, wrapping like NextId.
inline int32_t WrappingDifference(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// An enumeration stored as int32; values outside the named ones survive a round trip.
template <typename E> void SerializeEnum(CArchive& ar, E& value) {
    int32_t raw = static_cast<int32_t>(value);
    ar.Field(raw);
    value = static_cast<E>(raw);
}
