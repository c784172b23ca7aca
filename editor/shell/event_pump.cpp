/*
 * Handles pending UI and timer events through the active event loop, or through a temporary one
 * when none is active; without application traits it does nothing.
 */
#include "editor/shell/event_pump.h"

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>

#include <memory>
#include <optional>

void PumpWindowEvents() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    // Declared before the activator, so it is destroyed after it: the temporary loop stops being
    // the active one before it is deleted.
    std::unique_ptr<wxEventLoopBase> temporary;
    std::optional<wxEventLoopActivator> activate;
    if (!loop) {
        wxAppTraits* traits = wxApp::GetTraitsIfExists();
        if (!traits)
            return;
        temporary.reset(traits->CreateEventLoop());
        activate.emplace(temporary.get());
        loop = temporary.get();
    }
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_TIMER);
}
