/*
 * Runs the banner wizard and carries its answers back to the builder's settings.
 * CBannerBuilder::RunWizard fills the `rules` of the pages, takes out the text pages the style
 * does not need and opens the sheet modally; after Finish the same `rules` go to
 * ApplyWizardResult. A page is a layer of controls over its `rules`: MembersToControls and
 * ControlsToMembers copy between the two, and OnWizardNext passes the input on to the rules. The
 * page order is kept by the sheet, and the pages ask it for their neighbours. The rules have to be
 * filled before RunSheet, because InitPage reads them.
 */
#include "templates/banner/plugin/banner_sheet.h"

#include "templates/banner/banner_builder.h"
#include "templates/banner/banner_strings.h"

#include "platform/message_sink.h"
#include "platform/numbers.h"
#include "platform/paths.h"
#include "platform/picker_answers.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>
#include <string>

namespace Ids = BannerWizardIds;
namespace Text = BannerStrings;

namespace {

// Bytes that are not valid UTF-8 give an empty string.
wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text);
}

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

wxString Number(int32_t value) {
    return wxString::Format("%d", int(value));
}

// An edit's text read as a dialog reads an unsigned number: its leading digits, 0 for none.
uint64_t UnsignedOf(const wxTextCtrl* edit) {
    // A negative number is raised to 0 before the cast, which would otherwise wrap it to a huge
    // unsigned value.
    return uint64_t(std::max<long long>(quarnel::LeadingInteger(Utf8(edit->GetValue())), 0));
}

} // namespace

// ---- the pages' common part

BannerPageBase::BannerPageBase(CPropSheet* sheet, int widthDu, int heightDu)
    : TemplateWizardPage(sheet, wxSize(widthDu, heightDu)), m_sheet(sheet) {}

// Looked up at each call rather than stored, so KeepTextPages can still change the order after the
// pages are built.
wxWizardPage* BannerPageBase::GetPrev() const {
    return m_sheet->Neighbour(this, -1);
}

wxWizardPage* BannerPageBase::GetNext() const {
    return m_sheet->Neighbour(this, 1);
}

// ---- background and size

CProp1::CProp1(CPropSheet* sheet) : BannerPageBase(sheet, 304, 132) {
    new wxStaticBox(this, Ids::kBackgroundGroup, "Select Background", At(7, 8), Size(289, 59));
    auto* nameLabel = new wxStaticText(this, Ids::kFileNameLabel, "&File Name:", At(20, 24), Size(41, 10));
    m_fileName = new wxTextCtrl(this, Ids::kFileName, wxEmptyString, At(62, 22), Size(164, 16));
    auto* browse = new wxButton(this, Ids::kBrowse, "Br&owse...", At(234, 22), Size(53, 17));
    auto* positionLabel = new wxStaticText(this, Ids::kPositionLabel, "&Position:", At(20, 47), Size(36, 11));
    // The box stays editable, so its value may be a text that is not in the list.
    m_position = new wxComboBox(this, Ids::kPosition, wxEmptyString, At(62, 45), Size(76, 14), 0, nullptr,
                                wxCB_DROPDOWN | wxCB_SORT);
    // Drawn where the background controls are when the style keeps its own picture.
    m_ownBackground = new wxStaticText(this, wxID_ANY, Text::kOwnBackground, At(12, 32), Size(279, 10),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    m_ownBackground->Hide();
    // Shown or hidden together by ShowBackgroundChoice. The group box is not among them, as it
    // frames the own-background note too.
    m_choiceControls = {nameLabel, positionLabel, m_fileName, m_position, browse};

    new wxStaticBox(this, wxID_ANY, "Banner Size", At(7, 73), Size(289, 51));
    new wxStaticText(this, wxID_ANY, "&Width:", At(20, 90), Size(30, 8));
    // Each edit clones the validator, so one local object serves both.
    const wxTextValidator digits(wxFILTER_DIGITS);
    m_width = new wxTextCtrl(this, Ids::kWidth, wxEmptyString, At(56, 87), Size(52, 15), 0, digits);
    // At their own best size: the toolkit's up-down control needs more room than the template's.
    m_widthSpin = new wxSpinButton(this, Ids::kWidthSpin, At(111, 87), wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    new wxStaticText(this, wxID_ANY, "&Height:", At(166, 90), Size(30, 8));
    m_height = new wxTextCtrl(this, Ids::kHeight, wxEmptyString, At(199, 87), Size(52, 15), 0, digits);
    m_heightSpin = new wxSpinButton(this, Ids::kHeightSpin, At(254, 87), wxDefaultSize, wxSP_VERTICAL | wxSP_ARROW_KEYS);
    m_keepRatio = new wxCheckBox(this, Ids::kKeepRatio, "Maintain the original photo aspect ratio", At(20, 108),
                                 Size(253, 10));

    browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    // SetValue and typing raise wxEVT_TEXT while ChangeValue does not; the handlers below rely on
    // that difference.
    m_width->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnWidthChanged(); });
    m_height->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { OnHeightChanged(); });
    m_keepRatio->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnKeepRatio(); });
    // Each up-down control sets the number of the edit before it, as if typed there.
    m_widthSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { m_width->SetValue(Number(event.GetPosition())); });
    // SetValue is needed here: its text event runs OnHeightChanged, so the arrows keep the ratio
    // just as typing does.
    m_heightSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent& event) { m_height->SetValue(Number(event.GetPosition())); });
}

