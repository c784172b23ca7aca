#pragma once

#include "editor/shell/progress_event_sink.h"
#include "editor/control_kit/number_edit_event.h"

#include <wx/event.h>

#include <string_view>

// The notifications the editor's windows send each other, one wx event type per message, each named after
// the message's own text. The three of the progress dialog come with the job's event sink
// (EVT_PROGRESS_STATES_CHANGED, EVT_PROGRESS_WORK_CANCELED, EVT_PROGRESS_WORK_SUCCEEDED).

// The colour palette's chosen colour (GetExtraLong(): red in the low byte, then green and blue).
wxDECLARE_EVENT(EVT_COLOR_PALATTE_VALUE_CHANGED, wxCommandEvent);
// The selection or the edited object changed: the Actions panel reloads its script.
wxDECLARE_EVENT(EVT_ACTION_CONTEXT_CHANGED, wxCommandEvent);
// A build job's compiler report, queued from the worker to the compiler information panel.
wxDECLARE_EVENT(EVT_COMPILER_INF_REPORT, wxThreadEvent);
// The resource gallery's preview conversion: position and status text, its end with success or cancel.
wxDECLARE_EVENT(EVT_SET_PREVIEW_PROGRESS, wxThreadEvent);
wxDECLARE_EVENT(EVT_CREATE_PREVIEW_SUCCEEDED, wxThreadEvent);
wxDECLARE_EVENT(EVT_CANCEL_CREATE_PREVIEW, wxThreadEvent);

// Each of the ten event types with the message text it stands for, in the order the messages are listed.
struct RegisteredMessage {
    wxEventType type;
    std::string_view text;
};
inline constexpr int kRegisteredMessageCount = 10;
const RegisteredMessage* RegisteredMessages(); // kRegisteredMessageCount entries

// The text of one of the ten types; empty for any other type.
std::string_view RegisteredMessageText(wxEventType type);
