/*
 * Shows a modal template chooser and, after OK, runs the plug-in that belongs to the chosen
 * template's folder. The manager scans the folders once, and the sheet makes one page per scanned
 * folder. Selecting a page in the navigator builds its controls, then moves the one shared preview
 * window into it. A list selection sets the page's template id, which is handed to the context
 * before the plug-in starts, and its movie path, which the preview shows. A plug-in that has run
 * is released by the next run, a clean-up or the end of its page.
 */
#include "templates/wizard/template_manager.h"

#include "model/template_context.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/paths.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdint>

namespace fs = std::filesystem;

// ---- icons

wxBitmap BuiltInTemplateIcon() {
    // A sheet of paper with a folded corner and a few lines, drawn so that no image file is needed.
    const int s = WizardIds::kIconSize;
    wxImage image(s, s);
    image.InitAlpha();
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x) {
            // The sheet covers columns 8 to 39 and rows 4 to 43. Its top right corner is cut along
            // the diagonal from (30, 4) to (39, 13): in row 4 everything right of column 30 goes,
            // in row 13 nothing does.
            const bool paper = x >= 8 && x < 40 && y >= 4 && y < 44 && !(x >= 30 && y < 14 && x - 30 > y - 4);
            const bool edge =
                paper && (x == 8 || x == 39 || y == 4 || y == 43 || (x >= 30 && y < 14 && x - 30 == y - 4));
            // Text lines fall on rows 18, 23, 28, 33 and 38, from column 13 to 34.
            const bool line = paper && x >= 13 && x < 35 && y >= 18 && y < 40 && (y - 18) % 5 == 0;
            if (edge || line)
                image.SetRGB(x, y, 40, 70, 140);
            else if (paper)
                image.SetRGB(x, y, 250, 250, 245);
            image.SetAlpha(x, y, paper ? 255 : 0);
        }
    return wxBitmap(image);
}

wxBitmap LoadTemplateIcon(const fs::path& file) {
    if (file.empty())
        return BuiltInTemplateIcon();
    try {
        const quarnel::DecodedImage decoded = quarnel::DecodeImageFile(file, {false, {}});
        const quarnel::Image& pixels = decoded.First();
        wxImage image(pixels.Width(), pixels.Height());
        image.InitAlpha();
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Width(); ++x) {
                // The pixel holds alpha in its top byte, then red, green and blue: 0x80FF4020 is
                // red 0xFF, green 0x40, blue 0x20 at alpha 0x80.
                const uint32_t argb = pixels.Pixel(x, y);
                image.SetRGB(x, y, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
                image.SetAlpha(x, y, argb >> 24);
            }
        // The navigator's image list is made for squares of this size, so other sizes are
        // stretched to fit, without keeping their proportions.
        if (image.GetWidth() != WizardIds::kIconSize || image.GetHeight() != WizardIds::kIconSize)
            image.Rescale(WizardIds::kIconSize, WizardIds::kIconSize, wxIMAGE_QUALITY_HIGH);
        return wxBitmap(image);
    } catch (const std::exception&) {
        // A failed decode costs only the icon: the page is still added, with the drawn one.
        return BuiltInTemplateIcon();
    }
}

// ---- page

CTemplatePage::CTemplatePage(wxWindow* parent, TemplatePageInfo info, CFlashPlayer* preview)
    : wxPanel(parent, wxID_ANY), m_info(std::move(info)), m_preview(preview) {}

CTemplatePage::~CTemplatePage() {
    m_plugin.Release();
}

void CTemplatePage::InitPage() {
    // The list pointer doubles as the mark that the page is built, so a page shown again keeps its
    // selection and handlers.
    if (m_list)
        return;
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(new wxStaticText(this, wxID_ANY, WizardStrings::kTemplatesLabel), 0, wxBOTTOM, 4);
    m_list = new wxListBox(this, WizardIds::kTemplateList, wxDefaultPosition, FromDIP(wxSize(170, -1)), 0, nullptr,
                           wxLB_SINGLE | wxLB_SORT | wxLB_ALWAYS_SB);
    left->Add(m_list, 1, wxEXPAND);
    columns->Add(left, 0, wxEXPAND | wxRIGHT, 8);

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(new wxStaticText(this, wxID_ANY, WizardStrings::kPreviewLabel), 0, wxBOTTOM, 4);
    m_frame = new wxStaticBox(this, WizardIds::kPreviewFrame, wxString(), wxDefaultPosition, FromDIP(wxSize(340, 250)));
    right->Add(m_frame, 1, wxEXPAND);
    columns->Add(right, 1, wxEXPAND);
    sizer->Add(columns, 1, wxEXPAND | wxALL, 8);

    sizer->Add(new wxStaticText(this, wxID_ANY, WizardStrings::kDescriptionLabel), 0, wxLEFT | wxRIGHT, 8);
    m_description = new wxTextCtrl(this, WizardIds::kDescription, wxString(), wxDefaultPosition,
                                   FromDIP(wxSize(-1, 70)), wxTE_MULTILINE | wxTE_READONLY);
    sizer->Add(m_description, 0, wxEXPAND | wxALL, 8);
    SetSizer(sizer);
    Layout();
    // The preview belongs to no sizer and has to be moved by hand. Layout comes first because the
    // preview copies the rectangle that Layout gives the frame.
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        Layout();
        LayOutPreview();
        event.Skip(false);
    });

    // The list sorts its lines, so a line number says nothing about the position in the entries.
    // The id travels as client data instead, stored in the pointer value itself; nothing is
    // allocated or freed for it.
    for (const TemplateEntry& entry : m_info.entries)
        m_list->Append(wxString::FromUTF8(entry.name), reinterpret_cast<void*>(static_cast<intptr_t>(entry.id)));
    m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelectionChanged(); });
    m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        // As a click on the sheet's OK button.
        if (wxWindow* ok = wxGetTopLevelParent(this)->FindWindow(wxID_OK)) {
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            ok->GetEventHandler()->ProcessEvent(click);
        }
    });
    if (m_list->GetCount() > 0)
        m_list->SetSelection(0);
    // SetSelection sends no event, so the first line is handled by this call. On an empty list it
    // returns at once, leaving the id 0 and the movie path empty.
    OnSelectionChanged();
}

