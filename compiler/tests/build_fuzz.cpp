// Compiles arbitrary bytes as every kind of script and for several player versions; Build must give
// bytes or messages, never crash, overflow the stack or read out of bounds, and the bytes it gives must
// hold together: a frame script ends with its end flag.
#include "compiler/swf_compiler.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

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
    for (int version : {5, 6, 7}) {
        SWFCompiler compiler(version, 2, version == 6, version == 5, "");
        compiler.initialize(SceneByName, SceneByIndex, LabelInScene, nullptr, nullptr, nullptr);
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
    }
    std::remove(path.c_str());
    return 0;
}
