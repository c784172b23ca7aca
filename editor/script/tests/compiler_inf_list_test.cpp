// The compiler information panel's content with the real compiler and builder: rows, counts, kept units,
// and where a row leads (the stage through the real operations, the windows through a recording fake).
#include "editor/script/compiler_inf_list.h"

#include "editor/document/builder/build_job.h"
#include "editor/script/build_messages.h"
#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/document/document_shell.h"
#include "editor/document/progress_job_runner.h"
#include "editor/script/script_check.h"
#include "editor/script/script_windows.h"
#include "editor/stage/operations/current_objects.h"
#include "model/current_movie.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using build_fixtures::FixtureMovie;

// The editor's windows as a log; the frames are tokens it compares, never windows.
class FakeScriptWindows : public IScriptWindows {
public:
    // Logs the attempt even when it fails, so a test can tell a refused activation from one that
    // was never tried.
    bool ActivateFrame(wxWindow* frame) override {
        log.push_back("activate");
        return frame == activatable;
    }
    void GoToActionLine(int line, int column) override {
        log.push_back("action line " + std::to_string(line) + " " + std::to_string(column));
    }
    void GoToViewLine(wxWindow*, int line, int column) override {
        log.push_back("view line " + std::to_string(line) + " " + std::to_string(column));
    }
    void OpenFileAtLine(const std::string& path, int line, int column) override {
        log.push_back("open " + path + " " + std::to_string(line) + " " + std::to_string(column));
    }

    wxWindow* activatable = nullptr;
    std::vector<std::string> log;
};

// A document shell whose compiler panel is a collecting target.
class ReportingShell : public RecordingDocumentShell {
public:
    std::function<void(int, std::shared_ptr<InfsMgr>)> PrepareCompilerReports() override {
        m_calls.push_back("PrepareCompilerReports");
        return target;
    }
    std::function<void(int, std::shared_ptr<InfsMgr>)> target;
};

// Two frame windows as tokens for the fake.
char g_frames[2];
// Two elements of one array give two distinct, non-null addresses, which is all the comparison in
// ActivateFrame needs. They must never be dereferenced as windows.
wxWindow* const kFrame = reinterpret_cast<wxWindow*>(&g_frames[0]);
wxWindow* const kOtherFrame = reinterpret_cast<wxWindow*>(&g_frames[1]);

class CompilerInfListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // TMPDIR already names this folder when SetUp runs, but the folder itself has to exist
        // before a check writes its script file there.
        fs::create_directories(m_root.Path() / "tmp");
        m_previousWindows = SetScriptWindows(&windows);
        windows.activatable = kFrame;
        m_previousMovie = SetCurrentMovie(&fixture.Movie());
    }
    // Runs before the members are destroyed, so the global windows and the current movie stop
    // pointing at this fixture's objects while those still exist.
    void TearDown() override {
        SetScriptWindows(m_previousWindows);
        GetEditorState().SetMovie(m_previousMovie);
    }

    // The temporary script files left.
    int LeftoverScripts() const {
        // Searching backwards from position 0 can only match at the start of the name, so this
        // counts the files whose names begin with "~as"; each comparison adds 1 or 0.
        int count = 0;
        for (const auto& entry : fs::recursive_directory_iterator(m_root.Path() / "tmp"))
            count += entry.path().filename().string().rfind("~as", 0) == 0;
        return count;
    }

    // A check of a frame script the way the Actions panel's check makes its unit.
    std::unique_ptr<CScriptCompileUnit> CheckFrameScript(const std::string& script, InfsMgr& messages) {
        // Every call puts its script on the same frame of the first layer, so a later check
        // replaces the frame's script while the earlier unit may still be kept by the list. The
        // null argument stands for the instance: this is a frame's script, not an object's.
        CTimeline* scene = fixture.Scene();
        CLayer* layer = FixtureMovie::Layer(scene);
        layer->GetFrame(1)->m_script = script;
        auto unit = std::make_unique<CScriptCompileUnit>();
        unit->SetObjectScript(&fixture.Movie(), scene, layer, layer->GetFrame(1), nullptr);
        CheckUnitSyntax(*unit, Settings(ScriptViewCheckSettings("")), messages);
        return unit;
    }
    ScriptCheckSettings Settings(ScriptCheckSettings settings) {
        settings.classPathEntries = std::vector<std::string>{};
        return settings;
    }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = m_root.Path() / name;
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete when the path is returned.
        std::ofstream(path) << text;
        return path;
    }

    // The order of the members matters: the folder comes first because the two environment
    // settings take their paths from it, and it is destroyed last. The list comes after the
    // windows and the movie, so it is gone before they are.
    TempFolderForTest m_root;
    ScopedEnv m_tmp{"TMPDIR", (m_root.Path() / "tmp").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    FixtureMovie fixture{200, 100};
    FakeScriptWindows windows;
    CCompilerInfList list;
    IScriptWindows* m_previousWindows = nullptr;
    CMovieModel* m_previousMovie = nullptr;
};

