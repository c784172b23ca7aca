/*
 * Checks the searches that a timeline and its movie offer: names and labels, placed instances,
 * sounds, image fills and the comparison of settings. The fixture gives each test a movie with one
 * scene and one shape, and the tests place instances through Put before they search. The timeline
 * searches answer for one timeline, while the movie searches also cover the symbols and fill in
 * which movie a hit belongs to. Frame and scene numbers count from 1, which leaves 0 or -1 free to
 * mean that nothing was found.
 */
#include "model/tests/model_test_util.h"

namespace {

// The scene and shape set up here are shared by the tests; scene is a plain pointer to a timeline
// that the movie keeps.
class QueryTest : public MovieTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the next lines already add to the movie.
        MovieTest::SetUp();
        scene = AddScene();
        shapeId = movie->AddShape(std::make_unique<CShapeElement>());
    }
    CInstance* Put(CLayer* layer, int frame, int32_t kind, int32_t id) {
        return layer->GetFrame(frame)->AddInstance(MakeInstance(kind, id), *movie);
    }

    CTimeline* scene = nullptr;
    int32_t shapeId = 0;
};

} // namespace

TEST_F(QueryTest, LayerNamesAndFrameLabels) {
    CLayer* upper = scene->m_layers.front().get();
    // Position 0 puts the new layer second, so it lies below the first one.
    CLayer* lower = scene->CreateLayer("Layer 2", 0, false);
    // This test ignores case, unlike the one CreateLayer makes, which takes "LAYER 1" and "Layer
    // 1" for two names.
    EXPECT_TRUE(scene->HasLayerNamed("layer 2"));
    EXPECT_FALSE(scene->HasLayerNamed("Layer 3"));
    upper->AddFrame(6);
    lower->AddFrame(6);
    lower->GetFrame(2)->m_label = "go";
    upper->GetFrame(5)->m_label = "go";
    lower->GetFrame(4)->m_label = "Stop";
    // The search finishes one layer before it goes to the next, so frame 5 of the upper layer
    // beats frame 2 of the lower one.
    EXPECT_EQ(scene->FindFrameLabel("go"), 5); // the upper layer wins
    EXPECT_EQ(scene->FindFrameLabel("stop"), 0);
    EXPECT_EQ(scene->FindFrameLabel("Stop"), 4);
    CTimeline* second = AddScene();
    second->m_layers.front()->GetFrame(1)->m_label = "intro";
    // Scenes are numbered from 1, so 2 is the scene just added. A scene without the label, a
    // number past the last scene and number 0 all give -1, not the 0 of FindFrameLabel.
    EXPECT_EQ(movie->FindLabelInScene(2, "intro"), 1);
    EXPECT_EQ(movie->FindLabelInScene(1, "intro"), -1);
    EXPECT_EQ(movie->FindLabelInScene(3, "intro"), -1);
    EXPECT_EQ(movie->FindLabelInScene(0, "go"), -1);
}

TEST_F(QueryTest, CollectorsSkipFoldersAndExcludedLayers) {
    CLayer* shown = scene->m_layers.front().get();
    CLayer* excluded = scene->CreateLayer("", 0, false);
    CLayer* folder = scene->CreateLayer("", 0, false);
    excluded->m_excluded = true;
    folder->m_kind = LayerKind::Folder;
    shown->AddFrame(3);
    // Frame 3 becomes a keyframe of its own, so that its instance is a second location beside the
    // one in frame 1.
    shown->InsertKeyframe(3, 0);
    CInstance* a = Put(shown, 1, ElementKind::Shape, shapeId);
    Put(shown, 3, ElementKind::Shape, shapeId);
    Put(excluded, 1, ElementKind::Shape, shapeId);
    Put(folder, 1, ElementKind::Shape, shapeId);
    shown->GetFrame(3)->m_sound.m_soundId = 7;
    excluded->GetFrame(1)->m_sound.m_soundId = 7;

    std::vector<CElementLocation> list(1); // what the list held stays
    // The result counts the entries added, 2 here, while the list grows from 1 to 3.
    EXPECT_EQ(scene->CollectInstanceLocations(ElementKind::Shape, shapeId, list), 2);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].m_timelineId, scene->m_id);
    EXPECT_EQ(list[1].m_layerId, shown->m_id);
    EXPECT_EQ(list[1].m_frameNumber, 1);
    EXPECT_EQ(list[1].m_instanceId, a->m_instanceId);
    EXPECT_EQ(list[2].m_frameNumber, 3);

    std::vector<CElementLocation> sounds;
    EXPECT_EQ(scene->CollectSoundLocations(7, sounds), 1);
    EXPECT_EQ(sounds.front().m_layerId, shown->m_id);
    EXPECT_EQ(sounds.front().m_frameNumber, 3);
    // The movie's search appends to the same list, so back() is its own entry and not the one the
    // timeline added.
    EXPECT_EQ(movie->CollectSoundKeyframes(7, sounds), 1);
    EXPECT_EQ(sounds.back().m_movie, movie.get());
}

