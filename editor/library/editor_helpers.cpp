/*
 * Decodes a single picture and brings a window forward, reporting failure or nothing done through
 * the return value.
 */
#include "editor/library/editor_helpers.h"

#include "platform/image_codec.h"

#include <wx/toplevel.h>

#include <exception>

std::unique_ptr<quarnel::Image> LoadImageFile(const std::filesystem::path& path) {
    try {
        quarnel::DecodeOptions options;
        options.allFrames = false;
        quarnel::DecodedImage decoded = quarnel::DecodeImageFile(path, options);
        return std::make_unique<quarnel::Image>(std::move(decoded.frames.front().image));
    } catch (const std::exception&) {
        return nullptr; // the callers skip a file that does not open
    }
}

int ForceForegroundWindow(wxTopLevelWindow* window) {
    if (!window || window->IsActive())
        return 0;
    window->Raise();
    // The system may refuse to let a background program take the front, so attention is requested
    // as well.
    window->RequestUserAttention();
    return 1;
}
