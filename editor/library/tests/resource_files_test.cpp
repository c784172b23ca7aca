// The resource gallery without its window: the scan of its folders, the accordion layout, the operations
// on disk with their questions, the file records, the thumbnails' geometry and the preview worker.
#include "editor/library/resource_files.h"

#include "editor/library/preview_conversion.h"
#include "editor/library/resource_property.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "swf/sound/tests/sound_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <tuple>

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, so that a test can name a deep path at once, and replaces an
// older file. The stream is a temporary: it is closed when the statement ends, and the bytes are
// on disk before the gallery looks.
void Write(const fs::path& path, const std::string& bytes = "x") {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads unformatted, so spaces and line ends are kept. A missing file gives an empty string, which
// differs from the contents the tests write.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The list as the gallery fills it: the names in order; pictures "load" unless their file is named bad.
struct RecordingList : IGalleryThumbnails {
    std::vector<std::string> rows;
    bool soundIcons = true;
    void ClearItems() override { rows.clear(); }
    // The size goes into the gallery's own record through the reference, which lets a test see
    // that a measurement made by the list is kept. Returning false leaves the row out.
    bool AddPictureItem(ResourceFileInfo& info, const std::string& path) override {
        if (path.find("bad") != std::string::npos)
            return false;
        info.width = 10;
        info.height = 20;
        rows.push_back(info.name);
        return true;
    }
    // With soundIcons off a sound is refused as a bad picture is, and no row is recorded.
    bool AddSoundItem(const ResourceFileInfo& info, const std::string&) override {
        if (soundIcons)
            rows.push_back(info.name);
        return soundIcons;
    }
};

// A gallery over a temporary program folder, user data folder and cache.
class GalleryTest : public ::testing::Test {
protected:
    // Each test gets a fixture of its own and with it a fresh folder, so nothing is carried from
    // one test to another.
    TempFolderForTest m_root;
    CResourceGallery::Folders Folders() const {
        return {m_root.Path() / "program" / "Resource", m_root.Path() / "data",
                m_root.Path() / "cache" / "Component Image"};
    }
    fs::path Builtin() const { return Folders().builtin; }
    fs::path User() const { return Folders().userBase / "My Resources"; }

    // The keys come in the order of the index, so comparing them with a list checks the sorting as
    // well.
    std::vector<std::string> Categories(const CResourceGallery& gallery) const {
        std::vector<std::string> keys;
        for (const auto& [key, files] : gallery.Index())
            keys.push_back(key);
        return keys;
    }
    // File names in index order. at() throws for an unknown category, so a missing one fails the
    // test instead of passing as empty.
    std::vector<std::string> Names(const CResourceGallery& gallery, const std::string& category) const {
        std::vector<std::string> names;
        for (const auto& [path, info] : gallery.Index().at(category))
            names.push_back(fs::path(path).filename().string());
        return names;
    }
};

// The fixture has two names that differ in case alone and later a user folder in another case, so
// this test needs a file system that tells upper from lower case.
TEST_F(GalleryTest, TheScanListsCategoryFilesByNameInAnyCaseAndAFirstStartMakesTheUserFolders) {
    Write(Builtin() / "Animals" / "Dog.png");
    Write(Builtin() / "Animals" / "dog.png");
    Write(Builtin() / "Animals" / "Photo.PNG");
    Write(Builtin() / "Animals" / "notes.txt");
    Write(Builtin() / "Animals" / "Thumbs.db");
    Write(Builtin() / "Animals" / "Song.WAV");
    Write(Builtin() / "Animals" / "Cute" / "Kitten.gif");
    Write(Builtin() / "loose.png"); // in no category
    fs::create_directories(Builtin() / "Plants");

    CResourceGallery gallery(Folders());
    gallery.Initialise();
    EXPECT_EQ(gallery.BuiltinNames(), (std::vector<std::string>{"Animals", "Plants"}));
    // A nested folder has a key of its own joined with a slash, and the root of the user's folders
    // is a key as well. Plants is listed although it is empty.
    EXPECT_EQ(Categories(gallery), (std::vector<std::string>{"Animals", "Animals/Cute", "My Resources",
                                                             "My Resources/Animals", "My Resources/Plants", "Plants"}));
    EXPECT_TRUE(fs::is_directory(User() / "Animals"));
    EXPECT_TRUE(fs::is_directory(User() / "Plants"));
    // Both dogs have their place; the text file is kept but never shown, Thumbs.db not even kept.
    EXPECT_EQ(Names(gallery, "Animals"),
              (std::vector<std::string>{"Dog.png", "dog.png", "notes.txt", "Photo.PNG", "Song.WAV"}));
    // Kind -1 means not determined yet: the scan just records that the file exists. Showing the
    // category gives Photo.PNG kind 1, a picture.
    EXPECT_EQ(gallery.Index().at("Animals").begin()->second.kind, -1);

    RecordingList list;
    // The third argument says whether there is a stage. The last one renders missing component
    // previews and may be empty here, as there are no components.
    gallery.ShowFiles("Animals", list, false, {});
    EXPECT_TRUE(list.rows.empty()); // no stage, nothing listed
    gallery.ShowFiles("Animals", list, true, {});
    EXPECT_EQ(list.rows, (std::vector<std::string>{"Dog.png", "dog.png", "Photo.PNG", "Song.WAV"}));
    const ResourceFileInfo photo = gallery.FindFileInfo("Animals", (Builtin() / "Animals" / "Photo.PNG").string());
    EXPECT_EQ(photo.kind, 1);
    EXPECT_EQ(photo.width, 10); // measured by the list and kept
    EXPECT_EQ(photo.location, (Builtin() / "Animals").string());

    // A later start with one user folder already there (in another case) makes only the missing one.
    fs::remove_all(User());
    // "animals" in small letters must count as the user's Animals, so no second folder appears
    // beside it. Mine lies a level deeper and is not a user category by itself.
    fs::create_directories(User() / "animals" / "Mine");
    CResourceGallery again(Folders());
    again.Initialise();
    EXPECT_TRUE(fs::is_directory(User() / "Plants"));
    EXPECT_FALSE(fs::exists(User() / "Animals"));
    EXPECT_EQ(again.ListUserCategories(), (std::vector<std::string>{"animals", "Plants"}));
}

// Three components take the three ways: kept has a stored preview, drawn gets one from the
// renderer, and failed gets none and loses its row.
TEST_F(GalleryTest, ComponentsShowTheirPreviewOrARenderedOneAndAreLeftOutWithoutEither) {
    Write(User() / "Shapes" / "kept.qnc");
    Write(User() / "Shapes" / "drawn.qnc");
    Write(User() / "Shapes" / "failed.qnc");
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    const fs::path previews = Folders().preview / "My Resources" / "Shapes";
    // The preview is written after Initialise, so the gallery has to look for it when the category
    // is shown.
    Write(previews / "kept.bmp");
    std::vector<std::string> rendered;
    RecordingList list;
    // The record reaches the renderer with previewPath already set to where the bitmap should go,
    // and the result says whether one was made. Calls come in name order, and kept.qnc causes
    // none.
    gallery.ShowFiles("My Resources/Shapes", list, true, [&](ResourceFileInfo& info) {
        rendered.push_back(info.previewPath);
        return info.name == "drawn.qnc";
    });
    EXPECT_EQ(list.rows, (std::vector<std::string>{"drawn.qnc", "kept.qnc"}));
    EXPECT_EQ(rendered, (std::vector<std::string>{(previews / "drawn.bmp").string(), (previews / "failed.bmp").string()}));
    // Shown again, a stored preview is used as it is.
    rendered.clear();
    // The first renderer wrote no file, so drawn.qnc is left alone because of what the gallery
    // remembers, not because of a bitmap on disk. The one that failed is tried again.
    gallery.ShowFiles("My Resources/Shapes", list, true, [&](ResourceFileInfo& info) {
        rendered.push_back(info.name);
        return false;
    });
    EXPECT_EQ(rendered, (std::vector<std::string>{"failed.qnc"}));
}

TEST(GalleryLayout, TheAccordionStacksRowsAroundTheOpenCategoryAndStaysFiniteInATinyPane) {
    // One input is changed step by step, so values set here hold for the later cases unless they
    // are set again.
    GalleryLayoutInput in;
    in.client = {0, 0, 200, 500};
    in.marginX = 4;
    in.marginY = 4;
    in.rowHeight = 20;
    in.splitterHeight = 6;
    in.treeHeight = 100;
    in.listHeight = 300;
    in.builtinCount = 3;
    in.openIndex = 2;
    GalleryLayout out = ComputeGalleryLayout(in);
    // room 492, four rows and the bar: 406 free, shared 1 : 3.
    EXPECT_FALSE(out.actionButtons);
    // The free height is 492 - 4 * 20 - 6 = 406. At 100 : 300 the tree gets 406 * 100 / 400 =
    // 101.5, cut to 101, and the list 304.5, cut to 304.
    EXPECT_EQ(out.treeHeight, 101);
    EXPECT_EQ(out.listHeight, 304);
    ASSERT_EQ(out.buttons.size(), 4u);
    // The width is 200 - 2 * 4 = 192. With category 2 open, two rows stand above the tree at 4 and
    // 24, so the tree starts at 44, the bar at 44 + 101 = 145 and the list at 145 + 6 = 151.
    EXPECT_EQ(out.buttons[0], (GalleryRect{4, 4, 192, 20}));
    EXPECT_EQ(out.buttons[1], (GalleryRect{4, 24, 192, 20}));
    EXPECT_EQ(out.tree, (GalleryRect{4, 44, 192, 101}));
    EXPECT_EQ(out.splitter, (GalleryRect{4, 145, 192, 6}));
    // The list is drawn two pixels shorter than its share, 302 of 304, and the limit for moving
    // the bar down is worked out from the drawn height.
    EXPECT_EQ(out.list, (GalleryRect{4, 151, 192, 302}));
    // The row right below the list is placed by the whole free height of 406, giving 456. The row
    // after it uses the two cut shares, giving 475.
    EXPECT_EQ(out.buttons[2].y, 4 + 2 * 20 + 406 + 6);
    EXPECT_EQ(out.buttons[3].y, 4 + 3 * 20 + 101 + 304 + 6);
    EXPECT_EQ(out.splitterUp, 101 + 3);
    EXPECT_EQ(out.splitterDown, 302 + 3);
    EXPECT_EQ(out.line, (GalleryRect{0, 0, 2, 500}));

    // No built-in category: "My Resources" open with its three buttons, the list ending above them.
    in.builtinCount = 0;
    // "My Resources" opens at the number of built-ins plus one, so with none it is 1. Its button
    // is then the sole row, at the top margin.
    in.openIndex = 1;
    out = ComputeGalleryLayout(in);
    EXPECT_TRUE(out.actionButtons);
    ASSERT_EQ(out.buttons.size(), 1u);
    EXPECT_EQ(out.buttons[0].y, 4);
    // No button widths are set in this input, so one row of action buttons and the margin are kept
    // free: the list may end at 476 at the latest.
    EXPECT_LE(out.list.y + out.list.height, 500 - 20 - 4);

    // A 10-pixel pane: no negative or runaway height, and heights of 0 never divide.
    for (int tree : {100, 0}) {
        in.client = {0, 0, 10, 10};
        in.builtinCount = 3;
        in.openIndex = 4;
        in.treeHeight = tree;
        in.listHeight = 0;
        out = ComputeGalleryLayout(in);
        EXPECT_GE(out.treeHeight, 0);
        EXPECT_GE(out.listHeight, 0);
        EXPECT_GE(out.list.height, 0);
        EXPECT_GE(out.list.width, 0);
        // A generous limit: it asks for no exact value but catches a height that has run away.
        EXPECT_LT(out.splitterDown, 1000);
    }
}

// The action buttons at their best widths (85, 85 and 141, as the theme gives them): beside one another in a
// wide pane, "&Load Resource..." taking the room left; in the docked pane's 200 pixels it has a row of its own
// at the bottom-right, under "&Add" and "&Delete", and the list ends above both rows. A pane narrower than a
// button keeps its left edge at the margin.
TEST(GalleryLayout, TheActionButtonsGetTheirBestWidths) {
    // At 400, Add takes 4 to 89 and Delete 91 to 176, with gaps of 2. Load starts at 178 and
    // reaches the margin at 396, so it is 218 wide. At 324 it still gets 142, one more than it
    // needs.
    struct Case {
        int width;
        GalleryRect add, remove, load;
        int listBottom;
    } cases[] = {
        {400, {4, 472, 85, 24}, {91, 472, 85, 24}, {178, 472, 218, 24}, 472},
        {324, {4, 472, 85, 24}, {91, 472, 85, 24}, {178, 472, 142, 24}, 472},
        {200, {4, 446, 85, 24}, {91, 446, 85, 24}, {55, 472, 141, 24}, 446},
        {120, {4, 446, 85, 24}, {91, 446, 85, 24}, {4, 472, 141, 24}, 446},
    };
    for (const Case& c : cases) {
        // The number of built-ins and the open index are left at their defaults, which already
        // mean "My Resources" open: the first assertion relies on it.
        GalleryLayoutInput in;
        in.client = {0, 0, c.width, 500};
        in.marginX = in.marginY = 4;
        in.rowHeight = 24;
        in.splitterHeight = 5;
        in.treeHeight = 120;
        in.listHeight = 240;
        in.addWidth = in.deleteWidth = 85;
        in.loadWidth = 141;
        const GalleryLayout out = ComputeGalleryLayout(in);
        ASSERT_TRUE(out.actionButtons);
        EXPECT_EQ(out.addButton, c.add) << c.width;
        EXPECT_EQ(out.deleteButton, c.remove) << c.width;
        EXPECT_EQ(out.loadButton, c.load) << c.width;
        // The list ends above the buttons, and the heights shared out take the room down to them.
        EXPECT_LE(out.list.y + out.list.height, c.listBottom) << c.width;
        // The four pixels of slack take in what whole-number shares lose and the list being drawn
        // a little shorter than its share.
        EXPECT_GE(out.list.y + out.list.height, c.listBottom - 4) << c.width;
    }
}

// Three imports run on one gallery, each starting from the files and records the one before it
// left.
TEST_F(GalleryTest, ImportAsksAboutTakenNamesSkipsOrReplacesAndStopsAtAnUnknownKind) {
    Write(User() / "Animals" / "Dog.png", "old dog");
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    const fs::path source = m_root.Path() / "chosen";
    Write(source / "Dog.png", "new dog");
    Write(source / "Cat.png", "cat");
    Write(source / "dog.png", "small dog");
    Write(source / "notes.txt");
    Write(source / "Bird.png");
    Write(source / "Fish.png");
    const std::string category = "My Resources/Animals";
    std::vector<std::string> removed;
    // Called with the path of a file that is about to be replaced, so that the window can drop its
    // row and not show the file twice.
    const auto removeRow = [&](const std::string& path) { removed.push_back(fs::path(path).filename().string()); };

    quarnel::RecordingMessageSink sink;
    sink.QueueAnswer(quarnel::MessageAnswer::No);
    // Answering No skips Dog.png alone: Cat.png after it is still copied. The converter may be
    // empty, as no components are imported.
    gallery.ImportFiles(category, {(source / "Dog.png").string(), (source / "Cat.png").string()}, removeRow, {});
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{
                                "The resource Dog.png has existed. Would you like to overwrite it?"}));
    EXPECT_EQ(Read(User() / "Animals" / "Dog.png"), "old dog");
    EXPECT_EQ(Read(User() / "Animals" / "Cat.png"), "cat");
    EXPECT_EQ(Names(gallery, category), (std::vector<std::string>{"Cat.png", "Dog.png"}));
    EXPECT_EQ(gallery.FindFileInfo(category, (User() / "Animals" / "Cat.png").string()).kind, 1);

    // Without this the texts of the first import would be counted with those of the second.
    sink.Clear();
    sink.QueueAnswer(quarnel::MessageAnswer::Yes);
    gallery.ImportFiles(category, {(source / "Dog.png").string(), (source / "dog.png").string()}, removeRow, {});
    EXPECT_EQ(sink.Texts().size(), 1u); // dog.png is another name
    EXPECT_EQ(Read(User() / "Animals" / "Dog.png"), "new dog");
    // One entry for both imports so far: the refused overwrite removed no row, and dog.png
    // replaced nothing.
    EXPECT_EQ(removed, (std::vector<std::string>{"Dog.png"}));
    EXPECT_EQ(Names(gallery, category), (std::vector<std::string>{"Cat.png", "Dog.png", "dog.png"}));

    sink.Clear();
    // The files are taken in order, so the text file in the middle divides them: Bird.png is
    // already copied and stays, while Fish.png is never reached. Three records plus Bird.png make
    // four.
    gallery.ImportFiles(category,
                        {(source / "Bird.png").string(), (source / "notes.txt").string(), (source / "Fish.png").string()},
                        removeRow, {});
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"The filename is error! Please check it!"}));
    EXPECT_TRUE(fs::exists(User() / "Animals" / "Bird.png"));
    EXPECT_FALSE(fs::exists(User() / "Animals" / "Fish.png"));
    EXPECT_FALSE(fs::exists(User() / "Animals" / "notes.txt"));
    EXPECT_EQ(Names(gallery, category).size(), 4u);
}

