/*
 * Keeps one pointer to the installed history, which is not owned here, and forwards requests to
 * it; a null pointer answers 0 or false.
 */
#include "model/undo_history.h"

namespace {
IUndoHistory* s_history = nullptr;
}

IUndoHistory* SetUndoHistory(IUndoHistory* history) {
    IUndoHistory* previous = s_history;
    s_history = history;
    return previous;
}

IUndoHistory* GetUndoHistory() {
    return s_history;
}

int RecordUndoStep(int historyMessageId) {
    return s_history ? s_history->RecordUndoStep(historyMessageId) : 0;
}

bool DropRedoSteps() {
    return s_history && s_history->DropRedoSteps();
}
