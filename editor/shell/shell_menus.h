#pragma once

#include <wx/accel.h>

#include <functional>
#include <string_view>
#include <vector>

class wxMenu;
class wxMenuBar;

// The editor's menus, toolbar and keys: menu 128 of the main frame while no document is open, menu 129 of
// a movie document frame, menu 130 of a script frame, the document tabs' menu 619, the toolbar's buttons
// in order with their drop-downs, and the movie frame's tool keys (accelerator table 129).
namespace ShellMenus {

inline constexpr int kMainMenu = 128;
inline constexpr int kMovieMenu = 129;
inline constexpr int kTabMenu = 619;

// The File menu of each bar, for the recent-file list.
wxMenuBar* CreateMainMenuBar(wxMenu** fileMenu = nullptr);
wxMenuBar* CreateMovieMenuBar(wxMenu** fileMenu = nullptr);
// Menu 130 of a script frame: File, the frame's Edit and Script menus, View and Help.
wxMenuBar* CreateScriptMenuBar(wxMenu* edit, wxMenu* script, wxMenu** fileMenu = nullptr);
// The first submenu of menu 619 ("Tab"): "&New", "&Close", "&Save".
wxMenu* CreateTabMenu();

// A toolbar button: its command (0 for a separator), tooltip and control.
enum class ButtonKind {
    Plain,        // icon only
    SplitButton,  // icon and a drop-down
    SplitCaption, // icon, caption and a drop-down
    Caption,      // icon and caption
};
struct ToolbarButton {
    int id;
    std::string_view tooltip;
    ButtonKind kind;
};
// Toolbar 128 in order, separators between the groups.
const std::vector<ToolbarButton>& ToolbarButtons();
// The drop-down of a split button (the menu with the button's id); null for a button without one. The
// Undo and Redo buttons have their lists only once an undo list control is installed.
wxMenu* CreateDropDownMenu(int buttonId);
// The lists of the Undo and Redo buttons (controls 33237 and 33238) as a menu for the button; installed by
// the undo lists' own code. Returns the previous maker.
using UndoListMenuFactory = std::function<wxMenu*(int buttonId)>;
UndoListMenuFactory SetUndoListMenuFactory(UndoListMenuFactory factory);

// The tool keys of a movie document frame: key, command and the tools panel's button it presses (0 for
// none: the command does something else or nothing).
struct ToolKey {
    int key;
    int command;
    int button;
};
const std::vector<ToolKey>& ToolKeys();
// The frame's accelerators: the tool keys, and the shortcuts of the bar's items that are a letter alone or
// with Shift, which the desktop's menus do not take as shortcuts.
wxAcceleratorTable MovieFrameAccelerators(const wxMenuBar& bar);
// The ids the movie frame takes and does nothing with.
const std::vector<int>& InertFrameCommands();

// Commands that only a movie document frame answers, disabled while none is active.
const std::vector<int>& MovieFrameCommands();

} // namespace ShellMenus
