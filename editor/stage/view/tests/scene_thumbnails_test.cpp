#include "editor/stage/view/scene_thumbnails.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "editor/stage/view/stage_view_state.h"
#include "editor/stage/view/tests/stage_view_fixture.h"
#include "model/contour_set.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;

namespace {

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

quarnel::Rgba DecodedPixel(const fs::path& path, int x, int y) {
    const quarnel::DecodedImage decoded = quarnel::DecodeImageFile(path);
    return quarnel::UnpackArgb(decoded.frames.at(0).image.Row(y)[x]);
}

} // namespace

TEST(BitmapFile, ThreeByTwoIsWrittenByteForByteAndDecodesToItsPixels) {
    quarnel::PixelBuffer picture(3, 2);
    const uint32_t colours[2][3] = {{0xFFFF0000, 0xFF00FF00, 0xFF0000FF}, {0xFF102030, 0xFFFFFFFF, 0xFF000000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetPixel(x, y, colours[y][x]);
    const std::vector<uint8_t> expected = {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // file header: size 54 + 2 rows × 12 bytes
        40, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, // size, width, height, planes, bits
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // compression … colours
        // bottom row first, blue green red, padded from 9 to 12 bytes
        0x30, 0x20, 0x10, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, //
        0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};
    EXPECT_EQ(EncodeBitmapFile(picture), expected);

    quarnel::ScopedTempFolder folder("bmp");
    const fs::path path = folder.Path() / "p.bmp";
    ASSERT_TRUE(WriteBitmapFile(picture, path));
    EXPECT_EQ(ReadBytes(path), expected);
    const quarnel::DecodedImage decoded = quarnel::DecodeImageFile(path);
    ASSERT_EQ(decoded.frames.size(), 1u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(decoded.frames[0].image.Row(y)[x], colours[y][x]) << x << "," << y;

    EXPECT_TRUE(EncodeBitmapFile(quarnel::PixelBuffer()).empty());
    EXPECT_FALSE(WriteBitmapFile(quarnel::PixelBuffer(), folder.Path() / "empty.bmp"));
    EXPECT_FALSE(fs::exists(folder.Path() / "empty.bmp"));
    // A file cannot be made below a file.
    EXPECT_FALSE(WriteBitmapFile(picture, path / "p.bmp"));
}

TEST(BitmapFile, NamePartsStayInsideTheirFolder) {
    const std::pair<std::string, std::string> cases[] = {
        {"Scene 1", "Scene 1"}, {"../x", ".._x"}, {"a/b", "a_b"}, {"a\\b", "a_b"}, {"..", "__"}, {".", "_"},
        {"tab\there", "tab_here"}, {"", ""},
    };
    for (const auto& [name, part] : cases)
        EXPECT_EQ(SafeNamePart(name), part) << name;
}

// A movie of two scenes, each with a rectangle of its own colour, current in the editor state, and the
// registry writing into a folder of its own.
class SceneThumbnailsTest : public ::testing::Test {
protected:
    void SetUp() override {
        first = fixture.Scene(0);
        second = fixture.AddScene("Two");
        fixture.Movie().m_name = "movie";
        fixture.Movie().m_registryNumber = 3;
        const int32_t red = fixture.RectShape(20, 20, fixture.SolidFill(Rgb(255, 0, 0)));
        const int32_t blue = fixture.RectShape(20, 20, fixture.SolidFill(Rgb(0, 0, 255)));
        fixture.Place(first, first->m_layers.at(0)->GetFrame(1), 1, red, 20, 30);
        fixture.Place(second, second->m_layers.at(0)->GetFrame(1), 1, blue, 70, 60);
        MakeCurrent(first, 1.0);
        thumbnails.SetFolder(folder.Path());
    }
    // The timeline current and shown at the zoom with its stage at the view's top-left.
    void MakeCurrent(CTimeline* scene, double zoom) {
        CMovieModel& movie = fixture.Movie();
        movie.m_currentTimelineId = scene->m_id;
        movie.SetCurrentTimelineRef(scene);
        // Where the fixture placed the content: the stage of a scene never shown.
        const CPoint2D corner = CentredStageCorner(movie);
        ViewTransform view;
        view.originX = view.scrollX = corner.x;
        view.originY = view.scrollY = corner.y;
        view.zoom = zoom;
        view.border = 0;
        scene->SetView(view);
        scene->BuildDisplay(1, false, &movie, false);
        scene->MakeDisplayList();
    }
    std::string PathOf(CTimeline* scene) {
        const SceneThumbnailMap map = thumbnails.GetThumbnailMap();
        auto movie = map.find(3);
        if (movie == map.end())
            return {};
        auto found = movie->second.find(scene->m_id);
        return found == movie->second.end() ? std::string() : found->second.path;
    }

    FixtureMovie fixture{100, 100, Rgb(255, 255, 255)};
    CTimeline* first = nullptr;
    CTimeline* second = nullptr;
    quarnel::ScopedTempFolder folder{"thumbs"};
    SceneThumbnails thumbnails;
};

TEST_F(SceneThumbnailsTest, WhichOperationsWriteOnceTheFirstThumbnailExists) {
    // Before the first thumbnail every operation writes one.
    EXPECT_TRUE(thumbnails.WriteSceneThumbnail(kEditPress));
    EXPECT_TRUE(thumbnails.ThumbnailMade());
    const std::set<int> writing = {0, 5, 6, 8, 9, 10, 11, 12};
    for (int operation = 0; operation <= 14; ++operation)
        EXPECT_EQ(thumbnails.WriteSceneThumbnail(operation), writing.count(operation) == 1) << operation;
}

TEST_F(SceneThumbnailsTest, ARenderedThumbnailShowsTheSceneAtItsZoomAndAReRecordReplacesItsFile) {
    ASSERT_TRUE(thumbnails.UpdateSceneThumbnails(kEditNone) == false);
    const std::string path = PathOf(first);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(fs::path(path).filename(), "movieScene 10.bmp");
    // The red square centred at (20, 30) on a white stage of 100 × 100.
    const quarnel::DecodedImage image = quarnel::DecodeImageFile(path);
    EXPECT_EQ(image.frames.at(0).image.Width(), 100);
    EXPECT_EQ(DecodedPixel(path, 20, 30), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(DecodedPixel(path, 60, 60), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(thumbnails.GetThumbnailMap().at(3).at(first->m_id).sceneName, "Scene 1");

    // Written again: the old file goes and the next free number names the new one.
    ASSERT_TRUE(thumbnails.WriteSceneThumbnail(kEditNone));
    const std::string again = PathOf(first);
    EXPECT_EQ(fs::path(again).filename(), "movieScene 11.bmp");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::exists(again));

    // At 50 % the picture is half the stage.
    MakeCurrent(first, 0.5);
    ASSERT_TRUE(thumbnails.WriteSceneThumbnail(kEditNone));
    const quarnel::DecodedImage half = quarnel::DecodeImageFile(PathOf(first));
    EXPECT_EQ(half.frames.at(0).image.Width(), 50);
    EXPECT_EQ(half.frames.at(0).image.Height(), 50);

    // Zoomed in, the picture stays the stage's size and shows the scene as at 100 %; the scene keeps its
    // view and its display items their places in it.
    MakeCurrent(first, 10.0);
    const double boxX = first->m_layers.at(0)->m_displayResult.at(0)->m_values[CContourSet::kBoxX];
    ASSERT_TRUE(thumbnails.WriteSceneThumbnail(kEditNone));
    const quarnel::DecodedImage zoomed = quarnel::DecodeImageFile(PathOf(first));
    EXPECT_EQ(zoomed.frames.at(0).image.Width(), 100);
    EXPECT_EQ(zoomed.frames.at(0).image.Height(), 100);
    EXPECT_EQ(DecodedPixel(PathOf(first), 20, 30), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(DecodedPixel(PathOf(first), 60, 60), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(first->GetViewTransform().zoom, 10.0);
    EXPECT_EQ(first->m_layers.at(0)->m_displayResult.at(0)->m_values[CContourSet::kBoxX], boxX);

    // A zoom too small for one pixel writes nothing and keeps the entry.
    const std::string kept = PathOf(first);
    MakeCurrent(first, 0.001);
    EXPECT_FALSE(thumbnails.WriteSceneThumbnail(kEditNone));
    EXPECT_EQ(PathOf(first), kept);
}

TEST_F(SceneThumbnailsTest, ActivationDrawsEveryOtherSceneAndAResizeOnlyTheScenesNeverBuilt) {
    // The second scene was never shown: the resize draws it, at the stage's place it will first have.
    EXPECT_TRUE(thumbnails.UpdateSceneThumbnails(kEditFrameResized));
    ASSERT_FALSE(PathOf(second).empty());
    EXPECT_EQ(DecodedPixel(PathOf(second), 70, 60), (quarnel::Rgba{0, 0, 255, 255}));
    EXPECT_EQ(DecodedPixel(PathOf(second), 20, 30), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_FALSE(second->m_viewSet);
    EXPECT_EQ(fixture.Movie().m_currentTimelineId, first->m_id);
    EXPECT_EQ(fixture.Movie().GetCurrentTimelineRef(), first);
    EXPECT_EQ(thumbnails.GetThumbnailMap().at(3).at(second->m_id).sceneName, "Two");

    // Built now: another resize leaves it, an activation draws it again.
    const std::string secondPath = PathOf(second);
    EXPECT_TRUE(thumbnails.UpdateSceneThumbnails(kEditFrameResized));
    EXPECT_EQ(PathOf(second), secondPath);
    for (int operation : {kEditFrameActivated, kEditFrameActivatedAgain, kEditMovieProperties}) {
        const std::string before = PathOf(second);
        EXPECT_TRUE(thumbnails.UpdateSceneThumbnails(operation));
        EXPECT_NE(PathOf(second), before) << operation;
    }
    // Other operations draw only the current scene and are not spent.
    const std::string before = PathOf(second);
    EXPECT_FALSE(thumbnails.UpdateSceneThumbnails(kEditSceneAdded));
    EXPECT_EQ(PathOf(second), before);
}

TEST_F(SceneThumbnailsTest, TheStageSpendsTheOperationAfterDrawingEveryScene) {
    FakeStageWindow window;
    StageViewState state(window);
    state.SetThumbnailUpdater([&](int operation) { return thumbnails.UpdateSceneThumbnails(operation); });
    StageRenderer renderer;
    state.BeginEditOperation(kEditFrameActivated);
    state.Render(renderer);
    EXPECT_EQ(state.EditOperation(), kEditNone);
    EXPECT_FALSE(PathOf(second).empty());
    state.BeginEditOperation(kEditSceneAdded);
    state.Render(renderer);
    EXPECT_EQ(state.EditOperation(), kEditSceneAdded);
}

TEST_F(SceneThumbnailsTest, DuplicateRenameDeleteAndTheStageGoing) {
    ASSERT_TRUE(thumbnails.WriteSceneThumbnail(kEditNone));
    const std::string source = PathOf(first);

    // A scene never recorded gives nothing to copy.
    EXPECT_EQ(thumbnails.CopySceneThumbnail(second->m_id, 90, "Copy"), 0);
    EXPECT_EQ(thumbnails.GetThumbnailMap().at(3).count(90), 0u);

    // Two copies under one new name get two files.
    ASSERT_EQ(thumbnails.CopySceneThumbnail(first->m_id, 91, "Copy"), 1);
    ASSERT_EQ(thumbnails.CopySceneThumbnail(first->m_id, 92, "Copy"), 1);
    const auto map = thumbnails.GetThumbnailMap().at(3);
    EXPECT_EQ(fs::path(map.at(91).path).filename(), "movieCopy.bmp");
    EXPECT_EQ(fs::path(map.at(92).path).filename(), "movieCopy0.bmp");
    EXPECT_EQ(map.at(92).sceneName, "Copy");
    EXPECT_EQ(ReadBytes(map.at(92).path), ReadBytes(source));

    // A name that would climb out of the folder stays inside it.
    ASSERT_EQ(thumbnails.CopySceneThumbnail(first->m_id, 93, "../x"), 1);
    EXPECT_EQ(fs::path(thumbnails.GetThumbnailMap().at(3).at(93).path).parent_path(), folder.Path());

    thumbnails.RenameSceneThumbnail(first->m_id, "Renamed");
    EXPECT_EQ(thumbnails.GetThumbnailMap().at(3).at(first->m_id).sceneName, "Renamed");
    EXPECT_EQ(PathOf(first), source);
    EXPECT_TRUE(fs::exists(source));

    thumbnails.DeleteSceneThumbnail(first->m_id);
    EXPECT_FALSE(fs::exists(source));
    EXPECT_EQ(thumbnails.GetThumbnailMap().at(3).count(first->m_id), 0u);
    thumbnails.DeleteSceneThumbnail(first->m_id); // nothing left: nothing happens

    {
        SceneThumbnails other;
        other.SetFolder(folder.Path());
        MakeCurrent(second, 1.0);
        ASSERT_TRUE(other.WriteSceneThumbnail(kEditNone));
        EXPECT_TRUE(fs::exists(other.GetThumbnailMap().at(3).at(second->m_id).path));
    }
    // That registry went with its file; this one still holds its three copies.
    EXPECT_EQ(FilesIn(folder.Path()).size(), 3u);
}

TEST(ResourcePreview, AnItemInASubFolderGetsItsPreviewInTheSameSubFolderOfThePreviewRoot) {
    quarnel::ScopedTempFolder root("gallery");
    const fs::path gallery = root.Path() / "My Resources", previews = root.Path() / "Component Image";
    fs::create_directories(gallery / "Shapes" / "Red");
    {
        // A clip of two red squares 40 units apart: white shows between them.
        FixtureMovie source(100, 100);
        CTimeline* clip = source.Symbol(TimelineKind::MovieClip, "pair");
        const int32_t square = source.RectShape(20, 20, source.SolidFill(Rgb(255, 0, 0)));
        CFrame* frame = clip->m_layers.at(0)->GetFrame(1);
        source.Place(clip, frame, 1, square, -30, 0);
        source.Place(clip, frame, 1, square, 30, 0);
        ASSERT_EQ(source.Movie().ExportItemToFile((gallery / "Shapes" / "Red" / "pair.qcm").string(), 4, clip->m_id),
                  1);
    }
    CMovieModel* current = GetEditorState().GetMovie();

    ResourceFileInfo info;
    info.name = "pair.qcm";
    info.location = (gallery / "Shapes" / "Red").string();
    ASSERT_EQ(RenderItemToBitmap(info, 255, gallery, previews), 1);
    EXPECT_EQ(GetEditorState().GetMovie(), current);
    EXPECT_EQ(info.width, 80);
    EXPECT_EQ(info.height, 20);
    EXPECT_EQ(fs::path(info.previewPath), previews / "Shapes" / "Red" / "pair.bmp");
    const quarnel::DecodedImage image = quarnel::DecodeImageFile(info.previewPath);
    ASSERT_EQ(image.frames.at(0).image.Width(), 80);
    EXPECT_EQ(DecodedPixel(info.previewPath, 10, 10), (quarnel::Rgba{255, 0, 0, 255}));
    EXPECT_EQ(DecodedPixel(info.previewPath, 40, 10), (quarnel::Rgba{255, 255, 255, 255}));
    EXPECT_EQ(DecodedPixel(info.previewPath, 70, 10), (quarnel::Rgba{255, 0, 0, 255}));

    // A file that does not load gives no preview.
    std::ofstream(gallery / "Shapes" / "bad.qcm") << "not a component";
    ResourceFileInfo bad;
    bad.name = "bad.qcm";
    bad.location = (gallery / "Shapes").string();
    EXPECT_EQ(RenderItemToBitmap(bad, 255, gallery, previews), 0);
    EXPECT_TRUE(bad.previewPath.empty());
    EXPECT_FALSE(fs::exists(previews / "Shapes" / "bad.bmp"));
}

TEST(ResourcePreview, OnlyFilesInsideTheGalleryGetAPreviewAndNamesStayInsideTheirFolder) {
    quarnel::ScopedTempFolder root("gallery");
    const fs::path gallery = root.Path() / "My Resources", previews = root.Path() / "Component Image";
    quarnel::PixelBuffer picture(2, 2, 0xFFFFFFFF);
    const struct {
        std::string folder, name, expected; // expected preview relative to the preview root; empty: none
    } cases[] = {
        {gallery.string(), "a.qcm", "a.bmp"},
        {(gallery / "Sub" / "Deeper").string(), "b.png", "Sub/Deeper/b.bmp"},
        {gallery.string() + "/", "c.qcm", "c.bmp"},
        {(root.Path() / "My ResourcesX").string(), "d.qcm", ""}, // shares the root's text, not its folder
        {(root.Path() / "Elsewhere").string(), "e.qcm", ""},
        {(gallery / ".." / "Elsewhere").string(), "f.qcm", ""},
        {gallery.string(), "..\\g.qcm", ".._g.bmp"},
    };
    for (const auto& c : cases) {
        ResourceFileInfo info;
        info.name = c.name;
        info.location = c.folder;
        const int result = SaveResourcePreview(picture, info, gallery, previews);
        EXPECT_EQ(result, c.expected.empty() ? 0 : 1) << c.folder << " " << c.name;
        if (!c.expected.empty()) {
            EXPECT_EQ(fs::path(info.previewPath), previews / c.expected) << c.name;
        }
    }
    for (const std::string& file : FilesIn(root.Path()))
        EXPECT_EQ(file.rfind("Component Image/", 0), 0u) << file;

    // An item whose name would climb out is not rendered.
    ResourceFileInfo climbing;
    climbing.name = "../a.qcm";
    climbing.location = gallery.string();
    EXPECT_EQ(RenderItemToBitmap(climbing, 255, gallery, previews), 0);
}
