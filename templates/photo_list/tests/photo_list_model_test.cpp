// The photo list without a window: thumbnails, moves, deletes, drops and the information text.
#include "templates/photo_list/photo_list_model.h"

#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace PhotoItemState;

// A list of items named "0" ... "n-1" (paths "/photos/<k>.jpg"), with the given ones selected.
struct EightItems {
    CPhotoListModel list{"Album Wizard"};
    explicit EightItems(std::initializer_list<int> selected, int count = 8) {
        for (int k = 0; k < count; ++k)
            list.InsertItem("/photos/" + std::to_string(k) + ".jpg", quarnel::Image(96, 96, 0xFFFFFFFF), -1);
        for (int k : selected)
            list.SetState(k, kSelected | kDropHighlighted, true);
    }
    // The items' original numbers in list order.
    std::vector<int> Order() const {
        std::vector<int> order;
        for (int i = 0; i < list.Count(); ++i)
            order.push_back(std::stoi(list.Item(i).text));
        return order;
    }
    std::vector<int> SelectedOriginals() const {
        std::vector<int> out;
        for (int i : list.SelectedIndices())
            out.push_back(std::stoi(list.Item(i).text));
        return out;
    }
};

TEST(PhotoThumbnail, TheLongerSideFillsTheCellAndThePhotoIsCentredOnWhite) {
    struct Case {
        int w, h;
        ThumbnailPlacement at;
    } cases[] = {
        {96, 96, {0, 0, 96, 96}},   {96, 48, {0, 24, 96, 48}},  {49, 49, {0, 0, 95, 95}},
        {10, 20, {24, 0, 48, 96}},  {640, 480, {0, 12, 96, 72}}, {1, 1, {0, 0, 96, 96}},
        {300, 7, {0, 47, 96, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        EXPECT_EQ(PlaceThumbnail(c.w, c.h, 96, 96), c.at);
        const quarnel::Image photo(c.w, c.h, 0xFF2040E0);
        const quarnel::Image cell = MakeThumbnail(photo, 96, 96);
        ASSERT_EQ(cell.Width(), 96);
        ASSERT_EQ(cell.Height(), 96);
        // Inside the placement the photo's colour, outside opaque white.
        EXPECT_EQ(cell.Pixel(c.at.x + c.at.width / 2, c.at.y + c.at.height / 2), 0xFF2040E0u);
        EXPECT_EQ(cell.Pixel(c.at.x, c.at.y), 0xFF2040E0u);
        EXPECT_EQ(cell.Pixel(c.at.x + c.at.width - 1, c.at.y + c.at.height - 1), 0xFF2040E0u);
        if (c.at.x > 0) {
            EXPECT_EQ(cell.Pixel(c.at.x - 1, 50), 0xFFFFFFFFu);
        }
        if (c.at.y > 0) {
            EXPECT_EQ(cell.Pixel(50, c.at.y - 1), 0xFFFFFFFFu);
        }
        if (c.at.x + c.at.width < 96) {
            EXPECT_EQ(cell.Pixel(95, 50), 0xFFFFFFFFu);
        }
    }
}

TEST(PhotoThumbnail, ACellSizedPhotoIsKeptAndTransparencyLiesOverWhite) {
    quarnel::Image photo(96, 96, 0xFF000000);
    photo.SetPixel(3, 7, 0xFF123456);
    photo.SetPixel(4, 7, 0x00123456); // transparent
    photo.SetPixel(5, 7, 0x80000000); // half black
    const quarnel::Image cell = MakeThumbnail(photo, 96, 96);
    EXPECT_EQ(cell.Pixel(3, 7), 0xFF123456u);
    EXPECT_EQ(cell.Pixel(4, 7), 0xFFFFFFFFu);
    EXPECT_EQ(cell.Pixel(5, 7), 0xFF7F7F7Fu);
    EXPECT_EQ(cell.Pixel(0, 0), 0xFF000000u);
    // Shrinking keeps the mean of a fine pattern rather than picking one of its lines.
    quarnel::Image stripes(192, 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 192; ++x)
            stripes.SetPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    const uint32_t grey = MakeThumbnail(stripes, 96, 96).Pixel(40, 40) & 0xFF;
    EXPECT_NEAR(int(grey), 128, 8);
}

TEST(PhotoList, InsertingKeepsThePathsAndReportsFilesThatAreNoPictures) {
    TempFolderForTest t;
    quarnel::WriteImageFile(t.Path() / "red.png", quarnel::EncodePng(quarnel::Image(10, 20, 0xFFFF0000)));
    quarnel::WriteImageFile(t.Path() / "green.bmp", quarnel::EncodeBmp(quarnel::Image(30, 30, 0xFF00FF00)));
    quarnel::WriteFileAtomically(t.Path() / "notes.jpg", "not a picture");
    quarnel::RecordingMessageSink messages;
    CPhotoListModel list("Album Wizard");
    const std::string red = (t.Path() / "red.png").string(), green = (t.Path() / "green.bmp").string();
    EXPECT_EQ(list.InsertPhotos({red, (t.Path() / "notes.jpg").string(), green, red}), 0);
    ASSERT_EQ(list.Count(), 3);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Failed to open this file as a picture!\n" + (t.Path() / "notes.jpg").string());
    EXPECT_EQ(messages.Messages()[0].caption, "Album Wizard");
    EXPECT_EQ(list.Item(0).text, "red.png");
    EXPECT_EQ(list.Item(1).text, "green.bmp");
    // The same file twice gives two items, each with a thumbnail of its own.
    EXPECT_EQ(list.Item(2).image, 2);
    EXPECT_EQ(list.Thumbnail(list.Item(0).image).Pixel(48, 48), 0xFFFF0000u);
    EXPECT_EQ(list.Thumbnail(list.Item(0).image).Pixel(10, 48), 0xFFFFFFFFu);
    // At an index, and past the end at the end; a failed photo still answers its index.
    EXPECT_EQ(list.InsertPhoto(green, 0), 0);
    EXPECT_EQ(list.InsertPhoto(green, 99), 4);
    EXPECT_EQ(list.InsertPhoto((t.Path() / "missing.png").string(), 1), 1);
    EXPECT_EQ(list.Count(), 5);
    std::vector<std::string> paths = {"kept"};
    list.CollectPaths(paths);
    EXPECT_EQ(paths, (std::vector<std::string>{"kept", green, red, green, red, green}));
    // A deleted item's thumbnail stays: images are never taken out.
    list.DeleteItems({0});
    EXPECT_EQ(list.ThumbnailCount(), 5);
    EXPECT_EQ(list.Item(0).image, 0);
}

TEST(PhotoList, MovesKeepStatesAndRefuseTargetsOutsideTheList) {
    EightItems items({0, 3});
    CPhotoListModel& list = items.list;
    std::vector<int> shown;
    list.onEnsureVisible = [&](int index, bool whole) {
        EXPECT_TRUE(whole);
        shown.push_back(index);
    };
    // The top item stays, the other moves up; both stay selected.
    EXPECT_EQ(list.MoveSelectedUp(), 2);
    EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 3, 2, 4, 5, 6, 7}));
    EXPECT_EQ(items.SelectedOriginals(), (std::vector<int>{0, 3}));
    EXPECT_EQ(shown, std::vector<int>{2});
    // An item passed over loses its drop highlight; the moved one keeps its own.
    list.SetState(4, kDropHighlighted, true);
    EXPECT_EQ(list.MoveItem(2, 3), 1);
    EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 2, 4, 5, 3, 6, 7}));
    EXPECT_FALSE(list.HasState(3, kDropHighlighted));
    EXPECT_TRUE(list.HasState(5, kSelected | kDropHighlighted));
    struct Case {
        int index, delta, result;
    } cases[] = {{0, 0, 1}, {0, -1, 0}, {7, 1, 0}, {-1, 1, 0}, {8, -1, 0}, {3, 5, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(list.MoveItem(c.index, c.delta), c.result) << c.index << " by " << c.delta;
    EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 2, 4, 5, 3, 6, 7}));
    // Down: the bottom-most first, so two neighbours keep their order; duplicates count once.
    EXPECT_EQ(list.MoveItems({6, 5, 6}, 1), 2);
    EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 2, 4, 5, 7, 3, 6}));
    EXPECT_EQ(list.MoveItems({}, 1), 0);
    list.SetStateAll(kSelected, false);
    EXPECT_EQ(list.MoveSelectedDown(), 0);
}

