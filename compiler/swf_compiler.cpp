#include "compiler/swf_compiler.h"

#include "compiler/codegen/code_generator.h"
#include "compiler/codegen/scope_analysis.h"
#include "compiler/semantics/class_registry.h"
#include "compiler/semantics/include_pass.h"
#include "compiler/semantics/type_checker.h"
#include "compiler/syntax/messages.h"
#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <exception>
#include <optional>
#include <unordered_set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

using namespace scriptloom;

// Paths the callbacks write are at most this long.
constexpr int kPathBuffer = 4096;

struct Callbacks {
    SceneByNameProc sceneByName = nullptr;
    SceneByIndexProc sceneByIndex = nullptr;
    LabelInSceneProc labelInScene = nullptr;
    ClassFileProc classFile = nullptr;
    IncludeFileProc includeFile = nullptr;
    void* context = nullptr;
};

std::string Trimmed(std::string_view text) {
    const char* blanks = " \t\v\f";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
}

// Turns messages into a list's CompilationInf records, each with its file, line and source line, and
// remembers the worst kind.
class MessageList {
public:
    // mainPath: the file of messages about file 0; aboutOtherFiles: every message is shown with its own
    // file (the messages of a class file from the class walk).
    MessageList(InfsMgr& infs, std::string mainPath, void* location, bool aboutOtherFiles = false)
        : m_infs(infs), m_mainPath(std::move(mainPath)), m_location(location), m_aboutOtherFiles(aboutOtherFiles) {}

    // otherFile: the files are another file's (a class the script needs), not the call's.
    void Add(const Diagnostic& d, const SourceFiles* files, bool otherFile = false) {
        CompilationInf m;
        m.kind = d.severity == Diagnostic::Severity::Warning ? CompilationInf::KIND_WARNING : CompilationInf::KIND_ERROR;
        m.line = d.line;
        m.column = d.column;
        int index = -1;
        if (!d.file.empty()) {
            m.file = d.file;
            index = files ? files->Find(d.file) : -1;
        } else if (files && d.fileIndex >= 0 && d.fileIndex < files->Count() && (d.fileIndex > 0 || otherFile)) {
            m.file = files->At(d.fileIndex).path;
            index = d.fileIndex;
        } else {
            m.file = m_mainPath;
            index = files && files->Count() ? 0 : -1;
        }
        m.includedFile = m_aboutOtherFiles || m.file != m_mainPath;
        m.description = d.message;
        if (files && index >= 0)
            m.source = Trimmed(files->Line(index, d.line));
        m.location = m_location;
        m_infs.Add(m);
        (m.kind == CompilationInf::KIND_WARNING ? m_warnings : m_errors) = true;
    }

    // In the order of the files and their lines, whichever pass found them.
    void AddAll(const Diagnostics& list, const SourceFiles* files, bool otherFile = false) {
        std::vector<const Diagnostic*> sorted;
        for (const auto& d : list)
            sorted.push_back(&d);
        std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic* a, const Diagnostic* b) {
            return std::tie(a->file, a->fileIndex, a->line, a->column) < std::tie(b->file, b->fileIndex, b->line, b->column);
        });
        for (const Diagnostic* d : sorted)
            Add(*d, files, otherFile);
    }

    void AddError(std::string message) {
        Diagnostic d;
        d.message = std::move(message);
        Add(d, nullptr);
    }

    bool HasErrors() const { return m_errors; }
    int Result() const {
        return m_errors ? SWFCompiler::RESULT_FAILED : m_warnings ? SWFCompiler::RESULT_MESSAGES : SWFCompiler::RESULT_OK;
    }

private:
    InfsMgr& m_infs;
    std::string m_mainPath;
    void* m_location;
    bool m_aboutOtherFiles;
    bool m_errors = false;
    bool m_warnings = false;
};

} // namespace

// The script of a call: a file to read, or a text given in memory under a name that is not read.
struct SWFCompiler::Input {
    std::string name;
    std::string_view text;
    bool inMemory = false;
};

