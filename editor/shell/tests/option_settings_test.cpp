/*
 * Follows the editor's options between the stored settings, the value objects behind the option
 * pages and the running editor. Load fills a page's values from the settings, Save writes them
 * back, and Apply hands them to the installed targets; the timeline page does its storing in Apply
 * as well. RecordingTargets takes the place of those targets and logs the calls in order, so a
 * test compares whole sequences. The timeline tests also change the editor state shared by the
 * process, which is why their fixture resets its flags and puts the former movie back.
 */
#include "editor/class_path/class_path.h"
#include "editor/shell/option_page_values.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/option_targets.h"
#include "editor/shell/tests/shell_test_support.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(OptionSettings, AnEmptyProfileGivesEveryDefaultAndWritesNothing) {
    ShellTestFolders folders;
    const std::map<std::string, int> expected = {
        {"Default SWF Version", 7},
        {"Reload Last Document", 0},
        {"Prompt to Substitute Fonts", 1},
        {"Show Context Tips", 1},
        {"Show Effect and Sound Name in Timeline", 1},
        {"Show tips", 1},
        {"Show All Elements in Timeline", 1},
        {"Show Canvas Border", 1},
        {"Show Design Window Tips", 1},
        {"Tips At Top of Mouse", 1},
        {"Show Animated Rects", 1},
        {"Auto List Members", 1},
        {"Show Line Number", 1},
        {"Omit Trace While Release", 1},
        {"Load Resources at start up", 1},
    };
    // The loop below checks only the keys listed here, so the size comparison is what catches an
    // option added to the table without an expected default.
    EXPECT_EQ(std::size(kIntegerOptions), expected.size());
    for (const auto& [key, value] : expected)
        EXPECT_EQ(GetOption(key), value) << key;
    const std::vector<int> getters = {GetDefaultSwfVersion(),
                                      IsReloadLastDocument(),
                                      GetShowDesignTips(),
                                      GetTipsAtTopOfMouse(),
                                      GetAutoListMembers(),
                                      GetShowLineNumber(),
                                      GetOmitTrace(),
                                      GetOptionShowEffectAndSoundNames(),
                                      GetOptionShowTimelineTips(),
                                      GetOptionShowAllElementsInTimeline(),
                                      GetLoadResourcesOption()};
    // The values stand in the order of the getters above: 7 for the version, 0 for reloading the
    // last document, and 1 for the rest.
    EXPECT_EQ(getters, (std::vector<int>{7, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    CActionScriptOptionValues script;
    script.Load();
    EXPECT_EQ(script.m_classPath, std::vector<std::string>{"."});
    // Checked last, so that it covers the reads and the Load above: none of them may create the
    // settings file.
    EXPECT_FALSE(std::filesystem::exists(folders.SettingsFile()));
}

TEST(OptionSettings, EveryPageWritesItsKeysSpeltExactlyInSectionOption) {
    ShellTestFolders folders;
    CGeneralOptionValues general;
    general.Load();
    // Item 0 of the version list is version 6, as the stored value below shows.
    general.m_versionIndex = 0;
    general.m_reloadLastDocument = true;
    general.Save();
    CDesignOptionValues design;
    design.Load();
    design.m_showCanvasBorder = false;
    design.Save();
    CActionScriptOptionValues script;
    script.Load();
    script.m_showLineNumbers = false;
    script.m_classPath = {"a", "b/c"};
    script.Save();
    CTimelineOptionValues timeline;
    timeline.Load();
    timeline.Set(CTimelineOptionValues::kShowTips, false);
    // This page has no separate Save here; Apply stores its values even though the test installs
    // no targets.
    timeline.Apply();
    SetLoadResourcesOption(0);

    // Class Path puts a semicolon after each entry, the last one included: {"a", "b/c"} becomes
    // "a;b/c;". Values that were not changed are written too, so the defaults appear beside the
    // edited ones.
    const std::map<std::string, std::string> expected = {
        {"Default SWF Version", "6"},
        {"Reload Last Document", "1"},
        {"Prompt to Substitute Fonts", "1"},
        {"Show Context Tips", "1"},
        {"Show Canvas Border", "0"},
        {"Show Design Window Tips", "1"},
        {"Tips At Top of Mouse", "1"},
        {"Show Animated Rects", "1"},
        {"Auto List Members", "1"},
        {"Show Line Number", "0"},
        {"Omit Trace While Release", "1"},
        {"Class Path", "a;b/c;"},
        {"Show Effect and Sound Name in Timeline", "1"},
        {"Show tips", "0"},
        {"Show All Elements in Timeline", "1"},
        {"Load Resources at start up", "0"},
    };
    // The whole map is compared, so a key written by mistake fails as well as a missing one.
    EXPECT_EQ(StoredOptions(), expected);
    // The file is also searched as plain text, because a key must stand there literally, with its
    // spaces and capitals.
    const std::string text = folders.SettingsText();
    EXPECT_NE(text.find("[Option]"), std::string::npos) << text;
    for (const auto& [key, value] : expected)
        EXPECT_NE(text.find(key + "=" + value), std::string::npos) << key;
}

TEST(OptionSettings, GeneralPageReadsTheVersionAsAnItemAndStoresSevenForAnyOther) {
    ShellTestFolders folders;
    struct Case {
        int stored;
        int index; // what the page selects
        int saved; // what OK stores with that selection
    };
    // Version 6 selects item 0 and 7 selects item 1. Any other version selects nothing, -1, and
    // saving without a selection stores 7, so a stored 5 becomes 7 by opening the page and
    // pressing OK.
    const Case cases[] = {{6, 0, 6}, {7, 1, 7}, {5, -1, 7}, {8, -1, 7}, {0, -1, 7}};
    for (const Case& c : cases) {
        SetOption(OptionKeys::kDefaultSwfVersion, c.stored);
        CGeneralOptionValues values;
        values.Load();
        EXPECT_EQ(values.m_versionIndex, c.index) << c.stored;
        values.Save();
        EXPECT_EQ(GetDefaultSwfVersion(), c.saved) << c.stored;
    }
}

TEST(OptionSettings, HiddenBoxesKeepTheirStoredValuesThroughRepeatedSaves) {
    ShellTestFolders folders;
    // The defaults of these three options are 1, so they are set to 0 here; a Save that fell back
    // to the default would otherwise go unnoticed.
    SetOption(OptionKeys::kPromptToSubstituteFonts, 0);
    SetOption(OptionKeys::kShowContextTips, 0);
    SetOption(OptionKeys::kShowAnimatedRects, 0);
    // Each round loads into new objects, so the zeros survive only if Load reads the hidden values
    // and Save writes the same ones back.
    for (int i = 0; i < 3; ++i) {
        CGeneralOptionValues general;
        general.Load();
        general.Save();
        CDesignOptionValues design;
        design.Load();
        design.Save();
    }
    EXPECT_EQ(GetOption(OptionKeys::kPromptToSubstituteFonts), 0);
    EXPECT_EQ(GetOption(OptionKeys::kShowContextTips), 0);
    EXPECT_EQ(GetOption(OptionKeys::kShowAnimatedRects), 0);
}

// Records what the options are applied to.
class RecordingTargets : public IOptionTargets, public IDesignOptionTarget {
public:
    // Installs this object as the target and keeps the one before it for the destructor.
    // m_previous is declared last, so the log and the movie are already built when the object
    // becomes reachable. Nested instances must end in reverse order, or the wrong target is
    // restored.
    RecordingTargets() : m_previous(SetOptionTargets(this)) {}
    ~RecordingTargets() override { SetOptionTargets(m_previous); }

    bool HasMainWindow() override { return m_mainWindow; }
    // One object plays both roles; null tells the caller that no movie frame is active.
    IDesignOptionTarget* GetActiveMovieFrame() override { return m_movieFrame ? this : nullptr; }
    void EnableAutoListMembers(int v) override { m_calls.push_back("AutoList " + std::to_string(v)); }
    void ShowLineNumbers(int v) override { m_calls.push_back("LineNumbers " + std::to_string(v)); }
    void RefreshTimelineView() override { m_calls.push_back("RefreshTimeline"); }
    void ShowDesignTips(int v) override { m_calls.push_back("DesignTips " + std::to_string(v)); }
    void SetTipsAtTopOfMouse(int v) override { m_calls.push_back("TipsAtTop " + std::to_string(v)); }
    // The movie belongs to this object, so the pointer is good only while the object lives.
    CMovieModel* GetMovie() override { return &m_movie; }
    void RedrawStageFull(int v) override { m_calls.push_back("RedrawStageFull " + std::to_string(v)); }

    bool m_mainWindow = true;
    bool m_movieFrame = true;
    CMovieModel m_movie;
    std::vector<std::string> m_calls;

private:
    IOptionTargets* m_previous;
};

TEST(OptionSettings, DesignValuesGoToTheActiveMovieFrameOnly) {
    ShellTestFolders folders;
    RecordingTargets targets;
    SetOption(OptionKeys::kShowCanvasBorder, 0);
    SetOption(OptionKeys::kTipsAtTopOfMouse, 0);
    ApplyDesignOptions();
    // The canvas border does not appear in the log because it is set directly on the movie; only
    // the two tip settings go through calls.
    EXPECT_EQ(targets.m_calls, (std::vector<std::string>{"DesignTips 1", "TipsAtTop 0"}));
    EXPECT_EQ(targets.m_movie.m_canvasBorder, 0);

    // The page's OK: the box states, then a full repaint of the stage.
    targets.m_calls.clear();
    CDesignOptionValues design;
    design.Load();
    // The box for tips at the top of the mouse is usable only while design tips are on.
    EXPECT_TRUE(design.IsTipsAtTopEnabled());
    design.m_showDesignTips = false;
    EXPECT_FALSE(design.IsTipsAtTopEnabled());
    design.m_showCanvasBorder = true;
    design.Apply();
    // TipsAtTop stays 0 from the settings: disabling its box does not change the value that is
    // passed on.
    EXPECT_EQ(targets.m_calls, (std::vector<std::string>{"DesignTips 0", "TipsAtTop 0", "RedrawStageFull 1"}));
    EXPECT_EQ(targets.m_movie.m_canvasBorder, 1);

    // A script frame or no child frame: nothing.
    targets.m_calls.clear();
    targets.m_movieFrame = false;
    ApplyDesignOptions();
    design.Apply();
    EXPECT_TRUE(targets.m_calls.empty());
}

TEST(OptionSettings, ScriptOptionsApplyOnlyOnceTheMainWindowExists) {
    ShellTestFolders folders;
    RecordingTargets targets;
    CActionScriptOptionValues script;
    script.Load();
    script.m_autoListMembers = false;
    targets.m_mainWindow = false;
    script.Apply();
    EXPECT_TRUE(targets.m_calls.empty());
    targets.m_mainWindow = true;
    // The same object is applied again without a new Load, so the Apply that was held back has not
    // lost the changed value.
    script.Apply();
    EXPECT_EQ(targets.m_calls, (std::vector<std::string>{"AutoList 0", "LineNumbers 1"}));
}

class TimelineOptions : public ::testing::Test {
protected:
    // The editor state outlives each test, so flags cleared by an earlier one must be raised again
    // before the next.
    void SetUp() override { m_state.m_showEffectAndSoundNames = m_state.m_showTips = m_state.m_showAllElements = true; }
    // Must run before m_movie is destroyed, or the shared state would keep a pointer to a dead
    // movie.
    void TearDown() override { m_state.SetMovie(m_oldMovie); }
    void MakeMovieCurrent() { m_state.SetMovie(&m_movie); }

    ShellTestFolders m_folders;
    RecordingTargets m_targets;
    CEditorState& m_state = GetEditorState();
    // Read when the fixture is built, before a test can call MakeMovieCurrent, so it holds the
    // movie to put back.
    CMovieModel* m_oldMovie = GetEditorState().GetMovie();
    CMovieModel m_movie;
};

TEST_F(TimelineOptions, WithoutACurrentMovieOnlyTheSettingsChangeAndTheFlagsWait) {
    m_state.SetMovie(nullptr);
    CTimelineOptionValues values;
    values.Load();
    values.Set(CTimelineOptionValues::kShowAllElements, false);
    values.Apply();
    // The setting changes at once, while the flag in the editor state stays true until there is a
    // movie to apply it to.
    EXPECT_EQ(GetOptionShowAllElementsInTimeline(), 0);
    EXPECT_TRUE(m_state.m_showAllElements);
    EXPECT_TRUE(m_targets.m_calls.empty());
    // The changed flags were kept: a later OK with a movie applies all three once.
    MakeMovieCurrent();
    values.Apply();
    EXPECT_FALSE(m_state.m_showAllElements);
    EXPECT_FALSE(m_movie.m_showAllElements);
    EXPECT_EQ(m_targets.m_calls, std::vector<std::string>{"RefreshTimeline"});
    m_targets.m_calls.clear();
    // The Apply before this used up the change flags, so a further OK without an edit must not
    // refresh again.
    values.Apply();
    EXPECT_TRUE(m_targets.m_calls.empty());
}

TEST_F(TimelineOptions, ATipsChangeAloneRedrawsNothing) {
    MakeMovieCurrent();
    CTimelineOptionValues values;
    values.Load();
    values.Apply(); // all three flags are set at construction
    // Drops the refresh caused by that first Apply, so the log shows only what the tips change
    // does.
    m_targets.m_calls.clear();
    values.Set(CTimelineOptionValues::kShowTips, false);
    values.Apply();
    EXPECT_FALSE(m_state.m_showTips);
    EXPECT_FALSE(m_movie.m_showTips);
    EXPECT_TRUE(m_movie.m_showEffectAndSoundNames);
    EXPECT_TRUE(m_targets.m_calls.empty());
    // Unlike the tips, the names alter what the timeline draws, so this change needs a refresh.
    values.Set(CTimelineOptionValues::kShowNames, false);
    values.Apply();
    EXPECT_FALSE(m_movie.m_showEffectAndSoundNames);
    EXPECT_EQ(m_targets.m_calls, std::vector<std::string>{"RefreshTimeline"});
}

} // namespace
