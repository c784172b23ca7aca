/*
 * Fills an editor movie model with layers, keyframes and placed elements, runs CMovieBuilder over
 * it, and checks the SWF movie data that comes out. The model has to be complete before the build,
 * because the checks read the builder's result and not the model. Placements in that result refer
 * to symbols by an id that counts from 1, so a check often goes from a scene's layer and frame to
 * a placement, and from there to its symbol. Positions are given in pixels and come out in twips,
 * twenty to the pixel. Some tests go on to write a SWF file and compare its bytes or read it back.
 */
#include "editor/document/builder/movie_builder.h"

#include "editor/document/builder/tests/fixture_projects.h"
#include "platform/tests/temp_folder.h"
#include "swf/swf_file_reader.h"
#include "swf/tags/shape_tags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

namespace {

using build_fixtures::FixtureMovie;
using build_fixtures::Rgb;
using SWFMovieData::CMovieClip;
using SWFMovieData::CShape;
using SWFMovieData::FrameRecord;
using SWFMovieData::LayerRecord;

// Holds one model and the builder last run on it. Tests that need build options, several builders
// or a fresh model make their own local ones instead.
class MovieBuilderTest : public ::testing::Test {
protected:
    // Replaces the builder on each call, so a test can change the model and build again from a
    // clean start. SceneClip, Symbol and ShapeSymbol read from this builder and need Build to have
    // run first.
    SWFMovieData::CMovie& Build() {
        builder = std::make_unique<CMovieBuilder>(&fixture.Movie(), nullptr);
        return *builder->BuildMovie();
    }
    CMovieClip& SceneClip(size_t i = 0) { return *builder->GetResult()->m_scenes.at(i); }
    // Ids start at 1 and the list at 0, hence the subtraction. An id of 0 turns into a huge index,
    // which at() refuses with an exception, so a placement without a symbol fails the test.
    SWFMovieData::CSymbol& Symbol(int id) { return *builder->GetResult()->m_property->m_symbols.at(size_t(id - 1)); }
    // The cast is to a reference, so a symbol of another kind throws std::bad_cast rather than
    // giving null.
    CShape& ShapeSymbol(int id) { return dynamic_cast<CShape&>(Symbol(id)); }
    // Gives the id of a 20 by 10 pixel shape centred on its origin, which is why its corners come
    // out at 200 and 100 twips either side of zero.
    int32_t RedBox() { return fixture.RectShape(20, 10, fixture.SolidFill(Rgb(255, 0, 0))); }

