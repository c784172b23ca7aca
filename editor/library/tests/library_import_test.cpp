// The Library panel's import into the current movie: the choice by extension, pictures (an animated GIF as a
// clip over its frames), sounds and component files, the placement point, failures and cancels that leave
// the movie as it was, and one undo step for each import.
#include "editor/library/library_import.h"

#include "editor/document/import_file_job.h"
#include "editor/library/tests/library_fixture.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/tests/gif_writer.h"
#include "platform/image_codec.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <fstream>
#include <thread>

namespace {

namespace fs = std::filesystem;

// The progress dialog's part without a window, acting as the user: cancels at the first progress message
// when asked. Records the title of every dialog run.
struct FakeProgress {
    bool cancelAtFirstProgress = false;
    std::vector<int> titles;

    ProgressJobRunner Runner() {
        return [this](int titleId, CProgressJob& job, quarnel::JobThread::Work work) {
            titles.push_back(titleId);
            struct User : CHeadlessProgress {
                bool cancel = false;
                void OnProgress(CProgressJob& j, int) override {
                    if (cancel)
                        j.RequestCancel();
                }
            } user;
            user.cancel = cancelAtFirstProgress;
            quarnel::JobThread thread(job, std::move(work));
            const bool ok = user.Run(job);
            thread.Join();
            return ok;
        };
    }
};

class LibraryImportTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        StartHistory();
    }

    fs::path Png(const std::string& name, int w = 8, int h = 6) {
        const fs::path path = folder.Path() / name;
        quarnel::SavePng(quarnel::Image(w, h, 0xFF336699), path);
        return path;
    }
    fs::path Wav(const std::string& name) {
        const soundtest::Bytes bytes = soundtest::Wav16(soundtest::Tone(11025, 1, 0.1), 11025, 1);
        return Write(name, std::string(bytes.begin(), bytes.end()));
    }
    fs::path Write(const std::string& name, const std::string& bytes) {
        const fs::path path = folder.Path() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // The instance the last placement put on the stage: the one of the current layer's frame 1.
    const CInstance* Placed() {
        CLayer* layer = GetCurrentLayer();
        CFrame* frame = layer ? layer->GetFrame(1) : nullptr;
        return frame ? frame->FirstInstance() : nullptr;
    }
    std::vector<std::string> ImageNames() {
        std::vector<std::string> names;
        for (const auto& image : M().m_images)
            names.push_back(image->m_name);
        return names;
    }

    TempFolderForTest folder;
    FakeProgress progress;
    CLibraryImport import{progress.Runner(), [] { return std::pair{50, 40}; }};
};

// The import follows the text after the last dot in any case: a picture runs the "Import Image" dialog, a
// sound the "Import Sound" one, a component file none (its missing file is the reader's error); anything
// else is message 131 before any dialog.
TEST_F(LibraryImportTest, TheExtensionChoosesTheImport) {
    const std::string unknown(ShellStrings::kUnknownExtension);
    const struct {
        const char* name;
        std::vector<int> titles;
        bool unknownExtension;
    } cases[] = {
        {"photo.JPG", {3109}, false},    {"tune.MP3", {132}, false},    {"parts.Qnc", {}, false},
        {"notes.txt", {}, true},         {"no dot", {}, true},          {"dot.folder/name", {}, true},
        {"clip.lkc", {}, false},         {"pic.jpe", {3109}, false},    {"pic.", {}, true},
    };
    for (const auto& c : cases) {
        progress.titles.clear();
        messages.Clear();
        EXPECT_EQ(import.ImportFile((folder.Path() / c.name).string(), 0), 0) << c.name;
        EXPECT_EQ(progress.titles, c.titles) << c.name;
        const std::vector<std::string> texts = Messages();
        EXPECT_EQ(!texts.empty() && texts.front() == unknown, c.unknownExtension) << c.name;
        EXPECT_EQ(texts.size(), 1u) << c.name; // each failure says so once
    }
    EXPECT_TRUE(CLibraryImport::IsPictureExtension("JPEG"));
    EXPECT_FALSE(CLibraryImport::IsPictureExtension("tif"));
    EXPECT_TRUE(CLibraryImport::IsComponentExtension("QNC"));
}

