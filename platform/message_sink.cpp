/*
 * Routes each ShowMessage call to the sink held in one process-wide atomic pointer, or to a sink
 * writing to standard error while that pointer is null. The recording sink puts itself there on
 * construction and puts the former sink back on destruction, so nested recorders must be destroyed
 * in reverse order of their making. The slot holds a bare pointer: an installed sink has to
 * outlive both its installation and every Show still running on it.
 */
#include "platform/message_sink.h"

#include <atomic>
#include <cstdio>

namespace quarnel {

namespace {

class StderrSink : public IMessageSink {
public:
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageKind, MessageButtons buttons) override {
        std::fprintf(stderr, "%s%s%s\n", caption.c_str(), caption.empty() ? "" : ": ", text.c_str());
        return FirstButton(buttons);
    }
};

StderrSink g_stderrSink;
std::atomic<IMessageSink*> g_sink{nullptr};

} // namespace

// Ok and OkCancel both reach the default branch, as Ok is the first button of each.
MessageAnswer FirstButton(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    case MessageButtons::RetryCancel:
        return MessageAnswer::Retry;
    default:
        return MessageAnswer::Ok;
    }
}

IMessageSink* SetMessageSink(IMessageSink* sink) { return g_sink.exchange(sink); }

MessageAnswer ShowMessage(const std::string& text, MessageKind kind, MessageButtons buttons, const std::string& caption) {
    IMessageSink* sink = g_sink.load();
    // The cast gives both arms of the conditional the interface type.
    return (sink ? *sink : static_cast<IMessageSink&>(g_stderrSink)).Show(text, caption, kind, buttons);
}

RecordingMessageSink::RecordingMessageSink() : m_previous(SetMessageSink(this)) {}

RecordingMessageSink::~RecordingMessageSink() { SetMessageSink(m_previous); }

MessageAnswer RecordingMessageSink::Show(const std::string& text, const std::string& caption, MessageKind kind,
                                         MessageButtons buttons) {
    std::lock_guard lock(m_mutex);
    m_messages.push_back({text, caption, kind, buttons});
    // With only No queued, a first YesNo box gets No and a second one gets Yes.
    if (m_answers.empty()) return FirstButton(buttons);
    MessageAnswer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingMessageSink::QueueAnswer(MessageAnswer answer) {
    std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

std::vector<RecordingMessageSink::Message> RecordingMessageSink::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> RecordingMessageSink::Texts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const auto& m : m_messages) texts.push_back(m.text);
    return texts;
}

void RecordingMessageSink::Clear() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
    m_answers.clear();
}

} // namespace quarnel
