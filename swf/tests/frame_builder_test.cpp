// The frame writer: the tags a timeline's layers and frame records become, in their order.
#include "movie_fixtures.h"
#include "platform/progress_job.h"
#include "swf/character_builder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace swftest;

std::vector<std::string> Repeat(const std::string& line, int n) {
    return std::vector<std::string>(size_t(n), line);
}

// Lets a case put single tags and repeated runs side by side in one expected list.
std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// The scene's frames, written by a fresh builder; the byte count returned must equal what was appended.
std::vector<std::string> SceneTags(TestMovie& t, CMovieClip& scene) {
    // A builder writes a character's definition once, at its first use, and numbers characters in
    // that order. A new one for each call makes the ids start at 1 again.
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), CCharacterBuilder::kFreshIds);
    BufManager out;
    // Without a job and with a budget of 0 the timeline is built with no progress reports.
    const uint64_t bytes = builder.BuildTimeline(scene, out, nullptr, 0);
    EXPECT_EQ(bytes, out.TotalLength());
    return Describe(Joined(out));
}

struct Case {
    const char* name;
    // Fills the movie and returns the scene to build, which need not be the last one. The
    // reference points into the movie, so the movie must live until the build is done.
    std::function<CMovieClip&(TestMovie&)> make;
    std::vector<std::string> tags;
};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    cases.push_back({"one shape over ten frames in the last scene",
                     [](TestMovie& t) -> CMovieClip& {
                         const int shape = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         // One frame record at frame 1 holds for the whole length of its layer, so
                         // a single placement is followed by ten ShowFrame tags.
                         AddPlacement(AddFrame(AddLayer(scene, 10), 1), shape);
                         return scene;
                     },
                     Concat({{"DefineShape3 #1", "PlaceObject2 d1 c1"}, Repeat("ShowFrame", 10), {"End"}})});
    cases.push_back(
        {"a scene before another clears the stage instead of ending",
         [](TestMovie& t) -> CMovieClip& {
             const int shape = t.AddRectangle(0xFF0000FF);
             CMovieClip& scene = t.AddScene();
             AddPlacement(AddFrame(AddLayer(scene, 10), 1), shape);
             // The empty scene added here is what makes the first one no longer the last. The
             // first then closes by removing the object at depth 1, and no End is written.
             t.AddScene();
             return scene;
         },
         Concat({{"DefineShape3 #1", "PlaceObject2 d1 c1"}, Repeat("ShowFrame", 10), {"RemoveObject2 d1"}})});
    cases.push_back({"layers own bands of depths: the second starts above the first's widest frame",
                     [](TestMovie& t) -> CMovieClip& {
                         const int a = t.AddRectangle(0xFF0000FF), b = t.AddRectangle(0x00FF00FF);
                         CMovieClip& scene = t.AddScene();
                         // The widest frame of this layer has two objects, so the layer owns
                         // depths 1 and 2 throughout, and the next layer's object goes to depth 3
                         // from the start.
                         LayerRecord& first = AddLayer(scene, 2);
                         FrameRecord& two = AddFrame(first, 1);
                         AddPlacement(two, a);
                         AddPlacement(two, b, Translation(100, 0));
                         // Frame 2 keeps the first object unchanged, which writes nothing, and
                         // lacks the second, which is removed from depth 2. Depth 2 stays reserved
                         // for this layer.
                         AddPlacement(AddFrame(first, 2), a);
                         AddPlacement(AddFrame(AddLayer(scene, 2), 1), b);
                         return scene;
                     },
                     {"DefineShape3 #1", "PlaceObject2 d1 c1", "DefineShape3 #2", "PlaceObject2 d2 c2 matrix",
                      "PlaceObject2 d3 c2", "ShowFrame", "RemoveObject2 d2", "ShowFrame", "End"}});
    cases.push_back({"a keyframe moving the same shape moves it; an unchanged one writes nothing",
                     [](TestMovie& t) -> CMovieClip& {
                         const int shape = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         LayerRecord& layer = AddLayer(scene, 3);
                         // A translation given as (0, 0) still puts a matrix in the tag, unlike a
                         // placement made without one in the cases above.
                         AddPlacement(AddFrame(layer, 1), shape, Translation(0, 0));
                         AddPlacement(AddFrame(layer, 2), shape, Translation(200, 0));
                         // The position equals that of frame 2, so this keyframe adds nothing but
                         // its ShowFrame.
                         AddPlacement(AddFrame(layer, 3), shape, Translation(200, 0));
                         return scene;
                     },
                     {"DefineShape3 #1", "PlaceObject2 d1 c1 matrix", "ShowFrame", "PlaceObject2 d1 move matrix",
                      "ShowFrame", "ShowFrame", "End"}});
    cases.push_back({"swapping shapes replaces in place; swapping clips removes first and sets the ratio",
                     [](TestMovie& t) -> CMovieClip& {
                         // Ids follow first use and not the order of adding: the second shape is
                         // first needed in frame 2, after the first clip has taken 2, and so
                         // becomes 3.
                         const int a = t.AddRectangle(0xFF0000FF), b = t.AddRectangle(0x00FF00FF);
                         int clipA = 0, clipB = 0;
                         AddPlacement(AddFrame(AddLayer(t.AddSprite(clipA), 1), 1), a);
                         AddPlacement(AddFrame(AddLayer(t.AddSprite(clipB), 1), 1), b);
                         CMovieClip& scene = t.AddScene();
                         LayerRecord& shapes = AddLayer(scene, 2);
                         AddPlacement(AddFrame(shapes, 1), a);
                         AddPlacement(AddFrame(shapes, 2), b);
                         LayerRecord& clips = AddLayer(scene, 2);
                         AddPlacement(AddFrame(clips, 1), clipA);
                         // The clip at depth 2 is removed before the new one is placed there with
                         // ratio 1, whereas the shape at depth 1 is replaced by one tag that
                         // carries both the new character and the move flag.
                         AddPlacement(AddFrame(clips, 2), clipB);
                         return scene;
                     },
                     {"DefineShape3 #1", "PlaceObject2 d1 c1", "DefineSprite #2", "PlaceObject2 d2 c2", "ShowFrame",
                      "DefineShape3 #3", "PlaceObject2 d1 c3 move", "RemoveObject2 d2", "DefineSprite #4",
                      "PlaceObject2 d2 c4 ratio=1", "ShowFrame", "End"}});
    cases.push_back({"a mask clips the bands of the masked layers below it and writes its first object only",
                     [](TestMovie& t) -> CMovieClip& {
                         const int a = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         // The mask's clip depth is the highest depth of the masked layers that
                         // follow it. The bands are 1-2 for the mask, 3-4 and 5 for the two masked
                         // layers, and 6 for the plain one, so the clip depth is 5 and depth 6 is
                         // not clipped.
                         FrameRecord& mask = AddFrame(AddLayer(scene, 1, 25), 1);
                         AddPlacement(mask, a);
                         // This second object is not written, yet it widens the mask's band to two
                         // depths, which is why the next layer starts at 3.
                         AddPlacement(mask, a);
                         FrameRecord& first = AddFrame(AddLayer(scene, 1, 9), 1);
                         AddPlacement(first, a);
                         AddPlacement(first, a);
                         AddPlacement(AddFrame(AddLayer(scene, 1, 9), 1), a);
                         AddPlacement(AddFrame(AddLayer(scene, 1), 1), a);
                         return scene;
                     },
                     {"DefineShape3 #1", "PlaceObject2 d1 c1 clip=5", "PlaceObject2 d3 c1", "PlaceObject2 d4 c1",
                      "PlaceObject2 d5 c1", "PlaceObject2 d6 c1", "ShowFrame", "End"}});
    cases.push_back({"frame actions of several layers: the last layer's first, before ShowFrame",
                     [](TestMovie& t) -> CMovieClip& {
                         CMovieClip& scene = t.AddScene();
                         const uint8_t first[] = {0x07, 0x00}, third[] = {0x06, 0x00};
                         AddFrame(AddLayer(scene, 1), 1).actions.Assign(first, 2);
                         // A layer whose frame has no actions writes no DoAction, not even an
                         // empty one.
                         AddFrame(AddLayer(scene, 1), 1);
                         AddFrame(AddLayer(scene, 1), 1).actions.Assign(third, 2);
                         return scene;
                     },
                     {"DoAction 06 00", "DoAction 07 00", "ShowFrame", "End"}});
    cases.push_back({"a frame's actions open the frame, before its definitions and placements",
                     [](TestMovie& t) -> CMovieClip& {
                         const int shape = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         const uint8_t stop[] = {0x07, 0x00};
                         FrameRecord& frame = AddFrame(AddLayer(scene, 1), 1);
                         AddPlacement(frame, shape);
                         // The actions are assigned after the placement, but their tag still comes
                         // first: the order of tags does not follow the order in which the record
                         // was filled.
                         frame.actions.Assign(stop, 2);
                         return scene;
                     },
                     {"DoAction 07 00", "DefineShape3 #1", "PlaceObject2 d1 c1", "ShowFrame", "End"}});
    cases.push_back({"actions marked to run last close the frame, after its placements",
                     [](TestMovie& t) -> CMovieClip& {
                         const int shape = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         const uint8_t stop[] = {0x07, 0x00}, play[] = {0x06, 0x00};
                         FrameRecord& frame = AddFrame(AddLayer(scene, 1), 1);
                         AddPlacement(frame, shape);
                         frame.actions.Assign(stop, 2);
                         // The mark belongs to this frame record alone. The second layer's
                         // actions, left unmarked, still open the same frame.
                         frame.actionsLast = true;
                         AddFrame(AddLayer(scene, 1), 1).actions.Assign(play, 2);
                         return scene;
                     },
                     {"DoAction 06 00", "DefineShape3 #1", "PlaceObject2 d1 c1", "DoAction 07 00", "ShowFrame", "End"}});
    cases.push_back({"a layer that names its depth keeps it above the band below; a lower one does not",
                     [](TestMovie& t) -> CMovieClip& {
                         const int shape = t.AddRectangle(0xFF0000FF);
                         CMovieClip& scene = t.AddScene();
                         LayerRecord& kept = AddLayer(scene, 1);
                         // Depth 5 is above anything used so far, so it is kept, and the next free
                         // depth becomes 6.
                         kept.depth = 5;
                         AddPlacement(AddFrame(kept, 1), shape);
                         LayerRecord& lower = AddLayer(scene, 1);
                         // Depth 3 lies below the next free depth, 6, so the layer gets 6. This
                         // keeps the stacking order of the layers.
                         lower.depth = 3;
                         AddPlacement(AddFrame(lower, 1), shape);
                         return scene;
                     },
                     {"DefineShape3 #1", "PlaceObject2 d5 c1", "PlaceObject2 d6 c1", "ShowFrame", "End"}});
    cases.push_back({"a shape tween from frame 1 to 5 gives ratios of quarters",
                     [](TestMovie& t) -> CMovieClip& {
                         // The two end shapes can stay empty, as the case looks at the ratios and
                         // not at outlines.
                         auto morph = std::make_unique<CMorphShape>();
                         morph->m_startShape = std::make_unique<CShape>();
                         morph->m_endShape = std::make_unique<CShape>();
                         const int index = t.Add(std::move(morph));
                         CMovieClip& scene = t.AddScene();
                         LayerRecord& layer = AddLayer(scene, 5);
                         // The tween spans four steps, from frame 1 to the keyframe at 5, and a
                         // full ratio is 65536. Frames 2, 3 and 4 therefore get 1/4, 2/4 and 3/4
                         // of it: 16384, 32768 and 49152.
                         AddPlacement(AddFrame(layer, 1, FrameRecord::kShapeTween), index);
                         AddPlacement(AddFrame(layer, 5), index);
                         return scene;
                     },
                     {"DefineMorphShape #1", "PlaceObject2 d1 c1", "ShowFrame", "PlaceObject2 d1 move ratio=16384",
                      "ShowFrame", "PlaceObject2 d1 move ratio=32768", "ShowFrame", "PlaceObject2 d1 move ratio=49152",
                      "ShowFrame", "ShowFrame", "End"}});
    cases.push_back(
        {"a label and an event sound come before the frame's placements",
         [](TestMovie& t) -> CMovieClip& {
             // A plain symbol can stand in the sound's place, because the expected list has
             // StartSound but no definition of a sound. The shape is still numbered 1, although it
             // was added second.
             auto sound = std::make_unique<CSymbol>();
             const int index = t.Add(std::move(sound));
             const int shape = t.AddRectangle(0xFF0000FF);
             CMovieClip& scene = t.AddScene();
             FrameRecord& frame = AddFrame(AddLayer(scene, 1), 1);
             frame.label = "start";
             frame.sound = std::make_unique<SoundInfo>();
             frame.sound->soundIndex = uint16_t(index);
             AddPlacement(frame, shape);
             return scene;
         },
         {"FrameLabel \"start\"", "StartSound", "DefineShape3 #1", "PlaceObject2 d1 c1", "ShowFrame", "End"}});
    cases.push_back(
        {"a layer that ends before the timeline removes its objects at its end",
         [](TestMovie& t) -> CMovieClip& {
             const int shape = t.AddRectangle(0xFF0000FF);
             CMovieClip& scene = t.AddScene();
             AddPlacement(AddFrame(AddLayer(scene, 1), 1), shape);
             // This empty layer sets the length of the timeline to three frames. The shape's layer
             // covers just the first, so its object is removed at the start of frame 2.
             AddFrame(AddLayer(scene, 3), 1);
             return scene;
         },
         {"DefineShape3 #1", "PlaceObject2 d1 c1", "ShowFrame", "RemoveObject2 d1", "ShowFrame", "ShowFrame", "End"}});
    return cases;
}

