/*
 * Holds INI text as a list of lines, each with its raw text beside the name and value parsed from
 * it. Parse splits the text and ParseLine classifies each piece; Text joins the raw texts and line
 * ends again. Lookups by name scan the list from the top through FindSection and FindKey, so there
 * is no index to keep in step with edits. An edit builds the new raw text and parses it again,
 * which keeps the parsed fields true to what will be written.
 */
#include "platform/ini_document.h"

#include "platform/numbers.h"
#include "platform/text.h"

#include <cstdint>
#include <stdexcept>

namespace quarnel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The result is a view into s, so it must not outlive the string behind s.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// Blanks alone count as empty. The section "" can therefore be read but not written through
// SetString.
void CheckSectionName(std::string_view section) {
    if (Trim(section).empty() || section.find(']') != std::string_view::npos || HasLineBreak(section))
        throw std::invalid_argument("Invalid INI section name '" + std::string(section) + "'");
}

void CheckKeyName(std::string_view key) {
    std::string_view k = Trim(key);
    // The first character is tested after trimming because SetString writes the trimmed key: " ;a"
    // would otherwise become a comment line.
    if (k.empty() || key.find('=') != std::string_view::npos || HasLineBreak(key) || k.front() == '[' ||
        k.front() == ';')
        throw std::invalid_argument("Invalid INI key name '" + std::string(key) + "'");
}

// The Windows profile integer rule (see GetInt).
int ProfileInteger(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    std::uint32_t value = 0;
    for (; i < s.size(); ++i) {
        unsigned digit;
        char c = s[i];
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * base + digit;
    }
    // Negation modulo 2^32: 5 becomes 4294967291, which the cast turns into -5.
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

} // namespace

IniDocument::Line IniDocument::ParseLine(std::string text) {
    Line line;
    // The text is moved first so that t views the line's own copy; folded and value are separate
    // strings.
    line.text = std::move(text);
    std::string_view t = Trim(line.text);
    if (t.empty() || t.front() == ';')
        return line;
    if (t.front() == '[') {
        // The last ']' closes the name, and what follows it is ignored: "[ Main ] ; x" names
        // "Main". Without a ']' the line falls through and is treated as a key.
        size_t close = t.rfind(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.folded = FoldCase(Trim(t.substr(1, close - 1)));
            return line;
        }
    }
    line.kind = LineKind::Key;
    // The first '=' splits, so "a=b=c" has the value "b=c". Without one, npos makes the whole line
    // the name.
    size_t eq = t.find('=');
    line.folded = FoldCase(Trim(t.substr(0, eq)));
    if (eq != std::string_view::npos) {
        std::string_view v = Trim(t.substr(eq + 1));
        // One pair of quotes is removed and blanks inside it stay. The size test keeps a lone
        // quote, which is both front and back, as it is.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        line.hasValue = true;
        line.value = std::string(v);
    }
    if (line.folded.empty())
        line.kind = LineKind::Other; // "=value" names nothing
    return line;
}

IniDocument::Line IniDocument::NewLine(std::string text) const {
    Line line = ParseLine(std::move(text));
    line.eol = m_eol;
    return line;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    if (text.substr(0, kBom.size()) == kBom) {
        doc.m_bom = true;
        text.remove_prefix(kBom.size());
    }
    // The first line end decides m_eol for added lines; text without a line break keeps the "\n"
    // default.
    size_t firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r')
        doc.m_eol = "\r\n";
    size_t pos = 0;
    // A final line end adds no empty line: "a\n" gives one line, while "a\nb" gives two, the
    // second with an empty eol. Text relies on this to give back the same bytes.
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        std::string_view raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        std::string eol;
        if (end != std::string_view::npos) {
            eol = "\n";
            if (!raw.empty() && raw.back() == '\r') {
                raw.remove_suffix(1);
                eol = "\r\n";
            }
        }
        doc.m_lines.push_back(ParseLine(std::string(raw)));
        doc.m_lines.back().eol = std::move(eol);
        if (end == std::string_view::npos)
            break;
        pos = end + 1;
    }
    return doc;
}

std::string IniDocument::Text() const {
    std::string out;
    if (m_bom)
        out += kBom;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        out += line.text;
        // A former last line without a line end gets the file's once lines follow it.
        const bool last = i + 1 == m_lines.size();
        out += (line.eol.empty() && !last) ? m_eol : line.eol;
    }
    return out;
}

// The range stops before the next header of any name. For "" it starts at 0, may be empty, and the
// result is always true. Lines under a later header of the same name are not searched.
bool IniDocument::FindSection(std::string_view section, size_t& begin, size_t& end) const {
    const std::string folded = FoldCase(Trim(section));
    size_t i = 0;
    if (folded.empty()) {
        begin = 0;
    } else {
        while (i < m_lines.size() && !(m_lines[i].kind == LineKind::Section && m_lines[i].folded == folded))
            ++i;
        if (i == m_lines.size())
            return false;
        begin = i++;
    }
    while (i < m_lines.size() && m_lines[i].kind != LineKind::Section)
        ++i;
    end = i;
    return true;
}

