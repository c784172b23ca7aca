#pragma once

#include <cstdint>
#include <string>

// The options of a Dynamic or HTML text as the text properties pane holds them: the text engine shows
// them there, and a text committed from the stage takes them.
struct TextPaneOptions {
    uint8_t selectable = 0, showBorder = 0, editable = 0;
    int32_t lineType = 0; // 0 Single Line, 1 Multiline, 2 Multiline no wrap, 3 Password
    int32_t maxChars = 0;
    std::string variableName;
};
