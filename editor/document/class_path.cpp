/*
 * Turns the stored class path setting into a process-wide list of folders and hands out copies of
 * it. BuildClassPath reads the setting, splits it and replaces the whole list; GetClassPath
 * returns what the latest build left, which is an empty list before the first one.
 */
#include "editor/shell/class_path.h"

#include "editor/document/path_utils.h"
#include "platform/settings.h"

#include <mutex>

namespace {

// The list is rebuilt by a build on its worker thread and by syntax checks on the user-interface thread.
std::mutex g_classPathMutex;
std::vector<std::string> g_classPath;

} // namespace

std::vector<std::string> SplitClassPathSetting(std::string_view stored) {
    std::vector<std::string> entries;
    size_t start = 0;
    for (size_t semicolon = stored.find(';'); semicolon != std::string_view::npos;
         semicolon = stored.find(';', start)) {
        entries.emplace_back(stored.substr(start, semicolon - start));
        start = semicolon + 1;
    }
    // "a;b;" ends the loop with start at 4, the length of the string, so the closing semicolon
    // adds no third entry.
    if (start < stored.size())
        entries.emplace_back(stored.substr(start));
    return entries;
}

std::string JoinClassPathSetting(const std::vector<std::string>& entries) {
    std::string stored;
    for (const std::string& entry : entries) {
        stored += entry;
        stored += ';';
    }
    return stored;
}

void BuildClassPath() {
    std::vector<std::string> list;
    list.push_back((GetAppDirectory() / kProgramClassFolder).string());
    const std::string stored =
        quarnel::Settings().GetProfileString(quarnel::kOptionSection, kClassPathKey, kClassPathDefault);
    for (std::string& entry : SplitClassPathSetting(stored))
        list.push_back(std::move(entry));
    // The list is put together before the lock is taken, so readers wait only for the move and
    // never see a half-built list.
    std::lock_guard lock(g_classPathMutex);
    g_classPath = std::move(list);
}

std::vector<std::string> GetClassPath() {
    std::lock_guard lock(g_classPathMutex);
    return g_classPath;
}
