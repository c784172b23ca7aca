/*
 * Tests how a layer keeps its row of frames in order: keyframes hold content, and the span frames
 * behind them hold copies of it. Many tests build a row from a short pattern, perform one
 * operation and read the row back as a pattern. Setting m_changed on a keyframe and then calling
 * RefreshSpans carries a direct edit into its span. The tween tests take the same path, with the
 * copies placed between two keyframes. The rest covers sound moves, content tests, folder flags,
 * guided instances and storage.
 */
#include "model/layer.h"

#include "model/current_movie.h"
#include "model_test_util.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

// Gives a test a movie with one scene and that scene's first layer. The layer pointer is borrowed
// from the scene's list, so a test that clears the list must not use it afterwards.
class LayerTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        scene = AddScene();
        layer = scene->m_layers.front().get();
    }

    // 'K' a keyframe holding one movie clip instance, 'k' an empty keyframe, '-' a span frame. Spans are
    // refilled, so span frames of a 'K' hold copies.
    void Build(CLayer* target, const std::string& pattern) {
        target->m_frames.clear();
        // Could still point at a frame just destroyed, so it is cleared before anything can follow
        // it.
        target->m_currentFrame = nullptr;
        for (char c : pattern) {
            auto f = std::make_unique<CFrame>();
            f->m_layerId = target->m_id;
            f->m_keyWord = c == '-' ? 0 : 1;
            // Marks each new keyframe as changed, so that the RefreshSpans call below fills its
            // span.
            f->m_changed = f->m_keyWord;
            f->m_frameNumber = static_cast<int32_t>(target->m_frames.size() + 1);
            if (c == 'K')
                f->AddInstance(MakeInstance(ElementKind::MovieClip, 1), *movie);
            target->m_frames.push_back(std::move(f));
        }
        target->m_nextFrameNumber = static_cast<int32_t>(pattern.size() + 1);
        target->RenumberFrames();
        target->RefreshSpans();
    }
    void Build(const std::string& pattern) { Build(layer, pattern); }

    // 'K' keyframe with instances, 'k' empty keyframe, '=' span frame with instances, '-' empty span frame.
    static std::string Pattern(const CLayer& l) {
        std::string s;
        for (const auto& f : l.m_frames)
            s += f->IsKeyframe() ? (f->HasNoInstances() ? 'k' : 'K') : (f->HasNoInstances() ? '-' : '=');
        return s;
    }
    std::string Pattern() const { return Pattern(*layer); }

    // An instance repeats the number of the frame that holds it, so both must follow when frames
    // are inserted or removed.
    void ExpectNumbered() const {
        for (int n = 1; n <= layer->GetFrameCount(); ++n) {
            EXPECT_EQ(layer->GetFrame(n)->m_frameNumber, n);
            for (const auto& inst : layer->GetFrame(n)->m_instances)
                EXPECT_EQ(inst->m_frameNumber, n);
        }
    }

    CTimeline* scene = nullptr;
    CLayer* layer = nullptr;
};

} // namespace

TEST_F(LayerTest, InsertFrameGrowsAndMarksTheOwningKeyframe) {
    struct Case {
        const char* before;
        int n;
        const char* after; // frames after InsertFrame, before any refill
        int newIndex;      // 0-based position of the new frame
        int changed;       // 1-based frame marked changed
    };
    // Inside the layer the new frame goes in behind frame n; past the end the layer grows until it
    // has n frames. So 7 on three frames adds four, and the frame returned is the last, at index
    // 6. The one marked is the keyframe whose span grew, such as frame 3 in "K-K" with 7.
    const Case cases[] = {
        {"", 1, "k", 0, 1},          {"K--", 1, "K---", 1, 1}, {"K--", 7, "K------", 6, 1},
        {"K-K", 7, "K-K----", 6, 3}, {"K-K", 2, "K--K", 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " insert " + std::to_string(c.n));
        Build(c.before);
        for (auto& f : layer->m_frames) {
            // Clears what Build left, so that a mark found after the call was set by InsertFrame
            // itself.
            f->m_changed = 0;
            f->m_instances.clear();
        }
        CFrame* made = layer->InsertFrame(c.n);
        std::string keys;
        for (const auto& f : layer->m_frames)
            keys += f->IsKeyframe() ? 'K' : '-';
        std::string expected = c.after;
        std::replace(expected.begin(), expected.end(), 'k', 'K');
        EXPECT_EQ(keys, expected);
        EXPECT_EQ(made, layer->m_frames[static_cast<size_t>(c.newIndex)].get());
        for (int n = 1; n <= layer->GetFrameCount(); ++n)
            EXPECT_EQ(layer->GetFrame(n)->m_changed, n == c.changed ? 1 : 0) << n;
    }
}

