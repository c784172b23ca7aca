/*
 * Checks the editor state as the registry of open movies, as the store of tool settings and as the
 * place where stroke and fill settings are kept and applied to the selection. The first tests use
 * a local state with local movies, while the style tests use the global one, whose settings
 * outlive a test and are put back in TearDown. A style change takes one path: the setting is
 * stored, then the selected objects of the current movie get a matching style, and an undo step is
 * recorded if the caller asks for it. Without a current movie only the storing remains.
 */
#include "model/editor_state.h"

#include "model/item_transfer.h"
#include "model_test_util.h"

namespace {

TEST(EditorState, RegistryGivesSerialNumbersAndForgetsTheCurrentMovie) {
    CEditorState state;
    CMovieModel a, b, c;
    state.RegisterMovie(&a);
    state.RegisterMovie(&b);
    state.RegisterMovie(&c);
    EXPECT_EQ(std::vector<int32_t>({a.m_registryNumber, b.m_registryNumber, c.m_registryNumber}),
              std::vector<int32_t>({1, 2, 3}));
    // Newer movies go to the front of the list, and the one registered last becomes current.
    EXPECT_EQ(state.GetRegisteredMovies(), (std::vector<CMovieModel*>{&c, &b, &a}));
    EXPECT_EQ(state.GetMovie(), &c);

    EXPECT_TRUE(state.UnregisterMovie(&c));
    // Removing the current movie leaves none current; no other registered movie takes over.
    // Removing one that is not current changes nothing about the current one.
    EXPECT_EQ(state.GetMovie(), nullptr);
    EXPECT_FALSE(state.UnregisterMovie(&c));
    state.SetMovie(&a);
    EXPECT_TRUE(state.UnregisterMovie(&b));
    EXPECT_EQ(state.GetMovie(), &a);
    EXPECT_EQ(state.GetRegisteredMovies(), (std::vector<CMovieModel*>{&a}));
}

TEST(EditorState, ReplaceMovieTakesThePlaceAndTheSerialNumberOnlyWhenTheOldGoes) {
    CEditorState state;
    CMovieModel first, second, stranger, replacement, clone;
    state.RegisterMovie(&first);
    state.RegisterMovie(&second);

    // The movie to be replaced must be registered, otherwise the call returns false and the list
    // stays as it was.
    EXPECT_FALSE(state.ReplaceMovie(&stranger, &replacement, true));
    EXPECT_EQ(state.GetRegisteredMovies(), (std::vector<CMovieModel*>{&second, &first}));

    // The old movie stays: the current movie stays what it was, the serial number is the replacement's own.
    replacement.m_registryNumber = 0;
    EXPECT_TRUE(state.ReplaceMovie(&first, &replacement, false));
    EXPECT_EQ(state.GetRegisteredMovies(), (std::vector<CMovieModel*>{&second, &replacement}));
    EXPECT_EQ(state.GetMovie(), &second);
    EXPECT_EQ(replacement.m_registryNumber, 0);

    // The old movie goes: the new one takes its serial number, and a current movie that goes is not left current.
    EXPECT_TRUE(state.ReplaceMovie(&second, &clone, true));
    EXPECT_EQ(clone.m_registryNumber, 2);
    EXPECT_EQ(state.GetMovie(), &clone);

    // The state owns both clipboards through the unique_ptrs, and Clear drops them together with
    // the registry.
    state.SetLibraryClipboard(std::make_unique<CIdCollector>());
    state.SetStageClipboard(std::make_unique<CStageClipboard>());
    state.Clear();
    EXPECT_TRUE(state.GetRegisteredMovies().empty());
    EXPECT_EQ(state.GetMovie(), nullptr);
    EXPECT_EQ(state.GetLibraryClipboard(), nullptr);
    EXPECT_EQ(state.GetStageClipboard(), nullptr);
}

TEST(EditorState, ANewMovieGetsItsFirstSceneAndSnapshot) {
    CEditorState state;
    CMovieModel owned;
    CMovieModel* movie = state.RegisterNewMovie(&owned);
    ASSERT_EQ(movie->m_scenes.size(), 1u);
    EXPECT_EQ(movie->m_scenes[0]->m_name, "Scene 1");
    // The new scene is also the whole edit path, so the movie can be edited at once. The first
    // snapshot has an empty caption and already contains one scene.
    EXPECT_EQ(movie->GetEditPath(), (std::vector<CTimeline*>{movie->m_scenes[0].get()}));
    ASSERT_EQ(movie->GetSnapshots().size(), 1u);
    EXPECT_EQ(movie->GetCurrentSnapshot()->m_snapshotCaption, "");
    EXPECT_EQ(movie->GetCurrentSnapshot()->m_scenes.size(), 1u);
}

TEST(EditorState, ToolSettingsAreMirroredIntoTheCurrentMovie) {
    CEditorState state;
    state.SetTool(5, 2); // no movie: only the state
    state.SetPolygonSides(9);
    int32_t t, s, r, p, n;
    state.GetToolSettings(t, s, r, p, n);
    // The order is tool, second tool value, corner radius, polygon sides, star points. The radius
    // 1 and the 5 star points are defaults, as nothing has set them here.
    EXPECT_EQ(std::vector<int32_t>({t, s, r, p, n}), std::vector<int32_t>({5, 2, 1, 9, 5}));

    CMovieModel movie;
    state.SetMovie(&movie);
    state.SetTool(7, 3);
    state.SetDrawAsMode(1);
    state.SetLockCurrentTool(1);
    state.SetRectangleCornerRadius(4);
    EXPECT_EQ(state.SetStarPoints(8), 8);
    // The fifth option is still the movie's own 6: the 9 sides set while no movie was current are
    // not carried over when a movie becomes current.
    EXPECT_EQ(std::vector<int32_t>(std::begin(movie.m_toolOptions), std::end(movie.m_toolOptions)),
              std::vector<int32_t>({7, 3, 1, 4, 6, 8}));
    EXPECT_TRUE(movie.m_lockCurrentTool);
    movie.m_toolOptions[4] = 12; // the movie's own options win while it is current
    state.GetToolSettings(t, s, r, p, n);
    EXPECT_EQ(std::vector<int32_t>({t, s, r, p, n}), std::vector<int32_t>({7, 3, 4, 12, 8}));
    EXPECT_EQ(state.m_pointBuffer.size(), 4000u);
    // The movie is destroyed before the state because it was declared later, so the state must let
    // go of it first.
    state.SetMovie(nullptr);
}

class EditorStyles : public MovieTest {
protected:
    // A scene whose first layer shows a closed shape, selected, with an undo history to count steps in.
    void SetUp() override {
        MovieTest::SetUp();
        GetEditorState().ClearLibraryClipboard();
        scene = AddScene();
        auto shape = std::make_unique<CShapeElement>();
        CFillRegion region;
        // Only a closed outline accepts a fill, so the fill tests depend on this flag.
        region.m_closed = 1;
        shape->m_regions.push_back(std::move(region));
        shape->m_fillStyleId = 1;
        shape->m_lineStyleId = 1;
        shapeId = movie->AddShape(std::move(shape));
        CInstance* placed = scene->m_layers[0]->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, shapeId), *movie);
        CSelectionItem entry;
        // A selection entry names its object by layer id, frame number and instance id, and all
        // three must match the placed instance.
        entry.m_layerId = scene->m_layers[0]->m_id;
        entry.m_frameNumber = 1;
        entry.m_instanceId = placed->m_instanceId;
        scene->m_selection.push_back(entry);
    }
    void TearDown() override {
        // Stroke and fill settings live in the global state and would leak into later tests, some
        // of which expect fill colour 0xFFFF00 and alpha 100 without setting them.
        state().SetStroke(1, 1.0f, 0xFF00FF, 100, false);
        state().SetFill(1, 0xFFFF00, 100, 0, nullptr, nullptr, 0, false);
        MovieTest::TearDown();
    }
    CEditorState& state() { return GetEditorState(); }
    CShapeElement* shape() { return movie->FindShape(shapeId); }

    CTimeline* scene = nullptr;
    int32_t shapeId = 0;
    RecordingUndoHistory history;
};

