#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The text of an INI file with the Windows profile rules: "[section]" headers, "key=value" lines,
// ';' comment lines; section and key names compare without case; blanks around names and values are
// dropped and a value wrapped in matching quotes loses them; the first section and the first key of a
// name win. Lines before the first header form the section "". Changes touch only the lines they
// concern: every other line, comment and blank line is written back byte for byte, with its line end
// and the byte-order mark; new lines take the line end of the file's first line.
namespace quarnel {

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);
    std::string Text() const;

    // The value when the key is present with a value; a line without '=' counts as a key without one.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string GetString(std::string_view section, std::string_view key, std::string_view def = {}) const;
    // As the Windows profile integer: a missing or empty value gives the default; otherwise blanks, a
    // sign, then decimal digits or "0x" and hexadecimal digits, up to the first other character (no
    // digits: 0), kept to 32 bits.
    int GetInt(std::string_view section, std::string_view key, int def) const;
    // The longest leading C-locale number of the value (0 when there is none); the default when missing.
    double GetDouble(std::string_view section, std::string_view key, double def) const;

    bool HasSection(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    // Section names in file order without repeats (the section "" is left out); key names of the first
    // section of that name, as written.
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(std::string_view section) const;

    // Replaces the value of the first such key (its name keeps its spelling), or adds the key after the
    // last key of the section, or adds the section at the end. Line breaks in the value become spaces,
    // since they would start new lines of the file. Throws std::invalid_argument for a section name
    // that is empty or holds ']' or a line break, and for a key name that is empty, holds '=' or a line
    // break, or begins with '[' or ';'.
    void SetString(std::string_view section, std::string_view key, std::string_view value);
    void SetInt(std::string_view section, std::string_view key, int value);
    // Removes the first such key (or every line of the first such section); false when there was none.
    bool RemoveKey(std::string_view section, std::string_view key);
    bool RemoveSection(std::string_view section);

private:
    enum class LineKind { Other, Section, Key };
    struct Line {
        std::string text; // as in the file, without the line end
        std::string eol;  // its own line end as read ("" for a last line without one, or a new line)
        LineKind kind = LineKind::Other;
        std::string folded; // folded section or key name
        bool hasValue = false;
        std::string value; // trimmed, quotes removed
    };

    static Line ParseLine(std::string text);
    Line NewLine(std::string text) const; // an added line, with the file's line end
    // [begin, end) of the lines of the first section of that name (begin is the header, or 0 for "").
    bool FindSection(std::string_view section, size_t& begin, size_t& end) const;
    const Line* FindKey(std::string_view section, std::string_view key, size_t* index = nullptr) const;

    std::vector<Line> m_lines;
    std::string m_eol = "\n";
    bool m_bom = false;
};

} // namespace quarnel
