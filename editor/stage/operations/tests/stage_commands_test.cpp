// The stage's commands over the current movie: their enable rules, the clipboard, delete, grouping, adding
// an effect through a stand-in of the effect wizard, exporting and saving components, and the undo steps
// they record.
#include "editor/stage/operations/stage_commands.h"

#include "editor/stage/operations/add_effect_with_wizard.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/symbol_ops.h"
#include "editor/stage/operations/tests/transform_fixture.h"
#include "model/editor_state.h"
#include "model/item_transfer.h"
#include "model/sound_element.h"
#include "model/text_element.h"
#include "swf/sound/sound_impl.h"
#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

namespace fs = std::filesystem;
namespace SC = StageCommand;

// The seams' clipboard steps as the editor runs them; the rest keep recording.
class ClipboardSeams : public FakeSeams {
public:
    using FakeSeams::FakeSeams;
    // The leading :: reaches the free function. Without it the name would find this member, which
    // would call itself without end. The two overrides below need it for the same reason.
    void CopySelectionToClipboard() override { ::CopySelectionToClipboard(); }
    void DeleteSelectedElements() override { ::DeleteSelectedElements(); }
    // Only a flag of exactly 1 becomes true; every other value is passed on as false.
    void PasteClipboard(int flag) override { ::PasteClipboard(flag == 1); }
};

// The window's side of the commands, recorded.
class TestCommands : public CStageCommands {
public:
    explicit TestCommands(CallLog& log) : m_log(log) {}
    bool StageHasFocus() const override { return m_focus; }
    void SyncTimelineToSelection() override { m_log.push_back("sync"); }
    // The number goes into the line as it is, so command 32884 is logged as "frame 32884".
    void SendFrameCommand(int command) override { m_log.push_back("frame " + std::to_string(command)); }
    bool HasTextEditor() const override { return m_editor; }
    std::optional<std::string> ChooseExportPath(const std::string& name) override {
        m_log.push_back("choose " + name);
        // An empty optional stands for a cancelled dialog. The name offered is logged either way.
        return m_exportPath;
    }
    IResourceGallery* Gallery() override { return m_gallery; }
    void UpdateRemoveButton() override { m_log.push_back("remove button"); }

    bool m_focus = true;
    bool m_editor = false;
    std::optional<std::string> m_exportPath;
    IResourceGallery* m_gallery = nullptr;

private:
    // Held by reference, so the log must outlive the commands.
    CallLog& m_log;
};

// A gallery whose category list and added files live in memory. Adding a file only notes it, so
// tests look on the disk separately to see whether the file was written.
class FakeGallery : public IResourceGallery {
public:
    std::string GetBaseFolder() const override { return m_base; }
    std::string GetRootFolder() const override { return "Resources"; }
    std::vector<std::string> ListFolderFiles() const override { return m_categories; }
    void AddFile(const std::string& path, const std::string& category) override {
        // The folder is dropped because the base is a temporary folder; the note reads like
        // "Logo.qnc in Symbols".
        m_added.push_back(fs::path(path).filename().string() + " in " + category);
    }
    std::string m_base;
    // The order matters: kFirstCategory saves to the first name here and kFirstCategory + 1 to the
    // second.
    std::vector<std::string> m_categories{"Symbols", "Sounds"};
    std::vector<std::string> m_added;
};

// Puts the commands on a movie together with an undo document, clipboard seams that really work
// and a gallery over a temporary folder. SetUp installs the seams and the undo history globally
// and TearDown takes both out again, since they point into this fixture and would dangle after it.
// Two logs are kept apart: calls holds the window's side, log what the seams record.
class StageCommandsTest : public TransformTest {
protected:
    void SetUp() override {
        TransformTest::SetUp();
        // The seams in use before are kept so that TearDown can put them back.
        m_previous = SetEditingSeams(&m_seams);
        SetUndoHistory(&m_document);
        // Saved resources end up below this folder, in "Resources" and then the category's name.
        m_gallery.m_base = m_temp.Path().string();
        commands.m_gallery = &m_gallery;
    }
    void TearDown() override {
        SetUndoHistory(nullptr);
        SetEditingSeams(m_previous);
        TransformTest::TearDown();
    }
    // Rectangles on three layers of their own, each 20 × 20 at the stage pixel given.
    std::vector<CInstance*> Three() { return {Rect(20, 20, 20, 20), Rect(80, 40, 20, 20), Rect(140, 60, 20, 20)}; }
    // An effect row of the instance's layer, holding nothing, right after it.
    CLayer* EffectRow(CInstance* instance) {
        CLayer* owner = Scene().FindLayer(instance->m_layerId);
        CLayer* row = Scene().InsertNewLayer(owner);
        // The insertion shifts the layers, so their positions are numbered again before a test
        // compares m_position.
        Scene().RenumberLayers();
        row->m_kind = LayerKind::Effect;
        // Kind and owner id tie the row to the element's layer. The add effect test expects the
        // same two values on a row made by the command.
        row->m_ownerId = owner->m_id;
        row->InitFrames(false);
        return row;
    }
    void SelectWithRow(CInstance* instance, CLayer* row) {
        Select({instance});
        CSelectionItem entry;
        entry.m_layerId = row->m_id;
        entry.m_frameNumber = 1;
        // The entry pairs the row's layer with the instance's id. The selection then has two
        // entries that stand for one element, which is the case the enable rules must not count as
        // two.
        entry.m_instanceId = instance->m_instanceId;
        Scene().m_selection.push_back(entry);
    }
    // Index of the newest snapshot, or -1 when there is none. Tests read it before and after a
    // command, and the difference is the number of steps recorded.
    int LastStep() const { return static_cast<int>(m_document.m_snapshots.size()) - 1; }
    size_t LayerCount() { return Scene().m_layers.size(); }

