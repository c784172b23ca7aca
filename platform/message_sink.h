#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// Code without a window reports user messages through the sink; the editor installs one that shows
// a dialog, tests install a recording sink that answers from a queue.
namespace quarnel {

enum class MessageKind { Info, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

class IMessageSink {
public:
    virtual ~IMessageSink() = default;
    virtual MessageAnswer Show(const std::string& text, const std::string& caption, MessageKind kind,
                               MessageButtons buttons) = 0;
};

// Installs a sink (null restores the default, which writes to standard error and gives the first button).
// Returns the previous one so that a caller can put it back.
IMessageSink* SetMessageSink(IMessageSink* sink);

MessageAnswer ShowMessage(const std::string& text, MessageKind kind = MessageKind::Info,
                          MessageButtons buttons = MessageButtons::Ok, const std::string& caption = {});

// Records every message; answers from a queue, then with the first button of each box.
class RecordingMessageSink : public IMessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageKind kind;
        MessageButtons buttons;
    };

    RecordingMessageSink();   // installs itself
    ~RecordingMessageSink() override;  // restores the previous sink

    MessageAnswer Show(const std::string& text, const std::string& caption, MessageKind kind,
                       MessageButtons buttons) override;

    void QueueAnswer(MessageAnswer answer);
    std::vector<Message> Messages() const;
    std::vector<std::string> Texts() const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Message> m_messages;
    std::deque<MessageAnswer> m_answers;
    IMessageSink* m_previous;
};

MessageAnswer FirstButton(MessageButtons buttons);

} // namespace quarnel
