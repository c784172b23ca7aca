/*
 * Turns an operation id into a short caption and copies it into the caller's buffer. GetChronotip
 * checks the buffer, asks CaptionOf for the text and cuts it to fit; CaptionOf searches a constant
 * table whose order is checked at compile time. No state is kept between calls.
 */
#include "chronotip/chronotip.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

struct Caption {
    int id;
    std::string_view text;
};

// The operation ids the editing commands record, in id order. 0 is the state a document opened with.
constexpr Caption kCaptions[] = {
    {0, "Open"},
    {191, "Change Symbol Properties"},
    {192, "Draw"},
    {193, "Paste into Library"},
    {194, "Align"},
    {195, "Add Point"},
    {196, "Reshape"},
    {198, "Change Fill"},
    {199, "Edit Text"},
    {200, "Replace Content"},
    {201, "Delete"},
    {202, "Paste"},
    {203, "Convert to Symbol"},
    {204, "Group"},
    {205, "Move"},
    {206, "Add Layer"},
    {207, "Remove Frames"},
    {209, "Move Layers"},
    {211, "Change Layer"},
    {212, "Bring Forward"},
    {213, "Send Backward"},
    {214, "Bring to Front"},
    {215, "Send to Back"},
    {216, "Delete Library Item"},
    {217, "Import Pictures"},
    {218, "Break Apart"},
    {219, "Add Scene"},
    {220, "Delete Scene"},
    {221, "Rename Scene"},
    {222, "Move Scene"},
    {223, "New Symbol"},
    {224, "Transform"},
    {235, "Change Stroke"},
    {236, "Rename Library Item"},
    {237, "Rename Folder"},
    {238, "Edit Symbol"},
    {240, "Change Current Layer"},
    {243, "Change Movie Properties"},
    {244, "Change Frames"},
    {245, "Move Library Items"},
    {246, "Change Linkage"},
    {247, "Change Effect"},
    {248, "Change Library Item Properties"},
    {249, "Add Text"},
    {250, "Expand or Collapse Folder"},
    {251, "Move Effect"},
    {254, "Change Text Attributes"},
    {255, "Edit Actions"},
};

// The ids must rise strictly, so a duplicate fails the build just as a misplaced entry does.
constexpr bool InIdOrder() {
    for (size_t k = 1; k < std::size(kCaptions); ++k)
        if (kCaptions[k - 1].id >= kCaptions[k].id)
            return false;
    return true;
}
static_assert(InIdOrder(), "the lookup needs the captions in id order");

constexpr std::string_view kGeneralCaption = "Edit";

std::string_view CaptionOf(int id) {
    // Finds the first entry whose id is not below the wanted one, which may be a neighbour: 197
    // lands on 198. That is why the id is compared again before the text is used.
    auto it = std::lower_bound(std::begin(kCaptions), std::end(kCaptions), id,
                               [](const Caption& c, int wanted) { return c.id < wanted; });
    return it != std::end(kCaptions) && it->id == id ? it->text : kGeneralCaption;
}

} // namespace

int GetChronotip(int operationId, char* buffer, int bufferSize) {
    if (!buffer || bufferSize <= 0)
        return 0;
    std::string_view text = CaptionOf(operationId);
    // One byte is held back for the zero: a buffer of 7 leaves 6, so "Change Movie Properties"
    // becomes "Change". A buffer of 1 gets just the zero.
    size_t n = std::min(text.size(), static_cast<size_t>(bufferSize - 1));
    // Never end inside a multi-byte character.
    if (n < text.size())
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    // A string_view promises no zero after its text, so the zero is written separately.
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}