void CProp1::InitPage() {
    // The ranges come first, since MembersToControls sets the arrows' positions within them.
    for (wxSpinButton* spin : {m_widthSpin, m_heightSpin})
        spin->SetRange(BannerBackgroundPage::kMinSize, BannerBackgroundPage::kMaxSize);
    // The starting size is noted before the user can edit it; OnKeepRatio puts it back.
    rules.referenceWidth = rules.width;
    rules.referenceHeight = rules.height;
    m_position->Clear();
    for (const char* position : {Text::kCenter, Text::kStretch, Text::kTiled})
        m_position->Append(position);
    // The box sorts its entries, so index 0 is the first by name, not necessarily the first
    // appended.
    m_position->SetSelection(0);
    // Read back so that MembersToControls below writes this same choice instead of an older value.
    rules.position = Utf8(m_position->GetValue());
    ShowBackgroundChoice();
    MembersToControls();
}

void CProp1::ShowBackgroundChoice() {
    for (wxWindow* control : m_choiceControls)
        control->Show(rules.backgroundChoice);
    m_ownBackground->Show(!rules.backgroundChoice);
}

// The sizes are written without a text event; otherwise SizeChanged would run while the page is
// still being filled.
void CProp1::MembersToControls() {
    m_fileName->ChangeValue(Wx(rules.editText));
    m_position->SetValue(Wx(rules.position));
    m_width->ChangeValue(Number(rules.width));
    m_height->ChangeValue(Number(rules.height));
    // Only the arrows are clamped: a starting width above kMaxSize still appears unchanged in the
    // edit, while the arrows stand at kMaxSize.
    m_widthSpin->SetValue(std::clamp(rules.width, BannerBackgroundPage::kMinSize, BannerBackgroundPage::kMaxSize));
    m_heightSpin->SetValue(std::clamp(rules.height, BannerBackgroundPage::kMinSize, BannerBackgroundPage::kMaxSize));
}

// Width and height are left out on purpose of this copy: OnWizardNext hands their text to
// rules.Next directly.
void CProp1::ControlsToMembers() {
    rules.editText = Utf8(m_fileName->GetValue());
    rules.position = Utf8(m_position->GetValue());
}

void CProp1::OnBrowse() {
    // Brings the rules up to date with what was typed before Browsed works on them.
    ControlsToMembers();
    quarnel::PickerRequest request;
    request.kind = quarnel::PickerRequest::Kind::OpenFiles;
    request.filter = Text::kImageFilter;
    std::string chosen;
    // An answer supplied in advance, as the tests do, takes the place of the file dialog. An empty
    // list counts as a cancelled dialog and leaves the edit as it was.
    if (std::optional<std::vector<std::string>> answered = quarnel::AnswerPicker(request)) {
        if (answered->empty())
            return;
        chosen = answered->front();
    } else {
        wxFileDialog dialog(this, wxFileSelectorPromptStr, wxEmptyString, wxEmptyString, Text::kImageFilter,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() != wxID_OK)
            return;
        chosen = Utf8(dialog.GetPath());
    }
    rules.Browsed(chosen);
    m_fileName->ChangeValue(Wx(rules.editText));
}

// Runs at each change of an edit, so half-typed numbers pass through: typing 234 arrives as 2, 23
// and 234. With the ratio kept and a starting size of 468 × 60, the last one sets the height to
// 30.
void CProp1::SizeChanged(wxTextCtrl* typed, wxTextCtrl* other, bool widthTyped) {
    const uint64_t value = UnsignedOf(typed);
    // The range is tested on the 64-bit value, so the cast to int cannot cut off a long number.
    // Outside the range the arrows keep their last position.
    if (value >= uint64_t(BannerBackgroundPage::kMinSize) && value <= uint64_t(BannerBackgroundPage::kMaxSize))
        (widthTyped ? m_widthSpin : m_heightSpin)->SetValue(int(value));
    if (!m_keepRatio->GetValue())
        return;
    // Written without a change event, so that the other edit does not answer back.
    other->ChangeValue(Number(rules.OtherSize(value, widthTyped)));
}

