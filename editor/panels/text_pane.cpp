/*
 * Builds the text properties pane as three rows of controls and moves values between them and the
 * core that holds the pane's rules. A user's change arrives as an event; the handler copies the
 * control's value into the core's Controls() and then calls the core, which reads it from there.
 * In the other direction the core's values reach the window through ShowValues and the button
 * setters. Controls are looked up by id in a map that Build fills, so Build must come before
 * everything else. The constructor registers the pane as text pane and palette target, and the
 * destructor puts the earlier ones back.
 */
#include "editor/panels/text_pane.h"

#include "editor/panels/controls/color_button.h"
#include "editor/panels/controls/font_combo.h"
#include "editor/control_kit/number_edit.h"
#include "editor/control_kit/slider_static.h"
#include "editor/shell/embed_font_pane.h"
#include "editor/shell/main_frame_tables.h"
#include "platform/text.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/weakref.h>

using namespace TextPane;

namespace {

// The pane constructed last, or null once that one is destroyed.
CProperties3* s_pane = nullptr;

// The palette is a child window of the pane that first opened it and is destroyed with that pane.
// The weak reference then turns null by itself, so the next opening makes a new palette instead of
// using a dead one.
wxWeakRef<CColorPalatteDLG>& Palette() {
    static wxWeakRef<CColorPalatteDLG> palette;
    return palette;
}

void DrawLetter(wxDC& dc, const char* letter, bool bold, bool italic, int x = 4) {
    wxFontInfo info(9);
    info.Family(wxFONTFAMILY_SWISS).Bold(bold).Italic(italic);
    dc.SetFont(wxFont(info));
    dc.DrawText(letter, x, 1);
}

// Three or four text lines set left, centred or right.
void DrawLines(wxDC& dc, int alignment) {
    // The lines keep within x 2 to 14. The one 8 wide starts at 2 when set left, at 8 - 4 = 4 when
    // centred and at 14 - 8 = 6 when set right.
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = alignment == 0 ? 2 : alignment == 1 ? 8 - w / 2 : 14 - w;
        dc.DrawLine(x, 3 + i * 3, x + w, 3 + i * 3);
    }
}

// The image numbers are shared with Build, which passes them as literals, so renumbering a case
// means changing both. A number without a case draws the link picture.
void DrawIcon(wxDC& dc, int image) {
    const wxColour ink(0x20, 0x20, 0x20);
    dc.SetPen(wxPen(image == kSelectableGreyImage ? wxColour(0xA0, 0xA0, 0xA0) : ink));
    dc.SetTextForeground(image == kSelectableGreyImage ? wxColour(0xA0, 0xA0, 0xA0) : ink);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    switch (image) {
    case 0:
    case kSelectableGreyImage: // a text cursor over "Ab"
        DrawLetter(dc, "A", false, false, 1);
        dc.DrawLine(12, 2, 12, 14), dc.DrawLine(10, 2, 14, 2), dc.DrawLine(10, 13, 14, 13);
        break;
    case 1: // a framed "ab"
        dc.DrawRectangle(1, 1, 14, 14);
        DrawLetter(dc, "a", false, false, 4);
        break;
    case 2: // a pencil
        dc.DrawLine(3, 13, 12, 4), dc.DrawLine(5, 14, 14, 5), dc.DrawLine(12, 4, 14, 5);
        dc.DrawLine(3, 13, 2, 15), dc.DrawLine(2, 15, 5, 14);
        break;
    case 3:
        DrawLetter(dc, "B", true, false);
        break;
    case 4:
        DrawLetter(dc, "I", false, true, 6);
        break;
    case 5:
    case 6:
    case 7:
        // Images 5, 6 and 7 become alignments 0, 1 and 2: left, centred and right.
        DrawLines(dc, image - 5);
        break;
    case 11: // character spacing
        DrawLetter(dc, "AV", false, false, 0);
        break;
    case 12: // character position
        DrawLetter(dc, "x", false, false, 1);
        dc.SetFont(wxFont(wxFontInfo(6).Family(wxFONTFAMILY_SWISS)));
        dc.DrawText("2", 9, 0);
        break;
    case 13: // indent: the first line set in
        dc.DrawLine(6, 3, 14, 3), dc.DrawLine(2, 7, 14, 7), dc.DrawLine(2, 11, 14, 11);
        dc.DrawLine(2, 1, 4, 3), dc.DrawLine(4, 3, 2, 5);
        break;
    case 14: // left margin
    case 15: // right margin
        // The two margins mirror each other: the left one has its bar at x 2 with text from 5 to
        // 14, the right one its bar at 13 with text from 2 to 11.
        dc.DrawLine(image == 14 ? 2 : 13, 1, image == 14 ? 2 : 13, 15);
        for (int y = 4; y <= 12; y += 4)
            dc.DrawLine(image == 14 ? 5 : 2, y, image == 14 ? 14 : 11, y);
        break;
    case 16: // line spacing
        dc.DrawLine(6, 4, 14, 4), dc.DrawLine(6, 12, 14, 12);
        dc.DrawLine(3, 2, 3, 14), dc.DrawLine(1, 4, 3, 2), dc.DrawLine(3, 2, 5, 4);
        dc.DrawLine(1, 12, 3, 14), dc.DrawLine(3, 14, 5, 12);
        break;
    default: // the link: two rings
        dc.DrawRoundedRectangle(1, 5, 8, 6, 3);
        dc.DrawRoundedRectangle(7, 5, 8, 6, 3);
        break;
    }
}