TEST_F(LayerTest, AddFrameAlwaysAddsOneFrameOnceTheLayerIsLongEnough) {
    Build("K--");
    // With three frames already there, AddFrame(3) still adds a fourth and AddFrame(2) a fifth.
    // The '=' for the new frames shows that the span is refilled within the call.
    layer->AddFrame(3);
    EXPECT_EQ(Pattern(), "K===");
    layer->AddFrame(2);
    EXPECT_EQ(Pattern(), "K====");
    ExpectNumbered();
}

TEST_F(LayerTest, SpanFramesHoldFreshCopiesOfTheKeyframe) {
    Build("K");
    CFrame* key = layer->GetFrame(1);
    key->m_script = "stop();";
    key->m_label = "start";
    key->m_tweenMark = 0;
    CInstance* original = key->FirstInstance();
    original->m_positionX = 12.5;
    // One frame is fewer than 3, so the layer grows to three frames. The copies are made here,
    // after the edits to the keyframe, and so pick them up.
    layer->AddFrame(3);
    ASSERT_EQ(Pattern(), "K==");
    std::set<int32_t> ids{original->m_instanceId};
    for (int n = 2; n <= 3; ++n) {
        const CFrame* f = layer->GetFrame(n);
        EXPECT_EQ(f->m_script, "stop();");
        EXPECT_EQ(f->m_label, "");
        EXPECT_EQ(f->m_keyWord, 0);
        const CInstance* copy = f->FirstInstance();
        EXPECT_EQ(copy->m_sourceInstanceId, original->m_instanceId);
        EXPECT_EQ(copy->m_layerId, layer->m_id);
        EXPECT_EQ(copy->m_frameNumber, n);
        EXPECT_EQ(copy->m_positionX, 12.5);
        EXPECT_TRUE(ids.insert(copy->m_instanceId).second) << "instance ids must be new";
    }
    // A copy of a copy keeps pointing at the first keyframe's instance.
    layer->InsertKeyframe(2, 0);
    // Frame 2 is now a keyframe holding a copy of frame 1's instance. Refilling frame 3 from it
    // must pass the source id along; using the id of frame 2's own instance would lose the link to
    // the original.
    layer->GetFrame(2)->ReplaceInstances(layer->GetFrame(1)->m_instances, true);
    layer->GetFrame(2)->m_changed = 1;
    layer->RefreshSpans();
    EXPECT_EQ(layer->GetFrame(3)->FirstInstance()->m_sourceInstanceId, original->m_instanceId);
}

// Span copies take their ids from the movie whose timeline holds them, whether it is the current movie or
// no movie is current: the ids stay unique in that movie.
TEST_F(LayerTest, SpanCopiesTakeIdsOfTheirOwnMovie) {
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current ? "another movie current" : "no movie current");
        CMovieModel own;
        CLayer* l = own.CreateScene("")->m_layers.front().get();
        GetEditorState().SetMovie(current ? movie.get() : nullptr);
        l->GetFrame(1)->AddInstance(MakeInstance(ElementKind::MovieClip, 1), own);
        l->GetFrame(1)->AddInstance(MakeInstance(ElementKind::MovieClip, 1), own);
        l->AddFrame(4);
        std::set<int32_t> ids;
        for (const auto& f : l->m_frames)
            for (const auto& inst : f->m_instances) {
                EXPECT_NE(inst->m_instanceId, 0);
                EXPECT_LE(uint32_t(inst->m_instanceId), own.m_objectIdCounter);
                EXPECT_TRUE(ids.insert(inst->m_instanceId).second) << inst->m_instanceId;
            }
        EXPECT_EQ(ids.size(), 8u);
        // No instance was added to the fixture's movie, so its counter would leave 0 only if a
        // span copy had drawn an id from it.
        EXPECT_EQ(movie->m_objectIdCounter, 0u) << "the current movie gave no ids";
    }
}