TEST_F(GalleryTest, ImportedComponentsGetPreviewsAndAFailedCopyIsReportedWithoutARecord) {
    fs::create_directories(User() / "Shapes" / "Blocked.png"); // a folder where the copy should go
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    const fs::path source = m_root.Path() / "chosen";
    Write(source / "Blocked.png");
    Write(source / "Star.qnc");
    Write(source / "Moon.png");
    const std::string category = "My Resources/Shapes";

    quarnel::RecordingMessageSink sink;
    int runs = 0;
    // The converter runs once for the whole import, after being handed a separate table with just
    // the new components. What it writes into that table has to end up in the gallery's own index.
    gallery.ImportFiles(
        category, {(source / "Blocked.png").string(), (source / "Star.qnc").string(), (source / "Moon.png").string()},
        {}, [&](GalleryIndex& table, const std::string& folder, int count) {
            ++runs;
            EXPECT_EQ(count, 1);
            EXPECT_EQ(folder, Folders().preview.string());
            ASSERT_EQ(table.size(), 1u);
            ASSERT_EQ(table.at(category).size(), 1u); // only the new component
            // A value no real conversion would give, so finding it in the record later proves that
            // the result was copied back.
            table.at(category).begin()->second.previewPath = "made.bmp";
        });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sink.Texts(), (std::vector<std::string>{"The file Blocked.png could not be copied into the gallery."}));
    // The file that could not be copied has no record. A folder in its place is reported as a
    // failed copy, without the question about overwriting.
    EXPECT_EQ(Names(gallery, category), (std::vector<std::string>{"Moon.png", "Star.qnc"}));
    EXPECT_EQ(gallery.FindFileInfo(category, (User() / "Shapes" / "Star.qnc").string()).previewPath, "made.bmp");
    EXPECT_EQ(gallery.FindFileInfo(category, (User() / "Shapes" / "Star.qnc").string()).kind, 0);
}

