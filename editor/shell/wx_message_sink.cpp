/*
 * Shows each message as a modal wxMessageDialog and turns the button id it returns into a
 * MessageAnswer. Show picks the thread: the main thread goes straight to ShowNow, while another
 * thread queues ShowNow there and blocks until the answer comes back. ShowNow looks up the owner
 * window at the moment the box opens.
 */
#include "editor/shell/wx_message_sink.h"

#include "editor/shell/shell_strings.h"

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/thread.h>

#include <future>
#include <memory>

using quarnel::MessageAnswer;
using quarnel::MessageButtons;
using quarnel::MessageKind;

wxWindow* CWxMessageSink::OwnerOfMessage() {
    // While modal dialogs are open the message comes from the innermost, the one made last (a dialog opens
    // its own dialogs); a box over any other window would leave the asking dialog behind it after OK.
    wxWindow* owner = nullptr;
    // Windows stand in this list in the order they were made, so a later match overwrites an
    // earlier one.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal() && dialog->IsShown())
            owner = dialog;
    return owner ? owner : wxTheApp->GetTopWindow();
}

MessageAnswer CWxMessageSink::Show(const std::string& text, const std::string& caption, MessageKind kind,
                                   MessageButtons buttons) {
    // Without an application object there is no window to show, so the first button's answer
    // stands in for the user.
    if (!wxTheApp)
        return quarnel::FirstButton(buttons);
    if (wxIsMainThread())
        return ShowNow(text, caption, kind, buttons);
    // The queued callable has to be copyable and a promise is not, hence the shared pointer.
    auto answer = std::make_shared<std::promise<MessageAnswer>>();
    std::future<MessageAnswer> done = answer->get_future();
    // The worker sleeps until the main loop runs this, so the main thread must not be waiting for
    // that worker.
    wxTheApp->CallAfter([=] { answer->set_value(ShowNow(text, caption, kind, buttons)); });
    return done.get();
}

MessageAnswer CWxMessageSink::ShowNow(const std::string& text, const std::string& caption, MessageKind kind,
                                      MessageButtons buttons) {
    long style = 0;
    switch (kind) {
    case MessageKind::Info:
        style |= wxICON_INFORMATION;
        break;
    case MessageKind::Warning:
        style |= wxICON_WARNING;
        break;
    case MessageKind::Error:
        style |= wxICON_ERROR;
        break;
    case MessageKind::Question:
        style |= wxICON_QUESTION;
        break;
    }
    switch (buttons) {
    case MessageButtons::Ok:
        style |= wxOK;
        break;
    case MessageButtons::OkCancel:
        style |= wxOK | wxCANCEL;
        break;
    // Retry and Cancel borrow the Yes and No buttons; they are relabelled below and their ids
    // mapped back after the dialog closes.
    case MessageButtons::YesNo:
    case MessageButtons::RetryCancel:
        style |= wxYES_NO;
        break;
    case MessageButtons::YesNoCancel:
        style |= wxYES_NO | wxCANCEL;
        break;
    }
    const std::string title = caption.empty() ? std::string(ShellStrings::kProductName) : caption;
    wxMessageDialog dialog(OwnerOfMessage(), wxString::FromUTF8(text), wxString::FromUTF8(title), style);
    if (buttons == MessageButtons::RetryCancel)
        dialog.SetYesNoLabels("&Retry", "Cancel");
    switch (dialog.ShowModal()) {
    case wxID_OK:
        return MessageAnswer::Ok;
    case wxID_YES:
        return buttons == MessageButtons::RetryCancel ? MessageAnswer::Retry : MessageAnswer::Yes;
    case wxID_NO:
        return buttons == MessageButtons::RetryCancel ? MessageAnswer::Cancel : MessageAnswer::No;
    default:
        return MessageAnswer::Cancel;
    }
}
