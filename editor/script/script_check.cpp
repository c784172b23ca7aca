/*
 * Runs the compiler's syntax check on a script that a compile unit has already written to its
 * temporary file. One of two settings makers picks the versions and flags; CheckUnitSyntax builds
 * a compiler from them, sets up its callbacks and class path, and passes it the file's name, not
 * the text. The unit must therefore still have its file when the check runs.
 */
#include "editor/script/script_check.h"

#include "compiler/swf_compiler.h"
#include "editor/script/compiler_callbacks.h"
#include "editor/class_path/class_path.h"
#include "editor/script/script_compile_unit.h"
#include "model/movie_model.h"

ScriptCheckSettings ScriptViewCheckSettings(const std::string& documentPath) {
    ScriptCheckSettings settings;
    settings.documentPath = documentPath;
    return settings;
}

ScriptCheckSettings ActionPanelCheckSettings(const CMovieModel& movie, const std::string& documentPath) {
    ScriptCheckSettings settings;
    settings.swfVersion = movie.m_swfVersion;
    settings.actionScriptVersion = movie.m_actionScriptVersion;
    settings.testBuild = true;
    settings.documentPath = documentPath;
    return settings;
}

// Any negative codeType selects the unit's own kind; 0 is passed on as it is.
int CheckUnitSyntax(const CScriptCompileUnit& unit, const ScriptCheckSettings& settings, InfsMgr& messages,
                    int codeType) {
    SWFCompiler compiler(settings.swfVersion, settings.actionScriptVersion, settings.omitTrace, settings.testBuild,
                         settings.documentPath.c_str());
    const ClassPathSnapshot classPath = InitCompilerCallbacks(
        compiler, nullptr,
        MakeClassPath({}, settings.classPathEntries ? *settings.classPathEntries : ReadClassPathSetting()));
    CClassPathScope scope(classPath);
    // A local copy, so that the characters behind c_str() last through the call.
    const std::string source = unit.GetSourceFile();
    // The unit is only the messages' mark; the compiler never changes it.
    return compiler.CheckSyntax(static_cast<_CODE_TYPE>(codeType < 0 ? unit.GetLocationKind() : codeType),
                                source.c_str(), messages, -1, const_cast<void*>(static_cast<const void*>(&unit)));
}
