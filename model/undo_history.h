#pragma once

#include <vector>

// Where an undo step goes: the active movie document keeps its history and implements this; the model
// only asks it to record a step. Without one installed, nothing is recorded.
class IUndoHistory {
public:
    virtual ~IUndoHistory() = default;
    // Records one step captioned by the history message with that id; 0 when nothing was recorded.
    virtual int RecordUndoStep(int historyMessageId) = 0;
    // Deletes the steps after the current one; true when there were any.
    virtual bool DropRedoSteps() { return false; }
};

// Installs the history of the active document (null: none). Returns the previous one.
IUndoHistory* SetUndoHistory(IUndoHistory* history);
IUndoHistory* GetUndoHistory();

// Asks the active document's history to record a step; 0 when there is no active document.
int RecordUndoStep(int historyMessageId);
// The active document's redo steps deleted; false without a document or steps.
bool DropRedoSteps();

// Installs itself while it lives and keeps the ids of the steps asked for.
class RecordingUndoHistory : public IUndoHistory {
public:
    RecordingUndoHistory() : m_previous(SetUndoHistory(this)) {}
    ~RecordingUndoHistory() override { SetUndoHistory(m_previous); }
    RecordingUndoHistory(const RecordingUndoHistory&) = delete;
    RecordingUndoHistory& operator=(const RecordingUndoHistory&) = delete;

    int RecordUndoStep(int historyMessageId) override {
        m_steps.push_back(historyMessageId);
        return 1;
    }
    bool DropRedoSteps() override {
        ++m_redoDrops;
        return false;
    }

    std::vector<int> m_steps;
    int m_redoDrops = 0;

private:
    IUndoHistory* m_previous;
};
