#include "editor/shell/app.h"

wxIMPLEMENT_APP_NO_MAIN(CApp);

int main(int argc, char** argv) {
    return CApp::ProcessExitCode(wxEntry(argc, argv));
}
