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
// The parentheses are the full-width ones (U+FF08, U+FF09).
inline constexpr std::string_view kNotEnoughMemory = "not enough memory\xEF\xBC\x88"
                                                     "002\xEF\xBC\x89!";

// The pattern with its first "%d" replaced by the number, written in the C locale.
std::string FormatPattern(std::string_view pattern, int64_t number);

} // namespace ModelStrings
