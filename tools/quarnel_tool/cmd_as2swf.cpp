// quarnel-tool as2swf: compiles an ActionScript file as the frame 1 script of a new movie and writes the
// movie. A class file is compiled as its class, and frame 1 then calls its static main(this). The classes
// the script needs come from the class path (the program's Classes/FP7, each --classpath folder, then the
// script's own folder) and go into the movie as the init actions of "__Packages." sprites, as in a movie
// the editor builds.
#include "compiler/swf_compiler.h"
#include "editor/document/class_path.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "swf/bit_stream.h"
#include "swf/record_codecs.h"
#include "swf/tags/action_tags.h"
#include "swf/tags/control_tags.h"
#include "swf/tags/sprite_tags.h"
#include "tools/quarnel_tool/compiler_messages.h"
#include "tools/quarnel_tool/script_folders.h"
#include "tools/quarnel_tool/tool_command.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using quarnel::tool::PrintCompilerMessages;

const char* kName = "as2swf";

void Append(std::vector<uint8_t>& out, TagBase& tag) {
    StreamBuffer record = tag.ReleaseBuffer();
    out.insert(out.end(), record.get(), record.get() + tag.GetTotalSize());
}

// A class of the movie: the sprite that carries its init actions, exported as "__Packages.<name>".
struct ClassSprite {
    std::string name;
    std::vector<uint8_t> code;
};

// The file: "FWS", version UI8, file length UI32, frame RECT, frame rate UI16 (8.8), frame count UI16,
// then SetBackgroundColor; for each class an empty DefineSprite, its ExportAssets and its DoInitAction
// (in the class walk's order: superclasses first); the frame 1 DoActions, ShowFrame for each frame, End.
std::vector<uint8_t> Movie(int version, int frames, double fps, const std::vector<ClassSprite>& classes,
                           const std::vector<std::vector<uint8_t>>& frame1) {
    std::vector<uint8_t> tags;
    TagBackGroundColor background;
    background.Build(0xFFFFFF);
    Append(tags, background);
    uint16_t id = 1;
    for (const auto& c : classes) {
        // DefineSprite, short header: id UI16, frame count UI16 0, End.
        const uint8_t sprite[] = {static_cast<uint8_t>((TagDefineSprite::kCode << 6) | 6),
                                  static_cast<uint8_t>(TagDefineSprite::kCode >> 2),
                                  static_cast<uint8_t>(id),
                                  static_cast<uint8_t>(id >> 8),
                                  0,
                                  0,
                                  0,
                                  0};
        tags.insert(tags.end(), sprite, sprite + sizeof sprite);
        TagExportAssets exported;
        exported.Add(id, "__Packages." + c.name);
        exported.Build(version);
        Append(tags, exported);
        TagDoInitAction init;
        init.m_spriteId = id;
        init.Build(c.code.data(), static_cast<uint32_t>(c.code.size()));
        Append(tags, init);
        ++id;
    }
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
    PrintCompilerMessages(infs, shownPath);
    if (result == SWFCompiler::RESULT_FAILED)
        return false;
    out.assign(bin.getBin(), bin.getBin() + bin.binSize());
    return true;
}

// The classes of the class walk, in its order; false when one failed.
bool CompileClasses(SWFCompiler& compiler, std::vector<ClassSprite>& classes) {
    bool ok = true;
    for (void* pos = compiler.GetFirstClassPosition(); pos;) {
        SWFClassInf record;
        compiler.GetNextClass(record, pos);
        PrintCompilerMessages(record.infs, record.className);
        if (record.status == SWFClassInf::STATUS_FAILED)
            ok = false;
        else if (record.hasCode)
            classes.push_back({record.className, record.bin.bytes()});
    }
    return ok;
}

int As2Swf(const std::vector<std::string>& args) {
    int version = 8, frames = 1;
    double fps = 24;
    std::vector<std::string> files;
    std::vector<fs::path> classPath;
    std::error_code error;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--classpath" && i + 1 < args.size()) {
            fs::path folder = fs::absolute(args[++i], error);
            if (error || !fs::is_directory(folder, error))
                return quarnel::tool::Fail(kName, "--classpath takes a folder, not '" + args[i] + "'");
            classPath.push_back(folder);
        } else if ((a == "--swf-version" || a == "--frames" || a == "--fps") && i + 1 < args.size()) {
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
        return quarnel::tool::FailUsage(kName);
    const std::string in = fs::absolute(files[0], error).string();
    const std::string& out = files[1];

    const std::string className = quarnel::tool::ClassOfFile(in);
    std::vector<std::string> classFolders;
    try {
        classFolders = quarnel::tool::ScriptClassPath(in, className, classPath);
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, std::string("cannot find the program folder: ") + e.what());
    }
    SetClassPath(std::move(classFolders));

    // A release build that keeps trace() as the trace action; the actions are those of SWF 7 at most.
    SWFCompiler compiler(version, 2, false, false, in.c_str());
    compiler.initialize(nullptr, nullptr, nullptr, ClassFileCallback, IncludeFileCallback, nullptr);
    std::vector<std::vector<uint8_t>> frame1(1);
    if (className.empty()) {
        if (!Compile(compiler, CODE_FRAME_ACTIONS, in, frame1[0], files[0]))
            return 1;
    } else {
        // The class comes from the class walk like every other; frame 1 calls its main(this).
        compiler.LoadClass(className.c_str());
        fs::path call;
        try {
            call = quarnel::CreateTempFile("~as2swf", "as");
            // main(this) whether main declares the parameter or not: an indexed call is not checked.
            quarnel::WriteFileAtomically(call, className + "[\"main\"](this);\n");
        } catch (const std::exception& e) {
            if (!call.empty())
                fs::remove(call, error);
            return quarnel::tool::Fail(kName, e.what());
        }
        bool ok = Compile(compiler, CODE_FRAME_ACTIONS, call.string(), frame1[0], files[0]);
        fs::remove(call, error);
        if (!ok)
            return 1;
    }
    std::vector<ClassSprite> classes;
    if (!CompileClasses(compiler, classes))
        return 1;

    std::vector<uint8_t> file = Movie(version, frames, fps, classes, frame1);
    try {
        quarnel::WriteFileAtomically(out, std::string_view(reinterpret_cast<const char*>(file.data()), file.size()));
    } catch (const std::exception& e) {
        return quarnel::tool::Fail(kName, "cannot write '" + out + "': " + e.what());
    }
    return 0;
}

} // namespace

QUARNEL_TOOL_COMMAND(as2swf, "as2swf", "[--swf-version N] [--frames N] [--fps R] [--classpath DIR]... IN.as OUT.swf",
                     As2Swf);