TEST_F(CompilerInfListTest, AFaultyFrameScriptIsListedWithItsPlaceAndChecksAddUpUntilClear) {
    FixtureMovie::Layer(fixture.Scene())->m_name = "Layer 1";
    InfsMgr first;
    auto unit = CheckFrameScript("var x = ;", first);
    ASSERT_EQ(first.Count(), 1);
    // The unit moves into the list together with its messages, because a row finds its scene,
    // layer and frame through the unit its message points to. The result is the number of rows
    // added.
    EXPECT_EQ(list.ShowMessages(first, std::move(unit)), 1);
    ASSERT_EQ(list.GetRowCount(), 1u);
    const CCompilerInfRecord& row = list.GetRow(0);
    EXPECT_EQ(row.GetText(CCompilerInfRecord::kLocation), "Scene = Scene 1, Layer = Layer 1, Frame = 1, Line 1");
    EXPECT_EQ(row.GetText(CCompilerInfRecord::kDescription), "error: " + first.begin()->description);
    EXPECT_EQ(row.GetText(CCompilerInfRecord::kSource), "var x = ;");
    EXPECT_EQ(list.GetSummary(), "ActionScript: 1 error(s), 0 warnings(s)");

    // A second check without Clear adds its rows and counts; a failing check whose list is empty leaves
    // no unit behind.
    InfsMgr second;
    // How many messages this broken condition gives is up to the compiler, so the checks below
    // count from what ShowMessages and the second InfsMgr report instead of a fixed number.
    unit = CheckFrameScript("var a = 1;\nif (a {\n", second);
    const int added = list.ShowMessages(second, std::move(unit));
    ASSERT_GE(added, 1);
    EXPECT_EQ(list.GetRowCount(), 1u + static_cast<size_t>(added));
    EXPECT_EQ(list.GetErrorCount(), 1 + second.ErrorCount());
    EXPECT_EQ(list.GetUnitCount(), 2u);
    InfsMgr none;
    auto idle = std::make_unique<CScriptCompileUnit>();
    idle->SetFileScript("/work/a.as", "");
    EXPECT_EQ(list.ShowMessages(none, std::move(idle)), 0);
    EXPECT_EQ(list.GetUnitCount(), 2u);
    EXPECT_EQ(LeftoverScripts(), 2) << "the kept units' files";

    list.Clear();
    EXPECT_EQ(list.GetRowCount(), 0u);
    EXPECT_EQ(list.GetUnitCount(), 0u);
    EXPECT_EQ(list.GetErrorCount() + list.GetWarningCount(), 0);
    EXPECT_EQ(list.GetSummary(), "");
    // Dropping the units in Clear also removes their two temporary files.
    EXPECT_EQ(LeftoverScripts(), 0);
}

