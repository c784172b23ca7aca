// CUntitledDoc: the movie document.
#include "editor/frames/movie_document.h"

#include "editor/document/document_shell.h"
#include "editor/document/document_strings.h"
#include "editor/document/movie_merge.h"
#include "editor/document/project_header.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/symbol_nesting.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/settings.h"

#include <utility>

wxIMPLEMENT_DYNAMIC_CLASS(CUntitledDoc, wxDocument);

namespace {

constexpr char kDefaultSwfVersionKey[] = "Default SWF Version";
constexpr int kDefaultSwfVersion = 7;

// Numbers the new documents' titles, "Movie 1" onwards, as the movie template's untitled count does.
int s_untitledCount = 0;

std::filesystem::path ToPath(const wxString& file) {
    return std::filesystem::path(std::string(file.fn_str()));
}

void ShowError(const std::string& text) {
    quarnel::ShowMessage(text, quarnel::MessageKind::Error);
}

// The report a failed open gets: a file that is no project file (or a refused version, after its own
// message) is of an unexpected format; anything else failed to open, with the reason.
void ReportOpenFailure(const quarnel::ArchiveError& e) {
    switch (e.GetCause()) {
    case quarnel::ArchiveError::BadIndex:
    case quarnel::ArchiveError::BadClass:
    case quarnel::ArchiveError::BadSchema:
    case quarnel::ArchiveError::EndOfFile:
        ShowError(std::string(DocumentStrings::kUnexpectedFileFormat));
        break;
    default:
        ShowError(DocumentStrings::WithReason(DocumentStrings::kFailedToOpen, e.what()));
        break;
    }
}

} // namespace

CUntitledDoc::CUntitledDoc() : m_movie(std::make_unique<CMovieModel>()) {}

CUntitledDoc::~CUntitledDoc() {
    ReleaseMovie();
}

// ---- Project file ----

void CUntitledDoc::Serialize(quarnel::Archive& ar) {
    if (ar.IsStoring()) {
        // The program writes no project it would refuse to open: the user still has the document and can
        // take the chain apart.
        if (const CTimeline* symbol = FindSymbolNestedTooDeeply(*m_movie))
            throw quarnel::ArchiveError(quarnel::ArchiveError::Generic, NestedTooDeeplyMessage(*m_movie, *symbol));
        WriteProject(ar, *m_movie);
        return;
    }
    uint16_t schema = 0;
    auto movie = ReadProject(ar, schema);
    AdoptLoadedMovie(std::move(movie), schema);
}

int CUntitledDoc::CheckFileVersion(const std::array<char, 3>& magic, uint8_t major, uint8_t minor, uint8_t build) {
    return CheckProjectVersion(magic, major, minor, build);
}

bool CUntitledDoc::DoOpenDocument(const wxString& file) {
    try {
        quarnel::Archive ar(quarnel::Archive::Mode::Load, ToPath(file));
        Serialize(ar);
    } catch (const quarnel::ArchiveError& e) {
        ReportOpenFailure(e);
        return false;
    } catch (const std::exception& e) {
        ShowError(DocumentStrings::WithReason(DocumentStrings::kFailedToOpen, e.what()));
        return false;
    }
    return true;
}

bool CUntitledDoc::DoSaveDocument(const wxString& file) {
    try {
        // Streamed into a temporary file that replaces the project only once it is whole, so that a movie
        // that cannot be written never reaches the disk.
        quarnel::StoreFileAtomically(ToPath(file), [this](quarnel::Archive& ar) { Serialize(ar); });
    } catch (const std::exception& e) {
        ShowError(DocumentStrings::WithReason(DocumentStrings::kFailedToSave, e.what()));
        return false;
    }
    return true;
}

void CUntitledDoc::AdoptLoadedMovie(std::unique_ptr<CMovieModel> movie, uint16_t schema) {
    CEditorState& state = GetEditorState();
    state.UnregisterMovie(m_movie.get()); // a document read again (revert) gives up the movie it had
    m_history.Clear();
    m_movie = std::move(movie);
    m_schema = schema;
    state.RegisterMovie(m_movie.get());
    InstallUndoHistory();
}

// ---- Framework steps ----

