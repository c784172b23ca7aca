/*
 * Builds and runs the three-page slide-show wizard: choosing photos, setting the movie's size and
 * playback with a live preview, and choosing where to publish. The photo page's Next hands the
 * paths to the property page, whose rules object takes the photo sizes and holds the accepted
 * numbers. Finish copies the choices of all three pages into a fresh builder, which the caller
 * fetches from the sheet. The pages find one another through the sheet by index, 0 to 2. The
 * product name must be set before the sheet runs, because the default publish folder is worked out
 * from it at the start of the run.
 */
#include "templates/lumiroll/plugin/slide_sheet.h"

#include "templates/lumiroll/lumiroll_builder.h"
#include "templates/lumiroll/lumiroll_strings.h"
#include "templates/lumiroll/plugin/color_palette_button.h"

#include "templates/photo_list_ctrl/photo_list_ctrl.h"
#include "templates/common/photo_pages.h"
#include "templates/wizard_pages/wizard_pickers.h"

#include "platform/folders.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbmp.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <charconv>

namespace lumiroll {

namespace Text = LumirollStrings;

namespace {

constexpr int kPageWidth = 356; // dialog units
constexpr int kPageHeight = 211;

quarnel::MessageAnswer Ask(const std::string& text, quarnel::MessageKind kind,
                           quarnel::MessageButtons buttons = quarnel::MessageButtons::Ok) {
    return quarnel::ShowMessage(text, kind, buttons, Text::kTitle);
}

wxString Wx(const std::string& text) {
    // FromUTF8 gives an empty string when the bytes are not valid UTF-8, so such text shows as
    // nothing.
    return wxString::FromUTF8(text);
}

// A photo as a wx picture; invalid when it does not decode.
wxImage LoadPhoto(const std::string& path) {
    try {
        // The picture is held by value, because the decoded file it comes from is a temporary that
        // ends with this statement.
        const quarnel::Image photo = quarnel::DecodeImageFile(path, {false, {}}).First();
        wxImage image(photo.Width(), photo.Height());
        for (int y = 0; y < photo.Height(); ++y)
            for (int x = 0; x < photo.Width(); ++x) {
                // Red is in bits 16 to 23 and blue in the lowest byte: 0xFF336699 gives red 0x33,
                // green 0x66 and blue 0x99. The top byte is dropped, so the preview photo has no
                // transparency.
                const uint32_t argb = photo.Pixel(x, y);
                image.SetRGB(x, y, uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb));
            }
        return image;
    } catch (const std::exception&) {
        return wxImage();
    }
}

// Decodes the file to learn its width and height. A file that fails gives {0, 0} instead of an
// exception, so the caller's list of sizes keeps one entry per photo.
std::pair<int, int> PhotoSize(const std::string& path) {
    try {
        const quarnel::DecodedImage image = quarnel::DecodeImageFile(path, {false, {}});
        return {image.First().Width(), image.First().Height()};
    } catch (const std::exception&) {
        return {0, 0};
    }
}

} // namespace

// ---- the pages' common part

SlidePage::SlidePage(SlideSheet* sheet, int index, const wxSize& sizeDu)
    : TemplateWizardPage(sheet, sizeDu), m_sheet(sheet), m_index(index) {}

// On the first page this asks for index -1 and gets null, which tells wxWizard that there is no
// way back.
wxWizardPage* SlidePage::GetPrev() const {
    return m_sheet->PageAt(m_index - 1);
}

// On the last page this asks for index 3 and gets null, which makes wxWizard end there and label
// the button Finish.
wxWizardPage* SlidePage::GetNext() const {
    return m_sheet->PageAt(m_index + 1);
}

// ---- the photo page

