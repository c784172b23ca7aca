#pragma once

#include <map>
#include <string>
#include <string_view>

class CFrame;
class CInstance;
class CLayer;
class CMovieModel;
class CTimeline;
class InfsMgr;
struct ScriptCheckSettings;

// The button-event handlers of one object's script as the Actions panel edits them: one handler
// "on(" event "){" code "}" per event.

// The Actions panel's event rows, in their order: the label's string number, the label and the event key.
struct EventRow {
    int stringId;
    std::string_view label;
    std::string_view key;
};
inline constexpr EventRow kEventRows[] = {
    {262, "release", "release"},   {263, "press", "press"},       {264, "releaseOutside", "releaseOutside"},
    {265, "rollover", "rollOver"}, {266, "rollout", "rollOut"},   {267, "dragover", "dragOver"},
    {268, "dragout", "dragOut"},
};

// Event key to handler code, in byte-wise key order; it always holds the seven keys.
using EventTable = std::map<std::string, std::string>;
EventTable MakeEventTable();

// What of a script the table cannot hold: the text outside the handlers of the seven events, the handlers
// of other events (onClipEvent, several events at once, keys) and a second handler of one event, each
// piece trimmed, in script order, one line feed between pieces.
using KeptScriptText = std::string;

// Fills the table's codes (trimmed) from the script's handlers; blanks and line breaks may stand between
// "on", the parentheses and the brace. The first handler of an event is loaded; everything else goes to
// `kept`. A handler runs to its matching brace (quoted texts and comments skipped); one whose brace is not
// closed runs to its last "}" before the next handler.
void ParseEventScripts(std::string_view script, EventTable& table, KeptScriptText& kept);
// The event whose first handler holds the script's line (1-based), and the line of its code as the table
// holds it (trimmed: its first line is the code's first line that is not blank); false for a line outside
// those handlers.
bool FindEventLine(std::string_view script, int line, const EventTable& table, std::string& key, int& codeLine);
// The script again: for each event with code, in table order, "on(" key "){" code "}" and a line feed,
// then the kept text; trimmed.
std::string BuildEventScript(const EventTable& table, const KeptScriptText& kept);

// The snippets of the Actions panel's Action Wizard. Names and addresses are written as string literals,
// their backslashes and double quotes escaped.
std::string StopSnippet();
std::string GoToSceneSnippet(std::string_view sceneName);
// An address that holds an at sign gets "mailto:" in front.
std::string OpenUrlSnippet(std::string_view url, std::string_view target);

// The output panel's text of a check of one event's handler: the event key, then per message a tab pair,
// "Line n", a tab pair, the description and a line feed.
std::string EventErrorsOutputText(std::string_view key, const InfsMgr& messages);

// The object the Actions panel edits: in the current timeline of the current movie, the first element of
// the first frame holding elements of the layer that holds the selection; only a placed symbol (an
// instance with an element reference).
struct EditedObject {
    CMovieModel* movie = nullptr;
    CTimeline* timeline = nullptr;
    CLayer* layer = nullptr;
    CFrame* frame = nullptr;
    CInstance* instance = nullptr;
    explicit operator bool() const { return instance != nullptr; }
};
EditedObject FindEditedObject();

// Checks "on(" key "){" text "}" as the object's handlers (button actions for a button, else clip
// actions): the object's script stands in for the compile unit's file and is put back on every path, a
// failing write too (which throws quarnel::PathError or quarnel::FileError). Nonzero when messages came.
int CheckEventScript(const EditedObject& object, std::string_view key, std::string_view text,
                     const ScriptCheckSettings& settings, InfsMgr& messages);
