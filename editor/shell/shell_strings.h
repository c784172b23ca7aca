#pragma once

#include <string_view>

// The application shell's own texts: start-up messages, the splash screen's stages, the progress dialog's
// titles and the Options sheet's captions. Kept together so that a translation or a check finds them in one
// place. The numbers are the string ids the callers pass.
namespace ShellStrings {

inline constexpr std::string_view kProductName = "Quarnel";

// Start-up.
inline constexpr std::string_view kUnknownExtension =
    "Unknown file extension.Please change the file extension to one of the recognizable format."; // 131
inline constexpr std::string_view kNoFlashPlayer =
    "Quarnel can not run properly without the appropriate Flash Player ActiveX control. Would you like to "
    "download and install it now?"; // 379

// The splash screen's stages.
inline constexpr int kSplashLoading = 140;
inline constexpr int kSplashScriptTemplate = 134;
inline constexpr int kSplashMovieTemplate = 135;
inline constexpr int kSplashScriptTemplate2 = 136;
inline constexpr int kSplashWorkingSpace = 137;
inline constexpr int kSplashSystemFonts = 138;
inline constexpr int kSplashShowWindow = 139;

// The progress dialog's titles.
inline constexpr int kExportMovieTitle = 1128;
inline constexpr int kImportSoundTitle = 132;
inline constexpr int kImportSwfTitle = 146;

// The Options sheet.
inline constexpr int kOptionsCaption = 3098;
inline constexpr std::string_view kPleaseSelectFolder = "Please select a folder."; // 170

// The text of a string id above (at most 255 characters); empty for an id the shell does not know.
std::string_view Text(int id);

} // namespace ShellStrings