TEST_F(GalleryTest, RenamingKeepsTheExtensionAndMovesAComponentsPreview) {
    Write(User() / "Pets" / "Dog.png", "dog");
    Write(User() / "Pets" / "Star.qnc");
    const std::string category = "My Resources/Pets";
    const struct {
        const char* typed;
        // The extension is added unless the typed name already ends in it, in any case. So
        // "Puppy.jpg" becomes Puppy.jpg.png, while "Puppy.PNG" stays as typed.
        const char* result;
    } cases[] = {{"Puppy", "Puppy.png"}, {"Puppy.jpg", "Puppy.jpg.png"}, {"Puppy.PNG", "Puppy.PNG"}};
    for (const auto& c : cases) {
        // Each case starts from a single Dog.png and a new gallery, or the file renamed by the
        // previous case would be in the way.
        fs::remove_all(User() / "Pets");
        Write(User() / "Pets" / "Dog.png", "dog");
        CResourceGallery gallery(Folders());
        gallery.Initialise();
        // The result is the new full path, which is also the key of the renamed record. The old
        // key must be gone.
        const std::string renamed = gallery.RenameFile(category, c.typed, (User() / "Pets" / "Dog.png").string());
        EXPECT_EQ(renamed, (User() / "Pets" / c.result).string()) << c.typed;
        EXPECT_EQ(Read(User() / "Pets" / c.result), "dog");
        EXPECT_EQ(Names(gallery, category), (std::vector<std::string>{c.result}));
        EXPECT_EQ(gallery.FindFileInfo(category, renamed).name, c.result);
    }

    Write(User() / "Pets" / "Star.qnc");
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    RecordingList list;
    const fs::path previews = Folders().preview / category;
    // This renderer does write its file, so there is a real bitmap for the rename to move.
    gallery.ShowFiles(category, list, true, [](ResourceFileInfo& info) {
        Write(info.previewPath);
        return true;
    });
    const std::string renamed = gallery.RenameFile(category, "Sun", (User() / "Pets" / "Star.qnc").string());
    EXPECT_EQ(renamed, (User() / "Pets" / "Sun.qnc").string());
    EXPECT_TRUE(fs::exists(previews / "Sun.bmp"));
    EXPECT_FALSE(fs::exists(previews / "Star.bmp"));
    EXPECT_EQ(gallery.FindFileInfo(category, renamed).previewPath, (previews / "Sun.bmp").string());
}

