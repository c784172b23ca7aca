// quarnel-tool recompile: decompiles every action block of a movie (frames, init actions, buttons, clips)
// and compiles the text again in its place; every other byte of the movie stays as it was, only the
// lengths of the tags that hold the blocks (and of the sprites around them) and of the file change. Class
// initialisation blocks, which decompile to class text, are compiled again as class files: written on a
// temporary class path, queued with LoadClass, and taken from the class walk by their "__Packages." name.
#include "compiler/swf_compiler.h"
#include "decompiler/scriptlens.h"
#include "editor/class_path/class_path.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "swf/action_block_walker.h"
#include "tools/quarnel_tool/compiler_messages.h"
#include "tools/quarnel_tool/tag_rewriting.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <span>

namespace {

namespace fs = std::filesystem;
using quarnel::tool::Replacements;
using quarnel::tool::U16At;

const char* kName = "recompile";

bool WriteText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    return static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())).flush());
}

// "main timeline, frame 1, DoAction": how messages name a block.
std::string BlockName(const scriptlens::ActionBlock& b) {
    return b.timeline + ", frame " + std::to_string(b.frame) + ", " + b.owner;
}

// The name in the header of class text as the decompiler writes a class or interface initialisation
// block ("class a.b.C extends ..."), or empty for other text.
std::string ClassTextName(const std::string& text) {
    static const std::regex head(R"(^\s*(dynamic\s+|intrinsic\s+)?(class|interface)\s+([^\s{]+))");
    std::smatch m;
    return std::regex_search(text, m, head) ? m[3].str() : std::string();
}

// The class file of "a.b.C" under root: root/a/b/C.as, each part a single safe name, so that no name
// reaches outside root. Empty for a name that would.
fs::path ClassFilePath(const fs::path& root, const std::string& className) {
    fs::path path = root;
    size_t from = 0;
    for (;;) {
        const size_t dot = className.find('.', from);
        const std::string part = className.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (!quarnel::IsSafeName(part))
            return {};
        if (dot == std::string::npos)
            return path / (part + ".as");
        path /= part;
        from = dot + 1;
    }
}

// What one block compiles as, and how its compiled bytes go into the movie.
_CODE_TYPE CodeTypeOf(uint32_t kind) {
    switch (kind) {
    case kActionBlockButtonConditions:
    case kActionBlockButtonRelease:
        return CODE_BUTTON_ACTIONS;
    case kActionBlockClipActions:
        return CODE_CLIP_ACTIONS;
    default:
        return CODE_FRAME_ACTIONS;
    }
}

// A first-version button keeps one action list, run on release: the actions of the single
// BUTTONCONDACTION (CondActionSize UI16 0 for the last, conditions UI16, actions) that `on (release)` gives.
bool ReleaseActions(std::vector<uint8_t>& bytes) {
    if (bytes.size() < 5 || bytes[0] != 0 || bytes[1] != 0)
        return false;
    bytes.erase(bytes.begin(), bytes.begin() + 4);
    return true;
}

