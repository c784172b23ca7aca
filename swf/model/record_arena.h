#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <vector>

namespace SWFMovieData {

// Where the records of a movie read from a file live: blocks of a few tens of KiB that the reader fills
// one record after another, so that reading makes no call to the heap for each record and deleting the
// movie gives back a few blocks instead of one piece per record.
//
// While a Scope lives on a thread, every record of the kinds below made on that thread (tags, shapes and
// their lists, frame and placement records, the reader's contexts) goes into its arena; elsewhere they
// come from the heap as usual. Each piece is freed as before, by its owner; a block's pages go back to
// the system when its last piece is freed, so that a record may outlive the arena (and the movie) safely,
// and so that a caller that frees part of a movie early (the import) gets that room back. Records of
// different lifetimes fill blocks of their own (a lane each): the import drops the tags first, the
// shapes one by one, the timelines last.
//
// A movie's records are freed on one thread at a time, as any of its other members.
enum class RecordLane : uint8_t { kShapes, kTimeline, kTags };

class RecordArena {
public:
    RecordArena() = default;
    // Lets go of the blocks being filled (Close).
    ~RecordArena();
    RecordArena(const RecordArena&) = delete;
    RecordArena& operator=(const RecordArena&) = delete;

    // Lets go of the blocks being filled: each goes back once its pieces are freed. Records made in a
    // scope of the arena afterwards take new blocks.
    void Close() noexcept;

    // Routes the records made on this thread to the arena while it lives (the previous scope returns
    // after it).
    class Scope {
    public:
        explicit Scope(RecordArena& arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RecordArena* m_previous;
    };

    // `bytes` for a record of the lane: from the arena of the thread's scope, or from the heap outside
    // one (and for pieces too large for a block). Aligned for any record type of at most 8-byte alignment.
    static void* Allocate(size_t bytes, RecordLane lane);
    // `bytes` from the heap always, for a record kind that leaves the movie (Free frees it as well).
    static void* AllocateFromHeap(size_t bytes);
    // Frees what Allocate gave; null is ignored.
    static void Free(void* piece) noexcept;

    // While one lives on a thread, the blocks emptied on it are kept for the next arena (up to a bound)
    // instead of going back to the heap: a whole movie being deleted leaves room that the next read
    // would otherwise have to have the system hand out again. Records freed one by one while a movie
    // lives (the import's) go back to the heap, for the rest of the program to reuse.
    class Retiring {
    public:
        Retiring();
        ~Retiring();
        Retiring(const Retiring&) = delete;
        Retiring& operator=(const Retiring&) = delete;
    };

    // The blocks of every arena of the process that hold pieces, and those kept for reuse.
    static size_t BlocksInUse();
    static size_t BlocksKept();

    struct Block;
    struct Header;
    struct Lane {
        Block* block = nullptr;
        std::byte* next = nullptr; // the free room of the block
        std::byte* end = nullptr;
        std::byte* last = nullptr; // the piece taken last, whose room a free gives back at once
    };

private:
    static void* Take(size_t bytes, Lane& lane);
    [[gnu::noinline]] static void* TakeFromNewBlock(size_t bytes, Lane& lane);
    // False where no block can be had: the piece comes from the heap then.
    static bool StartBlock(Lane& lane);
    static void Release(Lane& lane) noexcept;

    Lane m_lanes[3];
};

// The standard allocator's interface over the arena, for the lists of the records.
template <class T, RecordLane L> struct RecordAllocator {
    using value_type = T;
    template <class U> struct rebind {
        using other = RecordAllocator<U, L>;
    };

    RecordAllocator() noexcept = default;
    template <class U> RecordAllocator(const RecordAllocator<U, L>&) noexcept {}

    T* allocate(size_t n) {
        static_assert(alignof(T) <= 8, "the arena aligns to 8 bytes");
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(RecordArena::Allocate(n * sizeof(T), L));
    }
    void deallocate(T* p, size_t) noexcept { RecordArena::Free(p); }

    friend bool operator==(const RecordAllocator&, const RecordAllocator&) noexcept { return true; }
};

// A std::vector of records whose storage the arena gives while reading. It converts to and from a
// std::vector of the same items (a copy), for callers that hold the items in one.
template <class T, RecordLane L> class RecordVector : public std::vector<T, RecordAllocator<T, L>> {
    using Base = std::vector<T, RecordAllocator<T, L>>;

public:
    using Base::Base;
    RecordVector() = default;
    RecordVector(const std::vector<T>& items)
        requires std::is_copy_constructible_v<T>
        : Base(items.begin(), items.end()) {}
    RecordVector& operator=(std::initializer_list<T> items) {
        Base::operator=(items);
        return *this;
    }
    operator std::vector<T>() const
        requires std::is_copy_constructible_v<T>
    {
        return std::vector<T>(this->begin(), this->end());
    }

    friend bool operator==(const RecordVector& a, const RecordVector& b) {
        return static_cast<const Base&>(a) == static_cast<const Base&>(b);
    }
    friend bool operator==(const RecordVector& a, const std::vector<T>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
};

// Destroys the records a list owns, last first. Deleting a movie read from a file is bound by waiting
// on memory, one record at a time: each destructor reads its record before it can free it. So the records
// a few places further on are fetched into the cache while the current one is destroyed, `lines` cache
// lines of each (the ones its destructor reads).
inline void PrefetchRecord(const void* record, int lines) {
    const char* at = static_cast<const char*>(record);
    for (int i = 0; i < lines; ++i)
        __builtin_prefetch(at + 64 * i);
}
template <class List> void ReleaseLastFirst(List& list, int lines = 2) {
    constexpr size_t kAhead = 8;
    for (size_t n = list.size(); n > 0; --n) {
        if (n > kAhead)
            if (const auto* record = list[n - 1 - kAhead].get())
                PrefetchRecord(record, lines);
        list.pop_back();
    }
}

} // namespace SWFMovieData
