#pragma once

#include <string>
#include <string_view>

class CUntitledDoc;

// The rules by which a file that reaches the editor (command line, hand-over, drop, Open, the recent-file
// list) finds its document kind.
enum class DocumentRoute {
    Project, // "qnp", "jwp": the movie template
    Script,  // "txt": the script template ("as" is refused, as every other extension)
    Swf,     // "swf": a new movie filled by the SWF import
    Refused, // message 131
};

// The path as handed over. One that starts with a double quote and names no file as it stands loses that
// quote and is cut at its last double quote; any other stays whole (a name may hold double quotes). Nothing
// else is cut: a path may be longer than the old 259 characters.
std::string CleanDocumentPath(std::string_view path);
// A shortcut (a symbolic link) leads to its target, whose extension then decides; any other path, and a
// link that leads nowhere, stays as it is.
std::string ResolveRoutePath(const std::string& path);
// The route by the text after the last dot of the path, in any case (empty when there is none).
DocumentRoute RouteForPath(std::string_view path);

// A movie opened or made: its texts' missing fonts offered for substitution (no message when none).
void CheckMissingFonts(CUntitledDoc& doc);
// After a movie was read from an older format, imported or made by a template: the display of its current
// timeline for frame 1, then its scenes merged into one symbol.
void MergeScenesAfterOpen(CUntitledDoc& doc);
