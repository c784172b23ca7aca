// The Library panel's export: the dialog's texts by kind, the path it accepts, the question before an existing
// file is replaced, and the three writers with their failures.
#include "editor/library/library_export.h"

#include "editor/library/tests/library_fixture.h"
#include "editor/shell/file_chooser.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <deque>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using Kind = CExportFileDialog::Kind;

// The extension is appended to what was typed, not swapped in, so "/d/Logo.txt" becomes
// "/d/Logo.txt.qnc". The kinds differ over case: ".QNC" and ".MP3" are accepted as they stand,
// while a picture typed as "a.PNG" does not match and becomes "a.PNG.jpg". A dot in a folder's
// name does not count, as "/d.qnc/Logo" shows, and neither does an ending without its dot, as
// "beat_mp3" shows.
TEST(ExportPath, TheExtensionIsPutRightForTheKind) {
    const struct {
        Kind kind;
        const char* typed;
        const char* written;
    } cases[] = {
        {Kind::kComponent, "/d/Logo.txt", "/d/Logo.txt.qnc"}, {Kind::kComponent, "/d/Logo.QNC", "/d/Logo.QNC"},
        {Kind::kComponent, "/d/Logo", "/d/Logo.qnc"},         {Kind::kComponent, "/d.qnc/Logo", "/d.qnc/Logo.qnc"},
        {Kind::kPicture, "/d/a.PNG", "/d/a.PNG.jpg"},         {Kind::kPicture, "/d/a.png", "/d/a.png"},
        {Kind::kPicture, "/d/a.jpeg", "/d/a.jpeg"},           {Kind::kPicture, "/d/a", "/d/a.jpg"},
        {Kind::kMp3, "/d/beat.mp3", "/d/beat.mp3"},           {Kind::kMp3, "/d/beat.MP3", "/d/beat.MP3"},
        {Kind::kMp3, "/d/beat_mp3", "/d/beat_mp3.mp3"},       {Kind::kMp3, "/d/beat.wav", "/d/beat.wav.mp3"},
        {Kind::kWave, "/d/beat.wav", "/d/beat.wav"},          {Kind::kWave, "/d/beat", "/d/beat.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CExportFileDialog::CorrectPath(c.kind, c.typed), c.written) << c.typed;
}

// Puts a scripted file chooser in place of the real one: each showing logs its request and takes
// the next path from the front of answers. A test queues its paths before running a dialog and
// reads requests afterwards.
class LibraryExportTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // SetFileChooser hands back the chooser it replaces, which is kept for TearDown. The
        // lambda holds this fixture's pointer, so it must not stay installed once the fixture is
        // gone.
        m_previousChooser = SetFileChooser([this](const FileChooserRequest& request) {
            requests.push_back(request);
            std::vector<std::string> chosen;
            // With no answer left the result is an empty list, which the dialog takes as a cancel.
            // A test that queues nothing therefore cancels.
            if (!answers.empty()) {
                chosen.push_back(answers.front());
                answers.pop_front();
            }
            return chosen;
        });
    }
    void TearDown() override {
        SetFileChooser(m_previousChooser);
        LibraryTest::TearDown();
    }
    // The movie is set again first so that an element added a moment ago has its row. The key must
    // name an existing row, since the result of Row is dereferenced unchecked.
    const CLibraryItem& Item(int32_t kindIndex, int32_t id) {
        core.SetMovie(&M());
        return *Row(kindIndex, id)->m_item;
    }
    // The element is marked as held in PNG, which the replace test relies on when it detects the
    // format of the written file.
    int32_t AddPng(const std::string& name) {
        auto image = NewBitmapElementFromImage(quarnel::Image(6, 4, 0xFF00FF00), quarnel::ImageFormat::Png);
        image->m_name = name;
        return M().AddImage(std::move(image));
    }
    // The bytes go to "source.wav" whatever the element is called, so a second call overwrites the
    // first one's file. The name can therefore disagree with the data: "tone.mp3" is still a wave.
    int32_t AddWav(const std::string& name) {
        const soundtest::Bytes bytes = soundtest::Wav16(soundtest::Tone(11025, 1, 0.05), 11025, 1);
        const fs::path path = folder.Path() / "source.wav";
        // The stream is a temporary, closed at the end of this statement. That puts the bytes on
        // disk before LoadFile opens the path.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        auto sound = std::make_unique<CSoundElement>();
        sound->LoadFile(path.string());
        // The format passed here is read from the element, so the element's own LoadFile has to
        // come first.
        EXPECT_EQ(sound->GetSound()->LoadFile(path, sound->GetFormat()), 1);
        sound->m_name = name;
        return M().AddSound(std::move(sound));
    }
    // Opened as binary so that comparisons are byte for byte. A file that cannot be opened reads
    // as an empty string.
    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs the dialog over the item and writes what it accepted; the path written (empty: nothing).
    std::string Export(const CLibraryItem& item) {
        CExportFileDialog dialog(item, nullptr);
        if (!dialog.Run())
            return {};
        // A failed write gives the same empty string as a cancel; a test that must tell them apart
        // looks at the messages.
        return ExportLibraryItem(M(), item, dialog.GetPath()) ? dialog.GetPath() : std::string();
    }

    TempFolderForTest folder;
    std::deque<std::string> answers;
    std::vector<FileChooserRequest> requests;

private:
    FileChooser m_previousChooser;
};