TEST_F(CompilerInfListTest, TextsOfEachKindOfMessage) {
    auto unit = std::make_unique<CScriptCompileUnit>();
    unit->SetFileScript("/work/Ball.as", "x;");
    // The unit is moved into the list below; this pointer stays usable because the list keeps the
    // unit until it is cleared. It serves as the location of the messages that belong to the unit.
    CScriptCompileUnit* kept = unit.get();
    struct Case {
        int kind;
        bool included;
        void* location;
        const char* place;
        const char* description;
    };
    // The place is worded after the unit only when the message's location is a kept unit and the
    // error is not in an included file; otherwise the message's own file and line are shown. Kind
    // 7, which is neither of the named kinds, is treated as an error.
    const Case cases[] = {
        {CompilationInf::KIND_WARNING, false, kept, "/work/Ball.as ,Line 4", "warning : said"},
        {CompilationInf::KIND_ERROR, true, kept, "/work/inc.as 4 ", "error: said"},
        {7, false, nullptr, "/work/inc.as 4 ", "error: said"},
        // A location the list does not keep is no unit to name.
        {CompilationInf::KIND_ERROR, false, &g_frames[0], "/work/inc.as 4 ", "error: said"},
    };
    InfsMgr messages;
    for (const Case& c : cases) {
        CompilationInf message;
        message.kind = c.kind;
        message.line = 4;
        message.file = c.included || !c.location ? "/work/inc.as" : kept->GetSourceFile();
        // The line above gives the unit's source file to the last case too, since its location is
        // not null and it is not included. That location is no kept unit, so the file is set to
        // the included one here.
        if (c.location != kept)
            message.file = "/work/inc.as";
        message.description = "said";
        message.source = "x;";
        message.includedFile = c.included;
        message.location = c.location;
        messages.Add(message);
    }
    ASSERT_EQ(list.ShowMessages(messages, std::move(unit)), 4);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(list.GetRow(i).GetText(CCompilerInfRecord::kLocation), cases[i].place) << i;
        EXPECT_EQ(list.GetRow(i).GetText(CCompilerInfRecord::kDescription), cases[i].description) << i;
    }
    // The two cases of KIND_ERROR and the one of kind 7 make the three errors.
    EXPECT_EQ(list.GetSummary(), "ActionScript: 3 error(s), 1 warnings(s)");
    // The first list picks the rows, the second switches the columns on in the order location,
    // description, source. With the description off, each row is its location, a tab, its source
    // and a line feed.
    EXPECT_EQ(list.CopyText({0, 2}, {true, false, true}), "/work/Ball.as ,Line 4\tx;\n/work/inc.as 4 \tx;\n");

    // The file script's row leads to its view; the others open their files; no row, nothing.
    list.GoToMessage(0, kFrame);
    list.GoToMessage(1, kFrame);
    list.GoToMessage(9, kFrame);
    EXPECT_EQ(windows.log, (std::vector<std::string>{"activate", "view line 4 0", "open /work/inc.as 4 0"}));

    // The file script's window closed since (no frame, or one that no longer comes to the front): its file
    // is opened at the line.
    windows.log.clear();
    // With a null frame no activation is tried, so the first entry is the opened file; with a
    // frame that refuses, the attempt is logged before the file is opened.
    list.GoToMessage(0, nullptr);
    windows.activatable = nullptr;
    list.GoToMessage(0, kFrame);
    EXPECT_EQ(windows.log, (std::vector<std::string>{"open /work/Ball.as 4 0", "activate", "open /work/Ball.as 4 0"}));
}

TEST_F(CompilerInfListTest, AnIncludedFilesMessageNamesThatFileAndLeadsToIt) {
    const fs::path included = Write("shapes.as", "function area(w, h) {\n  return w * ;\n}\n");
    const fs::path document = m_root.Path() / "main.as";
    auto unit = std::make_unique<CScriptCompileUnit>();
    // The document's text is handed over directly and main.as is never written; only the included
    // file has to be on disk, and it is named by its full path.
    unit->SetFileScript(document.string(), "#include \"" + included.string() + "\"\ntrace(area(2, 3));\n");
    InfsMgr messages;
    ASSERT_NE(CheckUnitSyntax(*unit, Settings(ScriptViewCheckSettings(document.string())), messages), 0);
    ASSERT_FALSE(messages.IsEmpty());
    const CompilationInf& message = *messages.begin();
    ASSERT_TRUE(message.isIncludedFile());
    list.ShowMessages(messages, std::move(unit));
    EXPECT_EQ(list.GetRow(0).GetText(CCompilerInfRecord::kLocation), included.string() + " 2 ");
    list.GoToMessage(0, kFrame);
    EXPECT_EQ(windows.log, std::vector<std::string>{"open " + included.string() + " 2 0"});
}

