#pragma once

#include <wx/filehistory.h>

#include <string>
#include <vector>

// The recent-file list: section "Recent File List" of the settings, "File1" (the newest) to "File4". The
// list is read from the settings and written back at every change, so that nothing else keeps a copy that
// could overwrite them.
inline constexpr char kRecentFileSection[] = "Recent File List";
inline constexpr int kRecentFileCount = 4;

// The stored entries, newest first, without gaps.
std::vector<std::string> ReadRecentFileList();
void WriteRecentFileList(const std::vector<std::string>& files);

// The document manager's history on that list.
class CRecentFileList : public wxFileHistory {
public:
    CRecentFileList();
    // Reads the stored entries.
    void LoadFromSettings();

    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;

private:
    void SaveToSettings() const;
};
