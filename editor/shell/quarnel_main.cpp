#include "editor/shell/plain_main_window.h"

#include <wx/wx.h>

class QuarnelApp : public wxApp {
public:
    bool OnInit() override {
        CreatePlainMainWindow()->Show();
        return true;
    }
};

wxIMPLEMENT_APP(QuarnelApp);
