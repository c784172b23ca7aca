/*
 * Wraps the platform's file functions, passing bytes as characters and rethrowing their errors as
 * std::runtime_error, so that callers need not know the file layer's error class.
 */
#include "editor/document/file_bytes.h"

#include "platform/file_io.h"

#include <stdexcept>
#include <string_view>

void SaveBytesAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    try {
        quarnel::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
}

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path) {
    std::string text;
    try {
        text = quarnel::ReadWholeFile(path);
    } catch (const std::exception& e) {
        throw std::runtime_error(e.what());
    }
    // Where char is signed, a character of -1 converts to 255, so the byte values are kept.
    return std::vector<uint8_t>(text.begin(), text.end());
}