    // Declared before commands, which keeps a reference to it: members are built in this order and
    // destroyed in reverse.
    CallLog calls;
    TestCommands commands{calls};
    // Built together with the fixture, so M() is already called before SetUp runs.
    FakeDocument m_document{M()};
    FakeGallery m_gallery;
    TempFolderForTest m_temp;

private:
    ClipboardSeams m_seams{log};
    IEditingSeams* m_previous = nullptr;
};

// ---- Enable rules ----

TEST_F(StageCommandsTest, UpdateRulesFollowTheSelection) {
    const std::vector<CInstance*> three = Three();
    CInstance* front = three[2]; // the last made layer is at the top
    CInstance* back = three[0];
    // The row makes four layers for three elements, which is what the last case needs: three
    // entries are fewer than four layers, so select all stays enabled.
    const CLayer* row = EffectRow(three[1]);
    CInstance* middle = three[1];

    // Each case makes its own selection and then asks for the commands listed. With back and
    // middle selected, front still lies above them, so bring to front is enabled; nothing lies
    // below back, so send to back is not.
    struct Case {
        const char* what;
        std::function<void()> select;
        std::vector<std::pair<int, bool>> expected;
    } cases[] = {
        {"nothing",
         [&] { Select({}); },
         {{SC::kDeselectAll, false}, {SC::kCopy, false}, {SC::kDelete, false}, {SC::kCut, false},
          {SC::kAlignLeft, false}, {SC::kGroup, false}, {SC::kAddEffect, false}, {SC::kBringToFront, false},
          {SC::kSendToBack, false}, {SC::kSelectAll, true}, {SC::kConvertToSymbol, false}}},
        {"one element",
         [&] { Select({middle}); },
         {{SC::kDeselectAll, true}, {SC::kCopy, true}, {SC::kAlignMiddle, false}, {SC::kGroup, false},
          {SC::kAddEffect, true}, {SC::kExport, true}, {SC::kSetSize, true}, {SC::kUngroup, false},
          {SC::kBreakApart, false}, {SC::kBringToFront, true}, {SC::kBringForward, true}, {SC::kSendToBack, true},
          {SC::kSelectInLibrary, false}}},
        {"an element with its effect row is one element",
         [&] { SelectWithRow(middle, const_cast<CLayer*>(row)); },
         {{SC::kAlignLeft, false}, {SC::kGroup, false}, {SC::kAddEffect, true}, {SC::kExport, true}}},
        {"two elements",
         [&] { Select({back, middle}); },
         {{SC::kAlignLeft, true}, {SC::kAlignBottom, true}, {SC::kGroup, true}, {SC::kAddEffect, false},
          {SC::kExport, false}, {SC::kBringToFront, true}, {SC::kSendToBack, false}}},
        {"the frontmost",
         [&] { Select({front}); },
         {{SC::kBringToFront, false}, {SC::kBringForward, false}, {SC::kSendBackward, true}}},
        {"every element, fewer entries than layers",
         [&] { Select(three); },
         {{SC::kSelectAll, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs just before its checks, because each case replaces the selection of the one before.
        c.select();
        for (const auto& [command, enabled] : c.expected)
            EXPECT_EQ(commands.IsEnabled(command), std::optional<bool>(enabled)) << command;
    }
    // The cases above only ask and execute nothing, so the clipboard is still empty here. The copy
    // that follows is what enables both pastes.
    EXPECT_EQ(commands.IsEnabled(SC::kPaste), std::optional<bool>(false));
    Select({middle});
    commands.Execute(SC::kCopy);
    EXPECT_EQ(commands.IsEnabled(SC::kPaste), std::optional<bool>(true));
    EXPECT_EQ(commands.IsEnabled(SC::kPasteInPlace), std::optional<bool>(true));
    // An unknown number gives no value instead of false, so a caller can tell a foreign command
    // from a disabled one.
    EXPECT_EQ(commands.IsEnabled(12345), std::nullopt);
}

TEST_F(StageCommandsTest, UngroupAndBreakApartNeedAGroupOrAText) {
    const std::vector<CInstance*> three = Three();
    double cx = 0, cy = 0;
    Select({three[0], three[1]});
    CInstance* group = PlaceItemAboveSelection(GroupSelection(ElementKind::Group, "", cx, cy), cx, cy);
    ASSERT_TRUE(group);
    Select({group});
    EXPECT_EQ(commands.IsEnabled(SC::kUngroup), std::optional<bool>(true));
    EXPECT_EQ(commands.IsEnabled(SC::kBreakApart), std::optional<bool>(true));
    EXPECT_EQ(commands.IsEnabled(SC::kSelectInLibrary), std::optional<bool>(true));
    Select({group, three[2]});
    // One of the two selected items is a group, yet ungrouping needs the group to be selected
    // alone.
    EXPECT_EQ(commands.IsEnabled(SC::kUngroup), std::optional<bool>(false));
    // UnGroup with two items selected does nothing.
    const Bytes before = StoredMovieBytes(M());
    commands.Execute(SC::kUngroup);
    EXPECT_EQ(StoredMovieBytes(M()), before);
}

// ---- Clipboard and delete ----

TEST_F(StageCommandsTest, PastingThreeCopiedElementsGivesThreeNewLayers) {
    const std::vector<CInstance*> three = Three();
    Select(three);
    commands.Execute(SC::kCopy);
    ASSERT_TRUE(GetEditorState().GetStageClipboard());
    ASSERT_EQ(GetEditorState().GetStageClipboard()->m_instances.size(), 3u);
    // Both counts are taken once, before the loop, and the first paste stays in the movie. The
    // second round therefore expects six more layers and two more steps than at the start.
    const size_t layers = LayerCount();
    const int steps = LastStep();

    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace);
        // Emptied in each round, so the comparison below shows that one paste syncs the timeline
        // exactly once.
        calls.clear();
        commands.Execute(inPlace ? SC::kPasteInPlace : SC::kPaste);
        ASSERT_EQ(Scene().m_selection.size(), 3u);
        EXPECT_EQ(LayerCount(), layers + (inPlace ? 6 : 3));
        // The three pasted elements lie on three layers, so none of them is made current: the
        // pointer is null and the id 0.
        EXPECT_EQ(Scene().m_currentLayer, nullptr);
        EXPECT_EQ(Scene().m_currentLayerId, 0);
        // Both pastes record 202, the centred one too.
        EXPECT_EQ(LastStep(), steps + (inPlace ? 2 : 1));
        EXPECT_EQ(calls, CallLog{"sync"});
        // In place keeps the positions; centred moves the union box's centre to the stage's centre (the
        // three span 10..150 × 10..70 on the 200 × 150 stage).
        std::vector<std::pair<double, double>> at;
        for (const CSelectionItem& entry : Scene().m_selection) {
            const CInstance* pasted = entry.GetInstance();
            ASSERT_TRUE(pasted);
            // Positions are stored with the stage's origin added; taking it off gives stage pixels
            // to compare.
            at.emplace_back(pasted->m_positionX - render_fixture::kOriginX, pasted->m_positionY - render_fixture::kOriginY);
        }
        // Sorted by x, so the test does not depend on the order in which the paste selects its
        // elements.
        std::sort(at.begin(), at.end());
        // The union box has its centre at (80, 40) and the stage at (100, 75), so the centred
        // paste moves everything by (20, 35): (20, 20) becomes (40, 55) and (140, 60) becomes
        // (160, 95).
        const std::vector<std::pair<double, double>> expected =
            inPlace ? std::vector<std::pair<double, double>>{{20, 20}, {80, 40}, {140, 60}}
                    : std::vector<std::pair<double, double>>{{40, 55}, {100, 75}, {160, 95}};
        EXPECT_EQ(at, expected);
    }
}

TEST_F(StageCommandsTest, ClipboardKeysNeedTheStageFocus) {
    const std::vector<CInstance*> three = Three();
    Select({three[0]});
    // Without the focus all three commands must leave both the clipboard and the movie as they
    // are.
    commands.m_focus = false;
    const Bytes before = StoredMovieBytes(M());
    for (int command : {SC::kCopy, SC::kCut, SC::kPaste})
        commands.Execute(command);
    EXPECT_FALSE(GetEditorState().GetStageClipboard());
    EXPECT_EQ(StoredMovieBytes(M()), before);
    commands.m_focus = true;
    // With the focus back, the cut fills the clipboard and also removes the layer whose only
    // element it took, leaving two of three.
    commands.Execute(SC::kCut);
    EXPECT_TRUE(GetEditorState().GetStageClipboard());
    EXPECT_EQ(LayerCount(), 2u);
}

TEST_F(StageCommandsTest, DeleteFinishesPastAMissingInstance) {
    const std::vector<CInstance*> three = Three();
    // The ids are noted first because the delete destroys layers and instances, after which the
    // pointers in three may no longer be followed.
    const int32_t first = three[0]->m_layerId, last = three[2]->m_layerId, kept = three[1]->m_layerId;
    Select({three[0], three[1], three[2]});
    // The middle entry names an instance that is gone.
    Scene().m_selection[1].m_instanceId = 99999;
    // Discards what the set-up logged, so the calls looked up below come from the delete alone.
    TakeLog();
    // The result is still 1 although one entry names no instance; that entry is passed over and
    // the ones around it are deleted.
    EXPECT_EQ(DeleteSelectedElements(), 1);
    EXPECT_FALSE(Scene().FindLayer(first));
    EXPECT_FALSE(Scene().FindLayer(last));
    EXPECT_TRUE(Scene().FindLayer(kept));
    EXPECT_TRUE(Scene().m_selection.empty());
    // The layers that remain must hold no display result from before the delete.
    for (const auto& layer : Scene().m_layers)
        EXPECT_TRUE(layer->m_displayResult.empty());
    const CallLog refreshes = TakeLog();
    // Only the presence of each refresh is checked, not their order or whether others were logged
    // too.
    for (const char* call : {"timeline.Refresh", "layers.Redraw", "timeline.Redraw"})
        EXPECT_NE(std::find(refreshes.begin(), refreshes.end(), call), refreshes.end()) << call;
}

TEST_F(StageCommandsTest, DeletingALonelyElementTakesItsLayer) {
    const std::vector<CInstance*> three = Three();
    // The ids outlive the layers and instances, so they can still be looked up after the delete.
    const int32_t lonely = three[0]->m_layerId, shared = three[1]->m_layerId;
    // A second element on the middle layer keeps that layer.
    PlaceRect(Scene().FindLayer(shared), 1, 100, 100);
    Select({three[0], three[1]});
    commands.Execute(SC::kDelete);
    EXPECT_FALSE(Scene().FindLayer(lonely));
    // An assertion that stops the test, since the next line follows the pointer found here.
    ASSERT_TRUE(Scene().FindLayer(shared));
    EXPECT_TRUE(Scene().FindLayer(shared)->GetFirstElement());
    // Three layers less the lonely one: the shared layer and the one that was not selected.
    EXPECT_EQ(LayerCount(), 2u);
    EXPECT_TRUE(Scene().m_selection.empty());
}

// ---- Group and select ----

TEST_F(StageCommandsTest, GroupSelectsTheNewGroupOnItsLayer) {
    const std::vector<CInstance*> three = Three();
    Select({three[0], three[1]});
    commands.Execute(SC::kGroup);
    ASSERT_EQ(Scene().m_selection.size(), 1u);
    const CInstance* group = Scene().m_selection.front().GetInstance();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->FirstKind(), ElementKind::Group);
    EXPECT_EQ(Scene().m_currentLayerId, group->m_layerId);
    // Both emptied layers go and the group gets one of its own: 3 - 2 + 1 = 2.
    EXPECT_EQ(LayerCount(), 2u);
    // Works on the selection the group command left, which must be the new group alone. Its layer
    // goes and each of the two elements gets one, so the count returns to 3.
    commands.Execute(SC::kUngroup);
    EXPECT_EQ(Scene().m_selection.size(), 2u);
    EXPECT_EQ(LayerCount(), 3u);
}

