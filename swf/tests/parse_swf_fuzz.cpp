// Reads the input as a SWF or projector file with the reader (from memory, as ParseSWF reads a file), then
// writes what was read back in keep mode. The reader must never look outside the file's bytes nor outside a
// tag's body, whatever the lengths, counts and offsets say. The one file written per input goes to the
// scratch folder the run gives (a memory file system where there is one).
#include "swf/action_text.h"
#include "swf/model/movie.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

// Stands in for the decompiler (which the library would load and unload for every block, taking its
// coverage counters with it): reads every byte of the block it is given, so that the sanitizer sees a
// block that reaches outside the file.
std::string TouchEveryByte(const uint8_t* code, uint32_t length, int, int, int) {
    uint32_t sum = 0;
    for (uint32_t i = 0; i < length; ++i)
        sum += code[i];
    return sum & 1 ? "odd" : "";
}

std::string ScratchPath(const char* name) {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/" + name + "-" + std::to_string(::getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (SetActionDecompiler(TouchEveryByte), true);
    (void)installed;
    static const std::string output = ScratchPath("parse-swf-fuzz-out.swf");
    SWFMovieData::CMovie* movie = nullptr;
    if (ParseSwfBytes(&movie, data, size, nullptr, 1) == 1 && movie && movie->m_property->m_symbols.size() < 4096) {
        try {
            BuildSWF(movie, output.c_str(), nullptr, 1);
        } catch (const std::out_of_range&) {
            // a placement of a character the file never defined: the writer's failure for a bad index
        }
    }
    DeleteMovie(movie);
    return 0;
}