TEST_F(LayerTest, InsertKeyframeMakesABlankKeyframeAndEmptiesItsSpan) {
    struct Case {
        const char* before;
        int n, mode;
        const char* after;
    };
    // Mode 0 puts the blank keyframe behind a keyframe, but onto a span frame itself. The span
    // frames after it then belong to a keyframe without content and lose their copies, which turns
    // "K---" at 3 into "K=k-".
    const Case cases[] = {
        {"K---", 1, 0, "Kk--"}, // keyframe with a span: the next frame becomes the blank keyframe
        {"K", 1, 0, "Kk"},      // last frame: one appended
        {"KK", 1, 0, "KkK"},    // next is a keyframe: one inserted between
        {"K---", 3, 0, "K=k-"}, // a span frame itself
        {"K", 4, 0, "K==k"},    // past the end: the frames before it join the span
        {"K---", 1, 1, "k---"}, // mode 1 empties the keyframe itself
        {"K-K-", 3, 1, "K=k-"}, {"K---", 3, 2, "K==="}, // other modes change nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " at " + std::to_string(c.n) + " mode " + std::to_string(c.mode));
        Build(c.before);
        layer->InsertKeyframe(c.n, c.mode);
        EXPECT_EQ(Pattern(), c.after);
        ExpectNumbered();
    }
}

TEST_F(LayerTest, InsertKeyframeRewritesTweenMarks) {
    Build("K---");
    layer->GetFrame(1)->m_tweenMark = 2;
    layer->InsertKeyframe(1, 0);
    EXPECT_EQ(layer->GetFrame(1)->m_tweenMark, 1);

    // Mode 1 marks a tweened frame 2; its span is empty here, so no refill resets the mark.
    Build("K--K");
    // Set after Build, whose own refill ran without this mark; the second refill carries mark 1
    // into the span, as the check on frame 3 confirms.
    layer->GetFrame(1)->m_tweenMark = 1;
    layer->GetFrame(1)->m_changed = 1;
    layer->RefreshSpans();
    ASSERT_EQ(layer->GetFrame(3)->m_tweenMark, 1);
    layer->InsertKeyframe(3, 1);
    EXPECT_EQ(layer->GetFrame(3)->m_tweenMark, 2);
    EXPECT_EQ(layer->GetFrame(1)->m_tweenMark, 1);
}

TEST_F(LayerTest, RemoveFrameKeepsKeyframesAndTheirContent) {
    struct Case {
        const char* before;
        int n;
        const char* after;
    };
    const Case cases[] = {
        {"K---", 1, "K=="},                    // the first span frame becomes a keyframe and keeps its copies
        {"KK--", 2, "KK="},                    // a keyframe with a span loses the frame after it instead
        {"K---", 3, "K=="},                    // a span frame
        {"K-KK", 3, "K=K"},                    // a keyframe before a keyframe
        {"K-K", 3, "K="},                      // the last frame
        {"K", 1, ""},       {"K--", 0, "K=="}, // outside the layer: nothing
        {"K--", 4, "K=="},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " remove " + std::to_string(c.n));
        Build(c.before);
        const CInstance* keptFromSpan =
            c.n == 1 && layer->GetFrameCount() > 1 ? layer->GetFrame(2)->FirstInstance() : nullptr;
        // Read before the removal. The copy in frame 2 names the removed keyframe's instance as
        // its source, and goes on doing so once it has moved up to frame 1.
        int32_t keptSource = keptFromSpan ? keptFromSpan->m_sourceInstanceId : 0;
        layer->RemoveFrame(c.n);
        EXPECT_EQ(Pattern(), c.after);
        ExpectNumbered();
        if (keptFromSpan) {
            EXPECT_EQ(layer->GetFrame(1)->FirstInstance()->m_sourceInstanceId, keptSource);
        }
    }
}

TEST_F(LayerTest, RemoveFrameClearsTheSelection) {
    Build("K--");
    // One blank entry is enough. The frame removed is a span frame, so the selection goes even
    // when no keyframe is touched.
    scene->m_selection.push_back({});
    layer->RemoveFrame(2);
    EXPECT_TRUE(scene->m_selection.empty());
}

