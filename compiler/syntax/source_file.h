#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scriptloom {

// Reads a script file as bytes (UTF-8). False when the file cannot be read.
bool ReadScriptFile(const std::string& path, std::string& text);

// The text without a leading UTF-8 byte-order mark.
std::string_view WithoutByteOrderMark(std::string_view text);

// The lines of a text, for quoting the source line of a message. LF, CRLF and a lone CR end a line, as
// for the lexer.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);
    // The 1-based line without its line end; empty past the end.
    std::string_view Line(int line) const;
    int Count() const { return static_cast<int>(m_starts.size()); }

private:
    std::string_view m_text;
    std::vector<size_t> m_starts;
};

// The files of one compile, by the index that positions carry (SourcePos::file): the script itself first,
// then the files it includes, each with its text and lines for quoting.
class SourceFiles {
public:
    struct File {
        std::string path;
        std::string bytes;
        std::string_view text; // without the byte-order mark
        // Made when a line is first quoted: most compiles quote none.
        mutable std::unique_ptr<LineIndex> lines;
    };

    // Reads a file and adds it; its index, or -1 when it cannot be read. A file added before keeps its index.
    int Read(const std::string& path);
    // Adds a text read elsewhere; its index.
    int Add(const std::string& path, std::string bytes);
    int Find(const std::string& path) const;
    int Count() const { return static_cast<int>(m_files.size()); }
    const File& At(int index) const { return *m_files.at(static_cast<size_t>(index)); }
    // The text of a line of a file, empty when there is no such file or line.
    std::string_view Line(int index, int line) const;

private:
    std::vector<std::unique_ptr<File>> m_files;
};

} // namespace scriptloom
