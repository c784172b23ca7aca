/*
 * Checks how a timeline creates, names and removes layers, keeps guide lines, finds nested
 * elements, clones itself and passes through the archive. Each test starts with one scene holding
 * a single layer, then changes fields directly or through the timeline's methods and reads the
 * result back. Creating a layer also moves the current layer, so several tests select a layer
 * again before the next step. The clone and archive tests compare stored bytes, and check
 * separately the pointers that those bytes cannot show.
 */
#include "model/timeline.h"

#include "model/current_movie.h"
#include "model_test_util.h"

namespace {

// Gives the names in list order, so one comparison checks both naming and placement.
std::vector<std::string> LayerNames(const CTimeline& t) {
    std::vector<std::string> names;
    for (const auto& l : t.m_layers)
        names.push_back(l->m_name);
    return names;
}

} // namespace

// Scene is a plain pointer; the movie of the base fixture keeps the timeline.
class TimelineTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        scene = AddScene();
    }
    CTimeline* scene = nullptr;
};

TEST_F(TimelineTest, DefaultLayerNamesFollowTheNextLayerId) {
    ASSERT_EQ(LayerNames(*scene), (std::vector<std::string>{"Layer 1"}));
    // The first layer has id 1, so these two get ids 2 and 3. Each goes in second: 1, 2 becomes 1,
    // 3, 2.
    scene->CreateLayer("", 0, false);
    scene->CreateLayer("", 0, false);
    // Position 0 links the new layer second, whatever the current layer is.
    EXPECT_EQ(LayerNames(*scene), (std::vector<std::string>{"Layer 1", "Layer 3", "Layer 2"}));
    // Positions count from 1 and follow the list, so inserting in the middle must renumber the
    // layers after it.
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(scene->m_layers[static_cast<size_t>(p - 1)]->m_position, p);
    EXPECT_EQ(scene->m_currentLayer->m_name, "Layer 3");
    EXPECT_EQ(scene->m_currentLayerId, 3);

    scene->m_layers[0]->m_name = "layer 4";
    // The comparison ignores case: "layer 4" takes the name, so a suffix is tried. Once "LAYER
    // 4_1" is taken as well, the next free one is _2.
    EXPECT_EQ(scene->MakeLayerName(4), "Layer 4_1");
    scene->m_layers[1]->m_name = "LAYER 4_1";
    // With 0 the number comes from the next layer id, which is 4 after three layers.
    EXPECT_EQ(scene->MakeLayerName(0), "Layer 4_2");
    // The offset is subtracted from the next layer id: 4 - 2 gives "Layer 2", which the second
    // layer created still holds.
    scene->m_layerNameOffset = 2;
    EXPECT_EQ(scene->CreateLayer("", 1, true)->m_name, "Layer 2_1"); // "Layer 2" is taken
}

TEST_F(TimelineTest, CreateLayerRefusesATakenNameAndTooManyLayers) {
    EXPECT_EQ(scene->CreateLayer("Layer 1", 0, false), nullptr);
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"The name already exists! Can't Create the layer.(error 0x00010) "}));
    // Exactly: another case is another name.
    EXPECT_NE(scene->CreateLayer("LAYER 1", 0, false), nullptr);
    // Cleared so that the next comparison sees only the message of the second refusal.
    messages.Clear();
    scene->m_nextLayerId = 0x3FFFFFFF;
    EXPECT_EQ(scene->CreateLayer("", 0, false), nullptr);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Too many layers! Can't Create any more.(error 0x00010) "}));
    // A given name is not held to the limit.
    EXPECT_NE(scene->CreateLayer("named", 0, false), nullptr);
    // The first layer, "LAYER 1" and "named" are there; the two refused calls left nothing behind.
    EXPECT_EQ(scene->m_layers.size(), 3u);
}

