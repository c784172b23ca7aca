/*
 * Builds a projector by streaming the player, the SWF and an 8-byte trailer into one COutputFile,
 * in that order. The player's permissions are set on the open temporary file before Commit renames
 * it into place. Each early return after Open relies on the destructor of COutputFile to remove
 * the partial file.
 */
#include "swf/projector.h"

#include "swf/module_paths.h"
#include "swf/output_file.h"
#include "swf/swf_file_context.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Appends the whole file; its length through `length` (the low 32 bits are what a trailer holds).
bool AppendFile(const std::filesystem::path& path, std::FILE* out, uint64_t& length) {
    File in(std::fopen(path.c_str(), "rb"));
    if (!in)
        return false;
    std::vector<uint8_t> buffer(1 << 16);
    length = 0;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (n && std::fwrite(buffer.data(), 1, n, out) != n)
            return false;
        length += n;
        // A short read means either the end or an error, and ferror tells them apart. A file of
        // exactly 65536 bytes takes a second read, which returns 0.
        if (n < buffer.size())
            return !std::ferror(in.get());
    }
}

} // namespace

extern "C" int PackSWF2EXE(const char* swfPath, const char* exePath) {
    if (!swfPath || !exePath)
        return 0;
    const std::filesystem::path player = PathBesideModule(kProjectorPlayerName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(player, ec))
        return 0;
    COutputFile output;
    if (!output.Open(exePath))
        return 0;
    uint64_t playerLength = 0, swfLength = 0;
    if (!AppendFile(player, output.File(), playerLength) || !AppendFile(swfPath, output.File(), swfLength))
        return 0;
    uint8_t trailer[8];
    const uint32_t marker = kProjectorMarker, length = uint32_t(swfLength);
    for (int i = 0; i < 4; ++i) {
        // Shifting puts the low byte first whatever the machine's byte order: a length of
        // 0x00012345 is stored as 45 23 01 00.
        trailer[i] = uint8_t(marker >> (8 * i));
        trailer[4 + i] = uint8_t(length >> (8 * i));
    }
    if (std::fwrite(trailer, 1, 8, output.File()) != 8)
        return 0;
    // A projector runs: it takes the player's permissions, made writable for its owner.
    struct stat st {};
    if (::stat(player.c_str(), &st) == 0)
        ::fchmod(::fileno(output.File()), (st.st_mode & 07777) | S_IWUSR);
    return output.Commit() ? 1 : 0;
}
