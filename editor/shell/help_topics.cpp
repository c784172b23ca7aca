#include "editor/shell/help_topics.h"

#include "editor/document/program_launcher.h"
#include "platform/paths.h"

#include <cstdio>

std::filesystem::path HelpTopicPath(std::string_view topic) {
    return quarnel::JoinRelative(quarnel::ProgramFolder() / kHelpFolder, topic);
}

std::string FileAddress(const std::filesystem::path& path) {
    std::string address = "file://";
    for (const unsigned char c : path.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return address;
}

bool OpenInBrowser(const std::string& address) {
    // "--" would be taken as the address by some openers; an address never starts with '-'.
    if (address.empty() || address.front() == '-')
        return false;
    return LaunchProgram({"xdg-open", address});
}

bool OpenHelpTopic(std::string_view topic) {
    return OpenInBrowser(FileAddress(HelpTopicPath(topic)));
}
