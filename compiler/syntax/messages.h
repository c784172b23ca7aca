/*
 * Holds message texts as compile-time C strings, and declares Format, which fills their %s slots
 * by position. The order of the slots is therefore a contract with the code that raises the
 * message: rewording a sentence so that two slots change places puts the wrong words into it, and
 * nothing at compile time notices. A text without slots can be used as it stands. No text has more
 * than three slots, the number Format can fill.
 */
#pragma once

#include <string>
#include <string_view>

// The compiler's message texts, in one place.
namespace scriptloom::msg {

// Reading the source
inline constexpr const char* kCannotRead = "Cannot read the script file '%s'";

inline constexpr const char* kInternalError = "The compiler could not finish: %s";

// Lexical
inline constexpr const char* kUnterminatedString = "String literal is not terminated before the end of the line";
inline constexpr const char* kInvalidUtf8 = "This text is not valid UTF-8: save the file as UTF-8";
inline constexpr const char* kUnterminatedComment = "Comment is not closed: '*/' expected";
inline constexpr const char* kInvalidCharacter = "Invalid character '%s'";
inline constexpr const char* kInvalidNumber = "Invalid number '%s'";
inline constexpr const char* kUnknownDirective = "Unknown directive '#%s'";

// Syntax
inline constexpr const char* kExpected = "'%s' expected";
// The slot takes the token's source text, which the parser cuts to its first 40 bytes, adding
// "..." when there is more.
inline constexpr const char* kUnexpected = "Unexpected '%s'";
inline constexpr const char* kUnexpectedEnd = "Unexpected end of script";
// Opening bracket first, closing bracket second: "{" and "}" give "'{' has no matching '}'". The
// message is placed at the opening bracket.
inline constexpr const char* kUnclosed = "'%s' has no matching '%s'";
// Also raised where a property name or an object key should stand, not just for plain identifiers.
inline constexpr const char* kIdentifierExpected = "Identifier expected";
inline constexpr const char* kTypeExpected = "Type name expected";
// Shared by class headers and by the words of an import path.
inline constexpr const char* kClassNameExpected = "Class name expected";
inline constexpr const char* kFileNameExpected = "File name in quotes expected after #include";
// The slot takes the operator that was met, such as +=, not the text to its left.
inline constexpr const char* kNotAssignable = "The left side of '%s' must be a variable or a property";
inline constexpr const char* kNotUpdatable = "'%s' needs a variable or a property";
inline constexpr const char* kForInTarget = "The left side of 'in' must be a variable or a property";
// A switch is enough for break but not for continue, so the two texts name different surroundings.
inline constexpr const char* kBreakOutside = "'break' must be inside a loop or a switch";
inline constexpr const char* kContinueOutside = "'continue' must be inside a loop";
inline constexpr const char* kDuplicateDefault = "A switch may have only one 'default'";
inline constexpr const char* kCatchOrFinally = "'catch' or 'finally' expected";
// The recursion of the parser ran past its limit. kTooComplex is about the height of the finished
// tree, which can grow without recursion, as in a long a + b + c.
inline constexpr const char* kTooDeep = "Script is nested too deeply";
inline constexpr const char* kTooComplex = "Expression is too complex";

// Handlers
inline constexpr const char* kHandlerInFrame =
    "on() and onClipEvent() handlers are allowed only in button and movie clip actions";
inline constexpr const char* kClipEventOnButton = "onClipEvent() handlers are allowed only in movie clip actions";
// For button and clip actions; in a frame script the same nested handler gets kHandlerInFrame
// instead.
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
// Raised in a script file when the options do not allow classes; other kinds of script get
// kClassOutsideClassFile whatever that option says.
inline constexpr const char* kClassNeedsAs2 = "Classes and interfaces need ActionScript 2.0";
inline constexpr const char* kClassFileContent =
    "A class file may hold only import statements and one class or interface";
inline constexpr const char* kSecondClass = "Only one class or interface may be defined in a file";
inline constexpr const char* kInterfaceBody = "Interface methods may not have a body";
inline constexpr const char* kInterfaceVariable = "Interfaces may not declare variables";
inline constexpr const char* kMemberExpected = "Class member expected: 'var' or 'function'";
inline constexpr const char* kGetterParams = "A getter may not have parameters";
inline constexpr const char* kSetterParams = "A setter must have exactly one parameter";
// Covers intrinsic and dynamic on a class as well as public, private and static on a member.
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
// The 255 is part of the text, not a slot, so it has to be kept equal to the limit by hand.
inline constexpr const char* kTooManyRegisters = "Function '%s' needs more than 255 registers";
inline constexpr const char* kClassNotCompiledHere =
    "Classes are compiled from class files; a class cannot be compiled as this kind of script";

// Classes and types
inline constexpr const char* kClassNotFound = "The class or interface '%s' could not be loaded";
inline constexpr const char* kClassNotOnPath = "The class or interface '%s' was not found on the class path";
inline constexpr const char* kClassFileDefinesNone =
    "The file '%s' should define the class or interface '%s', but it defines none";
// Slots in order: the file, the class that was sought, the class found in it.
inline constexpr const char* kClassFileDefinesOther =
    "The file '%s' should define the class or interface '%s', but it defines '%s'";
inline constexpr const char* kExtendsItself = "The class '%s' cannot extend itself, directly or through its superclasses";
inline constexpr const char* kExtendsInterface = "A class cannot extend the interface '%s'; use 'implements'";
inline constexpr const char* kImplementsClass = "'%s' is a class; only interfaces can be implemented";
inline constexpr const char* kInterfaceExtendsClass = "An interface can extend only interfaces; '%s' is a class";
// Slots in order: class, method, interface.
inline constexpr const char* kMissingInterfaceMethod =
    "The class '%s' must implement the method '%s' of the interface '%s'";
inline constexpr const char* kDuplicateMember = "The member '%s' is defined more than once";
inline constexpr const char* kNoProperty = "There is no property with the name '%s' in '%s'";
inline constexpr const char* kNoMethod = "There is no method with the name '%s' in '%s'";
inline constexpr const char* kStaticThroughInstance = "The static member '%s' can be used only through its class '%s'";
inline constexpr const char* kInstanceThroughClass = "'%s' is an instance member of '%s', not a static one";
inline constexpr const char* kInstanceInStatic = "The instance member '%s' cannot be used in a static method";
inline constexpr const char* kPrivateMember = "The member '%s' is private to the class '%s'";
inline constexpr const char* kTooManyArguments =
    "More arguments than '%s' takes (%s): the others reach it only through arguments";
// The type found comes first, the type required second: "String" and "Number" read "found String
// where Number is required".
inline constexpr const char* kAssignMismatch = "Type mismatch in assignment: found %s where %s is required";
// The argument takes the first slot, so the two types move to the second and third, unlike in the
// assignment and return texts.
inline constexpr const char* kArgumentMismatch = "Type mismatch in argument %s: found %s where %s is required";
inline constexpr const char* kReturnMismatch = "Type mismatch in return statement: found %s where %s is required";
inline constexpr const char* kVoidReturn = "A function whose return type is Void cannot return a value";
inline constexpr const char* kNewInterface = "The interface '%s' cannot be instantiated";
// One text for two mistakes: a rest parameter outside an intrinsic declaration, and a parameter
// that follows a rest parameter.
inline constexpr const char* kRestParameter = "A rest parameter '...' may stand only last, in an intrinsic declaration";

// Includes
inline constexpr const char* kIncludeNotFound = "The included file '%s' was not found";
inline constexpr const char* kIncludeCycle = "The #include of '%s' forms a cycle: %s";
// Format takes text alone, so the number has to be turned into a string before it can fill the
// slot.
inline constexpr const char* kIncludeTooDeep = "Includes are nested more than %s deep";
inline constexpr const char* kIncludeUnresolved = "#include was not resolved before code generation";

// Replaces each "%s" of the format, in order, with the arguments.
std::string Format(const char* format, std::string_view a = {}, std::string_view b = {}, std::string_view c = {});

} // namespace scriptloom::msg