// The pointer goes stale once m_lines is changed; code that edits takes the index instead.
const IniDocument::Line* IniDocument::FindKey(std::string_view section, std::string_view key, size_t* index) const {
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return nullptr;
    const std::string folded = FoldCase(Trim(key));
    for (size_t i = begin; i < end; ++i) {
        if (m_lines[i].kind == LineKind::Key && m_lines[i].folded == folded) {
            if (index)
                *index = i;
            return &m_lines[i];
        }
    }
    return nullptr;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const {
    const Line* line = FindKey(section, key);
    // A key without '=' gives nothing here although HasKey finds it; "key=" gives an empty string.
    if (!line || !line->hasValue)
        return std::nullopt;
    return line->value;
}

std::string IniDocument::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    std::optional<std::string> v = Find(section, key);
    return v ? *v : std::string(def);
}

int IniDocument::GetInt(std::string_view section, std::string_view key, int def) const {
    std::optional<std::string> v = Find(section, key);
    if (!v || v->empty())
        return def;
    return ProfileInteger(*v);
}

double IniDocument::GetDouble(std::string_view section, std::string_view key, double def) const {
    std::optional<std::string> v = Find(section, key);
    return v ? LeadingDouble(*v) : def;
}

bool IniDocument::HasSection(std::string_view section) const {
    size_t begin, end;
    return FindSection(section, begin, end);
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const {
    return FindKey(section, key) != nullptr;
}

std::vector<std::string> IniDocument::Sections() const {
    std::vector<std::string> names;
    // Folded names already listed: "[Main]" followed by "[MAIN]" gives just "Main", the first
    // spelling.
    std::vector<std::string> seen;
    for (const Line& line : m_lines) {
        if (line.kind != LineKind::Section || line.folded.empty())
            continue;
        bool repeat = false;
        for (const std::string& s : seen)
            repeat = repeat || s == line.folded;
        if (repeat)
            continue;
        seen.push_back(line.folded);
        std::string_view t = Trim(line.text);
        names.emplace_back(Trim(t.substr(1, t.rfind(']') - 1)));
    }
    return names;
}

// Unlike Sections, this keeps repeats, and keys without '=' are listed too.
std::vector<std::string> IniDocument::Keys(std::string_view section) const {
    std::vector<std::string> names;
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return names;
    for (size_t i = begin; i < end; ++i) {
        if (m_lines[i].kind != LineKind::Key)
            continue;
        std::string_view t = Trim(m_lines[i].text);
        names.emplace_back(Trim(t.substr(0, t.find('='))));
    }
    return names;
}

void IniDocument::SetString(std::string_view section, std::string_view key, std::string_view value) {
    // Both checks come before any change, so a throw leaves the document as it was.
    CheckSectionName(section);
    CheckKeyName(key);
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';

    size_t index;
    if (FindKey(section, key, &index)) {
        Line& line = m_lines[index];
        std::string_view t = line.text;
        size_t indent = t.find_first_not_of(" \t");
        // A copy, since t views the text that the assignment below replaces. With the value "new",
        // "  Name = old" becomes "  Name=new".
        std::string name(Trim(Trim(t).substr(0, Trim(t).find('='))));
        // ParseLine returns an empty eol, so the old one is saved and put back.
        std::string eol = std::move(line.eol);
        line = ParseLine(std::string(t.substr(0, indent)) + name + "=" + clean);
        line.eol = std::move(eol);
        return;
    }
    Line added = NewLine(std::string(Trim(key)) + "=" + clean);
    size_t begin, end;
    if (FindSection(section, begin, end)) {
        // Starts right after the header and moves behind the last key, so blank lines and comments
        // that close the section stay below the new key. With the header at 4 and keys at 5 and 7,
        // the new line goes to 8.
        size_t at = begin + 1;
        for (size_t i = begin + 1; i < end; ++i)
            if (m_lines[i].kind == LineKind::Key)
                at = i + 1;
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(added));
        return;
    }
    // A blank line sets the new section apart unless the text is empty or already ends with one.
    if (!m_lines.empty() && !Trim(m_lines.back().text).empty())
        m_lines.push_back(NewLine(""));
    m_lines.push_back(NewLine("[" + std::string(Trim(section)) + "]"));
    m_lines.push_back(std::move(added));
}

void IniDocument::SetInt(std::string_view section, std::string_view key, int value) {
    SetString(section, key, std::to_string(value));
}

// A later key of the same name in the section becomes the visible one after this.
bool IniDocument::RemoveKey(std::string_view section, std::string_view key) {
    size_t index;
    if (!FindKey(section, key, &index))
        return false;
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool IniDocument::RemoveSection(std::string_view section) {
    // For "" the range would be the lines before the first header, so it is refused.
    if (Trim(section).empty())
        return false;
    size_t begin, end;
    if (!FindSection(section, begin, end))
        return false;
    // end is the next header, so comments standing directly above that header go too.
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(begin),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(end));
    return true;
}

} // namespace quarnel
