/*
 * Builds the panel with the item list, its buttons and the preview area, and joins them to the
 * rules in m_core and the preview logic in m_preview. Button presses go to m_core.RunCommand; the
 * dialogs the rules ask for are run here through the Run and Show overrides. An item to preview
 * goes through ShowPreview to m_preview, which answers through ShowControl, SetPicture and
 * SetPlayIcon on this same panel. Because of these calls back, the construction and teardown order
 * matters, and some overrides test their pointers first. Colours are 0xRRGGBB in the preview and
 * 0x00BBGGRR in the colour button and palette, and are converted where they cross.
 */
#include "editor/library/library_panel.h"

#include "editor/library/item_properties.h"

#include <wx/app.h>

#include "editor/library/usage_lists.h"
#include "editor/library/image_ctr.h"
#include "editor/library/library_export.h"
#include "editor/library/library_list_ctrl.h"
#include "editor/library/sound_player.h"
#include "editor/shell/color_palette_popup.h"
#include "editor/shell/file_chooser.h"
#include "editor/shell/registered_messages.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/windows/wx_draw_view.h"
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

// The function's own static is made at the first call, so a setter may run before this file's
// globals would be ready. It holds an empty function until one is installed.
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

// Replaces the runner installed before; an empty function switches ShowProperties off again.
void SetLibraryPropertiesRunner(LibraryPropertiesRunner runner) {
    PropertiesRunner() = std::move(runner);
}

void SetInstanceOfLabelSetter(InstanceOfLabelSetter setter) {
    LabelSetter() = std::move(setter);
}

