// The SWF import on any bytes, as opening a file in the editor runs it: the reader, the conversion into a
// new movie and the class files, which must stay inside the class folder.
#include "editor/document/import/swf_importer.h"
#include "editor/document/tests/document_fuzz_support.h"
#include "model/movie_model.h"
#include "swf/action_text.h"

#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Stands in for the decompiler (which the library would load and unload for every block, taking its
// coverage counters with it): reads every byte of its block, so that the sanitizer sees one that reaches
// outside the file, and gives text the import takes apart.
std::string TouchEveryByte(const uint8_t* code, uint32_t length, int, int, int) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum += code[i];
    return sum & 1 ? "class a.B {\n}\n" : "Object.registerClass(\"x\", a.B);";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz_support::QuietSink sink;
    static const bool installed = (SetActionDecompiler(TouchEveryByte), true);
    (void)installed;
    static const std::string input = fuzz_support::ScratchPath("swf-import-fuzz.swf");
    static const fs::path root = fuzz_support::ScratchPath("swf-import-fuzz");
    if (!fuzz_support::WriteScratch(input, data, size))
        return 0;
    const fs::path classes = root / "classes";
    fs::create_directories(classes);
    {
        CMovieModel movie;
        movie.CreateScene("");
        ImportSwfToDocument(
            movie, input, [&](const std::string&) { return classes.string(); }, fuzz_support::RunHeadless);
    }
    // Nothing is written beside the class folder.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path() != classes)
            std::abort();
    fs::remove_all(classes);
    return 0;
}
