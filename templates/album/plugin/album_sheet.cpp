/*
 * Runs the album wizard: three pages collect the photos, the playing options and the publish
 * folder, and the sheet turns them into a configured album builder. Each page copies its controls
 * into its own members at Next, checks them, and passes what is accepted to the sheet; returning
 * false keeps the page open. The sheet's page chain decides which page follows, so the advanced
 * page can drop out of the sequence. The last page's Next creates the builder from the sheet's
 * values and the photo list. The caller must set the limit, the product name and any fixed delay
 * before RunSheet, and reads the builder afterwards.
 */
#include "templates/album/plugin/album_sheet.h"

#include "templates/album/album_builder.h"
#include "templates/album/album_strings.h"
#include "templates/photo_list_ctrl/photo_list_ctrl.h"
#include "templates/wizard_pages/wizard_pickers.h"

#include "platform/folders.h"
#include "platform/message_sink.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Ids = AlbumWizardIds;
namespace Text = AlbumWizardStrings;

namespace {

constexpr int kPageWidth = 415; // dialog units
constexpr int kPageHeight = 246;

quarnel::MessageAnswer Ask(const std::string& text, quarnel::MessageKind kind,
                           quarnel::MessageButtons buttons = quarnel::MessageButtons::Ok) {
    return quarnel::ShowMessage(text, kind, buttons, Text::kTitle);
}

wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The string tables end lines with "\r\n"; the text boxes take "\n".
wxString Lines(const char* text) {
    wxString s = wxString::FromUTF8(text);
    s.Replace("\r\n", "\n");
    return s;
}

} // namespace

// ---- the pages' common part

AlbumPageBase::AlbumPageBase(AlbumSheet* sheet, AlbumPage kind)
    : TemplateWizardPage(sheet, wxSize(kPageWidth, kPageHeight)), m_sheet(sheet), m_kind(kind) {}

// The neighbour is looked up in the chain on each call instead of being stored, so a page taken
// out or put back counts at once. Null tells the wizard that there is no page before this one.
wxWizardPage* AlbumPageBase::GetPrev() const {
    const std::optional<AlbumPage> page = m_sheet->Chain().Previous(m_kind);
    return page ? m_sheet->PageOf(*page) : nullptr;
}

// Null marks the last page, on which the wizard shows Finish in place of Next.
wxWizardPage* AlbumPageBase::GetNext() const {
    const std::optional<AlbumPage> page = m_sheet->Chain().Next(m_kind);
    return page ? m_sheet->PageOf(*page) : nullptr;
}

// ---- the photo page

PhotoList::PhotoList(AlbumSheet* sheet) : AlbumPageBase(sheet, AlbumPage::Photos) {
    // The controls are child windows of the page, which destroys them with itself; the member
    // pointers do not own them.
    m_add = new wxButton(this, Ids::kAddPhoto, Text::kAddPhoto, At(347, 40), Size(61, 20));
    m_delete = new wxButton(this, Ids::kDeletePhoto, Text::kDeletePhoto, At(348, 71), Size(61, 20));
    m_selectAll = new wxButton(this, Ids::kSelectAll, Text::kSelectAll, At(348, 102), Size(61, 20));
    m_up = new wxButton(this, Ids::kMoveUp, Text::kMoveUp, At(347, 133), Size(61, 20));
    m_down = new wxButton(this, Ids::kMoveDown, Text::kMoveDown, At(347, 164), Size(61, 20));
    m_list = new CPhotoListCtrl(this, Ids::kPhotoList, At(7, 40), Size(333, 145), Text::kTitle);
    m_showAdvanced = new wxCheckBox(this, Ids::kShowAdvanced, Text::kShowAdvanced, At(7, 196), Size(180, 18));
    // Tab order follows creation order, and the list is made after the buttons, so it is moved
    // ahead of the first one.
    m_list->MoveBeforeInTabOrder(m_add);

    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddPhoto(); });
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeletePhoto(); });
    m_selectAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSelectAll(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveUp(); });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnMoveDown(); });
    m_showAdvanced->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { showAdvanced = 1 - showAdvanced; });
    m_list->onClick = [this](int item, bool modifiers) { OnListClick(item, modifiers); };
    m_list->onArrowKey = [this] { return OnArrowKey(); };
    m_list->onInfoTip = [this](int item) {
        // Only the tip is cut, to 250 characters; CollectInfoTexts takes the whole text for the
        // album.
        return CutToCharacters(m_list->Model().GetPhotoInfo(item), Ids::kInfoTipLength);
    };
    // This page is filled here in its constructor, while the other two wait for RunSheet because
    // they depend on values the caller sets in between.
    InitPage();
}

