#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The model's own texts: default-name patterns and the messages it shows. Kept together so that a
// translation or a check against the stored files finds them in one place.
namespace ModelStrings {

// Default names; "%d" takes the number.
inline constexpr std::string_view kScenePattern = "Scene %d";
inline constexpr std::string_view kSymbolPattern = "Symbol %d";
inline constexpr std::string_view kFolderPattern = "Folder %d";
inline constexpr std::string_view kLayerPattern = "Layer %d";
// Appended to a taken default name to try again with 1, 2, 3...
inline constexpr std::string_view kNameRetrySuffix = "_%d";

inline constexpr std::string_view kAlreadyExists = " already exist!";
inline constexpr std::string_view kTooManyScenes = "too many scenes created(must less than 32767)!";
inline constexpr std::string_view kSameIdExists = "Same id(%d) object has existed! failed.";
inline constexpr std::string_view kTooManySymbols = "Too many symbols! Can't Create any more.(error 0x00010) ";
inline constexpr std::string_view kLayerNameExists = "The name already exists! Can't Create the layer.(error 0x00010) ";
inline constexpr std::string_view kTooManyLayers = "Too many layers! Can't Create any more.(error 0x00010) ";
inline constexpr std::string_view kTooManyLineStyles = "Too many line styles defined!";
inline constexpr std::string_view kTooManyFillStyles = "Too many fill styles defined!";
// An export of an item the movie does not hold, and a component file without the item it names; the
// kind index and the id fill them.
inline constexpr std::string_view kNoItemToExport = "There is no item of kind %d with id %d to export.";
inline constexpr std::string_view kComponentWithoutItem =
    "The component file does not hold the item it names (kind %d, id %d).";
// A project or component file whose symbols nest deeper than kMaxSymbolNesting; "%s" takes the outermost
// symbol's name, "%d" the limit.
inline constexpr std::string_view kNestedTooDeeply = "The symbol \"%s\" holds symbols nested more than %d deep.";
// A project whose library folders nest deeper than kMaxFolderNesting, and a new or moved folder that would;
// "%s" takes the outermost folder's name, "%d" the limit.
inline constexpr std::string_view kFoldersNestedTooDeeply =
    "The library folder \"%s\" holds folders nested more than %d deep.";
inline constexpr std::string_view kComponentNestedTooDeeply =
    "The component file holds symbols nested more than %d deep.";
// The parentheses are the full-width ones (U+FF08, U+FF09).
inline constexpr std::string_view kNotEnoughMemory = "not enough memory\xEF\xBC\x88"
                                                     "002\xEF\xBC\x89!";

// The effect catalogue beside the program, and its element names (case-sensitive where noted).
inline constexpr std::string_view kEffectsFolder = "Effects";
inline constexpr std::string_view kEffectsConfigFile = "EffectsConfig.xml";
inline constexpr const char* kCatalogueRoot = "Category";    // any case
inline constexpr const char* kCatalogueCategory = "Effects"; // any case
inline constexpr const char* kCatalogueEffect = "Effect";    // any case
inline constexpr const char* kCatalogueName = "Name";        // exact
inline constexpr const char* kCatalogueType = "Type";        // exact
inline constexpr const char* kCatalogueStyle = "Style";      // exact

// The effect parameter files of the three categories (entrance, showing, exit), and the suffix of the key
// that says whether a file fixes a value.
inline constexpr std::string_view kEntranceIni = "Entrance.ini";
inline constexpr std::string_view kShowingIni = "Showing.ini";
inline constexpr std::string_view kExitIni = "Export.ini";
inline constexpr std::string_view kIniFlagSuffix = "Flag";
// The keys of the eleven ini-backed effect values, in the order of their fields.
inline constexpr std::string_view kEffectIniKeys[11] = {"MoveEase", "ScaleEase",  "RotateType", "RotateTimes",
                                                        "ScaleX",   "ScaleY",     "MoveX",      "MoveY",
                                                        "Radius",   "SkewxAngle", "SkewyAngle"};

// The timeline's row names by content kind (1 Shape ... 7 Sound), the sound group's row, and the motion
// path tools whose names an effect's path keeps.
inline constexpr std::string_view kLayerContentNames[8] = {"",     "Shape", "Button",   "Movie Clip",
                                                           "Text", "Group", "Graphics", "Sound"};
inline constexpr std::string_view kSoundGroupRow = "Sound";
inline constexpr std::string_view kPathOval = "Oval";
inline constexpr std::string_view kPathLine = "Line";
inline constexpr std::string_view kPathPencil = "Pencil";
inline constexpr std::string_view kPathPen = "Pen";

// The pattern with its first "%d" replaced by the number, written in the C locale.
std::string FormatPattern(std::string_view pattern, int64_t number);
// The pattern with its two "%d" replaced by the numbers.
std::string FormatPattern(std::string_view pattern, int64_t first, int64_t second);

} // namespace ModelStrings