PhotoList::PhotoList(SlideSheet* sheet) : SlidePage(sheet, 0, wxSize(kPageWidth, kPageHeight)) {
    SetLabel("Add Photos");
    m_list = new CPhotoListCtrl(this, Ids::kPhotoList, At(7, 7), Size(283, 197), Text::kTitle);
    m_add = new wxButton(this, Ids::kAddPhoto, "&Add Photo", At(297, 22), Size(54, 14));
    m_delete = new wxButton(this, Ids::kDeletePhoto, "&Delete Photo", At(297, 44), Size(54, 14));
    m_deleteAll = new wxButton(this, Ids::kDeleteAll, "De&lete All", At(297, 66), Size(54, 14));
    m_up = new wxButton(this, Ids::kMoveUp, "Move &Up", At(297, 97), Size(54, 14));
    m_down = new wxButton(this, Ids::kMoveDown, "Move Do&wn", At(297, 120), Size(54, 14));
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddPhoto(); });
    // The order matters here and in the move handlers: the model changes first, then the list is
    // told, then the buttons are worked out from the new count and selection.
    m_delete->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_list->Model().DeleteSelected();
        m_list->ItemsChanged();
        UpdateButtons();
    });
    m_deleteAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDeleteAll(); });
    m_up->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_list->Model().MoveSelectedUp();
        m_list->ItemsChanged();
        UpdateButtons();
    });
    m_down->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_list->Model().MoveSelectedDown();
        m_list->ItemsChanged();
        UpdateButtons();
    });
    // A click can change the selection, on which the Delete and Move buttons depend.
    m_list->onClick = [this](int, bool) { UpdateButtons(); };
    m_list->onInfoTip = [this](int item) {
        return CutToCharacters(m_list->Model().GetPhotoInfo(item), Ids::kInfoTipLength);
    };
    // Comes last because UpdateButtons uses the list and four of the buttons. Called from a
    // constructor, it runs this class's own InitPage.
    InitPage();
}

void PhotoList::InitPage() {
    UpdateButtons();
}

// Enables the buttons from the number of photos and the selected indices, and repaints the list.
// It must follow whatever changes either of them, or the buttons keep their old state.
void PhotoList::UpdateButtons() {
    const CPhotoListModel& model = m_list->Model();
    const PhotoButtons buttons = PhotoPageButtons(model.Count(), model.SelectedIndices());
    m_delete->Enable(buttons.remove);
    m_deleteAll->Enable(buttons.removeAll);
    m_up->Enable(buttons.up);
    m_down->Enable(buttons.down);
    m_list->Refresh();
}

void PhotoList::OnAddPhoto() {
    const std::vector<std::string> paths = ChoosePhotoFiles(this, Text::kPhotoFilter);
    if (!paths.empty()) {
        m_list->InsertPhotos(paths);
        // Scrolls to the last row; indices start at 0, so with five photos in the list that is row
        // 4.
        m_list->EnsureVisible(m_list->Model().Count() - 1, false);
    }
    UpdateButtons();
}

void PhotoList::OnDeleteAll() {
    if (Ask(Text::kDeleteAll, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel) ==
        quarnel::MessageAnswer::Ok) {
        // Deletes by listing every index, so three photos give 0, 1, 2, whatever is selected at
        // the time.
        std::vector<int> all(size_t(m_list->Model().Count()));
        for (size_t k = 0; k < all.size(); ++k)
            all[k] = int(k);
        m_list->Model().DeleteItems(all);
        m_list->ItemsChanged();
    }
    UpdateButtons();
}

bool PhotoList::OnWizardNext() {
    // The later pages need at least one photo, so Next is refused while the list is empty.
    if (m_list->Model().Count() == 0) {
        Ask(Text::kNoPhoto, quarnel::MessageKind::Info);
        return false;
    }
    // The user can go back and press Next again, so paths from the earlier pass are dropped first.
    m_sheet->photoPaths.clear();
    m_list->Model().CollectPaths(m_sheet->photoPaths);
    // Runs at every Next of this page, so the photo sizes are applied afresh even when the list
    // has not changed.
    m_sheet->GetProperty()->SetPhotos(m_sheet->photoPaths);
    return true;
}

// ---- the property page

