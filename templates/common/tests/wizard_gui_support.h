#pragma once

// For the template plug-ins' gui tests: the plug-in's wizard found by its caption once it shows (in whichever
// modal loop runs by then), its controls by id, and plain panels in place of the template wizard's previews.
#include "editor/player_control/shockwave_flash.h"
#include "tests/support/gui_test.h"

#include <gtest/gtest.h>

#include <wx/panel.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <functional>
#include <memory>
#include <string>

namespace wizard_gui {

// The template wizard's previews in a plain panel: the plug-ins' own preview movies are not what is tested.
class PlainView : public IMoviePlayerView {
public:
    PlainView(wxWindow* parent, const wxRect& rect, int id)
        : m_panel(new wxPanel(parent, id, rect.GetPosition(), rect.GetSize())) {}
    wxWindow* GetWindow() override { return m_panel; }
    void LoadMovie(const std::string&) override {}
    void StopMovie() override {}

private:
    wxPanel* m_panel;
};

// Plain previews while it lives.
struct PlainPreviews {
    PlainPreviews()
        : previous(SetMoviePlayerFactory([](wxWindow* parent, const wxRect& rect, int id) {
              return std::make_unique<PlainView>(parent, rect, id);
          })) {}
    ~PlainPreviews() { SetMoviePlayerFactory(previous); }
    MoviePlayerFactory previous;
};

inline wxTopLevelWindow* FindShown(const wxString& title) {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* top = dynamic_cast<wxTopLevelWindow*>(window))
            if (top->GetTitle() == title && top->IsShownOnScreen())
                return top;
    return nullptr;
}

// Once a window of that title shows, the script acts on it. A timer polls, so that no earlier loop is held
// up while it waits; a busy machine may take long to make and show the window.
inline void WhenShown(const wxString& title, std::function<void(wxTopLevelWindow&)> script) {
    auto* timer = new wxTimer();
    auto started = std::make_shared<wxLongLong>(wxGetLocalTimeMillis());
    timer->Bind(wxEVT_TIMER, [timer, title, script, started](wxTimerEvent&) {
        wxTopLevelWindow* window = FindShown(title);
        if (!window && wxGetLocalTimeMillis() - *started < 30000)
            return;
        timer->Stop();
        // The handler's own state goes with the timer: the script runs from a copy, and the timer is
        // deleted once it has returned.
        const std::function<void(wxTopLevelWindow&)> run = script;
        const wxString name = title;
        if (!window)
            ADD_FAILURE() << "no window " << name;
        else {
            guitest::Yield(150);
            run(*window);
        }
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->Start(50);
}

template <class T> T* Find(wxWindow& top, int id) {
    return dynamic_cast<T*>(top.FindWindow(id));
}

inline void ClickId(wxWindow& top, int id) {
    wxWindow* window = top.FindWindow(id);
    ASSERT_NE(window, nullptr) << id;
    guitest::Click(window);
    guitest::Yield(100);
}

} // namespace wizard_gui