TEST_F(LibraryImportTest, ImportingSeveralFilesStopsAtTheFirstFailure) {
    const std::vector<std::string> paths = {Png("one.png").string(), (folder.Path() / "two.txt").string(),
                                            Png("three.png").string()};
    EXPECT_EQ(import.ImportFiles(paths, 1), 0);
    EXPECT_EQ(ImageNames(), std::vector<std::string>{"one.png"});
    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(ShellStrings::kUnknownExtension)});
}

// A point is used only when both of its values are 0 or more; otherwise the stage view's centre (50, 40).
TEST_F(LibraryImportTest, APictureIsPlacedAtThePointOrTheCentre) {
    const std::string path = Png("logo.png").string();
    const struct {
        int x, y;
        double dx, dy; // from the placement at the centre
    } cases[] = {{50, 40, 0, 0}, {100, -1, 0, 0}, {-1, 100, 0, 0}, {70, 20, 20, -20}, {0, 0, -50, -40}};
    std::optional<std::pair<double, double>> centre;
    for (const auto& c : cases) {
        ASSERT_EQ(import.ImportFile(path, 1, &c.x, &c.y), 1) << c.x << "," << c.y;
        const CInstance* placed = Placed();
        ASSERT_NE(placed, nullptr);
        if (!centre)
            centre = {placed->m_positionX, placed->m_positionY};
        EXPECT_DOUBLE_EQ(placed->m_positionX - centre->first, c.dx) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(placed->m_positionY - centre->second, c.dy) << c.x << "," << c.y;
    }
    // The same picture each time: one image in the library, placed again.
    EXPECT_EQ(ImageNames(), std::vector<std::string>{"logo.png"});
    EXPECT_EQ(import.LastImported().kindIndex, 6);
}

// A picture imported again is the library's own when it is the same picture of the same name; another
// picture, or the same one under another name, is an image of its own.
TEST_F(LibraryImportTest, TheSamePictureImportedAgainIsTheLibrarysOwn) {
    const std::string logo = Png("logo.png").string();
    ASSERT_EQ(import.ImportFile(logo, 1), 1);
    const int32_t first = import.LastImported().id;
    const size_t steps = Steps();
    ASSERT_EQ(import.ImportFile(logo, 1), 1);
    EXPECT_EQ(import.LastImported().id, first);
    EXPECT_EQ(M().m_images.size(), 1u);
    EXPECT_EQ(Steps(), steps + 1); // the placement is a step of its own
    fs::create_directories(folder.Path() / "other");
    quarnel::SavePng(quarnel::Image(8, 6, 0xFF336699), folder.Path() / "other/copy.png");
    ASSERT_EQ(import.ImportFile((folder.Path() / "other/copy.png").string(), 0), 1);
    quarnel::SavePng(quarnel::Image(8, 6, 0xFF000000), folder.Path() / "other/logo.png");
    ASSERT_EQ(import.ImportFile((folder.Path() / "other/logo.png").string(), 0), 1);
    EXPECT_EQ(ImageNames(), (std::vector<std::string>{"logo.png", "copy.png", "logo.png"}));
}

