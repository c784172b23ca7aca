#pragma once

#include <string>
#include <string_view>

// The library pane's own texts by string id: its columns, row types, tooltips, messages and the texts of
// its dialogs.
namespace LibraryStrings {

inline constexpr int kNotUniqueIdentifier = 141;
inline constexpr int kNoNameUseDefault = 160;
inline constexpr int kNameTaken = 161;     // "%s" the name
inline constexpr int kFolderPattern = 195; // "%d" the folder number
inline constexpr int kFolderNotEmpty = 197;
inline constexpr int kDeleteFolderCaption = 198;
inline constexpr int kNoInstanceFound = 203;
inline constexpr int kSymbolColumn = 205;
inline constexpr int kNoGraphicFound = 206;
inline constexpr int kNoFrameFound = 207;
inline constexpr int kTypeColumn = 217;
inline constexpr int kLinkageColumn = 218;
inline constexpr int kClassColumn = 219;
inline constexpr int kGraphicsType = 220;
inline constexpr int kGroupType = 221;
inline constexpr int kButtonType = 222;
inline constexpr int kMovieClipType = 223;
inline constexpr int kTextType = 224;
inline constexpr int kSoundType = 225;
inline constexpr int kImageType = 226;
inline constexpr int kPlayStopTip = 3052;
inline constexpr int kNewSymbolTip = 3053;
inline constexpr int kNewFolderTip = 3054;
inline constexpr int kDeleteTip = 3055;
inline constexpr int kBackColorTip = 3056;
inline constexpr int kNameUsed = 3094;
inline constexpr int kEnterName = 3095;
// The item Properties dialog.
inline constexpr int kImportFailed = 133;
inline constexpr int kLoadImageFailed = 156;
inline constexpr std::string_view kEnterImagePath = "Please enter the full path of the image file.";

inline constexpr std::string_view kNoPreview = "No preview available";
inline constexpr std::string_view kCopySuffix = " copy";
inline constexpr std::string_view kCopyNumber = " %d";

// The text of a string id above; empty for an id the library does not hold.
std::string_view Text(int id);
// The text of the id with its placeholders filled.
std::string Format(int id, std::string_view text);
std::string Format(int id, int number);

} // namespace LibraryStrings