TEST_F(TimelineTest, NewLayersTakeTheNeighboursTiesAndFrameCount) {
    CLayer* first = scene->m_layers.front().get();
    first->AddFrame(6);
    first->GetFrame(1)->m_instances.push_back(MakeInstance(ElementKind::Shape, 1)); // gives the grid rows
    // These four values differ from those of a plain layer, so the checks below can tell
    // inheriting from defaults.
    first->m_kind = LayerKind::Masked;
    first->m_maskId = 9;
    first->m_folderId = 4;
    first->m_groupWord = 8;
    scene->GetGrid().AttachTimeline(scene);
    // Position 1 puts the new layer on top, and false as the last argument lets it take the
    // neighbour's six frames.
    CLayer* added = scene->CreateLayer("", 1, false);
    EXPECT_EQ(added->m_kind, LayerKind::Masked);
    EXPECT_EQ(added->m_maskId, 9);
    EXPECT_EQ(added->m_folderId, 4);
    EXPECT_EQ(added->m_groupWord, 8);
    EXPECT_EQ(added->GetFrameCount(), 6);
    EXPECT_EQ(scene->m_layers.front().get(), added);
    // The new layer's row is the only selected one.
    const auto& grid = scene->GetGrid();
    ASSERT_EQ(grid.m_selectedRows.size(), 1u);
    EXPECT_EQ(grid.m_selectedRows[0].m_position, 1);
    EXPECT_EQ(grid.m_selectedRows[0].m_wholeRow, 0);
    EXPECT_EQ(grid.m_anchorRow, 1);

    first->m_kind = LayerKind::Guide;
    // The layer just created became current, so the guide has to be selected again.
    scene->SetCurrentLayerById(first->m_id);
    CLayer* plain = scene->CreateLayer("", 0, true);
    // Being a guide is not passed on, unlike being masked. The last argument true limits the layer
    // to one frame although both others have six.
    EXPECT_EQ(plain->m_kind, LayerKind::Normal);
    EXPECT_EQ(plain->GetFrameCount(), 1);
}

TEST_F(TimelineTest, RemovingAMaskFreesItsMaskedLayers) {
    CLayer* mask = scene->m_layers.front().get();
    mask->m_kind = LayerKind::Mask;
    CLayer* masked = scene->CreateLayer("", 0, false);
    masked->m_kind = LayerKind::Masked;
    masked->m_maskId = mask->m_id;
    // Creating the masked layer made that one current; the mask must be current to show that
    // removing it clears the pointer.
    scene->SetCurrentLayerById(mask->m_id);
    scene->RemoveLayer(mask->m_id);
    // Both the kind and the id are reset, because the id would otherwise name a layer that is
    // gone.
    EXPECT_EQ(masked->m_kind, LayerKind::Normal);
    EXPECT_EQ(masked->m_maskId, 0);
    EXPECT_EQ(scene->m_currentLayer, nullptr);
    // An unknown id makes the first layer current and answers null.
    EXPECT_EQ(scene->SetCurrentLayerById(77), nullptr);
    EXPECT_EQ(scene->m_currentLayer, masked);
}

TEST_F(TimelineTest, RemoveEmptyLayersTakesTheirEffectLayersAlong) {
    // [empty owner][effect of it][sound layer's empty head][sound][drawn]
    scene->m_layers.clear();
    // Appends a layer behind the last one, so the calls below list the layers from top to bottom.
    // Each gets a first frame, which the sound and the shape need.
    auto add = [&](LayerKind kind, int32_t ownerId) {
        CLayer* l = scene->InsertNewLayer(scene->m_layers.empty() ? nullptr : scene->m_layers.back().get());
        l->m_kind = kind;
        l->m_ownerId = ownerId;
        l->InsertFrame(1);
        return l;
    };
    CLayer* owner = add(LayerKind::Normal, 0);
    // Linked through the owner's id; it goes because its owner goes.
    add(LayerKind::Effect, owner->m_id);
    // As empty as the owner above, but followed by a sound layer, and that alone keeps it.
    CLayer* head = add(LayerKind::Normal, 0);
    CLayer* sound = add(LayerKind::Normal, 0);
    sound->GetFrame(1)->m_sound.m_soundId = 2;
    CLayer* drawn = add(LayerKind::Normal, 0);
    drawn->GetFrame(1)->m_instances.push_back(MakeInstance(ElementKind::Shape, 1));
    scene->RemoveEmptyLayers();
    std::vector<CLayer*> left;
    for (const auto& l : scene->m_layers)
        left.push_back(l.get());
    EXPECT_EQ(left, (std::vector<CLayer*>{head, sound, drawn}));
    EXPECT_EQ(scene->m_currentLayerId, 0);
    EXPECT_EQ(scene->LastSoundLayerAfterEmptyHead(), sound);
    EXPECT_EQ(head->GetSoundStartFrame(), 1);
    // The count stops at the drawn layer, which has no sound.
    EXPECT_EQ(head->CountFollowingSoundLayers(), 1);
}

