// The effect wizard's rules without its widgets: the catalogue's tree, the previews built on a clone through
// a fake host callback with the real effect library of the program folder, their cache and files, and OK.
#include "effects/wizard_core/effects_wizard_core.h"

#include "effects/effects/tests/effect_fixture.h"
#include "model/instance.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/tests/temp_folder.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;

// What the wizard told the player, one line per call.
class RecordingPlayer : public IEffectPreviewPlayer {
public:
    // Calls are kept as text in the order made, so comparing one vector checks the calls, their
    // arguments and their sequence together.
    void SetMovie(const std::string& path) override { calls.push_back("movie " + path); }
    void Play() override { calls.push_back("play"); }
    void Stop() override { calls.push_back("stop"); }
    void SetBackgroundColor(uint32_t colour) override { calls.push_back("background " + std::to_string(colour)); }
    std::vector<std::string> calls;
};

// The host's callback: writes a file (or fails with the result set) and notes what it was given.
struct FakeHost {
    struct Call {
        std::string path;
        size_t entries;
        // A copy, because PreviewStep clears the clone's entries before the next build and a
        // pointer into them would dangle.
        EffectEntry entry;
    };
    // Static because the wizard is given a plain function with no object behind it. The values
    // therefore outlive a test, and the fixture's constructor resets them.
    static inline std::vector<Call> calls;
    static inline int result = 1;
    static int Build(CMovieModel*, const CInstance* instance, const std::string& path) {
        calls.push_back({path, instance->m_effects.size(),
                         instance->m_effects.empty() ? EffectEntry() : instance->m_effects.front()});
        // The call being handled is already in the list, so the first file reads "preview of 1".
        // The number tells a rebuilt file from an older one of the same name.
        if (result > 0)
            quarnel::WriteFileAtomically(path, "preview of " + std::to_string(calls.size()));
        return result;
    }
};

// The player calls made by one ShowPreviewFile. The placeholder's name is written out here, so
// changing the wizard's constant makes the tests fail.
std::vector<std::string> ShowSequence(const fs::path& file) {
    return {"stop", "movie inavailablePreview", "movie " + file.string(), "play"};
}

class EffectsWizardCoreTest : public ::testing::Test {
protected:
    EffectsWizardCoreTest() {
        FakeHost::calls.clear();
        FakeHost::result = 1;
        m_instance = fixture.Shape();
    }

    // The wizard as CreateEffect makes it: the instance's list ends with the entry to fill.
    std::unique_ptr<CEffectsWizardCore> Open(const fs::path& folder = ProgramEffectsFolder()) {
        // Passing the test's own folder keeps the wizard from falling back to PreviewTempFolder,
        // so file names can be predicted from an empty folder.
        return std::make_unique<CEffectsWizardCore>(fixture.movie.get(), m_instance.get(), folder, &FakeHost::Build,
                                                    m_player, m_temp.Path());
    }
    // Sets the start frame alone; the category and frame count keep their defaults, which the
    // tests later expect as NoCategory and 0.
    void AppendEntry(int32_t startFrame = 1) {
        EffectEntry entry;
        entry.m_startFrame = startFrame;
        m_instance->m_effects.push_back(std::move(entry));
    }
    // Returns an address inside the wizard's own tree, since the cache compares addresses: an
    // equal copy of the descriptor would miss. The pointer is valid only while that wizard lives,
    // and is null when the catalogue lacks the effect.
    static const PreviewDescriptor* Leaf(const CEffectsWizardCore& wizard, int32_t category, int32_t effect) {
        for (const EffectTreeCategory& node : wizard.Tree())
            for (const EffectTreeLeaf& leaf : node.effects)
                if (leaf.descriptor.category == category && leaf.descriptor.effectId == effect)
                    return &leaf.descriptor;
        return nullptr;
    }

    EffectMovie fixture;
    std::unique_ptr<CInstance> m_instance;
    RecordingPlayer m_player;
    TempFolderForTest m_temp;
};