struct SWFCompiler::Impl {
    int swfVersion;
    int asVersion;
    bool omitTrace;
    bool testBuild;
    std::string docPath;
    Callbacks callbacks;
    std::unique_ptr<ClassRegistry> registry;

    // The class walk: the classes asked for and needed, in order, and the records made of them.
    std::vector<std::string> pending;
    size_t nextPending = 0;
    enum class WalkState : unsigned char { Queued, Busy, Done };
    std::unordered_map<std::string, WalkState> walkState;
    std::vector<SWFClassInf> classes;

    // Scripts (not classes) compiled as ActionScript 1 in an ActionScript 2 movie: the type check still
    // finds the classes they name, but what it reports is dropped.
    bool untypedScripts = false;

    bool TypesChecked() const { return asVersion >= 2; }

    ClassRegistry& Registry() {
        if (!registry) {
            const Callbacks cb = callbacks;
            const std::string doc = docPath;
            ClassRegistry::Finder finder;
            if (cb.classFile)
                finder = [cb, doc](const std::string& name, const std::string& rootHint, std::string& path) {
                    auto from = [&](const std::string& current) {
                        std::vector<char> out(kPathBuffer, '\0');
                        if (!cb.classFile(name.c_str(), out.data(), current.c_str(), kPathBuffer) || !out[0])
                            return false;
                        out.back() = '\0';
                        path.assign(out.data());
                        return true;
                    };
                    // The class path's relative folders count from the document; failing that, from the
                    // folder that holds the package of the file naming the class.
                    return from(doc) || (!rootHint.empty() && rootHint != doc && from(rootHint));
                };
            registry = std::make_unique<ClassRegistry>(TypesChecked() ? finder : ClassRegistry::Finder(),
                                                       Includes(), TypesChecked());
        }
        return *registry;
    }

    IncludeResolver Includes() const {
        const Callbacks cb = callbacks;
        const std::string doc = docPath;
        if (!cb.includeFile)
            return {};
        return [cb, doc](const std::string& path, const std::string& including, std::string& resolved) {
            std::vector<char> out(kPathBuffer, '\0');
            if (!cb.includeFile(path.c_str(), including.c_str(), out.data(), doc.c_str(), kPathBuffer) || !out[0])
                return false;
            out.back() = '\0';
            resolved.assign(out.data());
            return true;
        };
    }

    // The generator's view of the settings and the movie's scenes and labels for one call.
    CodegenOptions CodegenFor(_CODE_TYPE type, int sceneNumber) const {
        CodegenOptions o;
        o.swfVersion = swfVersion;
        o.testBuild = testBuild;
        o.omitTrace = omitTrace && !testBuild;
        o.sceneNumber = sceneNumber;
        o.codeType = type;
        const Callbacks cb = callbacks;
        if (cb.sceneByName)
            o.sceneByName = [cb](const std::string& name) { return cb.sceneByName(cb.context, name.c_str()); };
        if (cb.sceneByIndex)
            o.sceneByIndex = [cb](int index) { return cb.sceneByIndex(cb.context, index); };
        if (cb.labelInScene)
            o.labelInScene = [cb](int scene, const std::string& label) {
                return cb.labelInScene(cb.context, scene, label.c_str());
            };
        return o;
    }

    // One script of a call, read, parsed and with its includes in place.
    struct Source {
        SourceFiles files;
        Diagnostics diagnostics;
        std::unique_ptr<Script> script;
    };

    // The text of the script as file 0; false with a message when it cannot be read.
    static bool Load(const Input& input, Source& source) {
        if (input.inMemory) {
            source.files.Add(input.name, std::string(input.text));
            return true;
        }
        const std::string& path = input.name;
        if (path.empty() || source.files.Read(path) != 0) {
            Diagnostic cannot;
            cannot.message = msg::Format(msg::kCannotRead, path);
            source.diagnostics.push_back(std::move(cannot));
            return false;
        }
        return true;
    }