TEST_F(EditorStyles, StrokeChangesApplyToTheSelectionAndRecordAStep) {
    EXPECT_TRUE(state().SetStroke(1, 3.0f, 0x00FF00, 50, true));
    const CLineStyle* line = movie->m_lineStyles.GetLineStyle(shape()->m_lineStyleId);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_width, 3.0f);
    // Alpha 50 is 0x32 in the top byte, followed by the colour 0x00FF00.
    EXPECT_EQ(line->m_colour, 0x3200FF00u);
    EXPECT_EQ(movie->m_lineStyles.GetLineStyle(1), nullptr) << "the replaced style no shape uses is dropped";
    EXPECT_EQ(history.m_steps, std::vector<int>({CEditorState::kStrokeUndoStep}));

    // Turning the stroke off keeps width, colour and alpha; the shape loses its stroke.
    EXPECT_TRUE(state().SetStroke(0, 9.0f, 0x123456, 10, false));
    EXPECT_EQ(state().m_strokeWidth, 3.0f);
    EXPECT_EQ(state().m_strokeColour, 0x00FF00u);
    EXPECT_EQ(state().m_strokeAlpha, 50);
    EXPECT_EQ(shape()->m_lineStyleId, 0);
    EXPECT_FALSE(state().SetStroke(0, 1.0f, 0, 0, false)) << "nothing stored changed";
    // Still one step: the two calls that turn the stroke off pass false as their last argument and
    // so record nothing.
    EXPECT_EQ(history.m_steps.size(), 1u);
}

