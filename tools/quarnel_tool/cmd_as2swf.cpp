// quarnel-tool as2swf: compiles an ActionScript file as the frame 1 script of a new movie and writes the
// movie. A class file is compiled as its class, and frame 1 then calls its static main(this).
#include "compiler/swf_compiler.h"
#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"
#include "swf/bit_stream.h"
#include "swf/record_codecs.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/control_tags.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const char* kName = "as2swf";

void Append(std::vector<uint8_t>& out, TagBase& tag) {
    StreamBuffer record = tag.ReleaseBuffer();
    out.insert(out.end(), record.get(), record.get() + tag.GetTotalSize());
}

// The file: "FWS", version UI8, file length UI32, frame RECT, frame rate UI16 (8.8), frame count UI16,
// then SetBackgroundColor, the frame 1 DoActions, ShowFrame for each frame and End.
std::vector<uint8_t> Movie(int version, int frames, double fps, const std::vector<std::vector<uint8_t>>& frame1) {
    std::vector<uint8_t> tags;
    TagBackGroundColor background;
    background.Build(0xFFFFFF);
    Append(tags, background);
    for (const auto& actions : frame1) {
        TagDoAction doAction;
        doAction.Build(actions.data(), static_cast<uint32_t>(actions.size()));
        Append(tags, doAction);
    }
    for (int i = 0; i < frames; ++i) {
        TagShowFrame show;
        show.Build();
        Append(tags, show);
    }
    TagEnd end;
    end.Build();
    Append(tags, end);

    StreamBuffer header = AllocStreamBuffer(32);
    BitStream bits(header.get(), 32);
    RectRecord frame;
    frame.xMin = 0;
    frame.xMax = 550 * 20;
    frame.yMin = 0;
    frame.yMax = 400 * 20;
    WriteRect(frame, bits);
    bits.AlignWrite();
    bits.WriteUI16(static_cast<uint32_t>(std::lround(fps * 256)));
    bits.WriteUI16(static_cast<uint32_t>(frames));
    const size_t headerLength = bits.ByteLength();

    std::vector<uint8_t> file = {'F', 'W', 'S', static_cast<uint8_t>(version), 0, 0, 0, 0};
    file.insert(file.end(), header.get(), header.get() + headerLength);
    file.insert(file.end(), tags.begin(), tags.end());
    const uint32_t length = static_cast<uint32_t>(file.size());
    for (int k = 0; k < 4; ++k)
        file[4 + static_cast<size_t>(k)] = static_cast<uint8_t>(length >> (8 * k));
    return file;
}

// Compiles one file; prints its messages; false on errors.
bool Compile(SWFCompiler& compiler, _CODE_TYPE type, const std::string& path, std::vector<uint8_t>& out,
             const std::string& shownPath) {
    BinCode bin;
    InfsMgr infs;
    int result = compiler.Build(type, path.c_str(), bin, infs, 1, nullptr);
    for (CompilationInf* m = infs.begin(); m != infs.end(); m = m->next)
        std::fprintf(stderr, "%s:%d: %s: %s\n", m->includedFile ? m->file.c_str() : shownPath.c_str(), m->line,
                     m->kind == CompilationInf::KIND_WARNING ? "warning" : "error", m->description.c_str());
    if (result == SWFCompiler::RESULT_FAILED)
        return false;
    out.assign(bin.getBin(), bin.getBin() + bin.binSize());
    return true;
}

// The name of the class a class file defines, or empty for a plain script.
std::string ClassOfFile(const std::string& path) {
    std::string bytes;
    if (!scriptloom::ReadScriptFile(path, bytes))
        return {};
    scriptloom::ParseOptions options;
    options.codeType = CODE_SCRIPT_FILE;
    auto result = scriptloom::ParseScript(scriptloom::WithoutByteOrderMark(bytes), options);
    if (!result.script || !result.script->isClassFile)
        return {};
    for (const auto& s : result.script->statements)
        if (s->kind == scriptloom::StmtKind::Class)
            return s->as<scriptloom::ClassStmt>().decl->name;
    return {};
}

int As2Swf(const std::vector<std::string>& args) {
    int version = 8, frames = 1;
    double fps = 24;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if ((a == "--swf-version" || a == "--frames" || a == "--fps") && i + 1 < args.size()) {
            const std::string& v = args[++i];
            char* end = nullptr;
            double n = std::strtod(v.c_str(), &end);
            if (end == v.c_str() || *end)
                return quarnel::tool::Fail(kName, a + " takes a number, not '" + v + "'");
            if (a == "--swf-version") {
                if (n < 1 || n > 8 || n != std::floor(n))
                    return quarnel::tool::Fail(kName, "--swf-version takes 1 to 8");
                version = static_cast<int>(n);
            } else if (a == "--frames") {
                if (n < 1 || n > 16000 || n != std::floor(n))
                    return quarnel::tool::Fail(kName, "--frames takes 1 to 16000");
                frames = static_cast<int>(n);
            } else {
                if (!(n > 0 && n < 256))
                    return quarnel::tool::Fail(kName, "--fps takes a rate above 0 and below 256");
                fps = n;
            }
        } else if (!a.empty() && a[0] != '-') {
            files.push_back(a);
        } else {
            return quarnel::tool::Fail(kName, "unexpected argument '" + a + "'");
        }
    }
    if (files.size() != 2)
        return quarnel::tool::Fail(kName, "give the script and the movie to write: IN.as OUT.swf");
    const std::string& in = files[0];
    const std::string& out = files[1];

    // A release build that keeps trace() as the trace action; the actions are those of SWF 7 at most.
    SWFCompiler compiler(version, 2, false, false, in.c_str());
    std::vector<std::vector<uint8_t>> frame1(1);
    const std::string className = ClassOfFile(in);
    if (className.empty()) {
        if (!Compile(compiler, CODE_FRAME_ACTIONS, in, frame1[0], in))
            return 1;
    } else {
        if (!Compile(compiler, CODE_SCRIPT_FILE, in, frame1[0], in))
            return 1;
        std::filesystem::path call = std::filesystem::temp_directory_path() /
                                     ("quarnel-as2swf-" + std::to_string(::getpid()) + ".as");
        std::ofstream(call, std::ios::binary) << className << ".main(this);\n";
        frame1.emplace_back();
        bool ok = Compile(compiler, CODE_FRAME_ACTIONS, call.string(), frame1[1], in);
        std::error_code ignored;
        std::filesystem::remove(call, ignored);
        if (!ok)
            return 1;
    }

    std::vector<uint8_t> file = Movie(version, frames, fps, frame1);
    std::ofstream stream(out, std::ios::binary | std::ios::trunc);
    if (!stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size())) ||
        !stream.flush()) {
        stream.close();
        std::error_code ignored;
        std::filesystem::remove(out, ignored);
        return quarnel::tool::Fail(kName, "cannot write '" + out + "'");
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(as2swf, "as2swf", "[--swf-version N] [--frames N] [--fps R] IN.as OUT.swf", As2Swf);
