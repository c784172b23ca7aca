#pragma once

#include <string>
#include <string_view>

// The compiler's message texts, in one place.
namespace scriptloom::msg {

// Reading the source
inline constexpr const char* kCannotRead = "Cannot read the script file '%s'";
inline constexpr const char* kClassNotCompiled =
    "Class '%s' was not compiled: the class path is not available in this version of the compiler";

inline constexpr const char* kInternalError = "The compiler could not finish: %s";

// Lexical
inline constexpr const char* kUnterminatedString = "String literal is not terminated before the end of the line";
inline constexpr const char* kUnterminatedComment = "Comment is not closed: '*/' expected";
inline constexpr const char* kInvalidCharacter = "Invalid character '%s'";
inline constexpr const char* kInvalidNumber = "Invalid number '%s'";
inline constexpr const char* kUnknownDirective = "Unknown directive '#%s'";

// Syntax
inline constexpr const char* kExpected = "'%s' expected";
inline constexpr const char* kUnexpected = "Unexpected '%s'";
inline constexpr const char* kUnexpectedEnd = "Unexpected end of script";
inline constexpr const char* kUnclosed = "'%s' has no matching '%s'";
inline constexpr const char* kIdentifierExpected = "Identifier expected";
inline constexpr const char* kTypeExpected = "Type name expected";
inline constexpr const char* kClassNameExpected = "Class name expected";
inline constexpr const char* kFileNameExpected = "File name in quotes expected after #include";
inline constexpr const char* kNotAssignable = "The left side of '%s' must be a variable or a property";
inline constexpr const char* kNotUpdatable = "'%s' needs a variable or a property";
inline constexpr const char* kForInTarget = "The left side of 'in' must be a variable or a property";
inline constexpr const char* kBreakOutside = "'break' must be inside a loop or a switch";
inline constexpr const char* kContinueOutside = "'continue' must be inside a loop";
inline constexpr const char* kDuplicateDefault = "A switch may have only one 'default'";
inline constexpr const char* kCatchOrFinally = "'catch' or 'finally' expected";
inline constexpr const char* kTooDeep = "Script is nested too deeply";
inline constexpr const char* kTooComplex = "Expression is too complex";

// Handlers
inline constexpr const char* kHandlerInFrame =
    "on() and onClipEvent() handlers are allowed only in button and movie clip actions";
inline constexpr const char* kClipEventOnButton = "onClipEvent() handlers are allowed only in movie clip actions";
inline constexpr const char* kHandlerNested = "Handlers must stand at the top level of the script";
inline constexpr const char* kOutsideButtonHandler = "Statements must be inside an on() handler";
inline constexpr const char* kOutsideClipHandler = "Statements must be inside an on() or onClipEvent() handler";
inline constexpr const char* kUnknownClipEvent = "Unknown clip event '%s'";
inline constexpr const char* kUnknownButtonEvent = "Unknown button event '%s'";
inline constexpr const char* kEventExpected = "Event name expected";
inline constexpr const char* kKeyExpected = "Key name in quotes expected after keyPress";
inline constexpr const char* kUnknownKey = "Unknown key name '%s'";

// Classes
inline constexpr const char* kClassOutsideClassFile =
    "Classes and interfaces may be defined only in external class files";
inline constexpr const char* kClassNeedsAs2 = "Classes and interfaces need ActionScript 2.0";
inline constexpr const char* kClassFileContent =
    "A class file may hold only import statements and one class or interface";
inline constexpr const char* kSecondClass = "Only one class or interface may be defined in a file";
inline constexpr const char* kInterfaceBody = "Interface methods may not have a body";
inline constexpr const char* kInterfaceVariable = "Interfaces may not declare variables";
inline constexpr const char* kMemberExpected = "Class member expected: 'var' or 'function'";
inline constexpr const char* kGetterParams = "A getter may not have parameters";
inline constexpr const char* kSetterParams = "A setter must have exactly one parameter";
inline constexpr const char* kRepeatedModifier = "Modifier '%s' is repeated";
inline constexpr const char* kPublicPrivate = "A member cannot be both public and private";
inline constexpr const char* kWildcardLast = "'*' must end an import";

// Code generation
inline constexpr const char* kNeedsVersion =
    "This needs Flash Player %s or later; the movie is published for Flash Player %s";
inline constexpr const char* kArgumentCount = "'%s' takes %s";
inline constexpr const char* kSceneName = "The scene must be a name in quotes";
inline constexpr const char* kUnknownScene = "Scene '%s' was not found; the frame is taken in the current scene";
inline constexpr const char* kPropertyName = "Property name expected, such as _x or _alpha";
inline constexpr const char* kSendMethod = "The method must be \"GET\" or \"POST\"";
inline constexpr const char* kBoundingBox = "The bounding box must be \"bmovie\", \"bmax\" or \"bframe\"";
inline constexpr const char* kFrameRange = "Frame %s is out of range";
inline constexpr const char* kScriptTooLarge = "The script cannot be encoded: %s";
inline constexpr const char* kTooManyRegisters = "Function '%s' needs more than 255 registers";
inline constexpr const char* kIncludeNotAvailable = "#include is not available in this version of the compiler";
inline constexpr const char* kClassNotCompiledHere =
    "Classes are compiled from class files; a class cannot be compiled as this kind of script";

// Replaces each "%s" of the format, in order, with the arguments.
std::string Format(const char* format, std::string_view a = {}, std::string_view b = {});

} // namespace scriptloom::msg
