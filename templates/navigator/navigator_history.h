#pragma once

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The typing history: the button texts and links typed in earlier runs, one file for every style in the
// user's configuration folder, offered again by the button dialogs.

// The folder of the user's History.xml.
std::filesystem::path GetHistoryFolder();
// That folder's History.xml.
std::filesystem::path GetHistoryPath();
// Creates History.xml in the folder with its empty lists when no file of that name is there; an existing
// file is never rewritten. Always 1: a file that cannot be made shows up later as a missing history.
int EnsureHistoryFile(const std::filesystem::path& folder);

// The history's document; after a message with the parser's reason, nothing.
std::unique_ptr<pugi::xml_document> LoadHistoryDocument(const std::filesystem::path& path);

struct HistoryLists {
    std::vector<std::string> texts, links;
};
// The texts and links of a DropList document, each list ending at its first element that is not an item.
void FillHistoryLists(const pugi::xml_document& document, HistoryLists& lists);
// Appends one item to the root's first (0, texts) or second (1, links) child element; false, recording
// nothing, when the document has no such child.
bool AddHistoryItem(pugi::xml_document& document, int which, const std::string& value);

// The position of the first entry equal to the value (bytes and case), or the number of entries.
size_t FindListEntry(const std::vector<std::string>& list, std::string_view value);
// That entry's text; empty when the list has none.
std::string GetListValue(const std::vector<std::string>& list, std::string_view value);
