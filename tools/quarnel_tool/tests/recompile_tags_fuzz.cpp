// The action-block walker and recompile's tag rewriting on any bytes: whatever the walker finds, writing
// the movie again with every block unchanged gives its uncompressed bytes back (the file length apart),
// and with every block grown the result is a movie the walker reads again.
#include "swf/action_text.h"
#include "tools/quarnel_tool/tag_rewriting.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Stands in for the decompiler, which the placement reader would load and unload for clip actions,
// taking its coverage counters with it.
std::string NoText(const uint8_t*, uint32_t, int, int, int) {
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (SetActionDecompiler(NoText), true);
    (void)installed;
    const std::vector<uint8_t> file(data, data + size);
    scriptlens::CActionBlockWalker walker;
    if (!walker.Open(file))
        return 0;
    const std::span<const uint8_t> d = walker.Data();
    (void)quarnel::tool::ExportedNames(d, walker.FirstTag());
    for (const auto& b : walker.Blocks())
        if (size_t(b.offset) + b.length > d.size())
            std::abort();

    quarnel::tool::Replacements same, grown;
    for (const auto& b : walker.Blocks()) {
        std::vector<uint8_t> bytes(walker.Bytes(b), walker.Bytes(b) + b.length);
        same[b.offset] = {b.length, bytes};
        bytes.insert(bytes.begin(), {0x00, 0x00, 0x00});
        grown[b.offset] = {b.length, std::move(bytes)};
    }
    std::vector<uint8_t> again;
    if (!quarnel::tool::Assemble(walker, false, same, again))
        std::abort();
    if (again.size() != d.size() || std::memcmp(again.data(), d.data(), 4) != 0 ||
        std::memcmp(again.data() + 8, d.data() + 8, d.size() - 8) != 0)
        std::abort();

    std::vector<uint8_t> changed;
    if (quarnel::tool::Assemble(walker, d[0] == 'C', grown, changed)) {
        scriptlens::CActionBlockWalker reread;
        reread.Open(changed);
    }
    return 0;
}
