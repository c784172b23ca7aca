/*
 * Maps the library pane's string ids to their fixed texts and fills in placeholders. Both Format
 * overloads look the pattern up through Text and pass it to the string table's formatter with one
 * argument.
 */
#include "editor/library/library_strings.h"

#include "editor/library/string_table.h"

#include <utility>

namespace LibraryStrings {

std::string_view Text(int id) {
    // A new id needs its constant in the header and an entry here. The views point at string
    // literals, so what Text returns stays valid for the whole run.
    static constexpr std::pair<int, std::string_view> kTable[] = {
        {kNotUniqueIdentifier, "You must specify a unique identifier to export or import this symbol"},
        {kNoNameUseDefault, "There is no name.Would you like to use the default name?"},
        {kNameTaken, "The name \"%s\" is already taken. Please use a different name."},
        {kFolderPattern, "Folder %d"},
        {kFolderNotEmpty, "One or more folders are not empty and can not be deleted."},
        {kDeleteFolderCaption, "Delete Folder"},
        {kNoInstanceFound, "Didn't find any instance referencing this symbol."},
        {kSymbolColumn, "Symbol"},
        {kNoGraphicFound, "Didn't find any graphics referencing this image."},
        {kNoFrameFound, "Didn't find any frame referencing this sound."},
        {kTypeColumn, "Type"},
        {kLinkageColumn, "Linkage"},
        {kClassColumn, "Class"},
        {kGraphicsType, "Graphics"},
        {kGroupType, "Group"},
        {kButtonType, "Button"},
        {kMovieClipType, "MovieClip"},
        {kTextType, "Text"},
        {kSoundType, "Sound"},
        {kImageType, "Image"},
        {kPlayStopTip, "Play/Stop"},
        {kNewSymbolTip, "New Symbol"},
        {kNewFolderTip, "New Folder"},
        {kDeleteTip, "Delete"},
        {kBackColorTip, "Back Color"},
        {kNameUsed, "This name is already being used,Please input another name!"},
        {kEnterName, "Please enter a name."},
        {kImportFailed, "Failed to import this file."},
        {kLoadImageFailed, "Load image file failured!"},
    };
    // A linear search, so the entries need no order; if an id stood here twice, the first would
    // win.
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

// For patterns with a text placeholder, such as kNameTaken. An unknown id hands the formatter an
// empty pattern.
std::string Format(int id, std::string_view text) {
    return FormatTableText(Text(id), {FormatArg(text)});
}

// For patterns with a number: kFolderPattern with 3 gives "Folder 3".
std::string Format(int id, int number) {
    return FormatTableText(Text(id), {FormatArg(number)});
}

} // namespace LibraryStrings