TEST_F(TimelineTest, GuideLinesRefuseLinesBehindTheScrollAndDuplicates) {
    scene->m_scrollY = 10;
    EXPECT_EQ(scene->AddGuideLine(0, 10), nullptr); // horizontal guide not below the scroll
    const CGuideLine* first = scene->AddGuideLine(0, 11);
    ASSERT_NE(first, nullptr);
    // Adding a line that exists returns the one already held, so after the next call there are two
    // lines and not three.
    EXPECT_EQ(scene->AddGuideLine(0, 11), &scene->GetGuideLines().front());
    scene->AddGuideLine(25, 0);
    ASSERT_EQ(scene->GetGuideLines().size(), 2u);
    EXPECT_EQ(scene->GetGuideLines().front().m_horizontal, 25); // newest first
    // Moving onto another line, or behind the scroll, drops the moved one.
    EXPECT_EQ(scene->MoveGuideLine(0, 11, 25, 0), nullptr);
    // The line at 11 is gone and the one at 25 stays; a refused move therefore costs a line and
    // does not leave it where it was.
    EXPECT_EQ(scene->GetGuideLines().size(), 1u);
    EXPECT_NE(scene->MoveGuideLine(25, 0, 30, 0), nullptr);
    EXPECT_EQ(scene->GetGuideLines().front().m_horizontal, 30);
    // A line that is not there is added at its new place.
    EXPECT_NE(scene->MoveGuideLine(1, 1, 0, 50), nullptr);
    EXPECT_EQ(scene->GetGuideLines().size(), 2u);
}

TEST_F(TimelineTest, UsesElementFollowsNestedSymbolsAndSurvivesCycles) {
    CTimeline* outer = movie->CreateTimeline(TimelineKind::MovieClip, "");
    CTimeline* inner = movie->CreateTimeline(TimelineKind::Graphic, "");
    outer->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Graphic, inner->m_id), *movie);
    inner->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 5), *movie);
    // The chain is now scene, outer, inner, shape 5, so a hit from the scene has to pass through
    // two symbols.
    scene->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::MovieClip, outer->m_id), *movie);
    EXPECT_TRUE(scene->UsesElement(ElementKind::Shape, 5, movie.get()));
    EXPECT_TRUE(inner->UsesElement(ElementKind::Graphic, inner->m_id, movie.get())); // itself
    EXPECT_FALSE(scene->UsesElement(ElementKind::Shape, 6, movie.get()));
    // An excluded layer does not count.
    scene->m_layers.front()->m_excluded = true;
    EXPECT_FALSE(scene->UsesElement(ElementKind::Shape, 5, movie.get()));
    // A damaged file whose symbols contain each other answers instead of recursing forever.
    inner->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::MovieClip, outer->m_id), *movie);
    // Shape 6 is in none of them, so the search must walk the whole loop; a search with a hit
    // could stop before it came round again.
    EXPECT_FALSE(outer->UsesElement(ElementKind::Shape, 6, movie.get()));

    CElementLocation where;
    EXPECT_TRUE(inner->FindInstanceUse(ElementKind::Shape, 5, &where));
    EXPECT_EQ(where.m_timelineId, inner->m_id);
    EXPECT_EQ(where.m_layerId, inner->m_layers.front()->m_id);
    EXPECT_EQ(where.m_frameNumber, 1);
    // Only the kind and id of the instance passed in matter, so a temporary one that was never
    // placed will do.
    EXPECT_TRUE(outer->ContainsElementOf(*MakeInstance(ElementKind::Graphic, inner->m_id)));
}

TEST_F(TimelineTest, CountTimelinesCountsToTheEndOfItsKindsList) {
    CTimeline* second = movie->CreateScene("");
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "");
    // Counting starts at the given timeline and includes it: two from the first scene, one from
    // the last. The clip is counted in the list of its own kind.
    EXPECT_EQ(CountTimelines(scene, movie.get()), 2);
    EXPECT_EQ(CountTimelines(second, movie.get()), 1);
    EXPECT_EQ(CountTimelines(clip, movie.get()), 1);
    std::unique_ptr<CTimeline> loose = scene->Clone(); // in no list
    // A clone stores the same bytes as its source and still gives 0, so the list is searched for
    // the object itself.
    EXPECT_EQ(CountTimelines(loose.get(), movie.get()), 0);
    EXPECT_EQ(CountTimelines(nullptr, movie.get()), 0);
}