int Property::NumberBox::Read() const {
    // Gives -1 for anything that is not wholly a number that fits an int; the rule checks get that
    // -1 as the value. Leading spaces are skipped by hand because from_chars does not skip them. "
    // 12" gives 12, while "12 ", "12a" and an empty box give -1, as does a number too large for
    // int. A minus sign is read, so "-5" gives -5.
    const std::string text = edit->GetValue().utf8_string();
    int value = -1;
    const char* begin = text.data();
    while (begin < text.data() + text.size() && *begin == ' ')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : -1;
}

// Sets both halves together. ChangeValue, unlike SetValue on a text control, sends no text event.
void Property::NumberBox::Show(int value) const {
    spin->SetValue(value);
    edit->ChangeValue(std::to_string(value));
}

Property::NumberBox Property::MakeNumberBox(int editId, int spinId, const wxPoint& at, int low, int high) {
    NumberBox box;
    box.edit = new wxTextCtrl(this, editId, wxEmptyString, at, Size(30, 12));
    // The toolkit's up-down takes the room it needs.
    box.spin = new wxSpinButton(this, spinId, wxPoint(box.edit->GetRect().GetRight() + 1, at.y), wxDefaultSize,
                                wxSP_VERTICAL | wxSP_ARROW_KEYS);

    box.spin->SetRange(low, high);
    // The edit's pointer is copied into the handler because box is a local that is returned by
    // value; a reference to it would dangle. The arrows update the text, but typed text reaches
    // the up-down only when a check accepts it.
    box.spin->Bind(wxEVT_SPIN, [edit = box.edit](wxSpinEvent& event) {
        edit->ChangeValue(std::to_string(event.GetPosition()));
    });
    return box;
}

void Property::WhenFocusLeaves(const NumberBox& box, void (Property::*check)()) {
    // The check runs once the focus has moved, and not for the focus change its own message box causes.
    box.edit->Bind(wxEVT_KILL_FOCUS, [this, check](wxFocusEvent& event) {
        // The native edit control needs to see the focus change too, so the event is passed on.
        event.Skip();
        if (m_checksEnabled)
            CallAfter([this, check] {
                // The flag is tested again because the queued call may run later, inside the event
                // loop of a message box that Refuse or OnWizardNext opened with the checks off.
                if (m_checksEnabled)
                    (this->*check)();
            });
    });
}

