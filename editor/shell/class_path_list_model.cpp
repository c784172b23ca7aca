/*
 * Keeps the folder list as plain data, with a selected index and an edited index into the same
 * vector, where -1 means none. BeginNew or BeginEdit opens an edit and EndEdit closes it, storing
 * the text and opening the edit again at once when the text is invalid. Select is the range check
 * through which the end of an edit and a deletion settle the selection.
 */
#include "editor/shell/class_path_list_model.h"

#include <utility>

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n\v\f";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool IsValidClassPathEntry(std::string_view text) {
    std::string_view rest = Trim(text);
    if (rest.empty())
        return false;
    // "C:/lib" is checked as "/lib", while "lib:x" keeps its colon and is refused.
    if (rest.size() > 1 && IsAsciiLetter(rest[0]) && rest[1] == ':')
        rest.remove_prefix(2);
    return rest.find_first_of(":*?\"<>|") == std::string_view::npos;
}

CClassPathListModel::CClassPathListModel(std::vector<std::string> entries) : m_entries(std::move(entries)) {}

void CClassPathListModel::Select(int index) {
    m_selection = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
}

int CClassPathListModel::BeginNew() {
    m_entries.emplace_back();
    m_editing = m_selection = static_cast<int>(m_entries.size()) - 1;
    m_addingNew = true;
    return m_editing;
}

bool CClassPathListModel::BeginEdit(int index) {
    if (index < 0 || index >= static_cast<int>(m_entries.size()))
        return false;
    m_editing = m_selection = index;
    m_addingNew = false;
    return true;
}

CClassPathListModel::EditEnd CClassPathListModel::EndEdit(const std::string& text) {
    EditEnd end;
    if (m_editing < 0)
        return end;
    end.invalid = !text.empty() && !IsValidClassPathEntry(text);
    if (m_addingNew) {
        // The placeholder goes first, so an empty text leaves the list as it was before BeginNew.
        m_entries.erase(m_entries.begin() + m_editing);
        if (!text.empty()) {
            m_entries.push_back(text);
            end.item = static_cast<int>(m_entries.size()) - 1;
        }
    } else {
        m_entries[m_editing] = text;
        end.item = m_editing;
    }
    m_editing = -1;
    m_addingNew = false;
    Select(end.item >= 0 ? end.item : static_cast<int>(m_entries.size()) - 1);
    // Invalid implies a non-empty text, so the item index is valid here. It reopens as an existing
    // item, with m_addingNew false.
    if (end.invalid)
        BeginEdit(end.item);
    return end;
}

void CClassPathListModel::DeleteSelected() {
    if (m_selection < 0)
        return;
    m_entries.erase(m_entries.begin() + m_selection);
    // The old index now names the following entry. Deleting index 2 of three selects 1; deleting a
    // sole entry gives -1.
    Select(m_selection < static_cast<int>(m_entries.size()) ? m_selection : m_selection - 1);
}

void CClassPathListModel::MoveSelectedUp() {
    if (m_selection <= 0)
        return;
    std::swap(m_entries[m_selection], m_entries[m_selection - 1]);
    --m_selection;
}

void CClassPathListModel::MoveSelectedDown() {
    if (m_selection < 0 || m_selection + 1 >= static_cast<int>(m_entries.size()))
        return;
    std::swap(m_entries[m_selection], m_entries[m_selection + 1]);
    ++m_selection;
}
