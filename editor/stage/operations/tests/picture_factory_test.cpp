/*
 * Checks how picture files turn into bitmap elements, image sequence clips and PNG files, using
 * small GIFs and PNGs written to a temporary folder. LoadPictureFile fills a list of elements and
 * a list of delays; the test then moves the elements into the movie, and BuildImageSequenceClip
 * lays them out as keyframes held for those delays. The elements go into the movie before the clip
 * is built, since the clip's shapes refer to them by image id. Other tests cover frame extraction
 * to PNG, the encoder lookup and adding a single file, including files that are missing or hold no
 * picture.
 */
#include "editor/stage/operations/picture_factory.h"

#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tests/gif_writer.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/bitmap_element.h"
#include "platform/tests/temp_folder.h"

#include <fstream>

namespace {

namespace fs = std::filesystem;

class PictureFactoryTest : public OpsTest {
protected:
    // The pictures of the file added to the movie.
    std::vector<const CBitmapElement*> AddAll(std::vector<std::unique_ptr<CBitmapElement>>& list) {
        std::vector<const CBitmapElement*> added;
        for (auto& picture : list) {
            // The raw pointer is taken before the move, which leaves a null entry in the list.
            // Afterwards the movie owns the picture, and the returned pointers are for reading
            // only.
            added.push_back(picture.get());
            M().AddImage(std::move(picture));
        }
        return added;
    }
    // The keyframe numbers of the clip's layer and the image each keyframe's shape is filled with.
    std::vector<std::pair<int, int32_t>> Keyframes(const CTimeline& clip) {
        std::vector<std::pair<int, int32_t>> out;
        for (const auto& frame : clip.m_layers.front()->m_frames) {
            // Frames that merely continue a keyframe are skipped, so the gaps between the returned
            // numbers show how long each picture is held.
            if (!frame->IsKeyframe())
                continue;
            const CInstance* instance = frame->FirstInstance();
            // Follows the chain from instance to shape to fill style to bitmap. A break at any
            // link gives image 0 in the result instead of a crash, so a wrong clip shows up as a
            // failed comparison.
            const CShapeElement* shape = instance ? M().FindShape(instance->FirstElementId()) : nullptr;
            const CFillStyle* fill = shape ? M().m_fillStyles.GetFillStyle(shape->m_fillStyleId) : nullptr;
            out.emplace_back(frame->m_frameNumber, fill ? fill->m_bitmapRef : 0);
        }
        return out;
    }
    TempFolderForTest folder;
};

// Three frames held 10, 50 and 5 hundredths at 12 frames a second: keyframes 1, 2 and 8 of an 8-frame clip,
// each showing its picture at the symbol centre.
TEST_F(PictureFactoryTest, AnimatedGifBecomesAClipOfItsFrames) {
    const fs::path path = folder.Path() / "anim.gif";
    WriteGif(path, 6, 4, 3, {10, 50, 5});
    std::vector<std::unique_ptr<CBitmapElement>> list;
    std::vector<int32_t> delays;
    ASSERT_EQ(LoadPictureFile(path.string(), list, delays), 3);
    EXPECT_EQ(delays, (std::vector<int32_t>{10, 50, 5}));
    ASSERT_EQ(list.size(), 3u);
    // The names are the file name without its extension plus a number counted from 1.
    EXPECT_EQ(list[0]->m_name, "anim 1");
    EXPECT_EQ(list[2]->m_name, "anim 3");
    EXPECT_EQ(list[1]->GetWidth(), 6);
    // Each frame is its own picture: the second frame is green.
    EXPECT_EQ(list[1]->GetImage()->Pixel(0, 0) & 0xFFFFFF, 0x00FF00u);
    const std::vector<const CBitmapElement*> pictures = AddAll(list);
    M().m_frameRate = 12.0f;
    // At 12 frames a second, 10 hundredths are 1.2 frames and hold 1, 50 are exactly 6, and 5 are
    // 0.6 and still hold 1. That makes 1 + 6 + 1 = 8 frames, with keyframes at 1, 1 + 1 = 2 and 2
    // + 6 = 8.
    CTimeline* clip = BuildImageSequenceClip(pictures, M(), delays);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->m_kind, TimelineKind::MovieClip);
    EXPECT_EQ(clip->m_layers.front()->GetFrameCount(), 8);
    EXPECT_EQ(Keyframes(*clip), (std::vector<std::pair<int, int32_t>>{
                                    {1, pictures[0]->m_id}, {2, pictures[1]->m_id}, {8, pictures[2]->m_id}}));
    // Frame 7 is the last one held by the keyframe at 2, so this also checks that a held frame
    // gives the instance of its keyframe.
    const CInstance* second = clip->m_layers.front()->GetFrame(7)->FirstInstance();
    ASSERT_TRUE(second);
    EXPECT_DOUBLE_EQ(second->m_positionX, 2000);
    EXPECT_DOUBLE_EQ(second->m_originY, 2000);
}

