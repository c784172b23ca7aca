#include "editor/shell/help_topics.h"

#include "editor/document/path_utils.h"
#include "editor/document/program_launcher.h"
#include "platform/paths.h"

std::filesystem::path HelpTopicPath(std::string_view topic) {
    return quarnel::JoinRelative(quarnel::ProgramFolder() / kHelpFolder, topic);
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