    // Declared before the builder, which is given a pointer to this fixture's movie: members are
    // destroyed in reverse order, so the model outlives the builder.
    FixtureMovie fixture{200, 100};
    std::unique_ptr<CMovieBuilder> builder;
};

TEST_F(MovieBuilderTest, MovieSettingsAndVersionRule) {
    CMovieModel& movie = fixture.Movie();
    movie.m_background = int32_t(Rgb(1, 2, 3));
    movie.m_frameRate = 24.5f;
    movie.m_jpegQuality = 60;
    movie.m_compress = 1;
    // Versions 6 and 7 are written as stored, while one below or above that range, here 5 and 8,
    // is written as 7.
    for (auto [stored, written] : {std::pair{6, 6}, {7, 7}, {8, 7}, {5, 7}}) {
        movie.m_swfVersion = stored;
        const auto& property = *Build().m_property;
        EXPECT_EQ(property.m_version, written) << stored;
        // The stage is 200 by 100 pixels, and 200 × 20 = 4000 twips.
        EXPECT_EQ(property.m_width, 4000);
        EXPECT_EQ(property.m_height, 2000);
        EXPECT_EQ(property.m_background, Rgb(1, 2, 3));
        EXPECT_EQ(property.m_frameRate, 24.5f);
        EXPECT_EQ(property.m_jpegQuality, 60);
        EXPECT_EQ(property.m_compress, 1);
    }
    // A preview keeps the version as stored and has a white background and the given size.
    movie.m_swfVersion = 8;
    // This instance stands on its own, in no frame of the movie; the preview is built from it
    // directly.
    CInstance instance;
    instance.m_refs.emplace_back(ElementKind::Shape, RedBox());
    CMovieBuilder preview(&movie, nullptr);
    // The size passed in replaces the stage's: 30 × 20 = 600 and 40 × 20 = 800 twips.
    const auto& property = *preview.BuildPreview(&instance, 30, 40)->m_property;
    EXPECT_EQ(property.m_version, 8);
    EXPECT_EQ(property.m_background, 0xFFFFFFu);
    EXPECT_EQ(property.m_width, 600);
    EXPECT_EQ(property.m_height, 800);
    EXPECT_EQ(preview.GetResult()->m_scenes.size(), 1u);
    EXPECT_EQ(instance.m_refs.size(), 1u) << "the caller keeps its instance";
}

TEST_F(MovieBuilderTest, LayersAreOrderedBottomFirstWithMasksBelowTheirMaskedLayers) {
    CTimeline* scene = fixture.Scene();
    const int32_t box = RedBox();
    // The first layer of the list is the top of the editor's list: after these A, B, C, D top to bottom,
    // then the layers that must be missing.
    struct Row {
        const char* name;
        LayerKind kind;
        bool excluded;
    };
    // Rows are added from the bottom up, so the last one, A, ends on top. A is the mask, with B
    // and C as its masked layers beneath it.
    const Row rows[] = {{"D", LayerKind::Normal, false},      {"Guide", LayerKind::Guide, false},
                        {"Folder", LayerKind::Folder, false}, {"Effect", LayerKind::Effect, false},
                        {"Hidden", LayerKind::Normal, true},  {"C", LayerKind::Masked, false},
                        {"B", LayerKind::Masked, false},      {"A", LayerKind::Mask, false}};
    // The layer the scene starts with lies under all the added ones. A guided layer is expected to
    // come out with the same flags as a normal one, although the guide layer itself is dropped.
    fixture.Layer(scene)->m_name = "Guided";
    fixture.Layer(scene)->m_kind = LayerKind::Guided;
    for (const Row& row : rows) {
        CLayer* layer = fixture.AddLayer(scene, row.kind, row.name);
        layer->m_excluded = row.excluded;
        // Each added layer gets a shape, so one that is missing from the result was dropped for
        // its kind or its excluded flag and not for being empty.
        fixture.Place(scene, layer->GetFrame(1), ElementKind::Shape, box, 10, 10);
    }
    Build();
    std::vector<std::pair<std::string, int32_t>> order;
    for (const auto& record : SceneClip().m_layers)
        order.emplace_back(record->name, record->flags);
    // The order is bottom first, except that mask A moves ahead of the layers it covers: C and B
    // follow it, still bottom first. Normal and guided layers have flags 1, masked layers 9 and
    // the mask 25.
    const std::vector<std::pair<std::string, int32_t>> expected{{"Guided", 1}, {"D", 1}, {"A", 25}, {"C", 9}, {"B", 9}};
    EXPECT_EQ(order, expected);
}

TEST_F(MovieBuilderTest, TweenedFramesGetRecordsAndStaticSpansDoNot) {
    CTimeline* scene = fixture.Scene();
    CLayer* layer = fixture.Layer(scene);
    const int32_t box = RedBox();
    CFrame* first = layer->GetFrame(1);
    first->m_label = "start";
    fixture.Place(scene, first, ElementKind::Shape, box, 0, 0);
    // Frame 10 closes the tween, 90 pixels to the right of where frame 1 starts it.
    fixture.Place(scene, fixture.Keyframe(layer, 10), ElementKind::Shape, box, 90, 0);
    // The tween's end keyframe starts its own static span up to frame 20.
    fixture.Extend(layer, 20);
    fixture.Place(scene, fixture.Keyframe(layer, 11), ElementKind::Shape, box, 50, 50);
    layer->GetFrame(11)->m_label = "rest";
    fixture.Extend(layer, 20);
    // The tween is set on the keyframe at frame 1 once both its ends exist; the keyframes at 10
    // and 11 are left without one.
    fixture.Tween(layer, 1);
    ASSERT_EQ(layer->GetFrameCount(), 20);

    Build();
    const LayerRecord& record = *SceneClip().m_layers.at(0);
    // The layer's length counts frames, not records, so it stays 20 although fewer records are
    // stored.
    EXPECT_EQ(record.frameCount, 20);
    // Frames 1 to 10 have a record each because the tween moves the box, and the still span from
    // 11 to 20 needs a single one: 10 + 1 = 11.
    ASSERT_EQ(record.frames.size(), 11u);
    for (int n = 1; n <= 10; ++n) {
        const FrameRecord& frame = *record.frames[size_t(n - 1)];
        EXPECT_EQ(frame.startFrame, n);
        // The two ends of the tween are real keyframes; frames 2 to 9 are the ones worked out in
        // between.
        EXPECT_EQ(frame.tweenKind, n == 1 || n == 10 ? FrameRecord::kKeyframe : FrameRecord::kMotionTween) << n;
        // The label belongs to the keyframe alone and must not be repeated on the frames tweened
        // from it.
        EXPECT_EQ(frame.label, n == 1 ? "start" : "") << n;
        ASSERT_EQ(frame.placements.size(), 1u);
        // The box moves from x 0 to 90 stage pixels: 1,800 twips in nine steps.
        EXPECT_NEAR(frame.placements[0]->matrix->translateX, 200.0 * (n - 1), 1.0) << n;
    }
    EXPECT_EQ(record.frames[10]->startFrame, 11);
    EXPECT_EQ(record.frames[10]->label, "rest");
    // Every placement of the same shape refers to one character.
    EXPECT_EQ(builder->GetResult()->m_property->m_symbols.size(), 1u);
}

TEST_F(MovieBuilderTest, PlacementsCarryMatrixColourAndNamesByKind) {
    CTimeline* scene = fixture.Scene();
    CFrame* frame = fixture.Layer(scene)->GetFrame(1);
    const int32_t box = RedBox();
    CInstance* plain = fixture.Place(scene, frame, ElementKind::Shape, box, 10, 20);
    plain->m_scaleX = 2;
    plain->m_scaleY = 3;
    plain->m_a = 0.5;
    plain->m_b = 0.25;
    plain->m_c = -0.125;
    plain->m_d = 0.75;
    plain->m_positionX += 0.07; // 1.4 twips, truncated
    plain->m_colour.Edit().m_redMultiply = 50; // no colour transform while its flag is clear
    // This instance has both a name and an active colour change. The name is what forces a
    // wrapper, since the shape itself is shared with the unnamed placement.
    CInstance* named = fixture.Place(scene, frame, ElementKind::Shape, box, 30, 40);
    named->SetInstanceName("box");
    named->m_colourOn = 1;
    named->m_colour.Edit().m_alphaMultiply = 40;
    named->m_colour.Edit().m_redAdd = -20;
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape, box, 5, 5);
    CInstance* clipInstance = fixture.Place(scene, frame, ElementKind::MovieClip, clip->m_id, 0, 0);
    clipInstance->SetInstanceName("ball");