    ParseOptions ParsingOf(_CODE_TYPE type) const {
        ParseOptions options;
        options.codeType = type;
        options.allowClasses = asVersion >= 2;
        return options;
    }

    void Read(_CODE_TYPE type, const Input& input, Source& source) {
        if (source.files.Count() == 0 && !Load(input, source))
            return;
        const ParseOptions options = ParsingOf(type);
        ParseResult result = ParseScript(source.files.At(0).text, options);
        source.diagnostics = std::move(result.diagnostics);
        if (!result.script)
            return;
        SpliceIncludes(*result.script, source.files, IncludeOptions{options, Includes(), {}}, source.diagnostics);
        source.script = std::move(result.script);
    }

    void Need(const std::vector<std::string>& classes) {
        for (const auto& name : classes)
            if (walkState.emplace(name, WalkState::Queued).second)
                pending.push_back(name);
    }

    // Checks and generates a class or interface; false (with messages) when it has errors.
    bool CompileClass(ClassInfo& c, Diagnostics& diagnostics, std::vector<uint8_t>& bytes, bool checkOnly) {
        diagnostics.insert(diagnostics.end(), c.diagnostics.begin(), c.diagnostics.end());
        if (!c.usable)
            return false;
        Resolution resolution;
        if (TypesChecked())
            TypeChecker(Registry(), diagnostics, resolution).CheckClass(c);
        Need(resolution.referenced);
        if (HasErrors(diagnostics))
            return false;
        CodegenOptions options = CodegenFor(CODE_SCRIPT_FILE, 0);
        options.checkOnly = checkOnly;
        options.resolution = &resolution;
        return CodeGenerator(options, diagnostics).GenerateClass(*c.decl, bytes);
    }

