/*
 * Answers where the library and its temporary files live, asking the platform for each folder on
 * the first call and keeping the answer in a function-local static.
 */
#include "swf/module_paths.h"

#include "platform/paths.h"

const std::filesystem::path& GetModuleFolder() {
    static const std::filesystem::path folder = quarnel::ThisModuleFolder();
    return folder;
}

std::filesystem::path PathBesideModule(std::string_view fileName, const std::filesystem::path& folder) {
    // An absolute fileName replaces the folder, as operator/ does for paths.
    return (folder.empty() ? GetModuleFolder() : folder) / std::filesystem::path(fileName);
}

const std::filesystem::path& GetTempFolder() {
    static const std::filesystem::path folder = quarnel::TempFolder();
    return folder;
}
