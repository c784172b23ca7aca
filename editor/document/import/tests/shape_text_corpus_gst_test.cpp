// The shapes and texts of every movie of the player-test corpus convert, with finite geometry and fill
// outlines that close. (The reader analyses sounds with GStreamer, hence the label.)
#include "editor/document/import/swf_importer.h"
#include "model/movie_model.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/swf_file_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iostream>

namespace {

bool Finite(const CPoint2D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

TEST(ShapeTextCorpus, EveryPlayerTestMovieConverts) {
    const std::filesystem::path corpus = std::filesystem::path(QUARNEL_SOURCE_DIR) / "tests/corpus/player-tests";
    int movies = 0, shapes = 0, texts = 0, fillRegions = 0, openFillRegions = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::filesystem::path swf = entry.path() / "test.swf";
        if (!std::filesystem::exists(swf))
            continue;
        SCOPED_TRACE(swf.string());
        ++movies;
        SWFMovieData::CMovie* parsed = nullptr;
        const int result = ParseSWF(&parsed, swf.c_str(), nullptr, 1);
        // Takes ownership before the result is asserted: a failing ASSERT leaves the test at once,
        // and a bare pointer would then leak.
        SwfMoviePtr owned(parsed);
        ASSERT_EQ(result, 1);
        CMovieModel movie;
        CSwfImporter importer(movie, nullptr, swf.string());
        importer.SetSwfMovie(std::move(owned));
        // As the import does: timelines made before their character id is given never take a used id.
        movie.m_timelineIdCounter = importer.SymbolCount() + 1;
        // Ids count from 1 up to and including SymbolCount(). SymbolAt may give null for an id
        // without a symbol, hence the test of the pointer before its kind is asked.
        for (int32_t id = 1; id <= importer.SymbolCount(); ++id) {
            const SWFMovieData::CSymbol* symbol = importer.SymbolAt(id);
            if (symbol && symbol->GetKind() == SWFMovieData::kShape) {
                // Calls the converter of a single symbol rather than Build, so only shapes and
                // texts are made and a failure points at one of them.
                importer.BuildShapeSymbol(static_cast<const SWFMovieData::CShape&>(*symbol), id, 0);
                EXPECT_NE(movie.FindTimelineOfKind(TimelineKind::Graphic, id), nullptr);
                ++shapes;
            } else if (symbol && symbol->GetKind() == SWFMovieData::kTextField) {
                importer.BuildText(static_cast<const SWFMovieData::CTextField&>(*symbol), id, 0);
                EXPECT_NE(movie.FindLibraryObject(id), nullptr);
                ++texts;
            }
        }
        for (const auto& shape : movie.m_shapes) {
            EXPECT_TRUE(std::isfinite(shape->m_left) && std::isfinite(shape->m_bottom));
            EXPECT_TRUE(Finite(shape->m_fill.m_fillCentre) && Finite(shape->m_fill.m_fillXHandle));
            // The matrix of the bitmap fill is checked whatever fill the shape has, so m_bitmap
            // has to be there for each converted shape.
            for (double v : shape->m_bitmap->m_matrix)
                EXPECT_TRUE(std::isfinite(v));
            for (const CFillRegion& region : shape->m_regions) {
                EXPECT_FALSE(region.m_points.empty());
                for (const CPathPoint& p : region.m_points)
                    EXPECT_TRUE(Finite(p.m_end) && Finite(p.m_control));
                // Only shapes without a line style count as fills. The path of a stroke may end
                // anywhere, so an open one says nothing.
                if (shape->m_lineStyleId == 0) {
                    ++fillRegions;
                    // Open outlines are added up instead of failing one by one; the single check
                    // after the loop then gives the total for the whole corpus.
                    openFillRegions += region.m_closed ? 0 : 1;
                }
            }
        }
    }
    // An exact count: a movie added to or taken from the corpus folder has to be matched here. It
    // also keeps the test from passing on an empty folder.
    EXPECT_EQ(movies, 100);
    EXPECT_GT(shapes, 0);
    EXPECT_GT(texts, 0);
    // Filled outlines of well-formed movies all close.
    EXPECT_EQ(openFillRegions, 0);
    std::cout << movies << " movies, " << shapes << " shapes, " << texts << " texts, " << fillRegions
              << " fill outlines, " << openFillRegions << " open\n";
}

} // namespace
