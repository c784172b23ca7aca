#include "editor/panels/timeline_buttons_core.h"

#include "model/tests/timeline_grid_fixture.h"
#include "model/undo_history.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Two categories of 3 and 2 effects, listed out of order.
constexpr char kCatalogue[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<Category>
  <Effects><Name>Exit</Name><Type>3</Type>
    <Effect><Name>Fade Out</Name><Style>2</Style></Effect>
    <Effect><Name>Shrink</Name><Style>1</Style></Effect>
  </Effects>
  <Effects><Name>Entrance</Name><Type>1</Type>
    <Effect><Name>Spin In</Name><Style>7</Style></Effect>
    <Effect><Name>Fade In</Name><Style>1</Style></Effect>
    <Effect><Name>Fly In</Name><Style>3</Style></Effect>
  </Effects>
</Category>
)";

// The same effects as in kCatalogue, as the structure the menu functions take. Categories and
// styles are again out of order, so a menu that kept the listed order would fail.
EffectsConfig Catalogue() {
    EffectsConfig config;
    config[3] = {3, "Exit", {{2, "Fade Out"}, {1, "Shrink"}}};
    config[1] = {1, "Entrance", {{7, "Spin In"}, {1, "Fade In"}, {3, "Fly In"}}};
    return config;
}

