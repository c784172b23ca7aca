/*
 * Lays out and runs the modal properties dialog for one sound or picture of the movie. The body
 * holds the controls for both kinds, the core works on them, and the dialog stands between: it
 * passes control events to the core and serves as its host. RunItemPropertiesDialog must hand over
 * the item before ShowModal, because that first lets the core initialise the controls, then
 * arranges the groups and fits the window. The check box handler also keeps the sound options and
 * the mono and stereo pair exclusive.
 */
#include "editor/library/item_properties.h"

#include "editor/document/import_file_job.h"
#include "editor/document/progress_job_runner.h"
#include "editor/library/string_table.h"
#include "editor/panels/controls/property_pane_window.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/redraw.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline_kind.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

using namespace ItemProperties;

// The dialog's controls. The seven options are check boxes drawn as radio buttons would be in a group of
// their own each, because the rules check and uncheck them one by one.
class CPropertiesPane::Body : public CPropertyPaneWindow {
public:
    explicit Body(wxWindow* parent) : CPropertyPaneWindow(parent, wxID_ANY) { Build(); }

    // After the rules chose the controls: a group the item's kind does not use goes with every control in
    // it (a hidden box alone would leave its controls at the top left, over "Name:"), and a picture's
    // "Use quality of document publish settings" takes its place among the image export settings.
    void ArrangeFor(bool picture) {
        wxWindow* publish = Control(kPublishSettings);
        wxSizer* from = picture ? m_soundExport : m_imageExport;
        wxSizer* to = picture ? m_imageExport : m_soundExport;
        // Detach succeeds only when the control is in the sizer it should leave, so a control
        // already in its place is not inserted twice. For a picture it goes to position 1, just
        // below the format row; for a sound it goes to the top.
        if (publish && from->Detach(publish))
            to->Insert(picture ? 1 : 0, publish);
        // Whether a box is shown must be settled before this runs, since the box's own state
        // decides about everything in its sizer.
        for (const auto& [id, group] : m_groups)
            if (wxWindow* box = Control(id); box && !box->IsShown())
                group->ShowItems(false);
        Layout();
    }

private:
    void Build() {
        wxWindow* w = this;
        const auto text = [&](int id, int width) {
            return Keep(id, new wxTextCtrl(w, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1)));
        };
        auto* top = new wxFlexGridSizer(3, 4, 6);
        top->Add(AddLabel(wxID_ANY, "&Name:"), 0, wxALIGN_CENTER_VERTICAL);
        top->Add(text(kName, 260), 1, wxEXPAND);
        // The grid has three columns; the spacer fills the one beside the name, so that the path
        // starts the next row.
        top->AddSpacer(1);
        top->Add(AddLabel(wxID_ANY, "&Path:"), 0, wxALIGN_CENTER_VERTICAL);
        top->Add(text(kPath, 260), 1, wxEXPAND);
        top->Add(Row(AddButton(kBrowse, "&Browse..."), AddButton(kUpdate, "&Update...")));

        auto* image = new wxFlexGridSizer(2, 3, 6);
        image->Add(AddLabel(kDimensionsLabel, "Dimensions:"));
        image->Add(AddLabel(kDimensions, ""));
        image->Add(AddLabel(kSizeLabel, "Size:"));
        image->Add(AddLabel(kSize, ""));
        image->Add(AddLabel(kDepthLabel, "Depth:"));
        image->Add(AddLabel(kDepth, ""));
        CNumberEdit* quality = AddEdit(kQuality, 44, 0, 100, 0, false, "80");
        quality->SetCommitOnKillFocus(false);
        // The two export sizers are also kept as members because ArrangeFor moves the publish
        // settings option between them.
        auto* imageExport = m_imageExport = new wxBoxSizer(wxVERTICAL);
        imageExport->Add(Row(AddLabel(kFormatLabel, "&Format:"), AddChoice(kFormat, 200)));
        imageExport->Add(AddCheck(kOriginalJpeg, "Use original &JPEG quality"));
        imageExport->Add(Row(AddCheck(kCustomJpeg, "Use &custom quality(0-100):"), quality,
                             AddSlider(kQualitySlider, quality, 0, 100, 80)));

