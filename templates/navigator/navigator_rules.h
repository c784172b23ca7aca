#pragma once

#include "templates/navigator/navigator_builder.h"
#include "templates/navigator/navigator_history.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The navigator wizard's rules without its windows: the button list page's rows and buttons, and the
// checks and history of the two button dialogs.

// Which of the list page's buttons are enabled (Add Info always is).
struct ButtonListStates {
    bool editInfo = false, remove = false, removeAll = false, moveUp = false, moveDown = false;
    bool operator==(const ButtonListStates&) const = default;
};

// The rows of the button list page and its one marked row (selected and focused).
class ButtonListModel {
public:
    int Count() const { return int(rows.size()); }
    // The marked row, -1 for none.
    int Selected() const { return selected; }
    void Mark(int row);
    void Unmark(int row);
    ButtonListStates UpdateButtons() const;

    // A row appended and marked (the add dialog's OK).
    void AddButton(const NavigatorButton& button);
    // The marked row's texts replaced (the edit dialog's OK); nothing without a marked row.
    void EditButton(const NavigatorButton& button);
    // The marked row deleted; the row that took its place is marked, or the new last row.
    void DeleteSelected();
    void DeleteAll();
    void MoveUp();
    void MoveDown();
    // Next: false with a message while the list is empty.
    bool Next() const;

    std::vector<NavigatorButton> rows;
    int selected = -1;
};

// OK of either button dialog up to the history: the typed text (put back trimmed, or emptied, when a
// check says so) and the typed link, checked against the limits; false with a message when the dialog
// stays open. The link that passes is the typed one without its surrounding blanks.
bool CheckButtonInput(std::string& text, const std::string& typedLink, int32_t maxTextLength, std::string& link);

// The checked values accepted: a text or link not yet in its list is added to it and appended to the
// history file; the values handed on to the page are the lists' entries (an empty link, or a target not
// among the choices, is handed on empty).
NavigatorButton AcceptButton(const std::filesystem::path& historyPath, HistoryLists& lists, const std::string& text,
                             const std::string& link, const std::string& target);

// The target choices in the order the sorted list shows them.
std::vector<std::string> SortedTargets();
// The entry the edit dialog selects for a row's target: the first one beginning with it (case ignored)
// from the second entry on; -1 for an empty target.
int TargetSelection(const std::vector<std::string>& sortedTargets, const std::string& target);
