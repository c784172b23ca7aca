// Throughput of the SWF bit stream and the tag codecs on a frame writer's kind of output (placements
// with matrices and colour transforms, frame after frame), with zlib's deflate of the same bytes for
// comparison: the writer must stay cheap next to compression, the reader fast enough for large imports.
#include "swf/record_codecs.h"
#include "swf/tags/buf_manager.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "bench/bench_timing.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

int main() {
    constexpr int kFrames = 20000;
    constexpr int kObjects = 40;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1, 1);

    // Placements drawn beforehand, so that the timing is the writer's alone; they repeat only farther
    // apart than zlib's window, so that its figure is that of fresh data.
    std::vector<std::pair<MatrixRecord, ColorTransformRecord>> states(4093);
    for (auto& [m, c] : states) {
        m.scaleX = 1 + unit(rng);
        m.scaleY = 1 + unit(rng);
        m.rotateSkew0 = unit(rng);
        m.rotateSkew1 = unit(rng);
        m.translateX = 4000 * unit(rng);
        m.translateY = 3000 * unit(rng);
        c.alphaMultiplier = (unit(rng) + 1) / 2;
    }

    // Writer: tags built one by one and collected as pieces, then the file image put together.
    auto start = std::chrono::steady_clock::now();
    BufManager pieces;
    for (int f = 0; f < kFrames; ++f) {
        for (int d = 1; d <= kObjects; ++d) {
            TagPlaceObject2 place;
            place.m_move = place.m_hasMatrix = place.m_hasColorTransform = true;
            place.m_depth = uint16_t(d);
            const auto& state = states[size_t(f * kObjects + d) % states.size()];
            place.m_matrix = state.first;
            place.m_colorTransform = state.second;
            place.Build(7);
            pieces.Append(place);
        }
        TagShowFrame show;
        show.Build();
        pieces.Append(show);
    }
    std::vector<uint8_t> body(pieces.TotalLength());
    pieces.CopyTo(body.data());
    pieces.Release();
    bench::Report("write PlaceObject2 tags (build + assemble)", body.size(), bench::Seconds(start));

    // zlib at the default level, as the compressed file writer uses it.
    start = std::chrono::steady_clock::now();
    uLongf packedSize = compressBound(uLong(body.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, body.data(), uLong(body.size()), Z_DEFAULT_COMPRESSION);
    bench::Report("zlib deflate of the same bytes", body.size(), bench::Seconds(start));

    // Reader: records cut out, tag objects made, placements decoded.
    start = std::chrono::steady_clock::now();
    size_t offset = 0, tags = 0;
    TagRecord record;
    while (ReadTagRecord(body.data(), body.size(), offset, record)) {
        std::unique_ptr<TagBase> tag = MakeTag(record);
        if (auto* place = dynamic_cast<CPlaceObjectTagBase*>(tag.get()))
            place->Read(7);
        offset += record.headerSize + record.length;
        ++tags;
    }
    bench::Report("read the tags back (record, object, decode)", offset, bench::Seconds(start));

    // The bare bit reader on the same bytes: matrices and colour transforms decoded back to back.
    start = std::chrono::steady_clock::now();
    size_t consumed = 0;
    for (int pass = 0; pass < 5; ++pass) {
        offset = 0;
        while (ReadTagRecord(body.data(), body.size(), offset, record)) {
            if (record.code == TagPlaceObject2::kCode) {
                BitStream s(record.Body(), record.length);
                s.SkipBits(24);
                MatrixRecord m;
                ColorTransformRecord c;
                ReadMatrix(m, s);
                ReadColorTransform(c, s);
            }
            offset += record.headerSize + record.length;
        }
        consumed += offset;
    }
    bench::Report("decode matrices and colour transforms", consumed, bench::Seconds(start));
    std::printf("%zu tags, %zu bytes, deflated to %lu bytes\n", tags, body.size(), packedSize);
    return 0;
}
