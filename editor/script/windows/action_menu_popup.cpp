/*
 * Builds a wxMenu from the action menu's entries, nested ones included, shows it at a point of a
 * window and turns the id picked there into that command's snippet.
 */
#include "editor/script/windows/action_menu_popup.h"

#include "editor/script/action_menu.h"

#include <wx/menu.h>
#include <wx/window.h>

namespace {

void AddEntries(wxMenu& menu, const std::vector<ActionMenuEntry>& entries) {
    for (const ActionMenuEntry& entry : entries) {
        if (entry.IsSubMenu()) {
            // AppendSubMenu hands the new menu to its parent, so the popup at the top owns the
            // whole tree.
            auto* sub = new wxMenu;
            AddEntries(*sub, entry.entries);
            menu.AppendSubMenu(sub, wxString::FromUTF8(entry.text));
        } else {
            menu.Append(entry.commandId, wxString::FromUTF8(entry.text));
        }
    }
}

} // namespace

std::unique_ptr<wxMenu> CreateActionMenuPopup(const CActionMenu& menu) {
    auto popup = std::make_unique<wxMenu>();
    AddEntries(*popup, menu.GetEntries());
    return popup;
}

std::string ChooseActionSnippet(wxWindow* window, const wxPoint& point) {
    CActionMenu* actions = GetActionMenu();
    if (!window || actions->GetItems().empty())
        return {};
    std::unique_ptr<wxMenu> popup = CreateActionMenuPopup(*actions);
    const int id = window->GetPopupMenuSelectionFromUser(*popup, point);
    // Dismissing the popup without a choice gives wxID_NONE, which must not be looked up as a
    // command.
    return id == wxID_NONE ? std::string() : actions->GetActionText(id);
}
