/*
 * Keeps the recent-file menu and the settings in step. Loading fills the wx history from the
 * stored keys, and each later addition or removal changes the history first and then writes the
 * whole list back.
 */
#include "editor/shell/recent_file_list.h"

#include "editor/shell/command_ids.h"
#include "platform/settings.h"

namespace {

// Keys count from 1: index 0 is "File1", index 3 is "File4".
std::string KeyOf(int i) {
    return "File" + std::to_string(i + 1);
}

} // namespace

std::vector<std::string> ReadRecentFileList() {
    quarnel::Settings settings;
    std::vector<std::string> files;
    for (int i = 0; i < kRecentFileCount; ++i) {
        std::string file = settings.GetProfileString(kRecentFileSection, KeyOf(i));
        // Empty entries are left out: with only File1 and File3 stored, two files are returned,
        // and the next write puts the second under File2 and removes File3.
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

void WriteRecentFileList(const std::vector<std::string>& files) {
    quarnel::Settings settings;
    for (int i = 0; i < kRecentFileCount; ++i) {
        // Keys past the end are removed, or a shortened list would bring old files back. Files
        // beyond the fourth are not written.
        if (i < static_cast<int>(files.size()))
            settings.WriteProfileString(kRecentFileSection, KeyOf(i), files[i]);
        else
            settings.RemoveKey(kRecentFileSection, KeyOf(i));
    }
}

CRecentFileList::CRecentFileList() : wxFileHistory(kRecentFileCount, CommandIds::kRecentFirst) {}

void CRecentFileList::LoadFromSettings() {
    const std::vector<std::string> files = ReadRecentFileList();
    // The base adds each at the front: oldest first keeps the stored order.
    for (auto it = files.rbegin(); it != files.rend(); ++it)
        wxFileHistory::AddFileToHistory(wxString::FromUTF8(*it));
}

void CRecentFileList::AddFileToHistory(const wxString& file) {
    wxFileHistory::AddFileToHistory(file);
    SaveToSettings();
}

void CRecentFileList::RemoveFileFromHistory(size_t i) {
    wxFileHistory::RemoveFileFromHistory(i);
    SaveToSettings();
}

void CRecentFileList::SaveToSettings() const {
    std::vector<std::string> files;
    for (size_t i = 0; i < GetCount(); ++i)
        files.push_back(GetHistoryFile(i).utf8_string());
    WriteRecentFileList(files);
}
