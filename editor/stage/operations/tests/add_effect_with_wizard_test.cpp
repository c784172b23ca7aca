// AddEffectWithWizard with stand-ins of the effect wizard plug-in: the checks before it loads, the entry it
// appends for the wizard to fill and removes again after a result of 0 or less, and the calls it makes.
#include "editor/stage/operations/add_effect_with_wizard.h"

#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"
#include "model/instance.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// Ignores its arguments and reports 1. The tests judge a run by the plug-in's log and the
// instance's effects, so no preview has to be built.
int FakePreview(CMovieModel*, const CInstance*, const std::string&) {
    return 1;
}

// The plug-in is a separate library, so the fixture reaches it through environment variables: one
// names the log file it writes its calls to, the other sets the frame count its wizard hands back.
class AddEffectWithWizardTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        m_instance = PlaceRect(f.FirstLayer(), 1, 50, 50);
        UsePlugin("complete");
        ::setenv("QUARNEL_TEST_GLINTCRAFT_LOG", m_log.string().c_str(), 1);
        Frames(12);
    }
    // The host goes first because its check holds a pointer to this fixture. Environment variables
    // belong to the whole process, so they are unset to keep them from reaching later tests.
    void TearDown() override {
        SetEffectWizardHost({});
        ::unsetenv("QUARNEL_TEST_GLINTCRAFT_LOG");
        ::unsetenv("QUARNEL_TEST_GLINTCRAFT_FRAMES");
        OpsTest::TearDown();
    }
    // The program folder with that stand-in as Effects/Glintcraft.so, the modules reported present.
    void UsePlugin(const std::string& variant, int installed = 1) {
        EffectWizardHost host;
        // Captures the fixture and outlives this call inside the installed host. Each check is
        // recorded with its message flag, so tests can count checks as well as see them.
        host.checkInstalled = [this, installed](bool showMessage) {
            m_checks.push_back(showMessage);
            return installed;
        };
        host.programFolder = fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins" / ("glintcraft_" + variant);
        host.buildPreview = &FakePreview;
        SetEffectWizardHost(std::move(host));
    }
    // The last argument of 1 overwrites, so a test can replace the 12 that SetUp chose.
    static void Frames(int n) { ::setenv("QUARNEL_TEST_GLINTCRAFT_FRAMES", std::to_string(n).c_str(), 1); }
    // Reads the log and deletes it, so each call returns only what was written since the previous
    // one. A missing file gives an empty string, which stands for no plug-in activity.
    std::string Calls() {
        std::error_code ec;
        std::string text = fs::exists(m_log, ec) ? quarnel::ReadWholeFile(m_log) : std::string();
        fs::remove(m_log, ec);
        return text;
    }
    static EffectEntry Entry(int32_t start, int32_t end) {
        EffectEntry entry;
        entry.m_startFrame = start;
        entry.m_endFrame = end;
        return entry;
    }

    CInstance* m_instance = nullptr;
    std::vector<bool> m_checks;
    TempFolderForTest m_temp;
    // Built from m_temp, so it has to stay declared after it: members are initialised in
    // declaration order.
    fs::path m_log = m_temp.Path() / "calls.txt";
};

TEST_F(AddEffectWithWizardTest, TheNewEntryStartsAfterTheInstancesEffects) {
    // With no effects the start is 1. For {5, 20} followed by {1, 10} it is 21, one past the 20,
    // so the end of the last entry in the list does not decide it.
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> effects;
        int32_t start;
    } cases[] = {{{}, 1}, {{{1, 10}}, 11}, {{{5, 20}, {1, 10}}, 21}, {{{3, 3}}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // The entry added in the previous round is still there and would shift the next start.
        m_instance->m_effects.clear();
        for (const auto& [start, end] : c.effects)
            m_instance->m_effects.push_back(Entry(start, end));
        EXPECT_EQ(AddEffectWithWizard(m_instance), 12);
        // The plug-in saw the current movie, and what it changed of it is put back.
        EXPECT_EQ(Calls(), "Initialize callback\nCreateEffect current entries=" +
                               std::to_string(c.effects.size() + 1) + " start=" + std::to_string(c.start) +
                               "\nUninitialize\nunload\n");
        EXPECT_EQ(GetCurrentMovie(), &M());
        ASSERT_EQ(m_instance->m_effects.size(), c.effects.size() + 1);
        EXPECT_EQ(m_instance->m_effects.back().m_startFrame, c.start);
        EXPECT_EQ(m_instance->m_effects.back().m_params.m_frameCount, 12);
    }
    EXPECT_EQ(m_checks, std::vector<bool>(4, true));
}

TEST_F(AddEffectWithWizardTest, AResultOfZeroOrLessRemovesTheEntryAgain) {
    m_instance->m_effects.push_back(Entry(1, 10));
    // Both rounds expect entries=2, which holds in the second only if the first took its entry
    // away again.
    for (int result : {0, -1}) {
        Frames(result);
        EXPECT_EQ(AddEffectWithWizard(m_instance), result);
        EXPECT_EQ(Calls(), "Initialize callback\nCreateEffect current entries=2 start=11\nUninitialize\nunload\n");
        ASSERT_EQ(m_instance->m_effects.size(), 1u);
        EXPECT_EQ(m_instance->m_effects[0].m_endFrame, 10);
    }
}

TEST_F(AddEffectWithWizardTest, NothingIsAddedWhenTheWizardCannotRun) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool checked; // the installation check was made (with its message)
    } cases[] = {
        {"no current timeline", [this] { M().m_currentTimelineId = -12345; }, false},
        {"modules missing", [this] { UsePlugin("complete", 0); }, true},
        {"no plug-in", [this] { UsePlugin("absent"); }, true},
        {"an entry missing", [this] { UsePlugin("partial"); }, true},
        {"a range that cannot be told", [this] { m_instance->m_effects.push_back(Entry(8, 2)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t timeline = M().m_currentTimelineId;
        m_instance->m_effects.clear();
        m_checks.clear();
        // Undoes the plug-in variant the previous case chose, before this case arranges its own.
        UsePlugin("complete");
        c.arrange();
        // Counted after the arrangement, since the last case adds an entry itself.
        const size_t before = m_instance->m_effects.size();
        EXPECT_EQ(AddEffectWithWizard(m_instance), 0);
        EXPECT_EQ(m_instance->m_effects.size(), before);
        // A missing timeline is noticed before the installation check, so that case records none.
        EXPECT_EQ(m_checks, c.checked ? std::vector<bool>{true} : std::vector<bool>{});
        // Loaded at most, never called.
        const std::string calls = Calls();
        EXPECT_TRUE(calls.empty() || calls == "unload\n") << calls;
        M().m_currentTimelineId = timeline;
    }
    // Without a host nothing can be checked, so nothing is added either.
    SetEffectWizardHost({});
    EXPECT_EQ(AddEffectWithWizard(m_instance), 0);
    EXPECT_EQ(AddEffectWithWizard(nullptr), 0);
    EXPECT_EQ(Calls(), "");
}

} // namespace