TEST_F(LayerTest, ShortSpansAndTweensWithoutAnEnd) {
    // A keyframe right before a keyframe has an empty span: never refilled, its changed byte stays.
    Build("KK");
    layer->GetFrame(1)->m_changed = 1;
    layer->RefreshSpans();
    EXPECT_EQ(layer->GetFrame(1)->m_changed, 1);

    // A tween towards an empty keyframe falls back to mark 1 and interpolates nothing.
    Build("K--k");
    CFrame* key = layer->GetFrame(1);
    key->m_tweenMark = 2;
    key->FirstInstance()->m_positionX = 33;
    key->m_changed = 1;
    layer->RefreshSpans();
    EXPECT_EQ(key->m_tweenMark, 1);
    EXPECT_EQ(layer->GetFrame(2)->m_tweenMark, 1);
    EXPECT_EQ(layer->GetFrame(3)->FirstInstance()->m_positionX, 33);
}

namespace {

// A five-frame motion tween from the first keyframe's instance to the last one's.
struct Tween {
    // Borrowed pointers into the layer: a further Build destroys the frames and leaves these
    // dangling.
    CFrame* start;
    CFrame* end;
    CInstance* from;
    CInstance* to;
};

} // namespace

class TweenTest : public LayerTest {
protected:
    // Builds a row with keyframes at both ends, so 5 gives "K---K". The length must be at least 2,
    // since a negative frames − 2 would be cast to a huge string length. Mark 1 turns the tween
    // on, but the copies between are placed only by Refill.
    Tween Make(int frames = 5) {
        Build("K" + std::string(static_cast<size_t>(frames - 2), '-') + "K");
        Tween t{layer->GetFrame(1), layer->GetFrame(frames), nullptr, nullptr};
        t.from = t.start->FirstInstance();
        t.to = t.end->FirstInstance();
        t.start->m_tweenMark = 1;
        return t;
    }
    // Needed after each direct edit of a keyframe's instance or of the tween settings, as the span
    // keeps its earlier values until then.
    void Refill(const Tween& t) {
        t.start->m_changed = 1;
        layer->RefreshSpans();
    }
    CInstance& At(int n) { return *layer->GetFrame(n)->FirstInstance(); }
};

TEST_F(TweenTest, MoveEaseOf100StartsSlowly) {
    Tween t = Make();
    t.to->m_positionX = 160;
    t.to->m_positionY = -16;
    t.start->m_tweenSettings.Edit().m_moveEase = 100;
    Refill(t);
    // Four steps lead from frame 1 to frame 5, and an ease of 100 squares the share covered:
    // (1/4)², (2/4)² and (3/4)². For x that is 10, 40 and 90 of 160.
    const double ratios[] = {1.0 / 16, 1.0 / 4, 9.0 / 16};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_DOUBLE_EQ(At(i + 1).m_positionX, 160 * ratios[i - 1]) << i;
        EXPECT_DOUBLE_EQ(At(i + 1).m_positionY, -16 * ratios[i - 1]) << i;
        EXPECT_EQ(At(i + 1).m_transformKind, 1);
    }
    // Without ease the steps are even; with the move off the object stays.
    t.start->m_tweenSettings.Edit().m_moveEase = 0;
    Refill(t);
    EXPECT_DOUBLE_EQ(At(3).m_positionX, 80);
    t.start->m_tweenSettings.Edit().m_move = CFrame::None;
    Refill(t);
    EXPECT_DOUBLE_EQ(At(3).m_positionX, 0);
}

TEST_F(TweenTest, ClockwiseTurnTurnsAQuarterPerFrameOverFiveFrames) {
    Tween t = Make();
    t.start->m_tweenSettings.Edit().m_rotate = CFrame::Clockwise;
    t.start->m_tweenSettings.Edit().m_turns = 1;
    Refill(t);
    for (int i = 1; i <= 3; ++i) {
        const CInstance& g = At(i + 1);
        double angle = std::atan2(g.MatrixB(), g.MatrixA());
        // One turn over four steps is 90° a step. The third step, 270°, folds to −90°, the form
        // atan2 gives.
        double expected = std::remainder(i * std::numbers::pi / 2, 2 * std::numbers::pi);
        // The difference is folded too, as a half turn may come out as π on one side and −π on the
        // other.
        EXPECT_NEAR(std::remainder(angle - expected, 2 * std::numbers::pi), 0.0, 1e-9) << i;
        // A pure turn must not shrink the object, as straight interpolation of the matrix values
        // would.
        EXPECT_NEAR(std::hypot(g.MatrixA(), g.MatrixB()), 1.0, 1e-9) << i;
    }
    // Counter-clockwise goes the other way.
    t.start->m_tweenSettings.Edit().m_rotate = CFrame::CounterClockwise;
    Refill(t);
    EXPECT_NEAR(std::atan2(At(2).MatrixB(), At(2).MatrixA()), -std::numbers::pi / 2, 1e-9);
}

