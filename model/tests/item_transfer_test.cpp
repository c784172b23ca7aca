#include "model/item_transfer.h"

#include "component_fixture.h"
#include "model_test_util.h"

#include <algorithm>

namespace {

using component_fixture::CheckReferences;
using component_fixture::Resolved;

// The library's Copy: each selected item with everything it uses, handed over into a new bundle.
std::unique_ptr<CIdCollector> CopyItems(CMovieModel& source, const std::vector<std::pair<int32_t, int32_t>>& items) {
    CItemTransfer transfer(&source);
    for (const auto& [kind, id] : items)
        transfer.AddElement(kind, id);
    auto bundle = std::make_unique<CIdCollector>();
    transfer.HandOver(*bundle);
    return bundle;
}

// The library's Paste: pictures and sounds first, then every library entry in bundle order.
void PasteItems(CMovieModel& target, const CIdCollector& bundle) {
    CPasteTransfer paste(&target, &bundle);
    for (const auto& image : bundle.m_images)
        paste.MapImageOnce(*image);
    for (const auto& sound : bundle.m_sounds)
        paste.MapSoundOnce(*sound);
    for (const auto& entry : bundle.m_libraryEntries)
        paste.CopyItem(*entry);
}

template <typename T> std::vector<int32_t> Ids(const std::vector<std::unique_ptr<T>>& list) {
    std::vector<int32_t> ids;
    for (const auto& item : list)
        ids.push_back(item->m_id);
    return ids;
}

// The movie's instance ids, each as often as an instance has it.
std::vector<int32_t> InstanceIds(const CMovieModel& movie) {
    std::vector<int32_t> ids;
    for (const auto* list : movie.AllTimelineLists())
        for (const auto& timeline : *list)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    for (const auto& instance : frame->m_instances)
                        ids.push_back(instance->m_instanceId);
    return ids;
}

class ItemTransferTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        source = component_fixture::BuildSource(&ids);
    }

    int32_t Clip() const { return ids.fixture.clip; }

    component_fixture::SourceIds ids;
    std::unique_ptr<CMovieModel> source;
};

// Two instances of one clip collect it once, with its nested graphic, shapes, styles, picture, sounds and
// text once each; every list of the bundle runs newest (highest id) first.
TEST_F(ItemTransferTest, TheClosureIsCollectedOnceAndHandedOverNewestFirst) {
    CInstance one, two;
    one.m_refs.emplace_back(ElementKind::MovieClip, Clip());
    two.m_refs.emplace_back(ElementKind::MovieClip, Clip());
    CItemTransfer transfer(source.get());
    transfer.AddInstanceElement(one);
    transfer.AddInstanceElement(two);
    CIdCollector bundle;
    transfer.HandOver(bundle);

    const auto& f = ids.fixture;
    EXPECT_EQ(Ids(bundle.m_timelines), std::vector<int32_t>({Clip(), f.graphic}));
    EXPECT_EQ(Ids(bundle.m_shapes), std::vector<int32_t>({f.bitmapShape, f.gradientShape}));
    EXPECT_EQ(Ids(bundle.m_fillStyles).size(), 2u);
    EXPECT_EQ(Ids(bundle.m_lineStyles).size(), 1u);
    EXPECT_EQ(Ids(bundle.m_images), std::vector<int32_t>({ids.image}));
    EXPECT_EQ(Ids(bundle.m_sounds), std::vector<int32_t>({4, 3}));
    EXPECT_EQ(Ids(bundle.m_texts), std::vector<int32_t>({ids.text}));
    ASSERT_EQ(bundle.m_libraryEntries.size(), 3u);
    EXPECT_EQ(bundle.m_libraryEntries[0]->FirstKind(), ElementKind::MovieClip);
    EXPECT_EQ(bundle.m_libraryEntries[1]->FirstKind(), ElementKind::Graphic);
    EXPECT_EQ(bundle.m_libraryEntries[2]->FirstKind(), ElementKind::Text);
    ASSERT_NE(bundle.FindLibraryEntry(ElementKind::MovieClip, Clip()), nullptr);
    EXPECT_EQ(bundle.FindLibraryEntry(ElementKind::MovieClip, Clip())->m_libraryName, "Spinner");
    EXPECT_EQ(bundle.FindLibraryEntry(ElementKind::Graphic, Clip()), nullptr);

    // The bundle holds copies: the source may change or go.
    source.reset();
    EXPECT_EQ(bundle.FindTimeline(Clip())->m_name, "Spinner");
}

