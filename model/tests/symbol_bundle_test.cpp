/*
 * Checks how a symbol bundle numbers and keeps what is added: a counter goes up before its value
 * is used, so 57 gives 58, and kept items go in at the front.
 */
#include "model/symbol_bundle.h"

#include "model_test_util.h"

TEST(SymbolBundle, EachKindCountsOnFromItsOwnCounterNewestFirst) {
    CSymbolBundle bundle;
    bundle.m_timelineIdCounter = 57;
    auto clip = std::make_unique<CTimeline>();
    clip->m_kind = TimelineKind::MovieClip;
    EXPECT_EQ(bundle.AddTimeline(clip), 58);
    EXPECT_FALSE(clip);
    EXPECT_EQ(bundle.m_movieClips.front()->m_id, 58);
    EXPECT_EQ(bundle.FindTimeline(TimelineKind::MovieClip, 58), bundle.m_movieClips.front().get());
    EXPECT_EQ(bundle.FindTimeline(TimelineKind::Button, 58), nullptr);
    auto button = std::make_unique<CTimeline>();
    button->m_kind = TimelineKind::Button;
    // Clips and buttons share one counter, hence 59 after 58. AddTimeline takes the caller's
    // pointer by reference and empties it only if the bundle keeps the timeline, so the button
    // still belongs to the caller.
    EXPECT_EQ(bundle.AddTimeline(button), 59);
    ASSERT_TRUE(button); // not held by the bundle
    EXPECT_EQ(button->m_id, 59);

    bundle.SetFillStyleCounter(4);
    EXPECT_EQ(bundle.AddFillStyle(std::make_unique<CFillStyle>()), 5);
    EXPECT_EQ(bundle.AddFillStyle(std::make_unique<CFillStyle>()), 6);
    EXPECT_EQ(bundle.m_fillStyles.front()->m_id, 6);
    EXPECT_NE(bundle.FindFillStyle(5), nullptr);
    EXPECT_EQ(bundle.AddShape(std::make_unique<CShapeElement>()), 1);
    bundle.SetLineStyleCounter(2);
    EXPECT_EQ(bundle.AddLineStyle(std::make_unique<CLineStyle>()), 3);
    bundle.Clear();
    EXPECT_TRUE(bundle.m_movieClips.empty() && bundle.m_fillStyles.empty() && bundle.m_shapes.empty());
}