// Delays missing from the file, or fewer than the pictures: one frame each.
TEST_F(PictureFactoryTest, MissingDelaysHoldOneFrame) {
    const fs::path path = folder.Path() / "plain.gif";
    WriteGif(path, 3, 3, 2, {});
    std::vector<std::unique_ptr<CBitmapElement>> list;
    std::vector<int32_t> delays;
    ASSERT_EQ(LoadPictureFile(path.string(), list, delays), 2);
    // One entry per frame is returned even when the file gives no times; a delay of 0 then counts
    // as one frame below.
    EXPECT_EQ(delays, (std::vector<int32_t>{0, 0}));
    const std::vector<const CBitmapElement*> pictures = AddAll(list);
    CTimeline* clip = BuildImageSequenceClip(pictures, M(), delays);
    EXPECT_EQ(clip->m_layers.front()->GetFrameCount(), 2);
    const std::vector<const CBitmapElement*> three = {pictures[0], pictures[1], pictures[0]};
    // The single delay applies to the first picture, and the two without one get a frame each. The
    // first picture is also used twice, which still makes a keyframe of its own.
    CTimeline* shortDelays = BuildImageSequenceClip(three, M(), {50});
    EXPECT_EQ(Keyframes(*shortDelays).size(), 3u);
    EXPECT_EQ(shortDelays->m_layers.front()->GetFrameCount(), 8); // 6 frames, then 1 and 1
    EXPECT_EQ(BuildImageSequenceClip(pictures, M(), {})->m_layers.front()->GetFrameCount(), 2);
}

// The format is the bytes': a ".gif" holding a PNG is one picture that keeps its bytes; a one-frame GIF
// gives one named picture and no delays; a file that is no picture gives nothing.
TEST_F(PictureFactoryTest, FormatByContent) {
    const fs::path fake = folder.Path() / "fake.gif";
    quarnel::SavePng(render_fixture::TwoColourImage(8, 2), fake);
    std::vector<std::unique_ptr<CBitmapElement>> list;
    // Starts with a marker value so that the check below can show that loading a still PNG leaves
    // the delays untouched.
    std::vector<int32_t> delays = {7};
    ASSERT_EQ(LoadPictureFile(fake.string(), list, delays), 1);
    EXPECT_EQ(list[0]->GetImageFormat(), quarnel::ImageFormat::Png);
    EXPECT_EQ(list[0]->m_name, "");
    EXPECT_EQ(list[0]->GetWidth(), 8);
    EXPECT_EQ(delays, std::vector<int32_t>{7});

    const fs::path single = folder.Path() / "still.gif";
    WriteGif(single, 2, 2, 1, {25});
    // Both lists are emptied first, so that the entry at index 0 and the missing delay of 25 can
    // only be the result of this load.
    list.clear();
    delays.clear();
    ASSERT_EQ(LoadPictureFile(single.string(), list, delays), 1);
    EXPECT_EQ(list[0]->m_name, "still 1");
    EXPECT_TRUE(delays.empty());

    const fs::path text = folder.Path() / "notes.png";
    std::ofstream(text) << "not a picture";
    // The list still holds the picture from the still GIF, so its size of 1 at the end shows that
    // neither failed load added an entry.
    EXPECT_EQ(LoadPictureFile(text.string(), list, delays), 0);
    EXPECT_EQ(LoadPictureFile((folder.Path() / "none.png").string(), list, delays), 0);
    EXPECT_EQ(list.size(), 1u);
}

