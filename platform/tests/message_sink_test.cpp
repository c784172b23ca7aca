/*
 * Checks that a live RecordingMessageSink receives what ShowMessage is given and answers for the
 * user. Queued answers are used up first; after that the first button of the set is returned.
 */
#include "platform/message_sink.h"

#include <gtest/gtest.h>

namespace quarnel {

TEST(MessageSink, RecordsTextsAndAnswersFromQueueThenFirstButton) {
    RecordingMessageSink sink;
    sink.QueueAnswer(MessageAnswer::No);
    EXPECT_EQ(ShowMessage("Save changes?", MessageKind::Question, MessageButtons::YesNoCancel), MessageAnswer::No);
    EXPECT_EQ(ShowMessage("Again?", MessageKind::Question, MessageButtons::YesNo), MessageAnswer::Yes);
    EXPECT_EQ(ShowMessage("Done"), MessageAnswer::Ok);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"Save changes?", "Again?", "Done"}));
}

TEST(MessageSink, NestedSinksRestoreThePreviousOne) {
    RecordingMessageSink outer;
    {
        RecordingMessageSink inner;
        ShowMessage("inner");
        EXPECT_EQ(inner.Texts().size(), 1u);
    }
    // With inner destroyed, messages go to outer again, which must not have seen the earlier one.
    ShowMessage("outer");
    EXPECT_EQ(outer.Texts(), (std::vector<std::string>{"outer"}));
}

} // namespace quarnel