    Build();
    const auto& placements = SceneClip().m_layers.at(0)->frames.at(0)->placements;
    ASSERT_EQ(placements.size(), 3u);
    // Bottom first: the instance placed first is at the bottom.
    const auto& p0 = *placements[0];
    // The instance's scales are multiplied into its matrix: 2 × 0.5 = 1 and 2 × 0.25 = 0.5 for the
    // first pair, 3 × 0.125 = 0.375 with the sign turned and 3 × 0.75 = 2.25 for the second.
    EXPECT_FLOAT_EQ(p0.matrix->scaleX, 1.0f);
    EXPECT_FLOAT_EQ(p0.matrix->rotateSkew0, 0.5f);
    EXPECT_FLOAT_EQ(p0.matrix->rotateSkew1, 0.375f);
    EXPECT_FLOAT_EQ(p0.matrix->scaleY, 2.25f);
    // 10.07 pixels are 201.4 twips, cut to a whole 201. The comparison is exact, so a fraction
    // left in the result would fail.
    EXPECT_EQ(p0.matrix->translateX, 201.0f);
    EXPECT_EQ(p0.matrix->translateY, 400.0f);
    // The red multiplier was changed on this instance, but the transform is left out altogether
    // rather than written as one that changes nothing.
    EXPECT_FALSE(p0.colorTransform.has_value());
    EXPECT_EQ(p0.instanceName, "");

    // A named shape is placed through a one-frame sprite that holds the shape at its origin.
    const auto& p1 = *placements[1];
    EXPECT_EQ(p1.instanceName, "box");
    ASSERT_TRUE(p1.colorTransform.has_value());
    // Multipliers go from percent to a fraction, 40 to 0.4, while added amounts keep their value,
    // as the -20 below shows.
    EXPECT_FLOAT_EQ(p1.colorTransform->alphaMultiplier, 0.4f);
    EXPECT_FLOAT_EQ(p1.colorTransform->redMultiplier, 1.0f);
    EXPECT_EQ(p1.colorTransform->redAdd, -20.0f);
    auto& wrapper = dynamic_cast<CMovieClip&>(Symbol(p1.symbolIndex));
    EXPECT_TRUE(wrapper.m_isSprite);
    ASSERT_EQ(wrapper.m_layers.size(), 1u);
    const auto& inner = *wrapper.m_layers[0]->frames.at(0)->placements.at(0);
    // The wrapper holds the same character as the unnamed placement, so naming an instance does
    // not encode its shape a second time.
    EXPECT_EQ(inner.symbolIndex, p0.symbolIndex);
    // Position, name and colour stay on the outer placement. Repeating them inside the wrapper
    // would apply them twice.
    EXPECT_EQ(inner.matrix->translateX, 0.0f);
    EXPECT_EQ(inner.instanceName, "");
    EXPECT_FALSE(inner.colorTransform.has_value());

    // A movie clip's placements are relative to its origin, and the clip comes after its shape.
    const auto& p2 = *placements[2];
    EXPECT_EQ(p2.instanceName, "ball");
    auto& clipSymbol = dynamic_cast<CMovieClip&>(Symbol(p2.symbolIndex));
    EXPECT_EQ(clipSymbol.m_name, "Clip");
    const auto& clipPlacement = *clipSymbol.m_layers.at(0)->frames.at(0)->placements.at(0);
    EXPECT_EQ(clipPlacement.matrix->translateX, 100.0f);
    // A SWF player has to meet a character's definition before anything that places it, so the
    // inner shape needs the lower id.
    EXPECT_LT(clipPlacement.symbolIndex, p2.symbolIndex);
}

TEST_F(MovieBuilderTest, SharedSymbolsAreBuiltOnceAndEmptyScenesStayEmpty) {
    const int32_t box = RedBox();
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape, box, 0, 0);
    for (int i = 0; i < 3; ++i) {
        CTimeline* scene = i == 0 ? fixture.Scene() : fixture.AddScene();
        fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Shape, box, 0, 0);
        fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::MovieClip, clip->m_id, 0, 0);
    }
    CTimeline* empty = fixture.AddScene("Empty");
    // Without its layers the scene has nothing to build, yet it must still appear in the result
    // under its own name.
    empty->m_layers.clear();
    Build();
    ASSERT_EQ(builder->GetResult()->m_scenes.size(), 4u);
    // Three scenes place the shape and the clip, and the clip places the shape again: seven
    // placements in all, but two characters.
    EXPECT_EQ(builder->GetResult()->m_property->m_symbols.size(), 2u);
    for (size_t i = 0; i < 3; ++i) {
        const auto& placements = SceneClip(i).m_layers.at(0)->frames.at(0)->placements;
        // The ids are the same in each scene because the later ones reuse what the first one
        // built. The shape is placed first and is also needed by the clip, so it gets id 1.
        EXPECT_EQ(placements.at(0)->symbolIndex, 1);
        EXPECT_EQ(placements.at(1)->symbolIndex, 2);
    }
    EXPECT_EQ(SceneClip(3).m_name, "Empty");
    EXPECT_TRUE(SceneClip(3).m_layers.empty());
    // The three depths must be back at zero when the build ends, also after going into a clip from
    // several scenes.
    EXPECT_EQ(builder->TimelineDepth() + builder->LayerDepth() + builder->FrameDepth(), 0u);
}