TEST_F(GalleryTest, TypedNamesThatWouldLeaveTheGalleryAreRefusedAndTouchNothing) {
    Write(User() / "Pets" / "Dog.png", "dog");
    fs::create_directories(User() / "Mine" / "Inner");
    fs::create_directories(User() / "Mines");
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    // Taken after Initialise, so the folders made at start-up belong to the starting state.
    // Comparing the paths shows that nothing was created, renamed or removed by the refused calls.
    const std::set<fs::path> before = [&] {
        std::set<fs::path> all;
        for (const auto& e : fs::recursive_directory_iterator(m_root.Path()))
            all.insert(e.path());
        return all;
    }();
    quarnel::RecordingMessageSink sink;
    // Names with a slash, an empty one and the two dot names. Each rename gives one message and an
    // empty result; the messages are counted before AddCategory tries the same name.
    for (const char* name : {"../x", "a/b", "", "..", "."}) {
        sink.Clear();
        EXPECT_EQ(gallery.RenameFile("My Resources/Pets", name, (User() / "Pets" / "Dog.png").string()), "") << name;
        EXPECT_EQ(sink.Texts().size(), 1u) << name;
        EXPECT_EQ(gallery.AddCategory(name), "") << name;
    }
    // The first two climb out of the user's folders, the third is their root itself, the fourth
    // lacks the "My Resources/" prefix although such a folder exists, and the last climbs out only
    // once its dots are resolved.
    for (const char* category : {"My Resources/..", "My Resources/../..", "My Resources", "Mine", "My Resources/a/../.."})
        EXPECT_FALSE(gallery.DeleteCategory(category)) << category;
    std::set<fs::path> after;
    for (const auto& e : fs::recursive_directory_iterator(m_root.Path()))
        after.insert(e.path());
    EXPECT_EQ(after, before);

    EXPECT_TRUE(gallery.DeleteCategory("My Resources/Mine"));
    EXPECT_FALSE(fs::exists(User() / "Mine"));
    EXPECT_EQ(gallery.Index().count("My Resources/Mine"), 0u);
    EXPECT_EQ(gallery.Index().count("My Resources/Mine/Inner"), 0u); // no menu offers what went with it
    // Mines starts with the same letters as the deleted Mine but does not lie inside it. Removing
    // the nested keys therefore has to compare up to a slash, not just the beginning of the text.
    EXPECT_EQ(gallery.Index().count("My Resources/Mines"), 1u);
    EXPECT_EQ(gallery.ListUserCategories(), (std::vector<std::string>{"Mines", "Pets"}));
}

