#include "editor/shell/plain_main_window.h"

#include <wx/wx.h>

namespace {

class QuarnelApp : public wxApp {
public:
    bool OnInit() override {
        CreatePlainMainWindow()->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(QuarnelApp);