// A build whose movie goes afterwards lets each shape's outline go once encoded: the same file, shapes
// placed many times built once, and no shape left holding its regions.
TEST_F(MovieBuilderTest, ReleasingBuiltShapesWritesTheSameFile) {
    TempFolderForTest folder;
    // The box is placed both inside the clip and on the scene, so it is asked for again after its
    // outline may have been released. The second placement has to find the built character and not
    // the emptied shape.
    const int32_t box = RedBox();
    const int32_t other = fixture.RectShape(5, 5, fixture.SolidFill(Rgb(0, 0, 255)));
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "Clip");
    fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape, box, 0, 0);
    fixture.Place(clip, fixture.Layer(clip)->GetFrame(1), ElementKind::Shape, other, 10, 0);
    CTimeline* scene = fixture.Scene();
    fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Shape, box, 0, 0);
    fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::MovieClip, clip->m_id, 0, 0);
    fixture.Extend(fixture.Layer(scene), 3);
    // Builds with or without releasing, writes the file and returns its bytes. The checks inside
    // are EXPECT because GoogleTest's ASSERT macros return without a value, which a function that
    // returns a string cannot do.
    const auto write = [&](bool release, const char* name) {
        MovieBuildOptions options;
        options.releaseBuiltShapes = release;
        CMovieBuilder built(&fixture.Movie(), nullptr, options);
        EXPECT_NE(built.BuildMovie(), nullptr);
        // The two shapes and the clip, whichever way the build is run.
        EXPECT_EQ(built.GetResult()->m_property->m_symbols.size(), 3u);
        const auto path = folder.Path() / name;
        EXPECT_EQ(built.WriteSwf(path.string()), 1);
        // Binary mode keeps the bytes as written; text mode could translate line ends on some
        // platforms and hide or create differences.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // This build has to come first. The releasing one empties the regions in the shared model, and
    // a later build would have no outlines left to encode.
    const std::string kept = write(false, "kept.swf");
    for (const auto& shape : fixture.Movie().m_shapes)
        ASSERT_FALSE(shape->m_regions.empty());
    const std::string released = write(true, "released.swf");
    // An unreadable file also gives an empty string, and two empty strings would compare as equal,
    // so the content is checked for being there at all.
    EXPECT_FALSE(kept.empty());
    EXPECT_EQ(released, kept);
    for (const auto& shape : fixture.Movie().m_shapes)
        EXPECT_TRUE(shape->m_regions.empty()) << shape->m_id;
}

TEST_F(MovieBuilderTest, ExportedItemsThatNothingPlacesAreBuilt) {
    CMovieModel& movie = fixture.Movie();
    CTimeline* exportedClip = fixture.Symbol(TimelineKind::MovieClip, "Exported");
    CTimeline* graphic = fixture.Symbol(TimelineKind::Graphic, "Graphic");
    CTimeline* importedClip = fixture.Symbol(TimelineKind::MovieClip, "Imported");
    movie.FindLibraryItemOf(ElementKind::MovieClip, exportedClip->m_id)
        ->m_linkage.Edit().Set(CLinkage::Export, "ball", "", "", 1);
    movie.FindLibraryItemOf(ElementKind::Graphic, graphic->m_id)->m_linkage.Edit().Set(CLinkage::Export, "g", "", "", 1);
    movie.FindLibraryItemOf(ElementKind::MovieClip, importedClip->m_id)
        ->m_linkage.Edit().Set(CLinkage::Import, "imp", "lib.swf", "", 1);
    // No shape uses this picture; its export linkage is the one reason for it to be built.
    const int32_t picture = fixture.Picture(4, 4, 0xFF0000FF, 0xFF00FF00);
    movie.FindImage(picture)->m_linkage.Set(CLinkage::Export, "pic", "", "", 0);
    Build();
    std::vector<std::string> exports;
    // One entry is taken per symbol, exported or not, so the list also shows that nothing else was
    // built.
    for (const auto& symbol : builder->GetResult()->m_property->m_symbols)
        exports.push_back(symbol->m_exportName);
    // The last argument given to Set leads the export name, hence 1ball and 0pic. The graphic is
    // left out in spite of its export linkage, and the imported clip is not built because nothing
    // places it.
    EXPECT_EQ(exports, (std::vector<std::string>{"1ball", "0pic"}));
}