Property::Property(SlideSheet* sheet) : SlidePage(sheet, 1, wxSize(kPageWidth, kPageHeight)) {
    SetLabel("Slide Property");
    // The dialog's layout, widened where the toolkit's up-downs need more room than its 11 units.
    auto* movieBox = new wxStaticBox(this, wxID_ANY, "Movie", At(7, 6), Size(205, 90));
    new wxStaticText(this, wxID_ANY, "&Width :", At(11, 22), Size(35, 8));
    // The upper limits 1024 here and 768 for the height hold until InitPage replaces them with
    // those of the rules. The margin and interval ranges stay as given here.
    m_width = MakeNumberBox(Ids::kWidth, Ids::kWidthSpin, At(47, 22), 1, 1024);
    // The up-downs have the toolkit's own width, so the second column starts from the real right
    // edge of the first one and not from a fixed position.
    const int marginX = m_width.spin->GetRect().GetRight() + Size(4, 0).x;
    new wxStaticText(this, wxID_ANY, "Margins(&H):", wxPoint(marginX, At(0, 24).y), Size(48, 8));
    const int marginEditX = marginX + Size(50, 0).x;
    m_hMargin = MakeNumberBox(Ids::kHMargin, Ids::kHMarginSpin, wxPoint(marginEditX, At(0, 22).y), 0, 100);
    new wxStaticText(this, wxID_ANY, "H&eight:", At(11, 40), Size(35, 8));
    m_height = MakeNumberBox(Ids::kHeight, Ids::kHeightSpin, At(47, 40), 1, 768);
    new wxStaticText(this, wxID_ANY, "Margins(&V):", wxPoint(marginX, At(0, 42).y), Size(48, 8));
    m_vMargin = MakeNumberBox(Ids::kVMargin, Ids::kVMarginSpin, wxPoint(marginEditX, At(0, 40).y), 0, 100);
    // The right edge of the margin boxes sets the width of both group boxes and the left edge of
    // the preview.
    const int groupRight = m_hMargin.spin->GetRect().GetRight() + Size(4, 0).x;
    movieBox->SetSize(groupRight - movieBox->GetPosition().x, movieBox->GetSize().y);
    new wxStaticText(this, wxID_ANY, "Background &Color:", At(11, 59), Size(72, 8));
    m_colour = new CColorPaletteButton(this, Ids::kColour, At(85, 59), Size(11, 12));
    new wxStaticText(this, wxID_ANY, "&Button position:", At(11, 75), Size(66, 10));
    // The order is part of the data: the selected index is passed to the builder as the button
    // position, so Bottom is 0, Left 1, Right 2 and Top 3.
    const wxString positions[] = {"Bottom", "Left", "Right", "Top"};
    m_position = new wxChoice(this, Ids::kPosition, At(86, 75), Size(54, 12), 4, positions);
    new wxStaticBox(this, wxID_ANY, "Play control", At(6, 102), wxSize(groupRight - At(6, 0).x, Size(0, 88).y));
    new wxStaticText(this, wxID_ANY, "Interval &time(s):", At(11, 119), Size(72, 12));
    m_interval = MakeNumberBox(Ids::kInterval, Ids::kIntervalSpin, At(91, 119), 1, 10);
    m_fullScreen = new wxCheckBox(this, Ids::kFullScreen, "Set the Flash Player to &Full-screen mode", At(11, 136),
                                  Size(151, 14));
    m_nextOnClick =
        new wxCheckBox(this, Ids::kNextOnClick, "Show next photo after &mouse clicking", At(11, 152), Size(170, 14));
    m_autoPlay = new wxCheckBox(this, Ids::kAutoPlay, "&Auto play Slide Show at startup", At(11, 168), Size(151, 14));
    const int previewX = groupRight + Size(4, 0).x;
    new wxStaticBox(this, wxID_ANY, "Preview", wxPoint(previewX, At(0, 6).y), wxSize(Size(133, 0).x, Size(0, 186).y));
    // The size is in pixels, not dialog units, and must match PreviewSize(), which gives the side
    // of the bitmap drawn into it.
    m_preview = new wxStaticBitmap(this, Ids::kPreview, wxNullBitmap, wxPoint(previewX + Size(15, 0).x, At(0, 25).y),
                                   wxSize(150, 150));
    m_previewNext = new wxButton(this, Ids::kPreviewNext, "&Preview next picture",
                                 wxPoint(previewX + Size(19, 0).x, m_preview->GetRect().GetBottom() + 8), Size(91, 13));

    // The three handlers flip 0 and 1 and do not read the box, so member and box must start equal.
    // MembersToControls sees to that, and SetValue on a check box sends no event that would flip
    // the member again.
    m_fullScreen->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { fullScreen = 1 - fullScreen; });
    m_nextOnClick->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { nextOnClick = 1 - nextOnClick; });
    m_autoPlay->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { autoPlay = 1 - autoPlay; });
    WhenFocusLeaves(m_width, &Property::OnWidthKillFocus);
    WhenFocusLeaves(m_height, &Property::OnHeightKillFocus);
    WhenFocusLeaves(m_hMargin, &Property::OnHMarginKillFocus);
    WhenFocusLeaves(m_vMargin, &Property::OnVMarginKillFocus);
    WhenFocusLeaves(m_interval, &Property::OnIntervalKillFocus);
    m_previewNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PreviewNext(); });
    // The colour button tells of a new colour as a click of its id.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        if (event.GetId() == Ids::kColour)
            DrawPreview();
        else
            event.Skip();
    });
    // Alt+C opens the palette as a press on the colour button would; the key goes no further.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // The modifiers must be exactly Alt, so Alt+Shift+C and Ctrl+Alt+C are passed on.
        if (event.GetModifiers() == wxMOD_ALT && (event.GetKeyCode() == 'C' || event.GetKeyCode() == 'c'))
            m_colour->PressFromKeyboard();
        else
            event.Skip();
    });
    // The page starts the first time the wizard reaches it.
    Bind(wxEVT_WIZARD_PAGE_SHOWN, [this](wxWizardEvent& event) {
        // Later visits skip InitPage, which would set the colour back to black and the button
        // position back to Bottom.
        if (!initialised)
            InitPage();
        event.Skip();
    });
}