// The built-in folder makes Initialise create its user counterpart, and that pairing is what
// forbids the deletion.
TEST_F(GalleryTest, ABuiltInsNamesakeCannotBeDeletedAndSavedFilesAreRegistered) {
    fs::create_directories(Builtin() / "Animals");
    CResourceGallery gallery(Folders());
    gallery.Initialise();
    EXPECT_FALSE(gallery.DeleteCategory("My Resources/Animals"));
    EXPECT_TRUE(fs::is_directory(User() / "Animals"));

    Write(User() / "Animals" / "Saved.qnc");
    // AddFile takes the bare category name and registers the file under "My Resources/Animals". A
    // category the gallery does not know gives false and no record.
    EXPECT_TRUE(gallery.AddFile((User() / "Animals" / "Saved.qnc").string(), "Animals"));
    EXPECT_FALSE(gallery.AddFile((User() / "Nowhere" / "Saved.qnc").string(), "Nowhere"));
    EXPECT_EQ(Names(gallery, "My Resources/Animals"), (std::vector<std::string>{"Saved.qnc"}));

    // At start-up every component goes through the converter and comes back.
    Write(Folders().preview / "stale.bmp");
    int count = 0;
    // The stale bitmap shows that the preview folder is emptied on loading. The converter gets the
    // components under their full keys, and the path it sets must reach the index.
    gallery.LoadResources([&](GalleryIndex& table, const std::string&, int n) {
        count = n;
        table.at("My Resources/Animals").begin()->second.previewPath = "new.bmp";
    });
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(fs::exists(Folders().preview / "stale.bmp"));
    EXPECT_EQ(gallery.FindFileInfo("My Resources/Animals", (User() / "Animals" / "Saved.qnc").string()).previewPath,
              "new.bmp");
}