// Every frame as "<prefix> <n>.png"; the prefix may be longer than any old path limit.
TEST_F(PictureFactoryTest, FramesWrittenAsPng) {
    const fs::path still = folder.Path() / "still.png";
    quarnel::SavePng(render_fixture::TwoColourImage(4, 4), still);
    // Each folder name is 120 characters and the file prefix 60, so the path passes 256 characters
    // while each single name stays short enough for common file systems.
    const fs::path deep = folder.Path() / std::string(120, 'd') / std::string(120, 'e');
    fs::create_directories(deep);
    const std::string prefix = (deep / std::string(60, 'f')).string();
    ASSERT_GT(prefix.size(), 256u);
    const std::vector<std::string> names = ExtractImageFramesAsPng(still.string(), prefix);
    // The returned names leave out the ".png" ending, although the files on disk have it. A still
    // picture counts as one frame and also gets the number 1.
    ASSERT_EQ(names, std::vector<std::string>{prefix + " 1"});
    EXPECT_EQ(quarnel::DecodeImageFile(prefix + " 1.png").First().Pixel(3, 0), 0xFF0000FFu);

    const fs::path anim = folder.Path() / "anim.gif";
    WriteGif(anim, 2, 2, 3, {1, 1, 1});
    const std::string shortPrefix = (folder.Path() / "frame").string();
    EXPECT_EQ(ExtractImageFramesAsPng(anim.string(), shortPrefix).size(), 3u);
    EXPECT_TRUE(fs::exists(shortPrefix + " 3.png"));
    EXPECT_TRUE(ExtractImageFramesAsPng((folder.Path() / "none.gif").string(), shortPrefix).empty());

    quarnel::ImageFormat format = quarnel::ImageFormat::Unknown;
    // The result is an index, with the format returned through the second argument; -1 means there
    // is no encoder for that type.
    EXPECT_EQ(FindImageEncoder("image/png", format), 2);
    EXPECT_EQ(format, quarnel::ImageFormat::Png);
    EXPECT_EQ(FindImageEncoder("image/tiff", format), -1);
}

TEST_F(PictureFactoryTest, ImageFileAddedToTheMovie) {
    quarnel::SavePng(render_fixture::TwoColourImage(5, 5), folder.Path() / "pic.png");
    const int32_t id = AddImageFileToMovie(folder.Path().string(), "pic.png");
    ASSERT_NE(id, 0);
    EXPECT_EQ(M().FindImage(id)->GetWidth(), 5);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the file is loaded.
    std::ofstream(folder.Path() / "bad.png") << "nothing";
    EXPECT_EQ(AddImageFileToMovie(folder.Path().string(), "bad.png"), 0);
    EXPECT_EQ(AddImageFileToMovie(folder.Path().string(), "missing.png"), 0);
    // One message for the undecodable file and one for the missing file; the successful load
    // before them must not have reported anything.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>(2, std::string(StageStrings::kFailedToCreateImage)));
    GetEditorState().SetMovie(nullptr);
    EXPECT_EQ(AddImageFileToMovie(folder.Path().string(), "pic.png"), 0);
    // The movie object still exists after the editor state lets go of it, so its image count can
    // show that only the first call added a picture.
    EXPECT_EQ(M().GetImageCount(), 1);
}

} // namespace
