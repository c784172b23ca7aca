// The engine with effect files written by each test.
#include "effect_fixture.h"

#include "effects/effects/effect_builder.h"
#include "effects/effects/effect_library.h"

namespace {

class EffectBuilderTest : public ::testing::Test {
protected:
    EffectFolder folder;
    EffectMovie fixture;
    CSymbolBundle bundle;

    // Builds the instance's first effect; the bundle's counters start above the movie's ids.
    int Build(CInstance& instance) {
        bundle.Clear();
        bundle.m_shapeIdCounter = 100;
        bundle.m_timelineIdCounter = 100;
        bundle.SetLineStyleCounter(100);
        bundle.SetFillStyleCounter(100);
        return CreateEffectFromFolder(folder.Path(), fixture.movie.get(), &instance, &bundle, 0);
    }
    const CTimeline& Clip() const { return *bundle.GetRootTimeline(); }
    const CLayer& Layer(size_t k) const { return *Clip().m_layers.at(k); }
    // Instance c of frame f (1-based) of a layer, counted from the head of the frame's chain.
    const CInstance& At(const CLayer& layer, int f, size_t c = 0) const {
        return *layer.GetFrame(f)->m_instances.at(c);
    }
};

// A transform file moving the object right by dx in one linear segment.
std::string MoveRight(int dx) {
    return "[Initialize]\nTransformCount=1\n[Transform0]\nPercent=100\nTranslateX=" + std::to_string(dx) + "\n";
}

TEST_F(EffectBuilderTest, FramesComeFromTheCategoryFileOrTheEntry) {
    folder.Write("Showing.ini", "[9]\nFileCount=1\nFileName0=Move.ini\nEffectCount=24\n");
    folder.Write("Move.ini", MoveRight(46));
    auto shape = WithEffect(fixture.Shape(), CEffectInf::Showing, 9, 0, 3);
    EXPECT_EQ(Build(*shape), 24);
    EXPECT_EQ(shape->m_effects[0].m_endFrame, 26);
    EXPECT_EQ(Layer(0).GetFrameCount(), 24);
    EXPECT_DOUBLE_EQ(At(Layer(0), 1).m_positionX, 2000);
    EXPECT_DOUBLE_EQ(At(Layer(0), 24).m_positionX, 2046);
    EXPECT_DOUBLE_EQ(At(Layer(0), 12).m_positionX, 2022);
    // The entry's own count wins; the built count is written back.
    shape->m_effects[0].m_params.m_frameCount = 7;
    EXPECT_EQ(Build(*shape), 7);
    EXPECT_EQ(shape->m_effects[0].m_params.m_frameCount, 7);
    // Other categories make nothing.
    auto other = WithEffect(fixture.Shape(), 7, 9);
    EXPECT_EQ(Build(*other), 0);
    // A missing file leaves an effect of no frames (nothing to hold).
    auto missing = WithEffect(fixture.Shape(), CEffectInf::Exit, 3);
    EXPECT_EQ(Build(*missing), 0);
    EXPECT_EQ(ClipFrames(bundle.GetRootTimeline()), 0);
}

TEST_F(EffectBuilderTest, SegmentsShareOutTheFrames) {
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Two.ini\nEffectCount=10\n"
                                 "[2]\nFileCount=1\nFileName0=Over.ini\nEffectCount=10\n"
                                 "[3]\nFileCount=1\nFileName0=None.ini\nEffectCount=10\n");
    folder.Write("Two.ini", "[Initialize]\nTransformCount=2\n[Transform0]\nPercent=50\nTranslateX=50\n"
                            "[Transform1]\nPercent=50\nOriginalFlag=1\n");
    folder.Write("Over.ini", "[Initialize]\nTransformCount=2\n[Transform0]\nPercent=55\nTranslateX=50\n"
                             "[Transform1]\nPercent=55\nOriginalFlag=1\n");
    folder.Write("None.ini", "[Initialize]\nTranslateY=-5\n");
    const struct {
        int effect;
        std::vector<int> segments;
        double peakX; // where the first segment ends
        int peakFrame;
    } cases[] = {{1, {5, 5}, 2050, 5}, {2, {6, 4}, 2050, 6}};
    for (const auto& c : cases) {
        CEffectInf info(CEffectInf::Entrance, c.effect);
        CEffectBuilder builder(fixture.movie.get(), &bundle, &info, folder.Path());
        builder.ReadSettings();
        builder.AdjustLastSegment(builder.CountTransformFrames(0));
        EXPECT_EQ(builder.SegmentFrames(), c.segments) << c.effect;
        auto shape = WithEffect(fixture.Shape(), CEffectInf::Entrance, c.effect);
        EXPECT_EQ(Build(*shape), 10);
        EXPECT_NEAR(At(Layer(0), c.peakFrame).m_positionX, c.peakX, 1e-9);
        EXPECT_NEAR(At(Layer(0), 10).m_positionX, 2000, 1e-9);
    }
    // A file without transforms holds its start state.
    auto held = WithEffect(fixture.Shape(), CEffectInf::Entrance, 3);
    EXPECT_EQ(Build(*held), 10);
    for (int f = 1; f <= 10; ++f)
        EXPECT_DOUBLE_EQ(At(Layer(0), f).m_positionY, 1995);
}

