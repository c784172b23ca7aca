// Throughput of the SWF file writer and reader on two movies of 10,000 shapes of 20 curved edges, ten
// new ones a frame over 1,000 frames: random curves with a gradient fill and a line, and circles of one
// solid fill: written uncompressed and compressed by BuildSWF, compared with zlib alone on the same
// bytes at the same level; read back by ParseSWF, against the bare bit reader decoding every field of the
// same bytes (the speed a reader could reach), and deleted, against its read. Medians of processor time
// (a busy machine disturbs it far less than the clock on the wall); the reading ratios are the medians
// of each run's own.
//
//   bench_swf_file [RUNS] [read]   timed runs a figure (5); "read": the reading figures only
#include "swf/record_codecs.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "swf/tags/place_object_tags.h"
#include "swf/tags/shape_tags.h"
#include "swf/tags/tag_catalogue.h"
#include "bench/bench_timing.h"
#include "bench/shape_movie.h"

#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

using namespace SWFMovieData;
using namespace bench::shape_movie;

// The file's bytes in one read.
std::vector<uint8_t> Read(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(size_t(in.gcount()));
    return bytes;
}

// The bit reader alone over a shape body: every field of the style arrays and shape records read and
// summed, nothing kept.
uint64_t DecodeShape(BitStream& s, int version) {
    uint64_t sum = s.ReadUI16(); // character id
    RectRecord bounds;
    ReadRect(bounds, s);
    sum += uint64_t(bounds.xMax);
    auto count = [&] {
        s.AlignRead();
        const uint32_t n = s.ReadUI8();
        return n == 0xFF ? s.ReadUI16() : n;
    };
    const int colourBytes = version >= 3 ? 4 : 3;
    auto styles = [&] {
        for (uint32_t n = count(); n > 0 && !s.Failed(); --n) {
            const uint32_t type = s.ReadUI8();
            if (type == 0) {
                for (int k = 0; k < colourBytes; ++k)
                    sum += s.ReadUI8();
                continue;
            }
            if (type & 0x40)
                sum += s.ReadUI16();
            MatrixRecord m;
            ReadMatrix(m, s);
            sum += uint64_t(m.translateX);
            if (type == 0x10 || type == 0x12) {
                s.AlignRead();
                for (uint32_t stops = s.ReadUI8() & 15; stops > 0; --stops)
                    for (int k = 0; k <= colourBytes; ++k)
                        sum += s.ReadUI8();
            }
        }
        for (uint32_t n = count(); n > 0 && !s.Failed(); --n) {
            sum += s.ReadUI16();
            for (int k = 0; k < colourBytes; ++k)
                sum += s.ReadUI8();
        }
        const int fill = int(s.ReadBits(4));
        return std::pair<int, int>(fill, int(s.ReadBits(4)));
    };
    auto [fillBits, lineBits] = styles();
    while (!s.Failed()) {
        if (s.ReadFlag()) {
            const bool straight = s.ReadFlag();
            const int bits = int(s.ReadBits(4)) + 2;
            if (straight) {
                if (s.ReadFlag()) {
                    sum += uint64_t(s.ReadSignedBits(bits));
                    sum += uint64_t(s.ReadSignedBits(bits));
                } else {
                    sum += s.ReadBits(1);
                    sum += uint64_t(s.ReadSignedBits(bits));
                }
            } else {
                for (int k = 0; k < 4; ++k)
                    sum += uint64_t(s.ReadSignedBits(bits));
            }
            continue;
        }
        const uint32_t flags = s.ReadBits(5);
        if (flags == 0)
            break;
        if (flags & 1) {
            const int bits = int(s.ReadBits(5));
            sum += uint64_t(s.ReadSignedBits(bits));
            sum += uint64_t(s.ReadSignedBits(bits));
        }
        for (uint32_t f : {2u, 4u})
            if (flags & f)
                sum += s.ReadBits(fillBits);
        if (flags & 8)
            sum += s.ReadBits(lineBits);
        if (flags & 16)
            std::tie(fillBits, lineBits) = styles();
    }
    return sum;
}

// The bit reader alone over a file's tags: the record headers, the shapes' fields, the placements'
// depths, ids and matrices.
uint64_t DecodeWithBitReader(const std::vector<uint8_t>& file) {
    BitStream header(file.data(), file.size());
    header.SkipBytes(8);
    RectRecord frame;
    ReadRect(frame, header);
    header.AlignRead();
    header.SkipBytes(4);
    uint64_t sum = 0;
    size_t offset = header.ByteLength();
    TagRecord record;
    while (ReadTagRecord(file.data(), file.size(), offset, record)) {
        BitStream s(record.Body(), record.length);
        if (record.code == TagDefineShape::kCode) {
            sum += DecodeShape(s, 1);
        } else if (record.code == TagDefineShape2::kCode) {
            sum += DecodeShape(s, 2);
        } else if (record.code == TagDefineShape3::kCode) {
            sum += DecodeShape(s, 3);
        } else if (record.code == TagPlaceObject2::kCode) {
            const uint32_t flags = s.ReadUI8();
            sum += s.ReadUI16();
            if (flags & 2)
                sum += s.ReadUI16();
            if (flags & 4) {
                MatrixRecord m;
                ReadMatrix(m, s);
                sum += uint64_t(m.translateX);
            }
        }
        offset += record.headerSize + record.length;
        ++sum;
    }
    return sum;
}

