#pragma once

#include "effects/effects/effect_state.h"

// The order in which the pieces of a broken-apart object start.
enum class PieceOrder : int { InOrder = 0, Reverse = 1, OutsideIn = 2, CentreOut = 3, Random = 4 };

// Reorders the pieces in place; every piece stays in the list once. Values outside 1..4 keep the order.
//   Reverse: last to first.  OutsideIn: p0, p(n−1), p1, p(n−2), ..., the middle of an odd count last.
//   CentreOut: from the middle outwards, right of the middle first for an odd count, the upper middle first
//   for an even one.  Random: the reversed list in slots picked at random.
void OrderPieces(InstanceList& pieces, int order);

// The slot of a random pick among n: the generator, seeded with the millisecond tick count, picks one; a
// slot already taken gives the next free one after it, cyclically. Marks the slot taken.
size_t PickFreeSlot(std::vector<bool>& taken);
