/*
 * Rearranges a list of pieces by first working out a sequence of source indices and then moving
 * the pieces into a new list in that sequence. The random order draws its indices through repeated
 * slot picks that share one table of taken flags. Lists of fewer than two pieces and unlisted
 * order values return early, untouched.
 */
#include "effects/effects/piece_order.h"

#include <algorithm>
#include <chrono>
#include <random>

size_t PickFreeSlot(std::vector<bool>& taken) {
    const size_t n = taken.size();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    // Seeded anew on each call, so calls within one millisecond draw the same start; the walk
    // below keeps their slots distinct. The modulo needs a non-empty table.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(ticks));
    size_t slot = size_t(generator()) % n;
    for (size_t tries = 0; tries < n && taken[slot]; ++tries)
        slot = (slot + 1) % n;
    taken[slot] = true;
    return slot;
}

void OrderPieces(InstanceList& pieces, int order) {
    const size_t n = pieces.size();
    if (n < 2)
        return;
    // Filled by position (never grown) in the order the pieces take.
    std::vector<size_t> sequence(n);
    size_t filled = 0;
    auto put = [&](size_t k) {
        if (filled < n)
            sequence[filled++] = k;
    };
    switch (PieceOrder(order)) {
    case PieceOrder::Reverse:
        for (size_t k = n; k-- > 0;)
            put(k);
        break;
    case PieceOrder::OutsideIn:
        for (size_t lo = 0, hi = n - 1; lo <= hi; ++lo, --hi) {
            put(lo);
            // The middle of an odd count is met by both ends at once and must go in once.
            if (lo != hi)
                put(hi);
            if (hi == 0)
                break;
        }
        break;
    case PieceOrder::CentreOut:
        if (n % 2 == 1) {
            const size_t m = (n - 1) / 2;
            put(m);
            // For n = 5, m is 2 and the sequence 2, 3, 1, 4, 0.
            for (size_t d = 1; d <= m; ++d) {
                put(m + d);
                put(m - d);
            }
        } else {
            const size_t m = n / 2;
            put(m);
            for (size_t d = 1; d <= m; ++d) {
                put(m - d);
                // An even count has one piece fewer on the right: n = 4 gives 2, 1, 3, 0, and
                // index 4 is skipped.
                if (m + d < n)
                    put(m + d);
            }
        }
        break;
    case PieceOrder::Random: {
        std::vector<bool> taken(n, false);
        for (size_t k = 0; k < n; ++k)
            put(n - 1 - PickFreeSlot(taken)); // slots of the reversed list
        break;
    }
    default:
        return;
    }
    InstanceList reordered;
    reordered.reserve(n);
    // Each index must occur exactly once, since its piece is moved out of the old list.
    for (size_t k : sequence)
        reordered.push_back(std::move(pieces[k]));
    pieces = std::move(reordered);
}
