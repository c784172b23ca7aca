#pragma once

#include <string>
#include <vector>

#include <memory>

class CHistoryStep;
class wxMenu;
class wxWindow;

// The drop-down lists of the Undo and Redo toolbar buttons: one item per step that can be undone or
// redone, built afresh from the active document frame each time a list opens. Item k (0 = the step
// nearest to the present) has the id 17000 + k in the Undo list and 18000 + k in the Redo list; choosing
// it undoes or redoes k + 1 steps in the frame.

// The captions from a movie document's history: Undo from the current step back to step 1 (the opening
// state never appears); Redo every step after the current one, in order.
using HistorySteps = std::vector<std::unique_ptr<CHistoryStep>>;
std::vector<std::string> UndoItemCaptions(const HistorySteps& steps, int index);
std::vector<std::string> RedoItemCaptions(const HistorySteps& steps, int index);

// A document frame whose edits are undone by its own text buffer (a script frame) lists its buffer's texts,
// in the order its edit kit gives them.
class IUndoTextSource {
public:
    virtual ~IUndoTextSource() = default;
    virtual std::vector<std::string> GetUndoTexts() const = 0;
    virtual std::vector<std::string> GetRedoTexts() const = 0;
};

// What the active frame lists: a movie document frame its history, a frame with IUndoTextSource its
// texts, any other frame or none nothing.
std::vector<std::string> UndoListCaptions(wxWindow* activeFrame, bool redo);

// The Undo (control 33237) and Redo (33238) lists as the drop-down menu of their button.
class CControlUndo {
public:
    // The menu for the frame; never null (an empty list is an empty menu).
    static wxMenu* BuildMenu(wxWindow* activeFrame);
};
class CControlRedo {
public:
    static wxMenu* BuildMenu(wxWindow* activeFrame);
};

// Makes the toolbar's Undo and Redo buttons open these lists (the main window's active frame at the time).
void InstallUndoListControls();
