#pragma once

#include <string_view>

// The timeline panels' own texts by string id (their module of the string table,
// editor/library/string_table.h).
namespace PanelStrings {

inline constexpr int kSoundFilter = 147;
inline constexpr int kMotionPath = 276;
inline constexpr int kSelectEffect = 277;
inline constexpr int kTipStart = 278;    // "%d" the frame, "%.1f" the seconds
inline constexpr int kTipDuration = 279; // the same
inline constexpr int kOval = 32748;
inline constexpr int kPen = 32752;
inline constexpr int kLine = 33300;
inline constexpr int kPencil = 32746;
// The scene pane, the movie explorer and the layout pane.
inline constexpr int kExplorerFrame = 251; // "%d" the frame number
inline constexpr int kFilterTip = 3057;
inline constexpr int kFindTip = 3058;
inline constexpr int kFindEmpty = 3059;
inline constexpr int kFindNothing = 3060;
inline constexpr int kAddSceneTip = 3086;
// The property panes.
inline constexpr int kNoSound = 148;
inline constexpr int kSceneNameUsed = 294;
inline constexpr int kCustomSoundEffect = 3028;
inline constexpr int kDeleteSceneTip = 3087;
// The scene's info tip: its name, then start and duration as frames and seconds.
inline constexpr std::string_view kSceneTip = "%s\nStart: %d (%.1fs)\nDuration: %d (%.1fs)";

// The layer list's Sound Information: the sound file could not be moved to its new name (the file error
// follows), or the name given is not a plain file name (the name follows).
inline constexpr std::string_view kSoundRenameFailed = "The sound file could not be renamed:\n";
inline constexpr std::string_view kSoundNameRefused = "A sound file name may not contain \"/\" or \"..\":\n";

// The text of a string id above; empty for an id the panels do not hold.
std::string_view Text(int id);

} // namespace PanelStrings