        auto* sound = new wxFlexGridSizer(2, 3, 6);
        for (const auto& [label, value, caption] :
             {std::tuple{kRateLabel, kRate, "Sample rate:"}, std::tuple{kChannelsLabel, kChannels, "Channels:"},
              std::tuple{kBitRateLabel, kBitRate, "Bit rate:"}, std::tuple{kDurationLabel, kDuration, "Duration:"}}) {
            sound->Add(AddLabel(label, caption));
            sound->Add(AddLabel(value, "          "));
        }
        auto* soundExport = m_soundExport = new wxBoxSizer(wxVERTICAL);
        // The option is built among the sound settings, which is why ArrangeFor has something to
        // move only when a picture is first shown.
        soundExport->Add(AddCheck(kPublishSettings, "Use quality of &document publish settings "));
        soundExport->Add(AddCheck(kOriginalMp3, "Use original MP3 qualit&y"));
        soundExport->Add(AddCheck(kCustomSound, "Use custom &quality"));
        soundExport->Add(Row(AddLabel(kSampleRateLabel, "Samp&le rate:"), AddChoice(kSampleRates, 80),
                             AddLabel(kHzLabel, "Hz")));
        soundExport->Add(Row(AddLabel(kBitRateListLabel, "Bit &rate:"), AddChoice(kBitRates, 80),
                             AddLabel(kKbpsLabel, "Kbps")));
        soundExport->Add(Row(AddCheck(kMono, "M&ono"), AddCheck(kStereo, "S&tereo")));

        auto* all = new wxBoxSizer(wxVERTICAL);
        all->Add(top, 0, wxEXPAND | wxALL, 6);
        // Each group is noted with its id and its sizer, which lets ArrangeFor go from a hidden
        // box to the contents it has to hide.
        const auto group = [&](int id, const char* caption, wxSizer* content) {
            auto* box = new wxStaticBoxSizer(new wxStaticBox(w, id, caption), wxVERTICAL);
            Keep(id, box->GetStaticBox());
            m_groups.emplace_back(id, box);
            box->Add(content, 0, wxALL, 4);
            all->Add(box, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
        };
        group(kImageInfoGroup, "Image information", image);
        group(kImageExportGroup, "Image export settings", imageExport);
        group(kSoundInfoGroup, "Sound information", sound);
        group(kSoundExportGroup, "Sound export settings", soundExport);
        SetSizer(all);
    }

    wxSizer* m_imageExport = nullptr;
    wxSizer* m_soundExport = nullptr;
    std::vector<std::pair<int, wxSizer*>> m_groups;
};

CPropertiesPane::CPropertiesPane(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "Properties", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE) {
    SetName("CPropertiesPane");
    m_body = new Body(this);
    // The core works on the body by reference. The body is a child window, destroyed by the
    // dialog's base class after the dialog's own members, so it outlives the core.
    m_core = std::make_unique<CPropertiesPaneCore>(*m_body, static_cast<IItemPropertiesHost&>(*this));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_body, 1, wxEXPAND);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALL, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL, 6);
    sizer->Add(buttons, 0, wxEXPAND);
    SetSizer(sizer);

    // OK is handled here without Skip, so the dialog's standard handling does not close it: when
    // the core's OnOK returns false the dialog stays open. Cancel falls to the default case and is
    // closed by wxDialog itself.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
        case wxID_OK:
            if (m_core->OnOK())
                EndModal(wxID_OK);
            break;
        case kBrowse: OnBrowse(); break;
        case kUpdate: m_core->OnUpdate(); break;
        default: event.Skip(); break;
        }
    });
    m_body->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        // A clicked option stays on, as a radio button would.
        if (event.GetId() != kMono && event.GetId() != kStereo)
            m_body->SetChecked(event.GetId(), true);
        switch (event.GetId()) {
        case kOriginalJpeg: m_core->OnOriginalJpeg(); break;
        case kCustomJpeg: m_core->OnCustomJpeg(); break;
        case kPublishSettings: m_core->OnPublishSettings(); break;
        case kOriginalMp3:
            // The two competing options are unchecked before the core is told, so it finds only
            // the clicked one of the three checked.
            m_body->SetChecked(kPublishSettings, false);
            m_body->SetChecked(kCustomSound, false);
            m_core->OnOriginalMp3();
            break;
        case kCustomSound:
            m_body->SetChecked(kPublishSettings, false);
            m_body->SetChecked(kOriginalMp3, false);
            m_core->OnCustomSound();
            break;
        case kMono:
        case kStereo:
            // One of the pair is on after any click: clicking Mono while it is on first turns it
            // off, then the other is unchecked and Mono is checked again.
            m_body->SetChecked(event.GetId() == kMono ? kStereo : kMono, false);
            m_body->SetChecked(event.GetId(), true);
            break;
        default: break;
        }
        // Here the order is the other way round: the core's OnPublishSettings has already run in
        // the switch when the two sound options are unchecked.
        if (event.GetId() == kPublishSettings) {
            m_body->SetChecked(kOriginalMp3, false);
            m_body->SetChecked(kCustomSound, false);
        }
    });
    // Only the format and the sample rate are passed on at once; a choice in the bit rate list
    // calls nothing in the core here.
    m_body->Bind(wxEVT_CHOICE, [this](wxCommandEvent& event) {
        if (event.GetId() == kFormat)
            m_core->OnFormatChanged();
        else if (event.GetId() == kSampleRates)
            m_core->OnSampleRateChanged();
    });
    m_body->Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, [this](wxCommandEvent& event) {
        if (event.GetId() == kQuality)
            m_core->OnQualityChanged();
    });
}

