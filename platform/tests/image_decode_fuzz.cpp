#include "platform/image_codec.h"

#include <cstddef>
#include <cstdint>

// Any bytes decode or give an ImageError; nothing else may escape, crash or allocate without bound.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    quarnel::DecodeOptions options;
    options.limits.maxFramePixels = uint64_t(1) << 22;
    options.limits.maxTotalPixels = uint64_t(1) << 24;
    try {
        const quarnel::DecodedImage image = quarnel::DecodeImage(bytes, options);
        if (image.frames.empty())
            __builtin_trap();
    } catch (const quarnel::ImageError&) {
    }
    try {
        (void)quarnel::ReadImageInfo(bytes);
    } catch (const quarnel::ImageError&) {
    }
    return 0;
}