void CProp1::OnWidthChanged() {
    SizeChanged(m_width, m_height, true);
}

void CProp1::OnHeightChanged() {
    SizeChanged(m_height, m_width, false);
}

// Checking the box discards typed sizes: after 300 × 60 the edits show the starting 468 × 60
// again. Unchecking it changes nothing.
void CProp1::OnKeepRatio() {
    if (!m_keepRatio->GetValue())
        return;
    m_height->ChangeValue(Number(rules.referenceHeight));
    m_width->ChangeValue(Number(rules.referenceWidth));
}

bool CProp1::OnWizardNext() {
    ControlsToMembers();
    // The sizes go as raw text, and false keeps the wizard on this page, as happens with a width
    // of 2001.
    return rules.Next(rules.editText, Utf8(m_width->GetValue()), Utf8(m_height->GetValue()));
}

// ---- the texts

BannerTextWindow::BannerTextWindow(CPropSheet* sheet, int editId, const char* tip) : BannerPageBase(sheet, 304, 108) {
    new wxStaticText(this, wxID_ANY, "Replace the text in Banner:", At(7, 12), Size(136, 13));
    m_text = new wxTextCtrl(this, editId, wxEmptyString, At(7, 25), Size(289, 15));
    new wxStaticBox(this, wxID_ANY, "Tips", At(7, 53), Size(289, 45));
    new wxTextCtrl(this, Ids::kTip, tip, At(20, 68), Size(264, 23), wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE);
}

void BannerTextWindow::InitPage() {
    MembersToControls();
}

void BannerTextWindow::MembersToControls() {
    m_text->ChangeValue(Wx(rules.text));
}

void BannerTextWindow::ControlsToMembers() {
    rules.text = Utf8(m_text->GetValue());
}

bool BannerTextWindow::OnWizardNext() {
    std::string edit = Utf8(m_text->GetValue());
    // Next takes the edit's text by reference and may change it even when it refuses. "  Warm
    // coats " is refused once and put back as "Warm coats", which passes on the next try.
    const bool passed = rules.Next(edit);
    // The check may have cleared the edit or put the trimmed text back.
    if (Wx(edit) != m_text->GetValue())
        m_text->ChangeValue(Wx(edit));
    return passed;
}

// The class numbers do not follow the page order: the first, second and third texts are CProp2,
// CProp4 and CProp5, while CProp3 is the link page that comes last.
CProp2::CProp2(CPropSheet* sheet) : BannerTextWindow(sheet, Ids::kFirstText, Text::kFirstTextTip) {}
CProp4::CProp4(CPropSheet* sheet) : BannerTextWindow(sheet, Ids::kSecondText, Text::kSecondTextTip) {}
CProp5::CProp5(CPropSheet* sheet) : BannerTextWindow(sheet, Ids::kThirdText, Text::kThirdTextTip) {}

// ---- the link

CProp3::CProp3(CPropSheet* sheet) : BannerPageBase(sheet, 304, 83) {
    new wxStaticText(this, wxID_ANY, "&Link To:", At(7, 11), Size(48, 12));
    // The remembered URLs come sorted from the page's rules, in the order its search goes through them.
    m_url = new wxComboBox(this, Ids::kUrl, wxEmptyString, At(7, 25), Size(289, 14), 0, nullptr, wxCB_DROPDOWN);
    new wxStaticText(this, wxID_ANY, "&Target:", At(7, 44), Size(50, 10));
    m_target = new wxComboBox(this, Ids::kTarget, wxEmptyString, At(7, 58), Size(94, 14), 0, nullptr, wxCB_READONLY);
}

void CProp3::InitPage() {
    // Has to come before the loop, which copies rules.list into the box, and needs urlFilePath to
    // be set already.
    rules.Start();
    m_url->Clear();
    for (const std::string& url : rules.list)
        m_url->Append(Wx(url));
    m_target->Clear();
    for (const char* target : Text::kTargets)
        m_target->Append(target);
    m_target->SetSelection(0);
    rules.target = Text::kTargets[0];
    MembersToControls();
}

void CProp3::MembersToControls() {
    m_url->ChangeValue(Wx(rules.urlText));
    m_target->SetStringSelection(Wx(rules.target));
}

void CProp3::ControlsToMembers() {
    rules.urlText = Utf8(m_url->GetValue());
    rules.target = Utf8(m_target->GetStringSelection());
}

