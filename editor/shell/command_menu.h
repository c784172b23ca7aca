#pragma once

// Menu items of commands named by their resource numbers, the names the program's rules use: the item's
// wx id is the command id of that number (CommandIds::Cmd), and a chosen or updated item reads back as its
// resource number.
#include "editor/shell/command_ids.h"

#include <wx/event.h>
#include <wx/menu.h>

inline wxMenuItem* AppendCommand(wxMenu& menu, int resourceId, const wxString& text, wxItemKind kind = wxITEM_NORMAL) {
    return menu.Append(CommandIds::Cmd(resourceId), text, wxEmptyString, kind);
}

inline int ResourceIdOf(const wxEvent& event) {
    return CommandIds::ResourceIdOf(event.GetId());
}

inline int ResourceIdOf(const wxMenuItem& item) {
    return CommandIds::ResourceIdOf(item.GetId());
}
