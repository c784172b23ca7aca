#include <wx/wx.h>

// The program entry. Until the application shell grows, it shows the main window and nothing more.
namespace {

class QuarnelApp : public wxApp {
public:
    bool OnInit() override {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "Quarnel", wxDefaultPosition, wxSize(1024, 768));
        frame->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(QuarnelApp);