// Three frames give three pictures, the first named after the file, and one clip that is placed; one frame
// gives one picture placed as a picture.
TEST_F(LibraryImportTest, AnAnimatedGifBecomesPicturesAndOnePlacedClip) {
    WriteGif(folder.Path() / "a.gif", 6, 4, 3, {10, 20, 30});
    ASSERT_EQ(import.ImportFile((folder.Path() / "a.gif").string(), 1), 1);
    EXPECT_EQ(ImageNames(), (std::vector<std::string>{"a.gif", "a 2", "a 3"}));
    EXPECT_EQ(M().m_images.front()->m_path, (folder.Path() / "a.gif").string());
    ASSERT_EQ(M().m_movieClips.size(), 1u);
    const ImportedItem clip = import.LastImported();
    EXPECT_EQ(clip.kindIndex, 4);
    const CInstance* item = M().FindLibraryItem(clip.id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->FirstElementId(), M().m_movieClips.front()->m_id);
    ASSERT_NE(Placed(), nullptr);
    EXPECT_EQ(Placed()->FirstKind(), 4);
    EXPECT_EQ(Placed()->FirstElementId(), M().m_movieClips.front()->m_id);
    EXPECT_EQ(doc->codes.back(), kPlaceItemUndoStep);

    WriteGif(folder.Path() / "still.gif", 6, 4, 1, {});
    ASSERT_EQ(import.ImportFile((folder.Path() / "still.gif").string(), 1), 1);
    EXPECT_EQ(ImageNames().back(), "still.gif");
    EXPECT_EQ(ImageNames().size(), 4u);
    EXPECT_EQ(M().m_movieClips.size(), 1u);
    EXPECT_EQ(import.LastImported().kindIndex, 6);
    EXPECT_EQ(doc->codes.back(), kPlacePictureUndoStep);
}

// A file that gives no picture, and a cancel while the frames are made, leave the movie byte for byte as it
// was; only the first is told (message 133, on the starter's thread, not the worker's).
TEST_F(LibraryImportTest, ACorruptOrCancelledPictureAddsNothing) {
    const Bytes before = StoredMovieBytes(M());
    const size_t steps = Steps();
    struct ThreadSink : quarnel::RecordingMessageSink {
        std::vector<std::thread::id> threads;
        quarnel::MessageAnswer Show(const std::string& t, const std::string& c, quarnel::MessageKind k,
                                    quarnel::MessageButtons b) override {
            threads.push_back(std::this_thread::get_id());
            return RecordingMessageSink::Show(t, c, k, b);
        }
    } sink;
    const std::string corrupt = Write("broken.png", "\x89PNG\r\n\x1a\n not a picture").string();
    EXPECT_EQ(import.ImportFile(corrupt, 1), 0);
    EXPECT_EQ(sink.Texts(), std::vector<std::string>{std::string(ImportFileStrings::kFailed)});
    EXPECT_EQ(sink.threads, std::vector<std::thread::id>{std::this_thread::get_id()});

    sink.Clear();
    progress.cancelAtFirstProgress = true;
    WriteGif(folder.Path() / "many.gif", 40, 40, 3, {5, 5, 5});
    EXPECT_EQ(import.ImportFile((folder.Path() / "many.gif").string(), 1), 0);
    EXPECT_EQ(import.ImportFile(Png("big.png", 64, 64).string(), 0), 0);
    EXPECT_TRUE(sink.Texts().empty());
    EXPECT_EQ(StoredMovieBytes(M()), before);
    EXPECT_EQ(Steps(), steps);
}

TEST_F(LibraryImportTest, ASoundJoinsTheLibraryAndGoesOnTheStage) {
    const int id = import.ImportFile(Wav("beat.wav").string(), 1);
    ASSERT_GT(id, 0);
    const CSoundElement* sound = M().FindSound(id);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->m_name, "beat.wav");
    EXPECT_GT(sound->GetSound()->GetDataLength(), 0u);
    EXPECT_EQ(progress.titles, std::vector<int>{132});
    EXPECT_EQ(doc->codes.back(), kPlaceSoundUndoStep);
    ExpectUndoAndRedoRestore(*doc, M(), "placed sound");
    // The properties pane already showed the movie's pages: its sound list is refilled with the new sound
    // chosen.
    const auto filled = std::find(log.begin(), log.end(), "properties.FillSoundList");
    ASSERT_NE(filled, log.end());
    ASSERT_NE(filled + 1, log.end());
    EXPECT_EQ(*(filled + 1), "properties.SelectSound " + std::to_string(id));

    // A file that does not decode adds nothing.
    const Bytes before = StoredMovieBytes(M());
    EXPECT_EQ(import.ImportFile(Write("noise.mp3", std::string(300, 'x')).string(), 0), 0);
    EXPECT_EQ(StoredMovieBytes(M()), before);
}

