#include "tools/quarnel_tool/script_folders.h"

#include "compiler/syntax/parser.h"
#include "compiler/syntax/source_file.h"
#include "editor/document/class_path.h"

namespace quarnel::tool {

namespace fs = std::filesystem;

std::string ClassOfFile(const std::string& path) {
    std::string bytes;
    if (!scriptloom::ReadScriptFile(path, bytes))
        return {};
    // The compiler parses the file; here its tokens tell whether it is a class file, and which.
    std::string name;
    if (!scriptloom::FindTopLevelClass(scriptloom::WithoutByteOrderMark(bytes), &name))
        return {};
    return name;
}

std::vector<std::string> ScriptClassPath(const std::string& script, const std::string& className,
                                         const std::vector<fs::path>& given) {
    std::vector<std::string> entries;
    for (const fs::path& folder : given)
        entries.push_back(folder.string());
    entries.push_back(".");
    // A class file in its package's folders: the folder above them holds the classes it names.
    fs::path root = fs::path(script).parent_path();
    for (size_t dot = className.find('.'); dot != std::string::npos; dot = className.find('.', dot + 1))
        root = root.parent_path();
    if (root != fs::path(script).parent_path())
        entries.push_back(root.string());
    return MakeClassPath({}, entries);
}

} // namespace quarnel::tool
