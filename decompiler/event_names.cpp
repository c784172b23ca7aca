#include "decompiler/event_names.h"

#include <algorithm>

namespace scriptlens {

namespace {

// Indexed directly by key code, 0 to 32. Entry 0 is null and must not reach a std::string; KeyName
// returns before the lookup for that code.
constexpr const char* kKeyNames[33] = {
    nullptr, "<Left>",   "<Right>", "<Home>", "<End>",   "<Insert>", "<Delete>", "BEL",      "<Backspace>",
    "HT",    "LF",       "VT",      "FF",     "<Enter>", "<Up>",     "<Down>",   "<PageUp>", "<PageDown>",
    "<Tab>", "<Escape>", "DC4",     "NAK",    "SYN",     "ETB",      "CAN",      "EM",       "SUB",
    "ESC",   "FS",       "GS",      "RS",     "US",      "<Space>",
};

void AddOnce(std::vector<std::string>& names, const char* name) {
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.emplace_back(name);
}

std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        if (!text.empty())
            text += ", ";
        text += name;
    }
    return text;
}

std::string KeyPressText(uint8_t code) {
    return "keyPress \"" + KeyName(code) + "\"";
}

} // namespace

std::string KeyName(uint8_t code) {
    // Only the low seven bits count, so 0x8D gives 13 and reads "<Enter>".
    code &= 0x7F;
    if (code == 0)
        return {};
    if (code <= 32)
        return kKeyNames[code];
    if (code == 127)
        return "DEL";
    // A bare quote or backslash would break the quoted literal that KeyPressText puts around the
    // name.
    if (code == '"' || code == '\\')
        return std::string{'\\', static_cast<char>(code)};
    return std::string(1, static_cast<char>(code));
}

std::string ButtonConditionText(uint8_t flags1, uint8_t flags2) {
    // Byte 1 from bit 7: idle to over-down, out-down to idle, out-down to over-down, over-down to out-down,
    // over-down to over-up, over-up to over-down, over-up to idle, idle to over-up.
    static constexpr const char* kTransitions[8] = {"dragOver", "releaseOutside", "dragOver", "dragOut",
                                                    "release",  "press",          "rollOut",  "rollOver"};
    std::vector<std::string> names;
    // The table runs from bit 7 down, hence the index 7 - bit. Bits 7 and 5 share a name: flags1
    // 0xA0 gives a single "dragOver".
    for (int bit = 7; bit >= 0; --bit)
        if (flags1 & (1 << bit))
            AddOnce(names, kTransitions[7 - bit]);
    if (flags2 & 0x01) // over-down to idle: a drag out of a button tracked as a menu item
        AddOnce(names, "dragOut");
    // Bit 0 is shifted out, having been handled above. For example, flags2 0x1B adds "dragOut" and
    // then key 13, "<Enter>".
    const uint8_t key = flags2 >> 1;
    if (key)
        names.push_back(KeyPressText(key));
    return Join(names);
}

std::vector<std::string> ClipEventHeaders(uint8_t flags1, uint8_t flags2, uint8_t flags3, uint8_t key) {
    struct Event {
        uint8_t byte;
        uint8_t bit;
        const char* name;
        bool clipEvent; // an onClipEvent event, else one of on()
    };
    static constexpr Event kEvents[] = {
        {1, 7, "keyUp", true},      {1, 6, "keyDown", true},   {1, 5, "mouseUp", true},
        {1, 4, "mouseDown", true},  {1, 3, "mouseMove", true}, {1, 2, "unload", true},
        {1, 1, "enterFrame", true}, {1, 0, "load", true},      {2, 7, "dragOver", false},
        {2, 6, "rollOut", false},   {2, 5, "rollOver", false}, {2, 4, "releaseOutside", false},
        {2, 3, "release", false},   {2, 2, "press", false},    {2, 1, "initialize", true},
        {2, 0, "data", true},       {3, 2, "construct", true}, {3, 1, "keyPress", false},
        {3, 0, "dragOut", false},
    };
    // The leading zero lets the byte numbers 1 to 3 in the table serve as indexes.
    const uint8_t bytes[4] = {0, flags1, flags2, flags3};
    std::vector<std::string> headers;
    std::vector<std::string> buttonEvents;
    size_t buttonHeader = SIZE_MAX;
    for (const auto& event : kEvents) {
        if (!(bytes[event.byte] & (1 << event.bit)))
            continue;
        if (event.clipEvent) {
            headers.push_back(std::string("onClipEvent(") + event.name);
            continue;
        }
        if (event.byte == 3 && event.bit == 1) {
            // A key press without a key code adds no event; if it was the only flag set, the
            // result is empty.
            if ((key & 0x7F) == 0)
                continue;
            buttonEvents.push_back(KeyPressText(key));
        } else {
            buttonEvents.emplace_back(event.name);
        }
        // The first button event reserves a slot, which is filled after the loop when all names
        // are known. With flags1 0x01 and flags2 0x0D the headers are "onClipEvent(load",
        // "on(release, press" and "onClipEvent(data", in that order.
        if (buttonHeader == SIZE_MAX) {
            buttonHeader = headers.size();
            headers.emplace_back();
        }
    }
    if (buttonHeader != SIZE_MAX)
        headers[buttonHeader] = "on(" + Join(buttonEvents);
    return headers;
}

} // namespace scriptlens
