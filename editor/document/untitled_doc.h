#pragma once

#include "editor/document/document_history.h"
#include "model/undo_history.h"
#include "platform/archive.h"

#include <wx/docview.h>

#include <cstdint>
#include <memory>
#include <vector>

class CMovieModel;

// The document of an open movie project: owns the movie, reads and writes the project file (a short
// header, then the movie's own serialization), keeps the undo history of whole-movie snapshots, and
// registers its movie with the editor state so that the editing operations find it. While its movie is
// the current one it is also the undo history that the model's RecordUndoStep reaches.
class CUntitledDoc : public wxDocument, public IUndoHistory {
public:
    static constexpr size_t kMaxHistorySteps = CDocumentHistory::kMaxSteps;

    CUntitledDoc();
    ~CUntitledDoc() override;
    CUntitledDoc(const CUntitledDoc&) = delete;
    CUntitledDoc& operator=(const CUntitledDoc&) = delete;

    // The project file (see ProjectHeader for the layout). Storing writes the header and the movie with
    // kModelSchema; loading reads into a new movie, which replaces the document's only when the whole file
    // was read: a refused or damaged file throws and changes nothing.
    void Serialize(quarnel::Archive& ar);

    // The framework's steps.
    bool OnNewDocument() override;
    bool OnOpenDocument(const wxString& file) override;
    bool OnCloseDocument() override;
    // Commits an in-place text edit on the document's stage first, so that it is part of what is saved.
    bool OnSaveModified() override;
    // The modified mark. Cleared (a save, an open), the history position becomes the one the file holds;
    // set from outside the history at that position (a change no step records), no position holds the
    // file any more. Undo and Redo then set the mark by whether they reach the position the file holds.
    void Modify(bool modified) override;

    // The version rule of a project file's header: 1, or throws (see CheckProjectVersion).
    static int CheckFileVersion(const std::array<char, 3>& magic, uint8_t major, uint8_t minor, uint8_t build);
    // The schema of the project file last read into this document; 0 for new documents.
    uint16_t GetSchema() const { return m_schema; }

    CMovieModel* GetMovie() const { return m_movie.get(); }
    // Replaces the movie and hands back the old one; the caller exchanges the two in the editor state
    // (ReplaceMovieInEditorState).
    std::unique_ptr<CMovieModel> SetMovie(std::unique_ptr<CMovieModel> movie);
    // Copies into the target everything of this document's movie except its scenes (CopyMovieSettings).
    void CopySettingsTo(CMovieModel& target) const;
    // Replaces the movie by one whose single scene shows one new movie clip that holds every layer of the
    // former scenes, one scene after the other. 0 without a movie, else 1. The caller resets the history.
    int MergeScenesIntoSymbol();

    // The undo history.
    int RecordHistory(int operationId);
    void ResetHistory();
    // Restores the movie from the step n steps back (forward), clamped to the history. Returns the restore's
    // result; a failed restore keeps the movie and the position.
    int Undo(int n);
    int Redo(int n);
    bool CanUndo() const;
    bool CanRedo() const;
    // Deletes the steps from that position to the end; true when there was a step there.
    bool TruncateHistory(size_t first) { return m_history.Truncate(first); }
    bool DropRedoSteps() override { return TruncateHistory(static_cast<size_t>(m_history.Index()) + 1); }
    const std::vector<std::unique_ptr<CHistoryStep>>& GetHistory() const { return m_history.Steps(); }
    int GetHistoryIndex() const { return m_history.Index(); }

    // IUndoHistory: the model's editing operations record their steps here.
    int RecordUndoStep(int historyMessageId) override { return RecordHistory(historyMessageId); }
    // Makes this document the one whose history the model's RecordUndoStep reaches (the frame does it
    // when it is activated; a new or opened document does it itself, as its movie becomes current).
    void InstallUndoHistory();

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;

private:
    // The movie read from a file becomes the document's: registered with the editor state, current.
    void AdoptLoadedMovie(std::unique_ptr<CMovieModel> movie, uint16_t schema);
    // Deletes the history (and so every snapshot), takes the movie out of the editor state.
    void ReleaseMovie();

    // The mark after a step through the history: set unless the position is the one the file holds.
    void FollowSavedPosition();

    std::unique_ptr<CMovieModel> m_movie;
    CDocumentHistory m_history;
    uint64_t m_savedPosition = 0; // the history position the file holds (PositionSerial), 0 none
    uint16_t m_schema = 0;

    wxDECLARE_DYNAMIC_CLASS(CUntitledDoc);
};

// Puts the destination in the source's place in the editor state's movie list (false when the source is
// not there); with takeSerial the destination also takes the source's serial number. The current movie
// is not changed. Neither movie is deleted: the documents own them.
bool ReplaceMovieInEditorState(CMovieModel* source, CMovieModel* destination, bool takeSerial);