TEST(FrameBuilder, TimelinesBecomeTheirTagsInOrder) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new movie for each case keeps one case's symbols and scenes out of the next.
        TestMovie t;
        CMovieClip& scene = c.make(t);
        EXPECT_EQ(SceneTags(t, scene), c.tags);
    }
}

TEST(FrameBuilder, MotionStepsMoveOnlyWhatChanged) {
    TestMovie t;
    const int shape = t.AddRectangle(0xFF0000FF);
    CMovieClip& scene = t.AddScene();
    LayerRecord& layer = AddLayer(scene, 3);
    AddPlacement(AddFrame(layer, 1), shape, Translation(0, 0));
    // Each tween here lasts a single frame. The step from x 0 to 10 writes one move with a matrix,
    // and the step from 10 to 10 writes no placement tag.
    AddPlacement(AddFrame(layer, 2, FrameRecord::kMotionTween), shape, Translation(10, 0));
    AddPlacement(AddFrame(layer, 3, FrameRecord::kMotionTween), shape, Translation(10, 0));
    EXPECT_EQ(SceneTags(t, scene),
              (std::vector<std::string>{"DefineShape3 #1", "PlaceObject2 d1 c1 matrix", "ShowFrame",
                                        "PlaceObject2 d1 move matrix", "ShowFrame", "ShowFrame", "End"}));
}