// Reads the file with ParseSWF and with the bit reader alone (both from the file), and deletes what
// ParseSWF read; prints the ratios against those baselines. Each run times the three back to back, and
// the ratios are the medians of each run's own: a machine whose speed changes during the bench (other
// work, a processor moved) then moves both sides of a ratio alike.
void MeasureRead(const std::filesystem::path& plainPath, int runs) {
    size_t symbols = 0, length = 0;
    uint64_t sum = 0;
    std::vector<double> decodeTimes, readTimes, deleteTimes, speedRatios, deleteRatios;
    for (int run = 0; run < runs; ++run) {
        double start = bench::CpuNowMs();
        {
            const std::vector<uint8_t> bytes = Read(plainPath);
            length = bytes.size();
            sum += DecodeWithBitReader(bytes);
        }
        const double decodeMs = bench::CpuNowMs() - start;
        // ParseSWF alone: the movie it gave is deleted outside the timed call, and that is timed apart.
        CMovie* read = nullptr;
        start = bench::CpuNowMs();
        const int result = ParseSWF(&read, plainPath.c_str(), nullptr, 1);
        const double readMs = bench::CpuNowMs() - start;
        symbols = result == 1 ? read->m_property->m_symbols.size() : 0;
        start = bench::CpuNowMs();
        DeleteMovie(read);
        const double deleteMs = bench::CpuNowMs() - start;
        decodeTimes.push_back(decodeMs);
        readTimes.push_back(readMs);
        deleteTimes.push_back(deleteMs);
        speedRatios.push_back(decodeMs / readMs);
        deleteRatios.push_back(deleteMs / readMs);
    }
    bench::Report("  bit reader alone on the same bytes", length, bench::Median(decodeTimes) / 1e3);
    bench::Report("  ParseSWF uncompressed", length, bench::Median(readTimes) / 1e3);
    std::printf("  %-44s %8.2f  (at least 0.8)\n", "ParseSWF speed / bit reader speed", bench::Median(speedRatios));
    std::printf("  %-44s %8.2f ms\n", "DeleteMovie of the movie read", bench::Median(deleteTimes));
    std::printf("  %-44s %8.2f  (at most 0.2)\n", "delete time / read time", bench::Median(deleteRatios));
    std::printf("  %-44s %8zu  (check %llu)\n", "symbols read", symbols, static_cast<unsigned long long>(sum % 997));
}

// Writes and reads one movie, printing its figures.
bool Measure(const char* title, Kind kind, int runs, const std::filesystem::path& folder, bool readOnly) {
    const std::filesystem::path plainPath = folder / "bench_swf_file_plain.swf";
    const std::filesystem::path packedPath = folder / "bench_swf_file_packed.swf";
    std::unique_ptr<CMovie> movie = MakeMovie(kind);
    bool ok = true;
    auto write = [&](int compress, const std::filesystem::path& path) {
        movie->m_property->m_compress = compress;
        return bench::MedianCpuMs(readOnly ? 1 : runs, [&] { ok = ok && BuildSWF(movie.get(), path.c_str(), nullptr, 0) == 1; });
    };
    const double plainMs = write(0, plainPath), packedMs = readOnly ? 0 : write(1, packedPath);
    if (!ok)
        return false;
    std::printf("%s: %d shapes of %d curved edges, %d new a frame over %d frames (median of %d runs)\n", title,
                kFrames * kPerFrame, kEdges, kPerFrame, kFrames, runs);
    if (readOnly) {
        MeasureRead(plainPath, runs);
        std::filesystem::remove(plainPath);
        return true;
    }
    const std::vector<uint8_t> plain = Read(plainPath);
    uLongf packedLength = 0;
    const double zlibMs = bench::MedianCpuMs(runs, [&] {
        packedLength = compressBound(uLong(plain.size()));
        std::vector<uint8_t> out(packedLength);
        compress2(out.data(), &packedLength, plain.data() + 8, uLong(plain.size() - 8), Z_DEFAULT_COMPRESSION);
    });
    std::printf("  %zu bytes; %zu bytes compressed by BuildSWF, %lu by zlib alone\n", plain.size(),
                size_t(std::filesystem::file_size(packedPath)), static_cast<unsigned long>(packedLength + 8));
    bench::Report("  BuildSWF uncompressed (FWS)", plain.size(), plainMs / 1e3);
    bench::Report("  BuildSWF compressed (CWS)", plain.size(), packedMs / 1e3);
    bench::Report("  zlib alone on the same bytes, same level", plain.size(), zlibMs / 1e3);
    std::printf("  %-44s %8.2f  (at most 0.25)\n", "writer's own work / zlib time (FWS)", plainMs / zlibMs);
    std::printf("  %-44s %8.2f  (at most 1.0)\n", "CWS time / zlib time", packedMs / zlibMs);
    MeasureRead(plainPath, runs);
    std::filesystem::remove(plainPath);
    std::filesystem::remove(packedPath);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const bool readOnly = argc > 2 && std::strcmp(argv[2], "read") == 0;
    // A memory-backed folder where there is one, so that the disk does not enter the figures.
    const std::filesystem::path folder =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
    if (!Measure("gradient curves", Kind::GradientCurves, runs, folder, readOnly) ||
        !Measure("solid circles", Kind::SolidCircles, runs, folder, readOnly))
        return 1;
    return 0;
}