TEST(GalleryUserCategories, OnlyFirstLevelNamesUnderTheUserRootOnceEach) {
    // Without Initialise nothing is read from disk, so the index holds exactly the keys put in
    // below.
    CResourceGallery gallery({});
    // The subscript alone creates an empty category. The built-in Animals, the root and the nested
    // Dogs must be left out, so the expected Animals comes from the key under "My Resources".
    for (const char* key : {"Animals", "My Resources", "My Resources/Animals", "My Resources/Animals/Dogs",
                            "My Resources/Toys"})
        gallery.Index()[key];
    EXPECT_EQ(gallery.ListUserCategories(), (std::vector<std::string>{"Animals", "Toys"}));
}

// Runs the job as the editor would but without a window, counting each start. The returned
// function refers to the caller's counter, which must outlive it. Join comes before the return, so
// the work is over before the job can go away.
ProgressJobRunner CountingRunner(int& runs) {
    return [&runs](int, CProgressJob& job, quarnel::JobThread::Work work) {
        ++runs;
        CHeadlessProgress user;
        quarnel::JobThread thread(job, std::move(work));
        const bool ok = user.Run(job);
        thread.Join();
        return ok;
    };
}

TEST_F(GalleryTest, RecordsGiveSizesAndASoundIsDecodedOnlyForTheFirstProperties) {
    // 1536 bytes are 1536 / 1024 = 1.50 KB. The contents are no picture at all, which does not
    // matter, because reading the file record does not decode it.
    Write(User() / "Noises" / "block.png", std::string(1536, 'b'));
    // 3:05 of 8-bit stereo at a low rate keeps the file small.
    const int rate = 5512;
    // 3:05 is 185 seconds, at 5512 frames of two bytes each about 2 MB. In unsigned 8-bit sound
    // 0x80 is the middle level, so this is silence.
    soundtest::Bytes samples(size_t(185) * rate * 2, 0x80);
    const soundtest::Bytes wav = soundtest::Wav(samples, rate, 2, 8);
    Write(User() / "Noises" / "song.wav", std::string(wav.begin(), wav.end()));

    ResourceFileInfo block;
    ASSERT_TRUE(ReadFileInfo(block, (User() / "Noises" / "block.png").string()));
    EXPECT_EQ(CResourceProperty::Describe(block).size, "1.50 KB");
    EXPECT_EQ(block.name, "block.png");
    EXPECT_EQ(block.location, (User() / "Noises").string());
    EXPECT_GT(block.modified, 0);
    // A file that cannot be read gives false and must leave the caller's record as it was.
    ResourceFileInfo missing;
    missing.name = "kept";
    EXPECT_FALSE(ReadFileInfo(missing, (User() / "none.png").string()));
    EXPECT_EQ(missing.name, "kept");

    CResourceGallery gallery(Folders());
    gallery.Initialise();
    RecordingList list;
    gallery.ShowFiles("My Resources/Noises", list, true, {});
    const std::string song = (User() / "Noises" / "song.wav").string();
    int runs = 0;
    ResourceFileInfo info;
    // The first request decodes the sound under the progress job. The second has to answer from
    // the stored record: the counter stays at 1 and the duration is still there.
    ASSERT_TRUE(gallery.PropertiesRecord("My Resources/Noises", song, CountingRunner(runs), info));
    EXPECT_EQ(runs, 1);
    const CResourceProperty::Texts texts = CResourceProperty::Describe(info);
    EXPECT_EQ(texts.measure, "00:03:05");
    EXPECT_EQ(texts.channel, "Stereo");
    ASSERT_TRUE(gallery.PropertiesRecord("My Resources/Noises", song, CountingRunner(runs), info));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(CResourceProperty::Describe(info).measure, "00:03:05");

    // A file that does not decode shows no properties.
    Write(User() / "Noises" / "broken.wav", "RIFF nonsense");
    ResourceFileInfo broken;
    EXPECT_FALSE(ReadSoundInfo(broken, (User() / "Noises" / "broken.wav").string(), CountingRunner(runs)));
}

