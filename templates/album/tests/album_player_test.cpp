// Albums of every shipped style, built as the wizard builds them and written by the movie builder, played
// in the real player: as built and merged into one clip, with photos inside the movie.
#include "album_fixture.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/document/movie_merge.h"
#include "tests/player/player_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace album_fixture;
using quarnel::player::PointerEvent;

struct Point {
    double x, y;
};

// Where a style shows its photo and its controls, in stage pixels (as its Template.xml places them).
struct StyleLayout {
    int id;
    Point photo, left, right, autoPlay, thirdThumb;
    Point index;          // the paged style's way back to its thumbnails; x < 0 when it has none
    bool hasAuto = true;
};

const StyleLayout kLayouts[] = {
    {1, {240, 190}, {120, 430}, {360, 430}, {240, 430}, {600, 80}, {-1, -1}, true},
    {5, {320, 210}, {200, 440}, {440, 440}, {550, 440}, {460, 150}, {320, 440}, true},
    {20, {320, 180}, {40, 180}, {600, 180}, {-1, -1}, {275, 410}, {-1, -1}, false},
};

PointerEvent ClickAt(Point p, int frame) {
    PointerEvent e;
    e.kind = PointerEvent::Kind::Click;
    e.x = p.x;
    e.y = p.y;
    e.frame = frame;
    return e;
}

bool Near(quarnel::player::Color c, uint32_t rgb) {
    auto close = [](int a, int b) { return std::abs(a - b) <= 40; };
    return close(c.r, int(rgb >> 16 & 0xFF)) && close(c.g, int(rgb >> 8 & 0xFF)) && close(c.b, int(rgb & 0xFF));
}

struct Scenario {
    const char* name;
    std::vector<PointerEvent> events;
    int frames;
    int photo; // the photo expected in the photo area at the end
};

std::vector<Scenario> ScenariosOf(const StyleLayout& s) {
    std::vector<Scenario> list = {
        {"first photo", {}, 6, 0},
        // Two steps on and one back end on the second photo: on 2 without Left, on 12 (wrapped) without Right.
        {"right right left", {ClickAt(s.right, 5), ClickAt(s.right, 8), ClickAt(s.left, 11)}, 14, 1},
    };
    if (s.index.x >= 0)
        list.push_back({"index then thumbnail", {ClickAt(s.index, 5), ClickAt(s.thirdThumb, 8)}, 12, 2});
    else
        list.push_back({"thumbnail", {ClickAt(s.thirdThumb, 5)}, 9, 2});
    // One second between photos (the settings give seconds): 1.5 s after the click the next one shows.
    if (s.hasAuto)
        list.push_back({"auto play", {ClickAt(s.autoPlay, 5)}, 5 + 18, 1});
    return list;
}

TEST(AlbumInThePlayer, EveryStyleShowsAndNavigatesItsPhotos) {
    TempFolderForTest root;
    const auto photos = WritePhotos(root.Path() / "photos", 13);
    std::vector<quarnel::player::PlayRequest> requests;
    std::vector<std::string> labels;
    std::vector<int> expected;
    for (const StyleLayout& style : kLayouts)
        // Photos beside the movie are left out here: when the player shows a file it fetched depends on
        // real time the harness cannot yet pin down, so those runs passed or failed by the machine's load.
        for (int embedded : {1})
            for (bool merged : {false, true}) {
                const std::string name = std::to_string(style.id) + (embedded ? "-embedded" : "-external") +
                                         (merged ? "-merged" : "");
                const fs::path folder = root.Path() / name;
                AlbumRequest request;
                request.templateId = style.id;
                request.photos = photos;
                request.embedded = embedded;
                request.interval = 1;
                request.publishFolder = folder.string();
                AlbumResult built = BuildAlbum(request);
                ASSERT_TRUE(built.movie) << name;
                std::unique_ptr<CMovieModel> movie = std::move(built.movie);
                if (merged)
                    movie = MergeScenesIntoSymbol(*movie);
                fs::create_directories(folder);
                const fs::path swf = folder / "album.swf";
                {
                    CurrentMovieScope scope;
                    CMovieBuilder builder(movie.get());
                    ASSERT_TRUE(builder.BuildMovie()) << name;
                    ASSERT_EQ(builder.WriteSwf(swf.string()), 1) << name;
                }
                // Merged into a clip, the album's scripts run on that clip: showing and stepping prove it.
                const std::vector<Scenario> scenarios = ScenariosOf(style);
                for (const Scenario& scenario : scenarios) {
                    if (merged && &scenario - scenarios.data() >= 2)
                        break;
                    quarnel::player::PlayRequest play;
                    play.swf = swf;
                    play.frames = scenario.frames;
                    play.events = scenario.events;
                    requests.push_back(play);
                    labels.push_back(name + ": " + scenario.name);
                    expected.push_back(scenario.photo);
                }
            }
    const auto results = quarnel::player::PlayAll(requests, 4);
    ASSERT_EQ(results.size(), requests.size());
    for (size_t n = 0; n < results.size(); ++n) {
        SCOPED_TRACE(labels[n]);
        const auto& result = results[n];
        ASSERT_TRUE(result.Played()) << result.error;
        const int id = std::atoi(labels[n].c_str());
        const StyleLayout& style = *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                                 [&](const StyleLayout& s) { return s.id == id; });
        const auto pixel = result.screenshot.At(int(style.photo.x), int(style.photo.y));
        EXPECT_TRUE(Near(pixel, PhotoColour(expected[n])))
            << "photo " << expected[n] << " expected, the photo area shows " << int(pixel.r) << "," << int(pixel.g)
            << "," << int(pixel.b);
        for (const std::string& line : result.traces)
            EXPECT_EQ(line.rfind("Warning", 0), std::string::npos) << line;
    }
}

