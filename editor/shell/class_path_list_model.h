#pragma once

#include <string>
#include <string_view>
#include <vector>

// A folder name typed into the class-path list is acceptable when, trimmed of white space at both ends, it
// is not empty and holds none of : * ? " < > | (a leading drive such as "C:" excepted). "/" separates the
// folders of a path here and is allowed.
bool IsValidClassPathEntry(std::string_view text);

// The entries of the Options sheet's class-path list and its in-place editing, without the window: new,
// delete, move up and down, and the end of an edit, which takes the text as it was typed and asks for the
// edit to be reopened when the text is not a folder name.
class CClassPathListModel {
public:
    explicit CClassPathListModel(std::vector<std::string> entries = {});

    const std::vector<std::string>& Entries() const { return m_entries; }
    // The selected item, -1 for none.
    int Selection() const { return m_selection; }
    void Select(int index);

    // New: a temporary empty item at the end, selected and being edited; returns its index.
    int BeginNew();
    // Editing of an existing item; false for an index out of range.
    bool BeginEdit(int index);
    bool IsEditing() const { return m_editing >= 0; }
    int EditingIndex() const { return m_editing; }
    bool IsAddingNew() const { return m_addingNew; }

    struct EditEnd {
        bool invalid = false; // the balloon shows and editing reopens on `item`
        int item = -1;        // the item that holds the text, -1 when the new item was dropped
    };
    // The editor's text becomes the item's: for a new item the temporary one is dropped and, when the
    // text is not empty, the text added as a new item; an existing item takes the text in place. Only a
    // non-empty text is checked. An invalid text stays in the list and editing reopens on it.
    EditEnd EndEdit(const std::string& text);

    // The button bar, on the selected item; each keeps the moved or the following item selected.
    void DeleteSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();

private:
    std::vector<std::string> m_entries;
    int m_selection = -1;
    int m_editing = -1;
    bool m_addingNew = false;
};