TEST(FrameBuilder, ASpriteBlockStartsWithItsFrameCountAndEndsWithEnd) {
    TestMovie t;
    const int shape = t.AddRectangle(0xFF0000FF);
    int index = 0;
    CMovieClip& sprite = t.AddSprite(index);
    AddPlacement(AddFrame(AddLayer(sprite, 3), 1), shape);
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), 0);
    BufManager out;
    builder.BuildFrames(sprite, false, out, nullptr, 0);
    const std::vector<uint8_t> bytes = Joined(out);
    ASSERT_GE(bytes.size(), 4u);
    // The first two bytes are the frame count, low byte first. They are not part of a tag, so the
    // description below starts after them.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 3);
    EXPECT_EQ(Describe(bytes.data() + 2, bytes.size() - 2),
              (std::vector<std::string>{"DefineShape3 #1", "PlaceObject2 d1 c1", "ShowFrame", "ShowFrame", "ShowFrame",
                                        "End"}));
}

// Progress moves by each frame's share of the budget (the first budget mod frames frames one more), and
// a cancel after a frame abandons the build.
class RecordingSink : public quarnel::IProgressSink {
public:
    // Keeps every position posted, repeats included; the test drops neighbouring repeats before
    // comparing.
    void PostProgress(CProgressJob&, int, int position) override { positions.push_back(position); }
    void PostSucceeded(CProgressJob&, int) override {}
    void PostCancelled(CProgressJob&, int) override { ++cancelled; }
    std::vector<int> positions;
    int cancelled = 0;
};