TEST_F(TweenTest, ScaleInterpolatesAndAZeroScaleStaysFinite) {
    Tween t = Make();
    t.to->m_scaleX = 3;
    Refill(t);
    EXPECT_DOUBLE_EQ(At(3).m_scaleX, 2.0);

    // The shear fields are factors of the scale, so a scale of 0 is where a division could yield
    // infinity or NaN. The scale itself still runs evenly, from 0 to 3 with 1.5 halfway.
    t.from->m_scaleX = 0;
    t.from->m_scaleY = 0;
    Refill(t);
    for (int n = 2; n <= 4; ++n) {
        const CInstance& g = At(n);
        for (double v : {g.m_scaleX, g.m_scaleY, g.m_b, g.m_c, g.m_positionX, g.m_positionY})
            EXPECT_TRUE(std::isfinite(v)) << n;
    }
    EXPECT_DOUBLE_EQ(At(3).m_scaleX, 1.5);
}

TEST_F(TweenTest, ColourValuesInterpolateTruncatedTowardZero) {
    Tween t = Make();
    // The test switches colour on at the end keyframe only, and that is enough for the frames
    // between to carry it. Alpha falls from its default of 100 to 0, by 25 a step.
    t.to->m_colourOn = 1;
    t.to->m_colour.Edit().m_alphaMultiply = 0;
    t.to->m_colour.Edit().m_redAdd = -3;
    t.to->m_colour.Edit().m_tintAmount = 50;
    Refill(t);
    const int alpha[] = {75, 50, 25};
    // Rounding down would give −1, −2 and −3 instead.
    const int red[] = {0, -1, -2}; // -0.75, -1.5, -2.25
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(At(i + 1).m_colourOn, 1);
        EXPECT_EQ(At(i + 1).m_colour->m_alphaMultiply, alpha[i - 1]);
        EXPECT_EQ(At(i + 1).m_colour->m_redAdd, red[i - 1]);
        EXPECT_EQ(At(i + 1).m_colour->m_tintAmount, 0); // not interpolated
    }
}

TEST_F(TweenTest, OriginMovesWithTheMatrixWhenBothKeyframesShareIt) {
    Tween t = Make(3);
    for (CInstance* inst : {t.from, t.to}) {
        inst->m_originX = 10;
        inst->m_originY = 0;
    }
    t.to->m_positionX = 100;
    t.to->m_scaleX = 3;
    Refill(t);
    // The origin's image: from (10, 0) to (100 + 30, 0); halfway is 70, less the new matrix's share (2 × 10).
    EXPECT_DOUBLE_EQ(At(2).m_scaleX, 2.0);
    EXPECT_DOUBLE_EQ(At(2).m_positionX, 70 - 20);
}

TEST_F(LayerTest, MoveSoundMovesTheSoundKeyframe) {
    Build("k--");
    layer->GetFrame(1)->m_sound.m_soundId = 5;
    // The argument is a distance in frames. One back from frame 1 would be frame 0, so the call
    // refuses and changes nothing.
    EXPECT_FALSE(layer->MoveSound(-1));
    EXPECT_EQ(layer->GetFrame(1)->m_sound.m_soundId, 5);
    EXPECT_EQ(layer->GetFrameCount(), 3);

    // Three on from frame 1 is frame 4, one past the end, so the layer grows to reach it. The
    // keyframe moves along with its sound, and frames 1 to 3 are left as non-keyframes.
    EXPECT_TRUE(layer->MoveSound(3));
    ASSERT_EQ(layer->GetFrameCount(), 4);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(layer->GetFrame(n)->HasSound()) << n;
        EXPECT_EQ(layer->GetFrame(n)->m_keyWord, 0) << n;
        EXPECT_EQ(layer->GetFrame(n)->m_frameNumber, n);
    }
    EXPECT_EQ(layer->GetFrame(4)->m_sound.m_soundId, 5);
    EXPECT_TRUE(layer->GetFrame(4)->IsKeyframe());

    // Two back from frame 4 is frame 2, and the frames behind it go, so the layer again ends at
    // its sound.
    EXPECT_TRUE(layer->MoveSound(-2));
    EXPECT_EQ(layer->GetFrameCount(), 2);
    EXPECT_EQ(layer->GetFrame(2)->m_sound.m_soundId, 5);
}