TEST_F(EffectBuilderTest, PiecesStartOneIntervalApart) {
    // Three members, eight frames each, two frames apart: 8 + 2 × 2 frames.
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Move.ini\nEffectCount=8\nInterval=4\n");
    folder.Write("Move.ini", MoveRight(70));
    auto group = WithEffect(fixture.Group(3), CEffectInf::Entrance, 1);
    ASSERT_EQ(Build(*group), 12);
    const CLayer& layer = Layer(0);
    ASSERT_EQ(layer.GetFrameCount(), 12);
    // Frames list the pieces newest first: c (the third member, at 2100), b, a (at 1900).
    for (int f = 1; f <= 5; ++f)
        EXPECT_DOUBLE_EQ(At(layer, f, 0).m_positionX, 2100) << f;
    EXPECT_DOUBLE_EQ(At(layer, 6, 0).m_positionX, 2110);
    EXPECT_DOUBLE_EQ(At(layer, 12, 0).m_positionX, 2170);
    for (int f = 8; f <= 12; ++f)
        EXPECT_DOUBLE_EQ(At(layer, f, 2).m_positionX, 1970) << f;
    EXPECT_DOUBLE_EQ(At(layer, 7, 2).m_positionX, 1960);
}

TEST_F(EffectBuilderTest, PieceFramesFitTheRequestedTotal) {
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Move.ini\nEffectCount=20\nInterval=4\n");
    folder.Write("Move.ini", MoveRight(10));
    const struct { int requested, frames, interval; } cases[] = {{0, 20, 2}, {30, 22, 2}, {6, 2, 1}, {1, 1, 0}};
    for (const auto& c : cases) {
        CEffectInf info(CEffectInf::Entrance, 1);
        CEffectBuilder builder(fixture.movie.get(), &bundle, &info, folder.Path());
        builder.ReadSettings();
        EXPECT_EQ(builder.Interval(), 2);
        if (c.requested != 0)
            builder.SetFrames(c.requested);
        builder.FitPieceFrames(5, c.requested);
        EXPECT_EQ(builder.Frames(), c.frames) << c.requested;
        EXPECT_EQ(builder.Interval(), c.interval) << c.requested;
        // The text of five letters spans the requested frames.
        auto text = WithEffect(fixture.Text("HELLO"), CEffectInf::Entrance, 1, c.requested);
        EXPECT_EQ(Build(*text), c.requested ? c.requested : 28);
        EXPECT_EQ(Layer(0).GetFrame(1)->CountInstances(), 5);
    }
}

