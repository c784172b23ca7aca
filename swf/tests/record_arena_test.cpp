// The record arena: where a read movie's records live, and when its blocks go back to the heap.
#include "movie_fixtures.h"
#include "swf/model/record_arena.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace swftest;

// A movie of `count` rectangles, one placed a frame, written to the file: enough records to fill
// several blocks of each lane.
void WriteRectangles(const std::string& path, int count) {
    TestMovie t;
    LayerRecord& layer = AddLayer(t.AddScene(), count);
    for (int i = 0; i < count; ++i)
        AddPlacement(AddFrame(layer, i + 1), t.AddRectangle(0x102030FFu, 100 + i, 200),
                     Translation(float(i), 0));
    t.Property().m_compress = 0;
    ASSERT_EQ(BuildSWF(t.movie.get(), path.c_str(), nullptr, 0), 1);
}

TEST(RecordArena, AReadMovieGivesBackItsBlocksAsItsRecordsGoAndARecordMayOutliveIt) {
    TempDir dir;
    const std::string path = dir.File("a.swf");
    constexpr int kCount = 3000;
    WriteRectangles(path, kCount);
    const size_t before = RecordArena::BlocksInUse();
    CMovie* movie = nullptr;
    ASSERT_EQ(ParseSWF(&movie, path.c_str(), nullptr, 1), 1);
    EXPECT_GT(RecordArena::BlocksInUse(), before + 3); // more than a block a lane

    // A shape and a frame record taken out of the movie stay whole after it is deleted.
    auto& symbols = movie->m_property->m_symbols;
    ASSERT_EQ(symbols.size(), size_t(kCount));
    ASSERT_EQ(symbols[kCount / 2]->GetKind(), kShape);
    std::unique_ptr<CSymbol> kept = std::move(symbols[kCount / 2]);
    LayerRecord& layer = *movie->m_scenes.at(0)->m_layers.at(0);
    ASSERT_EQ(layer.frames.size(), size_t(kCount));
    std::unique_ptr<FrameRecord> record = std::move(layer.frames[7]);
    DeleteMovie(movie);
    EXPECT_GT(RecordArena::BlocksInUse(), before);

    const auto& shape = static_cast<const CShape&>(*kept);
    const std::vector<ShapePoint> expected = {TestMovie::Point(0, 0, ShapePoint::kMoveTo, 1),
                                              TestMovie::Point(100 + kCount / 2, 0, ShapePoint::kDelta),
                                              TestMovie::Point(100 + kCount / 2, 200, ShapePoint::kDelta),
                                              TestMovie::Point(0, 200, ShapePoint::kDelta),
                                              TestMovie::Point(0, 0, ShapePoint::kDelta)};
    EXPECT_EQ(shape.m_points, expected);
    ASSERT_EQ(shape.m_fillStyles.size(), 1u);
    EXPECT_EQ(shape.m_fillStyles[0].blue, 0x30);
    ASSERT_NE(shape.GetDefinition(), nullptr);
    EXPECT_EQ(shape.GetDefinition()->GetCode(), 32u);
    EXPECT_EQ(record->startFrame, 8);
    ASSERT_EQ(record->placements.size(), 1u);
    EXPECT_EQ(record->placements[0]->matrix->translateX, 7.0f);

    kept.reset();
    record.reset();
    EXPECT_EQ(RecordArena::BlocksInUse(), before);
}

TEST(RecordArena, RecordsComeFromTheArenaOnlyInsideAScopeOfTheirThread) {
    const size_t before = RecordArena::BlocksInUse();
    auto outside = std::make_unique<CShape>();
    outside->m_points.resize(10);
    EXPECT_EQ(RecordArena::BlocksInUse(), before);

    std::unique_ptr<CShape> inside;
    {
        RecordArena arena;
        const RecordArena::Scope scope(arena);
        inside = std::make_unique<CShape>();
        inside->m_points.resize(10);
        EXPECT_EQ(RecordArena::BlocksInUse(), before + 1);
        // A scope inside another routes to its own arena until it ends.
        {
            RecordArena inner;
            const RecordArena::Scope innerScope(inner);
            auto record = std::make_unique<FrameRecord>();
            EXPECT_EQ(RecordArena::BlocksInUse(), before + 2);
        }
        EXPECT_EQ(RecordArena::BlocksInUse(), before + 1);
        auto tag = std::make_unique<TagShowFrame>();
        EXPECT_EQ(RecordArena::BlocksInUse(), before + 2);
        // Too large a piece for a block: from the heap.
        void* large = RecordArena::Allocate(size_t(1) << 20, RecordLane::kShapes);
        EXPECT_EQ(RecordArena::BlocksInUse(), before + 2);
        RecordArena::Free(large);
    }
    // Grown outside the scope, a list read inside leaves the arena.
    inside->m_points.resize(1000);
    inside->m_points.back().x = 5;
    inside->m_fillStyles.clear();
    inside->m_fillStyles.shrink_to_fit();
    EXPECT_EQ(RecordArena::BlocksInUse(), before + 1);
    inside.reset();
    EXPECT_EQ(RecordArena::BlocksInUse(), before);
}

TEST(RecordArena, APieceFreedRightAfterItWasTakenGivesItsRoomBackAndNoOther) {
    RecordArena arena;
    const RecordArena::Scope scope(arena);
    auto* a = static_cast<uint8_t*>(RecordArena::Allocate(40, RecordLane::kTags));
    auto* b = static_cast<uint8_t*>(RecordArena::Allocate(40, RecordLane::kTags));
    std::memset(b, 0xBB, 40);
    RecordArena::Free(b);
    auto* c = static_cast<uint8_t*>(RecordArena::Allocate(24, RecordLane::kTags));
    EXPECT_EQ(c, b);
    std::memset(c, 0xCC, 24);
    std::memset(a, 0xAA, 40);
    // a was not the last piece: its room stays, and the next piece lies beyond c.
    RecordArena::Free(a);
    auto* d = static_cast<uint8_t*>(RecordArena::Allocate(40, RecordLane::kTags));
    EXPECT_GE(d, c + 24);
    std::memset(d, 0xDD, 40);
    for (int i = 0; i < 24; ++i)
        ASSERT_EQ(c[i], 0xCC) << i;
    RecordArena::Free(c);
    RecordArena::Free(d);
}

} // namespace
