// The movie document frame's test, export, preview, publishing and e-mail commands.
#include "editor/document/builder/build_job.h"
#include "editor/document/path_utils.h"
#include "editor/document/program_launcher.h"
#include "editor/document/publish_page.h"
#include "editor/document/test_movie.h"
#include "editor/document/untitled_doc.h"
#include "editor/document/untitled_frame.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/output_panel.h"
#include "editor/shell/player_files.h"
#include "editor/shell/preview_dlg.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "swf/projector.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace {

using namespace CommandIds;

namespace Texts {
constexpr char kExportMovieTitle[] = "Export Movie";                           // 1128
constexpr char kExportProjectorTitle[] = "Export Projector";                   // 187
constexpr char kSwfFilter[] = "Flash Movie(*.swf)|*.swf||";                    // 188
constexpr char kProjectorFilter[] = "Flash Projector(*)|*||";                  // 189 (a program: no extension)
constexpr char kOpenFlashMovieTitle[] = "Open Flash Movie";                    // 190
constexpr char kPublishTitle[] = "Publish";                                    // 181
constexpr char kPageFilter[] = "All formats(*.htm;*.html)|*.htm;*.html||";     // 182
constexpr char kNoDefaultPlayer[] =
    "Program didn't detect the default flash player.Do you want to select a player now?"; // 150
// The %d is filled by snprintf in OnPreviewPlayer; the two texts below carry a %s for Formatted.
constexpr char kShellFailed[] = "Shell execute failured, error code : %d .";   // 151
constexpr char kNoMailSystem[] = "Unable to load mail system support.";        // 61840
constexpr char kProjectorFailed[] = "The projector could not be written to \"%s\".";
constexpr char kPageFailed[] = "The page could not be written to \"%s\".";
} // namespace Texts

// The desktop's programs, started with argument vectors.
constexpr char kOpener[] = "xdg-open";
constexpr char kMimeQuery[] = "xdg-mime";
constexpr char kMailer[] = "xdg-email";
constexpr char kSwfMimeType[] = "application/x-shockwave-flash";

// Puts the text in place of the first %s and returns a format without one unchanged. The search
// ends before the text goes in, so a path that itself contains a percent sign is shown as it is.
std::string Formatted(const char* format, const std::string& text) {
    std::string out(format);
    const size_t at = out.find("%s");
    if (at != std::string::npos)
        out.replace(at, 2, text);
    return out;
}

// The editor's own desktop entry, which opens SWF files to edit them, not to play them.
constexpr char kOwnDesktopEntry[] = "quarnel.desktop";

// Whether the desktop knows a program that plays SWF files.
bool HasDefaultSwfPlayer() {
    // xdg-mime prints the name of the desktop entry registered for the type, and nothing when
    // there is none. A query without output, or one that gives only white space, counts as no
    // player.
    const std::optional<std::string> answer = RunProgramForOutput({kMimeQuery, "query", "default", kSwfMimeType});
    if (!answer)
        return false;
    const size_t start = answer->find_first_not_of(" \t\r\n");
    if (start == std::string::npos)
        return false;
    // Cuts the line end off so that the comparison below can match: for "player.desktop\n" start
    // is 0 and the last kept character is at 13, which gives 13 + 1 - 0 = 14 characters.
    const std::string entry = answer->substr(start, answer->find_last_not_of(" \t\r\n") + 1 - start);
    // With the editor itself as the default, the opener would load the movie for editing, so this
    // counts as having no player.
    return entry != kOwnDesktopEntry;
}

} // namespace

std::string CUntitledFrame::GetDocumentPath() const {
    // A new document carries its title as its file name until it is saved; one a template built has the
    // folder it wrote the movie's files into (a full path) before anything is saved there.
    CUntitledDoc* doc = GetUntitledDoc();
    if (!doc)
        return {};
    const std::string file = doc->GetFilename().utf8_string();
    // The condition groups as (saved or absolute) ? file : empty. An unsaved "Movie 1" is a
    // relative name and gives an empty path, which the exports and GetPublishFileNames take as a
    // project without a place on disk.
    return doc->GetDocumentSaved() || std::filesystem::path(file).is_absolute() ? file : std::string();
}

