// Chains of symbols placed inside symbols: how deep a movie may nest them, and the walks of a symbol tree
// (usage searches, collecting and pasting items, drawing) over a chain far deeper than that, which must
// neither recurse beyond the stack nor take more than linear time.
#include "model/symbol_nesting.h"

#include "model/component_file.h"
#include "model/item_transfer.h"
#include "model/scene_render.h"

#include "model_test_util.h"
#include "movie_fixture.h"

#include <functional>

namespace {

// A library item for the symbol, as every symbol of a movie has.
CTimeline* NewClip(CMovieModel& movie, const std::string& name = "") {
    CTimeline* clip = movie.CreateTimeline(TimelineKind::MovieClip, name);
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = clip->m_name;
    movie.AssignSymbolName(std::move(item));
    return clip;
}

CInstance* PlaceIn(CMovieModel& movie, CTimeline* timeline, int32_t kind, int32_t id) {
    return movie_fixture::detail::Place(movie, timeline->m_layers.front()->GetFrame(1), kind, id, 0, 0);
}

// A chain of `length` clips named "<prefix> 0" onwards, each placing the next; the innermost shows a shape.
// The outermost first.
std::vector<CTimeline*> Chain(CMovieModel& movie, int length, int32_t* shapeId = nullptr,
                              const std::string& prefix = "Clip") {
    std::vector<CTimeline*> chain(static_cast<size_t>(length));
    for (int k = length - 1; k >= 0; --k) {
        chain[size_t(k)] = NewClip(movie, prefix + " " + std::to_string(k));
        if (k == length - 1) {
            const int32_t shape = movie.AddShape(movie_fixture::detail::GradientShape(movie));
            PlaceIn(movie, chain[size_t(k)], ElementKind::Shape, shape);
            if (shapeId)
                *shapeId = shape;
        } else {
            PlaceIn(movie, chain[size_t(k)], ElementKind::MovieClip, chain[size_t(k) + 1]->m_id);
        }
    }
    return chain;
}

TEST(SymbolNesting, TheOutermostSymbolOfAChainDeeperThanTheLimitIsFound) {
    const int limit = int(kMaxSymbolNesting);
    struct Case {
        const char* name;
        // Makes the symbols; gives the name of the symbol expected, empty for none.
        std::function<std::string(CMovieModel&)> make;
    };
    const Case cases[] = {
        {"a chain as deep as the limit", [&](CMovieModel& m) { return Chain(m, limit), std::string(); }},
        {"one deeper", [&](CMovieModel& m) { return Chain(m, limit + 1).front()->m_name; }},
        {"a chain reaching the limit only through a symbol walked before",
         [&](CMovieModel& m) {
             // The shorter chain is walked first; the longer one reaches the limit through its middle.
             const std::vector<CTimeline*> inner = Chain(m, limit / 2 + 1);
             std::vector<CTimeline*> outer = Chain(m, limit / 2, nullptr, "Outer");
             PlaceIn(m, outer.back(), ElementKind::MovieClip, inner.front()->m_id);
             return outer.front()->m_name;
         }},
        {"every level placing the next twice, on two layers (a walk that tried every path would not end)",
         [&](CMovieModel& m) {
             const std::vector<CTimeline*> chain = Chain(m, limit);
             for (size_t k = 0; k + 1 < chain.size(); ++k) {
                 CLayer* second = chain[k]->InsertNewLayer(nullptr);
                 second->AddFrame(1);
                 movie_fixture::detail::Place(m, second->GetFrame(1), ElementKind::MovieClip, chain[k + 1]->m_id, 5, 5);
             }
             return std::string();
         }},
        {"two clips placing each other, inside a chain as deep as the limit",
         [&](CMovieModel& m) {
             const std::vector<CTimeline*> chain = Chain(m, limit);
             PlaceIn(m, chain.back(), ElementKind::MovieClip, chain[chain.size() - 2]->m_id);
             return std::string();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMovieModel movie;
        const std::string expected = c.make(movie);
        const CTimeline* found = FindSymbolNestedTooDeeply(movie);
        EXPECT_EQ(found ? found->m_name : std::string(), expected);
        if (found) {
            EXPECT_EQ(NestedTooDeeplyMessage(movie, *found),
                      "The symbol \"" + expected + "\" holds symbols nested more than 256 deep.");
        }
    }
}

// A chain of clips deeper than the limit, as only a plug-in or a crafted file could make, placed on the
// scene.
template <int Length> class ChainOf : public MovieTest {
protected:
    static constexpr int kLength = Length;

    void SetUp() override {
        MovieTest::SetUp();
        chain = Chain(*this->movie, kLength, &shapeId);
        CTimeline* scene = this->AddScene();
        PlaceIn(*this->movie, scene, ElementKind::MovieClip, chain.front()->m_id);
    }

    std::vector<CTimeline*> chain;
    int32_t shapeId = 0;
};

// 20,000 clips: a recursive walk would need a stack frame or more per level and exhaust the thread's stack.
using FarTooDeepChain = ChainOf<20000>;
using ChainBeyondTheLimit = ChainOf<1000>;

TEST_F(FarTooDeepChain, UsageSearchesReachTheInnermostShape) {
    EXPECT_TRUE(chain.front()->UsesElement(ElementKind::Shape, shapeId, movie.get()));
    EXPECT_TRUE(chain.front()->ContainsTimeline(ElementKind::MovieClip, chain.back()->m_id, movie.get()));
    EXPECT_FALSE(chain.back()->ContainsTimeline(ElementKind::MovieClip, chain.front()->m_id, movie.get()));
    EXPECT_TRUE(movie->m_scenes.front()->UsesElement(ElementKind::Shape, shapeId, movie.get()));
}

// The export collects the whole chain; reading the file back refuses it before the target is touched.
TEST_F(FarTooDeepChain, AComponentExportCollectsItAllAndTheImportRefusesIt) {
    CItemTransfer transfer(movie.get());
    const Bytes bytes = transfer.StoreComponent(ElementKind::MovieClip, chain.front()->m_id);
    EXPECT_EQ(transfer.m_movieClips.size(), size_t(kLength));
    EXPECT_EQ(transfer.m_shapes.size(), 1u);

    CMovieModel target;
    const Bytes before = movie_fixture::StoreMovie(target);
    CModelFile file(&target);
    EXPECT_EQ(file.LoadBytes(bytes, nullptr, nullptr), 0);
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{"archive error: The component file holds symbols nested more than 256 deep."});
    EXPECT_EQ(movie_fixture::StoreMovie(target), before);
}

// A paste copies as deep as a movie may nest and cuts the chain below that, as it cuts a cycle.
TEST_F(ChainBeyondTheLimit, APasteStopsAtTheLimit) {
    CItemTransfer transfer(movie.get());
    transfer.AddElement(ElementKind::MovieClip, chain.front()->m_id);
    CIdCollector bundle;
    transfer.HandOver(bundle);
    EXPECT_EQ(bundle.m_timelines.size(), size_t(kLength));

    CMovieModel target;
    CPasteTransfer paste(&target, &bundle);
    CInstance top;
    top.m_refs.emplace_back(ElementKind::MovieClip, chain.front()->m_id);
    const int32_t pasted = paste.CopyItem(top);
    ASSERT_NE(pasted, 0);
    EXPECT_EQ(target.m_movieClips.size(), kMaxSymbolNesting);
    EXPECT_EQ(FindSymbolNestedTooDeeply(target), nullptr);
}

// Drawing shows the chain as deep as a movie may nest it (here the shape lies deeper, so the frame stays
// blank) and returns.
TEST_F(FarTooDeepChain, DrawingStopsAtTheLimit) {
    const quarnel::PixelBuffer picture = RenderSceneFrame(*movie, 0, 1);
    EXPECT_GT(picture.Width(), 0);
}

} // namespace
