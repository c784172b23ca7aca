#pragma once

#include <optional>
#include <string>
#include <vector>

class CMovieModel;
class CScriptCompileUnit;
class InfsMgr;

// What one syntax check hands its compiler. Each check makes a compiler of its own with these, whose
// callbacks get no movie (scene and label look-ups answer -1).
struct ScriptCheckSettings {
    int swfVersion = 7;
    int actionScriptVersion = 2;
    bool omitTrace = false;
    bool testBuild = false;
    std::string documentPath;
    // The user's class path entries; unset: the setting "Class Path" as it is now.
    std::optional<std::vector<std::string>> classPathEntries;
};

// The script view's check: SWF 7, ActionScript 2, trace kept, no test build, the document's path.
ScriptCheckSettings ScriptViewCheckSettings(const std::string& documentPath);
// The Actions panel's check: the movie's versions, trace kept, a test build, the active frame's document
// path (empty when it has none).
ScriptCheckSettings ActionPanelCheckSettings(const CMovieModel& movie, const std::string& documentPath);

// Checks the script the unit wrote, as that code type (the unit's own when -1), with the unit as every
// message's location; the messages go into the list. Nonzero when messages came.
int CheckUnitSyntax(const CScriptCompileUnit& unit, const ScriptCheckSettings& settings, InfsMgr& messages,
                    int codeType = -1);
