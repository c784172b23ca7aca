#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <string_view>

// pugixml with what every reader and writer of the program's XML files repeats: a load that says where
// a file is broken, a save that never destroys the old file, and numbers in the C locale (pugixml's
// own double conversions follow the user's locale).
namespace quarnel {

struct XmlLoadResult {
    bool ok = false;
    std::string message; // names the file, the fault and its line and column; empty when ok
    explicit operator bool() const { return ok; }
};

XmlLoadResult LoadXmlFile(pugi::xml_document& document, const std::filesystem::path& file,
                          unsigned options = pugi::parse_default);
// sourceName stands for the file in the message.
XmlLoadResult LoadXmlText(pugi::xml_document& document, std::string_view text, std::string_view sourceName,
                          unsigned options = pugi::parse_default);

// Writes the document as UTF-8 through WriteFileAtomically; throws FileError.
void SaveXmlFile(const pugi::xml_document& document, const std::filesystem::path& file, const char* indent = "\t",
                 unsigned flags = pugi::format_default);

// The attribute's number in the C locale as atof/atoi read it (the longest leading number, 0 when
// there is none); the default when the attribute is missing or empty.
double XmlDouble(const pugi::xml_attribute& attribute, double def = 0);
int XmlInt(const pugi::xml_attribute& attribute, int def = 0);
// The whole text content of an element: its text and CDATA parts, those of its child elements too, in
// document order.
std::string XmlText(const pugi::xml_node& node);
// Writes the number in the C locale's shortest form ("0.5").
void SetXmlNumber(pugi::xml_attribute attribute, double value);

} // namespace quarnel
