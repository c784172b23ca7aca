/*
 * String helpers that keep no state between calls: they cut paths to file names, number repeated
 * names, shorten texts and trim dialog filters.
 */
#include "templates/common/photo_pages.h"

#include <algorithm>

std::string FileNameOfPath(const std::string& path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<std::vector<std::string>> MakeUniqueNames(const std::vector<std::string>& input) {
    std::vector<std::string> names = input;
    auto taken = [&](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    // The first of several equal names keeps it: three times "a.jpg" gives "a.jpg", "a_1.jpg",
    // "a_2.jpg".
    for (size_t i = 0; i < names.size(); ++i) {
        int counter = 0;
        for (size_t k = i + 1; k < names.size(); ++k) {
            if (names[k] != names[i])
                continue;
            const size_t dot = names[k].rfind('.');
            if (dot == std::string::npos)
                return std::nullopt;
            // A new name never lands on one that another photo already has, which would overwrite its copy.
            std::string candidate;
            // The search covers the whole list, later names too: "a.jpg", "a.jpg", "a_1.jpg" turns
            // the second into "a_2.jpg".
            do {
                candidate = names[k].substr(0, dot) + "_" + std::to_string(++counter) + names[k].substr(dot);
            } while (taken(candidate));
            names[k] = candidate;
        }
    }
    return names;
}

// Cuts where the first character too many starts, so no sequence is split: "aéb" cut to 2 stops at
// byte 3 and gives "aé".
std::string CutToCharacters(std::string_view text, size_t characters) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A character starts at every byte that is no continuation byte.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && count++ == characters)
            return std::string(text.substr(0, i));
    }
    return std::string(text);
}

std::string DialogFilter(std::string_view filter) {
    while (!filter.empty() && filter.back() == '|')
        filter.remove_suffix(1);
    return std::string(filter);
}
