#include "editor/library/library_panel.h"

#include "editor/document/usage_lists.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/library_strings.h"
#include "editor/library/linkage_pane.h"
#include "editor/library/new_symbol.h"
#include "editor/library/rename_dlg.h"
#include "editor/panels/controls/color_button.h"
#include "editor/shell/main_frame_tables.h"
#include "editor/shell/panel_registry.h"
#include "model/current_movie.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

LibraryPropertiesRunner& PropertiesRunner() {
    static LibraryPropertiesRunner runner;
    return runner;
}

InstanceOfLabelSetter& LabelSetter() {
    static InstanceOfLabelSetter setter;
    return setter;
}

wxString Tip(int id) {
    return wxString::FromUTF8(std::string(LibraryStrings::Text(id)));
}

} // namespace

void SetLibraryPropertiesRunner(LibraryPropertiesRunner runner) {
    PropertiesRunner() = std::move(runner);
}

void SetInstanceOfLabelSetter(InstanceOfLabelSetter setter) {
    LabelSetter() = std::move(setter);
}

CLibrary::CLibrary(wxWindow* parent) : wxPanel(parent, PanelDialogs::kLibrary), m_core(*this) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The preview area; the previews themselves come with the library's preview.
    auto* preview = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 96));
    preview->SetBackgroundColour(*wxWHITE);
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    m_noPreview =
        new wxStaticText(preview, kNoPreviewLabel, wxString::FromUTF8(std::string(LibraryStrings::kNoPreview)),
                         wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    m_noPreview->SetBackgroundColour(*wxWHITE);
    previewSizer->AddStretchSpacer();
    previewSizer->Add(m_noPreview, 0, wxEXPAND);
    previewSizer->AddStretchSpacer();
    preview->SetSizer(previewSizer);
    sizer->Add(preview, 0, wxEXPAND | wxALL, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    const struct {
        int id;
        wxArtID art;
        int tip;
    } kButtons[] = {{kPlayStop, wxART_GO_FORWARD, LibraryStrings::kPlayStopTip},
                    {kNewSymbolButton, wxART_NEW, LibraryStrings::kNewSymbolTip},
                    {kNewFolderButton, wxART_NEW_DIR, LibraryStrings::kNewFolderTip},
                    {kDeleteButton, wxART_DELETE, LibraryStrings::kDeleteTip}};
    for (int k = 0; k < 4; ++k) {
        auto* button = new wxBitmapButton(this, kButtons[k].id,
                                          wxArtProvider::GetBitmap(kButtons[k].art, wxART_BUTTON, wxSize(16, 16)));
        button->SetToolTip(Tip(kButtons[k].tip));
        m_buttons[k] = button;
        buttons->Add(button, 0, wxRIGHT, 2);
    }
    // Playing a preview and its background come with the library's preview.
    m_buttons[0]->Enable(false);
    buttons->AddStretchSpacer();
    auto* back = new CMycolorButton(this, kBackColor, wxDefaultPosition, wxSize(40, 22));
    back->SetColor(uint32_t(m_background));
    back->SetToolTip(Tip(LibraryStrings::kBackColorTip));
    back->Enable(false);
    m_backColor = back;
    buttons->Add(back, 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);

    m_list = new CLibraryListCtrl(this, m_core);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kNewSymbol); }, kNewSymbolButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kNewFolder); }, kNewFolderButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kDelete); }, kDeleteButton);
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    SetCursor(wxCursor(wxCURSOR_ARROW));
    SetMovie(GetCurrentMovie());
}

CLibrary::~CLibrary() {
    // The list refers to the rules: it goes before they do.
    DestroyChildren();
    m_list = nullptr;
    m_noPreview = nullptr;
    m_core.Rows().DeleteAllRows();
}

wxButton* CLibrary::GetButton(int id) const {
    for (wxButton* button : m_buttons)
        if (button && button->GetId() == id)
            return button;
    return nullptr;
}

int CLibrary::SetMovie(CMovieModel* movie) {
    return m_core.SetMovie(movie);
}

void CLibrary::ImportFromDialog() {
    // The library's import of pictures and sounds comes with its own issue.
}

void CLibrary::ImportFile(const std::string&, int, int& kindIndex, int& itemId) {
    kindIndex = -1;
    itemId = -1;
}

void CLibrary::NewSymbol() {
    m_core.RunCommand(CLibraryCore::kNewSymbol);
}

void CLibrary::ReloadItems() {
    m_core.ReloadItems();
}

void CLibrary::SelectItem(int kindIndex, int itemId) {
    m_core.SelectItem(kindIndex, itemId);
}

int CLibrary::EnableControls(int enable) {
    for (int k = 1; k < 4; ++k)
        m_buttons[k]->Enable(enable != 0);
    m_list->Enable(enable != 0);
    if (!enable)
        ClearPreview();
    return 1;
}

void CLibrary::RowsChanged() {
    if (m_list)
        m_list->RowsChanged();
}

void CLibrary::ClearPreview() {
    if (m_noPreview)
        m_noPreview->Show();
}

bool CLibrary::RunRename(int kind, const std::string& oldName, CMovieModel& movie, std::string& newName) {
    CRenameDlg dialog(kind, oldName, 0, this);
    dialog.SetMovie(&movie);
    if (!dialog.RunModal())
        return false;
    newName = dialog.GetNewName();
    return true;
}

void CLibrary::RunLinkage(CMovieModel& movie, CLinkage& linkage) {
    CLinkagePane dialog(&movie, &linkage, this);
    dialog.ShowModal();
}

void CLibrary::RunNewSymbol(int32_t folderId) {
    CNewSymbol dialog(this);
    dialog.SetFolder(folderId);
    dialog.ShowModal();
}

void CLibrary::ShowInstances(CMovieModel& movie, const std::vector<CElementLocation>& places) {
    CViewInstancesPane pane(places, movie, this);
    pane.ShowModal();
}

void CLibrary::ShowFrames(const std::vector<CElementLocation>& places) {
    CViewFramesPane pane(places, this);
    pane.ShowModal();
}

void CLibrary::ShowGraphics(CMovieModel& movie, const std::vector<int32_t>& graphicIds) {
    CViewGraphicsPane pane(graphicIds, movie, this);
    pane.ShowModal();
}

void CLibrary::ShowProperties(CMovieModel& movie, int32_t kindIndex, int32_t id) {
    if (PropertiesRunner())
        PropertiesRunner()(movie, kindIndex, id);
}

void CLibrary::ShowInstanceOfName(const std::string& name) {
    if (LabelSetter())
        LabelSetter()(name);
}

void InstallLibraryPanel() {
    SetPanelFactory(PanelDialogs::kLibrary,
                    [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CLibrary(parent); });
}
