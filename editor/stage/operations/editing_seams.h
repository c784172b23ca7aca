#pragma once

#include "model/text_pane_options.h"

#include <cstdint>
#include <string>
#include <vector>

class CMovieModel;
class CSelectionItem;
class IUndoHistory;

// Steps of other editing operations that these call: the stage's clipboard steps, the panels brought in
// step with the selection, the stroke and fill pane's refreshes and the text pane's options. Their owners
// install them; without one installed the clipboard steps run the stage's operations (stage_commands.h), the
// panels follow the selection through panel_sync.h and the others do nothing.
class IEditingSeams {
public:
    virtual ~IEditingSeams() = default;

    // The stage's clipboard.
    virtual void CopySelectionToClipboard() = 0;
    virtual void DeleteSelectedElements() = 0;
    // 1 in place, 0 centred on the stage view.
    virtual void PasteClipboard(int flag) = 0;

    // The property pages, the Actions panel's target, the Transform panel and the stroke and fill pane for
    // the selection (the current timeline's, null when empty).
    virtual int UpdatePanelsForSelection(const std::vector<CSelectionItem>* selection, int target) = 0;
    // The movie's current styles in the stroke and fill pane, then the document properties page.
    virtual void ShowDefaultStylesInShapePane() = 0;
    virtual void ShowSelectionStyleInShapePane() = 0;
    virtual void RefreshShapePane() = 0;

    // The text properties pane's options; false (the options untouched) without the pane.
    virtual bool ReadTextPaneOptions(TextPaneOptions& options) = 0;
};

IEditingSeams& GetEditingSeams();
// Installs the seams (null: none). Returns the previous ones.
IEditingSeams* SetEditingSeams(IEditingSeams* seams);

// A movie document as activation, undo and redo need it (CUntitledDoc).
class IMovieDocument {
public:
    virtual ~IMovieDocument() = default;
    virtual CMovieModel* GetMovie() const = 0;
    // The history the model's RecordUndoStep reaches while the document is active.
    virtual IUndoHistory* GetUndoHistory() = 0;
    // Restore the snapshot n steps back or forward into the movie; 1 when restored.
    virtual int Undo(int n) = 0;
    virtual int Redo(int n) = 0;
};
