/*
 * Calls InstallProgramParts before wxEntry starts the application, CApp.
 */
#include "editor/shell/app.h"
#include "editor/shell/program_parts.h"

wxIMPLEMENT_APP_NO_MAIN(CApp);

int main(int argc, char** argv) {
    InstallProgramParts();
    return CApp::ProcessExitCode(wxEntry(argc, argv));
}