TEST_F(EffectBuilderTest, TextsBreakIntoGlyphsAndGroupsIntoMembers) {
    CEffectInf info(CEffectInf::Entrance, 1);
    CEffectBuilder builder(fixture.movie.get(), &bundle, &info, folder.Path());
    InstanceList pieces;
    auto text = fixture.Text("A B");
    NormalizeInstance(*text);
    // Three runs, of which the space gives no piece.
    EXPECT_EQ(builder.BreakApart(*text, pieces), 3);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_LT(pieces[0]->m_positionX, pieces[1]->m_positionX);
    for (const auto& piece : pieces) {
        const CShapeElement* glyph = bundle.FindShape(piece->FirstElementId());
        ASSERT_NE(glyph, nullptr);
        EXPECT_FALSE(glyph->m_regions.empty());
        // The glyph shape is centred on the piece's position.
        EXPECT_NEAR(glyph->m_left, -glyph->m_right, 1e-9);
    }
    pieces.clear();
    auto group = fixture.Group(3);
    NormalizeInstance(*group);
    EXPECT_EQ(builder.BreakApart(*group, pieces), 3);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_DOUBLE_EQ(pieces[0]->m_positionX, 1900);
    EXPECT_DOUBLE_EQ(pieces[2]->m_positionX, 2100);
    pieces.clear();
    auto shape = fixture.Shape();
    EXPECT_EQ(builder.BreakApart(*shape, pieces), 0);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(EffectBuilderTest, TypewriterShowsALetterPerInterval) {
    folder.Write("Entrance.ini", "[7]\nFileCount=0\nEffectCount=0\nInterval=6\n");
    auto text = WithEffect(fixture.Text("TYPE"), CEffectInf::Entrance, 7);
    ASSERT_EQ(Build(*text), 15);
    const CLayer& layer = Layer(0);
    for (int f = 1; f <= 15; ++f) {
        const CFrame& frame = *layer.GetFrame(f);
        const bool typing = f <= 12;
        ASSERT_EQ(frame.CountInstances(), typing ? 5 : 4) << f;
        // The cursor in front while typing; letter 2 (from 0) shows from frame 10 on.
        const CInstance& letter2 = *frame.m_instances[size_t(typing ? 2 : 1)];
        EXPECT_EQ(letter2.m_colour->m_alphaMultiply, f <= 9 ? 0 : 100) << f;
    }
    // The cursor steps from letter to letter.
    EXPECT_LT(At(layer, 1).m_positionX, At(layer, 4).m_positionX);
    EXPECT_LT(At(layer, 4).m_positionX, At(layer, 7).m_positionX);
    EXPECT_EQ(bundle.m_shapes.size(), 5u); // four glyphs and the cursor
}

TEST_F(EffectBuilderTest, EchoTrailsFadingCopies) {
    folder.Write("Showing.ini", "[14]\nFileCount=1\nFileName0=Move.ini\nEffectCount=30\nInterval=8\n");
    folder.Write("Move.ini", MoveRight(90));
    auto shape = WithEffect(fixture.Shape(), CEffectInf::Showing, 14);
    ASSERT_EQ(Build(*shape), 30);
    // Each copy runs 10 frames, copy c from frame 4c + 1 on: the newest copy is at the head.
    const CLayer& layer = Layer(0);
    ASSERT_EQ(layer.GetFrame(1)->CountInstances(), 6);
    EXPECT_EQ(At(layer, 1, 0).m_colour->m_alphaMultiply, 0);         // copy 5 waits
    EXPECT_EQ(At(layer, 21, 0).m_colour->m_alphaMultiply, 100 - 83); // copy 5 starts, its alpha lowered
    EXPECT_DOUBLE_EQ(At(layer, 21, 0).m_positionX, 2000);
    EXPECT_DOUBLE_EQ(At(layer, 10, 5).m_positionX, 2090); // copy 0 ends after 10 frames
    EXPECT_DOUBLE_EQ(At(layer, 30, 5).m_positionX, 2090);
    EXPECT_EQ(At(layer, 30, 5).m_colour->m_alphaMultiply, 100);
}

TEST_F(EffectBuilderTest, WholeObjectShowingsOfABrokenApartTextKeepTheirFrames) {
    // Echo, pass wipe, shine and rainbow sweep animate copies or masks of the whole text: its letters as
    // pieces would only shorten the frames (12 less four intervals of 2).
    folder.Write("Showing.ini", "[14]\nFileCount=1\nFileName0=Move.ini\nEffectCount=20\nInterval=2\n"
                                "[15]\nEffectCount=20\nInterval=2\n[16]\nEffectCount=20\nInterval=2\n"
                                "[17]\nEffectCount=20\nInterval=2\n");
    folder.Write("Move.ini", MoveRight(10));
    const struct {
        int effect, requested, frames;
    } cases[] = {
        {14, 12, 12}, {14, 0, 20}, // the copies' stagger fits into the frames
        {15, 12, 12}, {15, 0, 20}, {16, 12, 12}, {17, 12, 12}, {17, 0, 20},
    };
    for (const auto& c : cases) {
        auto text = WithEffect(fixture.Text("HELLO"), CEffectInf::Showing, c.effect, c.requested);
        ASSERT_TRUE(text->m_effects[0].m_params.m_breakApart);
        EXPECT_EQ(Build(*text), c.frames) << c.effect << " " << c.requested;
        EXPECT_EQ(ClipFrames(&Clip()), c.frames) << c.effect << " " << c.requested;
        // Some layer shows the text itself, not its glyphs.
        bool whole = false;
        for (const auto& layer : Clip().m_layers)
            for (const auto& instance : layer->GetFrame(1)->m_instances)
                whole = whole || instance->FirstKind() == ElementKind::Text;
        EXPECT_TRUE(whole) << c.effect;
    }
}

TEST_F(EffectBuilderTest, BoardScriptHandsTheUnitsToTheFrameScript) {
    folder.Write("Entrance.ini", "[18]\nFileCount=1\nFileName0=Board.as\nEffectCount=12\n"
                                 "[19]\nFileCount=1\nFileName0=Missing.as\nEffectCount=12\n");
    folder.Write("Board.as", "// units\n");
    auto shape = WithEffect(fixture.Shape(2000, 2000, 100, 25), CEffectInf::Entrance, 18);
    ASSERT_EQ(Build(*shape), 12);
    EXPECT_EQ(Layer(0).m_kind, LayerKind::Mask);
    EXPECT_EQ(Layer(1).m_kind, LayerKind::Masked);
    const CInstance& board = At(Layer(0), 1);
    const CTimeline* boardClip = bundle.FindTimeline(TimelineKind::MovieClip, board.FirstElementId());
    ASSERT_NE(boardClip, nullptr);
    const CFrame& frame = *boardClip->m_layers.front()->GetFrame(1);
    EXPECT_EQ(frame.m_script, "count = 10;boardUnitWidth = 40.000000;boardUnitHeight = 10.000000;// units\n");
    ASSERT_EQ(frame.CountInstances(), 1);
    EXPECT_EQ(frame.m_instances[0]->InstanceName(), "boardUnit");
    EXPECT_TRUE(board.InstanceName().empty());
    // Without its script the object is shown as it is.
    auto plain = WithEffect(fixture.Shape(), CEffectInf::Entrance, 19);
    ASSERT_EQ(Build(*plain), 12);
    EXPECT_EQ(Clip().m_layers.size(), 1u);
    EXPECT_EQ(Layer(0).m_kind, LayerKind::Normal);
    EXPECT_EQ(At(Layer(0), 12).FirstKind(), ElementKind::Shape);
}

// The first state of the clip a mask layer shows, following clips of clips down to a shape.
const CInstance* MaskState(const CSymbolBundle& bundle, const CInstance& shown) {
    const CInstance* state = &shown;
    while (state && state->FirstKind() == ElementKind::MovieClip) {
        const CTimeline* clip = bundle.FindTimeline(TimelineKind::MovieClip, state->FirstElementId());
        if (!clip || clip->m_layers.front()->m_frames.empty())
            return nullptr;
        state = clip->m_layers.front()->m_frames.front()->m_instances.front().get();
    }
    return state;
}

TEST_F(EffectBuilderTest, MaskRecipesOfOneFrame) {
    folder.Write("Entrance.ini", "[15]\nEffectCount=1\n[16]\nEffectCount=1\n");
    folder.Write("Export.ini", "[12]\nEffectCount=1\n[13]\nEffectCount=1\n");
    const struct {
        int category, effect;
        double scaleY; // of the mask's shape
    } cases[] = {
        {1, 15, 1.0},  // blinds entering: the full strips
        {1, 16, 1.0},  // iris: the full circle
        {3, 13, 1.0},  // iris leaving: the full circle too
        {3, 12, 0.01}, // blinds leaving: the strips closed
    };
    for (const auto& c : cases) {
        auto shape = WithEffect(fixture.Shape(), c.category, c.effect);
        ASSERT_EQ(Build(*shape), 1);
        const CInstance* state = MaskState(bundle, At(Layer(0), 1));
        ASSERT_NE(state, nullptr);
        ASSERT_EQ(state->FirstKind(), ElementKind::Shape) << c.effect;
        EXPECT_DOUBLE_EQ(state->m_scaleY, c.scaleY) << c.category << " " << c.effect;
    }
}

TEST_F(EffectBuilderTest, RevealsFitTheirStaggerIntoTheRequestedFrames) {
    // Dots of a 100 × 50 shape: a quarter of its height apart, 8 columns after the first.
    folder.Write("Entrance.ini", "[13]\nFileCount=1\nFileName0=Grow.ini\nEffectCount=8\nInterval=2\n"
                                 "[17]\nEffectCount=8\nInterval=2\n");
    folder.Write("Grow.ini", "[Initialize]\nTransformCount=1\nScaleX=-0.9\nScaleY=-0.9\n"
                             "[Transform0]\nPercent=100\nOriginalFlag=1\n");
    const struct {
        int effect, requested, frames, columnsInLastFrame;
    } cases[] = {
        {13, 0, 16, 9},                 // 8 frames of a dot and a column every frame
        {13, 12, 12, 9}, {13, 5, 5, 9}, // too short for the stagger: every column at once
        {17, 0, 17, 0},                 // 8 frames of a strip and a strip every frame
        {17, 5, 5, 0},
    };
    for (const auto& c : cases) {
        auto shape = WithEffect(fixture.Shape(), CEffectInf::Entrance, c.effect, c.requested);
        EXPECT_EQ(Build(*shape), c.frames) << c.effect << " " << c.requested;
        EXPECT_EQ(ClipFrames(&Clip()), c.frames);
        if (c.columnsInLastFrame) {
            EXPECT_EQ(Layer(1).GetFrame(c.frames)->CountInstances(), c.columnsInLastFrame);
        }
    }
}

TEST_F(EffectBuilderTest, APathGivesThePositionsOverTheEntrysFrames) {
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Move.ini\nEffectCount=24\n");
    folder.Write("Move.ini", MoveRight(500));
    const auto line = StraightPath({0, 0}, {0, 90});
    for (bool text : {false, true}) {
        auto instance = WithEffect(text ? fixture.Text("AB") : fixture.Shape(), CEffectInf::Entrance, 1, 0, 5);
        instance->m_effects[0].m_endFrame = 14;
        instance->m_effects[0].m_shape = line->Clone();
        ASSERT_EQ(Build(*instance), 10);
        EXPECT_EQ(instance->m_effects[0].m_endFrame, 14);
        const CLayer& layer = Layer(0);
        ASSERT_EQ(layer.GetFrameCount(), 10);
        const double first = At(layer, 1).m_positionY, last = At(layer, 10).m_positionY;
        EXPECT_NEAR(last - first, 90, 1e-6);
        EXPECT_NEAR(At(layer, 4).m_positionY - first, 30, 1e-6);
        EXPECT_DOUBLE_EQ(At(layer, 10).m_positionX, At(layer, 1).m_positionX);
        EXPECT_EQ(layer.GetFrame(1)->CountInstances(), text ? 2 : 1);
    }
}

TEST_F(EffectBuilderTest, MirroredPairsNegateTheEntrysMoves) {
    folder.Write("Entrance.ini", "[6]\nFileCount=2\nFileName0=FromLeft.ini\nFileName1=FromRight.ini\nEffectCount=10\n");
    const std::string rest = "ColorMultiplyA=-100\n[Transform0]\nPercent=100\nOriginalFlag=1\n";
    folder.Write("FromLeft.ini", "[Initialize]\nTransformCount=1\nInterfaceFlag=1\nTranslateX=-200\n" + rest);
    folder.Write("FromRight.ini", "[Initialize]\nTransformCount=1\nInterfaceFlag=1\nTranslateX=200\n" + rest);
    const struct {
        int moveX;
        double first, second;
    } cases[] = {{2881, 1800, 2200}, {60, 2060, 1940}};
    for (const auto& c : cases) {
        auto shape = WithEffect(fixture.Shape(), CEffectInf::Entrance, 6);
        shape->m_effects[0].m_params.m_moveX = c.moveX;
        ASSERT_EQ(Build(*shape), 10);
        ASSERT_EQ(Clip().m_layers.size(), 2u);
        EXPECT_DOUBLE_EQ(At(Layer(0), 1).m_positionX, c.first);
        EXPECT_DOUBLE_EQ(At(Layer(1), 1).m_positionX, c.second);
        EXPECT_DOUBLE_EQ(At(Layer(1), 10).m_positionX, 2000);
        EXPECT_EQ(At(Layer(1), 1).m_colour->m_alphaMultiply, 0);
    }
}

TEST_F(EffectBuilderTest, TheEntrysOptionsDriveTheBuild) {
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Move.ini\nEffectCount=6\nInterval=4\n");
    folder.Write("Move.ini", MoveRight(10));
    auto text = WithEffect(fixture.Text("HI"), CEffectInf::Entrance, 1);
    CEffectInf& info = text->m_effects[0].m_params;
    info.m_loop = false;
    info.m_breakApart = false;
    ASSERT_EQ(Build(*text), 6);
    EXPECT_EQ(Layer(0).GetFrame(6)->m_script, "stop();");
    EXPECT_TRUE(Layer(0).GetFrame(5)->m_script.empty());
    EXPECT_EQ(At(Layer(0), 1).FirstKind(), ElementKind::Text); // the whole text, not its letters

    // A border and a custom fill on the glyphs; the built count was written back and is asked again.
    EXPECT_EQ(info.m_frameCount, 6);
    info.m_breakApart = true;
    info.m_addBorder = true;
    info.m_borderWidth = 2;
    info.m_borderColour = 0x0000FF;
    info.m_customFill = true;
    info.m_fillType = 1;
    info.m_fillColour = 0x00FF00;
    ASSERT_EQ(Build(*text), 6);
    EXPECT_EQ(Layer(0).GetFrame(1)->CountInstances(), 2);
    const CShapeElement* glyph = bundle.FindShape(At(Layer(0), 1).FirstElementId());
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(bundle.FindLineStyle(glyph->m_lineStyleId)->m_width, 2.0f);
    EXPECT_EQ(bundle.FindLineStyle(glyph->m_lineStyleId)->m_colour, 0x640000FFu);
    EXPECT_EQ(bundle.FindFillStyle(glyph->m_fillStyleId)->m_colour, 0x6400FF00u);
}

TEST_F(EffectBuilderTest, DefaultsTakeOnlyTheFlaggedKeys) {
    folder.Write("Entrance.ini", "[5]\nMoveEaseFlag=0\nMoveEase=40\nScaleEaseFlag=1\nScaleEase=-30\n"
                                 "RotateTimesFlag=1\nSkewxAngleFlag=1\nSkewxAngle=12\n");
    const struct {
        int category;
        int moveEase, scaleEase, rotateTimes, skewX;
    } cases[] = {{1, 101, -30, 0, 12}, {0, 101, 101, -1, 181}, {4, 101, 101, -1, 181}};
    for (const auto& c : cases) {
        CEffectInf info(c.category, 5);
        EXPECT_EQ(FillDefaultEffectInf(folder.Path(), &info), 0);
        EXPECT_EQ(info.m_moveEase, c.moveEase);
        EXPECT_EQ(info.m_scaleEase, c.scaleEase);
        EXPECT_EQ(info.m_rotateTimes, c.rotateTimes); // a flag without its key gives 0
        EXPECT_EQ(info.m_skewXAngle, c.skewX);
    }
}

TEST_F(EffectBuilderTest, SymbolListsHoldTheNormalisedPieces) {
    std::vector<CInstance*> list;
    auto shape = WithEffect(fixture.Shape(), CEffectInf::Entrance, 1);
    CollectEffectSymbols(fixture.movie.get(), shape.get(), &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->m_positionX, 2000);
    EXPECT_EQ(list[0]->m_positionY, 2000);
    EXPECT_EQ(list[0]->m_scaleX, 1);
    EXPECT_EQ(list[0]->m_b, 0);
    EXPECT_EQ(list[0]->m_colour->m_alphaMultiply, 100);
    EXPECT_EQ(list[0]->m_colour->m_redAdd, 0);
    EXPECT_TRUE(list[0]->m_effects.empty());
    FreeEffectSymbols(&list);
    EXPECT_TRUE(list.empty());

    auto text = WithEffect(fixture.Text("OK"), CEffectInf::Entrance, 1);
    text->m_effects[0].m_params.m_breakApart = false;
    CollectEffectSymbols(fixture.movie.get(), text.get(), &list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->FirstKind(), ElementKind::Text);
    FreeEffectSymbols(&list);

    text->m_effects[0].m_params.m_breakApart = true;
    CollectEffectSymbols(fixture.movie.get(), text.get(), &list);
    EXPECT_EQ(list.size(), 2u);
    FreeEffectSymbols(&list);

    // A text of spaces leaves nothing; an instance without effects is not looked at.
    auto spaces = WithEffect(fixture.Text("  "), CEffectInf::Entrance, 1);
    CollectEffectSymbols(fixture.movie.get(), spaces.get(), &list);
    EXPECT_TRUE(list.empty());
    auto bare = fixture.Shape();
    CollectEffectSymbols(fixture.movie.get(), bare.get(), &list);
    EXPECT_TRUE(list.empty());
    FreeEffectSymbols(&list);
    FreeEffectSymbols(nullptr);
}

TEST_F(EffectBuilderTest, ObjectsWithNothingToAnimateGiveAnEmptyClip) {
    folder.Write("Entrance.ini", "[1]\nFileCount=1\nFileName0=Move.ini\nEffectCount=9\n");
    folder.Write("Move.ini", MoveRight(10));
    auto sound = WithEffect(std::make_unique<CInstance>(), CEffectInf::Entrance, 1);
    sound->m_refs.emplace_back(ElementKind::Sound, 1);
    EXPECT_EQ(Build(*sound), 9); // the configured frames
    EXPECT_EQ(ClipFrames(&Clip()), 0);
    auto spaces = WithEffect(fixture.Text("   "), CEffectInf::Entrance, 1);
    EXPECT_EQ(Build(*spaces), 9);
    EXPECT_EQ(ClipFrames(&Clip()), 0);
    // An entry index the instance lacks makes nothing at all.
    EXPECT_EQ(CreateEffectFromFolder(folder.Path(), fixture.movie.get(), sound.get(), &bundle, 1), 0);
    EXPECT_EQ(CreateEffectFromFolder(folder.Path(), fixture.movie.get(), sound.get(), nullptr, 0), 0);
}

} // namespace