// A graphic that is shapes alone on one frame, unmoved and painted fills below lines, is written as one
// shape of all their styles, as a SWF shape imports; anything more keeps its sprite.
TEST_F(MovieBuilderTest, AGraphicOfPlainShapesIsWrittenAsOneShape) {
    // One graphic's content and the symbol it should become. The style counts are checked just for
    // graphics that become a shape; the others carry zeros.
    struct Case {
        const char* name;
        std::function<void(FixtureMovie&, CTimeline&)> fill; // puts the graphic's content in
        int32_t kind;
        size_t fills, lines;
    };
    // Makes a 10 by 10 box with either a fill or a 2-pixel line. Style id 0 stands for none, so
    // each box brings exactly one style to a merged shape.
    const auto shape = [](FixtureMovie& f, uint32_t rgb, bool line) {
        return f.RectShape(10, 10, line ? 0 : f.SolidFill(rgb), line ? f.LineStyle(2, rgb) : 0);
    };
    const Case cases[] = {
        {"a fill below a line",
         [&](FixtureMovie& f, CTimeline& g) {
             f.Place(&g, FixtureMovie::Layer(&g)->GetFrame(1), ElementKind::Shape, shape(f, Rgb(255, 0, 0), false), 0, 0);
             f.Place(&g, FixtureMovie::Layer(&g)->GetFrame(1), ElementKind::Shape, shape(f, Rgb(0, 0, 255), true), 0, 0);
         },
         SWFMovieData::kShape, 1, 1},
        {"a fill on a layer above a line",
         [&](FixtureMovie& f, CTimeline& g) {
             // The line lies at the bottom with the fill above it. A SWF shape draws its lines
             // over its fills, so merging these two would turn their order round.
             f.Place(&g, FixtureMovie::Layer(&g)->GetFrame(1), ElementKind::Shape, shape(f, Rgb(0, 0, 255), true), 0, 0);
             CLayer* top = f.AddLayer(&g);
             f.Place(&g, top->GetFrame(1), ElementKind::Shape, shape(f, Rgb(255, 0, 0), false), 0, 0);
         },
         SWFMovieData::kMovieClip, 0, 0},
        {"a moved shape",
         [&](FixtureMovie& f, CTimeline& g) {
             // A shift of 5 pixels is enough to rule out merging, even with a single shape.
             f.Place(&g, FixtureMovie::Layer(&g)->GetFrame(1), ElementKind::Shape, shape(f, Rgb(255, 0, 0), false), 5, 0);
         },
         SWFMovieData::kMovieClip, 0, 0},
        {"two frames",
         [&](FixtureMovie& f, CTimeline& g) {
             f.Place(&g, FixtureMovie::Layer(&g)->GetFrame(1), ElementKind::Shape, shape(f, Rgb(255, 0, 0), false), 0, 0);
             FixtureMovie::Extend(FixtureMovie::Layer(&g), 2);
         },
         SWFMovieData::kMovieClip, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own model, so shapes made for one case do not add to the symbol count
        // of another.
        FixtureMovie f{200, 100};
        CTimeline* graphic = f.Symbol(TimelineKind::Graphic, "Graphic");
        c.fill(f, *graphic);
        // The graphic itself is placed away from the origin. That does not stand in the way of
        // merging, which depends on the placements inside it.
        f.Place(f.Scene(), FixtureMovie::Layer(f.Scene())->GetFrame(1), ElementKind::Graphic, graphic->m_id, 50, 50);
        CMovieBuilder built(&f.Movie(), nullptr);
        ASSERT_NE(built.BuildMovie(), nullptr);
        const auto& symbols = built.GetResult()->m_property->m_symbols;
        const auto& placed = *built.GetResult()->m_scenes.at(0)->m_layers.at(0)->frames.at(0)->placements.at(0);
        const auto& symbol = *symbols.at(size_t(placed.symbolIndex - 1));
        EXPECT_EQ(symbol.GetKind(), c.kind);
        if (c.kind != SWFMovieData::kShape)
            continue;
        // The fill and the line were separate shapes in the model. One symbol in all means neither
        // is written as a character beside the merged one.
        EXPECT_EQ(symbols.size(), 1u);
        const auto& merged = static_cast<const CShape&>(symbol);
        ASSERT_NE(merged.m_packedBody, nullptr);
        SWFMovieData::CShape back;
        // The merged shape carries an already encoded tag body, so its styles are checked by
        // parsing that body back into an empty shape.
        TagDefineShape3 tag(TagRecord{TagDefineShape3::kCode, merged.m_packedLength, merged.m_packedBody.get(), 0});
        ASSERT_EQ(tag.Parse(back), 1);
        EXPECT_EQ(back.m_fillStyles.size(), c.fills);
        EXPECT_EQ(back.m_lineStyles.size(), c.lines);
        // The bounds reach half the 2-pixel stroke (20 twips) beyond the 10-pixel box.
        EXPECT_EQ(tag.m_shapeBounds.xMax - tag.m_shapeBounds.xMin, 200 + 40);
    }
}

// A movie that needs more characters than a SWF file has 16-bit ids for is refused with the count: the
// ids would wrap and name characters written before.
TEST_F(MovieBuilderTest, AMovieOfMoreCharactersThanIdsIsRefusedWithTheCount) {
    const int32_t fill = fixture.SolidFill(Rgb(255, 0, 0));
    CTimeline* scene = fixture.Scene();
    CLayer* layer = fixture.Layer(scene);
    // 65,536 shapes, 1,024 a keyframe.
    for (int k = 0; k < 64; ++k) {
        CFrame* frame = k == 0 ? layer->GetFrame(1) : fixture.Keyframe(layer, k + 1);
        for (int i = 0; i < 1024; ++i) {
            auto instance = std::make_unique<CInstance>();
            // Widths repeat from 1 to 7, but each call makes a shape of its own and each counts as
            // a character. 64 × 1024 = 65536 is one more than the ids can name.
            instance->m_refs.emplace_back(ElementKind::Shape, fixture.RectShape(1 + i % 7, 1, fill));
            instance->m_positionX = instance->m_positionY = 2000.0;
            frame->m_instances.push_back(std::move(instance));
        }
    }
    try {
        Build();
        // Reached when the build did not throw. FAIL records the failure and returns, so it does
        // not end up in the handler below.
        FAIL() << "built";
    } catch (const CBuildError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "The movie needs 65536 characters, more than the 65535 a SWF file holds, so it cannot be built.");
    }
}

