#pragma once

#include "editor/stage/view/resource_file_info.h"

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <string>

class wxStaticBitmap;
class wxStaticText;
class wxTextCtrl;

// The file-properties dialog ("Properties"): one file's record shown read-only but for its name, which the
// user may change; the caller renames the file. Used by the resource gallery and by the layer list's
// Sound Information.
class CResourceProperty : public wxDialog {
public:
    enum ControlId {
        kName = 1102,
        kType = 1087,
        kLocation = 1103,
        kSize = 2111,
        kCreated = 2112,
        kModified = 2113,
        kAccessed = 2114,
        kMeasureLabel = 2115,
        kMeasure = 2116,
        kHelp = 2117,
        kBitRateLabel = 2090,
        kBitRate = 2118,
        kChannelLabel = 2119,
        kChannel = 2120,
    };

    // What the fields show for a record.
    struct Texts {
        std::string type, size, created, modified, accessed;
        std::string measureLabel, measure; // "Duration" and h:m:s, or "Dimensions" and "w x h"
        std::string bitRate, channel;
        bool soundRows = false; // the bit-rate and channel rows are shown
    };
    static Texts Describe(const ResourceFileInfo& info);
    // A time as local "%Y-%m-%d %H:%M:%S"; empty when it cannot be converted.
    static std::string FormatTime(std::time_t time);

    explicit CResourceProperty(wxWindow* parent);

    // Copied into the dialog and its fields.
    void SetFileInfo(const ResourceFileInfo& info);
    // The dialog's record; after OK its name is the name as typed.
    ResourceFileInfo GetFileInfo() const { return m_info; }

    wxTextCtrl* GetField(int id) const;

private:
    void OnOk(wxCommandEvent& event);

    ResourceFileInfo m_info;
    wxStaticBitmap* m_icon = nullptr;
};

// The desktop's icon for files of the extension (without the dot), from the icon theme; a plain file
// icon when the theme has none.
wxBitmap GetShellIconBitmap(const std::string& extension, int size = 32);

// Shows the record in the dialog, modal; true on OK, the record then holding the name as typed.
bool ShowResourceProperty(ResourceFileInfo& info, wxWindow* parent = nullptr);