TEST(GalleryThumbnails, PicturesAreScaledByTheirLargerSideAndCentredAndTipsDescribeTheRecord) {
    const struct {
        int w, h;
        // The box is 45 by 50, and a picture that fits keeps its size. A larger one has its width
        // scaled by 45 and its height by 50 over the larger side: 90x60 gives 45 and 60 * 50 / 90
        // = 33, centred at (50 - 33) / 2 = 8.
        GalleryThumbPlacement expected;
    } cases[] = {
        {90, 60, {0, 8, 45, 33}},
        {30, 20, {7, 15, 30, 20}},
        {45, 50, {0, 0, 45, 50}},
        {10, 200, {21, 0, 2, 50}},
    };
    for (const auto& c : cases) {
        const GalleryThumbPlacement p = PlaceGalleryThumbnail(c.w, c.h);
        EXPECT_EQ(std::tie(p.x, p.y, p.width, p.height),
                  std::tie(c.expected.x, c.expected.y, c.expected.width, c.expected.height))
            << c.w << "x" << c.h;
    }
    ResourceFileInfo picture;
    picture.kind = 1;
    picture.name = "Dog.png";
    picture.width = 320;
    picture.height = 240;
    picture.sizeKilobytes = 1.5f;
    EXPECT_EQ(FormatInfoTip(picture), "Name : Dog.png\nDimension : 320 X 240\nSize : 1.50KB");
    // The same record turned into a sound: the width and height are still set, so it is the kind
    // that drops the dimension line.
    picture.kind = 2;
    picture.name = "Bark.wav";
    EXPECT_EQ(FormatInfoTip(picture), "Name : Bark.wav\nSize : 1.50KB");
    // An untouched record is not a sound, so it shows the dimension line with zeros.
    EXPECT_EQ(FormatInfoTip(ResourceFileInfo{}), "Name : \nDimension : 0 X 0\nSize : 0.00KB");
}