std::string CUntitledFrame::GetTestMovieFileName() const {
    // The leading :: is needed: inside the member, the plain name finds the member itself, which
    // takes no argument.
    return ::GetTestMovieFileName(GetDocumentPath());
}

std::string CUntitledFrame::GetTestHtmlFileName() const {
    return ::GetTestHtmlFileName(GetDocumentPath());
}

// Builds a clone, so that whatever the build changes stays out of the open movie and its undo
// history; the clone is freed on return. It takes the movie as it stands, so callers run
// PrepareForBuild first where an open text edit has to be ended. Only TestMovie passes 1 as the
// test flag.
bool CUntitledFrame::BuildMovieFile(CMovieModel* movie, const std::string& path, int testFlag) {
    if (!movie)
        return false;
    std::unique_ptr<CMovieModel> copy = movie->Clone();
    // The compiler's reports go where the shell sends every build's.
    MovieBuildContext context;
    context.documentPath = GetDocumentPath();
    return BuildMovieCopy(*copy, path, testFlag, GetOmitTrace(), context);
}

// Must run before the movie is cloned. The two exports that ask for a file name also clear the
// timeline selection; the test, the previews, publishing and the fast export keep it.
void CUntitledFrame::PrepareForBuild(bool clearSelection) {
    if (clearSelection)
        ClearTimelineSelection();
    RedrawStage(true);
    EndTextEditing();
}

bool CUntitledFrame::TestMovie() {
    PrepareForBuild(false);
    // The test file's name depends only on the document's path, so a second test writes the same
    // file; the running preview is stopped before that happens.
    StopPreview();
    if (CMainFrame* main = CMainFrame::Get())
        if (COutputPanel* output = main->GetOutputPanel())
            output->ClearCommand();
    const std::string file = GetTestMovieFileName();
    if (!GetMovie() || !BuildMovieFile(GetMovie(), file, 1))
        return false;
    ShowPreview(file);
    return true;
}

// ---- Export ----

void CUntitledFrame::OnExportMovie(wxCommandEvent&) {
    PrepareForBuild(true);
    CUntitledDoc* doc = GetUntitledDoc();
    FileChooserRequest request{Texts::kExportMovieTitle, Texts::kSwfFilter};
    request.defaultName = ExportDefaultName(doc ? doc->GetUserReadableName().utf8_string() : "",
                                            !GetDocumentPath().empty());
    request.defaultExtension = ".swf";
    const std::string path = ChooseFileToSave(this, request);
    if (path.empty())
        return;
    // Set only once a name is chosen, so a cancelled dialog leaves the fast export on its former
    // target. It is set before the build, so a failed build can be repeated with the fast export.
    m_lastExportKind = 1;
    m_lastExportPath = path;
    BuildMovieFile(GetMovie(), path, 0);
}

// Works in two stages: the movie is built into a temporary SWF file, which is then packed into the
// program at exe. Returns true only when both succeed.
bool CUntitledFrame::ExportProjectorTo(const std::string& exe) {
    std::filesystem::path swf;
    try {
        // Without a temporary file there is nothing to build into or to remove, so this failure
        // returns before the cleanup below.
        swf = quarnel::CreateTempFile("~mo", "tmp");
    } catch (const std::exception& e) {
        quarnel::ShowMessage(Formatted(Texts::kProjectorFailed, exe) + "\n" + e.what(), quarnel::MessageKind::Error);
        return false;
    }
    bool done = false;
    if (BuildMovieFile(GetMovie(), swf.string(), 0)) {
        done = PackSWF2EXE(swf.c_str(), exe.c_str()) == 1;
        // A projector that was not written is said so, not passed over.
        if (!done)
            quarnel::ShowMessage(Formatted(Texts::kProjectorFailed, exe), quarnel::MessageKind::Error);
    }
    // The temporary movie goes whether the build finished or not.
    std::error_code ec;
    // The error_code overload does not throw for a file that cannot be removed, so a failed
    // cleanup never hides the result of the export.
    std::filesystem::remove(swf, ec);
    return done;
}

