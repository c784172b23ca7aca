#include "swf/inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

int InflateBuffer(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t limit) {
    out.clear();
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return kInflateMemory;
    // Grows in steps (a declared size is only an upper bound), never past the limit.
    constexpr size_t kWindow = 16384;
    size_t inputLeft = length;
    const uint8_t* input = data;
    int result = kInflateData;
    for (;;) {
        if (out.size() >= limit) {
            result = kInflateLimit;
            break;
        }
        if (z.avail_in == 0 && inputLeft) {
            const size_t slice = std::min<size_t>(inputLeft, UINT_MAX);
            z.next_in = const_cast<Bytef*>(input);
            z.avail_in = uInt(slice);
            input += slice;
            inputLeft -= slice;
        }
        const size_t used = out.size();
        const size_t room = std::min(kWindow, limit - used);
        out.resize(used + room);
        z.next_out = out.data() + used;
        z.avail_out = uInt(room);
        const int rc = inflate(&z, Z_NO_FLUSH);
        out.resize(used + (room - z.avail_out));
        if (rc == Z_STREAM_END) {
            result = kInflateDone;
            break;
        }
        if (rc == Z_MEM_ERROR) {
            result = kInflateMemory;
            break;
        }
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_STREAM_ERROR) {
            result = kInflateData;
            break;
        }
        // Z_BUF_ERROR with no input left and room to spare: the input ends before the stream does.
        if (z.avail_in == 0 && inputLeft == 0 && z.avail_out != 0) {
            result = kInflateData;
            break;
        }
    }
    inflateEnd(&z);
    return result;
}
