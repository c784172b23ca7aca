/*
 * Holds the installed folder prompt in one global pointer and turns the text typed into the dialog
 * into a folder that exists.
 */
#include "editor/document/import/select_folder.h"

#include "editor/document/path_utils.h"
#include "platform/message_sink.h"

namespace {
// Not owned: nothing here deletes it, so a prompt must stay alive while it is installed.
IFolderPrompt* g_prompt = nullptr;
} // namespace

IFolderPrompt* GetFolderPrompt() {
    return g_prompt;
}

IFolderPrompt* SetFolderPrompt(IFolderPrompt* prompt) {
    IFolderPrompt* previous = g_prompt;
    g_prompt = prompt;
    return previous;
}

std::optional<std::string> AcceptSelectedFolder(std::string_view typed, const std::string& baseFolder) {
    const auto first = typed.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        quarnel::ShowMessage(std::string(SelectFolderStrings::kSelectFolder), quarnel::MessageKind::Warning);
        return std::nullopt;
    }
    const auto last = typed.find_last_not_of(" \t\r\n");
    std::string_view text = typed.substr(first, last - first + 1);
    std::string folder = CombineWithAppDirectory(text, baseFolder).lexically_normal().string();
    // A typed "classes/" keeps its slash through lexically_normal and loses it here; the size test
    // leaves the root "/" whole.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (!CreateFolderTree(folder)) {
        quarnel::ShowMessage(std::string(SelectFolderStrings::kCannotCreate), quarnel::MessageKind::Error);
        return std::nullopt;
    }
    return folder;
}
