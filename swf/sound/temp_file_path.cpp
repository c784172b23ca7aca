/*
 * Leaves creating the file to the platform layer, prefix passed through.
 */
#include "swf/sound/temp_file_path.h"

#include "platform/paths.h"

std::filesystem::path GetTempFilePath(std::string_view prefix) {
    return quarnel::CreateTempFile(prefix, "tmp");
}