TEST(FrameBuilder, ProgressStepsAddUpToTheBudgetAndACancelStopsAfterTheFrame) {
    TestMovie t;
    CMovieClip& scene = t.AddScene();
    // One empty frame record over four frames gives four steps of progress with no shapes to
    // write.
    AddFrame(AddLayer(scene, 4), 1);
    CProgressJob job(0, 100);
    RecordingSink sink;
    job.SetSink(&sink);
    CCharacterBuilder builder;
    builder.Init(t.movie.get(), 0);
    BufManager out;
    builder.BuildTimeline(scene, out, &job, 10);
    std::vector<int> distinct;
    for (int p : sink.positions)
        if (distinct.empty() || distinct.back() != p)
            distinct.push_back(p);
    // A budget of 10 over 4 frames gives 2 each with 2 left over, so the first two frames move by
    // 3 and the others by 2: 0, 3, 6, 8, 10.
    EXPECT_EQ(distinct, (std::vector<int>{0, 3, 6, 8, 10}));

    // The cancel is requested before the second build starts, so that build is given up early. A
    // new builder and buffer keep the first build's state out of it.
    job.RequestCancel();
    BufManager again;
    CCharacterBuilder second;
    second.Init(t.movie.get(), 0);
    EXPECT_THROW(second.BuildTimeline(scene, again, &job, 10), CWorkCancel);
    // The sink hears of the cancel once, in addition to the exception that leaves the builder.
    EXPECT_EQ(sink.cancelled, 1);
    // The sink was declared after the job and so is destroyed before it. Detaching it keeps the
    // job from holding a pointer to a sink that is gone.
    job.SetSink(nullptr);
}

} // namespace
