#pragma once

#include <functional>

class CInstance;
class CTextEditor;

// What the stage gives the text pane of its in-place text editing: the active editor, a new editor
// begun on a placed text, the editor's commit, and the selected text's format shown in the pane. The
// stage view installs them while it exists; an empty hook gives null or does nothing, and an empty commit
// goes to the stage view's own CommitTextEditor.
struct TextEditingHooks {
    std::function<CTextEditor*()> activeEditor;
    std::function<CTextEditor*(CInstance&)> beginEditing;
    std::function<void()> commitEditor;
    std::function<void()> showFormatInPane;
};

// Installs the hooks; returns the previous ones.
TextEditingHooks SetTextEditingHooks(TextEditingHooks hooks);
const TextEditingHooks& GetTextEditingHooks();
