/*
 * Loads script text from disk and hands out single lines of it by file index. SourceFiles::Read
 * returns the index of a path it already holds, or passes the loaded bytes on to Add. The list of
 * files only grows, so an index stays valid. A file's line starts are worked out when Line is
 * first called for it.
 */
#include "compiler/syntax/source_file.h"

#include <filesystem>
#include <fstream>

namespace scriptloom {

bool ReadScriptFile(const std::string& path, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) // a folder opens, but has no length to read
        return false;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    text.resize(static_cast<size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // The read may deliver fewer bytes than the end position promised, so the text is cut to what
    // arrived. A short read sets failbit but not badbit and still counts as success.
    text.resize(static_cast<size_t>(in.gcount()));
    return !in.bad();
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

LineIndex::LineIndex(std::string_view text) : m_text(text) {
    m_starts.push_back(0);
    for (size_t i = 0; i < text.size(); ++i) {
        // Steps onto the LF so that a CRLF pair makes one line start: "a\r\nb" gives 0 and 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        if (text[i] == '\n' || text[i] == '\r')
            m_starts.push_back(i + 1);
    }
}

std::string_view LineIndex::Line(int line) const {
    if (line < 1 || line > Count())
        return {};
    size_t start = m_starts[line - 1];
    size_t end = start;
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
        ++end;
    return m_text.substr(start, end - start);
}

int SourceFiles::Read(const std::string& path) {
    if (int known = Find(path); known >= 0)
        return known;
    std::string bytes;
    if (!ReadScriptFile(path, bytes))
        return -1;
    return Add(path, std::move(bytes));
}

int SourceFiles::Add(const std::string& path, std::string bytes) {
    // Held by pointer because a growing vector moves its elements: a short string can keep its
    // characters inside the object, and moving that would leave the view dangling.
    auto file = std::make_unique<File>();
    file->path = path;
    file->bytes = std::move(bytes);
    // The views point into the file's own bytes, which never move again.
    file->text = WithoutByteOrderMark(file->bytes);
    m_files.push_back(std::move(file));
    return Count() - 1;
}

int SourceFiles::Find(const std::string& path) const {
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i]->path == path)
            return static_cast<int>(i);
    return -1;
}

std::string_view SourceFiles::Line(int index, int line) const {
    if (index < 0 || index >= Count())
        return {};
    const File& file = *m_files[static_cast<size_t>(index)];
    if (!file.lines)
        file.lines = std::make_unique<LineIndex>(file.text);
    return file.lines->Line(line);
}

} // namespace scriptloom
