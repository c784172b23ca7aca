#pragma once

// What the effect wizard's window tests share: the editor's side installed (the web-view player, the effect
// wizard's host), a fixture movie with one red rectangle as the current movie, finding the wizard's windows
// and clicking tree items.
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/builder/effect_wizard_host.h"
#include "editor/library/player_view_install.h"
#include "editor/playback/player_view.h"
#include "editor/playback/web_view_language.h"
#include "editor/stage/operations/current_objects.h"
#include "model/instance.h"
#include "tests/support/gui_test.h"

#include <wx/dialog.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/treectrl.h>

#include <functional>
#include <string>

namespace glintcraft_test {

inline wxDialog* FindShownDialog(const wxString& title) {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window))
            if (dialog->GetTitle() == title && dialog->IsShownOnScreen())
                return dialog;
    return nullptr;
}

// While the next modal loop runs, the script acts on the dialog of that title once it is on the screen in
// its modal loop. The dialog runs the event loop while it is being made (its previews do), so a timer
// looks for it: a check that finds it not yet modal returns at once.
class DialogWatch : public wxTimer {
public:
    DialogWatch(const wxString& title, std::function<void(wxDialog&)> script)
        : m_title(title), m_script(std::move(script)), m_deadline(wxGetLocalTimeMillis() + 30000) {
        StartOnce(50);
    }
    void Notify() override {
        wxDialog* dialog = FindShownDialog(m_title);
        if (!dialog || !dialog->IsModal()) {
            if (wxGetLocalTimeMillis() > m_deadline) {
                ADD_FAILURE() << "no dialog " << m_title;
                delete this;
                return;
            }
            StartOnce(50);
            return;
        }
        // The script runs from the loop's idle time, not inside the timer.
        wxTheApp->CallAfter([dialog, script = m_script] {
            guitest::Yield(150);
            script(*dialog);
            if (dialog->IsModal() && !guitest::WaitFor([&] { return !dialog->IsModal(); })) {
                ADD_FAILURE() << "the dialog was still open after the script";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        delete this;
    }

private:
    wxString m_title;
    std::function<void(wxDialog&)> m_script;
    wxLongLong m_deadline;
};

inline void WhenShown(const wxString& title, const std::function<void(wxDialog&)>& script) {
    new DialogWatch(title, script);
}

// The item of that text among the children of the parent (the hidden root: the categories).
inline wxTreeItemId FindChild(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk(); item = tree->GetNextChild(parent, cookie))
        if (tree->GetItemText(item) == text)
            return item;
    return {};
}

inline void ClickItem(wxTreeCtrl* tree, const wxTreeItemId& item) {
    tree->EnsureVisible(item);
    guitest::Yield(50);
    wxRect rect;
    if (tree->GetBoundingRect(item, rect, true))
        guitest::ClickAt(tree->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2)));
    guitest::Yield(100);
}

// A 400 × 200 movie whose first frame holds a red 60 × 60 rectangle in the middle of the stage, current.
class WizardMovie {
public:
    WizardMovie() {
        CTimeline* scene = m_fixture.Scene();
        m_layer = m_fixture.Layer(scene);
        const int32_t box = m_fixture.RectShape(60, 60, m_fixture.SolidFill(build_fixtures::Rgb(255, 0, 0)));
        m_instance = m_fixture.Place(scene, m_layer->GetFrame(1), ElementKind::Shape, box, 200, 100);
        m_fixture.Refresh(m_layer);
        SetCurrentMovie(&m_fixture.Movie());
    }
    ~WizardMovie() { SetCurrentMovie(nullptr); }

    CMovieModel& Movie() { return m_fixture.Movie(); }
    CLayer* Layer() const { return m_layer; }
    CInstance* Instance() const { return m_instance; }

private:
    build_fixtures::FixtureMovie m_fixture{400, 200};
    CLayer* m_layer = nullptr;
    CInstance* m_instance = nullptr;
};

// The editor's side: previews in the program's web player, the effect wizard's host with the movie builder.
inline void InstallEditorSide() {
    ApplyWebViewLanguage(ProcessLanguageTag());
    InstallMoviePlayerView(FolderPlayerFiles(std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Ruffle"));
    InstallEffectWizardHost();
}

} // namespace glintcraft_test
