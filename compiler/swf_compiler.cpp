#include "compiler/swf_compiler.h"

#include "compiler/codegen/code_generator.h"
#include "compiler/syntax/messages.h"
#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace {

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

// One call's bookkeeping: appends messages about the call's source and remembers the worst kind.
class CallMessages {
public:
    CallMessages(InfsMgr& infs, std::string path, void* location)
        : m_infs(infs), m_path(std::move(path)), m_location(location) {}

    void Add(const scriptloom::Diagnostic& d, const scriptloom::LineIndex* lines) {
        CompilationInf m;
        m.kind = d.severity == scriptloom::Diagnostic::Severity::Warning ? CompilationInf::KIND_WARNING
                                                                         : CompilationInf::KIND_ERROR;
        m.line = d.line;
        m.column = d.column;
        m.file = d.file.empty() ? m_path : d.file;
        m.includedFile = !d.file.empty() && d.file != m_path;
        m.description = d.message;
        if (lines && !m.includedFile)
            m.source = Trimmed(lines->Line(d.line));
        m.location = m_location;
        m_infs.Add(m);
        if (m.kind == CompilationInf::KIND_WARNING)
            m_warnings = true;
        else
            m_errors = true;
    }

    void AddError(std::string message) {
        scriptloom::Diagnostic d;
        d.message = std::move(message);
        Add(d, nullptr);
    }

    bool HasErrors() const { return m_errors; }
    int Result() const {
        return m_errors     ? SWFCompiler::RESULT_FAILED
               : m_warnings ? SWFCompiler::RESULT_MESSAGES
                            : SWFCompiler::RESULT_OK;
    }
    const std::string& Path() const { return m_path; }

private:
    InfsMgr& m_infs;
    std::string m_path;
    void* m_location;
    bool m_errors = false;
    bool m_warnings = false;
};

} // namespace

struct SWFCompiler::Impl {
    int swfVersion;
    int asVersion;
    bool omitTrace;
    bool testBuild;
    std::string docPath;
    Callbacks callbacks;
    std::vector<std::string> queuedClasses;
    std::vector<SWFClassInf> classes; // made when the walk starts
    bool walked = false;

    // One call's source: its bytes and their lines, for quoting the source line of a message.
    struct Source {
        std::string bytes;
        std::string_view text;
        std::unique_ptr<scriptloom::LineIndex> lines;
    };

    // Reads and parses the source of a call; null (with the messages added) when it has errors.
    std::unique_ptr<scriptloom::Script> Parse(_CODE_TYPE type, CallMessages& messages, Source& source) {
        if (messages.Path().empty() || !scriptloom::ReadScriptFile(messages.Path(), source.bytes)) {
            messages.AddError(scriptloom::msg::Format(scriptloom::msg::kCannotRead, messages.Path()));
            return nullptr;
        }
        source.text = scriptloom::WithoutByteOrderMark(source.bytes);
        scriptloom::ParseOptions options;
        options.codeType = type;
        options.allowClasses = asVersion >= 2;
        scriptloom::ParseResult result = scriptloom::ParseScript(source.text, options);
        source.lines = std::make_unique<scriptloom::LineIndex>(source.text);
        for (const auto& d : result.diagnostics)
            messages.Add(d, source.lines.get());
        return messages.HasErrors() ? nullptr : std::move(result.script);
    }

    // The generator's view of the settings and the movie's scenes and labels for one call.
    scriptloom::CodegenOptions CodegenFor(_CODE_TYPE type, int sceneNumber) const {
        scriptloom::CodegenOptions o;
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

void SWFCompiler::initialize(SceneByNameProc sceneByName, SceneByIndexProc sceneByIndex, LabelInSceneProc labelInScene,
                             ClassFileProc classFile, IncludeFileProc includeFile, void* context) {
    m_impl->callbacks = {sceneByName, sceneByIndex, labelInScene, classFile, includeFile, context};
}

int SWFCompiler::CheckSyntax(_CODE_TYPE type, const char* srcPath, InfsMgr& infs, int /*sceneNumber*/, void* location) {
    CallMessages messages(infs, srcPath ? srcPath : "", location);
    try {
        // The generator's own checks (argument counts, what the player version lacks) run too.
        Impl::Source source;
        if (std::unique_ptr<scriptloom::Script> script = m_impl->Parse(type, messages, source)) {
            scriptloom::CodegenOptions options = m_impl->CodegenFor(type, -1);
            options.checkOnly = true;
            scriptloom::Diagnostics diagnostics;
            std::vector<uint8_t> bytes;
            scriptloom::CodeGenerator(options, diagnostics).Generate(*script, bytes);
            for (const auto& d : diagnostics)
                messages.Add(d, source.lines.get());
        }
    } catch (const std::exception& e) { // out of memory: the caller's thread must not end here
        messages.AddError(scriptloom::msg::Format(scriptloom::msg::kInternalError, e.what()));
    }
    return messages.Result();
}

int SWFCompiler::Build(_CODE_TYPE type, const char* srcPath, BinCode& bin, InfsMgr& infs, int sceneNumber,
                       void* location) {
    bin.clear();
    CallMessages messages(infs, srcPath ? srcPath : "", location);
    try {
        Impl::Source source;
        std::unique_ptr<scriptloom::Script> script = m_impl->Parse(type, messages, source);
        if (script) {
            scriptloom::CodegenOptions options = m_impl->CodegenFor(type, sceneNumber);
            scriptloom::Diagnostics diagnostics;
            scriptloom::CodeGenerator generator(options, diagnostics);
            std::vector<uint8_t> bytes;
            bool ok = generator.Generate(*script, bytes);
            for (const auto& d : diagnostics)
                messages.Add(d, source.lines.get());
            if (ok)
                bin.assign(std::move(bytes));
        }
    } catch (const std::exception& e) {
        messages.AddError(scriptloom::msg::Format(scriptloom::msg::kInternalError, e.what()));
    }
    return messages.Result();
}

int SWFCompiler::LoadClass(const char* className) {
    if (!className || !*className)
        return 0;
    auto& queue = m_impl->queuedClasses;
    if (std::find(queue.begin(), queue.end(), className) == queue.end())
        queue.emplace_back(className);
    return 1;
}

void* SWFCompiler::GetFirstClassPosition() {
    if (!m_impl->walked) {
        m_impl->walked = true;
        for (const auto& name : m_impl->queuedClasses) {
            SWFClassInf record;
            record.className = name;
            record.status = SWFClassInf::STATUS_FAILED;
            CompilationInf m;
            m.description = scriptloom::msg::Format(scriptloom::msg::kClassNotCompiled, name);
            record.infs.Add(m);
            m_impl->classes.push_back(std::move(record));
        }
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