TEST_F(MovieBuilderTest, AnInstanceOfAMissingElementIsLeftOut) {
    TempFolderForTest folder;
    CTimeline* scene = fixture.Scene();
    CFrame* frame = fixture.Layer(scene)->GetFrame(1);
    // No clip or shape has id 999. One such instance lies below the real box and one above it, so
    // skipping must not disturb the instances around it.
    fixture.Place(scene, frame, ElementKind::MovieClip, 999, 0, 0);
    fixture.Place(scene, frame, ElementKind::Shape, RedBox(), 0, 0);
    fixture.Place(scene, frame, ElementKind::Shape, 999, 0, 0);
    fixture.Place(scene, frame, ElementKind::Sound, 1, 0, 0);
    Build();
    EXPECT_EQ(builder->GetResult()->m_property->m_symbols.size(), 1u);
    ASSERT_EQ(SceneClip().m_layers.at(0)->frames.at(0)->placements.size(), 1u);
    // The box still gets id 1: what was left out before it used up no id.
    EXPECT_EQ(SceneClip().m_layers.at(0)->frames.at(0)->placements[0]->symbolIndex, 1);
    EXPECT_EQ(builder->WriteSwf((folder.Path() / "out.swf").string()), 1);
}

// ---- Shapes ----

TEST_F(MovieBuilderTest, ShapeStylesPointsAndAlpha) {
    CMovieModel& movie = fixture.Movie();
    // The opacity is a percentage: 50 gives 127.5 of 255, and the fraction is dropped to leave
    // 127.
    const int32_t fill = fixture.SolidFill(Rgb(10, 20, 30), 50);
    const int32_t line = fixture.LineStyle(1.5f, Rgb(1, 2, 3), 100);
    const int32_t id = fixture.RectShape(20, 10, fill, line);
    CShapeElement* shape = movie.FindShape(id);
    // A second region with a hole (a break point), left open, and a third with a curve.
    CFillRegion second = shape->m_regions[0].Clone();
    CPathPoint move = second.m_points[1];
    // Setting all three flags to 0xFF turns the point into a break: its end is not drawn to but
    // becomes the start of a new sub-path.
    move.m_straight = move.m_axisAligned = move.m_notHorizontal = 0xFF;
    move.m_end = CPoint2D(-2, -2);
    CPathPoint toRight = second.m_points[0];
    toRight.m_end = CPoint2D(2, -2);
    // The list on the right is copied in full before the assignment takes place, so reading the
    // old first point here is sound.
    second.m_points = {second.m_points[0], move, toRight};
    CFillRegion third = shape->m_regions[0].Clone();
    // With the straight flag cleared, the control point comes into play: (0, -8) pixels comes out
    // as (0, -160) twips ahead of the edge's end.
    third.m_points[0].m_straight = 0;
    third.m_points[0].m_control = CPoint2D(0, -8);
    shape->m_regions.push_back(std::move(second));
    shape->m_regions.push_back(std::move(third));

    // Nothing is placed on the scene, so the shape is not built here; it is converted by the
    // direct call below.
    CMovieBuilder b(&movie, nullptr);
    b.BuildMovie();
    auto out = b.BuildShape(shape, nullptr);
    ASSERT_EQ(out->m_fillStyles.size(), 1u);
    EXPECT_EQ(out->m_fillStyles[0].type, SWFMovieData::FillStyleRecord::kSolid);
    EXPECT_EQ(out->m_fillStyles[0].red, 10);
    EXPECT_EQ(out->m_fillStyles[0].blue, 30);
    EXPECT_EQ(out->m_fillStyles[0].alpha, 127);
    ASSERT_EQ(out->m_lineStyles.size(), 1u);
    EXPECT_EQ(out->m_lineStyles[0].width, 30);
    EXPECT_EQ(out->m_lineStyles[0].alpha, 255);
    // One set per region, although all three are alike and share one fill and one line. Style
    // indexes count from 1, and 0 means none.
    const std::vector<SWFMovieData::StyleSetRecord> sets(3, {1, 0, 1});
    EXPECT_EQ(out->m_styleSets, sets);

    using P = SWFMovieData::ShapePoint;
    // Coordinates are in twips. The third value is the style set taken up at the start of a
    // region, counted from 1; it is 0 on other points, including the start of a sub-path, which
    // stays with its region's set.
    const std::vector<P> expected{
        // The closed rectangle: start, four corners (the last is the start: no closing point).
        {-200, -100, 1, P::kMoveTo},
        {200, -100, 0, 0},
        {200, 100, 0, 0},
        {-200, 100, 0, 0},
        {-200, -100, 0, 0},
        // Closed, with a sub-path from the break point: it is closed back to that sub-path's start.
        {-200, -100, 2, P::kMoveTo},
        {200, -100, 0, 0},
        {-40, -40, 0, P::kMoveTo},
        {40, -40, 0, 0},
        {-40, -40, 0, 0},
        // A curve gives its control point first.
        {-200, -100, 3, P::kMoveTo},
        {0, -160, 0, P::kControl},
        {200, -100, 0, 0},
        {200, 100, 0, 0},
        {-200, 100, 0, 0},
        {-200, -100, 0, 0}};
    EXPECT_EQ(out->m_points, expected);
}

