#include "swf/model/record_arena.h"

#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// The blocks are carved, aligned to their size, from one range of addresses reserved for the process (the
// system commits a page only once it is written): a piece's block is then its address rounded down, so
// that freeing a piece reads nothing of it, and a piece from the heap is told by its address alone.
constexpr size_t kRegionBytes = size_t(32) << 30;

// Read on every record made: the initial-exec model reaches them without a call (the library is loaded
// with the program, never opened later on its own).
thread_local RecordArena* t_arena __attribute__((tls_model("initial-exec"))) = nullptr;
thread_local int t_retiring __attribute__((tls_model("initial-exec"))) = 0;
std::atomic<size_t> g_blocks{0};

struct KeptBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;   // emptied by a deleted movie, their pages still held
    std::vector<void*> returned; // their pages given back to the system
    std::byte* next = nullptr;   // the region's room never used yet
};
// Never destroyed: a record may be freed by another object's destructor at exit.
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;
    return *kept;
}

// The start of the reserved range; zero before the first block is carved, or where the system refused it.
std::atomic<uintptr_t> g_regionBegin{0};

bool InRegion(const void* piece) {
    const uintptr_t begin = g_regionBegin.load(std::memory_order_relaxed);
    return begin != 0 && reinterpret_cast<uintptr_t>(piece) - begin < kRegionBytes;
}

// Called with the mutex of Kept held.
void ReserveRegion(KeptBlocks& kept) {
    static bool tried = false;
    if (tried)
        return;
    tried = true;
    void* at = mmap(nullptr, kRegionBytes + kBlockBytes, PROT_READ | PROT_WRITE,
                    MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (at == MAP_FAILED)
        return;
    const uintptr_t first = (reinterpret_cast<uintptr_t>(at) + kBlockBytes - 1) & ~uintptr_t(kBlockBytes - 1);
    kept.next = reinterpret_cast<std::byte*>(first);
    g_regionBegin.store(first, std::memory_order_relaxed);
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

#ifdef QUARNEL_ARENA_POISON
// Before each piece under the address checker: its size, to poison it when freed.
struct alignas(8) RecordArena::Header {
    size_t bytes;
};
constexpr size_t kHeaderBytes = sizeof(RecordArena::Header);
#else
struct RecordArena::Header {};
constexpr size_t kHeaderBytes = 0;
#endif

namespace {

RecordArena::Block* BlockOf(void* piece) {
    return reinterpret_cast<RecordArena::Block*>(reinterpret_cast<uintptr_t>(piece) & ~uintptr_t(kBlockBytes - 1));
}

void FreeBlock(RecordArena::Block* block) noexcept {
    g_blocks.fetch_sub(1, std::memory_order_relaxed);
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    try {
        if (t_retiring > 0 && kept.blocks.size() < kBlocksKept) {
            kept.blocks.push_back(block);
            Poison(block, kBlockBytes);
            return;
        }
        if (kept.returned.size() == kept.returned.capacity())
            kept.returned.reserve(std::max<size_t>(64, 2 * kept.returned.size()));
    } catch (const std::bad_alloc&) {
        // No room to note the block: its pages go back, its addresses stay unused.
    }
    madvise(block, kBlockBytes, MADV_DONTNEED);
    Poison(block, kBlockBytes);
    if (kept.returned.size() < kept.returned.capacity())
        kept.returned.push_back(block);
}

// A fresh block, or null where the region is full or could not be reserved.
void* NewBlock() {
    KeptBlocks& kept = Kept();
    const std::lock_guard lock(kept.mutex);
    void* block = nullptr;
    if (!kept.blocks.empty()) {
        block = kept.blocks.back();
        kept.blocks.pop_back();
    } else if (!kept.returned.empty()) {
        block = kept.returned.back();
        kept.returned.pop_back();
    } else {
        ReserveRegion(kept);
        if (!kept.next || kept.next == reinterpret_cast<std::byte*>(g_regionBegin.load() + kRegionBytes))
            return nullptr;
        block = kept.next;
        kept.next += kBlockBytes;
    }
    Unpoison(block, kBlockBytes);
    return block;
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

bool RecordArena::StartBlock(Lane& lane) {
    void* room = NewBlock();
    if (!room)
        return false;
    auto* block = new (room) Block;
    g_blocks.fetch_add(1, std::memory_order_relaxed);
    Release(lane);
    block->lane = &lane;
    lane.block = block;
    lane.next = reinterpret_cast<std::byte*>(block + 1);
    lane.end = reinterpret_cast<std::byte*>(block) + kBlockBytes;
    Poison(lane.next, size_t(lane.end - lane.next));
    return true;
}

void* RecordArena::Take(size_t bytes, Lane& lane) {
    const size_t need = kHeaderBytes + ((bytes + 7) & ~size_t(7));
    if (size_t(lane.end - lane.next) < need) [[unlikely]]
        return TakeFromNewBlock(bytes, lane);
    std::byte* at = lane.next;
    Unpoison(at, need);
    lane.next += need;
    lane.last = at;
#ifdef QUARNEL_ARENA_POISON
    reinterpret_cast<Header*>(at)->bytes = bytes;
#endif
    ++lane.block->live;
    return at + kHeaderBytes;
}

// Apart from Take, so that taking from the block being filled needs no registers saved.
void* RecordArena::TakeFromNewBlock(size_t bytes, Lane& lane) {
    if (!StartBlock(lane))
        return AllocateFromHeap(bytes);
    return Take(bytes, lane);
}

void* RecordArena::Allocate(size_t bytes, RecordLane lane) {
    if (RecordArena* arena = t_arena; arena && bytes <= kLargestPiece)
        return Take(bytes, arena->m_lanes[size_t(lane)]);
    return AllocateFromHeap(bytes);
}

void* RecordArena::AllocateFromHeap(size_t bytes) {
    return ::operator new(bytes);
}

void RecordArena::Free(void* piece) noexcept {
    if (!InRegion(piece)) {
        ::operator delete(piece); // from the heap, or null
        return;
    }
    Block* block = BlockOf(piece);
    std::byte* at = static_cast<std::byte*>(piece) - kHeaderBytes;
#ifdef QUARNEL_ARENA_POISON
    Poison(at, kHeaderBytes + reinterpret_cast<Header*>(at)->bytes); // a second free of the piece is caught too
#endif
    // A piece freed right after it was taken (a tag read and dropped) gives its room back at once.
    if (Lane* lane = block->lane; lane && lane->last == at) {
        lane->next = at;
        lane->last = nullptr;
    }
    if (--block->live == 0)
        FreeBlock(block);
}

} // namespace SWFMovieData
