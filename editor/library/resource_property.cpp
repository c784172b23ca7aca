/*
 * Fills and runs a modal dialog that shows one file record and lets the user edit its name.
 * ShowResourceProperty builds the dialog, then SetFileInfo keeps a copy of the record in m_info
 * and puts the texts made by Describe into the controls, which are found by their ids. OK writes
 * the typed name into that copy, and only then is the caller's record replaced. Icons come from
 * the file name's extension by way of its MIME type.
 */
#include "editor/library/resource_property.h"

#include "editor/shell/help_topics.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/mimetype.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <ctime>

namespace {

constexpr char kHelpTopic[] = "resource/overview.htm";

std::string Printf(const char* format, double value) {
    // snprintf cuts a longer result to 63 characters and still ends it with a null.
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string ExtensionOf(const std::string& name) {
    // Only the last dot counts: "a.tar.gz" gives "gz", while "readme" and "name." both give an
    // empty string.
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

} // namespace

std::string CResourceProperty::FormatTime(std::time_t time) {
    std::tm local{};
    // localtime_r writes into the caller's own struct, not a shared static one, and returns null
    // for a time it cannot represent.
    if (!::localtime_r(&time, &local))
        return {};
    char text[32];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? std::string(text) : std::string();
}

CResourceProperty::Texts CResourceProperty::Describe(const ResourceFileInfo& info) {
    Texts t;
    t.size = Printf("%.2f KB", info.sizeKilobytes);
    t.created = FormatTime(info.created);
    t.modified = FormatTime(info.modified);
    t.accessed = FormatTime(info.accessed);
    if (info.kind == 2) {
        t.type = "Sound file";
        t.measureLabel = "Duration";
        // Whole seconds as a time span's clock: the hours are those within a day.
        const long long seconds = info.lengthSeconds > 0 ? static_cast<long long>(info.lengthSeconds) : 0;
        char span[16];
        // 90061 seconds give 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second, so "01:01:01".
        std::snprintf(span, sizeof span, "%02lld:%02lld:%02lld", seconds / 3600 % 24, seconds / 60 % 60,
                      seconds % 60);
        t.measure = span;
        t.bitRate = std::to_string(info.bitRate) + " Kbps";
        t.channel = info.channel ? "Stereo" : "Mono";
        t.soundRows = true;
    } else {
        t.type = info.kind == 0 ? "qnc file" : info.kind == 1 ? "Image file" : "Unknown file format";
        // Kinds other than sound all take this label and format, even an unknown one; bitRate and
        // channel stay empty and soundRows false.
        t.measureLabel = "Dimensions";
        t.measure = std::to_string(info.width) + " x " + std::to_string(info.height);
    }
    return t;
}

CResourceProperty::CResourceProperty(wxWindow* parent) : wxDialog(parent, 440, "Properties") {
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 4));
    grid->AddGrowableCol(1);
    auto field = [&](int id, bool editable) {
        auto* edit = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(240, -1),
                                    editable ? 0 : wxTE_READONLY);
        grid->Add(edit, 0, wxEXPAND);
        return edit;
    };
    // The grid has two columns filled in the order of the Add calls, so each label must be added
    // just before its field.
    auto row = [&](int labelId, const char* label, int id) {
        grid->Add(new wxStaticText(this, labelId, label), 0, wxALIGN_CENTER_VERTICAL);
        field(id, false);
    };
    // The file type's icon stands left of the name.
    m_icon = new wxStaticBitmap(this, wxID_ANY, GetShellIconBitmap(std::string()));
    grid->Add(m_icon, 0, wxALIGN_CENTER_VERTICAL);
    field(kName, true);
    row(wxID_ANY, "Type:", kType);
    row(wxID_ANY, "Location:", kLocation);
    row(wxID_ANY, "Size:", kSize);
    row(wxID_ANY, "Created:", kCreated);
    row(wxID_ANY, "Modified:", kModified);
    row(wxID_ANY, "Accessed:", kAccessed);
    row(kMeasureLabel, "Dimensions", kMeasure);
    row(kBitRateLabel, "Bit Rate", kBitRate);
    row(kChannelLabel, "Channel", kChannel);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "&OK"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "&Cancel"), 0, wxRIGHT, 6);
    buttons->Add(new wxButton(this, kHelp, "&Help"));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 1, wxEXPAND | wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CResourceProperty::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, [](wxCommandEvent&) { OpenHelpTopic(kHelpTopic); }, kHelp);
}

wxTextCtrl* CResourceProperty::GetField(int id) const {
    // The cast gives null for an id that is missing or belongs to something else, such as the
    // static text of kMeasureLabel.
    return dynamic_cast<wxTextCtrl*>(FindWindow(id));
}

void CResourceProperty::SetFileInfo(const ResourceFileInfo& info) {
    m_info = info;
    const Texts t = Describe(info);
    auto set = [this](int id, const std::string& text) {
        if (wxWindow* w = FindWindow(id))
            w->SetLabel(wxString::FromUTF8(text));
        // ChangeValue sets the text without sending a text event, as SetValue would.
        if (wxTextCtrl* edit = GetField(id))
            edit->ChangeValue(wxString::FromUTF8(text));
    };
    set(kName, info.name);
    set(kType, t.type);
    set(kLocation, info.location);
    set(kSize, t.size);
    set(kCreated, t.created);
    set(kModified, t.modified);
    set(kAccessed, t.accessed);
    set(kMeasureLabel, t.measureLabel);
    set(kMeasure, t.measure);
    set(kBitRate, t.bitRate);
    set(kChannel, t.channel);
    // Sizers leave out hidden windows, so the Layout and Fit below close the gap for files without
    // sound and shrink the dialog.
    for (int id : {kBitRateLabel, kBitRate, kChannelLabel, kChannel})
        if (wxWindow* w = FindWindow(id))
            w->Show(t.soundRows);
    m_icon->SetBitmap(GetShellIconBitmap(ExtensionOf(info.name)));
    Layout();
    GetSizer()->Fit(this);
}

void CResourceProperty::OnOk(wxCommandEvent&) {
    // The name as typed: the caller's rename keeps the extension.
    m_info.name = GetField(kName)->GetValue().utf8_string();
    EndModal(wxID_OK);
}

wxBitmap GetShellIconBitmap(const std::string& extension, int size) {
    const wxSize want(size, size);
    if (!extension.empty()) {
        // The manager hands over ownership of the wxFileType, hence the unique_ptr; it is null for
        // an unknown extension.
        if (std::unique_ptr<wxFileType> type{wxTheMimeTypesManager->GetFileTypeFromExtension(extension)}) {
            wxString mime;
            if (type->GetMimeType(&mime) && !mime.empty()) {
                // The icon theme names a type's icon by its MIME type with '-' for '/', else its group's.
                wxString name = mime;
                name.Replace("/", "-");
                // For "image/png" this asks for "image-png", then for "image-x-generic".
                wxBitmap icon = wxArtProvider::GetBitmap(name, wxART_OTHER, want);
                if (!icon.IsOk())
                    icon = wxArtProvider::GetBitmap(mime.BeforeFirst('/') + "-x-generic", wxART_OTHER, want);
                if (icon.IsOk())
                    return icon;
            }
        }
    }
    return wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, want);
}

bool ShowResourceProperty(ResourceFileInfo& info, wxWindow* parent) {
    CResourceProperty dialog(parent);
    dialog.SetFileInfo(info);
    // Any other result, such as Cancel, leaves the caller's record untouched.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    info = dialog.GetFileInfo();
    return true;
}