TEST_F(StageCommandsTest, SelectAllAndDeselectAll) {
    const std::vector<CInstance*> three = Three();
    Show();
    commands.Execute(SC::kSelectAll);
    EXPECT_EQ(Scene().m_selection.size(), 3u);
    // With elements selected on several layers, no single layer is current.
    EXPECT_EQ(Scene().m_currentLayer, nullptr);
    commands.Execute(SC::kDeselectAll);
    EXPECT_TRUE(Scene().m_selection.empty());
    // One element: its layer becomes current.
    Scene().FindLayer(three[0]->m_layerId)->SetEditable(false);
    // Select all passes over layers that are not editable, so with two of them locked only the
    // third element is selected.
    Scene().FindLayer(three[1]->m_layerId)->SetEditable(false);
    Show();
    commands.Execute(SC::kSelectAll);
    ASSERT_EQ(Scene().m_selection.size(), 1u);
    EXPECT_EQ(Scene().m_currentLayerId, three[2]->m_layerId);
}

// Every command that changes the movie records one step that undoes and redoes to the exact bytes. The
// restores replace the movie's timelines, so the test reaches them through the current movie only.
TEST_F(StageCommandsTest, UndoAndRedoOfEveryCommand) {
    Three();
    // Selects by position in the layer list and looks everything up afresh on each call, because a
    // pointer kept from an earlier case would lead into a timeline that a restore has replaced.
    const auto selectAt = [](const std::vector<size_t>& positions) {
        CTimeline* timeline = GetCurrentTimeline();
        ShowFrame(1, false, nullptr);
        timeline->ClearSelection();
        for (size_t position : positions) {
            // A position past the end, or a layer without an element, is skipped instead of
            // failing here; a command left without its selection then shows up as a missing step
            // below.
            const CInstance* instance =
                position < timeline->m_layers.size() ? timeline->m_layers[position]->GetFirstElement() : nullptr;
            if (!instance)
                continue;
            CSelectionItem entry;
            entry.m_layerId = instance->m_layerId;
            entry.m_frameNumber = instance->m_frameNumber;
            entry.m_instanceId = instance->m_instanceId;
            // True for the first entry only, as the list is still empty at that moment.
            entry.m_primary = timeline->m_selection.empty();
            timeline->m_selection.push_back(entry);
        }
    };
    // The order matters, as each case starts from the movie the one before left behind. The first
    // group gives the ungroup something to take apart, the cut fills the clipboard for both
    // pastes, and the second group feeds the break apart. From the first group on, the layers go
    // 3, 2, 3, 2, 3, 4, 3, 2.
    struct Case {
        int command;
        std::vector<size_t> selection; // positions in the layer list
    } cases[] = {
        {SC::kAlignLeft, {0, 1}}, {SC::kAlignMiddle, {0, 2}}, {SC::kBringToFront, {2}}, {SC::kBringForward, {2}},
        {SC::kSendToBack, {0}},   {SC::kSendBackward, {0}},   {SC::kGroup, {0, 1}},     {SC::kUngroup, {0}},
        {SC::kCut, {1}},          {SC::kPaste, {}},           {SC::kPasteInPlace, {}},  {SC::kDelete, {0}},
        {SC::kGroup, {0, 1}},     {SC::kBreakApart, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        selectAt(c.selection);
        // The outline caches stale, as after a load: a restored step has them stale too.
        InvalidateCurrentContours();
        const int steps = LastStep();
        commands.Execute(c.command);
        // Exactly one step more: none would mean the command did nothing, two that one undo would
        // not take it back.
        ASSERT_EQ(LastStep(), steps + 1);
        // The check has to end on the redone state, because the next case builds on this command's
        // result.
        ExpectUndoAndRedoRestore(m_document, M(), std::to_string(c.command));
    }
}

// ---- Effects ----

class StageEffectTest : public StageCommandsTest {
protected:
    void SetUp() override {
        StageCommandsTest::SetUp();
        // The default is the plug-in folder with which an effect can be added; a test may switch
        // to another variant.
        UsePlugin("complete");
    }
    void TearDown() override {
        // Host and environment variable are global to the process, so both are reset for the tests
        // that follow.
        SetEffectWizardHost({});
        ::unsetenv("QUARNEL_TEST_GLINTCRAFT_FRAMES");
        StageCommandsTest::TearDown();
    }
    static void UsePlugin(const std::string& variant) {
        EffectWizardHost host;
        // Reports the wizard as installed on every machine, so the outcome depends only on the
        // plug-in folder chosen below.
        host.checkInstalled = [](bool) { return 1; };
        host.programFolder = fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins" / ("glintcraft_" + variant);
        SetEffectWizardHost(std::move(host));
    }
    // The last argument lets a later call in the same test replace the count.
    static void Frames(int n) { ::setenv("QUARNEL_TEST_GLINTCRAFT_FRAMES", std::to_string(n).c_str(), 1); }
};

TEST_F(StageEffectTest, AnEffectGetsItsRowAfterTheFolderRun) {
    const std::vector<CInstance*> three = Three();
    CInstance* instance = three[1];
    // The element already has an effect over frames 1 to 5 and a row for it, so the new effect has
    // to find its place after both.
    instance->m_effects.emplace_back();
    instance->m_effects.back().m_startFrame = 1;
    instance->m_effects.back().m_endFrame = 5;
    CLayer* owner = Scene().FindLayer(instance->m_layerId);
    const CLayer* existing = EffectRow(instance);
    Select({instance});
    InvalidateCurrentContours();
    Frames(20);
    const int steps = LastStep();
    commands.Execute(SC::kAddEffect);
    ASSERT_EQ(instance->m_effects.size(), 2u);
    EXPECT_EQ(instance->m_effects.back().m_startFrame, 6);
    // The new effect starts at 5 + 1 = 6 and lasts 20 frames, so it ends at 6 + 20 - 1 = 25, and
    // the owner's layer is extended to that frame.
    EXPECT_EQ(owner->GetFrameCount(), 25);
    // The new row follows the existing one, copies the owner's visibility and becomes current.
    const CLayer* after = existing->NextLayer();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->m_kind, LayerKind::Effect);
    EXPECT_EQ(after->m_ownerId, owner->m_id);
    // Directly below the existing row in the numbering, so the rows of one element stay together.
    EXPECT_EQ(after->m_position, existing->m_position + 1);
    EXPECT_EQ(Scene().m_currentLayer, after);
    EXPECT_EQ(LastStep(), steps + 1);
    // The remove button is updated, and no timeline sync is asked of the window.
    EXPECT_EQ(calls, CallLog{"remove button"});
    // Comes last, since a restore replaces the timelines and the layer pointers used above must
    // not be followed afterwards.
    ExpectUndoAndRedoRestore(m_document, M(), "add effect");
}