// The link page refuses nothing, so Finish goes through whatever was typed.
bool CProp3::OnWizardNext() {
    ControlsToMembers();
    rules.Finish(rules.urlText, rules.target);
    if (rules.chosenIndex < 0)
        m_url->Append(Wx(rules.urlText));
    return true;
}

// ---- the sheet

CPropSheet::CPropSheet() : wxWizard(nullptr, wxID_ANY, Text::kSheetCaption) {
    // The pages are children of the wizard, which destroys them, so these pointers hold as long as
    // the sheet does.
    prop1 = new CProp1(this);
    prop2 = new CProp2(this);
    prop3 = new CProp3(this);
    prop4 = new CProp4(this);
    prop5 = new CProp5(this);
    // The order the user sees: background and size, the three texts, the link.
    m_order = {prop1, prop2, prop4, prop5, prop3};
    // Adding each page makes the page area large enough for the biggest of them.
    for (BannerPageBase* page : m_order)
        GetPageAreaSizer()->Add(page);
    Bind(wxEVT_WIZARD_CANCEL, [this](wxWizardEvent& event) {
        if (!ConfirmQuit(GetCurrentPage()))
            event.Veto();
    });
}

// Works from the last text page down: a count of 1 removes prop5, then prop4, and leaves
// background, first text and link. Removed pages still exist and keep their rules; they just
// cannot be reached. It expects the three text pages to be in the order still, so call it once per
// sheet.
void CPropSheet::KeepTextPages(int count) {
    const BannerPageBase* texts[] = {prop2, prop4, prop5};
    for (int k = 2; k >= std::clamp(count, 0, 3); --k)
        m_order.erase(std::find(m_order.begin(), m_order.end(), texts[k]));
}

// Null tells the wizard that there is no page on that side, which disables Back or turns Next into
// Finish. Stepping by -1 from the first page gives index -1 and so null; a page taken out of the
// order gets null as well.
wxWizardPage* CPropSheet::Neighbour(const wxWizardPage* page, int step) const {
    const auto at = std::find(m_order.begin(), m_order.end(), page);
    if (at == m_order.end())
        return nullptr;
    const auto index = (at - m_order.begin()) + step;
    return index >= 0 && index < std::ssize(m_order) ? m_order[size_t(index)] : nullptr;
}

bool CPropSheet::ConfirmQuit(wxWindow*) {
    return quarnel::ShowMessage(Text::kConfirmQuit, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel,
                                Text::kCaption) == quarnel::MessageAnswer::Ok;
}

bool CPropSheet::RunSheet() {
    // The casts give the list one element type. Pages taken out of the order are initialised too.
    for (BannerPageBase* page : {static_cast<BannerPageBase*>(prop1), static_cast<BannerPageBase*>(prop2),
                                 static_cast<BannerPageBase*>(prop3), static_cast<BannerPageBase*>(prop4),
                                 static_cast<BannerPageBase*>(prop5)})
        page->InitPage();
    return RunWizard(prop1);
}

// ---- the builder's wizard step

int CBannerBuilder::RunWizard() {
    // A copy of the user's own: the plug-in's folder may not be written to.
    m_settings.urlFilePath = quarnel::ConfigFolder() / "Templates" / "Banner" / Text::kUrlFile;
    CPropSheet sheet;
    sheet.prop1->rules.Start(m_settings.backgroundFileName, m_settings.backgroundPath, m_settings.width,
                             m_settings.height);
    sheet.prop1->rules.backgroundChoice = ShowsBackgroundChoice(m_settings.templateId);
    sheet.prop3->rules.urlFilePath = m_settings.urlFilePath.string();
    const int textPages = TextPageCount(m_settings.textCount);
    BannerTextWindow* texts[] = {sheet.prop2, sheet.prop4, sheet.prop5};
    // Just the pages that stay are filled, and this must precede RunSheet, whose InitPage calls
    // copy the texts into the edits.
    for (int k = 0; k < textPages; ++k) {
        texts[k]->rules.text = m_settings.texts[size_t(k)];
        texts[k]->rules.templateId = m_settings.templateId;
        texts[k]->rules.limit = m_settings.textLimits[size_t(k)];
    }
    sheet.KeepTextPages(textPages);
    // After Cancel the page results are not applied to the settings.
    if (!sheet.RunSheet())
        return 0;
    // The three text rules are passed whatever the style uses; textPages says how many of them
    // count.
    ApplyWizardResult(m_settings, sheet.prop1->rules, {&texts[0]->rules, &texts[1]->rules, &texts[2]->rules},
                      textPages, sheet.prop3->rules);
    return 1;
}
