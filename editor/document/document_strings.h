#pragma once

#include <string>
#include <string_view>

// The document layer's own texts: the project file's messages, the framework's standard reports, the
// movie template's strings and the plug-in and font messages. Kept together so that a translation or a
// check finds them in one place.
namespace DocumentStrings {

// Version checks of a project file; "%d.%d.%d" takes major, minor and build.
inline constexpr std::string_view kFileTooOld =
    "This file is too old to open. Please try to open it by Quarnel %d.%d.%d."; // 208
inline constexpr std::string_view kProgramTooOld =
    "Quarnel version is too low to open this file that was created by Quarnel %d.%d.%d. Please install the "
    "last version and try again."; // 210

// The standard reports of opening and saving.
inline constexpr std::string_view kUnexpectedFileFormat = "Unexpected file format."; // 61728
inline constexpr std::string_view kFailedToOpen = "Failed to open document.";
inline constexpr std::string_view kFailedToSave = "Failed to save document.";

// The undo history.
inline constexpr std::string_view kSnapshotNotSaved = "The undo snapshot of the movie could not be saved.";
inline constexpr std::string_view kSnapshotNotRestored =
    "The movie could not be restored from its undo snapshot; it has been left as it was.";
inline constexpr std::string_view kSnapshotMissing =
    "This step has no undo snapshot (it could not be saved when the step was recorded).";

// The movie projects' document template.
inline constexpr std::string_view kDocumentName = "Movie "; // followed by the running count from 1
inline constexpr std::string_view kFilterName = "Quarnel Project (.qnp)";
inline constexpr std::string_view kFilterExtension = ".qnp";
inline constexpr std::string_view kFileTypeId = "MDI.Document";
inline constexpr std::string_view kFileTypeName = "Untitled Document";

// Plug-in presence; "%s" takes the product name.
inline constexpr std::string_view kProductName = "Quarnel";
inline constexpr std::string_view kNoTemplates =
    "%s cann't detect any templates modules, please install templates modules and try again."; // 255
inline constexpr std::string_view kNoEffects =
    "%s cann't detect any effects modules, please install effects modules and try again."; // 256

// Missing-font substitution.
inline constexpr std::string_view kNoMissingFonts = "No missing fonts found!"; // 199

// The pattern with its three "%d" replaced by the numbers.
std::string FormatVersion(std::string_view pattern, int major, int minor, int build);
// The pattern with its "%s" replaced by the text.
std::string FormatText(std::string_view pattern, std::string_view text);
// The report followed by the reason on a line of its own (the report alone when there is no reason).
std::string WithReason(std::string_view report, std::string_view reason);

} // namespace DocumentStrings