// A missing value becomes an empty edit, which differs from "0". ReadEdits turns the empty text
// back into a missing value.
std::string EditText(const std::optional<int>& value) {
    return value ? std::to_string(*value) : std::string();
}

} // namespace

wxBitmap TextPaneIcon(int image, bool pressed) {
    wxBitmap bitmap(16, 16);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(pressed ? wxColour(0xC0, 0xC8, 0xD8) : wxColour(0xF0, 0xF0, 0xF0)));
    dc.Clear();
    DrawIcon(dc, image);
    // The bitmap has to be released from the drawing context before it is handed out, since a
    // bitmap still selected there must not be used elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// The slider rules run before the slider sees the press: a text beyond the slider's range does not open it.
class CProperties3::SliderRules : public wxEvtHandler {
public:
    SliderRules(CSliderStatic& slider, CNumberEdit& edit) : m_slider(slider), m_edit(edit) {
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
            const std::string text = m_edit.GetValue().utf8_string();
            // The edit stays disabled while the mouse button is down on the slider, and the
            // release handler enables it again. The text is read before that, as the range check
            // needs it.
            m_edit.Enable(false);
            if (!SliderAcceptsText(m_slider.GetId(), text)) {
                m_slider.SetArmed(false);
                m_edit.SetText(text, true, true);
                m_edit.Enable(true);
            }
            // The press goes on to the slider even when the text was refused, so it is the
            // disarming above that keeps the slider from opening.
            event.Skip();
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
            m_edit.Enable(true);
            event.Skip();
        });
    }

private:
    CSliderStatic& m_slider;
    CNumberEdit& m_edit;
};

CProperties3::CProperties3(wxWindow* parent) : CResizePane(parent, PanelDialogs::kTextProperties) {
    SetName("CProperties3");
    Build();
    auto* font = static_cast<CFontComboEx*>(Control(kFont));
    // Build has already filled the font list and selected entry 1 if there is one; the core starts
    // with that same font. With a shorter list it keeps the name it already has.
    m_core.Init(font->GetCount() > 1 ? font->GetString(1).utf8_string() : m_core.Controls().fontName);
    ShowValues(TextPaneControl::Font);
    // The handlers are bound after the first values are in place, so nothing sent during
    // construction reaches the core as a user's edit.
    Bind(EVT_NUMBER_EDIT_VALUE_CHANGED, &CProperties3::OnEditChanged, this);
    Bind(wxEVT_BUTTON, &CProperties3::OnButton, this);
    Bind(wxEVT_CHOICE, &CProperties3::OnChoice, this);
    Bind(wxEVT_COMBOBOX, &CProperties3::OnCombo, this);
    m_previousPane = SetTextPane(&m_core);
    m_previousPaletteTarget = SetColorPaletteTarget(kColorTargetText, this);
    s_pane = this;
}