// The menu's Export acts on a selected row that is not a folder; Import needs a movie.
TEST_F(LibraryExportTest, TheMenuCommandsReachTheDialogs) {
    const int32_t picture = AddPng("photo.png");
    // This local hides the fixture's temporary folder of the same name for the rest of the test.
    const int32_t folder = AddFolder("Parts")->m_id;
    // Builds the rows for the two new items; without them Select would find nothing to select.
    core.SetMovie(&M());
    Select({{64, folder}});
    EXPECT_FALSE(core.IsCommandEnabled(CLibraryCore::kExport));
    // The command counts as handled even though it is disabled for a folder. That it opened
    // nothing is proved at the end, where the exact list of calls holds no export for "Parts".
    EXPECT_TRUE(core.RunCommand(CLibraryCore::kExport));
    Select({{6, picture}});
    EXPECT_TRUE(core.IsCommandEnabled(CLibraryCore::kExport));
    EXPECT_TRUE(core.IsCommandEnabled(CLibraryCore::kImport));
    core.RunCommand(CLibraryCore::kExport);
    core.RunCommand(CLibraryCore::kImport);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"export photo.png", "import"}));
}

TEST_F(LibraryExportTest, TheDialogIsSetUpByKind) {
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Logo");
    const int32_t picture = AddPng("photo.png");
    // Two dots check that the suggested name keeps everything before the last one.
    const int32_t sound = AddWav("beat.v2.wav");
    // Named as an MP3, held as a wave: written as a wave.
    const int32_t tone = AddWav("tone.mp3");
    const struct {
        int32_t kindIndex, id;
        Kind kind;
        std::string_view title;
        std::string_view filter;
        const char* name;
    } cases[] = {
        {4, clip, Kind::kComponent, LibraryExportStrings::kComponentTitle, LibraryExportStrings::kComponentFilter,
         "Logo"},
        {6, picture, Kind::kPicture, LibraryExportStrings::kPictureTitle, LibraryExportStrings::kPictureFilter,
         "photo.png"},
        {5, sound, Kind::kWave, LibraryExportStrings::kWaveTitle, LibraryExportStrings::kWaveFilter, "beat.v2.wav"},
        {5, tone, Kind::kWave, LibraryExportStrings::kWaveTitle, LibraryExportStrings::kWaveFilter, "tone.wav"},
    };
    for (const auto& c : cases) {
        CExportFileDialog dialog(Item(c.kindIndex, c.id), nullptr);
        EXPECT_EQ(dialog.GetKind(), c.kind) << c.name;
        EXPECT_EQ(dialog.GetTitle(), c.title) << c.name;
        EXPECT_EQ(dialog.GetFilter(), c.filter) << c.name;
        EXPECT_EQ(dialog.GetInitialName(), c.name);
        // Emptied for each case so that the count below covers this dialog alone.
        requests.clear();
        EXPECT_FALSE(dialog.Run()); // cancelled
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].defaultName, c.name);
        // The chooser must not ask about replacing, because it knows just the typed path. The
        // dialog corrects the path first and then asks about the file that would really be
        // overwritten.
        EXPECT_FALSE(requests[0].overwritePrompt);
        // No extension is left to the chooser either, as adding it is the work of CorrectPath.
        EXPECT_TRUE(requests[0].defaultExtension.empty());
    }
}

