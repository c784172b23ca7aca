/*
 * Keeps the typed button texts and links in an XML file in the user's configuration folder. The
 * file is first created with two empty lists, then loaded as a document from which the in-memory
 * lists are filled. New items are appended to such a document, and writing it back to disk is left
 * to the caller. Filling finds the lists by name while appending finds them by position, so the
 * two agree only while Texts stands before Links.
 */
#include "templates/navigator/navigator_history.h"
#include "templates/navigator/navigator_strings.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/xml.h"

#include <algorithm>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool Named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && quarnel::EqualsNoCase(node.name(), name);
}

// Gives back the node itself when it is already an element, so callers pass first_child() or
// next_sibling(). Comments and stray text between elements are skipped, and the null node at the
// end stops the callers' loops.
pugi::xml_node NextElement(pugi::xml_node node) {
    while (node && node.type() != pugi::node_element)
        node = node.next_sibling();
    return node;
}

// The items of one list, up to the first element of another name.
void FillList(const pugi::xml_node& list, std::vector<std::string>& entries) {
    for (pugi::xml_node item = NextElement(list.first_child()); item; item = NextElement(item.next_sibling())) {
        if (!Named(item, "item"))
            break;
        entries.push_back(quarnel::XmlText(item));
    }
}

// Line feeds stored as carriage return and line feed, as a text-mode write leaves them.
std::string WithCrLf(std::string_view text) {
    // Expects bare line feeds: "a\nb" grows from 3 to 4 bytes, but a pair already stored as "\r\n"
    // would come out as "\r\r\n".
    std::string stored;
    for (const char c : text) {
        if (c == '\n')
            stored += '\r';
        stored += c;
    }
    return stored;
}

} // namespace

fs::path GetHistoryFolder() {
    // The user's own copy: the plug-in's folder may not be written to.
    return quarnel::ConfigFolder() / "Templates" / "Navigator";
}

fs::path GetHistoryPath() {
    return GetHistoryFolder() / NavigatorStrings::kHistoryFile;
}

int EnsureHistoryFile(const fs::path& folder) {
    const fs::path path = folder / NavigatorStrings::kHistoryFile;
    // symlink_status does not follow links, so even a link whose target is gone counts as an
    // existing file and is not replaced.
    std::error_code ec;
    if (fs::exists(fs::symlink_status(path, ec)))
        return 1;
    try {
        fs::create_directories(folder, ec);
        quarnel::WriteFileAtomically(path, WithCrLf(NavigatorStrings::kEmptyHistory));
    } catch (const std::exception&) {
        // Reported when a dialog finds no history.
    }
    return 1;
}

std::unique_ptr<pugi::xml_document> LoadHistoryDocument(const fs::path& path) {
    auto document = std::make_unique<pugi::xml_document>();
    const quarnel::XmlLoadResult loaded = quarnel::LoadXmlFile(*document, path);
    if (!loaded) {
        quarnel::ShowMessage(loaded.message, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                             NavigatorStrings::kCaption);
        return nullptr;
    }
    return document;
}

// Entries are added behind whatever the lists already hold. An element that is neither Texts nor
// Links ends the walk, so a list behind it is not read.
void FillHistoryLists(const pugi::xml_document& document, HistoryLists& lists) {
    const pugi::xml_node root = document.document_element();
    if (!Named(root, "DropList"))
        return;
    for (pugi::xml_node child = NextElement(root.first_child()); child; child = NextElement(child.next_sibling())) {
        if (Named(child, "Texts"))
            FillList(child, lists.texts);
        else if (Named(child, "Links"))
            FillList(child, lists.links);
        else
            break;
    }
}

bool AddHistoryItem(pugi::xml_document& document, int which, const std::string& value) {
    const pugi::xml_node root = document.document_element();
    if (!root || which < 0)
        return false;
    pugi::xml_node target = NextElement(root.first_child());
    // For which = 1 the loop steps once, from the first child element to the second.
    for (int k = 0; k < which && target; ++k)
        target = NextElement(target.next_sibling());
    if (!target)
        return false;
    // The value goes in as plain character data; pugixml escapes characters such as & and < when
    // the document is saved.
    target.append_child("item").append_child(pugi::node_pcdata).set_value(value.c_str());
    return true;
}

size_t FindListEntry(const std::vector<std::string>& list, std::string_view value) {
    return size_t(std::find(list.begin(), list.end(), value) - list.begin());
}

std::string GetListValue(const std::vector<std::string>& list, std::string_view value) {
    const size_t at = FindListEntry(list, value);
    return at < list.size() ? list[at] : std::string();
}
