/*
 * Checks reading the effect catalogue from XML and filling effect settings from per-category ini
 * files. The catalogue becomes a map from category type to name and effects, and failures show up
 * as messages in a sink that has to exist before the read. Ini values are taken from the section
 * numbered after the effect, and just where a flag allows it. Files written here live in a
 * temporary folder.
 */
#include "model/effects_config.h"

#include "model/effect_inf.h"
#include "model_test_util.h"
#include "platform/tests/temp_folder.h"

#include <fstream>
#include <map>

namespace {

const std::filesystem::path kCatalogue = std::filesystem::path(QUARNEL_TEST_DATA_DIR) / "effects_config.xml";

using Effects = std::map<int32_t, std::string>;

// The temporary stream closes at the end of the statement, so the file is complete before it is
// read.
void WriteText(const std::filesystem::path& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace

TEST(EffectsConfig, ReadsCategoriesAndEffectsByTheirRules) {
    quarnel::RecordingMessageSink messages;
    EffectsConfig config = ReadEffectsConfig(kCatalogue);
    EXPECT_TRUE(messages.Messages().empty());
    ASSERT_EQ(config.size(), 2u); // a category without a type is left out
    const EffectCategory& entrance = config.at(1);
    EXPECT_EQ(entrance.m_type, 1);
    EXPECT_EQ(entrance.m_name, "Entrance");
    EXPECT_EQ(entrance.m_effects,
              (Effects{{0, "Lettered"}, {4, "Zoom In"}, {7, ""}, {8, ""}, {9, ""}, {12, "Fly In"}}));
    // The second category of type 3 keeps the first one's name and adds its effects, the first of a style
    // winning.
    const EffectCategory& exit = config.at(3);
    EXPECT_EQ(exit.m_name, "Exit");
    EXPECT_EQ(exit.m_effects, (Effects{{1, "Spin & Out"}, {2, "Fade Out"}}));
}

TEST(EffectsConfig, AnotherRootGivesNothingAndABrokenFileIsReported) {
    TempFolderForTest folder;
    struct Case {
        const char* what;
        const char* text; // null: no file
        bool reported;
    };
    // A readable file with another root is not an error, just empty; a malformed or missing one
    // gives one Error message and an empty result as well.
    const Case cases[] = {
        {"another root", "<Effects><Effects><Name>A</Name><Type>1</Type></Effects></Effects>", false},
        {"malformed", "<Category><Effects>", true},
        {"missing", nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto path = folder.Path() / "EffectsConfig.xml";
        // The cases share one path, so the last case would otherwise find the malformed text of
        // the one before.
        std::filesystem::remove(path);
        if (c.text)
            WriteText(path, c.text);
        quarnel::RecordingMessageSink messages;
        EXPECT_TRUE(ReadEffectsConfig(path).empty());
        ASSERT_EQ(messages.Messages().size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(messages.Messages()[0].kind, quarnel::MessageKind::Error);
        }
    }
}

TEST(EffectInf, FlaggedValuesOfTheCategoryFileReplaceTheUnsetOnes) {
    TempFolderForTest folder;
    // Flags 1 and -2 both count as set, so the radius of -3 gets through, while ScaleX=50 is
    // ignored under its 0 and the value stays 101.
    WriteText(folder.Path() / "Showing.ini", "[7]\n"
                                             "MoveEaseFlag=1\nMoveEase=40\n"
                                             "ScaleXFlag=0\nScaleX=50\n"
                                             "RadiusFlag=-2\nRadius=-3\n"
                                             "SkewyAngle=10\n"
                                             "[8]\nMoveXFlag=1\nMoveX=9\n");
    CEffectInf inf(CEffectInf::Showing, 7);
    inf.m_interval = 3;
    inf.ApplyIniDefaults(folder.Path());
    EXPECT_EQ(inf.m_moveEase, 40);
    EXPECT_EQ(inf.m_scaleX, 101); // its flag is 0
    EXPECT_EQ(inf.m_radius, -3);
    EXPECT_EQ(inf.m_skewYAngle, 181); // no flag
    EXPECT_EQ(inf.m_moveX, 2881);     // another effect's section
    EXPECT_EQ(inf.m_interval, 3);     // not an ini-backed value

    // Other categories have no file, and other folders no values.
    for (CEffectInf other : {CEffectInf(0, 7), CEffectInf(CEffectInf::Entrance, 7)}) {
        other.ApplyIniDefaults(folder.Path());
        // Comparing with a fresh object of the same category shows that no field IsEqual looks at
        // was changed.
        EXPECT_TRUE(other.IsEqual(CEffectInf(other.m_category, 7)));
    }
    EXPECT_EQ(EffectCategoryFile(CEffectInf::Exit), "Export.ini");
    EXPECT_EQ(EffectCategoryFile(4), "");
}
