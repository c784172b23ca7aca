/*
 * Defines six of the notification event types and pairs all ten with their message texts. The
 * table is built once, on the first call, and lookups by type go through it, so both functions
 * answer from the same entries.
 */
#include "editor/shell/registered_messages.h"

wxDEFINE_EVENT(EVT_COLOR_PALATTE_VALUE_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_ACTION_CONTEXT_CHANGED, wxCommandEvent);
wxDEFINE_EVENT(EVT_COMPILER_INF_REPORT, wxThreadEvent);
wxDEFINE_EVENT(EVT_SET_PREVIEW_PROGRESS, wxThreadEvent);
wxDEFINE_EVENT(EVT_CREATE_PREVIEW_SUCCEEDED, wxThreadEvent);
wxDEFINE_EVENT(EVT_CANCEL_CREATE_PREVIEW, wxThreadEvent);

const RegisteredMessage* RegisteredMessages() {
    // Built on first use: the event types are numbered during static initialisation, in no fixed order
    // across source files.
    static const RegisteredMessage kMessages[kRegisteredMessageCount] = {
        {EVT_NUMBER_EDIT_VALUE_CHANGED, "Number Edit Window Value Changed  Notefied Message!"},
        {EVT_COLOR_PALATTE_VALUE_CHANGED, "CColorPalatteDLG Color Value Changed  Notefied Message!"},
        {EVT_ACTION_CONTEXT_CHANGED, "Action Context Changed Notify Message"},
        {EVT_COMPILER_INF_REPORT, "CompilerInf Dialog Notify Message, Report Compiling Message!"},
        {EVT_PROGRESS_STATES_CHANGED, "Progress Dialog States Changed Notify Message"},
        {EVT_PROGRESS_WORK_SUCCEEDED, "Progress Dialog Notify Message, Work Thread Succeed!"},
        {EVT_PROGRESS_WORK_CANCELED, "Progress Dialog Notify Message, Work Canceld, EndDialog!"},
        {EVT_SET_PREVIEW_PROGRESS, "Set Progress While Creating Preview"},
        {EVT_CREATE_PREVIEW_SUCCEEDED, "Create Preview Successfully!"},
        {EVT_CANCEL_CREATE_PREVIEW, "Cancel To Create Preview!"},
    };
    return kMessages;
}

// Event types get their numbers at run time, so they cannot be switch labels and the table is
// searched instead. The returned view points to a string literal and stays valid for the whole
// run.
std::string_view RegisteredMessageText(wxEventType type) {
    const RegisteredMessage* messages = RegisteredMessages();
    for (int i = 0; i < kRegisteredMessageCount; ++i)
        if (messages[i].type == type)
            return messages[i].text;
    return {};
}