CPropertiesPane::~CPropertiesPane() = default;

IPropertyControls& CPropertiesPane::Controls() {
    return *m_body;
}

wxWindow* CPropertiesPane::Control(int id) {
    return m_body->Control(id);
}

// The order matters: the core's Init comes first because ArrangeFor reads which boxes are shown,
// and Fit comes last so that the window takes the size of what is left.
void CPropertiesPane::InitItem() {
    m_core->Init();
    m_body->ArrangeFor(m_core->IsPicture());
    Layout();
    Fit();
}

// Initialising waits until here because the constructor runs before SetSound or SetPicture has
// named the item.
int CPropertiesPane::ShowModal() {
    InitItem();
    return wxDialog::ShowModal();
}

// RunProgressJob is passed in as the runner, so the import itself stays free of how its progress
// is shown.
int CPropertiesPane::ImportSound(CSoundImpl* target, SoundFormat* format, const std::string& path) {
    return ImportFileWithProgress(target, format, path, RunProgressJob);
}

// When the body has no quality field there is nothing to check and the answer is true.
bool CPropertiesPane::ValidateQuality() {
    CNumberEdit* edit = m_body->Edit(kQuality);
    return !edit || edit->ValidateText(1);
}

// The contours are invalidated before the stage is redrawn, so that the redraw does not use the
// old ones. A picture can also appear in the shape pane's bitmap list and fill swatch, which a
// sound never touches.
void CPropertiesPane::ItemChanged(bool picture) {
    InvalidateCurrentContours();
    RedrawStage(true);
    RefreshLibraryPanel();
    if (picture)
        if (IShapePane* shape = GetMoviePane(&IMainFrame::GetShapePane)) {
            shape->SetBitmapListReload();
            shape->RepaintBitmapList();
            shape->RepaintFillSwatch();
        }
}

// Browsing only writes the chosen path into the path field and imports nothing itself.
void CPropertiesPane::OnBrowse() {
    FileChooserRequest request;
    request.title = LoadResourceString(m_core->IsPicture() ? 3109 : ShellStrings::kImportSoundTitle);
    request.filter = LoadResourceString(m_core->IsPicture() ? 157 : 147);
    const std::vector<std::string> paths = ChooseFilesToOpen(this, request);
    // An empty result leaves the field as it was, and of several paths just the first is used.
    if (!paths.empty())
        m_body->SetText(kPath, paths.front());
}

// The dialog lives on the stack for this one call and works on the movie's own element, not on a
// copy, so the element has to stay in the movie until ShowModal returns. An id that is not found,
// or a kind other than sound and image, ends the call with no dialog shown.
void RunItemPropertiesDialog(wxWindow* parent, CMovieModel& movie, int32_t kindIndex, int32_t id) {
    CPropertiesPane dialog(parent);
    if (kindIndex == ElementKind::Sound) {
        CSoundElement* sound = movie.FindSound(id);
        if (!sound)
            return;
        dialog.SetSound(sound, &movie);
    } else if (kindIndex == ElementKind::Image) {
        CBitmapElement* picture = movie.FindImage(id);
        if (!picture)
            return;
        dialog.SetPicture(picture, &movie);
    } else {
        return;
    }
    dialog.ShowModal();
}