TEST_F(ItemTransferTest, PastingTwiceIntoAnotherMovieAddsTheSymbolsOnce) {
    auto bundle = CopyItems(*source, {{ElementKind::MovieClip, Clip()}});
    auto target = component_fixture::BuildTarget();
    GetEditorState().SetMovie(target.get());

    PasteItems(*target, *bundle);
    // The clip's copy is made, with the graphic it shows (41), before the clip joins the movie (42).
    const CInstance* entry = target->FindLibraryItemOf(ElementKind::MovieClip, 42);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->m_libraryName, "Spinner");
    EXPECT_EQ(entry->m_optionWord, 0) << "the source's folder does not exist here";
    EXPECT_EQ(CheckReferences(*target), "");
    EXPECT_EQ(Resolved(*target, ElementKind::MovieClip, 42), Resolved(*source, ElementKind::MovieClip, Clip()));
    EXPECT_EQ(target->m_libraryItems.size(), 3u);
    // The keyframes and span frames that show one shape in the source show one shape here too.
    EXPECT_EQ(target->m_shapes.size(), 2u);

    const Bytes once = movie_fixture::StoreMovie(*target);
    PasteItems(*target, *bundle);
    EXPECT_EQ(movie_fixture::StoreMovie(*target), once) << "the second paste added something";
}

TEST_F(ItemTransferTest, PastingIntoTheSourceReusesASymbolUntilItChanges) {
    auto bundle = CopyItems(*source, {{ElementKind::MovieClip, Clip()}});
    GetEditorState().SetMovie(source.get());
    const Bytes before = movie_fixture::StoreMovie(*source);
    PasteItems(*source, *bundle);
    EXPECT_EQ(movie_fixture::StoreMovie(*source), before);
    const std::string original = Resolved(*source, ElementKind::MovieClip, Clip());

    // After a change inside the clip it is pasted as a new symbol under a default name ("Spinner" is
    // taken); the graphic it shows is still the same one.
    struct Change {
        const char* what;
        void (*apply)(CTimeline& clip);
    } changes[] = {
        {"a label", [](CTimeline& clip) { clip.m_layers.front()->GetFrame(7)->m_label = "changed"; }},
        {"a moved object", [](CTimeline& clip) { clip.m_layers.front()->GetFrame(7)->FirstInstance()->m_positionX += 1; }},
    };
    for (const Change& c : changes) {
        source = component_fixture::BuildSource(&ids);
        GetEditorState().SetMovie(source.get());
        c.apply(*source->FindTimelineOfKind(TimelineKind::MovieClip, Clip()));
        const size_t graphics = source->m_graphics.size();
        PasteItems(*source, *bundle);
        ASSERT_EQ(source->m_movieClips.size(), 2u) << c.what;
        const int32_t pasted = source->m_movieClips.back()->m_id;
        EXPECT_EQ(source->GetItemName(ElementKind::MovieClip, pasted), "Symbol 4") << c.what;
        EXPECT_EQ(source->m_graphics.size(), graphics) << c.what;
        EXPECT_EQ(Resolved(*source, ElementKind::MovieClip, pasted), original) << c.what;
        EXPECT_EQ(CheckReferences(*source), "") << c.what;
    }
}

// A symbol pasted into the movie it came from, and one imported from a component file twice, bring
// instances that take new ids of the movie: no id repeats, and none lies beyond the movie's counter. The
// span copies still point at their keyframes' instances.
TEST_F(ItemTransferTest, PastedAndImportedSymbolsTakeTheMoviesInstanceIds) {
    auto bundle = CopyItems(*source, {{ElementKind::MovieClip, Clip()}});
    GetEditorState().SetMovie(nullptr);
    source->FindTimelineOfKind(TimelineKind::MovieClip, Clip())->m_layers.front()->GetFrame(7)->m_label = "changed";
    PasteItems(*source, *bundle);
    ASSERT_EQ(source->m_movieClips.size(), 2u);
    const Bytes file = component_fixture::ComponentBytes(*source, ElementKind::MovieClip, Clip());
    for (int k = 0; k < 2; ++k) {
        CModelFile reader(source.get());
        ASSERT_EQ(reader.LoadBytes(file, nullptr, nullptr), 1);
    }
    ASSERT_EQ(source->m_movieClips.size(), 4u);
    std::vector<int32_t> ids = InstanceIds(*source);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "an instance id repeats";
    EXPECT_LE(uint32_t(ids.back()), source->m_objectIdCounter);
    for (const auto& clip : source->m_movieClips)
        for (const auto& layer : clip->m_layers)
            for (const auto& frame : layer->m_frames)
                if (!frame->IsKeyframe() && !frame->m_instances.empty()) {
                    const int32_t keyframeInstance = frame->FirstInstance()->m_sourceInstanceId;
                    const auto shows = [&](const auto& f) {
                        return f->IsKeyframe() && !f->m_instances.empty() &&
                               f->FirstInstance()->m_instanceId == keyframeInstance;
                    };
                    EXPECT_TRUE(std::any_of(layer->m_frames.begin(), layer->m_frames.end(), shows));
                }
}