void CUntitledFrame::OnExportProjector(wxCommandEvent&) {
    PrepareForBuild(true);
    CUntitledDoc* doc = GetUntitledDoc();
    FileChooserRequest request{Texts::kExportProjectorTitle, Texts::kProjectorFilter};
    request.defaultName = ExportDefaultName(doc ? doc->GetUserReadableName().utf8_string() : "",
                                            !GetDocumentPath().empty());
    const std::string path = ChooseFileToSave(this, request);
    if (path.empty())
        return;
    m_lastExportKind = 2;
    m_lastExportPath = path;
    ExportProjectorTo(path);
}

// Repeats the last export to the same path without asking. With kind 0 it does nothing, and the
// update handler in BindExportCommands keeps the command disabled until a kind is set.
void CUntitledFrame::OnFastExport(wxCommandEvent&) {
    PrepareForBuild(false);
    if (m_lastExportKind == 1)
        BuildMovieFile(GetMovie(), m_lastExportPath, 0);
    else if (m_lastExportKind == 2)
        ExportProjectorTo(m_lastExportPath);
}

// Packs a SWF file from disk and never touches the open movie, so it needs no PrepareForBuild. It
// leaves the last export alone, so the fast export does not repeat it. Only the first chosen file
// is used.
void CUntitledFrame::OnProjectorFromSwf(wxCommandEvent&) {
    const std::vector<std::string> chosen = ChooseFilesToOpen(this, {Texts::kOpenFlashMovieTitle, Texts::kSwfFilter});
    if (chosen.empty())
        return;
    FileChooserRequest request{Texts::kExportProjectorTitle, Texts::kProjectorFilter};
    request.defaultName = ProjectorNameOfMovie(chosen.front());
    const std::string exe = ChooseFileToSave(this, request);
    if (exe.empty())
        return;
    if (PackSWF2EXE(chosen.front().c_str(), exe.c_str()) != 1)
        quarnel::ShowMessage(Formatted(Texts::kProjectorFailed, exe), quarnel::MessageKind::Error);
}

// ---- Previews and publishing ----

void CUntitledFrame::OnPreviewPlayer(wxCommandEvent&) {
    PrepareForBuild(false);
    const std::string swf = GetTestMovieFileName();
    if (!BuildMovieFile(GetMovie(), swf, 0))
        return;
    AddTemporaryFile(swf);
    if (!HasDefaultSwfPlayer()) {
        // No program for SWF files: our own player plays it.
        if (quarnel::ShowMessage(Texts::kNoDefaultPlayer, quarnel::MessageKind::Question,
                                 quarnel::MessageButtons::YesNo) == quarnel::MessageAnswer::Yes)
            LaunchProgram({(quarnel::ProgramFolder() / kProjectorPlayerName).string(), swf});
        // Ends here for either answer: the opener below would find no program, or the editor
        // itself.
        return;
    }
    if (!LaunchProgram({kOpener, swf})) {
        char text[128];
        // The launch result is only tested for failure, so the number shown is a fixed ENOENT,
        // which is 2 on Linux: "error code : 2 ."
        std::snprintf(text, sizeof text, Texts::kShellFailed, ENOENT);
        quarnel::ShowMessage(text, quarnel::MessageKind::Error);
    }
}

std::string CUntitledFrame::WriteHtmlPage(const std::string& swf, PagePlayer player) {
    const CMovieModel* movie = GetMovie();
    // A published page names the player folder next to it, while a preview page points into the
    // program's own folder and needs no copy.
    const std::string address = player == PagePlayer::Beside ? std::string(kPublishedPlayerFolder)
                                                             : FileAddress(quarnel::ProgramFolder() / kPlayerFolder);
    // Without a movie the page gets a stage of 0 by 0 and a white background.
    return ::WriteHtmlPage(swf, movie ? movie->m_stageWidth : 0, movie ? movie->m_stageHeight : 0,
                           movie ? uint32_t(movie->m_background) : 0xFFFFFF, ReadPublishServers(), address);
}

bool CUntitledFrame::SaveHtmlPage(const std::string& swf, const std::string& html, PagePlayer player) {
    try {
        // The last argument is the folder the player is copied from; it is empty for
        // PagePlayer::Program. The page text is made inside the try as well, so an exception from
        // either step ends in the same message.
        SavePageFiles(swf, html, WriteHtmlPage(swf, player),
                      player == PagePlayer::Beside ? quarnel::ProgramFolder() / kPlayerFolder : std::filesystem::path());
        return true;
    } catch (const std::exception& e) {
        quarnel::ShowMessage(Formatted(Texts::kPageFailed, html) + "\n" + e.what(), quarnel::MessageKind::Error);
        return false;
    }
}

