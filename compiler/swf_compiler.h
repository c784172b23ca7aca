#pragma once

#include "compiler/bin_code.h"
#include "compiler/code_type.h"
#include "compiler/infs_mgr.h"
#include "compiler/swf_class_inf.h"

#include <cstddef>
#include <memory>

// The look-ups the compiler asks of its caller. A null callback answers "not found".
//
// The 1-based main-timeline frame at which the named scene starts (names compare without case), or -1.
// With a null context (syntax checks) it answers -1.
typedef int (*SceneByNameProc)(void* context, const char* sceneName);
// The 1-based frame at which the scene with this 0-based index starts, or -1 past the last scene.
typedef int (*SceneByIndexProc)(void* context, int sceneIndex);
// The frame of the label in the 1-based scene when it is above 0, else -1.
typedef int (*LabelInSceneProc)(void* context, int sceneNumber, const char* label);
// The path of the class file of "a.b.C" on the class path, searched from the folder of currentFile:
// true with the path in out (at most outLen bytes with its terminating zero), else false.
typedef bool (*ClassFileProc)(const char* className, char* out, const char* currentFile, int outLen);
// The path of an #include'd file, resolved against the including file's folder, else the default file's.
typedef bool (*IncludeFileProc)(const char* path, const char* includingFile, char* out, const char* defaultFile,
                                int outLen);

// The ActionScript compiler. Use: construct, initialize, then CheckSyntax, or Build for each script and
// then LoadClass and the class walk. One object serves one thread; objects share nothing, so a build on a
// worker thread and a check on the user-interface thread may run at once.
//
// Source files are UTF-8, with LF or CRLF line ends and an optional byte-order mark. Message lines count
// from 1 in that file, columns from 1 in characters.
class SWFCompiler {
public:
    enum Result { RESULT_OK = 0, RESULT_MESSAGES = 1, RESULT_FAILED = -1 };

    // swfVersion: the movie's SWF version as stored (a version above 7 is compiled for 7);
    // asVersion: the movie's ActionScript version (classes need 2);
    // omitTrace: leave trace() calls out of a release build; testBuild: a Test Movie build;
    // docPath: the path of the active document, or empty.
    SWFCompiler(int swfVersion, int asVersion, bool omitTrace, bool testBuild, const char* docPath);
    ~SWFCompiler();
    SWFCompiler(const SWFCompiler&) = delete;
    SWFCompiler& operator=(const SWFCompiler&) = delete;

    // Frame, button and clip scripts (not class files) of an ActionScript 2 movie compiled as ActionScript 1
    // is: without the type checks, which would refuse what the player accepts (scripts decompiled from a
    // movie carry no types). The classes they name still go to the class walk, which checks them in full.
    void CompileScriptsAsActionScript1(bool untyped);

    // The context (the movie, or null for syntax checks) is handed back to the first three callbacks.
    void initialize(SceneByNameProc sceneByName, SceneByIndexProc sceneByIndex, LabelInSceneProc labelInScene,
                    ClassFileProc classFile, IncludeFileProc includeFile, void* context);

    // Checks the script in srcPath as the given kind of script and appends its messages to infs, each
    // carrying `location`. sceneNumber is -1 for checks. Returns 0 without messages, 1 with warnings only,
    // -1 with errors.
    int CheckSyntax(_CODE_TYPE type, const char* srcPath, InfsMgr& infs, int sceneNumber, void* location);

    // Compiles the script in srcPath into bin (see _CODE_TYPE for what the bytes are); sceneNumber is the
    // 1-based scene the script belongs to. Returns as CheckSyntax; after -1 bin holds what could be made,
    // possibly nothing.
    int Build(_CODE_TYPE type, const char* srcPath, BinCode& bin, InfsMgr& infs, int sceneNumber, void* location);
    // Compiles a script held in memory (length bytes of text, UTF-8 as a file's) as Build does a file.
    // sourceName is the file its messages name; nothing reads it, and its includes are found from the
    // document as a script file's are.
    int BuildText(_CODE_TYPE type, const char* text, size_t length, const char* sourceName, BinCode& bin,
                  InfsMgr& infs, int sceneNumber, void* location);

    // Queues a class (and, when it is compiled, what it needs) for the class walk. Returns 1 when the
    // class is queued or was already, 0 for an empty name.
    int LoadClass(const char* className);

    // The class walk: null when there is no class; GetNextClass fills the record of the class at pos and
    // moves pos on, to null after the last.
    void* GetFirstClassPosition();
    void GetNextClass(SWFClassInf& record, void*& pos);

private:
    struct Impl;
    struct Input;
    int BuildInput(_CODE_TYPE type, const Input& input, BinCode& bin, InfsMgr& infs, int sceneNumber, void* location);
    std::unique_ptr<Impl> m_impl;
};
