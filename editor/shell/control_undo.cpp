/*
 * Builds the drop-down menus of the toolbar's Undo and Redo buttons. InstallUndoListControls
 * registers a callback that looks up the active frame whenever a menu is wanted. The captions then
 * come from a movie document's history or from a frame that supplies its own texts, and each
 * becomes an item numbered from the list's first id. No list is kept between calls.
 */
#include "editor/shell/control_undo.h"

#include "editor/document/history_step.h"
#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/shell_menus.h"

#include <wx/menu.h>

#include <algorithm>

// Walks down from the current step, so index 3 gives steps 3, 2, 1 and an index of 0 or less gives
// nothing. Positions past the end of the history are skipped rather than read.
std::vector<std::string> UndoItemCaptions(const HistorySteps& steps, int index) {
    std::vector<std::string> captions;
    for (int k = 0; k < index; ++k) {
        const size_t step = static_cast<size_t>(index - k);
        if (step < steps.size())
            captions.push_back(steps[step]->GetCaption());
    }
    return captions;
}

std::vector<std::string> RedoItemCaptions(const HistorySteps& steps, int index) {
    std::vector<std::string> captions;
    // The clamp keeps the cast from wrapping: a negative index starts at step 0, while index 2
    // starts at step 3.
    for (size_t step = static_cast<size_t>(std::max(index, -1) + 1); step < steps.size(); ++step)
        captions.push_back(steps[step]->GetCaption());
    return captions;
}

std::vector<std::string> UndoListCaptions(wxWindow* activeFrame, bool redo) {
    if (auto* frame = dynamic_cast<CUntitledFrame*>(activeFrame)) {
        if (CUntitledDoc* doc = frame->GetUntitledDoc())
            return redo ? RedoItemCaptions(doc->GetHistory(), doc->GetHistoryIndex())
                        : UndoItemCaptions(doc->GetHistory(), doc->GetHistoryIndex());
        return {};
    }
    if (auto* source = dynamic_cast<IUndoTextSource*>(activeFrame))
        return redo ? source->GetRedoTexts() : source->GetUndoTexts();
    return {};
}

namespace {

wxMenu* BuildList(wxWindow* activeFrame, bool redo) {
    auto* menu = new wxMenu;
    const int first = redo ? CommandIds::kRedoListFirst : CommandIds::kUndoListFirst;
    const std::vector<std::string> captions = UndoListCaptions(activeFrame, redo);
    // 999 items at most: the ids beyond belong to neither range.
    for (size_t k = 0; k < captions.size() && k < 999; ++k) {
        wxString caption = wxString::FromUTF8(captions[k]);
        // wx reads a single & in menu text as a shortcut mark; doubled, it is shown as a
        // character.
        caption.Replace("&", "&&");
        menu->Append(first + static_cast<int>(k), caption);
    }
    return menu;
}

} // namespace

wxMenu* CControlUndo::BuildMenu(wxWindow* activeFrame) {
    return BuildList(activeFrame, false);
}

wxMenu* CControlRedo::BuildMenu(wxWindow* activeFrame) {
    return BuildList(activeFrame, true);
}

void InstallUndoListControls() {
    ShellMenus::SetUndoListMenuFactory([](int buttonId) -> wxMenu* {
        CMainFrame* main = CMainFrame::Get();
        wxWindow* active = main ? main->GetActiveChild() : nullptr;
        return buttonId == CommandIds::kRedo ? CControlRedo::BuildMenu(active) : CControlUndo::BuildMenu(active);
    });
}