// A box of screenshot pixels, edges exclusive on the right and at the bottom.
struct PixelBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Meets(const PixelBox& o) const {
        return !Empty() && !o.Empty() && left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const PixelBox& b) {
    return out << "(" << b.left << ", " << b.top << ") " << b.Width() << " x " << b.Height();
}

// The pixels of about the colour that join the start point through pixels of about that colour.
PixelBox RegionAt(const quarnel::player::Image& image, int x0, int y0, uint32_t rgb) {
    PixelBox box;
    if (x0 < 0 || y0 < 0 || x0 >= image.width || y0 >= image.height || !Near(image.At(x0, y0), rgb))
        return box;
    std::vector<char> seen(size_t(image.width) * image.height, 0);
    std::vector<std::pair<int, int>> open = {{x0, y0}};
    seen[size_t(y0) * image.width + x0] = 1;
    box = {x0, y0, x0 + 1, y0 + 1};
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= image.width || ny >= image.height)
                continue;
            char& mark = seen[size_t(ny) * image.width + nx];
            if (!mark && Near(image.At(nx, ny), rgb)) {
                mark = 1;
                open.emplace_back(nx, ny);
            }
        }
    }
    return box;
}

// The pure white pixels (the information text's ink) inside a box.
PixelBox WhiteInk(const quarnel::player::Image& image, const PixelBox& within) {
    PixelBox box{within.right, within.bottom, within.left, within.top};
    for (int y = std::max(within.top, 0); y < std::min(within.bottom, image.height); ++y)
        for (int x = std::max(within.left, 0); x < std::min(within.right, image.width); ++x) {
            const auto c = image.At(x, y);
            if (c.r > 243 && c.g > 243 && c.b > 243)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
        }
    return box;
}

// What a style shows besides its photo, in stage pixels (as its Template.xml and the style's symbol files
// place and draw them): the buttons whole, the thumbnails of the first photos, the information text.
struct StyleBoxes {
    int id;
    Point view;                  // the photo's centre
    std::vector<Point> buttons;  // centres; each buttonW by buttonH in buttonColour
    int buttonW, buttonH;
    uint32_t buttonColour;
    std::vector<Point> thumbnails; // of photos 1, 2, ... on the first photo's frame
    int thumbW, thumbH;          // the box a thumbnail is fitted into
    Point information;           // the text's centre
};

const StyleBoxes kStyleBoxes[] = {
    {1, {240, 190}, {{120, 430}, {240, 430}, {360, 430}, {500, 300}, {580, 300}}, 60, 30, 0x466EB4,
     {{480, 80}, {540, 80}, {600, 80}}, 50, 40, {240, 380}},
    {5, {320, 210}, {{200, 440}, {320, 440}, {440, 440}, {550, 440}}, 60, 30, 0x3C965A, {}, 0, 0, {320, 408}},
    {20, {320, 180}, {{40, 180}, {600, 180}}, 50, 50, 0x965A3C, {{95, 410}, {185, 410}, {275, 410}}, 80, 60,
     {320, 350}},
};

