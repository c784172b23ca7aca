// The one inflate: its results for streams that end within, at and beyond the limit, that are cut or
// damaged, and for input that cannot be read, whether the input comes whole or byte by byte.
#include "swf/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Deflated(const Bytes& data) {
    uLongf size = compressBound(uLong(data.size()));
    Bytes out(size);
    compress2(out.data(), &size, data.data(), uLong(data.size()), Z_BEST_COMPRESSION);
    out.resize(size);
    return out;
}

TEST(Inflate, ResultsAtTheLimitAndForBrokenStreams) {
    Bytes plain(40000);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = uint8_t(i * 7 + i / 300);
    const Bytes stream = Deflated(plain);
    Bytes damaged = stream;
    damaged[damaged.size() / 2] ^= 0xFF;
    damaged[damaged.size() / 2 + 1] ^= 0x55;
    struct Case {
        const char* what;
        Bytes input;
        size_t limit;
        int result;
        size_t produced;
    } cases[] = {
        {"within the limit", stream, plain.size() + 100, kInflateDone, plain.size()},
        {"exactly at the limit", stream, plain.size(), kInflateDone, plain.size()},
        {"beyond the limit", stream, plain.size() - 1, kInflateLimit, plain.size() - 1},
        {"a limit of nothing", stream, 0, kInflateLimit, 0},
        {"cut short", Bytes(stream.begin(), stream.begin() + long(stream.size() / 2)), plain.size(), kInflateTruncated,
         0},
        {"no input", {}, plain.size(), kInflateTruncated, 0},
        {"not a zlib stream", Bytes{1, 2, 3, 4, 5, 6}, plain.size(), kInflateData, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(InflateBuffer(c.input.data(), c.input.size(), out, c.limit), c.result);
        if (c.produced) {
            EXPECT_EQ(out.size(), c.produced);
        }
        EXPECT_TRUE(std::equal(out.begin(), out.end(), plain.begin()));

        // The same input a byte at a time into a fixed buffer.
        size_t at = 0;
        const InflateInput bytewise = [&](std::span<const uint8_t>& slice) {
            slice = std::span<const uint8_t>(c.input.data() + at, at < c.input.size() ? 1 : 0);
            at += slice.size();
            return true;
        };
        Bytes fixed(c.limit);
        size_t produced = 0;
        EXPECT_EQ(InflateInto(bytewise, fixed.data(), fixed.size(), produced), c.result);
        EXPECT_EQ(produced, out.size());
    }
    // A damaged body is never taken for a whole stream.
    Bytes out;
    const int result = InflateBuffer(damaged.data(), damaged.size(), out, plain.size());
    EXPECT_TRUE(result == kInflateData || result == kInflateTruncated) << result;
    EXPECT_LE(out.size(), plain.size());

    // Input that cannot be read.
    size_t produced = 1;
    Bytes fixed(10);
    EXPECT_EQ(InflateInto([](std::span<const uint8_t>&) { return false; }, fixed.data(), fixed.size(), produced),
              kInflateRead);
    EXPECT_EQ(produced, 0u);
}

} // namespace