void CTemplatePage::TakePreview() {
    // The frame exists only after InitPage, which therefore has to run before this.
    if (!m_preview || !m_frame)
        return;
    if (!HoldsPreview())
        m_preview->Reparent(this);
    // Over the frame, which was made before it came.
    m_preview->Raise();
    LayOutPreview();
    ShowCurrentMovie();
}

void CTemplatePage::LayOutPreview() {
    if (HoldsPreview() && m_frame)
        m_preview->PlaceInFrame(m_frame->GetRect());
}

void CTemplatePage::ShowCurrentMovie() {
    if (!HoldsPreview())
        return;
    if (m_moviePath.empty()) {
        // A template without a preview shows its empty frame.
        m_preview->Stop();
        m_preview->Hide();
        return;
    }
    m_preview->Show();
    // The comparison uses the shared player's last path, not one remembered by the page, since
    // another page may have loaded its own movie meanwhile. An equal path avoids loading the same
    // movie again.
    if (m_preview->GetMoviePath() != m_moviePath)
        m_preview->SetMovie(m_moviePath);
}

void CTemplatePage::OnSelectionChanged() {
    const int line = m_list ? m_list->GetSelection() : wxNOT_FOUND;
    if (line == wxNOT_FOUND)
        return;
    const int32_t id = static_cast<int32_t>(reinterpret_cast<intptr_t>(m_list->GetClientData(line)));
    // Choosing the current template again leaves the description and the movie untouched.
    if (id == m_currentId)
        return;
    // An id without an entry changes nothing, so id, description and movie path keep describing
    // the same template.
    const TemplateEntry* entry = FindTemplateEntry(m_info.entries, id);
    if (!entry)
        return;
    m_description->ChangeValue(wxString::FromUTF8(entry->description));
    m_currentId = id;
    m_moviePath = (m_info.folder / entry->path).string();
    ShowCurrentMovie();
}

void CTemplatePage::RunPlugin(CTemplateContext& context, bool editorMode) {
    // The context has to name the template before the plug-in is given it.
    context.SetTemplate(m_info.type, m_currentId);
    fs::path module;
    try {
        module = quarnel::JoinRelative(m_info.folder, m_info.module);
    } catch (const quarnel::PathError&) {
        module = m_info.folder / m_info.module;
    }
    m_plugin.Run(module, m_info.title, context, editorMode);
}

// ---- navigator

CTemplateNavigator::CTemplateNavigator(wxWindow* parent, const wxString& groupCaption)
    : wxListbook(parent, WizardIds::kNavigator, wxDefaultPosition, wxDefaultSize, wxLB_LEFT),
      m_images(new wxImageList(WizardIds::kIconSize, WizardIds::kIconSize, true)) {
    // The book takes ownership of the image list here; m_images is kept only for adding icons
    // later.
    AssignImageList(m_images);
    // One group: the list in report form under a header with the group caption.
    wxListView* list = GetListView();
    const long modes = wxLC_ICON | wxLC_SMALL_ICON | wxLC_LIST | wxLC_REPORT | wxLC_NO_HEADER;
    // The view modes exclude one another, so the old one is cleared before report form is set.
    // Clearing wxLC_NO_HEADER as well lets the caption show.
    list->SetWindowStyleFlag((list->GetWindowStyleFlag() & ~modes) | wxLC_REPORT | wxLC_SINGLE_SEL);
    if (list->GetColumnCount() == 0)
        list->AppendColumn(groupCaption);
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    column.SetText(groupCaption);
    // The caption is set here whether the column was just appended or already there.
    list->SetColumn(0, column);
    list->SetColumnWidth(0, FromDIP(160));
    // Report form draws its icons from the small image list. SetImageList takes no ownership, so
    // the list is still freed once, by the book.
    list->SetImageList(m_images, wxIMAGE_LIST_SMALL);
    Bind(wxEVT_LISTBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        ActivateSelection();
        event.Skip();
    });
}

