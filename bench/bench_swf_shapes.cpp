// Throughput of the shape tags: 10,000 shapes of 20 curved edges with a gradient fill and a line,
// written as DefineShape3 and read back, with zlib's deflate of the same bytes for comparison.
#include "swf/model/shape.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "bench/bench_timing.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

int main() {
    constexpr int kShapes = 10000;
    constexpr int kEdges = 20;
    // The fixed seed makes runs of the same build encode the same shapes, so their figures can be
    // compared.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coordinate(-4000, 4000);
    std::vector<SWFMovieData::CShape> shapes(kShapes);
    for (SWFMovieData::CShape& shape : shapes) {
        SWFMovieData::FillStyleRecord fill;
        fill.type = SWFMovieData::FillStyleRecord::kLinearGradient;
        fill.matrix.scaleX = fill.matrix.scaleY = 0.05f;
        fill.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 128}};
        shape.m_fillStyles = {fill};
        shape.m_lineStyles = {{40, 0, 0, 0, 255}};
        // SWF style indices count from 1 and 0 means no style, so the set picks the only fill, no
        // second fill and the only line; the start point selects this set as number 1.
        shape.m_styleSets = {{1, 0, 1}};
        SWFMovieData::ShapePoint start;
        start.flags = SWFMovieData::ShapePoint::kMoveTo;
        start.styleSet = 1;
        shape.m_points.push_back(start);
        // Each edge adds a control point and then its anchor, so with the start point a shape
        // holds 1 + 2 * 20 = 41 points.
        for (int e = 0; e < kEdges; ++e) {
            SWFMovieData::ShapePoint control, anchor;
            control.x = coordinate(rng), control.y = coordinate(rng);
            control.flags = SWFMovieData::ShapePoint::kControl;
            anchor.x = coordinate(rng), anchor.y = coordinate(rng);
            shape.m_points.push_back(control);
            shape.m_points.push_back(anchor);
        }
    }

    std::vector<uint8_t> file;
    auto t = std::chrono::steady_clock::now();
    // The time includes making each tag and growing the unreserved vector, not just the encoding.
    for (const SWFMovieData::CShape& shape : shapes) {
        TagDefineShape3 tag;
        // One id can serve every shape because the tags are parsed singly and never looked up by
        // id.
        tag.SetCharacterId(1);
        tag.Build(shape);
        // The copied bytes include the tag's header, which ReadTagRecord needs to find the records
        // again below.
        file.insert(file.end(), tag.GetBuffer(), tag.GetBuffer() + tag.GetTotalSize());
    }
    bench::Report("DefineShape3 written", file.size(), bench::Seconds(t));

    t = std::chrono::steady_clock::now();
    uLongf packed = compressBound(uLong(file.size()));
    std::vector<uint8_t> out(packed);
    compress2(out.data(), &packed, file.data(), uLong(file.size()), Z_DEFAULT_COMPRESSION);
    bench::Report("zlib deflate of the same bytes", file.size(), bench::Seconds(t));

    t = std::chrono::steady_clock::now();
    size_t offset = 0, points = 0;
    TagRecord record;
    // No end tag is written, so the loop runs until no further record can be read at the offset.
    while (ReadTagRecord(file.data(), file.size(), offset, record)) {
        TagDefineShape3 tag(record);
        SWFMovieData::CShape shape;
        tag.Parse(shape);
        points += shape.m_points.size();
        offset += record.headerSize + record.length;
    }
    bench::Report("DefineShape3 read", file.size(), bench::Seconds(t));
    // The shapes built above hold 10,000 * 41 = 410,000 points, the number to compare this with.
    std::printf("%zu points read back\n", points);
}
