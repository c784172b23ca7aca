// Random action bytes through every block kind and output mode: nothing may read outside the block.
#include "decompiler/decompile_block.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const uint32_t kind = data[0] & 3;
    const uint32_t mode = (data[0] >> 2) % 3;
    const uint32_t version = 4 + data[1] % 6;
    // An exact-size copy, so that a read one byte past the block is caught.
    std::vector<uint8_t> block(data + 2, data + size);
    const uint8_t* bytes = block.empty() ? nullptr : block.data();
    scriptlens::DecompileBlock(bytes, static_cast<uint32_t>(block.size()), kind, version, mode);
    return 0;
}