// A build of two faulty scripts as Test Movie starts one, its reports handed to the list as the panel
// receives them.
TEST_F(CompilerInfListTest, ABuildsReportsListEachPlaceAndLeadBackToIt) {
    CTimeline* scene = fixture.Scene();
    CLayer* layer = FixtureMovie::Layer(scene);
    layer->m_name = "Layer 1";
    CInstance* box = fixture.Place(scene, layer->GetFrame(1), ElementKind::Shape,
                                   fixture.RectShape(10, 10, fixture.SolidFill(0xFF)), 50, 50);
    box->SetInstanceName("box");
    // Both faults sit on the second line of their scripts, one on a placed instance and one on
    // frame 2 of a symbol, so the line alone cannot tell the two reports apart.
    box->m_instanceScript = "onClipEvent (load) {\n  x = ;\n}\n";
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Wheel");
    CLayer* clipLayer = FixtureMovie::Layer(clip);
    clipLayer->m_name = "Spokes";
    fixture.Keyframe(clipLayer, 2)->m_script = "stop();\ngotoAndPlay(;\n";
    fixture.Place(scene, layer->GetFrame(1), ElementKind::MovieClip, clip->m_id, 0, 0);

    // The reports go where the document shell says, as the editor's builds do.
    std::vector<std::shared_ptr<InfsMgr>> reports;
    ReportingShell shell;
    shell.target = [&](int, std::shared_ptr<InfsMgr> messages) { reports.push_back(std::move(messages)); };
    MovieBuildContext context;
    context.classPathEntries = std::vector<std::string>{};
    // The runner puts the build's work on a thread, lets the progress follow the job until it
    // ends, and joins the thread before returning, so no work still touches the job when the
    // caller goes on.
    BuildMovieWithProgress(&fixture.Movie(), (m_root.Path() / "out.swf").string(), 0, 1, 0, context,
                           [](int, CProgressJob& job, quarnel::JobThread::Work work) {
                               CHeadlessProgress progress;
                               quarnel::JobThread thread(job, std::move(work));
                               const bool ok = progress.Run(job);
                               thread.Join();
                               return ok;
                           });
    // One report comes for each faulty script, but the shell is asked for its target just once for
    // the whole build.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(shell.m_calls, std::vector<std::string>{"PrepareCompilerReports"});
    for (auto& report : reports)
        list.ShowMessages(*report);
    ASSERT_EQ(list.GetRowCount(), 2u);
    // No unit was passed to ShowMessages this time; the two kept here came with the reports.
    EXPECT_EQ(list.GetUnitCount(), 2u);
    EXPECT_EQ(LeftoverScripts(), 0) << "a build's units keep no file";

    // Sorted because the test does not rely on which script is reported first; the loop below
    // looks at each row's text for the same reason.
    std::vector<std::string> places{list.GetRow(0).GetText(0), list.GetRow(1).GetText(0)};
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::string>{"Scene = Scene 1, Layer = Layer 1, Frame = 1, Instance = box, Line 2",
                                                "Symbol = Wheel, Layer = Spokes, Frame = 2, Line 2"}));

    for (size_t row = 0; row < 2; ++row) {
        windows.log.clear();
        const bool inClip = list.GetRow(row).GetText(0).rfind("Symbol", 0) == 0;
        // Leading to a place takes several steps: the frame is activated, the stage moves to the
        // timeline, layer and frame, an instance is selected if the script belongs to one, and the
        // Actions panel's caret goes to the line.
        list.GoToMessage(row, kFrame);
        EXPECT_EQ(windows.log, (std::vector<std::string>{"activate", "action line 2 0"})) << row;
        EXPECT_EQ(GetCurrentTimeline(), inClip ? clip : scene) << row;
        EXPECT_EQ(GetCurrentLayer(), inClip ? clipLayer : layer) << row;
        EXPECT_EQ(GetDisplayedFrame(), inClip ? 2 : 1) << row;
        if (!inClip) {
            ASSERT_EQ(scene->m_selection.size(), 1u);
            EXPECT_EQ(scene->m_selection.front().m_instanceId, box->m_instanceId);
        }
    }

    // The symbol deleted: its row changes nothing, and neither the stage nor the Actions panel moves.
    const size_t clipRow = list.GetRow(0).GetText(0).rfind("Symbol", 0) == 0 ? 0 : 1;
    // Brings the stage back to the scene first. If it still showed the symbol, the later check
    // that the current timeline is the scene would not prove that the failed jump left the stage
    // alone.
    list.GoToMessage(1 - clipRow, kFrame);
    fixture.Movie().DeleteSymbolOfKind(ElementKind::MovieClip, clip->m_id);
    windows.log.clear();
    list.GoToMessage(clipRow, kFrame);
    // The frame is activated before the place is looked up, hence this entry; no "action line"
    // follows because the place no longer exists.
    EXPECT_EQ(windows.log, std::vector<std::string>{"activate"});
    EXPECT_EQ(GetCurrentTimeline(), scene);

    // A frame that is gone (null) or can no longer be made active: nothing happens.
    windows.log.clear();
    list.GoToMessage(1 - clipRow, nullptr);
    EXPECT_TRUE(windows.log.empty());
    // Here activation is tried and refused, since the fake accepts only kFrame. Unlike a file
    // script's row, an object's row has no file to open instead, so the log ends there.
    list.GoToMessage(1 - clipRow, kOtherFrame);
    EXPECT_EQ(windows.log, std::vector<std::string>{"activate"});
}

} // namespace
