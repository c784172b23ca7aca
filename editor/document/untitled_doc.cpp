/*
 * Binds one movie to the wxWidgets document life cycle and keeps its undo history as a row of
 * snapshots with an index on the present one. Opening and saving both run through Serialize, and a
 * loaded movie replaces the present one only after it has been read whole. A new or loaded movie
 * is registered with the editor state, and its document installs itself as the undo history in
 * use; ReleaseMovie takes both back. Edits must change the movie before they call RecordHistory,
 * since a step stores the state it finds.
 */
#include "editor/document/untitled_doc.h"

#include "editor/document/document_shell.h"
#include "editor/document/document_strings.h"
#include "editor/document/project_header.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/settings.h"

#include <algorithm>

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

// This empty movie is not registered yet; OnNewDocument or AdoptLoadedMovie does that, so a
// document whose file is refused stays out of the registry.
CUntitledDoc::CUntitledDoc() : m_movie(std::make_unique<CMovieModel>()) {}

CUntitledDoc::~CUntitledDoc() {
    ReleaseMovie();
}

// ---- Project file ----

void CUntitledDoc::Serialize(quarnel::Archive& ar) {
    if (ar.IsStoring()) {
        ProjectHeader::Write(ar);
        m_movie->Serialize(ar, 0);
        return;
    }
    const ProjectHeader header = ProjectHeader::Read(ar);
    CheckFileVersion(header.magic, header.major, header.minor, header.build);
    // Read into a movie of its own, so that an exception halfway leaves m_movie and the history as
    // they were.
    auto movie = std::make_unique<CMovieModel>();
    movie->Serialize(ar, header.schema);
    AdoptLoadedMovie(std::move(movie), header.schema);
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
        // The whole file is made first, so that a movie that cannot be written never reaches the disk.
        std::vector<uint8_t> bytes;
        quarnel::Archive ar(quarnel::Archive::Mode::Store, bytes);
        Serialize(ar);
        ar.Close();
        quarnel::WriteFileAtomically(ToPath(file),
                                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        ShowError(DocumentStrings::WithReason(DocumentStrings::kFailedToSave, e.what()));
        return false;
    }
    return true;
}

// The old movie is unregistered while it still exists, as the assignment to m_movie destroys it.
// The history is empty afterwards, so Undo and Redo return 0 until a step is recorded.
void CUntitledDoc::AdoptLoadedMovie(std::unique_ptr<CMovieModel> movie, uint16_t schema) {
    CEditorState& state = GetEditorState();
    state.UnregisterMovie(m_movie.get()); // a document read again (revert) gives up the movie it had
    m_history.clear();
    m_historyIndex = 0;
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
    // Replaces the name the base class has just given the document. The count goes up before use,
    // so the first title ends in 1, and the numbers of closed documents are not used again.
    const std::string title = std::string(DocumentStrings::kDocumentName) + std::to_string(++s_untitledCount);
    SetTitle(wxString::FromUTF8(title));
    SetFilename(wxString::FromUTF8(title), true);
    m_movie->m_name = title;
    GetEditorState().RegisterNewMovie(m_movie.get());
    InstallUndoHistory();
    // Comes after the version and the name are set, so that the opening snapshot holds both.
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
    // Released before the registry is looked at, or this document's own movie would count as still
    // open.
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
    // Whatever ending the edit changes has to count when the base class looks at the modified
    // mark.
    GetDocumentShell().EndTextEditing(*this);
    return wxDocument::OnSaveModified();
}

void CUntitledDoc::ReleaseMovie() {
    m_history.clear();
    m_historyIndex = 0;
    // A document opened later may have installed itself in the meantime, and its history must stay
    // in place.
    if (GetUndoHistory() == this)
        SetUndoHistory(nullptr);
    if (m_movie)
        GetEditorState().UnregisterMovie(m_movie.get());
}

// ---- The movie ----

std::unique_ptr<CMovieModel> CUntitledDoc::SetMovie(std::unique_ptr<CMovieModel> movie) {
    // The caller gets the old movie and its ownership; the registry and the history are left
    // untouched.
    std::swap(m_movie, movie);
    return movie;
}

void CUntitledDoc::InstallUndoHistory() {
    SetUndoHistory(this);
}

bool ReplaceMovieInEditorState(CMovieModel* source, CMovieModel* destination, bool takeSerial) {
    return GetEditorState().ReplaceMovie(source, destination, takeSerial);
}

// ---- Undo history ----

int CUntitledDoc::RecordHistory(int operationId) {
    Modify(true);
    // Steps after the present one go first: with 4 steps and index 1, steps 2 and 3 are dropped
    // and the new step takes index 2.
    TruncateHistory(m_history.empty() ? 0 : static_cast<size_t>(m_historyIndex) + 1);
    // Checked after the truncation, so the oldest step goes only if the history is still full.
    if (m_history.size() >= kMaxHistorySteps)
        m_history.erase(m_history.begin());
    m_history.push_back(std::make_unique<CHistoryStep>(operationId, *m_movie));
    m_historyIndex = static_cast<int>(m_history.size()) - 1;
    return 1;
}

void CUntitledDoc::ResetHistory() {
    m_history.clear();
    m_history.shrink_to_fit();
    m_history.push_back(std::make_unique<CHistoryStep>(0, *m_movie));
    m_historyIndex = 0;
}

int CUntitledDoc::Undo(int n) {
    return RestoreStep(m_historyIndex - n);
}

int CUntitledDoc::Redo(int n) {
    return RestoreStep(m_historyIndex + n);
}

int CUntitledDoc::RestoreStep(int index) {
    if (m_history.empty())
        return 0;
    // A count past either end stops there: Undo(1000) at index 100 asks for -900 and gets 0.
    index = std::clamp(index, 0, static_cast<int>(m_history.size()) - 1);
    // The present state is the fallback should the snapshot turn out damaged.
    const CHistoryStep* present = m_history[static_cast<size_t>(m_historyIndex)].get();
    const int result = m_history[static_cast<size_t>(index)]->Restore(*m_movie, present);
    // The index moves only together with the movie, so after a failed restore it still belongs to
    // the state the movie kept, and a step further off can be tried.
    if (result)
        m_historyIndex = index;
    return result;
}

bool CUntitledDoc::CanUndo() const {
    return m_history.size() >= 2 && m_historyIndex != 0;
}

bool CUntitledDoc::CanRedo() const {
    return m_history.size() >= 2 && m_historyIndex < static_cast<int>(m_history.size()) - 1;
}

bool CUntitledDoc::TruncateHistory(size_t first) {
    if (first >= m_history.size())
        return false;
    m_history.erase(m_history.begin() + static_cast<std::ptrdiff_t>(first), m_history.end());
    // Emptying the whole history gives index 0, not -1. When RecordHistory calls, the index
    // already lies before the dropped steps and stays.
    if (m_historyIndex >= static_cast<int>(m_history.size()))
        m_historyIndex = std::max(0, static_cast<int>(m_history.size()) - 1);
    return true;
}