// The worker's messages as the progress dialog would see them.
struct RecordingProgress : IPreviewProgressSink {
    std::vector<int> positions;
    std::vector<std::string> texts;
    int ends = 0;
    bool completed = false;
    void PostProgress(int handled, const std::string& text) override {
        positions.push_back(handled);
        texts.push_back(text);
    }
    void PostEnd(bool done) override {
        ++ends;
        completed = done;
    }
};

TEST_F(GalleryTest, TheWorkerCountsOnlyComponentsAndACancelTakesEffectAfterTheCurrentFile) {
    GalleryIndex table;
    // Three of the four are components, by the extensions .qnc and .lkc. The picture has to be
    // passed over without a message or a place in the count.
    for (const char* path : {"A/one.qnc", "A/pic.png", "A/two.qnc", "B/three.lkc"}) {
        const fs::path file = m_root.Path() / "src" / path;
        Write(file);
        table[fs::path(path).parent_path().string()][file.string()] = {};
    }
    const std::string folder = (m_root.Path() / "previews").string();
    // The flag shared with the worker: 1 lets it go on, 0 asks it to stop.
    std::atomic<int> running{1};
    std::vector<std::string> targets;
    // The target arrives as folder, category and file name without a bitmap extension. The
    // converter completes it through the reference, and that completed path is what the record
    // keeps.
    const PreviewConverter converter = [&](const std::string&, std::string& target, int32_t size[2]) {
        targets.push_back(target);
        if (target.find("two") != std::string::npos)
            return false;
        target += ".bmp";
        size[0] = 4;
        size[1] = 5;
        return true;
    };
    RecordingProgress progress;
    PreviewConversionWorker(running, table, folder, converter, progress);
    EXPECT_EQ(progress.positions, (std::vector<int>{1, 2, 3}));
    // The failed component still takes its place in the count, but with an empty text. One failure
    // does not make the run incomplete.
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Create preview image for A/one.qnc", "",
                                                        "Create preview image for B/three.lkc"}));
    EXPECT_TRUE(progress.completed);
    EXPECT_EQ(targets.front(), folder + "/A/one.qnc");
    // The converter above creates no folders, so the worker must have made the category's folder
    // itself.
    EXPECT_TRUE(fs::is_directory(fs::path(folder) / "B"));
    const ResourceFileInfo& one = table.at("A").at((m_root.Path() / "src/A/one.qnc").string());
    EXPECT_EQ(one.kind, 0);
    EXPECT_EQ(one.previewPath, folder + "/A/one.qnc.bmp");
    EXPECT_EQ(one.width, 4);
    EXPECT_EQ(one.name, "one.qnc");
    EXPECT_EQ(table.at("A").at((m_root.Path() / "src/A/two.qnc").string()).kind, -1); // failed: as it was

    // Five components; Cancel pressed while the second is converted.
    GalleryIndex five;
    for (int i = 1; i <= 5; ++i) {
        const fs::path file = m_root.Path() / "src" / "C" / ("c" + std::to_string(i) + ".qnc");
        Write(file);
        five["C"][file.string()] = {};
    }
    int calls = 0;
    // The flag drops during the second conversion, which still succeeds. The worker sees it
    // afterwards, so that result is recorded and reported and the third file is not begun.
    const PreviewConverter cancelling = [&](const std::string&, std::string&, int32_t size[2]) {
        if (++calls == 2)
            running = 0;
        size[0] = size[1] = 1;
        return true;
    };
    RecordingProgress cancelled;
    running = 1;
    PreviewConversionWorker(running, five, folder, cancelling, cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(cancelled.positions, (std::vector<int>{1, 2}));
    EXPECT_EQ(cancelled.ends, 1);
    // A cancelled run also ends with exactly one final message, this time saying that it did not
    // complete.
    EXPECT_FALSE(cancelled.completed);
    std::vector<int> kinds;
    for (const auto& [path, info] : five.at("C"))
        kinds.push_back(info.kind);
    // Converted records have kind 0 and the untouched ones keep -1, which shows where the run
    // stopped.
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, -1, -1, -1}));

    // Without the plug-in the run still ends with its final message.
    EXPECT_FALSE(LoadAssetmorph(m_root.Path() / "missing" / "Assetmorph.so"));
    RecordingProgress none;
    // The cancelled run left the flag at 0, so it has to be set again or this run would stop early
    // too.
    running = 1;
    // With an empty converter each component is still counted, so the progress reaches five and
    // the dialog can close.
    PreviewConversionWorker(running, five, folder, {}, none);
    EXPECT_EQ(none.positions.size(), 5u);
    EXPECT_EQ(none.ends, 1);
    EXPECT_TRUE(none.completed);
}

} // namespace
