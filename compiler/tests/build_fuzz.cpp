// Compiles arbitrary bytes as every kind of script and for several player versions; Build must give
// bytes or messages, never crash, overflow the stack or read out of bounds, and the bytes it gives must
// hold together: a frame script ends with its end flag. With the player's class declarations on the class
// path, the bytes are also the class file of "Fuzz" for the class walk, and every #include names them
// again.
#include "compiler/swf_compiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string g_input;

bool Copy(const std::string& path, char* out, int outLen) {
    std::error_code error;
    if (path.size() >= static_cast<size_t>(outLen) || !std::filesystem::is_regular_file(path, error))
        return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

bool ClassFile(const char* name, char* out, const char*, int outLen) {
    if (std::string(name) == "Fuzz")
        return Copy(g_input, out, outLen);
    std::string relative = name;
    for (char& c : relative)
        if (c == '.')
            c = '/';
    return Copy(std::string(QUARNEL_CLASSES_DIR) + "/" + relative + ".as", out, outLen);
}

bool IncludeFile(const char*, const char*, char* out, const char*, int outLen) {
    return Copy(g_input, out, outLen);
}

int SceneByName(void*, const char* name) { return name[0] == 'S' ? 3 : -1; }
int SceneByIndex(void*, int index) { return index == 0 ? 1 : index == 1 ? 3 : -1; }
int LabelInScene(void*, int scene, const char*) { return scene == 2 ? 2 : -1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quarnel-build-fuzz-" + std::to_string(::getpid()) + ".as";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    g_input = path;
    for (int version : {5, 6, 7}) {
        SWFCompiler compiler(version, 2, version == 6, version == 5, "");
        compiler.initialize(SceneByName, SceneByIndex, LabelInScene, version == 7 ? ClassFile : nullptr,
                            version == 7 ? IncludeFile : nullptr, nullptr);
        for (_CODE_TYPE type : {CODE_SCRIPT_FILE, CODE_CLIP_ACTIONS, CODE_BUTTON_ACTIONS, CODE_FRAME_ACTIONS}) {
            BinCode bin;
            InfsMgr infs;
            int result = compiler.Build(type, path.c_str(), bin, infs, 2, nullptr);
            if (result != SWFCompiler::RESULT_FAILED && type == CODE_FRAME_ACTIONS &&
                (bin.binSize() == 0 || bin.bytes().back() != 0))
                __builtin_trap();
            if (result == SWFCompiler::RESULT_FAILED && infs.IsEmpty())
                __builtin_trap(); // a failure always says why
        }
        compiler.LoadClass("Fuzz");
        for (void* pos = compiler.GetFirstClassPosition(); pos;) {
            SWFClassInf record;
            compiler.GetNextClass(record, pos);
            if (record.status == SWFClassInf::STATUS_FAILED && (record.infs.IsEmpty() || record.hasCode))
                __builtin_trap();
        }
    }
    std::remove(path.c_str());
    return 0;
}
