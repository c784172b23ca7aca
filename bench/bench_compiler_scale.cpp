// The compiler on large scripts: a generated frame script of 100,000 lines (5.1 MiB), the same text on
// one line, and 2.2 times as much on one line (11 MiB); then scripts of one huge statement, each about
// 11 MiB: an array literal, an object literal, a function whose body holds the generated script, and a
// class file whose one method does (neither can be encoded: a function's code is at most 64 KB; their
// figures are what it takes to find that out). Each is built from its file. Prints the median processor
// time of a build, lines (or MiB) per second, and the peak memory of a process that does nothing but
// that build, less the peak of one that only makes the text, against the size of the source.
//
//   bench_compiler_scale [RUNS [LINES]]   timed runs a figure (3); lines of the script (100,000)
#include "compiler/swf_compiler.h"
#include "bench/bench_timing.h"
#include "bench/generated_script.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The result of a build; its size and its first message, if any.
int BuildFile(_CODE_TYPE type, const std::filesystem::path& path, int& bytes, std::string* message = nullptr) {
    SWFCompiler compiler(7, 2, false, false, "");
    InfsMgr infs;
    BinCode bin;
    const int result = compiler.Build(type, path.c_str(), bin, infs, 1, nullptr);
    bytes = bin.binSize();
    if (message && infs.begin() != infs.end())
        *message = infs.begin()->description;
    return result;
}

// Until the text holds at least `size` bytes, appends what block(i) gives for i = 0, 1, 2 ...
template <class F> void AppendBlocks(std::string& s, size_t size, F&& block) {
    for (int i = 0; s.size() < size; ++i)
        s += block(std::to_string(i));
}

// var table = [...]; of numbers, strings, values, small arrays and objects, ten elements a block.
std::string ArrayLiteral(size_t size) {
    std::string s = "var table = [\n";
    AppendBlocks(s, size, [](const std::string& n) {
        return "    " + n + ", \"item " + n + "\", " + n + ".5, -" + n + ", true, null, [" + n + ", " + n +
               " + 1], {x: " + n + ", y: \"" + n + "\"}, _root.clip" + n + ", \"a longer label for row " + n +
               "\",\n";
    });
    return s + "    0\n];\ntrace(table.length);\n";
}

// var table = {...}; of keys with numbers, strings, arrays, objects and functions.
std::string ObjectLiteral(size_t size) {
    std::string s = "var table = {\n";
    AppendBlocks(s, size, [](const std::string& n) {
        return "    count" + n + ": " + n + ", name" + n + ": \"item " + n + "\", list" + n + ": [1, 2, " + n +
               "],\n    point" + n + ": {x: " + n + ", y: -" + n + "}, on" + n +
               ": function (a) { return a + " + n + "; }, \"label " + n + "\": _root.clip" + n + ",\n";
    });
    return s + "    last: 0\n};\ntrace(table.last);\n";
}

// The generated script as the body of one function (its function statements nested, so hoisted in it).
std::string FunctionBody(int lines) {
    return "function everything(clip, dx) {\n" + bench::GeneratedScript(lines) + "}\neverything(_root.ball, 1);\n";
}

// A class file whose one method holds the generated script.
std::string ClassMethod(int lines) {
    return "class BigScript {\n    var count:Number = 0;\n    function run(clip:MovieClip, dx:Number):Void {\n" +
           bench::GeneratedScript(lines) + "    }\n}\n";
}

// The peak resident size in KiB of a child that runs f, or -1.
template <class F> long ChildPeakKiB(F&& f) {
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child < 0)
        return -1;
    if (child == 0) {
        f();
        std::_Exit(0);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status))
        return -1;
    return usage.ru_maxrss;
}

void Measure(const char* title, const std::string& text, int lines, int runs, const std::filesystem::path& path,
             _CODE_TYPE type = CODE_FRAME_ACTIONS) {
    std::ofstream(path, std::ios::binary) << text;
    // The children are forked with the text already made, before any build has left freed memory
    // behind: a child's peak above an idle one's is the build's.
    ::malloc_trim(0);
    const long idle = ChildPeakKiB([] {});
    const long peak = ChildPeakKiB([&] {
        int unused = 0;
        BuildFile(type, path, unused);
    });
    int result = 0, bytes = 0;
    std::string message;
    const double ms = bench::MedianCpuMs(runs, [&] { result = BuildFile(type, path, bytes, &message); });
    std::filesystem::remove(path);
    const double mib = text.size() / 1048576.0;
    const double peakMiB = (peak - idle) / 1024.0;
    std::printf("%s: %d lines, %.2f MiB of source, %d bytes of actions, result %d (median of %d runs)\n", title, lines,
                mib, bytes, result, runs);
    if (!message.empty())
        std::printf("  (%s)\n", message.c_str());
    std::printf("  build %9.1f ms CPU  %7.2f MiB/s", ms, mib / (ms / 1e3));
    if (lines > 1)
        std::printf("  %10.0f lines/s", lines / (ms / 1e3));
    std::printf("\n");
    std::printf("  peak memory of the build %8.1f MiB  (%.1f x the source; the process %.1f MiB)\n", peakMiB,
                peakMiB / mib, peak / 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int lines = argc > 2 ? std::max(10, std::atoi(argv[2])) : 100000;
    const std::filesystem::path path =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("bench-compiler-scale-" + std::to_string(::getpid()) + ".as");
    std::string text = bench::GeneratedScript(lines);
    Measure("many lines", text, lines, runs, path);
    // The same statements on one line: a line break ends no statement of the generated script.
    std::replace(text.begin(), text.end(), '\n', ' ');
    Measure("one line", text, 1, runs, path);
    text = bench::GeneratedScript(lines * 11 / 5);
    std::replace(text.begin(), text.end(), '\n', ' ');
    Measure("one line, 2.2 times as long", text, 1, runs, path);
    // One statement of the same size.
    const size_t huge = text.size();
    const int hugeLines = lines * 11 / 5;
    text = ArrayLiteral(huge);
    Measure("one array literal", text, static_cast<int>(std::count(text.begin(), text.end(), '\n')), runs, path);
    text = ObjectLiteral(huge);
    Measure("one object literal", text, static_cast<int>(std::count(text.begin(), text.end(), '\n')), runs, path);
    text = FunctionBody(hugeLines);
    Measure("one function", text, hugeLines, runs, path);
    text = ClassMethod(hugeLines);
    Measure("a class with one method", text, hugeLines, runs, path, CODE_SCRIPT_FILE);
    return 0;
}
