#pragma once

#include <memory>
#include <string>

class CActionMenu;
class wxMenu;
class wxPoint;
class wxWindow;

// The action menu as a popup: its commands under their ids 1 to n, its sub-menus as popups.
std::unique_ptr<wxMenu> CreateActionMenuPopup(const CActionMenu& menu);
// Shows the process-wide action menu at the point of the window (client coordinates) and gives the
// snippet of the command chosen; empty when none was.
std::string ChooseActionSnippet(wxWindow* window, const wxPoint& point);
