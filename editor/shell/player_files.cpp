/*
 * Checks that the web player's files are in place and new enough, and finds the address of its
 * setup instructions. An unreadable package.json becomes an empty version, which
 * PlayerFilesPresent counts as no player.
 */
#include "editor/shell/player_files.h"

#include "editor/document/path_utils.h"
#include "editor/shell/help_topics.h"
#include "platform/file_io.h"
#include "platform/regex.h"
#include "platform/settings.h"

#include <cstdlib>
#include <optional>

std::string ReadPlayerVersion(const std::filesystem::path& playerFolder) {
    std::string text;
    try {
        text = quarnel::ReadWholeFile(playerFolder / "package.json");
    } catch (const quarnel::FileError&) {
        return {};
    }
    // Searches the text without parsing the JSON, so the first "version" key with a string value
    // wins at whatever depth.
    static const quarnel::Regex kVersion(R"re("version"\s*:\s*"([^"]*)")re");
    const std::optional<quarnel::RegexMatch> match = kVersion.Search(text);
    return match && match->Matched(1) ? match->Text(1) : std::string();
}

int ComparePlayerVersions(const std::string& a, const std::string& b) {
    const char* pa = a.c_str();
    const char* pb = b.c_str();
    // Compares numbers, not text: for "0.10.2" and "0.6.0" the second part gives 10 > 6, so the
    // result is 1. A missing part reads as 0, making "1" equal to "1.0.0".
    for (int part = 0; part < 3; ++part) {
        char* ea;
        char* eb;
        const long na = std::strtol(pa, &ea, 10);
        const long nb = std::strtol(pb, &eb, 10);
        if (na != nb)
            return na < nb ? -1 : 1;
        pa = *ea == '.' ? ea + 1 : ea;
        pb = *eb == '.' ? eb + 1 : eb;
    }
    return 0;
}

bool PlayerFilesPresent(const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = programFolder / kPlayerFolder;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(folder / "ruffle.js", ec))
        return false;
    bool wasm = false;
    // With ec given, a folder that cannot be opened yields no entries and wasm stays false.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        wasm |= entry.path().extension() == ".wasm" && entry.is_regular_file(ec);
    const std::string version = ReadPlayerVersion(folder);
    return wasm && !version.empty() && ComparePlayerVersions(version, kPlayerMinimumVersion) >= 0;
}

std::string PlayerSetupAddress() {
    return quarnel::Settings().GetProfileString(kLinksSection, kPlayerSetupKey,
                                                FileAddress(HelpTopicPath("player_setup.htm")));
}
