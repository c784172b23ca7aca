#include "editor/stage/tools/tool_panel_state.h"

#include "editor/stage/operations/tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the panel asks of the editor.
class FakeHost : public IToolPanelHost {
public:
    void SelectTool(int32_t tool, int32_t subTool, bool clear, bool repaint) override {
        calls.push_back("select " + std::to_string(tool) + " " + std::to_string(subTool) + (clear ? " clear" : "") +
                        (repaint ? " repaint" : ""));
    }
    bool HasToolsPane() const override { return pane; }
    void ShowPropertiesPages(int a, int b) override {
        calls.push_back("pages " + std::to_string(a) + " " + std::to_string(b));
    }
    bool SetStrokeFillToolMode(int mode) override {
        calls.push_back("mode " + std::to_string(mode));
        return strokeFillPane;
    }
    void ApplyPaintBucketSetting() override { calls.push_back("bucket setting"); }
    void SetLockCurrentTool(int32_t s) override { calls.push_back("lock " + std::to_string(s)); }
    void SetDrawAsMode(int32_t m) override { calls.push_back("draw as " + std::to_string(m)); }
    int32_t CurrentDrawAsMode() const override { return drawAs; }
    void SetRectangleCornerRadius(int32_t r) override { calls.push_back("radius " + std::to_string(r)); }
    void SetPolygonSides(int32_t s) override { calls.push_back("sides " + std::to_string(s)); }
    void SetStarPoints(int32_t p) override { calls.push_back("points " + std::to_string(p)); }
    void SetShapeOptionMode(int m) override { calls.push_back("shape option " + std::to_string(m)); }

    std::vector<std::string> Take() {
        std::vector<std::string> out = std::move(calls);
        calls.clear();
        return out;
    }
    std::vector<std::string> calls;
    bool pane = true;
    bool strokeFillPane = false;
    int32_t drawAs = 0;
};

class ToolPanelTest : public ::testing::Test {
protected:
    void SetUp() override { panel.Reset(); }
    FakeHost host;
    ToolPanelState panel{host};
};

using Calls = std::vector<std::string>;