TEST_F(EditorStyles, WithoutACurrentMovieAStrokeChangeIsOnlyStored) {
    const size_t styles = movie->m_lineStyles.GetStyles().size();
    GetEditorState().SetMovie(nullptr);
    // The last argument asks for an undo step, yet none is recorded because there is no movie to
    // change. The call still returns true since the stored colour is new.
    EXPECT_TRUE(state().SetStrokeColour(0x0000FF, true));
    EXPECT_EQ(state().m_strokeColour, 0x0000FFu);
    EXPECT_EQ(shape()->m_lineStyleId, 1);
    EXPECT_EQ(movie->m_lineStyles.GetStyles().size(), styles);
    EXPECT_TRUE(history.m_steps.empty());
    // The fixture's movie becomes current again before TearDown sets the stroke and fill back.
    GetEditorState().SetMovie(movie.get());
}

// The panel keeps up to 32 stops; a gradient holds 15, so the fill made from them keeps the first 15.
TEST_F(EditorStyles, AGradientFillKeepsThirtyTwoStopsAndMakesAGradientOfFifteen) {
    // Forty stops are more than either limit allows. Stop k has ratio 6k and its own index in the
    // low colour byte, so a surviving stop can be recognised: the last one kept by the panel is
    // 31, with ratio 186.
    std::vector<int32_t> ratios(40), colours(40);
    for (int k = 0; k < 40; ++k) {
        ratios[k] = k * 6;
        colours[k] = 0x64000000 | k;
    }
    EXPECT_TRUE(state().SetFill(FillType::LinearGradient, 0, 80, 40, ratios.data(), colours.data(), 0, true));
    EXPECT_EQ(state().m_stopCount, 32);
    EXPECT_EQ(state().m_stops[31].m_ratio, 31 * 6);
    EXPECT_EQ(state().m_fillAlpha, 80);
    const CFillStyle* fill = movie->m_fillStyles.GetFillStyle(shape()->m_fillStyleId);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->m_type, FillType::LinearGradient);
    EXPECT_EQ(fill->m_gradient.m_stopCount, CGradient::kMaxStops);
    // Index 14 is the last of the fifteen stops, and its low byte is 0x0E.
    EXPECT_EQ(fill->m_gradient.m_stops[14].m_colour, 0x6400000Eu);
    EXPECT_EQ(history.m_steps, std::vector<int>({CEditorState::kFillUndoStep}));
    // A gradient read from a file keeps no more than 15 either.
    Bytes record = StoreBytes(*movie->m_fillStyles.GetFillStyle(shape()->m_fillStyleId));
    // The fields before the stop count take 16 + 48 + 2 = 66 bytes, so index 66 is the count
    // itself. Raising it to 40 imitates a file that claims too many stops.
    record[66] = 40; // after id, type, colour, bitmap reference, twelve floats and the two mode bytes
    EXPECT_EQ(LoadBytes<CFillStyle>(record)->m_gradient.m_stopCount, CGradient::kMaxStops);

    // Kind 0 removes the fill at once and keeps alpha and stops.
    EXPECT_TRUE(state().SetFill(FillType::None, 0, 5, 0, nullptr, nullptr, 0, false));
    EXPECT_EQ(shape()->m_fillStyleId, 0);
    EXPECT_EQ(state().m_fillAlpha, 80);
    EXPECT_EQ(state().m_stopCount, 32);
}

TEST_F(EditorStyles, ASolidFillRecoloursSelectedTextsAndSkipsOpenShapes) {
    auto text = std::make_unique<CTextElement>();
    text->m_runs.push_back(std::make_unique<CTextRun>());
    const int32_t textId = movie->AddLibraryObject(std::move(text));
    // The text gets a layer of its own so that it is the first object there; the walk over the
    // selection would stop at it otherwise.
    CLayer* layer = scene->CreateLayer("", 0, true);
    CInstance* placed = layer->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Text, textId), *movie);
    CSelectionItem entry;
    entry.m_layerId = layer->m_id;
    entry.m_frameNumber = 1;
    entry.m_instanceId = placed->m_instanceId;
    scene->m_selection.push_back(entry);
    // Opening the outline makes the shape unfit for a fill, but the walk must go on to the text
    // entry behind it.
    shape()->m_regions[0].m_closed = 0;

    state().SetFill(FillType::Solid, 0x336699, 40, 0, nullptr, nullptr, 0, false);
    EXPECT_EQ(shape()->m_fillStyleId, 1) << "an open outline takes no fill";
    const CTextRun& run = *movie->FindLibraryObject(textId)->m_runs[0];
    EXPECT_EQ(run.m_colour, 0x336699);
    EXPECT_EQ(run.m_opacity, 40);

    // A walk stops at an entry that is not its layer's first object.
    scene->m_selection.insert(scene->m_selection.begin(), CSelectionItem());
    // The default entry at the front ends the walk before it reaches the text, which keeps opacity
    // 40. The call still returns true because the stored alpha did change.
    EXPECT_TRUE(state().SetFillAlpha(70, false));
    EXPECT_EQ(movie->FindLibraryObject(textId)->m_runs[0]->m_opacity, 40);
}

} // namespace