TEST_F(EffectsWizardCoreTest, TheTreeListsTheCatalogueInAscendingOrderWithItsDescriptors) {
    AppendEntry();
    auto wizard = Open();
    const EffectsConfig catalogue = ReadEffectsConfig(ProgramEffectsFolder() / "EffectsConfig.xml");
    // Equal sizes, strictly rising types and a successful at() for each node together prove that
    // every category appears exactly once.
    ASSERT_EQ(wizard->Tree().size(), catalogue.size());
    int32_t previousType = INT32_MIN;
    for (const EffectTreeCategory& node : wizard->Tree()) {
        EXPECT_GT(node.type, previousType);
        previousType = node.type;
        const EffectCategory& category = catalogue.at(node.type);
        EXPECT_EQ(node.name, category.m_name);
        ASSERT_EQ(node.effects.size(), category.m_effects.size());
        int32_t previousStyle = INT32_MIN;
        for (const EffectTreeLeaf& leaf : node.effects) {
            EXPECT_GT(leaf.descriptor.effectId, previousStyle);
            previousStyle = leaf.descriptor.effectId;
            EXPECT_EQ(leaf.descriptor.category, node.type);
            EXPECT_EQ(leaf.name, category.m_effects.at(leaf.descriptor.effectId));
        }
    }
    // OK is for an effect only: no item or a category gives none, and shows nothing.
    EXPECT_FALSE(wizard->OnSelectionChanged(nullptr));
    // The preview is checked by default, so the silence comes from the null selection and not from
    // the switch.
    EXPECT_TRUE(m_player.calls.empty());
    EXPECT_TRUE(wizard->OnSelectionChanged(Leaf(*wizard, CEffectInf::Entrance, 2)));
}

TEST_F(EffectsWizardCoreTest, PreviewsRunOnACloneAndCancelLeavesTheEntryWithoutFrames) {
    // Start frame 7 differs from the 1 that previews use, so a preview run on the real entry would
    // be noticed.
    AppendEntry(7);
    auto wizard = Open();
    const PreviewDescriptor* flyIn = Leaf(*wizard, CEffectInf::Entrance, 2);
    const PreviewDescriptor* showing = Leaf(*wizard, CEffectInf::Showing, 1);
    // A null leaf would count as no selection and build nothing, so the checks below need both to
    // exist.
    ASSERT_TRUE(flyIn && showing);
    wizard->OnSelectionChanged(flyIn);
    wizard->OnSelectionChanged(showing);

    // Each preview is the clone with one entry of that effect, starting at 1, which the library has computed.
    ASSERT_EQ(FakeHost::calls.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const FakeHost::Call& call = FakeHost::calls[i];
        EXPECT_EQ(call.entries, 1u);
        EXPECT_EQ(call.entry.m_startFrame, 1);
        EXPECT_EQ(call.entry.m_params.m_category, i == 0 ? CEffectInf::Entrance : CEffectInf::Showing);
        EXPECT_GT(call.entry.m_params.m_frameCount, 0);
        // Only OnOk looks up a name; the entry made for a preview has none.
        EXPECT_EQ(call.entry.m_name, "");
        EXPECT_EQ(fs::path(call.path).parent_path(), m_temp.Path());
    }
    EXPECT_EQ(FakeHost::calls[0].path, (m_temp.Path() / "~preview0.swf").string());
    // The first file is cached and still on disk when the second name is chosen, so the search
    // moves on from 0 to 1.
    EXPECT_EQ(FakeHost::calls[1].path, (m_temp.Path() / "~preview1.swf").string());
    std::vector<std::string> shown = ShowSequence(FakeHost::calls[0].path);
    for (const std::string& call : ShowSequence(FakeHost::calls[1].path))
        shown.push_back(call);
    EXPECT_EQ(m_player.calls, shown);
    // The previews alone set this flag, so the Result of 0 checked below has to come from the
    // untouched entry's frame count.
    EXPECT_TRUE(wizard->EffectAdded());

    // Cancel: the instance's own entry was never touched.
    ASSERT_EQ(m_instance->m_effects.size(), 1u);
    EXPECT_EQ(m_instance->m_effects[0].m_params.m_frameCount, 0);
    EXPECT_EQ(m_instance->m_effects[0].m_params.m_category, CEffectInf::NoCategory);
    EXPECT_EQ(m_instance->m_effects[0].m_startFrame, 7);
    EXPECT_EQ(wizard->Result(), 0);

    // The dialog gone, its preview files are gone.
    wizard.reset();
    // The paths come from the host's static list, which is still there after the wizard is
    // destroyed.
    EXPECT_FALSE(fs::exists(FakeHost::calls[0].path));
    EXPECT_FALSE(fs::exists(FakeHost::calls[1].path));
}