void PhotoList::InitPage() {
    MembersToControls();
    UpdateButtons();
}

void PhotoList::MembersToControls() {
    m_showAdvanced->SetValue(showAdvanced != 0);
}

void PhotoList::ControlsToMembers() {
    showAdvanced = m_showAdvanced->GetValue() ? 1 : 0;
}

void PhotoList::OnAddPhoto() {
    const std::vector<std::string> paths = ChoosePhotoFiles(this, Text::kPhotoFilter);
    if (paths.empty())
        return;
    m_list->InsertPhotos(paths);
    m_list->EnsureVisible(m_list->Model().Count() - 1, false);
    UpdateButtons();
}

void PhotoList::OnDeletePhoto() {
    if (Ask(Text::kDeleteQuestion, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel) !=
        quarnel::MessageAnswer::Ok)
        return;
    // The model is changed directly, so the control has to be told that its items differ before
    // the buttons are worked out again.
    m_list->Model().DeleteSelected();
    m_list->ItemsChanged();
    UpdateButtons();
}

void PhotoList::OnSelectAll() {
    m_list->Model().SetStateAll(PhotoItemState::kSelected | PhotoItemState::kDropHighlighted, true);
    UpdateButtons();
    // Must come after UpdateButtons, which sets this button from the rules and would otherwise
    // undo the disabling.
    m_selectAll->Disable();
}

void PhotoList::OnMoveUp() {
    m_list->Model().MoveSelectedUp();
    UpdateButtons();
    HighlightSelection();
}

void PhotoList::OnMoveDown() {
    m_list->Model().MoveSelectedDown();
    UpdateButtons();
    HighlightSelection();
}

// Sets the four buttons from the item count and the selection, then makes the highlight match the
// selection. Call it after any change to the items or to what is selected.
void PhotoList::UpdateButtons() {
    CPhotoListModel& model = m_list->Model();
    const PhotoButtons buttons = PhotoListButtons(model.Count(), model.SelectedIndices());
    if (buttons.clearHighlights)
        model.SetStateAll(PhotoItemState::kDropHighlighted, false);
    m_delete->Enable(buttons.remove);
    m_selectAll->Enable(buttons.selectAll);
    m_up->Enable(buttons.up);
    m_down->Enable(buttons.down);
    SyncHighlight();
}

// Makes the drop highlight equal to the selection. With items 1 and 3 selected and item 2
// highlighted, item 2 loses its highlight and items 1 and 3 gain it.
void PhotoList::SyncHighlight() {
    CPhotoListModel& model = m_list->Model();
    // The selection is read before any state is changed, so the loop works from a fixed list.
    const std::vector<int> selected = model.SelectedIndices();
    model.SetStateAll(PhotoItemState::kDropHighlighted, false);
    for (int i : selected)
        model.SetState(i, PhotoItemState::kSelected | PhotoItemState::kDropHighlighted, true);
    m_list->Refresh();
}

// Adds the highlight to the selected items and repaints, without clearing it anywhere else as
// SyncHighlight does.
void PhotoList::HighlightSelection() {
    CPhotoListModel& model = m_list->Model();
    for (int i : model.SelectedIndices())
        model.SetState(i, PhotoItemState::kDropHighlighted, true);
    m_list->Refresh();
}

// A plain click moves the highlight to the clicked item, and a negative item leaves none
// highlighted; a click with modifiers skips this step. Either way UpdateButtons then brings the
// highlight in line with the selection.
void PhotoList::OnListClick(int item, bool modifiers) {
    CPhotoListModel& model = m_list->Model();
    if (!modifiers) {
        model.SetStateAll(PhotoItemState::kDropHighlighted, false);
        if (item >= 0)
            model.SetState(item, PhotoItemState::kDropHighlighted, true);
    }
    UpdateButtons();
}