// The first call comes before the page has been shown, so it fills only the photo list and the
// rules, and InitPage fills the controls. Later calls refresh the controls here, dropping the size
// and margins entered before.
void Property::SetPhotos(const std::vector<std::string>& photos) {
    m_photos = photos;
    std::vector<std::pair<int, int>> sizes;
    for (const std::string& path : photos)
        sizes.push_back(PhotoSize(path));
    rules.ApplyPhotoSizes(sizes);
    if (initialised) {
        m_hMargin.Show(0);
        m_vMargin.Show(0);
        m_width.Show(rules.width);
        m_height.Show(rules.height);
        m_interval.spin->SetValue(2);
        m_interval.edit->ChangeValue("2");
        // Must follow the Show calls, because the preview takes its numbers from the up-downs.
        DrawPreview();
    }
}

void Property::InitPage() {
    initialised = true;
    const wxRect screen = wxDisplay(0u).GetGeometry();
    rules.SetLargestAllowed(screen.GetWidth(), screen.GetHeight());
    rules.Initialize();
    // The ranges are widened or narrowed before MembersToControls puts values in, so that the
    // up-downs take them under the real limits.
    m_width.spin->SetRange(1, rules.largestAllowedWidth);
    m_height.spin->SetRange(1, rules.largestAllowedHeight);
    m_position->SetSelection(0);
    m_colour->SetColor(0x000000);
    m_colour->SetTextWindow(m_colour);
    MembersToControls();
    DrawPreview();
    // Turned on last, so no focus check can run against boxes that are still being filled.
    m_checksEnabled = true;
}

void Property::MembersToControls() {
    m_width.Show(rules.width);
    m_height.Show(rules.height);
    m_interval.Show(rules.interval);
    m_hMargin.Show(rules.hMargin);
    m_vMargin.Show(rules.vMargin);
    m_fullScreen->SetValue(fullScreen != 0);
    m_nextOnClick->SetValue(nextOnClick != 0);
    m_autoPlay->SetValue(autoPlay != 0);
}

// Reads just the three flags. The numbers enter the rules through the focus checks, which can
// refuse them.
void Property::ControlsToMembers() {
    fullScreen = m_fullScreen->GetValue() ? 1 : 0;
    nextOnClick = m_nextOnClick->GetValue() ? 1 : 0;
    autoPlay = m_autoPlay->GetValue() ? 1 : 0;
}

int Property::GetButtonPosition() const {
    // GetSelection gives -1 when nothing is chosen; that becomes 0, Bottom.
    return std::max(0, m_position->GetSelection());
}

// Reports a refused number, puts the rules' replacement into its box and brings the user back to
// it with the text selected. The checks are off meanwhile, since both the message box and SetFocus
// move the focus and would otherwise queue further checks.
void Property::Refuse(const NumberBox& box, const PropertyRules::Check& check) {
    m_checksEnabled = false;
    Ask(check.message, quarnel::MessageKind::Info);
    box.Show(check.restore);
    box.edit->SetFocus();
    box.edit->SelectAll();
    box.edit->ShowPosition(0);
    m_checksEnabled = true;
    // OnWizardNext reads this after each check to learn of the refusal, as the handlers return
    // nothing.
    rules.accepted = 0;
}

