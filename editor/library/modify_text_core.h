#pragma once

#include <cstdint>
#include <string>

class CTextElement;

// What Edit Text hands back: the characters and the main format of a text.
struct EditTextResult {
    std::string text;
    std::string fontName;
    int32_t size = 10;
    int32_t colour = 0;
    int32_t weight = 400; // 700 bold
    int32_t italic = 0;
    int32_t alignment = 1; // 1 left, 2 centre, 4 right

    bool operator==(const EditTextResult&) const = default;
};

// The Edit Text dialog's rules without a window: the values it starts with, and the result with its
// changed flag after OK.
class CModifyTextCore {
public:
    // The text of all runs joined, the first run's font and size, and colour, weight, italic and
    // alignment from the element for a dynamic text, else from its first run. A text without runs starts
    // from the defaults.
    explicit CModifyTextCore(const CTextElement* text);

    const EditTextResult& GetStart() const { return m_start; }
    // OK with the values the dialog shows: each that differs from the start is taken (the font name
    // compared without regard to case) and sets the changed flag; a changed text is cut before its first
    // carriage return.
    void Apply(const EditTextResult& shown);
    const EditTextResult& GetResult() const { return m_result; }
    bool IsChanged() const { return m_changed; }

private:
    EditTextResult m_start;
    EditTextResult m_result;
    bool m_changed = false;
};
