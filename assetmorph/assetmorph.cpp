/*
 * Turns a component file into a bitmap beside the path passed in: it derives the output path
 * first, draws the item, writes the BMP and only then hands path and size back.
 */
#include "assetmorph/assetmorph.h"

#include "model/item_render.h"
#include "platform/image_codec.h"
#include "platform/plugin_exports.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

int CreateComponentPreview(const char* source, uint32_t background, char* target, size_t capacity, int32_t* size) {
    if (!source || !target || capacity == 0 || !size)
        return 0;
    // The read stops at the capacity, so a target that fills its buffer without a zero is still
    // read within bounds.
    const std::string given(target, strnlen(target, capacity));
    if (given.empty())
        return 0;
    // <folder>/<base>.bmp beside the target the gallery names.
    const fs::path targetPath(given);
    const std::string written = (targetPath.parent_path() / (targetPath.stem().string() + ".bmp")).string();
    // The new name can be longer than the given one ("a.x" becomes "a.bmp"), and the 1 counts the
    // closing zero.
    if (written.size() + 1 > capacity)
        return 0;
    // 0x00BBGGRR as an opaque ARGB fill.
    const uint32_t argb = 0xFF000000u | (background & 0xFF) << 16 | (background & 0xFF00) | (background >> 16 & 0xFF);
    int32_t width = 0, height = 0;
    try {
        const quarnel::PixelBuffer picture = RenderFileItem(source, argb, width, height);
        if (picture.IsEmpty())
            return 0;
        quarnel::WriteImageFile(written, quarnel::EncodeBmp(picture.ToImage()));
    } catch (const std::exception&) {
        return 0;
    }
    // Every failure returns above this line, leaving the caller's path and size as they were.
    std::memcpy(target, written.c_str(), written.size() + 1);
    size[0] = width;
    size[1] = height;
    return 1;
}


QUARNEL_PLUGIN_EXPORTS(QUARNEL_PLUGIN_ENTRY(1, CreateComponentPreview))