void Property::OnWidthKillFocus() {
    // The width is read from the text, -1 when unreadable, but the margin from its up-down, which
    // may differ from margin text that is not yet accepted.
    const PropertyRules::Check check = rules.CheckWidth(m_width.Read(), m_hMargin.spin->GetValue());
    if (!check.ok)
        return Refuse(m_width, check);
    // The up-down must take the accepted width before DrawPreview, which reads the up-downs and
    // not the text.
    m_width.spin->SetValue(rules.width);
    DrawPreview();
}

void Property::OnHeightKillFocus() {
    const PropertyRules::Check check = rules.CheckHeight(m_height.Read(), m_vMargin.spin->GetValue());
    if (!check.ok)
        return Refuse(m_height, check);
    m_height.spin->SetValue(rules.height);
    DrawPreview();
}

void Property::OnHMarginKillFocus() {
    const PropertyRules::Check check = rules.CheckHMargin(m_hMargin.Read());
    if (!check.ok)
        return Refuse(m_hMargin, check);
    m_hMargin.spin->SetValue(rules.hMargin);
    // Shows the width as the rules hold it after the margin check, so box and rules agree.
    // OnVMarginKillFocus does the same for the height.
    m_width.Show(rules.width);
    DrawPreview();
}

void Property::OnVMarginKillFocus() {
    const PropertyRules::Check check = rules.CheckVMargin(m_vMargin.Read());
    if (!check.ok)
        return Refuse(m_vMargin, check);
    m_vMargin.spin->SetValue(rules.vMargin);
    m_height.Show(rules.height);
    DrawPreview();
}

void Property::OnIntervalKillFocus() {
    const PropertyRules::Check check = rules.CheckInterval(m_interval.Read());
    if (!check.ok)
        return Refuse(m_interval, check);
    // The interval plays no part in the preview, so nothing is redrawn.
    m_interval.spin->SetValue(rules.interval);
}

bool Property::OnWizardNext() {
    // Runs every check directly, so a number typed just before Next is tested even if its focus
    // check has not run. The flag keeps queued focus checks out while this goes on.
    m_checksEnabled = false;
    bool ok = true;
    for (void (Property::*check)() : {&Property::OnWidthKillFocus, &Property::OnHeightKillFocus,
                                      &Property::OnHMarginKillFocus, &Property::OnVMarginKillFocus,
                                      &Property::OnIntervalKillFocus}) {
        (this->*check)();
        // Stops at the first refusal, so the user gets one message and the focus stays in that
        // box: with a bad width and a bad height, just the width is reported.
        if (!rules.accepted) {
            ok = false;
            break;
        }
    }
    m_checksEnabled = true;
    if (ok)
        MembersToControls();
    return ok;
}

void Property::PreviewNext() {
    if (m_photos.empty())
        return;
    // Wraps round at the end: with three photos, index 1 goes to 2 and index 2 goes back to 0.
    rules.previewIndex = rules.previewIndex + 1 >= int(m_photos.size()) ? 0 : rules.previewIndex + 1;
    DrawPreview();
}