// Each button: the pressed look and what it selects (tool, sub-tool, clear, repaint); Line, Pencil, Oval
// and Text select their tools as the toolbar's buttons do.
TEST_F(ToolPanelTest, ButtonTable) {
    const struct Case {
        int id;
        Calls calls;
    } cases[] = {
        {1088, {"select 1 0 repaint"}},
        {1089, {"select 2 0 repaint"}},
        {1090, {"pages 3 1", "mode 1", "select 3 1 clear repaint"}},
        {1091, {"pages 3 1", "mode 2", "select 3 6 clear repaint"}},
        {1092, {"pages 3 1", "mode 3", "select 3 8 clear repaint"}},
        {1093, {"select 3 2 clear repaint", "radius 1", "sides 6", "points 5"}},
        {1094, {"select 3 7 clear repaint"}},
        {1095, {"pages 4 1", "select 3 10 clear repaint"}},
        {1096, {"select 16 0 clear repaint"}},
        {1097, {"select 32 0 clear repaint", "bucket setting"}},
        {1098, {"select 48 0 clear repaint"}},
        {1099, {"select 192 0"}}, // the Eyedropper keeps the selection and does not repaint
        {1100, {"select 144 0 clear repaint"}},
        {1101, {"select 128 0 clear repaint"}},
        {1102, {"select 160 0 clear repaint"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(panel.OnButton(c.id));
        EXPECT_EQ(host.Take(), c.calls) << c.id;
        for (int other = 1088; other <= 1102; ++other)
            EXPECT_EQ(panel.IsPressed(other), other == c.id) << c.id << " " << other;
        // The Draw As row comes with the shape tool and the Pen only.
        EXPECT_EQ(panel.IsDrawAsShown(), c.id == 1093 || c.id == 1094) << c.id;
        EXPECT_EQ(panel.OptionRow(), 1) << c.id;
    }
    // With the stroke and fill pane there, its tool mode selects the tool.
    host.strokeFillPane = true;
    panel.OnButton(1090);
    EXPECT_EQ(host.Take(), (Calls{"pages 3 1", "mode 1"}));
    EXPECT_FALSE(panel.OnButton(1200));
}

// The flyout shapes: the shape button first gives the Rectangle, L and S make it the polygon and the star
// with their option rows, R and D the rectangles; an option edit's value is held to its range.
TEST_F(ToolPanelTest, ShapeToolAndItsOptions) {
    panel.OnShapeTool();
    EXPECT_EQ(host.Take().front(), "select 3 2 clear repaint");
    const struct Case {
        void (ToolPanelState::*show)();
        int flyout, icon, row;
        std::string select;
    } cases[] = {
        {&ToolPanelState::ShowPolygonToolOptions, 3, 8, 3, "select 3 4 clear repaint"},
        {&ToolPanelState::ShowStarToolOptions, 4, 9, 4, "select 3 5 clear repaint"},
        {&ToolPanelState::ShowRoundRectangleToolOptions, 2, 5, 2, "select 3 3 clear repaint"},
        {&ToolPanelState::ShowRectangleToolOptions, 1, 5, 1, "select 3 2 clear repaint"},
    };
    for (const Case& c : cases) {
        (panel.*c.show)();
        const Calls calls = host.Take();
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.select), calls.end()) << c.flyout;
        EXPECT_EQ(panel.FlyoutShape(), c.flyout);
        EXPECT_EQ(panel.ShapeIcon(), c.icon);
        EXPECT_EQ(panel.OptionRow(), c.row);
        EXPECT_TRUE(panel.IsPressed(1093));
        EXPECT_EQ(panel.IsShown(1104), c.row != 1);
        EXPECT_FALSE(panel.IsEnabled(1104));
        EXPECT_EQ(panel.IsShown(1105), c.row == 3);
        EXPECT_EQ(panel.IsShown(1106), c.row == 4);
        EXPECT_EQ(panel.IsShown(1087), c.row == 2);
    }
    panel.ShowPolygonToolOptions();
    EXPECT_EQ(host.Take().front(), "shape option 3");
    for (const auto& [value, stored] : {std::pair{0, 1}, std::pair{60, 50}, std::pair{12, 12}}) {
        panel.OnRadiusChanged(value);
        EXPECT_EQ(host.Take().front(), "radius " + std::to_string(stored));
    }
    panel.OnSidesChanged(2);
    EXPECT_EQ(panel.Sides(), 3);
}

// With the tools pane closed the shape button and the Pen only change the look.
TEST_F(ToolPanelTest, WithoutTheToolsPaneOnlyTheLookChanges) {
    host.pane = false;
    panel.OnShapeTool();
    panel.OnPen();
    EXPECT_TRUE(host.Take().empty());
    EXPECT_TRUE(panel.IsPressed(1094));
    EXPECT_TRUE(panel.IsDrawAsShown());
}

// Lock Current Tool toggles; the Draw As buttons are a pair and follow the movie's mode when shown; the
// pressed tool is run again by RestoreTool, and nothing for a tool outside its list.
TEST_F(ToolPanelTest, LockDrawAsAndRestore) {
    panel.OnLockCurrentTool();
    panel.OnLockCurrentTool();
    EXPECT_EQ(host.Take(), (Calls{"lock 1", "lock 0"}));
    panel.OnButton(1108);
    EXPECT_TRUE(panel.IsPressed(1108));
    EXPECT_FALSE(panel.IsPressed(1107));
    EXPECT_EQ(host.Take(), Calls{"draw as 1"});
    host.drawAs = 0;
    panel.ShowDrawAs(true);
    EXPECT_TRUE(panel.IsPressed(1107));

    panel.OnButton(1102);
    host.Take();
    panel.RestoreTool();
    EXPECT_EQ(host.Take(), Calls{"select 160 0 clear repaint"});
    panel.OnButton(1095);
    host.Take();
    panel.RestoreTool();
    EXPECT_TRUE(host.Take().empty());
    panel.EnableTools(false);
    EXPECT_FALSE(panel.IsEnabled(1088));
}

} // namespace