TEST_F(EffectsWizardCoreTest, ReselectingShowsTheCachedFileAndRefreshRebuildsIt) {
    AppendEntry();
    auto wizard = Open();
    const PreviewDescriptor* first = Leaf(*wizard, CEffectInf::Entrance, 1);
    const PreviewDescriptor* second = Leaf(*wizard, CEffectInf::Entrance, 2);
    wizard->OnSelectionChanged(first);
    wizard->OnSelectionChanged(second);
    const fs::path firstFile = wizard->CachedPreview(first);
    ASSERT_EQ(firstFile, m_temp.Path() / "~preview0.swf");
    m_player.calls.clear();

    wizard->OnSelectionChanged(first);
    // Still 2 after three selections: the third was served from the cache without asking the host.
    EXPECT_EQ(FakeHost::calls.size(), 2u);
    EXPECT_EQ(m_player.calls, ShowSequence(firstFile));

    // Refresh deletes the old file first, so the rebuilt one takes its name again.
    m_player.calls.clear();
    wizard->OnRefresh();
    ASSERT_EQ(FakeHost::calls.size(), 3u);
    // The second leaf's ~preview1.swf is still there, so the freed 0 is the first name the search
    // finds.
    EXPECT_EQ(FakeHost::calls[2].path, firstFile.string());
    // The third build wrote this; a file left over from the first selection would read "preview of
    // 1".
    EXPECT_EQ(quarnel::ReadWholeFile(firstFile), "preview of 3");
    EXPECT_EQ(m_player.calls, ShowSequence(firstFile));
}

TEST_F(EffectsWizardCoreTest, PreviewSwitchAndBackgroundColour) {
    AppendEntry();
    auto wizard = Open();
    const PreviewDescriptor* first = Leaf(*wizard, CEffectInf::Entrance, 1);
    const PreviewDescriptor* second = Leaf(*wizard, CEffectInf::Exit, 1);
    wizard->OnSelectionChanged(first);
    m_player.calls.clear();

    wizard->OnPreviewClicked(false);
    EXPECT_EQ(m_player.calls, (std::vector<std::string>{"stop", "movie Inavailable.swf"}));
    // Unchecked, a selection builds nothing (OK is still offered); checked again, the selection is built.
    EXPECT_TRUE(wizard->OnSelectionChanged(second));
    wizard->OnRefresh();
    // Only the very first selection was built. The second selection and the refresh both stopped
    // at the unchecked switch, yet the selection itself has moved on.
    EXPECT_EQ(FakeHost::calls.size(), 1u);
    m_player.calls.clear();
    wizard->OnPreviewClicked(true);
    ASSERT_EQ(FakeHost::calls.size(), 2u);
    // Exit shows that the leaf selected while unchecked was built, not the one last shown.
    EXPECT_EQ(FakeHost::calls[1].entry.m_params.m_category, CEffectInf::Exit);
    EXPECT_EQ(m_player.calls, ShowSequence(FakeHost::calls[1].path));

    m_player.calls.clear();
    wizard->OnBackgroundColour(0x0000FF);
    // 0x0000FF is 255 in decimal; the value reaches the player unconverted.
    EXPECT_EQ(m_player.calls, std::vector<std::string>{"background 255"});
}

