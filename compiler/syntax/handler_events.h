#pragma once

#include "compiler/syntax/syntax_tree.h"

#include <optional>
#include <string_view>

namespace scriptloom {

// The event of onClipEvent(name). Names compare without case.
std::optional<HandlerEvent> ClipEventByName(std::string_view name);

// The event of on(name). Clip actions also take the key and mouse events of clips there (keyDown, keyUp,
// mouseDown, mouseUp, mouseMove), the form in which imported clip actions come back as text.
std::optional<HandlerEvent> ButtonEventByName(std::string_view name, bool clipActions);

// The key code of keyPress "name": a single character gives its own code (32 to 126); "<Left>" and the
// other bracketed names, and the control-character names that imported actions carry, give theirs.
// -1 for an unknown name.
int KeyCodeByName(std::string_view name);

// The spelling of an event in scripts ("enterFrame", "releaseOutside").
std::string_view EventName(HandlerEvent event);

} // namespace scriptloom