    // A frame script compiled a top-level statement at a time, so that its whole tree is never in memory:
    // read once for what its top level declares and which statements are functions, then (unless it is
    // small) again to check and write each statement. The bytes and messages are those of compiling it whole; false when it must
    // be compiled whole after all (it includes files, or a short class name became known to the type
    // check only after code that names it was written), with the text read into `source`.
    bool CompileByStatements(const Input& input, int sceneNumber, bool checkOnly, MessageList& messages,
                             std::vector<uint8_t>& bytes, Source& source) {
        if (!Load(input, source)) {
            messages.AddAll(source.diagnostics, &source.files);
            return true;
        }
        const std::string_view text = source.files.At(0).text;
        const ParseOptions options = ParsingOf(CODE_FRAME_ACTIONS);
        ScriptDeclarations declarations;
        std::unordered_set<std::string> functionNames;
        std::vector<bool> isFunction; // of each top-level statement
        NodeArena scratch;
        // A small script, and one of a single statement, is kept from the first reading rather than read
        // again: its tree costs little, or must be whole anyway.
        constexpr size_t kKeptNodes = 256 * 1024;
        NodeArena keptNodes; // first, so that it outlives the statements
        std::vector<StmtPtr> kept;
        bool keeping = true;
        {
            ScriptReader reader(text, options);
            while (StmtPtr s = reader.Next(keeping ? keptNodes : scratch)) {
                declarations.Add(*s);
                CollectFunctionNames(*s, functionNames);
                isFunction.push_back(s->kind == StmtKind::Function);
                if (keeping) {
                    kept.push_back(std::move(s));
                    if (kept.size() > 1 && keptNodes.Size() > kKeptNodes) {
                        kept.clear();
                        keptNodes.Reset();
                        keeping = false;
                    }
                    continue;
                }
                s.reset();
                scratch.Reset();
            }
            if (reader.Failed()) {
                messages.AddAll(reader.GetDiagnostics(), &source.files);
                return true;
            }
            if (reader.SawInclude())
                return false;
        }
        // Function statements are written first: the others before the last one wait for it.
        size_t lastFunction = 0; // none waits when there is no function statement
        for (size_t k = isFunction.size(); k > 0; --k)
            if (isFunction[k - 1]) {
                lastFunction = k - 1;
                break;
            }

        Diagnostics checks, written; // the type check's messages, then the writer's
        Diagnostics dropped;         // the type check's, of a script compiled as ActionScript 1
        Resolution resolution;
        std::optional<TypeChecker> checker;
        if (TypesChecked()) {
            checker.emplace(Registry(), untypedScripts ? dropped : checks, resolution);
            checker->BeginScript(declarations);
        }
        // Short class names come from imports: without any, the names of the code are never one's, and
        // missed look-ups need not be kept (see the end).
        std::unordered_set<std::string> aliasMisses;
        const bool keepMisses = TypesChecked() && !declarations.imports.empty();
        CodegenOptions codegen = CodegenFor(CODE_FRAME_ACTIONS, sceneNumber);
        codegen.checkOnly = checkOnly;
        codegen.resolution = &resolution;
        FrameScriptWriter writer(codegen, written, std::move(functionNames), keepMisses ? &aliasMisses : nullptr);
        // The statements that wait, and the casts the type check found in them (the casts are by node).
        NodeArena waitingNodes;
        std::vector<StmtPtr> waiting;
        std::unordered_map<const CallExpr*, std::string> waitingCasts;
        auto write = [&](const Stmt& s) {
            writer.Add(s);
            resolution.casts.clear();
        };
        bool writing = true; // until the type check reports an error: then no code is made
        size_t checked = 0;  // of the type check's messages
        std::optional<ScriptReader> reader;
        if (!keeping)
            reader.emplace(text, options);
        for (size_t k = 0;; ++k) {
            const bool waits = k < lastFunction && !isFunction[k];
            StmtPtr s = keeping ? (k < kept.size() ? std::move(kept[k]) : nullptr)
                                : reader->Next(waits ? waitingNodes : scratch);
            if (!s)
                break;
            if (checker) {
                checker->CheckTopLevel(*s);
                if (untypedScripts)
                    resolution.casts.clear(); // a call of a class is a call in ActionScript 1
                for (; checked < checks.size(); ++checked)
                    writing = writing && checks[checked].severity != Diagnostic::Severity::Error;
            }
            if (!writing) {
                s.reset();
                waiting.clear();
                waitingNodes.Reset();
                waitingCasts.clear();
                resolution.casts.clear();
            } else if (waits) {
                waiting.push_back(std::move(s));
                waitingCasts.merge(resolution.casts);
                resolution.casts.clear();
            } else {
                write(*s);
                if (k == lastFunction) {
                    resolution.casts = std::move(waitingCasts);
                    for (auto& w : waiting) {
                        writer.Add(*w);
                        w.reset();
                    }
                    resolution.casts.clear();
                    waitingCasts.clear();
                    waiting.clear();
                    waitingNodes.Reset();
                }
            }
            s.reset();
            scratch.Reset();
        }
        waiting.clear();
        if (checker)
            checker->EndScript();
        if (writing) {
            writer.Finish(bytes);
            // A short name that the check learnt after code naming it was written: that code may differ.
            bool late = !keepMisses && !resolution.aliases.empty();
            for (const auto& name : aliasMisses)
                late = late || resolution.aliases.count(name);
            if (late) {
                bytes.clear();
                return false;
            }
            checks.insert(checks.end(), written.begin(), written.end());
        }
        if (TypesChecked()) {
            if (checkOnly)
                ReportBrokenClasses(resolution, messages);
            else
                Need(resolution.referenced);
        }
        messages.AddAll(checks, &source.files);
        return true;
    }

