/*
 * Reads the snippet menu from XML into two structures: a tree of entries for display and a flat
 * list of snippets. AddChildren walks the elements and recurses through BuildSubMenu, while
 * AddMenuItem adds to both structures at once. The command id ties them together, as GetActionText
 * uses it to index the flat list.
 */
#include "editor/script/action_menu.h"

#include "editor/script/script_strings.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <strings.h>

namespace {

std::unique_ptr<CActionMenu> g_actionMenu;

// Menu and SubMenu match in any letter case, whereas RootMenu, Name and Action are looked up
// exactly.
bool IsNamed(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && ::strcasecmp(node.name(), name) == 0;
}

// The element's text content: its text and that of every element inside, in order.
std::string TextContent(const pugi::xml_node& element) {
    std::string text;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
        else if (node.type() == pugi::node_element)
            text += TextContent(node);
    }
    return text;
}

} // namespace

int CActionMenu::Load(const std::filesystem::path& path) {
    pugi::xml_document document;
    if (!quarnel::LoadXmlFile(document, path))
        return 0;
    const pugi::xml_node root = document.child("RootMenu");
    if (!root)
        return 0;
    // Entries are appended, so a second successful Load adds to the first and its ids carry on
    // from there.
    AddChildren(root, m_entries, true);
    return 1;
}

std::string CActionMenu::GetActionText(int commandId) const {
    if (commandId < 1 || commandId > static_cast<int>(m_items.size()))
        return {};
    // Ids start at 1 and the list at 0: id 1 is m_items[0].
    return m_items[static_cast<size_t>(commandId - 1)].m_action;
}

int CActionMenu::BuildSubMenu(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries) {
    return AddChildren(element, entries, false);
}

int CActionMenu::AddChildren(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries, bool topLevel) {
    int added = 0;
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        if (IsNamed(child, "Menu")) {
            added += AddMenuItem(child, entries);
        } else if (IsNamed(child, "SubMenu")) {
            ActionMenuEntry sub;
            const pugi::xml_node name = child.child("Name");
            // A sub-menu without a Name gets an empty text directly under the root, and kNoName
            // deeper down.
            sub.text = name ? TextContent(name) : topLevel ? std::string() : std::string(ScriptStrings::kNoName);
            // Filled before the next sibling is visited, which keeps the ids in document order.
            // Sub-menus themselves take no id and are not counted.
            added += BuildSubMenu(child, sub.entries);
            entries.push_back(std::move(sub));
        }
    }
    return added;
}

int CActionMenu::AddMenuItem(const pugi::xml_node& element, std::vector<ActionMenuEntry>& entries) {
    const pugi::xml_node name = element.child("Name");
    const pugi::xml_node action = element.child("Action");
    // Taken before the item is added: with two commands present, the new one gets index 2 and id
    // 3.
    const int count = static_cast<int>(m_items.size());
    ActionMenuEntry entry;
    entry.text = name ? TextContent(name) : std::string(ScriptStrings::kNoName);
    entry.commandId = count + 1;
    entries.push_back(std::move(entry));
    m_items.emplace_back(count, action ? TextContent(action) : std::string());
    return 1;
}

CActionMenu* GetActionMenu() {
    if (!g_actionMenu) {
        g_actionMenu = std::make_unique<CActionMenu>();
        // The result is not used: a failed load still leaves a menu object, and the file is not
        // tried again until DestroyActionMenu.
        g_actionMenu->Load(GetActionMenuPath());
    }
    return g_actionMenu.get();
}

// Pointers obtained from GetActionMenu before this call must not be used after it.
void DestroyActionMenu() {
    g_actionMenu.reset();
}

std::filesystem::path GetActionMenuPath() {
    return quarnel::ProgramFolder() / ScriptStrings::kEditConfigFolder / ScriptStrings::kActionMenuFile;
}