TEST_F(MovieBuilderTest, StyleEdgeCases) {
    CMovieModel& movie = fixture.Movie();
    CMovieBuilder b(&movie, nullptr);
    b.BuildMovie();
    // A hairline under a twentieth of a pixel has no stroke at all.
    const int32_t thin = fixture.RectShape(10, 10, 0, fixture.LineStyle(0.04f, 0));
    auto noLine = b.BuildShape(movie.FindShape(thin), nullptr);
    EXPECT_TRUE(noLine->m_lineStyles.empty());
    EXPECT_TRUE(noLine->m_fillStyles.empty());
    // The region still gets its style set, with each index at none, so the outline stays without
    // being painted.
    EXPECT_EQ(noLine->m_styleSets.at(0), (SWFMovieData::StyleSetRecord{0, 0, 0}));

    for (auto [percent, alpha] : {std::pair{100, 255}, {50, 127}, {0, 0}}) {
        CLineStyle style;
        style.m_colour = MakeColourWord(0, uint8_t(percent));
        EXPECT_EQ(CMovieBuilder::ConvertLineStyle(style).alpha, alpha);
    }

    const int32_t picture = fixture.Picture(8, 4, 0xFFFF0000, 0xFF0000FF);
    CShapeElement shape;
    shape.m_right = 16;
    shape.m_bottom = 8;
    CFillStyle tiled;
    tiled.m_type = FillType::Bitmap;
    // The sign of the reference chooses the fill: negative repeats the picture, positive stretches
    // it over the shape.
    tiled.m_bitmapRef = -picture;
    const auto repeating = b.ConvertFillStyle(tiled, shape);
    EXPECT_EQ(repeating.type, SWFMovieData::FillStyleRecord::kRepeatingBitmap);
    // A repeated picture keeps its size, one picture pixel to 20 twips, and is centred on the
    // origin: half of 8 pixels is 4, or -80 twips.
    EXPECT_EQ(repeating.matrix.scaleX, 20.0f);
    EXPECT_EQ(repeating.matrix.translateX, -80.0f);
    CFillStyle stretched = tiled;
    stretched.m_bitmapRef = picture;
    const auto clipped = b.ConvertFillStyle(stretched, shape);
    EXPECT_EQ(clipped.type, SWFMovieData::FillStyleRecord::kClippedBitmap);
    EXPECT_EQ(clipped.bitmap, repeating.bitmap) << "one picture symbol";
    // The picture is 8 by 4 and the shape 16 by 8, so each picture pixel covers 2 stage pixels, or
    // 40 twips, both ways.
    EXPECT_EQ(clipped.matrix.scaleX, 40.0f);
    EXPECT_EQ(clipped.matrix.scaleY, 40.0f);
    // The bitmap field is a symbol id like those in placements, counted from 1, and leads to the
    // picture in the builder's result.
    EXPECT_EQ(dynamic_cast<SWFMovieData::CPicture&>(*b.GetResult()->m_property->m_symbols.at(clipped.bitmap - 1u))
                  .m_image->width,
              8);
}

TEST_F(MovieBuilderTest, GradientMatrices) {
    CMovieModel& movie = fixture.Movie();
    const int32_t linear =
        fixture.RectShape(100, 50, fixture.GradientFill(FillType::LinearGradient, 0, Rgb(255, 255, 255)));
    const int32_t radial =
        fixture.RectShape(100, 50, fixture.GradientFill(FillType::RadialGradient, 0, Rgb(255, 255, 255)));
    movie.FindShape(radial)->m_fill.m_fillRotation = 15708; // a quarter turn
    CMovieBuilder b(&movie, nullptr);
    b.BuildMovie();
    auto l = b.BuildShape(movie.FindShape(linear), nullptr);
    const auto& lm = l->m_fillStyles.at(0).matrix;
    EXPECT_EQ(l->m_fillStyles[0].type, SWFMovieData::FillStyleRecord::kLinearGradient);
    ASSERT_EQ(l->m_fillStyles[0].gradient.stops.size(), 2u);
    EXPECT_EQ(l->m_fillStyles[0].gradient.stops[1].ratio, 255);
    // Centred, its end point 50 pixels to the right: the 1638.4-pixel square is scaled to 100 pixels.
    EXPECT_NEAR(lm.scaleX, 50.0 / 819.2, 1e-6);
    EXPECT_NEAR(lm.scaleY, 50.0 / 819.2, 1e-6);
    EXPECT_EQ(lm.rotateSkew0, 0.0f);
    EXPECT_EQ(lm.translateX, 0.0f);
    // A fill origin off the centre moves the gradient by it, in twips.
    movie.FindShape(linear)->m_fill.m_fillCentre = CPoint2D(-10.5, 2);
    // The handle now lies straight below the centre, 42 - 2 = 40 pixels away. The gradient runs
    // down the shape, so both scales go to zero and the length moves into the skew terms.
    movie.FindShape(linear)->m_fill.m_fillXHandle = CPoint2D(-10.5, 42);
    CMovieBuilder b2(&movie, nullptr);
    b2.BuildMovie();
    // The matrix is copied out, so the checks do not depend on how long the built shape lives.
    const auto turned = b2.BuildShape(movie.FindShape(linear), nullptr)->m_fillStyles.at(0).matrix;
    EXPECT_NEAR(turned.scaleX, 0.0, 1e-6);
    EXPECT_NEAR(turned.rotateSkew0, 40.0 / 819.2, 1e-6);
    EXPECT_NEAR(turned.rotateSkew1, -40.0 / 819.2, 1e-6);
    // -10.5 × 20 = -210 and 2 × 20 = 40 twips.
    EXPECT_EQ(turned.translateX, -210.0f);
    EXPECT_EQ(turned.translateY, 40.0f);
    auto r = b.BuildShape(movie.FindShape(radial), nullptr);
    const auto& rm = r->m_fillStyles.at(0).matrix;
    EXPECT_EQ(r->m_fillStyles[0].type, SWFMovieData::FillStyleRecord::kRadialGradient);
    EXPECT_NEAR(rm.scaleX, 0.0, 1e-4);
    // A radial gradient follows both half sizes of the box, 50 and 25 pixels. After the quarter
    // turn they appear in the skew terms, the second one negative.
    EXPECT_NEAR(rm.rotateSkew0, 50.0 / 819.2, 1e-4);
    EXPECT_NEAR(rm.rotateSkew1, -25.0 / 819.2, 1e-4);
    EXPECT_EQ(rm.translateX, 0.0f);
}

