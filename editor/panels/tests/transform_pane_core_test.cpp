// The Transform pane's rules without its window, over stand-in controls and a stage that records what the
// pane hands it: the values of each colour transform kind, the scale limits, the constrain toggles, the
// section's controls per kind and its raw-shape rule, the sliders' rules, what the stage writes in, and the
// Set Symbol Size dialog's rules, and the pane over the real editing operations with undo and redo.
#include "editor/panels/transform_pane_core.h"

#include "editor/panels/tests/transform_pane_fakes.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace TransformPane;

// The 21 values as the stage takes them, in their order.
std::vector<double> TwentyOne(const TransformPanelValues& v) {
    return {double(v.colourKind), v.x, v.y, v.width, v.height, v.scaleX, v.scaleY,
            double(v.scaleLock), double(v.scaleLockSwitchedOn), v.angleX, v.angleY, double(v.angleLink),
            double(v.angleLinkSwitchedOn), double(v.redMultiply), double(v.redAdd), double(v.greenMultiply),
            double(v.greenAdd), double(v.blueMultiply), double(v.blueAdd), double(v.alphaMultiply),
            double(v.alphaAdd)};
}

class TransformPaneCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        core.Init();
        // The pane as the stage shows a 10 × 20 element at (5, 6) at 100 %, skewed 3 and 4 degrees.
        TransformPanelShown shown;
        shown.values.x = 5;
        shown.values.y = 6;
        shown.values.width = 10;
        shown.values.height = 20;
        shown.values.angleX = 4; // the X axis: the vertical skew
        shown.values.angleY = 3;
        shown.values.alpha = 70;
        shown.values.tint = 50;
        shown.instanceName = "ball";
        shown.elementKind = 6;
        core.ShowSelection(shown);
        stage.updates = 0;
    }
    void Advanced(std::array<int, 8> values) {
        for (size_t k = 0; k < 8; ++k)
            controls.texts[kAdvancedEdits[k]] = std::to_string(values[k]);
    }

    FakeControls controls;
    RecordingStage stage;
    CTransformCore core{controls, stage};
    quarnel::RecordingMessageSink messages;
};

// One call with the 21 values in the stage's order for each kind; then the name and the refresh.
TEST_F(TransformPaneCoreTest, TheTwentyOneValuesOfEachKind) {
    controls.tint = 0x0000FF; // red
    Advanced({90, 10, 80, -20, 70, 30, 60, -40});
    const std::vector<double> geometry = {5, 6, 10, 20, 1, 1, 0, 0, 4, 3, 0, 0};
    const struct {
        int kind;
        std::vector<double> colour;
    } cases[] = {
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0, 70, 0}},
        {2, {50, 127, 50, 0, 50, 0, 0, 0}},
        {3, {90, 10, 80, -20, 70, 30, 60, -40}},
    };
    for (const auto& c : cases) {
        controls.selection = c.kind;
        stage.applied.clear();
        core.OnColorTransformKind();
        ASSERT_EQ(stage.applied.size(), 1u) << c.kind;
        std::vector<double> expected = {double(c.kind)};
        expected.insert(expected.end(), geometry.begin(), geometry.end());
        expected.insert(expected.end(), c.colour.begin(), c.colour.end());
        EXPECT_EQ(TwentyOne(stage.applied[0]), expected) << c.kind;
    }
    EXPECT_EQ(stage.names, std::vector<std::string>(4, "ball"));
    EXPECT_EQ(stage.updates, 4);

    // Tint 0 leaves the colours as they are.
    controls.selection = 2;
    controls.texts[kTint] = "0";
    EXPECT_EQ(core.ColorValues(2), (std::array<int32_t, 8>{100, 0, 100, 0, 100, 0, 0, 0}));
}

// With no entry in the list nothing is applied, but the name is still given and the pane refreshed.
TEST_F(TransformPaneCoreTest, NoListEntryAppliesNothingButTheName) {
    controls.selection = -1;
    controls.texts[kName] = "wheel";
    core.OnValueChanged();
    EXPECT_TRUE(stage.applied.empty());
    EXPECT_EQ(stage.names, std::vector<std::string>{"wheel"});
    EXPECT_EQ(stage.updates, 1);
}