TEST_F(TimelineTest, CloneKeepsEveryStoredFieldAndSharesNothing) {
    // Values other than the defaults go in first, since a field that Clone forgot would otherwise
    // compare equal.
    scene->m_layerNameOffset = 3;
    scene->m_timelineScript = "trace(1);";
    scene->SetView(1, 2, 3, 4, 2.5, 10);
    scene->m_selection.push_back({});
    scene->m_selection.back().m_layerId = 1;
    scene->m_selection.back().m_primary = true;
    scene->AddGuideLine(0, 40);
    scene->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
    auto copy = scene->Clone();
    EXPECT_EQ(StoreBytes(*copy), StoreBytes(*scene));
    // The bytes do not cover pointers. These must be null or lead into the copy, or they would
    // dangle once the source is deleted.
    EXPECT_EQ(copy->m_currentLayer, nullptr);
    EXPECT_EQ(copy->m_layers.front()->m_owner, copy.get());
    EXPECT_NE(copy->m_layers.front().get(), scene->m_layers.front().get());
    EXPECT_EQ(copy->GetGuideLines().size(), 1u);
    EXPECT_EQ(copy->GetGrid().GetTimeline(), nullptr); // the grid does not point into the source
}

TEST_F(TimelineTest, ArchiveRoundTripAndTheOlderBranch) {
    scene->CreateLayer("", 0, false);
    scene->SetCurrentLayerById(2);
    scene->m_currentFrame = 4;
    scene->m_selection.push_back({});
    scene->m_selection.back().m_instanceId = 9;
    Bytes bytes = StoreBytes(*scene);
    auto loaded = LoadBytes<CTimeline>(bytes);
    EXPECT_EQ(StoreBytes(*loaded), bytes);
    // Only the id is in the archive; the pointer has to be found again among the loaded layers.
    EXPECT_EQ(loaded->m_currentLayer, loaded->FindLayer(2));
    EXPECT_EQ(loaded->m_layers.back()->m_owner, loaded.get());

    // An older file: its layers end after their frames, and the current layer, frame and selection are
    // missing, except with schemas 2 and 3.
    auto bare = scene->Clone();
    bare->m_layers.clear();
    Bytes old = StoreBytes(*bare);
    // The tail of the record is 25 bytes: the current layer id, the current frame, the selection
    // count and one selection entry of 13 bytes.
    const size_t state = 4 + 4 + 4 + 13;
    // Cuts off that tail and the 4 bytes of the layer count before it, which is 0 in a timeline
    // without layers. The count 2 then takes its place, low byte first.
    old.resize(old.size() - state - 4);
    old.insert(old.end(), {2, 0, 0, 0});
    for (const auto& layer : scene->m_layers) {
        Bytes b = StoreBytes(*layer);
        // The older layer record stops after its frames, so the last 9 bytes of the present one
        // are dropped.
        old.insert(old.end(), b.begin(), b.end() - 9);
    }
    Bytes oldWithState = old;
    oldWithState.insert(oldWithState.end(), bytes.end() - static_cast<long>(state), bytes.end());
    // Starts only after all the bytes have been stored, so that it affects just the loading below.
    OldFormatScope scope;
    auto fromOld = LoadBytes<CTimeline>(old);
    ASSERT_EQ(fromOld->m_layers.size(), 2u);
    // With no stored state, loading falls back to the first layer, frame 1 and an empty selection.
    EXPECT_EQ(fromOld->m_currentLayer, fromOld->m_layers.front().get());
    EXPECT_EQ(fromOld->m_currentLayerId, fromOld->m_layers.front()->m_id);
    EXPECT_EQ(fromOld->m_currentFrame, 1);
    EXPECT_TRUE(fromOld->m_selection.empty());
    // The same layers followed by the state: under schema 2 the stored frame 4 and the single
    // selection entry are read.
    auto schema2 = LoadBytes<CTimeline>(oldWithState, 2);
    EXPECT_EQ(schema2->m_currentFrame, 4);
    EXPECT_EQ(schema2->m_selection.size(), 1u);
}

TEST_F(TimelineTest, InitAsNewGivesButtonsWideCells) {
    CTimeline* button = movie->CreateTimeline(TimelineKind::Button, "");
    EXPECT_EQ(button->GetGrid().m_cellWidth, 48);
    EXPECT_EQ(scene->GetGrid().m_cellWidth, 8);
    EXPECT_EQ(button->m_displayedFrame, 1);
    EXPECT_EQ(button->m_currentFrame, 1);
    // The layer's own current frame must be set too, and it is the first frame object rather than
    // a number.
    EXPECT_EQ(button->m_layers.front()->m_currentFrame, button->m_layers.front()->GetFrame(1));
}