// Every import that changed the movie is one undo step, placed or not: undone it gives the movie before it,
// redone the movie after it, byte for byte.
TEST_F(LibraryImportTest, EachImportIsOneUndoStep) {
    WriteGif(folder.Path() / "walk.gif", 6, 4, 2, {10, 10});
    const struct {
        std::string path;
        int place;
    } cases[] = {{Png("a.png").string(), 0},   {Png("b.png").string(), 1},        {Wav("c.wav").string(), 0},
                 {(folder.Path() / "walk.gif").string(), 0}, {(folder.Path() / "walk.gif").string(), 1}};
    for (const auto& c : cases) {
        const size_t steps = Steps();
        ASSERT_NE(import.ImportFile(c.path, c.place), 0) << c.path;
        EXPECT_EQ(Steps(), steps + 1) << c.path;
        ExpectUndoAndRedoRestore(*doc, M(), c.path + (c.place ? " placed" : ""));
    }
}

class ComponentImportTest : public LibraryImportTest {
protected:
    // A component file of a fresh movie's item: a graphic that holds one plain shape, or a movie clip
    // holding that shape.
    std::string Component(const std::string& name, int32_t kindIndex) {
        render_fixture::Movie source;
        CMovieModel& m = *source.movie;
        const int32_t shape = render_fixture::AddRect(m, 30, 20, 1, 0)->m_id;
        CTimeline* symbol = m.CreateTimeline(IndexToTimelineKind(kindIndex), "");
        render_fixture::Place(m, symbol->m_layers.front()->GetFrame(1), ElementKind::Shape, shape, 0, 0);
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(kindIndex, symbol->m_id);
        item->m_libraryName = "Part";
        m.AssignSymbolName(std::move(item));
        const std::string path = (folder.Path() / name).string();
        EXPECT_EQ(m.ExportItemToFile(path, kindIndex, symbol->m_id), 1);
        return path;
    }
};

TEST_F(ComponentImportTest, AGraphicOfOneShapeIsPlacedAsTheShape) {
    const std::string path = Component("wrap.qnc", ElementKind::Graphic);
    ASSERT_EQ(import.ImportFile(path, 1), 1);
    ASSERT_NE(Placed(), nullptr);
    EXPECT_EQ(Placed()->FirstKind(), ElementKind::Shape);
    EXPECT_TRUE(M().m_graphics.empty());
    EXPECT_TRUE(M().m_libraryItems.empty());
    ExpectUndoAndRedoRestore(*doc, M(), "unwrapped graphic");

    // Not placed, the graphic stays a graphic.
    ASSERT_EQ(import.ImportFile(path, 0), 1);
    EXPECT_EQ(M().m_graphics.size(), 1u);
    EXPECT_EQ(M().m_libraryItems.size(), 1u);
    ExpectUndoAndRedoRestore(*doc, M(), "graphic in the library");
}

TEST_F(ComponentImportTest, AClipIsPlacedByItsLibraryItem) {
    ASSERT_EQ(import.ImportFile(Component("clip.QNC", ElementKind::MovieClip), 1), 1);
    ASSERT_EQ(M().m_movieClips.size(), 1u);
    ASSERT_NE(Placed(), nullptr);
    EXPECT_EQ(Placed()->FirstKind(), ElementKind::MovieClip);
    EXPECT_EQ(Placed()->FirstElementId(), M().m_movieClips.front()->m_id);
    EXPECT_EQ(import.LastImported().id, CLibraryImport::FindItemIdOf(M(), 4, M().m_movieClips.front()->m_id));
    ExpectUndoAndRedoRestore(*doc, M(), "placed clip");
}

// A damaged file is the reader's error; the movie and its history stay as they were.
TEST_F(ComponentImportTest, ADamagedFileLeavesTheMovieAsItWas) {
    std::ifstream in(Component("good.qnc", ElementKind::MovieClip), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::string damaged = Write("damaged.qnc", bytes.substr(0, bytes.size() / 2)).string();
    const Bytes before = StoredMovieBytes(M());
    const size_t steps = Steps();
    EXPECT_EQ(import.ImportFile(damaged, 1), 0);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_EQ(StoredMovieBytes(M()), before);
    EXPECT_EQ(Steps(), steps);
}

} // namespace