// Stage objects: a shape is copied anew for every object; an equal solid fill and a stroke within a quarter
// pixel are reused; a bitmap fill is always new, and a tiled one stays tiled.
TEST_F(ItemTransferTest, PastedShapesReuseEqualStylesButNeverShapes) {
    CMovieModel from;
    GetEditorState().SetMovie(&from);
    const int32_t image = from.AddImage(NewBitmapElementFromImage(quarnel::Image(4, 4, 0xFF00FF00)));
    auto solid = std::make_unique<CShapeElement>();
    solid->m_fillStyleId = from.m_fillStyles.AddSolidFill(0x0000FF, 50);
    solid->m_lineStyleId = from.m_lineStyles.AddLineStyle(1.1f, 0x00FF00, 100);
    const int32_t solidId = from.AddShape(std::move(solid));
    auto tiled = std::make_unique<CShapeElement>();
    tiled->m_fillStyleId = from.m_fillStyles.AddBitmapFill(-image);
    const int32_t tiledId = from.AddShape(std::move(tiled));
    auto bundle = CopyItems(from, {{ElementKind::Shape, solidId}, {ElementKind::Shape, tiledId}});

    auto target = component_fixture::BuildTarget();
    GetEditorState().SetMovie(target.get());
    const int32_t sameFill = target->m_fillStyles.AddSolidFill(0x0000FF, 50);
    const int32_t nearLine = target->m_lineStyles.AddLineStyle(1.2f, 0x00FF00, 100);
    target->AddImage(NewBitmapElementFromImage(quarnel::Image(4, 4, 0xFF00FF00))); // the same picture: 9

    CPasteTransfer paste(target.get(), bundle.get());
    auto a = MakeInstance(ElementKind::Shape, solidId);
    const int32_t first = paste.CopyItem(*a), second = paste.CopyItem(*a);
    EXPECT_NE(first, second);
    EXPECT_EQ(target->FindShape(first)->m_fillStyleId, sameFill);
    EXPECT_EQ(target->FindShape(second)->m_lineStyleId, nearLine);

    const size_t fills = target->m_fillStyles.GetStyles().size();
    const int32_t copied = paste.CopyItem(*MakeInstance(ElementKind::Shape, tiledId));
    const CFillStyle* fill = target->m_fillStyles.GetFillStyle(target->FindShape(copied)->m_fillStyleId);
    EXPECT_EQ(target->m_fillStyles.GetStyles().size(), fills + 1);
    EXPECT_EQ(fill->m_bitmapRef, -9);
    EXPECT_EQ(target->m_images.size(), 1u) << "the equal picture is reused";
    EXPECT_EQ(CheckReferences(*target), "");
}

// What the bundle does not hold maps to 0 and the paste goes on; a symbol that shows itself (only a damaged
// file makes one) is collected and pasted without running in circles.
TEST_F(ItemTransferTest, MissingItemsMapToZeroAndCyclesEnd) {
    auto bundle = CopyItems(*source, {{ElementKind::MovieClip, Clip()}});
    bundle->m_sounds.clear();
    auto target = component_fixture::BuildTarget();
    GetEditorState().SetMovie(target.get());
    CPasteTransfer paste(target.get(), bundle.get());
    const int32_t clip = paste.CopyItem(*bundle->FindLibraryEntry(ElementKind::MovieClip, Clip()));
    const CLayer* sounds = nullptr;
    for (const auto& layer : target->FindTimeline(clip)->m_layers)
        if (layer->m_name == "Sounds")
            sounds = layer.get();
    ASSERT_NE(sounds, nullptr);
    EXPECT_EQ(sounds->GetFrame(1)->m_sound.m_soundId, 0);
    EXPECT_EQ(sounds->GetFrame(9)->m_sound.m_soundId, 0);
    EXPECT_EQ(paste.CopyItem(*MakeInstance(ElementKind::Graphic, 999)), 0);

    CTimeline* self = source->FindTimelineOfKind(TimelineKind::MovieClip, Clip());
    movie_fixture::detail::Place(*source, self->m_layers.front()->GetFrame(1), ElementKind::MovieClip, Clip(), 0, 0);
    auto looped = CopyItems(*source, {{ElementKind::MovieClip, Clip()}});
    EXPECT_EQ(looped->m_timelines.size(), 2u);
    for (int round = 0; round < 2; ++round)
        PasteItems(*target, *looped);
    EXPECT_EQ(CheckReferences(*target), "element 4 0 is missing");
}

} // namespace