TEST_F(LayerTest, ContentTestsAndContentKind) {
    Build("k-");
    EXPECT_TRUE(layer->IsEmpty());
    layer->GetFrame(2)->m_sound.m_soundId = 1;
    EXPECT_TRUE(layer->IsSoundLayer());
    EXPECT_TRUE(layer->IsSoundOrEmpty());
    // A script next to the sound rules out a pure sound layer. With the sound gone, the same
    // script makes an action layer, which also passes as a drawing layer.
    layer->GetFrame(1)->m_script = "play();";
    EXPECT_FALSE(layer->IsSoundLayer());
    layer->GetFrame(2)->m_sound.m_soundId = 0;
    EXPECT_TRUE(layer->IsActionLayer());
    EXPECT_TRUE(layer->IsDrawingLayer());

    CLayer effect;
    // The effect kind settles these answers: nothing was put into this layer, yet it does not
    // count as empty.
    effect.m_kind = LayerKind::Effect;
    EXPECT_FALSE(effect.IsEmpty());
    EXPECT_FALSE(effect.IsSoundLayer());
    EXPECT_FALSE(effect.IsActionLayer());
    EXPECT_TRUE(effect.IsDrawingLayer());

    // Pictures give no content kind and nothing is cached; a movie clip further on is found and cached.
    Build("kk");
    layer->GetFrame(1)->m_instances.push_back(MakeInstance(ElementKind::Image, 1));
    EXPECT_EQ(layer->GetContentKind(), kContentUnknown);
    EXPECT_EQ(layer->m_contentKind, kContentUnknown);
    layer->GetFrame(2)->m_instances.push_back(MakeInstance(ElementKind::MovieClip, 1));
    EXPECT_EQ(layer->GetContentKind(), kContentMovieClip);
    // The cached kind outlives the instance it was found from, so code that changes a layer's
    // content cannot rely on GetContentKind to notice.
    layer->GetFrame(2)->m_instances.clear();
    EXPECT_EQ(layer->GetContentKind(), kContentMovieClip); // cached
}

TEST_F(LayerTest, FramesOutsideTheLayerAreNullAndTruncateKeepsTheHead) {
    Build("K---");
    EXPECT_EQ(layer->GetFrame(0), nullptr);
    EXPECT_EQ(layer->GetFrame(5), nullptr);
    // Counts from the given frame to the end, that frame included: 4 from the first, 1 from the
    // last. A frame that is not in the list, or null, gives 0.
    EXPECT_EQ(CountFrames(layer->m_frames, layer->GetFrame(1)), 4);
    EXPECT_EQ(CountFrames(layer->m_frames, layer->GetFrame(4)), 1);
    CFrame stray;
    EXPECT_EQ(CountFrames(layer->m_frames, &stray), 0);
    EXPECT_EQ(CountFrames(layer->m_frames, nullptr), 0);
    layer->SetDisplayedFrame(4);
    // Cuts from frame 3 on and keeps two. The displayed frame 4 goes as well, so the pointer to it
    // must become null.
    layer->TruncateFrames(3);
    EXPECT_EQ(Pattern(), "K=");
    EXPECT_EQ(layer->m_currentFrame, nullptr);
    // Even 0 leaves frame 1 in place, so this call does not empty the layer.
    layer->TruncateFrames(0);
    EXPECT_EQ(Pattern(), "K");
    EXPECT_EQ(layer->SetDisplayedFrame(9), layer->GetFrame(1));
}

TEST_F(LayerTest, FolderVisibilityReachesItsContentsAndNestedFolders) {
    // Folder 10 holding A, then folder 11 (in 10) holding B; C follows outside.
    scene->m_layers.clear();
    auto add = [&](int32_t id, LayerKind kind, int32_t folder) {
        auto l = std::make_unique<CLayer>();
        l->m_id = id;
        l->m_kind = kind;
        l->m_folderId = folder;
        return scene->InsertLayerAt(scene->m_layers.size(), std::move(l));
    };
    CLayer* outer = add(10, LayerKind::Folder, 0);
    CLayer* a = add(1, LayerKind::Normal, 10);
    CLayer* inner = add(11, LayerKind::Folder, 10);
    CLayer* b = add(2, LayerKind::Normal, 11);
    CLayer* c = add(3, LayerKind::Normal, 0);
    // The flags start at 0x111. Hiding clears 0x001, which gives 0x110; making the folder not
    // editable clears 0x010, which gives 0x100. Showing it again sets only 0x001, so 0x101 keeps
    // the other change.
    outer->SetShown(false);
    for (CLayer* l : {outer, a, inner, b})
        EXPECT_EQ(l->m_flags, 0x110u) << l->m_id;
    EXPECT_EQ(c->m_flags, 0x111u);
    outer->SetEditable(false);
    EXPECT_EQ(b->m_flags, 0x100u);
    outer->SetShown(true);
    EXPECT_EQ(b->m_flags, 0x101u);
}

