#include "model/timeline_kind.h"

#include <gtest/gtest.h>

TEST(TimelineKindMapping, SymbolKindsMapBothWaysAndEverythingElseIsOutside) {
    const std::pair<TimelineKind, int32_t> symbols[] = {
        {TimelineKind::Group, 2}, {TimelineKind::Button, 3}, {TimelineKind::MovieClip, 4}, {TimelineKind::Graphic, 8}};
    for (auto [kind, index] : symbols) {
        EXPECT_EQ(TimelineKindToIndex(kind), index);
        EXPECT_EQ(IndexToTimelineKind(index), kind);
    }
    // Scenes are never named by a reference; non-timeline indices are 0xFFFF, not 0 (which is Scene).
    EXPECT_EQ(TimelineKindToIndex(TimelineKind::Scene), 0);
    EXPECT_EQ(TimelineKindToIndex(static_cast<TimelineKind>(5)), 0);
    for (int32_t index : {0, 1, 5, 6, 7, 9, 10, -1})
        EXPECT_EQ(static_cast<int32_t>(IndexToTimelineKind(index)), 0xFFFF) << index;
}