TEST(PhotoList, DeletingSelectedItemsSelectsTheItemsTakingTheirPlaces) {
    {
        EightItems items({2, 5});
        EXPECT_EQ(items.list.DeleteSelected(), 2);
        EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 3, 4, 6, 7}));
        EXPECT_EQ(items.SelectedOriginals(), (std::vector<int>{3, 6}));
    }
    {
        // The last item deleted: the new last one; an unselected one passes nothing on.
        EightItems items({7});
        EXPECT_EQ(items.list.DeleteItems({7, 0, 7}), 2);
        EXPECT_EQ(items.Order(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(items.SelectedOriginals(), std::vector<int>{6});
    }
    EightItems none({});
    EXPECT_EQ(none.list.DeleteSelected(), 0);
    EXPECT_EQ(none.list.Count(), 8);
    EightItems all({0, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(all.list.DeleteSelected(), 8);
    EXPECT_EQ(all.list.Count(), 0);
}

TEST(PhotoList, DroppingTheSelectionKeepsItsOrderAroundTheTarget) {
    struct Case {
        const char* name;
        std::initializer_list<int> selected;
        int dragItem;
        int target;
        bool leftTheList; // the pointer went outside during the drag
        std::vector<int> order;
    } cases[] = {
        {"down onto a later item", {1, 2}, 1, 5, false, {0, 3, 4, 5, 1, 2, 6, 7}},
        {"up onto an earlier item", {5, 6}, 5, 1, false, {0, 5, 6, 1, 2, 3, 4, 7}},
        {"onto the drag item", {1, 2}, 2, 2, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"around the target", {1, 6}, 1, 4, false, {0, 2, 3, 4, 1, 6, 5, 7}},
        {"onto one of the dragged items", {3, 5}, 3, 5, false, {0, 1, 2, 4, 3, 5, 6, 7}},
        // Once the pointer has left, the drag item is forgotten: a drop back on it moves the selection.
        {"back onto the drag item after leaving", {5, 6}, 6, 6, true, {0, 1, 2, 3, 4, 5, 6, 7}},
        {"after leaving, onto another item", {5, 6}, 6, 0, true, {5, 6, 0, 1, 2, 3, 4, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EightItems items(c.selected);
        CPhotoListModel& list = items.list;
        list.BeginDrag(c.dragItem);
        EXPECT_TRUE(list.IsDragging());
        if (c.leftTheList) {
            list.LeaveDuringDrag();
            EXPECT_EQ(list.GetDragItem(), -1);
            EXPECT_FALSE(list.HasState(c.dragItem, kDropHighlighted));
        }
        list.EndDrag(c.target);
        EXPECT_FALSE(list.IsDragging());
        EXPECT_EQ(items.Order(), c.order);
        EXPECT_EQ(items.SelectedOriginals(), std::vector<int>(c.selected));
    }
    // A drop on no item moves nothing.
    EightItems items({1, 2});
    items.list.BeginDrag(1);
    items.list.EndDrag(-1);
    EXPECT_EQ(items.Order(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(PhotoList, TheInformationTextGivesNameSizeDepthFramesAndKilobytes) {
    TempFolderForTest t;
    // A one-frame 24-bit JPEG of 640 × 480 pixels, made 51,200 bytes long with bytes after its end.
    std::vector<uint8_t> jpeg = quarnel::EncodeJpeg(quarnel::Image(640, 480, 0xFF336699), 80);
    ASSERT_LT(jpeg.size(), 51200u);
    jpeg.resize(51200, 0);
    quarnel::WriteImageFile(t.Path() / "a.jpg", jpeg);
    quarnel::WriteFileAtomically(t.Path() / "b.png", "no picture, 20 bytes");
    quarnel::RecordingMessageSink messages;
    CPhotoListModel list("Album Wizard");
    list.InsertPhoto((t.Path() / "a.jpg").string(), -1);
    list.InsertItem((t.Path() / "b.png").string(), quarnel::Image(96, 96), -1);
    list.InsertItem((t.Path() / "gone.gif").string(), quarnel::Image(96, 96), -1);
    EXPECT_EQ(list.GetPhotoInfo(0), "Name : a.jpg\nDimension : 640 X 480\nDepth : 24bpp\nFrames : 1\nSize : 50.00KB");
    EXPECT_EQ(list.GetPhotoInfo(1), "Name : b.png\nDimension : 0 X 0\nDepth : 0bpp\nFrames : 0\nSize : 0.02KB");
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(list.GetPhotoInfo(2), "Name : gone.gif\nDimension : 0 X 0\nDepth : 0bpp\nFrames : 0\nSize : 0.00KB");
    ASSERT_EQ(messages.Texts().size(), 1u);
    EXPECT_NE(messages.Texts()[0].find((t.Path() / "gone.gif").string()), std::string::npos);
    EXPECT_EQ(list.GetPhotoInfo(3), "");
}

} // namespace