    // Compiles a script of a call (checkOnly: CheckSyntax) into bytes; the messages go to the list.
    void Compile(_CODE_TYPE type, const Input& input, int sceneNumber, bool checkOnly, MessageList& messages,
                 std::vector<uint8_t>& bytes) {
        Source source;
        if (type == CODE_FRAME_ACTIONS && CompileByStatements(input, sceneNumber, checkOnly, messages, bytes, source))
            return;
        Read(type, input, source);
        // A script whose includes failed is still checked, for all its messages at once.
        if (!source.script) {
            messages.AddAll(source.diagnostics, &source.files);
            return;
        }
        if (source.script->isClassFile) {
            // The class of the file being compiled is this one, wherever the class path would find it.
            ClassInfo* c = Registry().Adopt(std::move(source.script), std::move(source.files), std::move(source.diagnostics));
            Diagnostics diagnostics;
            if (c)
                CompileClass(*c, diagnostics, bytes, checkOnly);
            messages.AddAll(diagnostics, c ? &c->files : nullptr);
            if (checkOnly)
                bytes.clear();
            return;
        }
        Resolution resolution;
        Diagnostics& diagnostics = source.diagnostics;
        if (TypesChecked()) {
            Diagnostics dropped;
            TypeChecker(Registry(), untypedScripts ? dropped : diagnostics, resolution).CheckScript(*source.script);
            if (untypedScripts)
                resolution.casts.clear();
            if (checkOnly)
                ReportBrokenClasses(resolution, messages);
            else
                Need(resolution.referenced);
        }
        if (!HasErrors(diagnostics)) {
            CodegenOptions options = CodegenFor(type, sceneNumber);
            options.checkOnly = checkOnly;
            options.resolution = &resolution;
            CodeGenerator(options, diagnostics).Generate(*source.script, bytes);
        }
        messages.AddAll(diagnostics, &source.files);
    }

    // A check has no class walk after it: the classes the script needs that do not read are its messages.
    void ReportBrokenClasses(const Resolution& resolution, MessageList& messages) {
        for (const auto& name : resolution.referenced)
            if (const ClassInfo* c = Registry().Find(name); c && !c->usable)
                messages.AddAll(c->diagnostics, &c->files, true);
    }

    // Compiles the classes of the walk that are not compiled yet, superclasses and interfaces first.
    void Walk() {
        while (nextPending < pending.size())
            WalkClass(pending[nextPending++]);
    }

    void WalkClass(std::string name) { // a copy: the walk adds to `pending` meanwhile
        WalkState& state = walkState[name];
        if (state != WalkState::Queued)
            return;
        state = WalkState::Busy;
        SWFClassInf record;
        record.className = name;
        ClassInfo* c = Registry().Find(name);
        if (!c) {
            MessageList messages(record.infs, {}, nullptr, true);
            messages.AddError(msg::Format(msg::kClassNotOnPath, name));
            record.status = SWFClassInf::STATUS_FAILED;
            walkState[name] = WalkState::Done;
            classes.push_back(std::move(record));
            return;
        }
        if (c->usable) {
            // What the class's own code needs when it runs: its superclass and interfaces defined before it.
            std::vector<std::string> first;
            if (const ClassInfo* s = Registry().SuperClass(*c))
                first.push_back(s->name);
            for (const ClassInfo* i : Registry().Interfaces(*c))
                first.push_back(i->name);
            for (const auto& dep : first) {
                if (walkState.emplace(dep, WalkState::Queued).second)
                    pending.push_back(dep);
                WalkClass(dep);
            }
        }
        Diagnostics diagnostics;
        std::vector<uint8_t> bytes;
        const bool intrinsic = c->IsIntrinsic();
        const bool ok = CompileClass(*c, diagnostics, bytes, false);
        walkState[name] = WalkState::Done;
        if (intrinsic && ok && diagnostics.empty())
            return; // a declaration only: nothing to put in the movie
        MessageList messages(record.infs, c->path, nullptr, true);
        messages.AddAll(diagnostics, &c->files);
        record.status = messages.Result();
        record.hasCode = ok && !intrinsic && !bytes.empty();
        if (record.hasCode)
            record.bin.assign(std::move(bytes));
        classes.push_back(std::move(record));
    }
};