namespace {

// The centre of the active stage view's client area, where the imports are placed.
std::pair<int, int> StageViewCentre() {
    // The cast also gives null when there is no stage view, so a missing view and one of another
    // type both end at {0, 0}.
    auto* stage = dynamic_cast<CDrawView*>(GetActiveViews().stage);
    if (!stage)
        return {0, 0};
    const wxSize size = stage->GetClientSize();
    return {size.x / 2, size.y / 2};
}

// The player view as the preview drives it; without a player view nothing happens.
class FlashPreviewMovie : public IPreviewMovie {
public:
    // Keeps a reference, so the player has to outlive this object. In CLibrary m_flash is declared
    // before m_previewMovie and is therefore destroyed after it.
    explicit FlashPreviewMovie(CShockwaveflash& flash) : m_flash(flash) {}
    void SetMovie(const std::string& path) override { m_flash.SetMovie(path); }
    void SetBackgroundColor(uint32_t rgb) override { m_flash.SetBackgroundColor(rgb); }
    void Play() override { m_flash.Play(); }
    void Stop() override { m_flash.Stop(); }

private:
    CShockwaveflash& m_flash;
};

// A sound preview over its own copy of the sound's bytes: the movie may change (an undo replaces every
// sound) while the sound is selected.
class SoundPlayerPreview : public IPreviewSound {
public:
    static std::unique_ptr<IPreviewSound> Make(const uint8_t* data, size_t size) {
        // The bytes are copied before the player opens them, and the object already lives on the
        // heap, so the buffer's address stays valid when the pointer is handed on. If either
        // player step fails, the half-made preview is destroyed and the caller gets null.
        auto preview = std::unique_ptr<SoundPlayerPreview>(new SoundPlayerPreview(data, size));
        if (!preview->m_player.CreateGraph() ||
            !preview->m_player.OpenMemory(preview->m_bytes.data(), preview->m_bytes.size()))
            return nullptr;
        return preview;
    }
    bool Play() override { return m_player.Play(); }
    bool TogglePause() override { return m_player.TogglePause(); }
    bool Stop() override { return m_player.Stop(); }
    bool SetPosition(double seconds) override { return m_player.SetPosition(seconds); }
    // A plain cast: the player's event numbers must stay equal to those of IPreviewSound::Event.
    Event PollEvents() override { return Event(m_player.PollEvents()); }

private:
    SoundPlayerPreview(const uint8_t* data, size_t size) : m_bytes(data, data + size) {}
    // Declared before m_player, so that it is destroyed after it: the player was opened on this
    // buffer.
    std::vector<uint8_t> m_bytes;
    CSoundPlayer m_player;
};

// How often the sound player's events are looked at while a sound is previewed.
constexpr int kMediaPollMs = 40;

// Swaps red and blue, leaves green and drops the top byte: 0x112233 becomes 0x332211. Applied
// twice it gives the colour back, so the same function serves both directions.
uint32_t ColorRefOf(uint32_t rgb) {
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// An icon number other than kStopIcon gives the forward arrow.
wxBitmap PlayIcon(int icon) {
    return wxArtProvider::GetBitmap(icon == LibraryPreviewStrings::kStopIcon ? wxART_CROSS_MARK : wxART_GO_FORWARD,
                                    wxART_BUTTON, wxSize(16, 16));
}

} // namespace

// StageViewCentre is passed as a function, not as a value, so the centre can be taken from the
// stage view active at the time of the call.
CLibrary::CLibrary(wxWindow* parent)
    : wxPanel(parent, PanelDialogs::kLibrary), m_core(*this), m_import(RunProgressJob, StageViewCentre) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The preview area: the player, the label and the picture on one rectangle, one of them shown.
    m_previewArea = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 96));
    m_previewArea->SetBackgroundColour(*wxWHITE);
    auto* previewSizer = new wxBoxSizer(wxVERTICAL);
    m_noPreview = new wxStaticText(m_previewArea, kNoPreviewLabel,
                                   wxString::FromUTF8(std::string(LibraryStrings::kNoPreview)), wxDefaultPosition,
                                   wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_noPreview->SetBackgroundColour(*wxWHITE);
    // The stretch spacers keep the label in the vertical middle. They sit in a sizer of their own
    // so that ShowControl can hide them with the label; left visible they would take room from the
    // picture or the player.
    m_labelSizer = new wxBoxSizer(wxVERTICAL);
    m_labelSizer->AddStretchSpacer();
    m_labelSizer->Add(m_noPreview, 0, wxEXPAND);
    m_labelSizer->AddStretchSpacer();
    previewSizer->Add(m_labelSizer, 1, wxEXPAND);
    m_picture = new CImageCtr(m_previewArea, kPictureControl);
    m_picture->Hide();
    previewSizer->Add(m_picture, 1, wxEXPAND);
    // When the player can't be created the panel goes on without its window; ShowControl tests for
    // that.
    if (m_flash.Create("", "", 0, wxRect(0, 0, 100, 96), m_previewArea, kPlayerControl)) {
        m_flash.GetWindow()->Hide();
        previewSizer->Add(m_flash.GetWindow(), 1, wxEXPAND);
    }
    m_previewArea->SetSizer(previewSizer);
    sizer->Add(m_previewArea, 0, wxEXPAND | wxALL, 2);
    // Made before the preview, which keeps a bare pointer to it.
    m_previewMovie = std::make_unique<FlashPreviewMovie>(m_flash);
    m_preview = std::make_unique<CLibraryPreview>(static_cast<IPreviewWindows&>(*this), m_previewMovie.get(),
                                                  SoundPlayerPreview::Make);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The order fixes the places in m_buttons. Play/Stop has to stay first, because SetPlayIcon
    // changes m_buttons[0].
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
    buttons->AddStretchSpacer();
    auto* back = new CMycolorButton(this, kBackColor, wxDefaultPosition, wxSize(40, 22));
    back->SetColor(ColorRefOf(m_preview->GetBackground()));
    back->SetToolTip(Tip(LibraryStrings::kBackColorTip));
    m_backColor = back;
    buttons->Add(back, 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT, 2);

    // The list takes a reference to m_core. Until this line m_list is null, which RowsChanged
    // allows for.
    m_list = new CLibraryListCtrl(this, m_core);
    sizer->Add(m_list, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);

    // Button events are command events and rise from the child to the panel, so binding by id here
    // is enough.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kNewSymbol); }, kNewSymbolButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kNewFolder); }, kNewFolderButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { m_core.RunCommand(CLibraryCore::kDelete); }, kDeleteButton);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { PlayStop(); }, kPlayStop);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OpenBackColorPalette(); }, kBackColor);
    // The chosen colour arrives in the event's extra long as 0x00BBGGRR and is turned into
    // 0xRRGGBB for the preview.
    Bind(EVT_COLOR_PALATTE_VALUE_CHANGED, [this](wxCommandEvent& event) {
        SetPreviewBackground(ColorRefOf(uint32_t(event.GetExtraLong())));
    });
    m_mediaPoll.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnMediaEvent(); });
    // The empty handler doesn't skip the event, so a context menu request that gets this far ends
    // here and doesn't rise to the parent window.
    Bind(wxEVT_CONTEXT_MENU, [](wxContextMenuEvent&) {});
    SetCursor(wxCursor(wxCURSOR_ARROW));
    // Left to the end because the rules may call back into the list and the preview, which exist
    // by now.
    SetMovie(GetCurrentMovie());
}

CLibrary::~CLibrary() {
    // Stopped first: OnMediaEvent uses m_preview without a test, so no tick may arrive after the
    // reset below.
    m_mediaPoll.Stop();
    // The preview's file and sound player go with the panel, before the player window does.
    m_preview.reset();
    m_flash.DestroyView();
    // The weak reference is null if the palette was never opened or is already gone.
    if (m_palette)
        m_palette->Destroy();
    // The list refers to the rules: it goes before they do.
    DestroyChildren();
    // The children are gone, so the pointer is cleared before the rows are deleted; a RowsChanged
    // call from the rules then does nothing.
    m_list = nullptr;
    m_noPreview = nullptr;
    m_core.Rows().DeleteAllRows();
}

// Finds one of the four bitmap buttons by id; other ids give null, the background colour button's
// included, as it is kept in m_backColor.
wxButton* CLibrary::GetButton(int id) const {
    for (wxButton* button : m_buttons)
        if (button && button->GetId() == id)
            return button;
    return nullptr;
}

int CLibrary::SetMovie(CMovieModel* movie) {
    return m_core.SetMovie(movie);
}