TEST_F(LayerTest, RenumberingAGuideLayerMovesTheGuidedInstancesWithIt) {
    CLayer* guide = layer;
    guide->m_kind = LayerKind::Guide;
    Build(guide, "kkk");
    CLayer* guided = scene->CreateLayer("path follower", 2, true);
    guided->m_kind = LayerKind::Guided;
    guided->m_guideId = guide->m_id;
    auto follower = MakeInstance(ElementKind::MovieClip, 1);
    follower->m_guide.Edit().m_guideLayerId = guide->m_id;
    follower->m_guide.Edit().m_guideFrame = 3;
    guided->GetFrame(1)->m_instances.push_back(std::move(follower));
    auto other = MakeInstance(ElementKind::MovieClip, 1);
    other->m_guide.Edit().m_guideLayerId = guide->m_id;
    other->m_guide.Edit().m_guideFrame = 2;
    guided->GetFrame(1)->m_instances.push_back(std::move(other));

    // Two followers on neighbouring frames show that each is moved just once: a 3 turned into 2
    // must not then be taken for the old 2 and moved on to 1.
    guide->RemoveFrame(1); // frames 2 and 3 become 1 and 2
    EXPECT_EQ(guided->GetFrame(1)->m_instances[0]->m_guide->m_guideFrame, 2);
    EXPECT_EQ(guided->GetFrame(1)->m_instances[1]->m_guide->m_guideFrame, 1);
}

TEST_F(LayerTest, LayerRoundTripsAndOlderFilesEndAfterTheFrames) {
    Build("K--K");
    layer->m_name = "Layer A";
    layer->m_kind = LayerKind::Masked;
    layer->m_maskId = 3;
    layer->m_excluded = true;
    layer->m_hiddenByOwner = true;
    layer->m_contentKind = kContentMovieClip;
    layer->m_collapsed = 1;
    layer->m_ownerId = 4;
    Bytes bytes = StoreBytes(*layer);
    auto loaded = LoadBytes<CLayer>(bytes);
    EXPECT_EQ(StoreBytes(*loaded), bytes);
    EXPECT_EQ(loaded->m_currentFrame, loaded->GetFrame(1));
    EXPECT_EQ(Pattern(*loaded), "K==K");

    // An older file (its instances have their own older layout, so the frames here are empty) ends after
    // the frames: no content kind, collapsed word or owner id.
    Build("k--k");
    // Build leaves the content kind, collapsed word and owner id at the values set above, so the
    // zeros checked below come from a load that did not read them. Those three fields are the 9
    // bytes cut off next.
    Bytes stored = StoreBytes(*layer);
    Bytes old(stored.begin(), stored.end() - 9);
    OldFormatScope scope;
    auto fromOld = LoadBytes<CLayer>(old);
    EXPECT_EQ(fromOld->m_contentKind, 0);
    EXPECT_EQ(fromOld->m_collapsed, 0);
    EXPECT_EQ(fromOld->m_ownerId, 0);
    EXPECT_EQ(fromOld->GetFrameCount(), 4);
}

TEST_F(LayerTest, ATruncatedLayerFailsWithEndOfFile) {
    Build("K-");
    Bytes bytes = StoreBytes(*layer);
    // The three trailing fields take 9 bytes, so a cut of 20 reaches 11 bytes into the frame data
    // and the load runs out before it is through the frames.
    bytes.resize(bytes.size() - 20);
    CLayer target;
    CArchive ar(CArchive::Mode::Load, bytes);
    try {
        target.Serialize(ar, 0);
        FAIL() << "loaded a truncated layer";
    } catch (const quarnel::ArchiveError& e) {
        // The cause is checked as well as the type, to tell data that ran out from other archive
        // failures.
        EXPECT_EQ(e.GetCause(), quarnel::ArchiveError::EndOfFile);
    }
}
