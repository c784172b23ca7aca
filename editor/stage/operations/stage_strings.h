#pragma once

#include <string>
#include <string_view>

// The editing operations' own texts, kept together. A taken scene name is the model's
// (ModelStrings::kAlreadyExists).
namespace StageStrings {

// String 162.
inline constexpr std::string_view kNoCurrentFrame =
    "There is no current frame to draw into. Please insert a frame or some frames first.";
// String 233.
inline constexpr std::string_view kNoFrameToDrawInto =
    "There is no current frame to draw into. Also check that current frame is not an interpolated frame.";
// String 179; "%s" takes the symbol's name.
inline constexpr std::string_view kInstanceInsideItself = "Can not create instance of '%s' inside itself.";
inline constexpr std::string_view kSymbolDisplayListNotCreated = "Symbol DisplayList not created!";
// Strings 175, 176 and 178; "%s" takes the item's name.
inline constexpr std::string_view kDeleteSymbolCaption = "Delete Symbol";
inline constexpr std::string_view kSymbolInUse =
    "Can not delete this symbol '%s', because it is used in the movie or other symbols in the library.";
inline constexpr std::string_view kImageUsedAsFill =
    "Can not delete image '%s', because it is used by other symbol(s) as fill style.";
inline constexpr std::string_view kFailedToCreateImage = "Failed to create image!";
inline constexpr std::string_view kNotEnoughMemoryForGraph = "not enough memory to create graph!";
// Saving and exporting components: string 260, the title (230), filter (192) and default name (250, the
// model's "Symbol %d") of the export dialog, the question when the file exists (209), and the submenu (270).
inline constexpr std::string_view kFailedToExport = "Failed to export";
inline constexpr std::string_view kExportComponentTitle = "Export Component";
inline constexpr std::string_view kComponentFilter = "Movie Component Files(*.qnc)|*.qnc||";
inline constexpr std::string_view kReplaceExistingFile =
    "This file name has existed. Do you want to replace the existed file?";
inline constexpr std::string_view kSaveAsResourceMenu = "Save As &Resource";
// An item or sound name that would leave its folder as a file name; "%s" takes the name.
inline constexpr std::string_view kUnsafeFileName =
    "The name '%s' cannot be used as a file name. Please rename it without '/', '\\' or '..'.";
// A duplicated scene's name: the source's name and this, then, while that is taken, a space and 1, 2, 3...
inline constexpr std::string_view kCopySuffix = " copy";

// The names of the motion paths the drawing tools make, by the tool that drew them.
inline constexpr std::string_view kPathLine = "Line";
inline constexpr std::string_view kPathPencil = "Pencil";
inline constexpr std::string_view kPathPen = "Pen";
inline constexpr std::string_view kPathOval = "Oval";

// The name of the frames of an animated picture: the picture's base name and the frame number from 1;
// the files written for them add kPngExtension.
inline constexpr std::string_view kFrameNamePattern = "%s %d";
inline constexpr std::string_view kPngExtension = ".png";

// The pattern with its first "%s" replaced by the text.
inline std::string FormatText(std::string_view pattern, std::string_view text) {
    const size_t at = pattern.find("%s");
    if (at == std::string_view::npos)
        return std::string(pattern);
    std::string out;
    out.reserve(pattern.size() - 2 + text.size());
    out.append(pattern.substr(0, at)).append(text).append(pattern.substr(at + 2));
    return out;
}

} // namespace StageStrings
