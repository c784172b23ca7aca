/*
 * Installs the stage view, runs CApp through wxEntry and turns the result into the process's exit
 * code.
 */
#include "editor/shell/app.h"
#include "editor/stage/view/wx_draw_view.h"

wxIMPLEMENT_APP_NO_MAIN(CApp);

int main(int argc, char** argv) {
    InstallStageView();
    return CApp::ProcessExitCode(wxEntry(argc, argv));
}
