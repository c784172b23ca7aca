#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

// One command of the action menu: its 0-based place among the commands and its snippet.
class CActionMenuItem {
public:
    CActionMenuItem() = default;
    CActionMenuItem(int index, std::string action) : m_index(index), m_action(std::move(action)) {}
    CActionMenuItem(const CActionMenuItem&) = default;
    CActionMenuItem& operator=(const CActionMenuItem&) = default;
    virtual ~CActionMenuItem() = default;

    int m_index = 0;
    std::string m_action;
};

// An entry of the menu as it is shown: a command (its id) or a sub-menu (its entries).
struct ActionMenuEntry {
    std::string text;
    int commandId = 0; // 1..n for a command, 0 for a sub-menu
    std::vector<ActionMenuEntry> entries;
    bool IsSubMenu() const { return commandId == 0; }
};

// The process-wide menu of ready-made script snippets, read from "EditConfig/ActionMenu.xml": a RootMenu
// of Menu (Name, Action) and SubMenu (Name, then Menu and SubMenu) elements. Commands get the ids 1 to n
// in document order, depth first.
class CActionMenu {
public:
    // 1 when the file was read and its document element is RootMenu, else 0 (the menu keeps what it had).
    int Load(const std::filesystem::path& path);
    // The snippet of the command, empty for any id outside 1..n.
    std::string GetActionText(int commandId) const;

    const std::vector<ActionMenuEntry>& GetEntries() const { return m_entries; }
    const std::vector<CActionMenuItem>& GetItems() const { return m_items; }

    // The children of the element into the entries, recursively; the number of commands added.
    int BuildSubMenu(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries);
    // A Menu element as the next command; 1.
    int AddMenuItem(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries);

private:
    int AddChildren(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries, bool topLevel);

    std::vector<ActionMenuEntry> m_entries;
    std::vector<CActionMenuItem> m_items;
};

// The singleton, made and loaded from GetActionMenuPath on the first call; it is there even when the
// file could not be read (then empty or partly filled).
CActionMenu* GetActionMenu();
// Deletes the singleton; the next GetActionMenu makes it again.
void DestroyActionMenu();
// The program folder's "EditConfig/ActionMenu.xml".
std::filesystem::path GetActionMenuPath();
