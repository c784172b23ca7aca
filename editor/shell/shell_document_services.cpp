#include "editor/shell/shell_document_services.h"

#include "editor/shell/progress_dlg.h"

#include <wx/app.h>

bool CShellDocumentServices::RunProgressDialog(int titleId, CProgressJob& job) {
    CProgressDlg dialog(titleId, job, wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
    return dialog.ShowModal() == wxID_OK;
}