// Acts only when exactly one item is selected: that item loses its highlight and the result is
// true. With none or several selected nothing changes and the result is false.
bool PhotoList::OnArrowKey() {
    CPhotoListModel& model = m_list->Model();
    const std::vector<int> selected = model.SelectedIndices();
    if (selected.size() != 1)
        return false;
    model.SetState(selected.front(), PhotoItemState::kDropHighlighted, false);
    return true;
}

void PhotoList::CollectInfoTexts() {
    // Cleared first, because the user can come back and press Next again; the texts would
    // otherwise pile up. Entry i belongs to item i of the list.
    infoTexts.clear();
    for (int i = 0; i < m_list->Model().Count(); ++i)
        infoTexts.push_back(m_list->Model().GetPhotoInfo(i));
}

// Refuses a photo count outside the rules before touching the page chain, so a refusal leaves the
// sequence as it was.
bool PhotoList::OnWizardNext() {
    ControlsToMembers();
    if (std::optional<std::string> refused = CheckPhotoCount(m_list->Model().Count(), photoLimit)) {
        Ask(*refused, quarnel::MessageKind::Warning);
        return false;
    }
    // The pages taken out and put back start again as new windows do.
    if (m_sheet->Chain().ApplyShowAdvanced(showAdvanced != 0)) {
        // Happens when the advanced page was dropped at an earlier Next and is now asked for
        // again. Unless it is fixed, the delay returns to 3, and the folder returns to its default
        // if the documents folder is available. The check boxes are refilled from the members, so
        // they keep their last values.
        m_sheet->GetAdvancedSet()->InitPage();
        m_sheet->GetExportProperty()->InitPage();
    }
    CollectInfoTexts();
    // CreateBuilder reads the texts from the sheet, not from this page.
    m_sheet->infoTexts = infoTexts;
    return true;
}

// ---- the advanced page

AdvancedSet::AdvancedSet(AlbumSheet* sheet) : AlbumPageBase(sheet, AlbumPage::Advanced) {
    new wxStaticBox(this, wxID_ANY, Text::kAutoPlay, At(7, 50), Size(401, 30));
    new wxStaticText(this, wxID_ANY, Text::kTimeDelay, At(15, 63), Size(45, 11));
    m_delay = new wxTextCtrl(this, Ids::kDelay, wxEmptyString, At(61, 59), Size(30, 15));
    // At its own best size: the toolkit's up-down control needs more room than the template's.
    m_spin = new wxSpinButton(this, Ids::kDelaySpin, At(92, 59), wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_disableLoop = new wxCheckBox(this, Ids::kDisableLoop, Text::kDisableLoop, At(268, 59), Size(135, 16));
    new wxStaticBox(this, wxID_ANY, Text::kOptionalEffects, At(7, 99), Size(401, 84));
    m_showInfo = new wxCheckBox(this, Ids::kShowInfo, Text::kShowInfo, At(15, 116), Size(159, 18));
    m_fullScreen = new wxCheckBox(this, Ids::kFullScreen, Text::kFullScreen, At(15, 134), Size(159, 18));
    m_autoScale = new wxCheckBox(this, Ids::kAutoScale, Text::kAutoScale, At(15, 152), Size(159, 18));

    m_disableLoop->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { disableLoop = 1 - disableLoop; });
    m_showInfo->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { showInfo = 1 - showInfo; });
    m_fullScreen->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fullScreen = 1 - fullScreen; });
    m_autoScale->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { autoScale = 1 - autoScale; });
    m_delay->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnDelayKillFocus();
        // Lets the text box do its own work on losing the focus, which it would miss if the event
        // stopped here.
        event.Skip();
    });
    // The up-down control sets the number of the box before it.
    m_spin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { m_delay->ChangeValue(wxString::Format("%d", event.GetPosition())); });
}

// Prepares the delay controls, then shows the check box members. A fixed delay leaves the box
// empty and disabled, and OnWizardNext then skips reading it; otherwise the delay starts at 3 with
// a spin range of 3 to 10.
void AdvancedSet::InitPage() {
    if (fixedAutoPlay) {
        m_delay->ChangeValue(wxEmptyString);
        m_delay->Disable();
        m_spin->Disable();
        m_disableLoop->Disable();
    } else {
        delay = 3;
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        m_delay->ChangeValue("3");
        m_spin->SetRange(3, 10);
        m_spin->SetValue(3);
    }
    MembersToControls();
}

