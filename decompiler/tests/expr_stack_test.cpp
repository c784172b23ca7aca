/*
 * Pins the behaviour of three small stateful helpers: a stack of expression texts with register
 * tags, a tracker that pairs case targets with an end position, and a stack of pending block
 * closers. Each test builds its own objects, so the tests are independent, but inside a test every
 * check relies on the calls before it. A failed read is told by a false result or by -1 for a
 * register number.
 */
#include "decompiler/case_tracker.h"
#include "decompiler/closer_stack.h"
#include "decompiler/expr_stack.h"

#include <gtest/gtest.h>

using scriptlens::CCaseTracker;
using scriptlens::CCloserStack;
using scriptlens::CExprStack;

// The preset text shows that a failed Pop or Peek writes nothing, so a caller may keep a default
// in its argument.
TEST(ExprStackTest, EmptyStackLeavesTheOutputAlone) {
    CExprStack stack;
    std::string out = "kept";
    EXPECT_FALSE(stack.Pop(out));
    EXPECT_FALSE(stack.Peek(out));
    EXPECT_FALSE(stack.Drop());
    EXPECT_EQ(out, "kept");
    EXPECT_EQ(stack.TopRegister(), -1);
    EXPECT_TRUE(stack.IsEmpty());
}

TEST(ExprStackTest, LastInFirstOutWithRegisterTags) {
    CExprStack stack;
    stack.Push("a");
    stack.PushRegister("_local1", 1);
    EXPECT_EQ(stack.Count(), 2u);
    EXPECT_EQ(stack.TopRegister(), 1);
    std::string out;
    EXPECT_TRUE(stack.Peek(out));
    EXPECT_EQ(out, "_local1");
    EXPECT_TRUE(stack.Pop(out));
    EXPECT_EQ(out, "_local1");
    EXPECT_EQ(stack.TopRegister(), -1);
    EXPECT_TRUE(stack.Clear());
    EXPECT_TRUE(stack.IsEmpty());
}

// CopyFrom pushes a and then b above old, so the pops give b, a, old. The tag 3 of b is lost in
// the copy, and the source keeps both entries.
TEST(ExprStackTest, CopyFromKeepsOrderDropsTagsAndStacksOnTop) {
    CExprStack source;
    source.Push("a");
    source.PushRegister("b", 3);
    CExprStack copy;
    copy.Push("old");
    copy.CopyFrom(source);
    ASSERT_EQ(copy.Count(), 3u);
    EXPECT_EQ(copy.TopRegister(), -1);
    std::string out;
    copy.Pop(out);
    EXPECT_EQ(out, "b");
    copy.Pop(out);
    EXPECT_EQ(out, "a");
    copy.Pop(out);
    EXPECT_EQ(out, "old");
    EXPECT_EQ(source.Count(), 2u);
}

// Note acts while exactly one target is stored. At the target itself (40) it gives state 1 and
// keeps the end set earlier, 50; at another position (70) it gives state 2 and takes that position
// as the end.
TEST(CaseTrackerTest, NoteActsOnceAndOnlyWithOneTarget) {
    CCaseTracker tracker;
    tracker.Note(10);
    EXPECT_EQ(tracker.State(), 0); // nothing stored yet
    tracker.AddTarget(40);
    tracker.SetEnd(50);
    tracker.Note(40);
    EXPECT_EQ(tracker.State(), 1);
    EXPECT_EQ(tracker.End(), 50u);
    tracker.Note(99);
    EXPECT_EQ(tracker.State(), 1); // done until Reset
    tracker.Reset();
    EXPECT_EQ(tracker.LastTarget(), 0u);
    tracker.AddTarget(40);
    tracker.Note(70);
    EXPECT_EQ(tracker.State(), 2);
    EXPECT_EQ(tracker.End(), 70u);
    EXPECT_EQ(tracker.LastTarget(), 40u);

    CCaseTracker two;
    two.AddTarget(1);
    two.AddTarget(2);
    two.Note(1);
    EXPECT_EQ(two.State(), 0);
}

// Only the top entry decides, by position plus offset: 12 + 20 = 32, so 31 is too early although
// the entry below ended at 15.
TEST(CloserStackTest, ACloserIsDueOnceThePositionReachesItsEnd) {
    CCloserStack closers;
    EXPECT_FALSE(closers.IsDue(100));
    closers.Push(10, 5, "}\r\n");
    closers.Push(12, 20, "};\r\n");
    EXPECT_FALSE(closers.IsDue(31));
    EXPECT_TRUE(closers.IsDue(32));
    std::string text;
    EXPECT_TRUE(closers.PopText(text));
    EXPECT_EQ(text, "};\r\n");
    uint32_t position = 0;
    int32_t offset = 0;
    EXPECT_TRUE(closers.PeekTop(position, offset));
    EXPECT_EQ(position, 10u);
    EXPECT_EQ(offset, 5);
    EXPECT_TRUE(closers.IsDue(15));
    closers.Push(40, -8, "}\r\n"); // a backward block is due at once
    EXPECT_TRUE(closers.IsDue(40));
}