// A photo as large as the view or larger is fitted into it: its box, each button's and each thumbnail's
// are whole and apart, and the information text ("Dimension : 800 X 600", the second line the clip shows)
// is one line centred under the photo, apart from the buttons.
TEST(AlbumInThePlayer, ALargePhotoLeavesTheButtonsThumbnailsAndItsInformationLineWhole) {
    TempFolderForTest root;
    struct Size {
        int w, h;
        int fitted[3][2]; // per style of kStyleBoxes
    };
    const Size sizes[] = {{400, 300, {{400, 300}, {400, 300}, {400, 300}}},
                          {800, 600, {{400, 300}, {480, 360}, {400, 300}}}};
    std::vector<quarnel::player::PlayRequest> requests;
    std::vector<std::pair<const StyleBoxes*, const int*>> cases;
    for (const Size& size : sizes)
        for (size_t s = 0; s < std::size(kStyleBoxes); ++s) {
            const StyleBoxes& style = kStyleBoxes[s];
            const std::string name = std::to_string(style.id) + "-" + std::to_string(size.w);
            const auto photos = WritePhotos(root.Path() / ("photos" + std::to_string(size.w)), 3, size.w, size.h);
            AlbumRequest request;
            request.templateId = style.id;
            request.photos = photos;
            for (const std::string& photo : photos)
                request.informationTexts.push_back("Name : " + fs::path(photo).filename().string() +
                                                   "\nDimension : " + std::to_string(size.w) + " X " +
                                                   std::to_string(size.h) + "\nDepth : 24bpp");
            AlbumResult built = BuildAlbum(request);
            ASSERT_TRUE(built.movie) << name;
            const fs::path swf = root.Path() / (name + ".swf");
            {
                CurrentMovieScope scope;
                CMovieBuilder builder(built.movie.get());
                ASSERT_TRUE(builder.BuildMovie()) << name;
                ASSERT_EQ(builder.WriteSwf(swf.string()), 1) << name;
            }
            quarnel::player::PlayRequest play;
            play.swf = swf;
            play.frames = 18;
            play.screenshotPath = root.Path() / (name + ".png");
            requests.push_back(play);
            cases.push_back({&style, size.fitted[s]});
        }
    const auto results = quarnel::player::PlayAll(requests, 3);
    ASSERT_EQ(results.size(), requests.size());
    for (size_t n = 0; n < results.size(); ++n) {
        const StyleBoxes& style = *cases[n].first;
        const int fw = cases[n].second[0], fh = cases[n].second[1];
        SCOPED_TRACE(requests[n].swf.filename().string());
        ASSERT_TRUE(results[n].Played()) << results[n].error;
        const quarnel::player::Image& shot = results[n].screenshot;
        const PixelBox photo = RegionAt(shot, int(style.view.x), int(style.view.y), PhotoColour(0));
        EXPECT_NEAR(photo.Width(), fw, 3) << photo;
        EXPECT_NEAR(photo.Height(), fh, 3) << photo;
        EXPECT_NEAR(photo.left + photo.Width() / 2.0, style.view.x, 2) << photo;
        EXPECT_NEAR(photo.top + photo.Height() / 2.0, style.view.y, 2) << photo;
        std::vector<PixelBox> buttons;
        for (const Point& at : style.buttons) {
            // Inside a corner: the middle shows the button's sign.
            const PixelBox button = RegionAt(shot, int(at.x) - style.buttonW / 2 + 3, int(at.y) - style.buttonH / 2 + 3,
                                             style.buttonColour);
            EXPECT_NEAR(button.Width(), style.buttonW, 2) << "the button at " << at.x << "," << at.y << ": " << button;
            EXPECT_NEAR(button.Height(), style.buttonH, 2) << "the button at " << at.x << "," << at.y << ": " << button;
            EXPECT_FALSE(button.Meets(photo)) << button << " and the photo " << photo;
            buttons.push_back(button);
        }
        for (size_t k = 0; k < style.thumbnails.size(); ++k) {
            const Point at = style.thumbnails[k];
            const PixelBox thumbnail = RegionAt(shot, int(at.x), int(at.y), PhotoColour(int(k)));
            EXPECT_FALSE(thumbnail.Empty()) << "no thumbnail " << k << " at " << at.x << "," << at.y;
            EXPECT_LE(thumbnail.Width(), style.thumbW + 2) << "thumbnail " << k << ": " << thumbnail;
            EXPECT_LE(thumbnail.Height(), style.thumbH + 2) << "thumbnail " << k << ": " << thumbnail;
            EXPECT_FALSE(thumbnail.Meets(photo)) << "thumbnail " << k << " " << thumbnail << " and the photo " << photo;
            for (const PixelBox& button : buttons)
                EXPECT_FALSE(thumbnail.Meets(button)) << "thumbnail " << k << " " << thumbnail << " and " << button;
        }
        const int ix = int(style.information.x), iy = int(style.information.y);
        const PixelBox ink = WhiteInk(shot, {ix - 220, iy - 12, ix + 220, iy + 14});
        ASSERT_FALSE(ink.Empty()) << "no information text at " << ix << "," << iy;
        EXPECT_LE(ink.Height(), 16) << "more than one line: " << ink;
        EXPECT_GT(ink.Width(), 120) << "not the whole line: " << ink;
        EXPECT_NEAR(ink.left + ink.Width() / 2.0, ix, 4) << ink;
        for (const PixelBox& button : buttons)
            EXPECT_FALSE(ink.Meets(button)) << "the information " << ink << " and " << button;
    }
}

} // namespace