// Draws the movie's box in the background colour with the current photo in it. It also stores
// scale, which CollectSettings later passes to the builder, so it has to run after a change of
// size or margins for more than the picture's sake.
void Property::DrawPreview() {
    const int w = m_width.spin->GetValue(), h = m_height.spin->GetValue();
    scale = rules.PhotoScale(w, h, m_hMargin.spin->GetValue(), m_vMargin.spin->GetValue());
    wxImage photo;
    // The index is checked against the current list, which may have become shorter. Without a
    // readable photo the layout gets size 0 by 0 and the box is drawn alone.
    if (rules.previewIndex >= 0 && rules.previewIndex < int(m_photos.size()))
        photo = LoadPhoto(m_photos[size_t(rules.previewIndex)]);
    const int side = PreviewSize();
    const PreviewLayout layout = LayoutPreview(side, w, h, scale, photo.IsOk() ? photo.GetWidth() : 0,
                                               photo.IsOk() ? photo.GetHeight() : 0);
    wxBitmap bitmap(side, side, 24);
    {
        // The inner block ends the drawing context before the bitmap is used, since a bitmap
        // should not be handed on while it is still selected into a wxMemoryDC.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(wxColour(0xF0, 0xF0, 0xF0)));
        dc.Clear();
        const uint32_t c = m_colour->GetColor();
        dc.SetPen(*wxTRANSPARENT_PEN);
        // Red is in the lowest byte here, the reverse of the photo pixels: 0x336699 gives red
        // 0x99, green 0x66 and blue 0x33.
        dc.SetBrush(wxBrush(wxColour(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16))));
        dc.DrawRectangle(layout.boxX, layout.boxY, layout.boxWidth, layout.boxHeight);
        // wxImage::Scale needs a width and height above zero.
        if (photo.IsOk() && layout.photoWidth > 0 && layout.photoHeight > 0)
            dc.DrawBitmap(wxBitmap(photo.Scale(layout.photoWidth, layout.photoHeight, wxIMAGE_QUALITY_HIGH)),
                          layout.photoX, layout.photoY);
    }
    m_previewBitmap = bitmap;
    m_preview->SetBitmap(bitmap);
    m_preview->Show();
}

// ---- the publish page

ExportProperty::ExportProperty(SlideSheet* sheet) : SlidePage(sheet, 2, wxSize(kPageWidth, kPageHeight)) {
    SetLabel("Slide Wizard");
    new wxStaticBox(this, wxID_ANY, "Publish Directory", At(7, 7), Size(338, 54));
    m_folder = new wxTextCtrl(this, Ids::kFolder, wxEmptyString, At(25, 28), Size(203, 15));
    m_browse = new wxButton(this, Ids::kBrowse, "B&rowse", At(233, 28), Size(40, 15));
    new wxStaticBox(this, wxID_ANY, "Publish Style", At(7, 71), Size(338, 132));
    m_embedded = new wxCheckBox(this, Ids::kEmbedded, "&Embedded Photos", At(17, 86), Size(184, 11));
    auto* note = new wxStaticText(this, wxID_ANY,
                                  "Choose this one,the image will be stored in the swf file.That means the file size "
                                  "will be larger than corresponding external photo.It is convenient for your viewing "
                                  "the slide on local computer or sending it to other via email.",
                                  At(27, 103), Size(310, 34));
    note->Wrap(Size(310, 34).x);
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_embedded->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnEmbedded(); });
}

void ExportProperty::InitPage() {
    const std::filesystem::path documents = quarnel::DocumentsFolder();
    // When there is no documents folder and none can be made, folder keeps the value it had and
    // the page still opens.
    if (!documents.empty() && quarnel::CreateFolderTree(documents.string()))
        folder = DefaultPublishFolder(documents.string(), productName);
    MembersToControls();
}

void ExportProperty::MembersToControls() {
    m_folder->ChangeValue(Wx(folder));
    m_embedded->SetValue(embedded != 0);
    EnableFolder();
}

void ExportProperty::ControlsToMembers() {
    folder = m_folder->GetValue().utf8_string();
    embedded = m_embedded->GetValue() ? 1 : 0;
}

// Embedded photos need no folder of their own, so the folder box and Browse are greyed out while
// that choice is on.
void ExportProperty::EnableFolder() {
    m_folder->Enable(embedded == 0);
    m_browse->Enable(embedded == 0);
}

void ExportProperty::OnEmbedded() {
    // Flips the member in step with the box, which MembersToControls set from it; Finish reads the
    // box itself again.
    embedded = 1 - embedded;
    EnableFolder();
}

void ExportProperty::OnBrowse() {
    // The dialog is given the stored folder; text typed into the box is not stored until Finish.
    // An empty result leaves everything as it was.
    const std::optional<std::string> chosen = ChooseFolder(this, Text::kChooseFolder, folder);
    if (!chosen)
        return;
    folder = *chosen;
    m_folder->ChangeValue(Wx(folder));
}

