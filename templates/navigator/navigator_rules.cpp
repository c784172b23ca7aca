/*
 * Decides how the wizard's button list and button dialogs behave, reaching the user only through
 * message boxes. ButtonListModel keeps the rows and one marked index; adding, moving or removing
 * rows also sets the mark again, and UpdateButtons derives the enabled buttons from the two. On a
 * dialog's OK, CheckButtonInput has to pass first; AcceptButton then records the values and
 * returns the button that goes into the model.
 */
#include "templates/navigator/navigator_rules.h"
#include "templates/navigator/navigator_strings.h"

#include "platform/message_sink.h"
#include "platform/xml.h"
#include "templates/common/action_text.h"
#include "templates/common/text_limits.h"

#include <algorithm>
#include <utility>

namespace Text = NavigatorStrings;

namespace {

void Inform(const std::string& text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Info, quarnel::MessageButtons::Ok, Text::kCaption);
}

// When formatting yields nothing the bare pattern is shown, placeholder included, so the user
// still gets a message.
std::string WithNumber(const char* pattern, int value) {
    return FormatActionText(pattern, {value}).value_or(pattern);
}

} // namespace

// ---- the button list

void ButtonListModel::Mark(int row) {
    // With three rows, 2 is kept while 3 and -1 both become -1, so callers may pass an index just
    // outside the list.
    selected = row >= 0 && row < Count() ? row : -1;
}

void ButtonListModel::Unmark(int row) {
    if (row == selected)
        selected = -1;
}

ButtonListStates ButtonListModel::UpdateButtons() const {
    ButtonListStates states;
    const int count = Count(), sel = selected;
    states.removeAll = count > 0;
    // Of three rows, the first can only move down, the last only up and the middle one both ways;
    // a single row can do neither.
    if (count > 0 && sel != -1) {
        states.remove = states.editInfo = true;
        states.moveUp = sel > 0;
        states.moveDown = sel < count - 1;
    }
    return states;
}

void ButtonListModel::AddButton(const NavigatorButton& button) {
    rows.push_back(button);
    Mark(Count() - 1);
}

void ButtonListModel::EditButton(const NavigatorButton& button) {
    if (selected >= 0 && selected < Count())
        rows[size_t(selected)] = button;
}

void ButtonListModel::DeleteSelected() {
    const int sel = selected;
    if (sel < 0 || sel >= Count())
        return;
    rows.erase(rows.begin() + sel);
    // Count() is already one lower here. Of three rows, deleting row 1 marks row 1 again, the
    // former row 2; deleting row 2 marks row 1; deleting a lone row passes -1, which means no
    // mark.
    Mark(sel < Count() ? sel : sel - 1);
}

void ButtonListModel::DeleteAll() {
    rows.clear();
    selected = -1;
}

void ButtonListModel::MoveUp() {
    const int sel = selected;
    if (sel <= 0 || sel >= Count())
        return;
    std::swap(rows[size_t(sel)], rows[size_t(sel - 1)]);
    // The mark travels with the moved row, so repeated clicks carry the same button further.
    Mark(sel - 1);
}

void ButtonListModel::MoveDown() {
    const int sel = selected;
    if (sel < 0 || sel + 1 >= Count())
        return;
    std::swap(rows[size_t(sel)], rows[size_t(sel + 1)]);
    Mark(sel + 1);
}

bool ButtonListModel::Next() const {
    if (!rows.empty())
        return true;
    Inform(Text::kNoButtons);
    return false;
}

// ---- the button dialogs

bool CheckButtonInput(std::string& text, const std::string& typedLink, int32_t maxTextLength, std::string& link) {
    // Taken before trimming: " Home" shrinks from 5 bytes to 4, which is how cut blanks are
    // noticed below.
    const size_t typedLength = text.size();
    // Set before any check, so the caller gets the trimmed link even on false; blanks cut from a
    // link raise no message.
    link = TrimBlanks(typedLink);
    if (text.empty()) {
        Inform(Text::kNoText);
        return false;
    }
    text = TrimBlanks(text);
    if (text.empty()) {
        Inform(Text::kOnlySpaces);
        return false;
    }
    if (text.size() < typedLength) {
        // Shown once: the box holds the trimmed text, which the next OK accepts.
        Inform(Text::kSpacesIgnored);
        return false;
    }
    // A negative limit counts as 0; converted directly to size_t it would become huge and let
    // every length pass.
    if (CodePageLength(text) > size_t(std::max(maxTextLength, 0))) {
        Inform(WithNumber(Text::kTextTooLong, maxTextLength));
        return false;
    }
    if (CodePageLength(link) > size_t(Text::kLinkLimit)) {
        Inform(WithNumber(Text::kLinkTooLong, Text::kLinkLimit));
        return false;
    }
    return true;
}

NavigatorButton AcceptButton(const std::filesystem::path& historyPath, HistoryLists& lists, const std::string& text,
                             const std::string& link, const std::string& target) {
    const auto document = LoadHistoryDocument(historyPath);
    auto remember = [&](std::vector<std::string>& list, int which, const std::string& value) {
        if (value.empty() || FindListEntry(list, value) < list.size())
            return;
        // The list grows even if the file cannot be updated: the lookups at the end read from the
        // lists, and a value absent there would be handed on as an empty text.
        list.push_back(value);
        // A history that did not load, or lacks its two lists, is left as it is.
        if (document && AddHistoryItem(*document, which, value)) {
            // Caught inside the lambda, so a failed save of the text neither stops the link from
            // being remembered nor loses the button.
            try {
                quarnel::SaveXmlFile(*document, historyPath);
            } catch (const std::exception& error) {
                quarnel::ShowMessage(error.what(), quarnel::MessageKind::Error, quarnel::MessageButtons::Ok,
                                     Text::kCaption);
            }
        }
    };
    remember(lists.texts, 0, text);
    remember(lists.links, 1, link);
    NavigatorButton button;
    button.target = GetListValue(SortedTargets(), target);
    button.link = GetListValue(lists.links, link);
    button.text = GetListValue(lists.texts, text);
    return button;
}

// Sorted by bytes, which gives _blank, _parent, _self, _top.
std::vector<std::string> SortedTargets() {
    std::vector<std::string> targets(std::begin(Text::kTargets), std::end(Text::kTargets));
    std::sort(targets.begin(), targets.end());
    return targets;
}

int TargetSelection(const std::vector<std::string>& sortedTargets, const std::string& target) {
    return target.empty() ? -1 : FindPrefixEntry(sortedTargets, target);
}