void AdvancedSet::MembersToControls() {
    m_disableLoop->SetValue(disableLoop != 0);
    m_showInfo->SetValue(showInfo != 0);
    m_fullScreen->SetValue(fullScreen != 0);
    m_autoScale->SetValue(autoScale != 0);
}

void AdvancedSet::ControlsToMembers() {
    disableLoop = m_disableLoop->GetValue() ? 1 : 0;
    showInfo = m_showInfo->GetValue() ? 1 : 0;
    fullScreen = m_fullScreen->GetValue() ? 1 : 0;
    autoScale = m_autoScale->GetValue() ? 1 : 0;
}

// Reads the typed text twice, for two purposes: as a plain unsigned number for the member, and as
// a position for the spin control. Text such as abc is no number, so the member keeps its earlier
// value. The text box itself is not rewritten, and nothing is refused until Next.
void AdvancedSet::OnDelayKillFocus() {
    const std::optional<int> typed = ReadDialogInt(m_delay->GetValue().utf8_string(), false);
    if (typed)
        delay = *typed;
    if (const std::optional<int> spin = DelayForSpin(m_delay->GetValue().utf8_string())) {
        m_spin->SetValue(*spin);
        MembersToControls();
    }
}

// Hands the options to the sheet once the delay is accepted. When this page is out of the chain
// this does not run, and the sheet keeps the values it already has.
bool AdvancedSet::OnWizardNext() {
    ControlsToMembers();
    if (!fixedAutoPlay) {
        const DelayCheck check = CheckDelay(m_delay->GetValue().utf8_string());
        delay = check.delay;
        if (!check.message.empty()) {
            Ask(check.message, quarnel::MessageKind::Warning);
            return false;
        }
        // Skipped for a fixed delay, so the sheet's interval then stays as it was.
        m_sheet->interval = delay;
    }
    m_sheet->showInfo = showInfo;
    m_sheet->fullScreen = fullScreen;
    m_sheet->autoScale = autoScale;
    m_sheet->disableLoop = disableLoop;
    return true;
}

// ---- the publish page

ExportProperty::ExportProperty(AlbumSheet* sheet) : AlbumPageBase(sheet, AlbumPage::Publish) {
    new wxStaticText(this, wxID_ANY, Text::kSelectFolder, At(7, 31), Size(181, 15));
    m_folder = new wxTextCtrl(this, Ids::kFolder, wxEmptyString, At(7, 41), Size(277, 16));
    m_browse = new wxButton(this, Ids::kBrowse, Text::kBrowse, At(310, 41), Size(61, 18));
    new wxStaticBox(this, wxID_ANY, Text::kPublishStyles, At(7, 74), Size(401, 74));
    m_embedded = new wxCheckBox(this, Ids::kEmbedded, Text::kEmbedded, At(18, 86), Size(75, 17));
    m_note = new wxTextCtrl(this, Ids::kNote, wxEmptyString, At(20, 105), Size(374, 36),
                            wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
    new wxStaticBox(this, wxID_ANY, Text::kTipsGroup, At(7, 164), Size(401, 51));
    m_tips = new wxTextCtrl(this, Ids::kTips, wxEmptyString, At(20, 182), Size(374, 27),
                            wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_embedded->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnEmbedded(); });
}

void ExportProperty::InitPage() {
    note = Text::kNote;
    tips = Text::kTips;
    const std::filesystem::path documents = quarnel::DocumentsFolder();
    // The default is set only if the documents folder is known and exists or can be made; failing
    // that, the folder keeps its present value. The product name must have been set by now.
    if (!documents.empty() && quarnel::CreateFolderTree(documents.string()))
        folder = DefaultPublishFolder(documents.string(), productName);
    MembersToControls();
}

void ExportProperty::MembersToControls() {
    m_folder->ChangeValue(Wx(folder));
    m_embedded->SetValue(embedded != 0);
    m_note->ChangeValue(Lines(note.c_str()));
    m_tips->ChangeValue(Lines(tips.c_str()));
    EnableFolder();
}

void ExportProperty::ControlsToMembers() {
    folder = m_folder->GetValue().utf8_string();
    embedded = m_embedded->GetValue() ? 1 : 0;
}

