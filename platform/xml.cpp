/*
 * Loads and saves pugixml documents and reads or writes numbers in attributes. Loading a file
 * reads it whole and passes it to LoadXmlText, so both ways share one error format; failures come
 * back in the result, whereas saving lets exceptions through. Numbers go through the helpers of
 * platform/numbers.h.
 */
#include "platform/xml.h"

#include "platform/file_io.h"
#include "platform/numbers.h"

#include <algorithm>
#include <climits>
#include <sstream>

namespace quarnel {

XmlLoadResult LoadXmlText(pugi::xml_document& document, std::string_view text, std::string_view sourceName,
                          unsigned options) {
    pugi::xml_parse_result r = document.load_buffer(text.data(), text.size(), options);
    if (r)
        return {true, {}};
    // The offset counts bytes of UTF-8 input, which is what the program's files are.
    const size_t offset = std::min(static_cast<size_t>(std::max<std::ptrdiff_t>(r.offset, 0)), text.size());
    // Line and column are counted in the text before the error. In "a\n  </b>" with offset 6 there
    // is one newline, at 1, so the line is 2 and the column 1 + 6 - 2 = 5.
    const std::string_view before = text.substr(0, offset);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = 1 + offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    std::ostringstream msg;
    msg << "'" << sourceName << "' is not valid XML: " << r.description() << " at line " << line << ", column "
        << column << ".";
    return {false, msg.str()};
}

XmlLoadResult LoadXmlFile(pugi::xml_document& document, const std::filesystem::path& file, unsigned options) {
    std::string text;
    try {
        text = ReadWholeFile(file);
    } catch (const FileError& e) {
        // Leaves the document empty, not holding what an earlier load put there.
        document.reset();
        return {false, e.what()};
    }
    return LoadXmlText(document, text, file.string(), options);
}

void SaveXmlFile(const pugi::xml_document& document, const std::filesystem::path& file, const char* indent,
                 unsigned flags) {
    // Serialised completely in memory first, so the file is written from finished text in one
    // call.
    std::ostringstream out;
    document.save(out, indent, flags, pugi::encoding_utf8);
    WriteFileAtomically(file, out.str());
}

double XmlDouble(const pugi::xml_attribute& attribute, double def) {
    // pugixml returns an empty string, not null, for a missing attribute, so *v can be read either
    // way.
    const char* v = attribute.value();
    return (attribute && *v) ? LeadingDouble(v) : def;
}

int XmlInt(const pugi::xml_attribute& attribute, int def) {
    const char* v = attribute.value();
    if (!attribute || !*v)
        return def;
    // Limited before narrowing: 3000000000 becomes INT_MAX and does not wrap to a negative number.
    return static_cast<int>(std::clamp<long long>(LeadingInteger(v), INT_MIN, INT_MAX));
}

// Joins text and CDATA of the node and its descendants in document order, so <p>a<b>b</b>c</p>
// gives "abc"; comments and other node types add nothing.
std::string XmlText(const pugi::xml_node& node) {
    std::string text;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            text += child.value();
        else if (child.type() == pugi::node_element)
            text += XmlText(child);
    }
    return text;
}

// The attribute is a handle, so passing it by value still changes the document.
void SetXmlNumber(pugi::xml_attribute attribute, double value) {
    attribute.set_value(FormatNumber(value).c_str());
}

} // namespace quarnel
