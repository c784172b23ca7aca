#pragma once

#include "platform/message_sink.h"

class wxWindow;

// The editor's message boxes: each message the code without windows reports becomes a modal message
// dialog over the window that asked (the innermost modal dialog open, else the main window). A message
// from a worker thread is shown on the main thread, and the worker waits for the answer.
class CWxMessageSink : public quarnel::IMessageSink {
public:
    quarnel::MessageAnswer Show(const std::string& text, const std::string& caption, quarnel::MessageKind kind,
                                quarnel::MessageButtons buttons) override;

    // The window a message box shown now belongs to.
    static wxWindow* OwnerOfMessage();

private:
    static quarnel::MessageAnswer ShowNow(const std::string& text, const std::string& caption,
                                          quarnel::MessageKind kind, quarnel::MessageButtons buttons);
};