TEST_F(StageEffectTest, NoEffectNoStep) {
    const std::vector<CInstance*> three = Three();
    // Two ways to end without an effect: a count of 0 stands for a cancelled wizard, while the
    // partial plug-in fails although 20 frames are asked for.
    struct Case {
        const char* what;
        const char* plugin;
        int frames;
    } cases[] = {{"cancelled", "complete", 0}, {"an export missing", "partial", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UsePlugin(c.plugin);
        Frames(c.frames);
        Select({three[0]});
        const size_t layers = LayerCount();
        // Besides the effect list, the layers and the steps, the stored bytes show that no
        // half-made row or frame stays behind.
        const Bytes before = StoredMovieBytes(M());
        const int steps = LastStep();
        calls.clear();
        commands.Execute(SC::kAddEffect);
        EXPECT_TRUE(three[0]->m_effects.empty());
        EXPECT_EQ(LayerCount(), layers);
        EXPECT_EQ(LastStep(), steps);
        EXPECT_EQ(StoredMovieBytes(M()), before);
        // The button is updated even when no effect was added.
        EXPECT_EQ(calls, CallLog{"remove button"});
    }
}

// ---- Files ----

TEST(ComponentNamesTest, ExportPathsEndInTheComponentExtension) {
    // An extension that matches in either case is kept as typed, and any other stays and gets
    // ".qnc" after it. The dot of the folder "a.b" does not count as an extension, and a file
    // called just "qnc" has none.
    struct Case {
        const char* chosen;
        const char* path;
    } cases[] = {
        {"/tmp/scene.txt", "/tmp/scene.txt.qnc"}, {"/tmp/Logo.QNC", "/tmp/Logo.QNC"},
        {"/tmp/Logo.qnc", "/tmp/Logo.qnc"},       {"/tmp/Logo", "/tmp/Logo.qnc"},
        {"/tmp/a.b/Logo", "/tmp/a.b/Logo.qnc"},   {"/tmp/qnc", "/tmp/qnc.qnc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComponentExportPath(c.chosen), c.path) << c.chosen;
}

// An existing file is asked about: No shows the dialog again, Yes takes the name; a cancel ends it.
TEST(ComponentNamesTest, AnExistingFileIsAskedAbout) {
    TempFolderForTest temp;
    quarnel::RecordingMessageSink messages;
    // The file on the disk has the extension while the name chosen does not, so the question must
    // be about the finished path, not the name as typed.
    quarnel::WriteFileAtomically(temp.Path() / "scene.txt.qnc", "x");
    const std::string taken = (temp.Path() / "scene.txt").string(), free = (temp.Path() / "other").string();
    // Choices are what the dialog returns in turn, answers what the user replies to the question,
    // and shown how often the dialog must appear. Choosing the taken name and answering No brings
    // it up a second time.
    struct Case {
        std::vector<std::optional<std::string>> choices;
        std::vector<quarnel::MessageAnswer> answers;
        std::optional<std::string> result;
        size_t shown;
    } cases[] = {
        {{taken, free}, {quarnel::MessageAnswer::No}, free + ".qnc", 2},
        {{taken}, {quarnel::MessageAnswer::Yes}, taken + ".qnc", 1},
        {{taken, std::nullopt}, {quarnel::MessageAnswer::No}, std::nullopt, 2},
        {{free}, {}, free + ".qnc", 1},
    };
    for (const Case& c : cases) {
        messages.Clear();
        for (quarnel::MessageAnswer answer : c.answers)
            messages.QueueAnswer(answer);
        size_t shown = 0;
        // Past the end of the choices the callback returns no value, which counts as a cancel, so
        // a prompt that asks too often ends instead of looping.
        const std::optional<std::string> path = PromptComponentPath([&]() -> std::optional<std::string> {
            return shown < c.choices.size() ? c.choices[shown++] : std::nullopt;
        });
        EXPECT_EQ(path, c.result);
        EXPECT_EQ(shown, c.shown);
        // One question for each queued answer and no other text; for the free name the expected
        // list is empty.
        EXPECT_EQ(messages.Texts(), std::vector<std::string>(c.answers.size(), std::string(StageStrings::kReplaceExistingFile)));
    }
}

TEST(ComponentNamesTest, NamesThatLeaveTheirFolderAreRefused) {
    // Covers steps to the same or parent folder, an empty name, both kinds of separator and an
    // absolute path.
    for (const char* name : {"../x", "..", ".", "", "a/b", "a\\b", "/etc"})
        EXPECT_FALSE(IsSafeResourceName(name)) << name;
    // Dots inside a name are allowed: "..x" contains two of them but is an ordinary file name, so
    // a plain search for ".." would refuse too much.
    for (const char* name : {"Logo", "Logo 2", "..x", "a.b", "Symbol 3"})
        EXPECT_TRUE(IsSafeResourceName(name)) << name;
}

TEST_F(StageCommandsTest, SavingAnItemTwiceNumbersTheSecondFile) {
    const std::vector<CInstance*> three = Three();
    Select({three[0], three[1]});
    commands.Execute(SC::kGroup);
    // The selection holds the placed group, while the name used for saving belongs to its library
    // item, a different instance.
    CInstance* item = FindLibraryItemOfInstance(GetSelection()->GetInstance());
    ASSERT_TRUE(item);
    item->m_libraryName = "Logo";
    // Building the menu also keeps the categories that the numbered commands refer to, so it has
    // to come before the first save.
    const std::vector<std::string> offered = commands.BuildSaveAsResourceMenu();
    EXPECT_EQ(offered, m_gallery.m_categories);
    commands.Execute(SC::kFirstCategory);
    // The same command again finds "Logo.qnc" taken and must write "Logo0.qnc" beside it, not
    // replace the first file.
    commands.Execute(SC::kFirstCategory);
    EXPECT_EQ(m_gallery.m_added, (std::vector<std::string>{"Logo.qnc in Symbols", "Logo0.qnc in Symbols"}));
    const fs::path folder = m_temp.Path() / "Resources" / "Symbols";
    EXPECT_TRUE(fs::exists(folder / "Logo.qnc"));
    EXPECT_TRUE(fs::exists(folder / "Logo0.qnc"));
    // The file reads back as the group.
    CMovieModel other;
    int32_t kind = 0, id = 0;
    // Read into a separate movie, so the result comes from the file alone and not from items
    // already present.
    EXPECT_EQ(other.ImportFile((folder / "Logo.qnc").string(), &kind, &id), 1);
    EXPECT_EQ(kind, ElementKind::Group);

    // An unnamed item takes "Symbol %d" with its id and keeps it.
    item->m_libraryName.clear();
    commands.Execute(SC::kFirstCategory + 1);
    EXPECT_EQ(item->m_libraryName, "Symbol " + std::to_string(item->m_instanceId));
    EXPECT_TRUE(fs::exists(m_temp.Path() / "Resources" / "Sounds" / (item->m_libraryName + ".qnc")));
    // No submenu for two objects; a command past the kept categories is not one.
    Select({three[2], GetFirstLayerWithElements()->GetFirstElement()});
    EXPECT_TRUE(commands.BuildSaveAsResourceMenu().empty());
    // Execute returns false for a number it does not handle.
    EXPECT_FALSE(commands.Execute(SC::kFirstCategory + 2));
}

TEST_F(StageCommandsTest, AnUnsafeOrUnwritableResourceWritesNothing) {
    const std::vector<CInstance*> three = Three();
    Select({three[0], three[1]});
    commands.Execute(SC::kGroup);
    CInstance* item = FindLibraryItemOfInstance(GetSelection()->GetInstance());
    ASSERT_TRUE(item);
    // Without this call no categories would be kept and kFirstCategory would have nothing to refer
    // to.
    commands.BuildSaveAsResourceMenu();

    item->m_libraryName = "../x";
    commands.Execute(SC::kFirstCategory);
    EXPECT_TRUE(m_gallery.m_added.empty());
    // From "Resources/Symbols" the name "../x" would lead to this path, so this is where a stray
    // file would appear.
    EXPECT_FALSE(fs::exists(m_temp.Path() / "Resources" / "x.qnc"));
    ASSERT_EQ(messages.Texts().size(), 1u);
    // The message quotes the refused name, so the user can see which item it is about.
    EXPECT_NE(messages.Texts()[0].find("'../x'"), std::string::npos);

    // The category folder cannot be made: the base is a file.
    messages.Clear();
    item->m_libraryName = "Logo";
    quarnel::WriteFileAtomically(m_temp.Path() / "file", "x");
    // No folder can be made below a plain file, so the save fails on the disk although the name
    // itself is acceptable.
    m_gallery.m_base = (m_temp.Path() / "file").string();
    commands.Execute(SC::kFirstCategory);
    EXPECT_TRUE(m_gallery.m_added.empty());
    const std::vector<std::string> texts = messages.Texts();
    ASSERT_FALSE(texts.empty());
    // Only the last message is compared, which leaves room for others before it.
    EXPECT_EQ(texts.back(), StageStrings::kFailedToExport);
}

// A sound is written by its sound object: MP3 data as ".mp3", any other as ".wav"; a name that would leave
// the folder writes nothing.
TEST_F(StageCommandsTest, SoundsAreSavedByTheirSoundObject) {
    // The cases share one folder, so their order counts: the second "Beep" finds the first one's
    // file and becomes "Beep0.mp3".
    struct Case {
        const char* name;
        uint8_t format;
        const char* file; // null: refused
    } cases[] = {{"Beep", 2, "Beep.mp3"}, {"Tone", 3, "Tone.wav"}, {"Beep", 2, "Beep0.mp3"}, {"../up", 2, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto sound = std::make_unique<CSoundElement>();
        sound->SetNames(c.name, "");
        CSoundImpl* data = CreateSoundIns();
        data->m_formatCode = c.format;
        // A few bytes are enough, as the test looks at the file's name and existence and does not
        // play it.
        data->m_data = {1, 2, 3, 4};
        sound->SetSoundInstance(data);
        // The movie takes over the sound here, so from now on it is reached through its id.
        const int32_t id = M().AddSound(std::move(sound));
        // This instance is never placed on the stage; its one reference to the sound is all the
        // save needs.
        CInstance placed;
        placed.m_refs.emplace_back(ElementKind::Sound, id);
        m_gallery.m_added.clear();
        messages.Clear();
        // The component extension is passed in, but for a sound the ending comes from its format,
        // as the expected names show.
        const std::string path = SaveItemAsResource(&m_gallery, &placed, "Sounds", ".qnc");
        if (c.file) {
            EXPECT_EQ(fs::path(path).filename(), c.file);
            EXPECT_TRUE(fs::exists(path));
            EXPECT_EQ(m_gallery.m_added, std::vector<std::string>{std::string(c.file) + " in Sounds"});
        } else {
            EXPECT_TRUE(path.empty());
            EXPECT_TRUE(m_gallery.m_added.empty());
            EXPECT_EQ(messages.Texts().size(), 1u);
        }
    }
    // "../up" taken from the "Sounds" folder would have ended up here.
    EXPECT_FALSE(fs::exists(m_temp.Path() / "Resources" / "up.mp3"));
}

// A shape that is no library item (the content replacement dialog's temporary instance of it) is written
// as a component of its own, named after its element; a second save takes the next free name.
TEST_F(StageCommandsTest, AShapeOutsideTheLibrarySavesAsAComponentNamedAfterIt) {
    const std::vector<CInstance*> three = Three();
    ASSERT_EQ(three[0]->FirstKind(), ElementKind::Shape);
    CInstance temporary;
    // Refers to the same shape as the placed rectangle, but through an instance that no layer or
    // library holds.
    temporary.m_refs.emplace_back(ElementKind::Shape, three[0]->FirstElementId());
    temporary.m_instanceId = 1;
    // The number is the element's id, not the temporary instance's id of 1.
    const std::string name = "Symbol " + std::to_string(three[0]->FirstElementId());
    EXPECT_EQ(fs::path(SaveElementToGallery(&m_gallery, temporary, "Shapes", ".qnc")).filename(), name + ".qnc");
    EXPECT_EQ(fs::path(SaveElementToGallery(&m_gallery, temporary, "Shapes", ".qnc")).filename(), name + "0.qnc");
    EXPECT_EQ(m_gallery.m_added, (std::vector<std::string>{name + ".qnc in Shapes", name + "0.qnc in Shapes"}));
    CMovieModel other;
    int32_t kind = 0, id = 0;
    EXPECT_EQ(other.ImportFile((m_temp.Path() / "Resources" / "Shapes" / (name + ".qnc")).string(), &kind, &id), 1);
    // A taken name is numbered without asking, so neither save shows a message.
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(StageCommandsTest, ExportWritesTheChosenPathOrReportsTheFailure) {
    const std::vector<CInstance*> three = Three();
    Select({three[0], three[1]});
    commands.Execute(SC::kGroup);
    const int32_t id = FindLibraryItemOfInstance(GetSelection()->GetInstance())->m_instanceId;
    calls.clear();
    commands.m_exportPath = (m_temp.Path() / "out.qnc").string();
    commands.Execute(SC::kExport);
    // The group has no library name, so the dialog is offered "Symbol" with the item's id.
    EXPECT_EQ(calls, CallLog{"choose Symbol " + std::to_string(id)});
    EXPECT_TRUE(fs::exists(m_temp.Path() / "out.qnc"));

    // A folder that cannot be: it lies under a file.
    quarnel::WriteFileAtomically(m_temp.Path() / "file", "x");
    // Taken after the successful export, so the comparison below covers the failed one alone.
    const Bytes before = StoredMovieBytes(M());
    commands.m_exportPath = (m_temp.Path() / "file" / "out.qnc").string();
    commands.Execute(SC::kExport);
    ASSERT_FALSE(messages.Texts().empty());
    EXPECT_EQ(messages.Texts().back(), StageStrings::kFailedToExport);
    EXPECT_EQ(StoredMovieBytes(M()), before);
    // Cancelled: nothing.
    messages.Clear();
    // An empty optional makes the dialog report a cancel, which must not be treated as a failed
    // export.
    commands.m_exportPath.reset();
    commands.Execute(SC::kExport);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(StageCommandsTest, StageUndoAndRedoGoToTheFrameUnlessATextIsEdited) {
    commands.Execute(SC::kStageUndo);
    commands.Execute(SC::kStageRedo);
    // From here on a text is being edited, so the next two commands must send nothing to the
    // frame.
    commands.m_editor = true;
    commands.Execute(SC::kStageUndo);
    commands.Execute(SC::kStageRedo);
    // Four commands but only two lines, both from before the text editor was opened.
    EXPECT_EQ(calls, (CallLog{"frame 32884", "frame 32886"}));
}

} // namespace