bool ExportProperty::OnWizardNext() {
    // Must come before CollectSettings, which copies folder and embedded from the members and not
    // from the controls.
    ControlsToMembers();
    m_sheet->CollectSettings();
    // The builder already exists at this point, so having one does not mean that Finish went
    // through. After a refusal the wizard stays open and the next Finish makes a new builder.
    if (!AcceptPublishFolder(folder, embedded != 0)) {
        Ask(Text::kIllegalPath, quarnel::MessageKind::Error);
        return false;
    }
    return true;
}

// ---- the sheet

SlideSheet::SlideSheet() : wxWizard(nullptr, wxID_ANY, Text::kTitle) {
    // The pages are child windows of the wizard, which destroys them; the members are plain
    // pointers that own nothing.
    m_photoList = new PhotoList(this);
    m_property = new Property(this);
    m_exportProperty = new ExportProperty(this);
    // Each page is added to the sizer so that the wizard is made large enough for all of them. The
    // casts give the list one element type.
    for (wxWizardPage* page : {static_cast<wxWizardPage*>(m_photoList), static_cast<wxWizardPage*>(m_property),
                               static_cast<wxWizardPage*>(m_exportProperty)})
        GetPageAreaSizer()->Add(page);
    Bind(wxEVT_WIZARD_CANCEL, [](wxWizardEvent& event) {
        // Without the veto wxWizard would close at once; any answer but Ok keeps it open.
        if (Ask(Text::kQuit, quarnel::MessageKind::Question, quarnel::MessageButtons::OkCancel) !=
            quarnel::MessageAnswer::Ok)
            event.Veto();
    });
    // The screen's size is the largest movie the property page allows.
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // Needed this early because SetPhotos applies the photo sizes before the property page's
    // InitPage has run.
    m_property->rules.SetLargestAllowed(screen.GetWidth(), screen.GetHeight());
}

// Defined here, where CLumirollBuilder is a complete type; the header just declares it, and the
// unique_ptr must be able to delete it.
SlideSheet::~SlideSheet() = default;

SlidePage* SlideSheet::PageAt(int index) const {
    switch (index) {
    case 0:
        return m_photoList;
    case 1:
        return m_property;
    case 2:
        return m_exportProperty;
    default:
        return nullptr;
    }
}

void SlideSheet::SetProductName(const std::string& name) {
    m_exportProperty->SetProductName(name);
}

bool SlideSheet::RunSheet() {
    // The last page is filled before the wizard opens. The photo page was set up in its
    // constructor, and the property page waits for its first showing.
    m_exportProperty->InitPage();
    return RunWizard(m_photoList);
}

void SlideSheet::CollectSettings() {
    // Replacing the builder deletes the earlier one, so a pointer got from GetBuilder before this
    // call is no longer valid.
    m_builder = std::make_unique<CLumirollBuilder>(nullptr);
    LumirollSettings& s = m_builder->Settings();
    m_photoList->GetList()->Model().CollectPaths(s.photos);
    // These are the numbers the checks accepted, not the text in the boxes, so the property page's
    // Next must have succeeded before.
    s.width = m_property->rules.width;
    s.height = m_property->rules.height;
    s.backgroundColour = m_property->GetColourButton()->GetColor();
    s.scale = m_property->scale;
    s.interval = m_property->rules.interval;
    s.fullScreen = m_property->fullScreen;
    s.nextOnClick = m_property->nextOnClick;
    s.autoPlay = m_property->autoPlay;
    s.buttonPosition = m_property->GetButtonPosition();
    s.publishFolder = m_exportProperty->folder;
    s.embedded = m_exportProperty->embedded;
}

// Gives the stored folder even when the photos are embedded.
std::string SlideSheet::GetPublishFolder() const {
    return m_exportProperty->folder;
}

} // namespace lumiroll