bool CUntitledFrame::BuildAndOpenPage(const std::string& swf, const std::string& html, PagePlayer player) {
    // The order matters: the page is written only after the SWF was built, and nothing is opened
    // unless both are done.
    if (!GetMovie() || !BuildMovieFile(GetMovie(), swf, 0) || !SaveHtmlPage(swf, html, player))
        return false;
    // The result tells whether the files were written; whether the browser started does not change
    // it.
    LaunchProgram({kOpener, html});
    return true;
}

void CUntitledFrame::OnPreviewBrowser(wxCommandEvent&) {
    const std::string swf = GetTestMovieFileName();
    const std::string html = GetTestHtmlFileName();
    // Listed before the build, so that files left by a build or page that fails midway are also
    // deleted with the frame.
    AddTemporaryFile(swf);
    AddTemporaryFile(swf + ".js");
    AddTemporaryFile(html);
    PrepareForBuild(false);
    BuildAndOpenPage(swf, html, PagePlayer::Program);
}

// A project with a path gets its names from that path without a question; otherwise the user picks
// the page. False means the dialog was cancelled, and both names are then unchanged.
bool CUntitledFrame::GetPublishFileNames(std::string& swf, std::string& html) {
    const std::string path = GetDocumentPath();
    if (!path.empty()) {
        GetPublishFileNamesOfProject(path, swf, html);
        return true;
    }
    FileChooserRequest request{Texts::kPublishTitle, Texts::kPageFilter};
    request.defaultExtension = ".html";
    const std::string chosen = ChooseFileToSave(this, request);
    if (chosen.empty())
        return false;
    GetPublishFileNamesOfChoice(chosen, swf, html);
    return true;
}

void CUntitledFrame::OnPublish(wxCommandEvent&) {
    std::string swf, html;
    if (!GetPublishFileNames(swf, html))
        return;
    PrepareForBuild(false);
    // Uses the default PagePlayer::Beside, and the files are not listed as temporary, so they
    // outlive the frame.
    BuildAndOpenPage(swf, html);
}

void CUntitledFrame::OnSendEmail(wxCommandEvent&) {
    const std::string swf = GetTestMovieFileName();
    if (!BuildMovieFile(GetMovie(), swf, 0))
        return;
    // The mail program returns before it has read the attachment: the file stays until the frame closes.
    AddTemporaryFile(swf);
    if (!LaunchProgram({kMailer, "--attach", swf}))
        quarnel::ShowMessage(Texts::kNoMailSystem, quarnel::MessageKind::Error);
}

void CUntitledFrame::BindExportCommands() {
    const auto enable = [](wxUpdateUIEvent& event) { event.Enable(true); };
    struct Command {
        int id;
        void (CUntitledFrame::*handler)(wxCommandEvent&);
    };
    const Command commands[] = {
        {kExportMovie, &CUntitledFrame::OnExportMovie},         {kExport, &CUntitledFrame::OnExportMovie},
        {kExportProjector, &CUntitledFrame::OnExportProjector}, {kFastExport, &CUntitledFrame::OnFastExport},
        {kProjectorFromSwf, &CUntitledFrame::OnProjectorFromSwf}, {kPreviewPlayer, &CUntitledFrame::OnPreviewPlayer},
        {kPreview, &CUntitledFrame::OnPreviewPlayer},           {kPreviewBrowser, &CUntitledFrame::OnPreviewBrowser},
        {kPublish, &CUntitledFrame::OnPublish},                 {kSendEmail, &CUntitledFrame::OnSendEmail},
    };
    for (const Command& c : commands) {
        Bind(wxEVT_MENU, c.handler, this, c.id);
        // The fast export is left out because it has its own condition below; the others are
        // always enabled.
        if (c.id != kFastExport)
            Bind(wxEVT_UPDATE_UI, enable, c.id);
    }
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_lastExportKind != 0); }, kFastExport);
    // TestMovie takes no event and returns a bool, so it does not fit the table's handler type and
    // is wrapped here.
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { TestMovie(); }, kTestMovie);
    Bind(wxEVT_UPDATE_UI, enable, kTestMovie);
}