int Recompile(const std::vector<std::string>& args) {
    std::vector<std::string> files;
    for (const auto& a : args) {
        if (a.empty() || a[0] == '-')
            return quarnel::tool::Fail(kName, "unexpected argument '" + a + "'");
        files.push_back(a);
    }
    if (files.size() != 2)
        return quarnel::tool::FailUsage(kName);
    std::ifstream in(files[0], std::ios::binary);
    if (!in)
        return quarnel::tool::Fail(kName, "cannot open '" + files[0] + "'");
    const std::vector<uint8_t> original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    scriptlens::CActionBlockWalker walker;
    if (!walker.Open(original))
        return quarnel::tool::Fail(kName, "'" + files[0] + "': " + walker.Error());
    if (!walker.Skipped().empty())
        return quarnel::tool::Fail(kName, "the actions of " + walker.Skipped().front() + " cannot be read");
    const std::span<const uint8_t> d = walker.Data();

    quarnel::ScopedTempFolder temp("recompile-");
    const fs::path classRoot = temp.Path() / "classes";
    fs::create_directory(classRoot);
    SetClassPath(MakeClassPath({classRoot.string()}, {}));
    const std::map<uint16_t, std::string> exported = quarnel::tool::ExportedNames(d, walker.FirstTag());
    Replacements replaced;
    // The class blocks by class name: where their bytes go.
    std::map<std::string, size_t> classBlocks;
    bool failed = false;
    // The class files go on the class path first, all of them: a class naming another finds it there.
    std::vector<std::string> texts;
    for (const auto& block : walker.Blocks()) {
        std::unique_ptr<char, void (*)(char*)> text(
            ReadAS(walker.Bytes(block), block.length, block.kind, walker.Version(), kActionTextFormatted), FreeAS);
        if (!text)
            return quarnel::tool::Fail(kName, "out of memory");
        texts.emplace_back(text.get());
        if (!block.owner.starts_with("DoInitAction"))
            continue;
        std::string className = ClassTextName(texts.back());
        if (className.empty())
            continue;
        const std::string name = BlockName(block);
        replaced[block.offset].length = block.length;
        // The class of a "__Packages." sprite is the one its export names; a movie whose classes were
        // compiled into other sprites leaves the class text to say it.
        const auto e = exported.find(U16At(d, block.offset - 2));
        const std::string prefix = "__Packages.";
        if (e != exported.end() && e->second.starts_with(prefix))
            className = e->second.substr(prefix.size());
        if (classBlocks.count(className)) {
            std::fprintf(stderr, "%s: error: a second block defines class %s\n", name.c_str(),
                         quarnel::EscapeControls(className).c_str());
            failed = true;
            continue;
        }
        const fs::path path = ClassFilePath(classRoot, className);
        if (path.empty()) {
            std::fprintf(stderr,
                         "%s: error: the class name \"%s\" is refused: its file would lie outside the "
                         "class folder\n",
                         name.c_str(), quarnel::EscapeControls(className).c_str());
            failed = true;
            continue;
        }
        fs::create_directories(path.parent_path());
        if (!WriteText(path, texts.back()))
            return quarnel::tool::Fail(kName, "cannot write '" + path.string() + "'");
        classBlocks[className] = block.offset;
    }

    // Above version 7 the compiler writes the actions of 7, which the header's version plays as they are.
    // Decompiled text carries no types, so the scripts are compiled as ActionScript 1: the type checks of
    // 2 would only refuse what the player accepts (a call with more arguments than a declaration names).
    // The classes need 2, and a compiler of their own.
    const std::string document = (temp.Path() / "movie.fla").string();
    SWFCompiler compiler(static_cast<int>(walker.Version()), 1, false, false, document.c_str());
    SWFCompiler classCompiler(static_cast<int>(walker.Version()), 2, false, false, document.c_str());
    for (SWFCompiler* c : {&compiler, &classCompiler})
        c->initialize(nullptr, nullptr, nullptr, ClassFileCallback, IncludeFileCallback, nullptr);
    const fs::path script = temp.Path() / "block.as";
    for (size_t i = 0; i < walker.Blocks().size(); ++i) {
        const auto& block = walker.Blocks()[i];
        if (replaced.count(block.offset))
            continue; // a class
        const std::string name = BlockName(block);
        if (!WriteText(script, texts[i]))
            return quarnel::tool::Fail(kName, "cannot write '" + script.string() + "'");
        BinCode bin;
        InfsMgr infs;
        const int result = compiler.Build(CodeTypeOf(block.kind), script.c_str(), bin, infs, 1, nullptr);
        quarnel::tool::PrintCompilerMessages(infs, name, true);
        std::vector<uint8_t> bytes = bin.bytes();
        if (result == SWFCompiler::RESULT_FAILED) {
            failed = true;
            continue;
        }
        if (bytes.empty() && block.kind != kActionBlockFrame) {
            // Handlers that decompiled to no text: the block holds nothing to compile, and stays as it was.
            continue;
        }
        if (block.kind == kActionBlockButtonRelease && !ReleaseActions(bytes)) {
            std::fprintf(stderr, "%s: error: the text is not one on (release) handler\n", name.c_str());
            failed = true;
            continue;
        }
        replaced[block.offset] = {block.length, std::move(bytes)};
    }

    for (const auto& [className, offset] : classBlocks)
        classCompiler.LoadClass(className.c_str());
    for (void* pos = classCompiler.GetFirstClassPosition(); pos;) {
        SWFClassInf record;
        classCompiler.GetNextClass(record, pos);
        const auto c = classBlocks.find(record.className);
        quarnel::tool::PrintCompilerMessages(record.infs, "class " + record.className, true);
        if (record.status == SWFClassInf::STATUS_FAILED) {
            failed = true;
            continue;
        }
        if (c == classBlocks.end() || !record.hasCode)
            continue;
        replaced[c->second].bytes = record.bin.bytes();
        classBlocks.erase(c);
    }
    for (const auto& [className, offset] : classBlocks) {
        std::fprintf(stderr, "class %s: error: the class walk gave no code for it\n",
                     quarnel::EscapeControls(className).c_str());
        failed = true;
    }
    if (failed)
        return quarnel::tool::Fail(kName, "'" + files[0] + "' did not compile again; nothing written");

    std::vector<uint8_t> file;
    if (!quarnel::tool::Assemble(walker, walker.Data()[0] == 'C', replaced, file))
        return quarnel::tool::Fail(kName, "cannot compress the movie");
    try {
        quarnel::WriteFileAtomically(files[1],
                                     std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, "cannot write '" + files[1] + "': " + e.what());
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(recompile, "recompile", "IN.swf OUT.swf", Recompile);