TEST_F(QueryTest, MovieSearchesFindUsesInsideSymbols) {
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* graphic = movie->CreateTimeline(TimelineKind::Graphic, "");
    CLayer* layer = graphic->m_layers.front().get();
    layer->AddFrame(2);
    layer->InsertKeyframe(2, 0);
    CInstance* placed = Put(layer, 2, ElementKind::MovieClip, clip->m_id);
    CElementLocation location;
    ASSERT_TRUE(movie->FindFirstInstance(ElementKind::MovieClip, clip->m_id, &location));
    EXPECT_EQ(location.m_movie, movie.get());
    EXPECT_EQ(location.m_timelineId, graphic->m_id);
    EXPECT_EQ(location.m_timelineKind, int32_t(TimelineKind::Graphic));
    EXPECT_EQ(location.m_layerId, layer->m_id);
    EXPECT_EQ(location.m_frameNumber, 2);
    EXPECT_EQ(location.m_instanceId, placed->m_instanceId);
    EXPECT_EQ(location.GetInstance(), placed);
    // The graphic contains an instance but is placed nowhere itself, so there is no use to find;
    // null is passed because no location is wanted.
    EXPECT_FALSE(movie->FindFirstInstance(ElementKind::Graphic, graphic->m_id, nullptr));

    Put(scene->m_layers.front().get(), 1, ElementKind::MovieClip, clip->m_id);
    std::vector<CElementLocation> all;
    EXPECT_EQ(movie->CollectInstances(ElementKind::MovieClip, clip->m_id, all), 2);
    // This instance was placed last, so the order follows the timelines and not the time of
    // placing.
    EXPECT_EQ(all.front().m_timelineId, scene->m_id); // scenes come first
    for (const CElementLocation& l : all)
        EXPECT_EQ(l.m_movie, movie.get());

    scene->m_layers.front()->GetFrame(1)->m_sound.m_soundId = 4;
    EXPECT_TRUE(movie->FindFirstSoundKeyframe(4, &location));
    EXPECT_EQ(location.m_timelineId, scene->m_id);
    EXPECT_FALSE(movie->FindFirstSoundKeyframe(5, &location));
}

TEST_F(QueryTest, ImageFillSearches) {
    auto image = std::make_unique<CBitmapElement>();
    CBitmapElement* picture = image.get();
    movie->AddImage(std::move(image));
    CShapeElement* plain = movie->FindShape(shapeId);
    plain->m_fillStyleId = movie->m_fillStyles.AddSolidFill(0xFF, 100);
    CShapeElement* filled = NewShapeFromBitmap(picture, movie.get());
    // A tiled fill holds the negated image id, for example -3 for image 3, so a search comparing
    // only the plain id would miss this shape.
    filled->m_fillStyleId = movie->m_fillStyles.AddBitmapFill(-picture->m_id); // tiled counts too
    CTimeline* graphic = movie->CreateTimeline(TimelineKind::Graphic, "");
    CTimeline* other = movie->CreateTimeline(TimelineKind::Graphic, "");
    Put(graphic->m_layers.front().get(), 1, ElementKind::Shape, filled->m_id);
    // The second graphic holds only the solid-filled shape and must stay out of the results, which
    // is why exactly one graphic is expected.
    Put(other->m_layers.front().get(), 1, ElementKind::Shape, shapeId);
    int32_t graphicId = 0, foundShape = 0;
    EXPECT_TRUE(movie->FindGraphicUsingImage(picture, graphicId));
    EXPECT_EQ(graphicId, graphic->m_id);
    std::vector<int32_t> ids;
    EXPECT_EQ(movie->CollectGraphicsUsingImage(picture, ids), 1);
    EXPECT_EQ(movie->FindShapeUsingImage(picture, &foundShape), 1);
    EXPECT_EQ(foundShape, filled->m_id);
    EXPECT_EQ(movie->FindShapeUsingImage(nullptr, &foundShape), 0);
}

TEST_F(QueryTest, SameSettingsComparesTheTimelinesOwnFields) {
    CTimeline* a = movie->CreateTimeline(TimelineKind::Graphic, "");
    CTimeline* b = movie->CreateTimeline(TimelineKind::Graphic, "");
    a->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, shapeId), *movie);
    EXPECT_TRUE(a->SameSettings(*b)); // contents play no part
    b->m_zoom = 2.0;
    EXPECT_FALSE(a->SameSettings(*b));
    // The zoom is put back so that the new layer is the only difference left for the next check.
    b->m_zoom = a->m_zoom;
    b->CreateLayer("", 0, false);
    EXPECT_FALSE(a->SameSettings(*b));
    EXPECT_FALSE(a->SameSettings(*scene)); // another kind
}
