/*
 * Reads and writes the integer preferences of one settings section by key, taking defaults from
 * kIntegerOptions. The named getters all go through GetOption, so a change made with SetOption is
 * seen at the next call. The legacy code page is a string and bypasses that path with its own
 * fallback.
 */
#include "editor/shell/option_settings.h"

#include "platform/settings.h"

namespace {

// Scans the table for an exact match of the key's text. A new option needs a row there, or its
// default is 0.
int DefaultOf(std::string_view key) {
    for (const IntegerOption& option : kIntegerOptions)
        if (option.key == key)
            return option.defaultValue;
    return 0;
}

} // namespace

int GetOption(std::string_view key) {
    return quarnel::Settings().GetProfileInt(quarnel::kOptionSection, key, DefaultOf(key));
}

bool SetOption(std::string_view key, int value) {
    return quarnel::Settings().WriteProfileInt(quarnel::kOptionSection, key, value);
}

int GetDefaultSwfVersion() {
    return GetOption(OptionKeys::kDefaultSwfVersion);
}

int IsReloadLastDocument() {
    return GetOption(OptionKeys::kReloadLastDocument);
}

int GetShowDesignTips() {
    return GetOption(OptionKeys::kShowDesignWindowTips);
}

int GetTipsAtTopOfMouse() {
    return GetOption(OptionKeys::kTipsAtTopOfMouse);
}

int GetAutoListMembers() {
    return GetOption(OptionKeys::kAutoListMembers);
}

int GetShowLineNumber() {
    return GetOption(OptionKeys::kShowLineNumber);
}

int GetOmitTrace() {
    return GetOption(OptionKeys::kOmitTraceWhileRelease);
}

int GetOptionShowEffectAndSoundNames() {
    return GetOption(OptionKeys::kShowEffectAndSoundNames);
}

int GetOptionShowTimelineTips() {
    return GetOption(OptionKeys::kShowTimelineTips);
}

int GetOptionShowAllElementsInTimeline() {
    return GetOption(OptionKeys::kShowAllElementsInTimeline);
}

int GetLoadResourcesOption() {
    return GetOption(OptionKeys::kLoadResourcesAtStartUp);
}

void SetLoadResourcesOption(int value) {
    SetOption(OptionKeys::kLoadResourcesAtStartUp, value);
}

std::string GetLegacyCodePageOption() {
    const std::string stored =
        quarnel::Settings().GetProfileString(quarnel::kOptionSection, OptionKeys::kLegacyCodePage);
    // The search finds nothing both for an empty string and for one of only spaces and tabs, so
    // either gives the default. Other text is returned as stored, with any surrounding blanks.
    return stored.find_first_not_of(" \t") == std::string::npos ? std::string(OptionKeys::kDefaultLegacyCodePage)
                                                                : stored;
}