// The five bits from 0x02 to 0x20 follow the order of the buttons. So 0x28 is 0x08 + 0x20, the
// third and fifth buttons, Remove and Move Down. Bit 0x01 turns everything off whatever else is
// set.
TEST(TimelineButtons, AMaskEnablesItsButtons) {
    struct Case {
        int mask;
        std::array<bool, 5> on; // Add Effects, Add Sounds, Remove, Move Up, Move Down
    } cases[] = {
        {0x01, {false, false, false, false, false}},
        {0x3F, {false, false, false, false, false}}, // bit 0x01 wins over the others
        {0x3E, {true, true, true, true, true}},
        {0x04, {false, true, false, false, false}},
        {0x28, {false, false, true, false, true}},
        {0x00, {false, false, false, false, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ButtonsForMask(c.mask), c.on) << c.mask;
}

TEST(TimelineButtons, TheEffectMenuNumbersItsItemsAcrossCategories) {
    // Categories are ordered by type and effects by style. Entrance gives the styles 1, 3 and 7 as
    // 10000 to 10002, then Exit gives 1 and 2 as 10003 and 10004.
    const EffectMenu menu = BuildEffectMenu(Catalogue());
    ASSERT_EQ(menu.categories.size(), 2u);
    EXPECT_EQ(menu.categories[0].name, "Entrance");
    // Only the effects are counted, not the motion paths or the last item. The motion paths
    // therefore begin at 10000 + 5 = 10005.
    EXPECT_EQ(menu.effectCount, 5);
    std::vector<std::pair<int, std::string>> items;
    for (const EffectMenuCategory& category : menu.categories)
        for (const EffectMenuItem& item : category.items)
            items.emplace_back(item.id, item.text);
    // The items are gathered in id order, categories first, then motion paths, then the select
    // item, so that one comparison proves the numbering has no gap or repeat.
    for (const EffectMenuItem& item : menu.motionPaths)
        items.emplace_back(item.id, item.text);
    items.emplace_back(menu.select.id, menu.select.text);
    const std::vector<std::pair<int, std::string>> expected = {
        {10000, "Fade In"}, {10001, "Fly In"}, {10002, "Spin In"}, {10003, "Shrink"},   {10004, "Fade Out"},
        {10005, "Oval"},    {10006, "Pen"},    {10007, "Line"},    {10008, "Pencil"},   {10009, "Select..."},
    };
    EXPECT_EQ(items, expected);

    struct Case {
        int id;
        EffectChoice::Kind kind;
        // Effects fill category and style, motion paths fill only shape. The shape numbers 8, 7, 1
        // and 6 do not follow the menu's order, so they cannot be worked out from the id.
        int32_t category, style, shape;
        const char* name;
    } cases[] = {
        {10002, EffectChoice::kEffect, 1, 7, 0, "Spin In"},
        {10003, EffectChoice::kEffect, 3, 1, 0, "Shrink"},
        {10005, EffectChoice::kMotionPath, 0, 0, 8, ""},
        {10006, EffectChoice::kMotionPath, 0, 0, 7, ""},
        {10007, EffectChoice::kMotionPath, 0, 0, 1, ""},
        {10008, EffectChoice::kMotionPath, 0, 0, 6, ""},
        {10009, EffectChoice::kWizard, 0, 0, 0, ""},
        {10010, EffectChoice::kNothing, 0, 0, 0, ""},
        {9999, EffectChoice::kNothing, 0, 0, 0, ""},
        {0x10000 + 10001, EffectChoice::kEffect, 1, 3, 0, "Fly In"}, // the low word counts
    };
    // Ids just outside the range, 9999 and 10010, choose nothing. The id 0x10000 + 10001 still
    // chooses Fly In, since its low 16 bits are 10001.
    for (const Case& c : cases) {
        const EffectChoice choice = ChooseEffectItem(Catalogue(), c.id);
        EXPECT_EQ(choice.kind, c.kind) << c.id;
        EXPECT_EQ(choice.category, c.category) << c.id;
        EXPECT_EQ(choice.style, c.style) << c.id;
        EXPECT_EQ(choice.shapeKind, c.shape) << c.id;
        EXPECT_EQ(choice.name, c.name) << c.id;
    }
}

// A program folder of the test's own: the catalogue, the other effect module's file, and one build of the
// stand-in plug-in as Effects/Effects.so.
class EffectPluginTest : public TimelineGridTest {
protected:
    // The base fixture goes first, because Object() needs its movie.
    void SetUp() override {
        TimelineGridTest::SetUp();
        // The process id and the test's name keep test programs running side by side out of each
        // other's folder.
        folder = fs::temp_directory_path() /
                 ("quarnel_effects_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left behind.
        fs::remove_all(folder);
        fs::create_directories(folder / "Effects");
        std::ofstream(folder / "Effects" / "EffectsConfig.xml") << kCatalogue;
        // An empty file will do: the catalogue loads with it in place. The temporary stream closes
        // at the end of the statement, so the file is on disk before a test looks for it.
        std::ofstream(folder / "Effects" / "Glintcraft.so") << "";
        // The owner's effects end at frame 40.
        Object()->m_effects[1].m_endFrame = 40;
    }
    void TearDown() override {
        fs::remove_all(folder);
        TimelineGridTest::TearDown();
    }
    // Copies one build of the plug-in over the one in place, so a test can switch variants. The
    // tests create their bar after this call.
    void UsePlugin(const std::string& variant) {
        fs::copy_file(fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins" / ("effects_" + variant) / "Effects" /
                          "Effects.so",
                      folder / "Effects" / "Effects.so", fs::copy_options::overwrite_existing);
    }
    Bytes Stored() { return StoreBytes(*movie); }
    // The owner's object as the stage's selection.
    void SelectOwner() {
        // Only the layer id is filled in; the frame and instance numbers keep their defaults, and
        // that is enough for the core to find the element.
        scene->m_selection.clear();
        CSelectionItem item;
        item.m_layerId = owner->m_id;
        scene->m_selection.push_back(item);
    }

    fs::path folder;
    // It is never handed to the bar, yet the bar's undo steps arrive in m_steps, so it works just
    // by existing during the test.
    RecordingUndoHistory history;
};

TEST_F(EffectPluginTest, AnAppliedEffectFollowsTheLastOneAndGetsItsRow) {
    UsePlugin("made");
    TimelineButtonBarCore bar(folder);
    EffectEntry entry;
    entry.m_params.SetEffect(1, 3);
    entry.m_name = "Fly In";
    ASSERT_TRUE(bar.ApplyEffect(*Object(), *owner, entry));
    ASSERT_EQ(Object()->m_effects.size(), 3u);
    // Fetched after the call and not before, because applying an effect can rebuild the layer
    // around a copy of the instance and leave older references dangling.
    const EffectEntry& made = Object()->m_effects.back();
    // The last effect was set to end at frame 40, so the new one starts at 40 + 1 = 41. Its end at
    // 50 makes it 10 frames long.
    EXPECT_EQ(made.m_startFrame, 41);
    EXPECT_EQ(made.m_endFrame, 50) << "the plug-in set its length";
    EXPECT_EQ(made.m_name, "Fly In");
    EXPECT_EQ(made.m_params.m_category, 1);
    EXPECT_EQ(made.m_params.m_effectId, 3);
    EXPECT_EQ(history.m_steps, std::vector<int>{247});
    // Its effect row stands after the owner's two.
    CLayer* row = effect1->NextLayer();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->m_kind, LayerKind::Effect);
    EXPECT_EQ(row->m_ownerId, owner->m_id);
    EXPECT_GE(owner->GetFrameCount(), 50) << "the owner's layer spans the new effect";

    // An instance without effects starts its first at frame 1.
    ASSERT_TRUE(bar.ApplyEffect(*plain->GetFirstElement(), *plain, EffectEntry()));
    // The layer was rebuilt around a copy of the instance.
    EXPECT_EQ(plain->GetFirstElement()->m_effects.front().m_startFrame, 1);
}

// A refused effect must leave no trace: the call returns false, the stored movie is the same byte
// for byte, and no undo step is added.
TEST_F(EffectPluginTest, APluginThatMakesNothingOrLacksAnEntryChangesNothing) {
    for (const char* variant : {"none", "unnamed"}) {
        UsePlugin(variant);
        TimelineButtonBarCore bar(folder);
        const Bytes before = Stored();
        EXPECT_FALSE(bar.ApplyEffect(*Object(), *owner, EffectEntry())) << variant;
        EXPECT_EQ(Stored(), before) << variant;
        EXPECT_TRUE(history.m_steps.empty()) << variant;
    }
    // No plug-in file at all.
    fs::remove(folder / "Effects" / "Effects.so");
    // The catalogue file is still in the folder, so the missing plug-in alone makes both the apply
    // and the catalogue load fail.
    TimelineButtonBarCore bar(folder);
    const Bytes before = Stored();
    EXPECT_FALSE(bar.ApplyEffect(*Object(), *owner, EffectEntry()));
    EXPECT_EQ(Stored(), before);
    EXPECT_FALSE(bar.LoadCatalogue()) << "the effect modules are not all there";
    EXPECT_FALSE(messages.Messages().empty()) << "the user is told";
}

TEST_F(EffectPluginTest, AMenuChoiceNeedsTheSelectedElementAndEmptiesTheCatalogue) {
    UsePlugin("made");
    TimelineButtonBarCore bar(folder);
    ASSERT_TRUE(bar.LoadCatalogue());
    EXPECT_EQ(bar.Menu().effectCount, 5);
    // Nothing selected: nothing happens and the catalogue stays.
    EXPECT_EQ(bar.OnMenuChoice(10001).kind, EffectChoice::kNothing);
    EXPECT_TRUE(bar.HasCatalogue());
    // A command that is no menu item (a button's) changes nothing either.
    SelectOwner();
    // An id below the menu's first, 10000, is refused even with an element selected, and it does
    // not use up the catalogue.
    EXPECT_EQ(bar.OnMenuChoice(2123).kind, EffectChoice::kNothing);
    EXPECT_TRUE(bar.HasCatalogue());

    // A choice that takes effect empties the catalogue, so it has to be loaded again before the
    // next one.
    const EffectChoice choice = bar.OnMenuChoice(10001);
    EXPECT_EQ(choice.kind, EffectChoice::kEffect);
    EXPECT_FALSE(bar.HasCatalogue());
    ASSERT_EQ(Object()->m_effects.size(), 3u);
    EXPECT_EQ(Object()->m_effects.back().m_name, "Fly In");
    EXPECT_EQ(Object()->m_effects.back().m_startFrame, 41);
    EXPECT_EQ(history.m_steps, std::vector<int>{247});
    // Without a catalogue a later command finds no effect to apply.
    SelectOwner();
    EXPECT_EQ(bar.OnMenuChoice(10001).kind, EffectChoice::kNothing);
    EXPECT_EQ(Object()->m_effects.size(), 3u);
}

} // namespace