TEST_F(EffectsWizardCoreTest, FailedBuildsCacheNothingAndReuseOneName) {
    AppendEntry();
    auto wizard = Open();
    const PreviewDescriptor* first = Leaf(*wizard, CEffectInf::Entrance, 1);
    const PreviewDescriptor* second = Leaf(*wizard, CEffectInf::Entrance, 2);
    // The editor's builder gives -1 when it cannot write the file, 0 after a symbol it cannot build.
    for (int failure : {-1, 0}) {
        SCOPED_TRACE(failure);
        FakeHost::calls.clear();
        FakeHost::result = failure;
        wizard->OnSelectionChanged(first);
        wizard->OnSelectionChanged(second);
        ASSERT_EQ(FakeHost::calls.size(), 2u);
        // The failing host writes no file, so ~preview0.swf stays free and is chosen each time.
        EXPECT_EQ(FakeHost::calls[0].path, FakeHost::calls[1].path);
        EXPECT_TRUE(wizard->CachedPreview(first).empty());
        // The player is not even stopped, since it is only touched once a build has succeeded.
        EXPECT_TRUE(m_player.calls.empty());
        // Nothing cached: selecting it again tries again.
        wizard->OnSelectionChanged(first);
        EXPECT_EQ(FakeHost::calls.size(), 3u);
    }
}

TEST_F(EffectsWizardCoreTest, OkFillsTheLastEntryWithTheEffectItsNameAndItsFrames) {
    // An entry ahead of the one to fill shows that OK works on the last entry and not on the
    // first.
    EffectEntry earlier;
    earlier.m_startFrame = 1;
    earlier.m_endFrame = 4;
    earlier.m_name = "earlier";
    m_instance->m_effects.push_back(earlier);
    AppendEntry(5);
    auto wizard = Open();
    const PreviewDescriptor* flyIn = Leaf(*wizard, CEffectInf::Entrance, 2);
    // This also builds a preview, but on the clone; the real entry is filled by OnOk alone.
    wizard->OnSelectionChanged(flyIn);
    wizard->OnOk();

    ASSERT_EQ(m_instance->m_effects.size(), 2u);
    const EffectEntry& entry = m_instance->m_effects.back();
    EXPECT_EQ(entry.m_params.m_category, CEffectInf::Entrance);
    EXPECT_EQ(entry.m_params.m_effectId, 2);
    EXPECT_EQ(entry.m_name, ReadEffectsConfig(ProgramEffectsFolder() / "EffectsConfig.xml")
                                .at(CEffectInf::Entrance)
                                .m_effects.at(2));
    EXPECT_GT(entry.m_params.m_frameCount, 0);
    EXPECT_EQ(entry.m_startFrame, 5);
    // The wizard leaves the real entry's end frame to the library. The end is inclusive: a start
    // of 5 with 10 frames would end at 14.
    EXPECT_EQ(entry.m_endFrame, 5 + entry.m_params.m_frameCount - 1);
    EXPECT_EQ(wizard->Result(), entry.m_params.m_frameCount);
    EXPECT_EQ(m_instance->m_effects.front().m_name, "earlier");
}

TEST_F(EffectsWizardCoreTest, AnInstanceWithoutEntriesGainsNothingFromOk) {
    auto wizard = Open();
    wizard->OnSelectionChanged(Leaf(*wizard, CEffectInf::Entrance, 2));
    ASSERT_TRUE(wizard->EffectAdded()); // the preview ran the library
    wizard->OnOk();
    EXPECT_TRUE(m_instance->m_effects.empty());
    // The flag alone would let Result go on to back(), which is undefined on an empty vector, so
    // the list has to be checked as well.
    EXPECT_EQ(wizard->Result(), 0);
}