// Photos embedded in the movie need no publish folder, so the box and its button are usable only
// while embedding is off.
void ExportProperty::EnableFolder() {
    m_folder->Enable(embedded == 0);
    m_browse->Enable(embedded == 0);
}

void ExportProperty::OnEmbedded() {
    embedded = 1 - embedded;
    EnableFolder();
}

void ExportProperty::OnBrowse() {
    const std::optional<std::string> chosen = ChooseFolder(this, Text::kChoosePublishFolder, folder);
    if (!chosen)
        return;
    // The check box is read into the members before the chosen folder replaces the typed one.
    // Reversed, the old text of the box would overwrite the choice.
    ControlsToMembers();
    folder = *chosen;
    MembersToControls();
}

// The text is trimmed before it is checked, so the builder gets the same string that was accepted.
// Accepting may create the folder. With embedding on, an empty folder passes too.
bool ExportProperty::OnWizardNext() {
    ControlsToMembers();
    folder = TrimFolder(folder);
    if (!AcceptPublishFolder(folder, embedded != 0)) {
        Ask(Text::kIllegalFolder, quarnel::MessageKind::Warning);
        return false;
    }
    m_sheet->CreateBuilder(folder, embedded);
    return true;
}

// ---- the sheet

AlbumSheet::AlbumSheet() : wxWizard(nullptr, wxID_ANY, Text::kTitle) {
    m_photoList = new PhotoList(this);
    m_advancedSet = new AdvancedSet(this);
    m_exportProperty = new ExportProperty(this);
    // Adding the pages to the sizer makes the wizard large enough for each of them, including one
    // that is out of the chain at the moment. The casts give the list one common element type.
    for (wxWizardPage* page : {static_cast<wxWizardPage*>(m_photoList), static_cast<wxWizardPage*>(m_advancedSet),
                               static_cast<wxWizardPage*>(m_exportProperty)})
        GetPageAreaSizer()->Add(page);
    Bind(wxEVT_WIZARD_CANCEL, [](wxWizardEvent& event) {
        if (Ask(Text::kQuitQuestion, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel) !=
            quarnel::MessageAnswer::Ok)
            event.Veto();
    });
}

// Defined here, where the included builder header makes CAlbumBuilder complete, as the owning
// pointer needs for deleting it.
AlbumSheet::~AlbumSheet() = default;

AlbumPageBase* AlbumSheet::PageOf(AlbumPage kind) const {
    switch (kind) {
    case AlbumPage::Photos:
        return m_photoList;
    case AlbumPage::Advanced:
        return m_advancedSet;
    case AlbumPage::Publish:
        return m_exportProperty;
    }
    return nullptr;
}

void AlbumSheet::SetPhotoLimit(int limit) {
    m_photoList->photoLimit = limit;
}

void AlbumSheet::FixAutoPlay() {
    m_advancedSet->FixAutoPlay();
}

// Runs the wizard from the photo page until it closes; true means finished, false cancelled. The
// photo page is not started here, since its constructor has done so.
bool AlbumSheet::RunSheet() {
    // Each page starts as its window is made, after what the caller set before the run.
    m_advancedSet->InitPage();
    m_exportProperty->InitPage();
    return RunWizard(m_photoList);
}

// Replaces an earlier builder, so no setting survives from a previous attempt. The paths are read
// from the list now and the texts were gathered at the photo page's Next; they cover the same
// photos because the list can be edited only on that page, which must be left through Next again.
void AlbumSheet::CreateBuilder(const std::string& folder, int embedded) {
    m_builder = std::make_unique<CAlbumBuilder>();
    AlbumSettings& settings = m_builder->Settings();
    m_photoList->GetList()->Model().CollectPaths(settings.photoPaths);
    settings.publishFolder = folder;
    settings.fullScreen = fullScreen;
    settings.autoScale = autoScale;
    settings.interval = interval;
    // The check box says the opposite of the setting: unticked, 0, gives loop 1, and ticked gives
    // 0.
    settings.loop = disableLoop == 0 ? 1 : 0;
    settings.embedded = embedded;
    settings.showInformation = showInfo;
    settings.informationTexts = infoTexts;
}

// Gives an empty string as long as the publish page has not been accepted.
std::string AlbumSheet::GetPublishFolder() const {
    return m_builder ? m_builder->Settings().publishFolder : std::string();
}