SWFCompiler::SWFCompiler(int swfVersion, int asVersion, bool omitTrace, bool testBuild, const char* docPath)
    : m_impl(std::make_unique<Impl>()) {
    m_impl->swfVersion = swfVersion;
    m_impl->asVersion = asVersion;
    m_impl->omitTrace = omitTrace;
    m_impl->testBuild = testBuild;
    m_impl->docPath = docPath ? docPath : "";
}

SWFCompiler::~SWFCompiler() = default;

void SWFCompiler::CompileScriptsAsActionScript1(bool untyped) {
    m_impl->untypedScripts = untyped;
}

void SWFCompiler::initialize(SceneByNameProc sceneByName, SceneByIndexProc sceneByIndex, LabelInSceneProc labelInScene,
                             ClassFileProc classFile, IncludeFileProc includeFile, void* context) {
    m_impl->callbacks = {sceneByName, sceneByIndex, labelInScene, classFile, includeFile, context};
    m_impl->registry.reset(); // the class path may have changed with the callbacks
}

int SWFCompiler::CheckSyntax(_CODE_TYPE type, const char* srcPath, InfsMgr& infs, int /*sceneNumber*/, void* location) {
    MessageList messages(infs, srcPath ? srcPath : "", location);
    try {
        std::vector<uint8_t> bytes;
        m_impl->Compile(type, {srcPath ? srcPath : "", {}, false}, -1, true, messages, bytes);
    } catch (const std::exception& e) { // out of memory: the caller's thread must not end here
        messages.AddError(msg::Format(msg::kInternalError, e.what()));
    }
    return messages.Result();
}

int SWFCompiler::Build(_CODE_TYPE type, const char* srcPath, BinCode& bin, InfsMgr& infs, int sceneNumber,
                       void* location) {
    return BuildInput(type, {srcPath ? srcPath : "", {}, false}, bin, infs, sceneNumber, location);
}

int SWFCompiler::BuildText(_CODE_TYPE type, const char* text, size_t length, const char* sourceName, BinCode& bin,
                           InfsMgr& infs, int sceneNumber, void* location) {
    return BuildInput(type, {sourceName ? sourceName : "", std::string_view(text ? text : "", text ? length : 0), true},
                      bin, infs, sceneNumber, location);
}

int SWFCompiler::BuildInput(_CODE_TYPE type, const Input& input, BinCode& bin, InfsMgr& infs, int sceneNumber,
                            void* location) {
    bin.clear();
    MessageList messages(infs, input.name, location);
    try {
        std::vector<uint8_t> bytes;
        m_impl->Compile(type, input, sceneNumber, false, messages, bytes);
        if (!messages.HasErrors())
            bin.assign(std::move(bytes));
    } catch (const std::exception& e) {
        messages.AddError(msg::Format(msg::kInternalError, e.what()));
    }
    return messages.Result();
}

int SWFCompiler::LoadClass(const char* className) {
    if (!className || !*className)
        return 0;
    m_impl->Need({className});
    return 1;
}

void* SWFCompiler::GetFirstClassPosition() {
    try {
        m_impl->Walk();
    } catch (const std::exception& e) {
        SWFClassInf record;
        record.status = SWFClassInf::STATUS_FAILED;
        MessageList(record.infs, {}, nullptr, true).AddError(msg::Format(msg::kInternalError, e.what()));
        m_impl->classes.push_back(std::move(record));
    }
    // Positions are 1-based indexes into the records, so that null ends the walk.
    return m_impl->classes.empty() ? nullptr : reinterpret_cast<void*>(std::uintptr_t{1});
}

void SWFCompiler::GetNextClass(SWFClassInf& record, void*& pos) {
    const auto index = reinterpret_cast<std::uintptr_t>(pos);
    const auto& classes = m_impl->classes;
    if (index == 0 || index > classes.size()) {
        pos = nullptr;
        return;
    }
    record = classes[index - 1];
    pos = index < classes.size() ? reinterpret_cast<void*>(index + 1) : nullptr;
}