TEST_F(EffectsWizardCoreTest, WithoutAReadableCatalogueOrLibraryNothingIsAdded) {
    TempFolderForTest module;
    quarnel::RecordingMessageSink messages;
    struct Case {
        const char* catalogue; // null: no file
        bool library;
    } cases[] = {{nullptr, true}, {"not a catalogue <", true}, {"<Other/>", true}, {nullptr, false}};
    // The first three cases have the library but an absent, malformed or foreign catalogue; the
    // last has neither file. Its place at the end matters, because the part after the loop goes on
    // with the folder it leaves.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.catalogue ? c.catalogue : "no file");
        std::error_code ec;
        // Emptied for each case, so no catalogue or library is carried over from the one before.
        fs::remove_all(module.Path(), ec);
        fs::create_directories(module.Path());
        if (c.catalogue)
            quarnel::WriteFileAtomically(module.Path() / "EffectsConfig.xml", c.catalogue);
        if (c.library)
            fs::copy_file(ProgramEffectsFolder() / "Effects.so", module.Path() / "Effects.so");
        m_instance->m_effects.clear();
        AppendEntry();
        auto wizard = Open(module.Path());
        EXPECT_TRUE(wizard->Tree().empty());
        // An empty tree offers no leaf, so OnOk returns at the missing selection and leaves the
        // entry as it was.
        wizard->OnOk();
        EXPECT_EQ(m_instance->m_effects.back().m_params.m_category, CEffectInf::NoCategory);
        EXPECT_EQ(wizard->Result(), 0);
    }
    // Without the library a preview is still asked of the host, with no frames computed, and nothing is added.
    fs::copy_file(ProgramEffectsFolder() / "EffectsConfig.xml", module.Path() / "EffectsConfig.xml");
    // The folder now holds the catalogue but no library, so there are leaves to select while every
    // library run fails.
    auto wizard = Open(module.Path());
    wizard->OnSelectionChanged(Leaf(*wizard, CEffectInf::Entrance, 2));
    ASSERT_EQ(FakeHost::calls.size(), 1u);
    EXPECT_EQ(FakeHost::calls[0].entry.m_params.m_frameCount, 0);
    wizard->OnOk();
    // OnOk writes the category and effect before it runs the library, so they stay although the
    // run failed.
    EXPECT_EQ(m_instance->m_effects.back().m_params.m_effectId, 2);
    EXPECT_EQ(m_instance->m_effects.back().m_params.m_frameCount, 0);
    // The flag is set only after a library run that returned true, and neither the preview nor OK
    // had one.
    EXPECT_FALSE(wizard->EffectAdded());
    EXPECT_EQ(wizard->Result(), 0);
}

TEST(EffectPreviewNames, TheFirstFreeNameInThePrivateTemporaryFolderIsTakenAndNotCreated) {
    TempFolderForTest folder;
    EXPECT_EQ(ChooseTempPreviewName(folder.Path()), folder.Path() / "~preview0.swf");
    // An empty file is enough, because the search asks whether the name exists and not what it
    // holds.
    quarnel::WriteFileAtomically(folder.Path() / "~preview0.swf", "");
    fs::create_symlink(folder.Path() / "nowhere", folder.Path() / "~preview1.swf");
    const fs::path name = ChooseTempPreviewName(folder.Path());
    // Name 0 is a file and name 1 a link to a missing target. A check that followed links would
    // have returned ~preview1.swf.
    EXPECT_EQ(name, folder.Path() / "~preview2.swf");
    EXPECT_FALSE(fs::exists(name));
    // The module folder is used only when TempFolder throws, so "/module" is ignored here and need
    // not exist.
    EXPECT_EQ(PreviewTempFolder("/module"), quarnel::TempFolder());
}

} // namespace
