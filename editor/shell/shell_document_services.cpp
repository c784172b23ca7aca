/*
 * Forwards the document layer's requests to whatever windows exist at that moment. It keeps no
 * pointers: the main frame, a panel or the stage is looked up afresh in each call, so closing a
 * window leaves nothing stale here. The two dialog calls block until the user or the job ends the
 * dialog, and report true for wxID_OK alone.
 */
#include "editor/shell/shell_document_services.h"

#include "editor/frames/movie_document.h"
#include "editor/frames/movie_frame.h"
#include "editor/script/windows/compiler_inf_panel.h"
#include "editor/shell/main_frame.h"
#include "editor/shell/panel_seams.h"
#include "editor/shell/missing_fonts_dialog.h"
#include "editor/shell/progress_dlg.h"

#include <wx/app.h>

// Only the document's first view is asked. A missing view, a frame of another type or a missing
// stage gives false, the same answer as a stage that declines.
bool CShellDocumentServices::EndTextEditing(CUntitledDoc& doc) {
    wxView* view = doc.GetFirstView();
    auto* frame = view ? dynamic_cast<CUntitledFrame*>(view->GetFrame()) : nullptr;
    auto* stage = frame ? PanelAs<IMovieFrameStage>(frame->GetStage()) : nullptr;
    return stage && stage->EndTextEditing();
}

void CShellDocumentServices::SetNoDocumentState(int noDocument) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->SetNoDocumentState(noDocument);
}

void CShellDocumentServices::EnablePanels(int enable) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->EnablePanels(enable);
}

void CShellDocumentServices::ReloadLibraryItems() {
    if (auto* library = CMainFrame::PanelOf<ILibraryPanel>(PanelDialogs::kLibrary))
        library->ReloadItems();
}

void CShellDocumentServices::ClearSceneList() {
    if (auto* scene = CMainFrame::PanelOf<IScenePanel>(PanelDialogs::kScene))
        scene->ClearSceneList();
}

void CShellDocumentServices::ClearSoundList() {
    if (auto* movie = CMainFrame::PanelOf<IMoviePropertiesPanel>(PanelDialogs::kMovieProperties))
        movie->ClearSoundList();
}

void CShellDocumentServices::ShowPropertiesPages(int pageKind, int tabSet) {
    if (CMainFrame* frame = CMainFrame::Get())
        frame->ShowPropertiesPages(pageKind, tabSet);
}

// Without a main frame the returned function is empty; calling it would throw
// std::bad_function_call, so the caller must test it first. Otherwise the panel is prepared before
// the report target is made.
std::function<void(int, std::shared_ptr<InfsMgr>)> CShellDocumentServices::PrepareCompilerReports() {
    CMainFrame* main = CMainFrame::Get();
    if (!main)
        return {};
    main->PrepareCompilerPanel();
    return CCompilerInfPanel::MakeReportTarget();
}

bool CShellDocumentServices::RunProgressDialog(int titleId, CProgressJob& job) {
    CProgressDlg dialog(titleId, job, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return dialog.ShowModal() == wxID_OK;
}

bool CShellDocumentServices::RunMissingFontsDialog(CFontSubstituter& substituter) {
    CDlgMissingFonts dialog(substituter, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return dialog.ShowModal() == wxID_OK;
}
