#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// The ActionScript editing layer's texts, kept together.
namespace ScriptStrings {

// The place column of a compiler message: a symbol's class script, a frame script in a scene or a symbol,
// and handlers of an instance in a scene or a symbol. %s takes names, %d the frame number.
inline constexpr std::string_view kClassScriptPlace = "Symbol = %s, ";                                           // 236
inline constexpr std::string_view kSceneFramePlace = "Scene = %s, Layer = %s, Frame = %d, ";                     // 237
inline constexpr std::string_view kSymbolFramePlace = "Symbol = %s, Layer = %s, Frame = %d, ";                   // 238
inline constexpr std::string_view kSceneInstancePlace = "Scene = %s, Layer = %s, Frame = %d, Instance = %s, ";   // 239
inline constexpr std::string_view kSymbolInstancePlace = "Symbol = %s, Layer = %s, Frame = %d, Instance = %s, "; // 240
// A script file's place: its path.
inline constexpr std::string_view kScriptFilePlace = "%s ,";

// The compiler information panel: a message's place, its description, the summary line, the columns and
// the list's menu.
inline constexpr std::string_view kFileLinePlace = "%s %d ";                                      // a file, a line
inline constexpr std::string_view kLinePlace = "Line %d";                                         // 241
inline constexpr std::string_view kWarningText = "warning : %s";                                  // 242
inline constexpr std::string_view kErrorText = "error: %s";                                       // 243
inline constexpr std::string_view kCompilerSummary = "ActionScript: %d error(s), %d warnings(s)"; // 1003
inline constexpr std::string_view kLocationColumn = "Location";                                   // 183
inline constexpr std::string_view kDescriptionColumn = "Description";                             // 407
inline constexpr std::string_view kSourceColumn = "Source";                                       // 408
inline constexpr std::string_view kGoToMessage = "Go to Error/Warning";
inline constexpr std::string_view kSelectAll = "Select All";
inline constexpr std::string_view kCopy = "Copy";
inline constexpr std::string_view kColumns = "Columns";
inline constexpr std::string_view kClear = "Clear";
// The clipboard format of the list's dragged rows.
inline constexpr std::string_view kCompilerRowsFormat = "Compiler Information";

// The Actions panel and its script editor.
inline constexpr std::string_view kOutputLine = "Line %d";                                           // 293
inline constexpr std::string_view kNoEventSelected = "You have not selected the event type.";        // 269
inline constexpr std::string_view kNothingToCheck = "Nothing to do!";                                // 1000
inline constexpr std::string_view kScriptHasNoErrors = "This script contains no errors.";            // 1001
inline constexpr std::string_view kScriptHasErrors =
    "This script contains errors.The errors encountered are listed in the Output Panel.";           // 1002
inline constexpr std::string_view kAddActionMenuFailed = "Add action XML menu failured!";            // 158
inline constexpr std::string_view kNoName = "Noname";
inline constexpr std::string_view kActionWizard = "Action Wizard";
inline constexpr std::string_view kAutoCompleteWord = "Auto Complete Word";
inline constexpr std::string_view kCheckSyntax = "Check syntax";
inline constexpr std::string_view kClearAll = "&Clear All";
inline constexpr std::string_view kEvents = "Eve&nts";
inline constexpr std::string_view kStopCommand = "&Stop";
inline constexpr std::string_view kGoToSceneCommand = "&Go to scene...";
inline constexpr std::string_view kOpenUrlCommand = "&Open URL...";
inline constexpr std::string_view kGoToSceneTitle = "Go to scene";
inline constexpr std::string_view kSelectScene = "Please select a scene";
// Where the editor's settings and the snippet menu are, under the program folder; the help topic.
inline constexpr char kEditConfigFolder[] = "EditConfig";
inline constexpr char kSyntaxEditFile[] = "SyntaxEdit.ini";
inline constexpr char kActionMenuFile[] = "ActionMenu.xml";
inline constexpr char kScriptHelpTopic[] = "as/index.htm";

// Prefix of the temporary files that hold a script for the compiler.
inline constexpr char kTempScriptPrefix[] = "~as";
inline constexpr char kTempScriptExtension[] = "tmp";

// The pattern with each "%s" and "%d" replaced by the next value, in order; a placeholder without a value
// stays as it is.
inline std::string Fill(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace ScriptStrings