CProperties3::~CProperties3() {
    // A newer pane may have taken the pointer over, and it must not be cleared then.
    if (s_pane == this)
        s_pane = nullptr;
    SetColorPaletteTarget(kColorTargetText, m_previousPaletteTarget);
    SetTextPane(m_previousPane);
    // A window must not be destroyed with an extra event handler still pushed on it, and the
    // sliders outlive this destructor's body as child windows. False means the handler is not
    // deleted here, because m_sliderRules owns it.
    for (const NumberEditRange& range : kNumberEdits)
        if (range.slider)
            if (wxWindow* slider = Control(range.slider))
                slider->PopEventHandler(false);
}

CProperties3* FindTextPropertiesPane() {
    return s_pane;
}

CColorPalatteDLG* CProperties3::GetPalette() {
    return Palette().get();
}

// Only controls that Build put in the map are found. Labels, separator lines and the picture
// buttons are not in it and give null.
wxWindow* CProperties3::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

// Gives null for an unknown id and also for a control of another kind.
CNumberEdit* CProperties3::Edit(int id) const {
    return dynamic_cast<CNumberEdit*>(Control(id));
}

void CProperties3::Build() {
    wxWindow* w = this;
    const auto label = [&](const char* text) { return new wxStaticText(w, wxID_ANY, text); };
    const auto choice = [&](int id, std::initializer_list<const char*> items, int selected) {
        auto* list = new wxChoice(w, id);
        for (const char* item : items)
            list->Append(item);
        list->SetSelection(selected);
        m_controls[id] = list;
        return list;
    };
    const auto iconButton = [&](int id, int image) {
        auto* button = new wxBitmapButton(w, id, TextPaneIcon(image), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        m_controls[id] = button;
        m_images[id] = image;
        m_pressed[id] = false;
        return button;
    };
    const auto picture = [&](int id, int image) {
        // Buttons that only show a picture: nothing to click.
        auto* button = new wxBitmapButton(w, id, TextPaneIcon(image), wxDefaultPosition, wxDefaultSize,
                                          wxBU_EXACTFIT | wxBORDER_NONE);
        // The button is permanently disabled, so the normal picture is set for that state too;
        // otherwise it would be drawn greyed.
        button->SetBitmapDisabled(TextPaneIcon(image));
        button->Enable(false);
        return button;
    };
    const auto edit = [&](int id, int width) {
        auto* e = new CNumberEdit(w, id, wxDefaultPosition, wxSize(width, -1));
        m_controls[id] = e;
        // An id with an entry in the number table becomes an integer edit with that range. Others,
        // such as the variable name and the URL, take free text.
        if (const NumberEditRange* range = FindNumberEdit(id))
            e->Setup(range->initial, range->minimum, range->maximum, 0, NumberEditMode::Integer, range->isSigned);
        else
            e->SetFreeText("");
        return e;
    };
    // The edit must already exist and have an entry with a slider in the number table, because
    // both are used without a check. This is why each row adds the edit before its slider.
    const auto slider = [&](int editId) {
        const NumberEditRange& range = *FindNumberEdit(editId);
        auto* s = new CSliderStatic(w, range.slider);
        s->Setup(range.minimum, range.maximum, range.sliderStart, Edit(editId), true);
        m_controls[range.slider] = s;
        // Each rule object is allocated on its own, so its address stays valid for the slider when
        // the vector grows.
        m_sliderRules.push_back(std::make_unique<SliderRules>(*s, *Edit(editId)));
        s->PushEventHandler(m_sliderRules.back().get());
        return s;
    };
    const auto add = [](wxBoxSizer* row, wxWindow* window, int gap = 3) {
        row->Add(window, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    };

    auto* row1 = new wxBoxSizer(wxHORIZONTAL);
    add(row1, label("T&ype:"));
    add(row1, choice(kType, {"Static", "Dynamic", "HTML"}, 0), 6);
    add(row1, iconButton(kSelectable, 0), 1);
    add(row1, iconButton(kShowBorder, 1), 1);
    add(row1, iconButton(kEditable, 2), 6);
    add(row1, choice(kStyle, {"Single Line", "Multiline", "Multiline no wrap", "Password"}, 3), 6);
    add(row1, label("Ma&x chars:"));
    add(row1, edit(kMaxChars, 40), 6);
    add(row1, label("Va&r:"));
    add(row1, edit(kVariable, 110));

    auto* row2 = new wxBoxSizer(wxHORIZONTAL);
    add(row2, label("Fo&nt:"));
    auto* font = new CFontComboEx(w, kFont, wxDefaultPosition, wxSize(150, -1));
    font->InitControl("", 220);
    if (font->GetCount() > 1)
        font->SetSelection(1);
    m_controls[kFont] = font;
    add(row2, font);
    add(row2, edit(kSize, 36), 0);
    add(row2, slider(kSize), 6);
    add(row2, label("Color:"));
    auto* colour = new CMycolorButton(w, kColor);
    colour->SetColor(0x000000);
    m_controls[kColor] = colour;
    add(row2, colour, 6);
    // The picture follows from the id: kBold gives 3, the next id 4, and so on. The ids must
    // therefore run on in the order bold, italic, left, centre, right to match the cases in
    // DrawIcon.
    for (int id = kBold; id <= kAlignRight; ++id)
        add(row2, iconButton(id, 3 + id - kBold), id == kItalic ? 6 : 1);
    add(row2, picture(kPictures[0], 11), 1);
    add(row2, edit(kCharSpacing, 36), 0);
    add(row2, slider(kCharSpacing), 6);
    add(row2, picture(kPictures[1], 12), 1);
    add(row2, choice(kCharPosition, {"Normal", "Superscript", "Subscript"}, 0));

    auto* row3 = new wxBoxSizer(wxHORIZONTAL);
    const int paragraph[] = {kIndent, kLeftMargin, kRightMargin, kLineSpacing};
    // The order of the paragraph array fixes the pictures: indent gets image 13, left margin 14,
    // right margin 15 and line spacing 16. The first two picture ids are used up by row two.
    for (size_t i = 0; i < 4; ++i) {
        add(row3, picture(kPictures[i + 2], 13 + int(i)), 1);
        add(row3, edit(paragraph[i], 40), 0);
        add(row3, slider(paragraph[i]), 6);
    }
    add(row3, picture(kPictures[6], 17), 1);
    add(row3, edit(kUrl, 150));
    auto* target = new wxComboBox(w, kTarget, "", wxDefaultPosition, wxSize(80, -1));
    for (const char* t : {"_blank", "_parent", "_self", "_top"})
        target->Append(t);
    m_controls[kTarget] = target;
    add(row3, target, 6);
    auto* embed = new wxButton(w, kEmbedFont, "Em&bed Font...");
    m_controls[kEmbedFont] = embed;
    add(row3, embed);

    auto* rows = new wxBoxSizer(wxVERTICAL);
    rows->Add(row1, 0, wxBOTTOM, 2);
    rows->Add(row2, 0, wxBOTTOM, 2);
    rows->Add(row3, 0);
    auto* outer = new wxBoxSizer(wxHORIZONTAL);
    outer->Add(new wxStaticLine(w, kLeftLine, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0, wxEXPAND);
    outer->Add(rows, 1, wxALL, 3);
    outer->Add(new wxStaticLine(w, kRightLine, wxDefaultPosition, wxSize(2, -1), wxLI_VERTICAL), 0,
               wxEXPAND | wxRIGHT, 2);
    SetSizer(outer);

    // Tips whose id is not in the control map are passed over.
    for (const Tooltip& tip : kTooltips)
        if (wxWindow* control = Control(tip.id))
            control->SetToolTip(tip.text);
    SetButtonPressed(kAlignLeft, true);
}

// ---- The window as the core uses it ----

void CProperties3::EnableControl(int id, bool enable) {
    if (wxWindow* control = Control(id))
        control->Enable(enable);
}

void CProperties3::RepaintButton(int id) {
    // The enabled and the disabled picture are both redrawn from the stored image and pressed
    // state, so a button that is disabled later still shows the right one. Ids that are not bitmap
    // buttons are ignored.
    if (auto* button = dynamic_cast<wxBitmapButton*>(Control(id))) {
        button->SetBitmap(TextPaneIcon(m_images[id], m_pressed[id]));
        button->SetBitmapDisabled(TextPaneIcon(m_images[id], m_pressed[id]).ConvertToDisabled());
    }
}

void CProperties3::SetButtonPressed(int id, bool pressed) {
    m_pressed[id] = pressed;
    RepaintButton(id);
}

void CProperties3::SetButtonImage(int id, int image) {
    m_images[id] = image;
    RepaintButton(id);
}

// The argument is a set of TextPaneControl bits. Only the named controls are written; the others
// keep what they show.
void CProperties3::ShowValues(unsigned controls) {
    const TextPaneControls& c = m_core.Controls();
    const auto showEdit = [&](unsigned bit, int id, const std::string& text) {
        if (!(controls & bit))
            return;
        Edit(id)->SetText(text, false, false);
        // The slider follows the number just shown. An empty text has no number, so the slider
        // stays where it was.
        if (const NumberEditRange* range = FindNumberEdit(id); range && range->slider && !text.empty())
            static_cast<CSliderStatic*>(Control(range->slider))->SetPos(NumberTextToInt(text));
    };
    const auto showChoice = [&](unsigned bit, int id, int index) {
        // A negative index means no choice and leaves the list with nothing selected.
        if (controls & bit)
            static_cast<wxChoice*>(Control(id))->SetSelection(index >= 0 ? index : wxNOT_FOUND);
    };
    showChoice(TextPaneControl::Type, kType, c.typeIndex);
    showChoice(TextPaneControl::CharPosition, kCharPosition, c.charPositionIndex);
    showChoice(TextPaneControl::LineType, kStyle, c.lineType);
    showEdit(TextPaneControl::Size, kSize, EditText(c.size));
    showEdit(TextPaneControl::CharSpacing, kCharSpacing, EditText(c.charSpacing));
    showEdit(TextPaneControl::Indent, kIndent, EditText(c.indent));
    showEdit(TextPaneControl::LeftMargin, kLeftMargin, EditText(c.leftMargin));
    showEdit(TextPaneControl::RightMargin, kRightMargin, EditText(c.rightMargin));
    showEdit(TextPaneControl::LineSpacing, kLineSpacing, EditText(c.lineSpacing));
    showEdit(TextPaneControl::MaxChars, kMaxChars, EditText(c.maxChars));
    showEdit(TextPaneControl::VariableName, kVariable, c.variableName);
    showEdit(TextPaneControl::Url, kUrl, c.url);
    if (controls & TextPaneControl::Target) {
        auto* target = static_cast<wxComboBox*>(Control(kTarget));
        // An index outside the list clears the field instead of leaving an old target on show.
        if (c.targetIndex >= 0 && c.targetIndex < int(target->GetCount()))
            target->SetSelection(c.targetIndex);
        else
            target->SetValue("");
    }
    if (controls & TextPaneControl::Font) {
        auto* font = static_cast<CFontComboEx*>(Control(kFont));
        // A font that is not in the list leaves the previous selection standing, so the box can
        // then differ from the name the core holds.
        const int found = font->FindString(wxString::FromUTF8(c.fontName));
        if (found != wxNOT_FOUND)
            font->SetSelection(found);
    }
    if (controls & TextPaneControl::Colour) {
        auto* colour = static_cast<CMycolorButton*>(Control(kColor));
        colour->SetColor(uint32_t(c.colour));
        colour->Refresh();
    }
}

// Compares names without regard to case and stores the list's own spelling, so asking for "arial"
// where the list has "Arial" keeps "Arial". The box and the core's value change together, but
// nothing is applied to the text here. If no name matches, both stay as they are and the result is
// false.
bool CProperties3::SelectFont(std::string_view name) {
    auto* font = static_cast<CFontComboEx*>(Control(kFont));
    for (unsigned i = 0; i < font->GetCount(); ++i) {
        const std::string face = font->GetString(i).utf8_string();
        if (!quarnel::EqualsNoCase(face, name))
            continue;
        font->SetSelection(int(i));
        m_core.Controls().fontName = face;
        return true;
    }
    return false;
}

void CProperties3::OpenColorPalette(uint32_t colour) {
    // The palette is created on first use and reused while it lives. Each opening names this
    // pane's target again and places it at the colour button's lower right corner.
    if (!Palette())
        Palette() = new CColorPalatteDLG(this);
    const wxRect r = Control(kColor)->GetScreenRect();
    Palette()->Open(kColorTargetText, 0, r.GetBottomRight(), colour);
}

bool CProperties3::RunEmbedFontDialog(const std::string& characters,
                                      const std::array<uint8_t, kEmbeddedRangeCount>& flags,
                                      std::string& newCharacters, std::array<uint8_t, kEmbeddedRangeCount>& newFlags) {
    CEmbedFontPane dialog(characters, flags.data(), this);
    // On anything but OK the two output arguments are left untouched, so the caller must look at
    // the result before using them.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    newCharacters = dialog.GetAdditionalCharacters();
    newFlags = dialog.GetRangeFlags();
    return true;
}

// ---- Handlers ----

void CProperties3::ReadEdits() {
    TextPaneControls& c = m_core.Controls();
    // An empty edit is reported as no value rather than 0, so the core can tell the two apart.
    const auto number = [&](int id) -> std::optional<int> {
        const std::string text = Edit(id)->GetText();
        if (text.empty())
            return std::nullopt;
        return NumberTextToInt(text);
    };
    c.maxChars = number(kMaxChars);
    c.size = number(kSize);
    c.charSpacing = number(kCharSpacing);
    c.indent = number(kIndent);
    c.leftMargin = number(kLeftMargin);
    c.rightMargin = number(kRightMargin);
    c.lineSpacing = number(kLineSpacing);
    c.variableName = Edit(kVariable)->GetText();
    c.url = Edit(kUrl)->GetText();
    // Typed numbers move the sliders too, keeping each one in step with its edit.
    for (const NumberEditRange& range : kNumberEdits)
        if (range.slider)
            static_cast<CSliderStatic*>(Control(range.slider))->SetPos(NumberTextToInt(Edit(range.edit)->GetText()));
}

void CProperties3::OnEditChanged(wxCommandEvent& event) {
    const int id = event.GetId();
    // Only the number edits, the variable name and the URL lead to a change of the text.
    if (!FindNumberEdit(id) && id != kVariable && id != kUrl)
        return;
    // All the edits are read again, not just the one that changed, so the core gets a complete set
    // before it applies anything.
    ReadEdits();
    m_core.ApplyToText();
}

void CProperties3::OnButton(wxCommandEvent& event) {
    // The buttons hold no pressed state of their own. A click only tells the core, and the look
    // changes when SetButtonPressed or SetButtonImage is called.
    switch (event.GetId()) {
    case kSelectable:
        return m_core.OnSelectable();
    case kShowBorder:
        return m_core.OnShowBorder();
    case kEditable:
        return m_core.OnEditable();
    case kBold:
        return m_core.OnBold();
    case kItalic:
        return m_core.OnItalic();
    case kAlignLeft:
    case kAlignCenter:
    case kAlignRight:
        // Left, centre and right become 1, 2 and 3, which needs the three ids to be consecutive.
        return m_core.OnAlignment(event.GetId() - kAlignLeft + 1);
    case kColor:
        return m_core.OnColorButton();
    case kEmbedFont:
        return m_core.OnEmbedFont();
    default:
        event.Skip();
    }
}

void CProperties3::OnChoice(wxCommandEvent& event) {
    TextPaneControls& c = m_core.Controls();
    // The sender is cast before the id is looked at, so every choice event that reaches this
    // handler must come from a wxChoice.
    const int selection = static_cast<wxChoice*>(event.GetEventObject())->GetSelection();
    switch (event.GetId()) {
    case kType:
        // The new index is stored before the call because the core takes it from Controls(). A
        // type change has a core handler of its own, while the other two lists are applied
        // directly.
        c.typeIndex = selection;
        return m_core.OnTypeChanged();
    case kStyle:
        c.lineType = selection;
        return m_core.ApplyToText();
    case kCharPosition:
        c.charPositionIndex = selection;
        return m_core.ApplyToText();
    default:
        event.Skip();
    }
}

void CProperties3::OnCombo(wxCommandEvent& event) {
    TextPaneControls& c = m_core.Controls();
    // The font is kept by name and the target by its place in the list, matching how ShowValues
    // looks them up again.
    if (event.GetId() == kFont) {
        c.fontName = static_cast<CFontComboEx*>(Control(kFont))->GetValue().utf8_string();
        m_core.ApplyToText();
    } else if (event.GetId() == kTarget) {
        c.targetIndex = static_cast<wxComboBox*>(Control(kTarget))->GetSelection();
        m_core.ApplyToText();
    } else {
        event.Skip();
    }
}