bool CUntitledDoc::OnNewDocument() {
    if (!wxDocument::OnNewDocument())
        return false;
    m_movie->m_swfVersion =
        quarnel::Settings().GetProfileInt(quarnel::kOptionSection, kDefaultSwfVersionKey, kDefaultSwfVersion);
    const std::string title = std::string(DocumentStrings::kDocumentName) + std::to_string(++s_untitledCount);
    SetTitle(wxString::FromUTF8(title));
    SetFilename(wxString::FromUTF8(title), true);
    m_movie->m_name = title;
    GetEditorState().RegisterNewMovie(m_movie.get());
    InstallUndoHistory();
    ResetHistory();
    GetDocumentShell().SetNoDocumentState(0);
    return true;
}

bool CUntitledDoc::OnOpenDocument(const wxString& file) {
    if (!wxDocument::OnOpenDocument(file))
        return false;
    GetDocumentShell().SetNoDocumentState(0);
    return true;
}

bool CUntitledDoc::OnCloseDocument() {
    const bool closed = wxDocument::OnCloseDocument();
    ReleaseMovie();
    // Another movie document still open keeps the panels; its frame makes its movie current.
    IDocumentShell& shell = GetDocumentShell();
    if (!GetEditorState().GetRegisteredMovies().empty()) {
        shell.ShowPropertiesPages(1, 1);
    } else {
        shell.EnablePanels(0);
        shell.ReloadLibraryItems();
        shell.ClearSceneList();
        shell.ClearSoundList();
        shell.SetNoDocumentState(1);
    }
    return closed;
}

bool CUntitledDoc::OnSaveModified() {
    GetDocumentShell().EndTextEditing(*this);
    return wxDocument::OnSaveModified();
}

void CUntitledDoc::ReleaseMovie() {
    m_history.Clear();
    if (GetUndoHistory() == this)
        SetUndoHistory(nullptr);
    if (m_movie)
        GetEditorState().UnregisterMovie(m_movie.get());
}

// ---- The movie ----

std::unique_ptr<CMovieModel> CUntitledDoc::SetMovie(std::unique_ptr<CMovieModel> movie) {
    std::swap(m_movie, movie);
    return movie;
}

void CUntitledDoc::InstallUndoHistory() {
    SetUndoHistory(this);
}

bool ReplaceMovieInEditorState(CMovieModel* source, CMovieModel* destination, bool takeSerial) {
    return GetEditorState().ReplaceMovie(source, destination, takeSerial);
}

// ---- Merging scenes ----

void CUntitledDoc::CopySettingsTo(CMovieModel& target) const {
    CopyMovieSettings(*m_movie, target);
}

int CUntitledDoc::MergeScenesIntoSymbol() {
    if (!m_movie)
        return 0;
    std::unique_ptr<CMovieModel> merged = ::MergeScenesIntoSymbol(*m_movie);
    // The merged movie takes the old one's place and serial number; the old one goes.
    ReplaceMovieInEditorState(m_movie.get(), merged.get(), true);
    std::unique_ptr<CMovieModel> old = std::exchange(m_movie, std::move(merged));
    GetEditorState().SetMovie(m_movie.get());
    old.reset();
    return 1;
}

// ---- Undo history ----

int CUntitledDoc::RecordHistory(int operationId) {
    m_history.Record(operationId, *m_movie);
    wxDocument::Modify(true);
    return 1;
}

void CUntitledDoc::ResetHistory() {
    m_history.Reset(*m_movie);
    m_savedPosition = IsModified() ? 0 : m_history.PositionSerial();
}

int CUntitledDoc::Undo(int n) {
    const int result = m_history.RestoreStep(m_history.Index() - n, *m_movie);
    if (result)
        FollowSavedPosition();
    return result;
}

int CUntitledDoc::Redo(int n) {
    const int result = m_history.RestoreStep(m_history.Index() + n, *m_movie);
    if (result)
        FollowSavedPosition();
    return result;
}

void CUntitledDoc::Modify(bool modified) {
    if (!modified)
        m_savedPosition = m_history.PositionSerial();
    else if (m_savedPosition == m_history.PositionSerial())
        m_savedPosition = 0;
    wxDocument::Modify(modified);
}

void CUntitledDoc::FollowSavedPosition() {
    wxDocument::Modify(m_history.PositionSerial() != m_savedPosition);
}

bool CUntitledDoc::CanUndo() const {
    return m_history.CanUndo();
}

bool CUntitledDoc::CanRedo() const {
    return m_history.CanRedo();
}
