/*
 * Carries requests to show a line of a script to the running editor's windows, finding each target
 * by dynamic_cast so that a window, view or document of another kind, or a null one, is passed
 * over without effect.
 */
#include "editor/script/windows/editor_script_windows.h"

#include "editor/shell/app.h"
#include "editor/shell/main_frame.h"

#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

namespace {

// A view's or a document's line target, else its document's first view's.
IScriptLineTarget* LineTargetOf(wxDocument* doc) {
    if (!doc)
        return nullptr;
    // The document is asked before its view, so a document that is a line target itself gets the
    // request. A document without views yields null.
    if (auto* target = dynamic_cast<IScriptLineTarget*>(doc))
        return target;
    return dynamic_cast<IScriptLineTarget*>(doc->GetFirstView());
}

} // namespace

bool CEditorScriptWindows::ActivateFrame(wxWindow* frame) {
    CMainFrame* main = CMainFrame::Get();
    auto* child = dynamic_cast<wxAuiMDIChildFrame*>(frame);
    if (!main || !child)
        return false;
    child->Activate();
    // Activate reports nothing, so success is read back from the main frame.
    return main->GetActiveChild() == child;
}

void CEditorScriptWindows::GoToActionLine(int line, int column) {
    if (auto* actions = CMainFrame::PanelOf<IActionLineTarget>(PanelDialogs::kActions))
        actions->GoToActionLine(line, column);
}

void CEditorScriptWindows::GoToViewLine(wxWindow* frame, int line, int column) {
    auto* child = dynamic_cast<wxDocChildFrameAnyBase*>(frame);
    wxView* view = child ? child->GetView() : nullptr;
    if (auto* target = dynamic_cast<IScriptLineTarget*>(view))
        target->GoToLine(line, column);
}

void CEditorScriptWindows::OpenFileAtLine(const std::string& path, int line, int column) {
    auto* app = dynamic_cast<CApp*>(wxTheApp);
    if (!app)
        return;
    if (IScriptLineTarget* target = LineTargetOf(app->OpenDocumentFile(path)))
        target->GoToLine(line, column);
}
