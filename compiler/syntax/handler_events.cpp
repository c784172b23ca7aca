/*
 * Translates between the event and key names of script text and the enum values or codes behind
 * them. Lookups by name scan small constant tables without regard to ASCII case, and a miss gives
 * nullopt or -1, not an error. Clip and button events sit in separate tables, because the button
 * lookup admits clip events only on request, and then only some of them.
 */
#include "compiler/syntax/handler_events.h"

namespace scriptloom {
namespace {

struct EventEntry {
    std::string_view name;
    HandlerEvent event;
};

constexpr EventEntry kClipEvents[] = {
    {"load", HandlerEvent::Load},
    {"unload", HandlerEvent::Unload},
    {"enterFrame", HandlerEvent::EnterFrame},
    {"mouseDown", HandlerEvent::MouseDown},
    {"mouseUp", HandlerEvent::MouseUp},
    {"mouseMove", HandlerEvent::MouseMove},
    {"keyDown", HandlerEvent::KeyDown},
    {"keyUp", HandlerEvent::KeyUp},
    {"data", HandlerEvent::Data},
    {"initialize", HandlerEvent::Initialize},
    {"construct", HandlerEvent::Construct},
};

constexpr EventEntry kButtonEvents[] = {
    {"press", HandlerEvent::Press},
    {"release", HandlerEvent::Release},
    {"releaseOutside", HandlerEvent::ReleaseOutside},
    {"rollOver", HandlerEvent::RollOver},
    {"rollOut", HandlerEvent::RollOut},
    {"dragOver", HandlerEvent::DragOver},
    {"dragOut", HandlerEvent::DragOut},
    {"keyPress", HandlerEvent::KeyPress},
};

// The clip events that on() takes in clip actions.
constexpr HandlerEvent kClipEventsOfOn[] = {HandlerEvent::KeyDown, HandlerEvent::KeyUp, HandlerEvent::MouseDown,
                                            HandlerEvent::MouseUp, HandlerEvent::MouseMove};

// Several names may share one code ("<Left>" and "left arrow" are both 1), so the table serves
// only the way from name to code.
struct KeyName {
    std::string_view name;
    int code;
};

// The names written in scripts, then the names of control characters and of the clip-key table that
// imported actions carry.
constexpr KeyName kKeys[] = {
    {"<Left>", 1},      {"<Right>", 2},   {"<Home>", 3},     {"<End>", 4},      {"<Insert>", 5},    {"<Delete>", 6},
    {"<Backspace>", 8}, {"<Enter>", 13},  {"<Up>", 14},      {"<Down>", 15},    {"<PageUp>", 16},   {"<PageDown>", 17},
    {"<Tab>", 18},      {"<Escape>", 19}, {"<Space>", 32},   {"BEL", 7},        {"HT", 9},          {"LF", 10},
    {"VT", 11},         {"FF", 12},       {"DC4", 20},       {"NAK", 21},       {"SYN", 22},        {"ETB", 23},
    {"CAN", 24},        {"EM", 25},       {"SUB", 26},       {"ESC", 27},       {"FS", 28},         {"GS", 29},
    {"RS", 30},         {"US", 31},       {"DEL", 127},      {"left arrow", 1}, {"right arrow", 2}, {"home", 3},
    {"end", 4},         {"insert", 5},    {"delete", 6},     {"backspace", 8},  {"enter", 13},      {"up arrow", 14},
    {"down arrow", 15}, {"page up", 16},  {"page down", 17}, {"tab", 18},       {"escape", 19},     {"space", 32},
};

// Folds just A to Z, by adding 32, so the result does not depend on the locale; other bytes must
// match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

template <size_t N> std::optional<HandlerEvent> Find(const EventEntry (&table)[N], std::string_view name) {
    for (const auto& e : table)
        if (EqualsNoCase(e.name, name))
            return e.event;
    return std::nullopt;
}

} // namespace

std::optional<HandlerEvent> ClipEventByName(std::string_view name) {
    return Find(kClipEvents, name);
}

// Button names are tried first, whatever the mode. With clipActions a clip event also has to be in
// kClipEventsOfOn: "keyDown" passes, while "load" is found in the table but still ends as nullopt.
std::optional<HandlerEvent> ButtonEventByName(std::string_view name, bool clipActions) {
    if (auto e = Find(kButtonEvents, name))
        return e;
    if (clipActions)
        if (auto e = Find(kClipEvents, name))
            for (HandlerEvent allowed : kClipEventsOfOn)
                if (*e == allowed)
                    return e;
    return std::nullopt;
}

int KeyCodeByName(std::string_view name) {
    // One character is not looked up in the table, so its case counts: "a" gives 97 and "A" gives
    // 65. Control characters and bytes from 127 up give -1.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        return c >= 32 && c < 127 ? c : -1;
    }
    for (const auto& k : kKeys)
        if (EqualsNoCase(k.name, name))
            return k.code;
    return -1;
}

// The view points into a constant table, so it stays valid for the whole run. It is empty for an
// event in neither table.
std::string_view EventName(HandlerEvent event) {
    for (const auto& e : kClipEvents)
        if (e.event == event)
            return e.name;
    for (const auto& e : kButtonEvents)
        if (e.event == event)
            return e.name;
    return {};
}

} // namespace scriptloom
