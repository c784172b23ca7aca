/*
 * Works out the starting values of a text edit and which of them the user changed. The constructor
 * fills the start values from the text element, and Apply compares the shown values with them to
 * build the result. The start values are not altered after construction.
 */
#include "editor/library/modify_text_core.h"

#include "model/text_element.h"
#include "model/text_run.h"

#include <algorithm>
#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The form of std::equal with both ends makes texts of different length unequal without
    // reading past the shorter one. Taking unsigned char keeps the argument of tolower in its
    // valid range.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Only ever sets changed, never clears it, so one flag can collect several calls.
template <typename T> void Take(T& into, const T& shown, const T& start, bool& changed) {
    if (shown != start) {
        into = shown;
        changed = true;
    }
}

} // namespace

CModifyTextCore::CModifyTextCore(const CTextElement* text) {
    if (text && !text->m_runs.empty()) {
        const CTextRun& first = *text->m_runs.front();
        for (const auto& run : text->m_runs)
            m_start.text += run->GetCharacterText();
        m_start.fontName = first.GetFontName();
        m_start.size = first.m_fontSize;
        if (text->m_textType == TextType::Dynamic) {
            m_start.colour = text->m_colour;
            m_start.weight = text->m_fontWeight;
            m_start.italic = text->m_italic;
            m_start.alignment = text->m_alignment;
        } else {
            m_start.colour = first.m_colour;
            m_start.weight = first.m_fontWeight;
            m_start.italic = first.m_italic;
            m_start.alignment = first.m_alignment;
        }
    }
    // Before Apply, or after a cancel, the result equals the start.
    m_result = m_start;
}

void CModifyTextCore::Apply(const EditTextResult& shown) {
    // Starts afresh each time, so a second Apply does not build on the first.
    m_result = m_start;
    m_changed = false;
    Take(m_result.text, shown.text, m_start.text, m_changed);
    if (!SameIgnoringCase(shown.fontName, m_start.fontName)) {
        m_result.fontName = shown.fontName;
        m_changed = true;
    }
    Take(m_result.size, shown.size, m_start.size, m_changed);
    Take(m_result.colour, shown.colour, m_start.colour, m_changed);
    Take(m_result.weight, shown.weight, m_start.weight, m_changed);
    Take(m_result.italic, shown.italic, m_start.italic, m_changed);
    Take(m_result.alignment, shown.alignment, m_start.alignment, m_changed);
    // A change in any field triggers the cut: "one\rtwo" with just a new size becomes "one". With
    // nothing changed the text keeps all its lines.
    if (m_changed)
        if (const size_t cr = m_result.text.find('\r'); cr != std::string::npos)
            m_result.text.erase(cr);
}