std::vector<std::string> CLibrary::ChooseImportFiles() {
    FileChooserRequest request;
    request.title = std::string(LibraryImportStrings::kTitle);
    request.filter = std::string(LibraryImportStrings::kFilter);
    request.multiple = true;
    return ChooseFilesToOpen(this, request);
}

void CLibrary::ImportFromDialog() {
    const std::vector<std::string> paths = ChooseImportFiles();
    if (!paths.empty())
        m_import.ImportFiles(paths, 1);
}

void CLibrary::ImportFile(const std::string& path, int flag, int& kindIndex, int& itemId) {
    // Both results are set to -1 first, so a failed import leaves -1 and -1 for the caller.
    kindIndex = -1;
    itemId = -1;
    const int x = -1, y = -1;
    if (m_import.ImportFile(path, flag, &x, &y)) {
        kindIndex = m_import.LastImported().kindIndex;
        itemId = m_import.LastImported().id;
    }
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

// Returns 1 whichever way it is called. Disabling also clears the preview; enabling again doesn't
// bring it back.
int CLibrary::EnableControls(int enable) {
    for (wxButton* button : m_buttons)
        button->Enable(enable != 0);
    m_backColor->Enable(enable != 0);
    m_list->Enable(enable != 0);
    if (!enable)
        m_core.ClearPreview();
    return 1;
}

void CLibrary::RowsChanged() {
    if (m_list)
        m_list->RowsChanged();
}

void CLibrary::ClearPreview() {
    // Null once the destructor has dropped the preview. ShowNothing also switches the area to the
    // label, not just emptying it.
    if (m_preview)
        m_preview->ShowNothing();
}

void CLibrary::ShowPreview(const CLibraryItem& item) {
    m_preview->ShowPreview(m_core.GetMovie(), &item);
    // Polling starts just for a sound that got a player. It isn't stopped here when another item
    // replaces the sound: the next tick finds no player and stops the timer.
    if (m_preview->HasSoundPlayer())
        m_mediaPoll.Start(kMediaPollMs);
}

void CLibrary::PlayStop() {
    m_preview->PlayStop(m_core.Rows().FirstSelected() != nullptr);
}

void CLibrary::OnMediaEvent() {
    // Events are handled before the test, since an abort deletes the player and the timer can then
    // stop in the same tick. After a normal end the player stays, and so does the polling.
    m_preview->OnMediaEvent();
    if (!m_preview->HasSoundPlayer())
        m_mediaPoll.Stop();
}

void CLibrary::OpenBackColorPalette() {
    // Made at the first use and kept; if the window has been destroyed meanwhile, the weak
    // reference is null and a new one is made.
    if (!m_palette)
        m_palette = new CColorPalatteDLG(this);
    const wxRect button = m_backColor->GetScreenRect();
    m_palette->Open(kColorTargetLibrary, 0, button.GetBottomRight(), ColorRefOf(m_preview->GetBackground()));
}

void CLibrary::SetPreviewBackground(uint32_t rgb) {
    // The cast holds because the constructor stores a CMycolorButton in m_backColor.
    static_cast<CMycolorButton*>(m_backColor)->SetColor(ColorRefOf(rgb));
    m_backColor->Refresh();
    m_preview->SetBackground(rgb);
}

void CLibrary::ShowControl(Control control) {
    if (!m_previewArea)
        return;
    m_labelSizer->ShowItems(control == kLabel);
    m_picture->Show(control == kPicture);
    if (wxWindow* player = m_flash.GetWindow())
        player->Show(control == kMovie);
    // Hidden windows drop out of the sizer, so a new layout is needed to give the shown control
    // the whole area.
    m_previewArea->Layout();
}

void CLibrary::SetPicture(const CBitmapElement* picture, uint32_t rgb) {
    if (m_picture)
        m_picture->SetImage(picture, rgb);
}

void CLibrary::SetBackColor(uint32_t rgb) {
    if (m_picture)
        m_picture->SetBackColor(rgb);
}

void CLibrary::SetPlayIcon(int icon) {
    m_playIcon = icon;
    if (m_buttons[0])
        static_cast<wxBitmapButton*>(m_buttons[0])->SetBitmapLabel(PlayIcon(icon));
}

// After Cancel it returns false and leaves newName untouched.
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

// ShowModal returns when the dialog closes, and the pane dies with this function, so the
// references need to hold no longer than the call.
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

void CLibrary::RunExport(const CLibraryItem& item) {
    CExportFileDialog dialog(item, this);
    // Without a movie the dialog isn't run at all, as the movie is tested first.
    if (CMovieModel* movie = m_core.GetMovie(); movie && dialog.Run())
        ExportLibraryItem(*movie, item, dialog.GetPath());
}

// Creates no panel itself: the registry gets a function that makes one for a given parent. It also
// installs the properties runner, without which ShowProperties does nothing.
void InstallLibraryPanel() {
    SetPanelFactory(PanelDialogs::kLibrary,
                    [](wxWindow* parent, wxDocument*) -> wxWindow* { return new CLibrary(parent); });
    SetLibraryPropertiesRunner([](CMovieModel& movie, int32_t kindIndex, int32_t id) {
        RunItemPropertiesDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, movie, kindIndex, id);
    });
}
