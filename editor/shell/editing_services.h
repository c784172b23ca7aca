#pragma once

#include "editor/stage/operations/editing_seams.h"

class CUntitledDoc;

// The editing operations on the selection that the movie document frame's commands call and that come with
// the selection's own code (align, distribute, same size, the timeline brought to the selection). They
// act only on a stage, so until that code installs them they do nothing.
class IEditingServices {
public:
    virtual ~IEditingServices() = default;
    // Align (1 left ... 6 bottom), distribute (10, 11), same size (7 width, 8 height, 9 both).
    virtual void AlignSelection(int) {}
    virtual void DistributeSelection(int) {}
    virtual void MatchSelectionSize(int) {}
    // The selected element's layer and frame made current in the timeline grid.
    virtual void SyncTimelineToSelection() {}
};

// The installed services, or ones that do nothing.
IEditingServices& GetEditingServices();
// Installs services (null: none again); returns the previous ones.
IEditingServices* SetEditingServices(IEditingServices* services);

// A movie document as the editing operations take it (activation, undo and redo).
class CMovieDocumentOps : public IMovieDocument {
public:
    explicit CMovieDocumentOps(CUntitledDoc& doc) : m_doc(doc) {}
    CMovieModel* GetMovie() const override;
    IUndoHistory* GetUndoHistory() override;
    int Undo(int n) override;
    int Redo(int n) override;

private:
    CUntitledDoc& m_doc;
};