// ---- Symbols, sounds, linkage ----

TEST_F(MovieBuilderTest, SymbolLinkageAndPictures) {
    CMovieModel& movie = fixture.Movie();
    CTimeline* scene = fixture.Scene();
    CFrame* frame = fixture.Layer(scene)->GetFrame(1);
    CTimeline* group = fixture.Symbol(TimelineKind::Group, "G");
    CTimeline* graphic = fixture.Symbol(TimelineKind::Graphic, "Gr");
    CTimeline* clip = fixture.Symbol(TimelineKind::MovieClip, "C");
    movie.FindLibraryItemOf(ElementKind::Group, group->m_id)->m_linkage.Edit().Set(CLinkage::Export, "grp", "", "", 0);
    movie.FindLibraryItemOf(ElementKind::Graphic, graphic->m_id)->m_linkage.Edit().Set(CLinkage::Export, "gr", "", "", 1);
    movie.FindLibraryItemOf(ElementKind::MovieClip, clip->m_id)->m_linkage.Edit().Set(CLinkage::Import, "c", "x.swf", "", 1);
    const int32_t jpeg = fixture.Picture(4, 4, 0xFF808080, 0xFF808080);
    // One of its colours has an alpha of 0x80, which is what the alpha check at the end relies on.
    const int32_t png = fixture.Picture(4, 4, 0x80FF0000, 0xFF00FF00);
    // With this flag set the picture takes the movie's JPEG quality, 33, instead of one of its
    // own.
    movie.FindImage(jpeg)->m_compression.m_useDefaultQuality = 1;
    movie.m_jpegQuality = 33;
    movie.FindImage(png)->m_compression.SetLossless();
    fixture.Place(scene, frame, ElementKind::Group, group->m_id, 0, 0);
    fixture.Place(scene, frame, ElementKind::Graphic, graphic->m_id, 0, 0);
    fixture.Place(scene, frame, ElementKind::MovieClip, clip->m_id, 0, 0);
    fixture.Place(scene, frame, ElementKind::Shape, fixture.PictureShape(jpeg), 0, 0);
    fixture.Place(scene, frame, ElementKind::Shape, fixture.PictureShape(png), 0, 0);
    Build();
    const auto& placements = SceneClip().m_layers.at(0)->frames.at(0)->placements;
    ASSERT_EQ(placements.size(), 5u);
    EXPECT_EQ(Symbol(placements[0]->symbolIndex).m_exportName, "0grp");
    // A graphic gets no export name although its linkage asks for one, while the group above does.
    EXPECT_EQ(Symbol(placements[1]->symbolIndex).m_exportName, "");
    // An imported clip is still built when it is placed, but without an export name.
    EXPECT_EQ(Symbol(placements[2]->symbolIndex).m_exportName, "");
    const auto& jpegShape = ShapeSymbol(placements[3]->symbolIndex);
    const auto& jpegPicture = dynamic_cast<SWFMovieData::CPicture&>(Symbol(jpegShape.m_fillStyles.at(0).bitmap));
    EXPECT_EQ(jpegPicture.m_compression, SWFMovieData::CPicture::kJpeg);
    EXPECT_EQ(jpegPicture.m_jpegQuality, 33);
    const auto& pngShape = ShapeSymbol(placements[4]->symbolIndex);
    const auto& pngPicture = dynamic_cast<SWFMovieData::CPicture&>(Symbol(pngShape.m_fillStyles.at(0).bitmap));
    EXPECT_EQ(pngPicture.m_compression, SWFMovieData::CPicture::kLossless);
    EXPECT_TRUE(pngPicture.m_hasAlpha);
    EXPECT_LT(pngShape.m_fillStyles[0].bitmap, placements[4]->symbolIndex) << "pictures come before their shapes";
}

// ---- Writing ----

TEST_F(MovieBuilderTest, WrittenMovieReadsBack) {
    TempFolderForTest folder;
    CTimeline* scene = fixture.Scene();
    fixture.Place(scene, fixture.Layer(scene)->GetFrame(1), ElementKind::Shape, RedBox(), 50, 50);
    // Five frames here and one in the second scene make the six counted after reading.
    fixture.Extend(fixture.Layer(scene), 5);
    fixture.AddScene();
    Build();
    const auto path = folder.Path() / "out.swf";
    EXPECT_EQ(builder->WriteSwf(path.string()), 1);
    SWFMovieData::CMovie* read = nullptr;
    ASSERT_EQ(ParseSWF(&read, path.string().c_str(), nullptr, 0), 1);
    // The reader hands over a bare pointer, which is owned from here on so that the movie is freed
    // when the test ends.
    std::unique_ptr<SWFMovieData::CMovie> owned(read);
    EXPECT_EQ(read->m_property->m_width, 4000);
    // The reader gives one main timeline; its frames are those of both scenes.
    ASSERT_FALSE(read->m_scenes.empty());
    int frames = 0;
    for (const auto& clip : read->m_scenes)
        frames += clip->FrameCount();
    EXPECT_EQ(frames, 6);

    // A file that cannot be created is a failure.
    CMovieBuilder again(&fixture.Movie(), nullptr);
    again.BuildMovie();
    // The folder named missing does not exist, so the file cannot be opened. The movie was built
    // beforehand, which leaves the path as the cause of the -1.
    EXPECT_EQ(again.WriteSwf((folder.Path() / "missing" / "out.swf").string()), -1);
}

} // namespace
