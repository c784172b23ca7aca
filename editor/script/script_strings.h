#pragma once

#include <string_view>

// The ActionScript editing layer's texts, kept together.
namespace ScriptStrings {

// The place column of a compiler message: a symbol's class script, a frame script in a scene or a symbol,
// and handlers of an instance in a scene or a symbol. %s takes names, %d the frame number.
inline constexpr std::string_view kClassScriptPlace = "Symbol = %s, ";                                     // 236
inline constexpr std::string_view kSceneFramePlace = "Scene = %s, Layer = %s, Frame = %d, ";               // 237
inline constexpr std::string_view kSymbolFramePlace = "Symbol = %s, Layer = %s, Frame = %d, ";             // 238
inline constexpr std::string_view kSceneInstancePlace = "Scene = %s, Layer = %s, Frame = %d, Instance = %s, "; // 239
inline constexpr std::string_view kSymbolInstancePlace = "Symbol = %s, Layer = %s, Frame = %d, Instance = %s, "; // 240
// A script file's place: its path.
inline constexpr std::string_view kScriptFilePlace = "%s ,";

// Prefix of the temporary files that hold a script for the compiler.
inline constexpr char kTempScriptPrefix[] = "~as";
inline constexpr char kTempScriptExtension[] = "tmp";

} // namespace ScriptStrings
