#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Handler headers of button conditions and clip events.
namespace scriptlens {

// The name of a key code of a keyPress event ("<Left>", "<Enter>" ...), or the code's own character,
// escaped for a double-quoted literal; empty for code 0.
std::string KeyName(uint8_t code);

// The events of one button condition, comma-separated: every set transition (flags byte 1, bits 7 to 0,
// then the over-down-to-idle bit 0 of byte 2), each name once, then the key press of byte 2 (its upper
// seven bits). Empty when no condition is set.
std::string ButtonConditionText(uint8_t flags1, uint8_t flags2);

// The handler headers of one clip event record, each without its closing "){": an "onClipEvent(" header
// for each clip event set (a clip handler names one event), and one "on(" header listing every
// button-style event set. `flags3` is 0 before SWF 6; `key` is the keyPress record's key code.
std::vector<std::string> ClipEventHeaders(uint8_t flags1, uint8_t flags2, uint8_t flags3, uint8_t key);

// The keyPress flag of a clip event record (third flags byte, bit 1).
constexpr bool ClipEventHasKeyPress(uint8_t flags3) {
    return (flags3 & 0x02) != 0;
}

} // namespace scriptlens
