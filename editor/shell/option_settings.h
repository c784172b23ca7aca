#pragma once

#include <string>
#include <string_view>

// The user's preferences: section "Option" of the settings (quarnel::Settings). Each getter reads its value
// at the moment it is called, with the default below; nothing is cached. The class path is a string and
// lives with the class-path code (class_path.h).
namespace OptionKeys {

inline constexpr char kDefaultSwfVersion[] = "Default SWF Version";
inline constexpr char kReloadLastDocument[] = "Reload Last Document";
inline constexpr char kPromptToSubstituteFonts[] = "Prompt to Substitute Fonts";
inline constexpr char kShowContextTips[] = "Show Context Tips";
inline constexpr char kShowEffectAndSoundNames[] = "Show Effect and Sound Name in Timeline";
inline constexpr char kShowTimelineTips[] = "Show tips";
inline constexpr char kShowAllElementsInTimeline[] = "Show All Elements in Timeline";
inline constexpr char kShowCanvasBorder[] = "Show Canvas Border";
inline constexpr char kShowDesignWindowTips[] = "Show Design Window Tips";
inline constexpr char kTipsAtTopOfMouse[] = "Tips At Top of Mouse";
inline constexpr char kShowAnimatedRects[] = "Show Animated Rects";
inline constexpr char kAutoListMembers[] = "Auto List Members";
inline constexpr char kShowLineNumber[] = "Show Line Number";
inline constexpr char kOmitTraceWhileRelease[] = "Omit Trace While Release";
inline constexpr char kLoadResourcesAtStartUp[] = "Load Resources at start up";
// The 8-bit code page (an iconv name) of old SWF strings and of script files that are no UTF-8.
inline constexpr char kLegacyCodePage[] = "Legacy Code Page";
inline constexpr char kDefaultLegacyCodePage[] = "WINDOWS-1252";

} // namespace OptionKeys

// Every integer value of the section with its default.
struct IntegerOption {
    std::string_view key;
    int defaultValue;
};
inline constexpr IntegerOption kIntegerOptions[] = {
    {OptionKeys::kDefaultSwfVersion, 7},
    {OptionKeys::kReloadLastDocument, 0},
    {OptionKeys::kPromptToSubstituteFonts, 1},
    {OptionKeys::kShowContextTips, 1},
    {OptionKeys::kShowEffectAndSoundNames, 1},
    {OptionKeys::kShowTimelineTips, 1},
    {OptionKeys::kShowAllElementsInTimeline, 1},
    {OptionKeys::kShowCanvasBorder, 1},
    {OptionKeys::kShowDesignWindowTips, 1},
    {OptionKeys::kTipsAtTopOfMouse, 1},
    {OptionKeys::kShowAnimatedRects, 1},
    {OptionKeys::kAutoListMembers, 1},
    {OptionKeys::kShowLineNumber, 1},
    {OptionKeys::kOmitTraceWhileRelease, 1},
    {OptionKeys::kLoadResourcesAtStartUp, 1},
};

// The stored value of one of the keys above, or its default when it is missing (a key not in the table
// reads as 0).
int GetOption(std::string_view key);
// Writes the value now; false when it could not be written (the settings have told the user).
bool SetOption(std::string_view key, int value);

// The getters the editor's features call.
int GetDefaultSwfVersion();
int IsReloadLastDocument();
int GetShowDesignTips();
int GetTipsAtTopOfMouse();
int GetAutoListMembers();
int GetShowLineNumber();
int GetOmitTrace();
int GetOptionShowEffectAndSoundNames();
int GetOptionShowTimelineTips();
int GetOptionShowAllElementsInTimeline();
// "Load Resources at start up": while set, start-up loads the resource gallery and clears it.
int GetLoadResourcesOption();
void SetLoadResourcesOption(int value);
// "Legacy Code Page" as stored, the default when it is missing or blank.
std::string GetLegacyCodePageOption();
