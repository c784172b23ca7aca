#pragma once

#include <string_view>

// The names and texts of the effect library: the keys of the category and transform files, their section
// names, the script texts it writes into clips and the instance name the board script looks for.
namespace EffectStrings {

// Category file sections hold these keys (the section name is the effect number).
inline constexpr std::string_view kFileCount = "FileCount";
inline constexpr std::string_view kFileNamePattern = "FileName"; // + index from 0
inline constexpr std::string_view kEffectCount = "EffectCount";
inline constexpr std::string_view kInterval = "Interval";
inline constexpr std::string_view kProportFlag = "ProportFlag";
inline constexpr std::string_view kRadiusFlag = "RadiusFlag";
inline constexpr std::string_view kRadius = "Radius";

// Transform files: one "Initialize" section and "Transform0", "Transform1", ...
inline constexpr std::string_view kInitializeSection = "Initialize";
inline constexpr std::string_view kTransformSectionPattern = "Transform"; // + index from 0
inline constexpr std::string_view kTransformCount = "TransformCount";
inline constexpr std::string_view kOriginalFlag = "OriginalFlag";
inline constexpr std::string_view kInterfaceFlag = "InterfaceFlag";
inline constexpr std::string_view kPercent = "Percent";
inline constexpr std::string_view kScaleX = "ScaleX";
inline constexpr std::string_view kScaleY = "ScaleY";
inline constexpr std::string_view kTranslateX = "TranslateX";
inline constexpr std::string_view kTranslateY = "TranslateY";
inline constexpr std::string_view kRotationSkew0 = "RotationSkew0";
inline constexpr std::string_view kRotationSkew1 = "RotationSkew1";
inline constexpr std::string_view kSkewXAngle = "SkewXAngle";
inline constexpr std::string_view kSkewYAngle = "SkewYAngle";
inline constexpr std::string_view kColorMultiply[4] = {"ColorMultiplyR", "ColorMultiplyG", "ColorMultiplyB",
                                                       "ColorMultiplyA"};
inline constexpr std::string_view kColorAdding[4] = {"ColorAddingR", "ColorAddingG", "ColorAddingB", "ColorAddingA"};
// Easing keys of a transform section, each read only when the key with "Flag" appended is non-zero.
inline constexpr std::string_view kMoveEase = "MoveEase";
inline constexpr std::string_view kScaleEase = "ScaleEase";
inline constexpr std::string_view kRotateType = "RotateType";
inline constexpr std::string_view kRotateTimes = "RotateTimes";
inline constexpr std::string_view kFlagSuffix = "Flag";

// Scripts written into effect clips.
inline constexpr std::string_view kStopScript = "stop();";
inline constexpr const char* kBoardScriptPrefix = "count = %d;boardUnitWidth = %f;boardUnitHeight = %f;";
inline constexpr int kBoardCount = 10;
inline constexpr std::string_view kBoardUnitName = "boardUnit";

} // namespace EffectStrings