// The question is asked of the corrected path: No shows the dialog again and leaves the file alone.
TEST_F(LibraryExportTest, AnExistingFileIsReplacedOnlyOnYes) {
    const int32_t picture = AddPng("photo.png");
    const fs::path existing = folder.Path() / "a.PNG.jpg";
    std::ofstream(existing) << "keep";
    // The same path is typed twice: the first answer to the question is No, which brings the
    // chooser back for a second one. Both times "a.PNG" is corrected to "a.PNG.jpg", the file that
    // exists.
    answers = {(folder.Path() / "a.PNG").string(), (folder.Path() / "a.PNG").string()};
    messages.QueueAnswer(quarnel::MessageAnswer::No);
    messages.QueueAnswer(quarnel::MessageAnswer::Yes);
    const CLibraryItem& item = Item(6, picture);
    CExportFileDialog dialog(item, nullptr);
    ASSERT_TRUE(dialog.Run());
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(Messages(), std::vector<std::string>(2, std::string(LibraryExportStrings::kReplaceExisting)));
    // Even after Yes the old content is still there: Run settles the path, and the file changes
    // when ExportLibraryItem is called.
    EXPECT_EQ(Read(existing), "keep");
    EXPECT_EQ(dialog.GetPath(), existing.string());
    ASSERT_EQ(ExportLibraryItem(M(), item, dialog.GetPath()), 1);
    // Written in the format the picture is held in, whatever the name says.
    const std::string written = Read(existing);
    EXPECT_EQ(quarnel::DetectImageFormat({reinterpret_cast<const uint8_t*>(written.data()), written.size()}),
              quarnel::ImageFormat::Png);
}

// A file that cannot be written is told of, never passed over as written; the movie stays as it was.
TEST_F(LibraryExportTest, AWriteThatFailsIsReported) {
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Logo");
    const int32_t picture = AddPng("photo.png");
    const int32_t sound = AddWav("beat.wav");
    // A "folder" that is a file: no user can write below it.
    const fs::path notAFolder = folder.Path() / "plain";
    std::ofstream(notAFolder) << "x";
    const Bytes before = StoredMovieBytes(M());
    // One item for each writer: a component (4), a picture (6) and a wave (5).
    for (const auto& [kindIndex, id] : {std::pair{4, clip}, {6, picture}, {5, sound}}) {
        messages.Clear();
        // Nothing exists at this path, so no replace question is asked and the single message
        // counted below is the failure itself.
        answers = {(notAFolder / "out").string()};
        EXPECT_EQ(Export(Item(kindIndex, id)), "") << kindIndex;
        EXPECT_EQ(Messages().size(), 1u) << kindIndex;
    }
    EXPECT_EQ(StoredMovieBytes(M()), before);
}

// A sound goes out as the file it came from; a component read into a fresh movie gives the same item.
TEST_F(LibraryExportTest, WrittenItemsReadBackTheSame) {
    const int32_t sound = AddWav("beat.wav");
    // Typed without a dot, so the name gains its extension and becomes "beat_wav.wav".
    answers = {(folder.Path() / "beat_wav").string()};
    const std::string wav = Export(Item(5, sound));
    ASSERT_EQ(wav, (folder.Path() / "beat_wav.wav").string());
    // Compares with the file AddWav wrote, which holds as long as no other AddWav call comes in
    // between.
    EXPECT_EQ(Read(wav), Read(folder.Path() / "source.wav"));

    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Logo");
    CTimeline* timeline = TimelineOf(clip);
    // Gives the clip some content at a position other than zero, so that a lost position would
    // show in the comparison below.
    render_fixture::Place(M(), timeline->m_layers.front()->GetFrame(1), ElementKind::Shape,
                          render_fixture::AddRect(M(), 30, 20, 1, 0)->m_id, 5, 5);
    answers = {(folder.Path() / "Logo").string()};
    const std::string component = Export(Item(4, clip));
    ASSERT_EQ(component, (folder.Path() / "Logo.qnc").string());

    // The component is read into a separate movie, so whatever is found there came from the file
    // and not from M().
    render_fixture::Movie fresh;
    int32_t kindIndex = 0, elementId = 0;
    ASSERT_EQ(fresh.movie->ImportFile(component, &kindIndex, &elementId), 1);
    EXPECT_EQ(kindIndex, 4);
    // The lookups use the id the import reported, not the one from M(), because the two movies
    // number their elements independently.
    const CTimeline* read = fresh.movie->FindTimelineOfKind(TimelineKind::MovieClip, elementId);
    ASSERT_NE(read, nullptr);
    const CInstance* item = fresh.movie->FindLibraryItemOf(4, elementId);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->m_libraryName, "Logo");
    ASSERT_EQ(read->m_layers.size(), timeline->m_layers.size());
    const CInstance* shape = read->m_layers.front()->GetFrame(1)->FirstInstance();
    ASSERT_NE(shape, nullptr);
    const CInstance* original = timeline->m_layers.front()->GetFrame(1)->FirstInstance();
    EXPECT_EQ(shape->m_positionX, original->m_positionX);
    EXPECT_EQ(shape->m_positionY, original->m_positionY);
    // Each shape is looked up in its own movie through its own instance; the ids themselves are
    // not compared.
    const CShapeElement* a = M().FindShape(original->FirstElementId());
    const CShapeElement* b = fresh.movie->FindShape(shape->FirstElementId());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->m_regions.size(), b->m_regions.size());
}

} // namespace
