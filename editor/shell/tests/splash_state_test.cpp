/*
 * Checks the splash state without a window. SetProgress returns whether the text changed, and
 * StartAutoProgress with Tick moves the position in equal steps until the range is used up or a
 * stage reports in.
 */
#include "editor/shell/splash_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SplashState, TheSameTextTwiceRepaintsOnce) {
    CSplashState state(false);
    EXPECT_TRUE(state.SetProgress(0, "Loading... "));
    EXPECT_FALSE(state.SetProgress(55, "Loading... "));
    EXPECT_EQ(state.Position(), 55);
    EXPECT_FALSE(state.SetProgress(60, std::nullopt)); // a position alone keeps the text
    EXPECT_EQ(state.Text(), "Loading... ");
    EXPECT_TRUE(state.SetProgress(70, "Build working space..."));
    EXPECT_FALSE(state.HasBar());
}

TEST(SplashState, TheAutomaticAdvanceStepsTenAtATimeFiveTimesThenStops) {
    CSplashState state;
    state.StartAutoProgress(0, 50, 5);
    EXPECT_EQ(state.Position(), 0);
    std::vector<int> positions;
    std::vector<bool> running;
    for (int tick = 0; tick < 6; ++tick) {
        running.push_back(state.Tick());
        positions.push_back(state.Position());
    }
    // (50 - 0) / 5 gives steps of 10. The fifth tick reaches 50 and already returns false; a sixth
    // leaves the position alone.
    EXPECT_EQ(positions, (std::vector<int>{10, 20, 30, 40, 50, 50}));
    EXPECT_EQ(running, (std::vector<bool>{true, true, true, true, false, false}));
    EXPECT_FALSE(state.IsAdvancing());
}

TEST(SplashState, AStageStopsTheAdvanceAtOnce) {
    CSplashState state;
    state.StartAutoProgress(0, 50, 5);
    state.Tick();
    state.SetProgress(55, "Loading movie document template...");
    EXPECT_FALSE(state.IsAdvancing());
    EXPECT_FALSE(state.Tick());
    EXPECT_EQ(state.Position(), 55);
}

TEST(SplashState, TheBarSitsFourPixelsInsideTheEdgesAndIsSixteenHigh) {
    // The width is 510 - 2 * 4 = 502 and the top is 360 - 4 - 16 = 340.
    EXPECT_EQ(CSplashState::BarRect(510, 360), (CSplashState::Rect{4, 340, 502, 16}));
    CSplashState on(true);
    EXPECT_FALSE(on.HasBar());
    on.SetProgress(0, std::nullopt); // the first stage makes the bar
    EXPECT_TRUE(on.HasBar());
    int x, y;
    CSplashState::CentreIn({100, 0, 1280, 1024}, 510, 360, x, y);
    // (1280 - 510) / 2 = 385 is added to the area's left edge, 100; (1024 - 360) / 2 = 332 is
    // added to its top, 0.
    EXPECT_EQ(x, 100 + 385);
    EXPECT_EQ(y, 332);
}

} // namespace
