#include "swf/model/record_arena.h"

#include <atomic>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QUARNEL_ARENA_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUARNEL_ARENA_POISON 1
#endif
#endif

#ifdef QUARNEL_ARENA_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace SWFMovieData {

namespace {

constexpr size_t kBlockBytes = size_t(64) << 10;
// Larger pieces (the points of a big shape) come from the heap, so that a block wastes little at its end.
constexpr size_t kLargestPiece = size_t(8) << 10;

// Blocks a deleted movie emptied, up to this many (16 MiB), wait for the next arena.
constexpr size_t kBlocksKept = 256;

thread_local RecordArena* t_arena = nullptr;
thread_local int t_retiring = 0;
std::atomic<size_t> g_blocks{0};

struct KeptBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;
};
// Never destroyed: a record may be freed by another object's destructor at exit.
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// Under the address checker a freed piece, and the room not yet taken, are poisoned, so that a record
// read after its free is caught as on the heap.
void Poison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes) {
#ifdef QUARNEL_ARENA_POISON
    ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* at, [[maybe_unused]] size_t bytes) {
#ifdef QUARNEL_ARENA_POISON
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
}

} // namespace

// A block starts with its count of pieces not yet freed, plus one while a lane fills it.
struct alignas(8) RecordArena::Block {
    size_t live = 1;
    Lane* lane = nullptr; // the lane filling it; null once let go of
};

// Before each piece: its block, null for a piece from the heap.
struct alignas(8) RecordArena::Header {
    Block* block;
#ifdef QUARNEL_ARENA_POISON
    size_t bytes;
#endif
};

namespace {

void FreeBlock(RecordArena::Block* block) noexcept {
    g_blocks.fetch_sub(1, std::memory_order_relaxed);
    if (t_retiring > 0) {
        KeptBlocks& kept = Kept();
        const std::lock_guard lock(kept.mutex);
        if (kept.blocks.size() < kBlocksKept) {
            try {
                kept.blocks.push_back(block);
                Poison(block, kBlockBytes);
                return;
            } catch (const std::bad_alloc&) {
                // no room to note it: it goes back to the heap
            }
        }
    }
    Unpoison(block, kBlockBytes);
    ::operator delete(block);
}

void* NewBlock() {
    KeptBlocks& kept = Kept();
    {
        const std::lock_guard lock(kept.mutex);
        if (!kept.blocks.empty()) {
            void* block = kept.blocks.back();
            kept.blocks.pop_back();
            Unpoison(block, kBlockBytes);
            return block;
        }
    }
    return ::operator new(kBlockBytes);
}

} // namespace

RecordArena::~RecordArena() {
    Close();
}

void RecordArena::Close() noexcept {
    for (Lane& lane : m_lanes)
        Release(lane);
}

RecordArena::Retiring::Retiring() {
    ++t_retiring;
}

RecordArena::Retiring::~Retiring() {
    --t_retiring;
}

RecordArena::Scope::Scope(RecordArena& arena) : m_previous(t_arena) {
    t_arena = &arena;
}

RecordArena::Scope::~Scope() {
    t_arena = m_previous;
}

size_t RecordArena::BlocksInUse() {
    return g_blocks.load(std::memory_order_relaxed);
}

size_t RecordArena::BlocksKept() {
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    return kept.blocks.size();
}

void RecordArena::Release(Lane& lane) noexcept {
    if (!lane.block)
        return;
    lane.block->lane = nullptr;
    if (--lane.block->live == 0)
        FreeBlock(lane.block);
    lane = {};
}

void RecordArena::StartBlock(Lane& lane) {
    auto* block = new (NewBlock()) Block;
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    Release(lane);
    block->lane = &lane;
    lane.block = block;
    lane.next = reinterpret_cast<std::byte*>(block + 1);
    lane.end = reinterpret_cast<std::byte*>(block) + kBlockBytes;
    Poison(lane.next, size_t(lane.end - lane.next));
}

void* RecordArena::Take(size_t bytes, Lane& lane) {
    const size_t need = sizeof(Header) + ((bytes + 7) & ~size_t(7));
    if (size_t(lane.end - lane.next) < need)
        StartBlock(lane);
    auto* header = reinterpret_cast<Header*>(lane.next);
    Unpoison(header, need);
    lane.next += need;
    lane.last = header;
    header->block = lane.block;
#ifdef QUARNEL_ARENA_POISON
    header->bytes = bytes;
#endif
    ++lane.block->live;
    return header + 1;
}

void* RecordArena::Allocate(size_t bytes, RecordLane lane) {
    if (RecordArena* arena = t_arena; arena && bytes <= kLargestPiece)
        return arena->Take(bytes, arena->m_lanes[size_t(lane)]);
    return AllocateFromHeap(bytes);
}

void* RecordArena::AllocateFromHeap(size_t bytes) {
    auto* header = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
    header->block = nullptr;
    return header + 1;
}

void RecordArena::Free(void* piece) noexcept {
    if (!piece)
        return;
    Header* header = static_cast<Header*>(piece) - 1;
    Block* block = header->block;
    if (!block) {
        ::operator delete(header);
        return;
    }
#ifdef QUARNEL_ARENA_POISON
    Poison(header, sizeof(Header) + header->bytes); // a second free of the piece is caught too
#endif
    // A piece freed right after it was taken (a tag read and dropped) gives its room back at once.
    if (Lane* lane = block->lane; lane && lane->last == header) {
        lane->next = reinterpret_cast<std::byte*>(header);
        lane->last = nullptr;
    }
    if (--block->live == 0)
        FreeBlock(block);
}

} // namespace SWFMovieData