void CTemplateNavigator::AddTemplatePage(CTemplatePage* page, const wxBitmap& icon) {
    // The returned index ties the icon to the page added next.
    const int image = m_images->Add(icon);
    AddPage(page, wxString::FromUTF8(page->Info().title), false, image);
}

CTemplatePage* CTemplateNavigator::GetTemplatePage(size_t i) const {
    // The cast relies on pages being added through AddTemplatePage alone.
    return i < GetPageCount() ? static_cast<CTemplatePage*>(GetPage(i)) : nullptr;
}

void CTemplateNavigator::ActivateSelection() {
    const int selection = GetSelection();
    // Without pages there is no selection, and the current page stays null.
    if (selection == wxNOT_FOUND)
        return;
    m_current = GetTemplatePage(static_cast<size_t>(selection));
    // The order matters: TakePreview does nothing until InitPage has made the frame, and the movie
    // it shows comes from the selection made there.
    m_current->InitPage();
    m_current->TakePreview();
    GetListView()->Focus(selection);
}

// ---- sheet

CTemplateWizardSheet::CTemplateWizardSheet(const std::vector<TemplatePageInfo>& pages, fs::path wizardFolder)
    : wxDialog(nullptr, wxID_ANY, WizardStrings::kSheetTitle, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_wizardFolder(std::move(wizardFolder)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_navigator = new CTemplateNavigator(this, WizardStrings::kCategory);
    // The player starts now, while the sheet is made and shown; the first page shown takes it into its frame.
    if (!pages.empty()) {
        // Made before the pages, because their constructor takes the pointer. The window is owned
        // by its wx parent, first the sheet and later whichever page holds it, so no page deletes
        // it.
        m_preview = new CFlashPlayer();
        // This is the 340 × 250 frame less 2 pixels on every side, the size it has inside a page
        // whose frame is not stretched.
        m_preview->Create(this, WizardIds::kPreview, wxRect(FromDIP(wxSize(336, 246))));
    }
    for (const TemplatePageInfo& info : pages)
        m_navigator->AddTemplatePage(new CTemplatePage(m_navigator, info, m_preview), LoadTemplateIcon(info.icon));
    sizer->Add(m_navigator, 1, wxEXPAND | wxALL, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_check = new wxCheckBox(this, WizardIds::kStartupCheck, WizardStrings::kShowAtStartup);
    buttons->Add(m_check, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL), 0);
    sizer->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
    SetSizerAndFit(sizer);
    m_check->Bind(wxEVT_CHECKBOX, &CTemplateWizardSheet::OnStartupCheck, this);
}

int CTemplateWizardSheet::ShowModal() {
    // The file is read at each showing, so a change made between two runs appears in the check
    // box.
    m_check->SetValue(ReadAutoShowWizard(m_wizardFolder) != 0);
    // The selected page is made ready before the sheet appears, without waiting for a page change.
    // On a later run this also puts the preview back over its frame.
    m_navigator->ActivateSelection();
    return wxDialog::ShowModal();
}

void CTemplateWizardSheet::OnStartupCheck(wxCommandEvent&) {
    try {
        WriteAutoShowWizard(m_wizardFolder, m_check->GetValue());
    } catch (const std::exception& e) {
        // The exception is caught here so that it does not pass through the event loop; the user
        // sees its text and the sheet stays open.
        quarnel::ShowMessage(e.what(), quarnel::MessageKind::Error);
    }
}

// ---- manager

CTemplateManager::CTemplateManager(const fs::path& wizardFolder)
    : m_sheet(std::make_unique<CTemplateWizardSheet>(ScanTemplateFolders(wizardFolder / kTemplatesFolderName),
                                                     wizardFolder)) {}

CTemplateManager::~CTemplateManager() {
    // The pages release their plug-ins as they go; the sheet goes at once, never later from the event loop,
    // since this module may be unloaded right after.
    m_sheet.reset();
}

int CTemplateManager::Run(CTemplateContext* context, bool editorMode) {
    // The previous plug-in stays loaded after Run returns, so it is released here, before the user
    // can choose again.
    CleanUp();
    m_context = context;
    m_editorMode = editorMode;
    if (m_sheet->ShowModal() != wxID_OK)
        return -1;
    // With no page or a null context nothing is run, yet the result is still 0: it reports OK, not
    // that a plug-in ran.
    if (CTemplatePage* page = m_sheet->GetCurrentPage(); page && m_context)
        page->RunPlugin(*m_context, m_editorMode);
    return 0;
}

void CTemplateManager::CleanUp() {
    // Which page ran last is not recorded, so all of them are asked, including pages whose plug-in
    // was never loaded.
    for (size_t i = 0; i < m_sheet->GetNavigator()->GetPageCount(); ++i)
        m_sheet->GetNavigator()->GetTemplatePage(i)->ReleasePlugin();
}