// Switching a toggle on passes its just-constrained flag once; the toggle stays on until switched off.
TEST_F(TransformPaneCoreTest, AJustConstrainedFlagIsPassedOnce) {
    controls.selection = 0;
    core.OnConstrainSize();
    core.OnValueChanged();
    core.OnConstrainAngle();
    core.OnConstrainSize();
    ASSERT_EQ(stage.applied.size(), 4u);
    const auto flags = [&](size_t k) {
        const TransformPanelValues& v = stage.applied[k];
        return std::vector<bool>{v.scaleLock, v.scaleLockSwitchedOn, v.angleLink, v.angleLinkSwitchedOn};
    };
    EXPECT_EQ(flags(0), (std::vector<bool>{true, true, false, false}));
    EXPECT_EQ(flags(1), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(flags(2), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(flags(3), (std::vector<bool>{false, false, true, false}));
    EXPECT_TRUE(controls.IsControlShown(kAngleIndicator));
    EXPECT_FALSE(controls.IsControlShown(kSizeIndicator));
    EXPECT_TRUE(controls.toggles[kConstrainAngle]);
    EXPECT_FALSE(controls.toggles[kConstrainSize]);
}

// At 100 % and width 10 a scale to 50 % passes; to 0.1 % (width 0.01) it is refused with the width's
// message, the edits are put back and nothing is applied, the name not taken. The height has its own.
TEST_F(TransformPaneCoreTest, TheScaleLimits) {
    controls.selection = 0;
    controls.texts[kWidthPercent] = "50";
    core.OnValueChanged();
    ASSERT_EQ(stage.applied.size(), 1u);
    EXPECT_DOUBLE_EQ(stage.applied[0].scaleX, 0.5);
    EXPECT_TRUE(messages.Texts().empty());

    const struct {
        int percentEdit;
        std::string typed;
        int sizeEdit;
        std::string size, message;
    } cases[] = {
        {kWidthPercent, "0.1", kWidth, "10", "It will not make the width between 0.05 and 3276.7."},
        {kHeightPercent, "20000", kHeight, "20", "It will not make the height between 0.05 and 3276.7."},
    };
    for (const auto& c : cases) {
        stage.applied.clear();
        stage.names.clear();
        messages.Clear();
        controls.texts[kWidthPercent] = controls.texts[kHeightPercent] = "100.0";
        controls.texts[c.percentEdit] = c.typed;
        core.OnValueChanged();
        EXPECT_TRUE(stage.applied.empty()) << c.typed;
        EXPECT_TRUE(stage.names.empty()) << c.typed;
        EXPECT_EQ(messages.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(controls.texts[c.sizeEdit], c.size);
        EXPECT_EQ(controls.texts[c.percentEdit], "100");
    }
}

// Each kind shows and enables its own controls and hides the others'; Alpha shows a negative value as 0.
TEST_F(TransformPaneCoreTest, EachKindShowsItsControls) {
    const std::set<int> percent = {kPercentLabel};
    std::set<int> advanced;
    for (int id = kFirstAdvancedLabel; id <= kLastAdvancedLabel; ++id)
        advanced.insert(id);
    for (int id = kFirstAdvancedSlider; id <= kLastAdvancedSlider; ++id)
        advanced.insert(id);
    advanced.insert(kAdvancedEdits.begin(), kAdvancedEdits.end());
    const struct {
        int kind;
        std::set<int> section;
    } cases[] = {
        {0, {}},
        {1, {kAlpha, kAlphaSlider, kPercentLabel}},
        {2, {kColorButton, kTint, kTintSlider, kPercentLabel}},
        {3, advanced},
        {0, {}},
    };
    std::set<int> all = advanced;
    all.insert({kAlpha, kAlphaSlider, kPercentLabel, kColorButton, kTint, kTintSlider});
    for (const auto& c : cases) {
        controls.selection = c.kind;
        core.OnColorTransformKind();
        std::set<int> section;
        for (int id : all)
            if (controls.IsControlShown(id)) {
                section.insert(id);
                EXPECT_TRUE(controls.enabled.count(id)) << id;
            }
        EXPECT_EQ(section, c.section) << c.kind;
    }

    controls.texts[kAlpha] = "-30";
    controls.selection = 1;
    stage.applied.clear();
    core.OnColorTransformKind();
    EXPECT_EQ(controls.texts[kAlpha], "0");
    EXPECT_EQ(controls.sliders[kAlphaSlider], 0);
    ASSERT_EQ(stage.applied.size(), 1u);
    EXPECT_EQ(stage.applied[0].alphaMultiply, 0);
}

// A selection holding a raw shape selects None, refreshes the pane and hides and disables the section; one
// without keeps what is shown and enables the inputs; nothing selected changes nothing.
TEST_F(TransformPaneCoreTest, ARawShapeTakesTheSectionAway) {
    controls.selection = 3;
    core.OnColorTransformKind();
    stage.updates = 0;
    stage.access = ColorTransformAccess::NoSelection;
    core.EnableControls(true);
    EXPECT_EQ(controls.selection, 3);
    EXPECT_EQ(stage.updates, 0);

    stage.access = ColorTransformAccess::RawShape;
    core.EnableControls(true);
    EXPECT_EQ(controls.selection, 0);
    EXPECT_EQ(stage.updates, 1);
    for (int id : {kColorButton, kAlpha, kTint, kRedMultiply, kAlphaAdd, kAlphaSlider, kLastAdvancedSlider}) {
        EXPECT_FALSE(controls.IsControlShown(id)) << id;
        EXPECT_FALSE(controls.enabled.count(id)) << id;
    }
    for (int id : {kPercentLabel, kFirstAdvancedLabel})
        EXPECT_FALSE(controls.IsControlShown(id)) << id;

    // The stage filling the pane for a raw shape does the same at once.
    controls.selection = 1;
    core.OnColorTransformKind();
    stage.fill = [&] { core.ShowSelection(TransformPanelShown{}); };
    core.ShowSelection(TransformPanelShown{});
    EXPECT_EQ(controls.selection, 0);
    EXPECT_FALSE(controls.IsControlShown(kAlpha));

    stage.access = ColorTransformAccess::Allowed;
    controls.selection = 2;
    core.OnColorTransformKind();
    core.EnableControls(true);
    EXPECT_EQ(controls.selection, 2);
    EXPECT_TRUE(controls.IsControlShown(kColorButton));
    EXPECT_TRUE(controls.enabled.count(kRedMultiply)) << "a hidden input is enabled too";
    EXPECT_FALSE(controls.IsControlShown(kRedMultiply));
}

// What the stage writes in: one decimal, percentages as scale × 100, the X axis's angle in the vertical
// skew; the percentages become the applied scales; the sliders follow their edits; the kind is shown.
TEST_F(TransformPaneCoreTest, WhatTheStageWritesIn) {
    TransformPanelShown shown;
    shown.values.x = 1.26;
    shown.values.width = 0.04;
    shown.values.scaleX = 0.25;
    shown.values.scaleY = 2;
    shown.values.angleX = -45;
    shown.values.angleY = 30;
    shown.values.alpha = -20;
    shown.values.redAdd = 255;
    shown.serveAsMask = true;
    shown.advancedEnabled = true;
    shown.elementKind = 3;
    EXPECT_EQ(core.GetElementKind(), 6);
    core.ShowSelection(shown);
    EXPECT_EQ(controls.texts[kX], "1.3");
    EXPECT_EQ(controls.texts[kWidth], "0.0");
    EXPECT_EQ(controls.texts[kWidthPercent], "25.0");
    EXPECT_EQ(controls.texts[kHeightPercent], "200.0");
    EXPECT_EQ(controls.texts[kSkewVertical], "-45.0");
    EXPECT_EQ(controls.texts[kSkewHorizontal], "30.0");
    EXPECT_EQ(controls.texts[kAlpha], "-20");
    EXPECT_EQ(controls.texts[kRedAdd], "255");
    EXPECT_EQ(controls.texts[kName], "");
    EXPECT_EQ(controls.sliders[kAlphaSlider], -20);
    EXPECT_EQ(controls.sliders[1291], 255);
    EXPECT_DOUBLE_EQ(core.GetAppliedScaleX(), 0.25);
    EXPECT_DOUBLE_EQ(core.GetAppliedScaleY(), 2);
    EXPECT_TRUE(controls.checked[kServeAsMask]);
    EXPECT_TRUE(controls.enabled.count(kAdvanced));
    EXPECT_EQ(core.GetElementKind(), 3);
    EXPECT_EQ(controls.kinds.back(), 3);
    EXPECT_EQ(core.SetElementKind(9), 3);
}

// Enabling keeps a typed scale as the applied one when it differs by more than 0.001 and is above 0.
TEST_F(TransformPaneCoreTest, EnablingRemembersTheScale) {
    const struct {
        std::string width, height;
        double x, y;
    } cases[] = {{"50", "100.05", 0.5, 1.0}, {"0", "300", 0.5, 3.0}};
    for (const auto& c : cases) {
        controls.texts[kWidthPercent] = c.width;
        controls.texts[kHeightPercent] = c.height;
        core.EnableControls(true);
        EXPECT_DOUBLE_EQ(core.GetAppliedScaleX(), c.x) << c.width;
        EXPECT_DOUBLE_EQ(core.GetAppliedScaleY(), c.y) << c.height;
    }
    core.EnableControls(false);
    for (int id : {kName, kX, kHeightPercent, kColorKind, kServeAsMask, kAdvanced, kAlpha})
        EXPECT_FALSE(controls.enabled.count(id)) << id;
}

// An element shown but not editable (it does not show at the displayed frame) leaves every control
// disabled; the next editable one brings them back, the colour section by its rule.
TEST_F(TransformPaneCoreTest, AnElementThatIsNotEditable) {
    stage.access = ColorTransformAccess::Allowed;
    TransformPanelShown shown;
    shown.values.x = 42;
    shown.advancedEnabled = true;
    shown.editable = false;
    core.ShowSelection(shown);
    EXPECT_EQ(controls.texts[kX], "42.0");
    for (int id : {kName, kX, kHeightPercent, kColorKind, kServeAsMask, kAdvanced, kAlpha, kConstrainSize})
        EXPECT_FALSE(controls.enabled.count(id)) << id;
    shown.editable = true;
    core.ShowSelection(shown);
    for (int id : {kName, kX, kHeightPercent, kColorKind, kServeAsMask, kAdvanced, kConstrainSize})
        EXPECT_TRUE(controls.enabled.count(id)) << id;
}

// A press on a slider disables its edit until the release; with the edit's value outside the slider's
// range the press only re-arms the slider and the edit comes back at once.
TEST_F(TransformPaneCoreTest, TheSliderRules) {
    const struct {
        int slider;
        std::string text;
        bool slides;
        std::string after;
    } cases[] = {
        {kAlphaSlider, "40", true, "40"},
        {kAlphaSlider, "-20", false, "-20"},
        {kTintSlider, "101", false, "101"},
        {1290, "-100", true, "-100"},
        {kLastAdvancedSlider, "256", false, "256"},
    };
    for (const auto& c : cases) {
        const int edit = EditOfSlider(c.slider);
        controls.texts[edit] = c.text;
        controls.enabled.insert(edit);
        EXPECT_EQ(core.OnSliderPressed(c.slider), c.slides) << c.slider << " " << c.text;
        EXPECT_EQ(controls.enabled.count(edit) == 0, c.slides);
        EXPECT_EQ(controls.texts[edit], c.after);
        core.OnSliderReleased(c.slider);
        EXPECT_TRUE(controls.enabled.count(edit));
    }
}

// Set Symbol Size: unchanged texts apply nothing; only a changed one goes to the pane, which applies it
// once; an empty box gets the pane's text back and the message; without the pane nothing is applied.
TEST_F(TransformPaneCoreTest, SetSymbolSize) {
    controls.selection = 0;
    std::string width, height;
    ASSERT_TRUE(SetSymbolSize::LoadSize(&core, width, height));
    EXPECT_EQ(width, "10.0");
    EXPECT_EQ(height, "20.0");
    EXPECT_TRUE(SetSymbolSize::ApplySize(&core, width, height));
    EXPECT_TRUE(stage.applied.empty());

    height = "40";
    EXPECT_TRUE(SetSymbolSize::ApplySize(&core, width, height));
    ASSERT_EQ(stage.applied.size(), 1u);
    EXPECT_DOUBLE_EQ(stage.applied[0].width, 10);
    EXPECT_DOUBLE_EQ(stage.applied[0].height, 40);

    width = "";
    height = "60";
    EXPECT_FALSE(SetSymbolSize::ApplySize(&core, width, height));
    EXPECT_EQ(width, "10.0");
    EXPECT_EQ(height, "60");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{SetSymbolSize::kEmptySizeMessage});
    EXPECT_EQ(stage.applied.size(), 1u);

    EXPECT_FALSE(SetSymbolSize::LoadSize(nullptr, width, height));
    EXPECT_FALSE(SetSymbolSize::ApplySize(nullptr, width, height));
    EXPECT_EQ(stage.applied.size(), 1u);
}

// Serve as mask goes to the stage as the box shows it.
TEST_F(TransformPaneCoreTest, ServeAsMaskGoesToTheStage) {
    core.OnServeAsMask(true);
    core.OnServeAsMask(false);
    EXPECT_EQ(stage.masks, (std::vector<bool>{true, false}));
}

} // namespace

namespace {

using namespace TransformPane;

// The pane over the real editing operations: each change it makes is one step that undo and redo restore
// byte for byte.
class TransformPaneThroughTheStageTest : public TransformTest {
protected:
    // Measuring the selection marks outlines valid, the clip's contents' too: bytes that say nothing of the
    // movie and that a loaded movie never has.
    void ForgetOutlines() {
        for (const auto* list : M().AllTimelineLists())
            for (const auto& timeline : *list)
                timeline->InvalidateContours();
    }
};

TEST_F(TransformPaneThroughTheStageTest, UndoAndRedoOfEachPaneChange) {
    CInstance* placed = Clip(100, 50);
    const int32_t layerId = placed->m_layerId, instanceId = placed->m_instanceId;
    FakeDocument document(M());
    SetUndoHistory(&document);
    FakeControls controls;
    StageTransformOps stage;
    CTransformCore pane(controls, stage);
    pane.Init();
    ITransformPanel* previous = SetTransformPanel(&pane);
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"width percent", [&] { controls.texts[kWidthPercent] = "50"; pane.OnValueChanged(); }},
        {"skew", [&] { controls.texts[kSkewHorizontal] = "20"; pane.OnValueChanged(); }},
        {"alpha",
         [&] {
             controls.selection = 1;
             controls.texts[kAlpha] = "40";
             pane.OnColorTransformKind();
         }},
        {"tint",
         [&] {
             controls.selection = 2;
             controls.texts[kTint] = "30";
             controls.tint = 0x00FF00;
             pane.OnColorTransformKind();
         }},
        {"name", [&] { controls.texts[kName] = "box"; pane.OnValueChanged(); }},
        {"serve as mask", [&] { pane.OnServeAsMask(true); }},
    };
    for (const auto& c : changes) {
        // Undo reloads the movie: the selection is made again by its ids and the pane filled from it.
        Show();
        CTimeline& timeline = *GetCurrentTimeline();
        CSelectionItem entry;
        entry.m_layerId = layerId;
        entry.m_frameNumber = 1;
        entry.m_instanceId = instanceId;
        entry.m_primary = true;
        timeline.m_selection = {entry};
        UpdateTransformPanel();
        ForgetOutlines();
        const size_t steps = document.m_snapshots.size();
        c.change();
        ASSERT_EQ(document.m_snapshots.size(), steps + 1) << c.what;
        ForgetOutlines();
        ExpectUndoAndRedoRestore(document, M(), c.what);
    }
    SetTransformPanel(previous);
}

} // namespace
