// CColorPalatteDLG: the colour palette popup.
#include "editor/shell/color_palette_popup.h"

#include "editor/shell/registered_messages.h"

#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcbuffer.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

#include <cmath>
#include <functional>
#include <map>

wxDEFINE_EVENT(EVT_COLOR_PALETTE_DESTROYED, wxCommandEvent);

namespace {

// Holds plain pointers that it does not own, so a target has to be unregistered before it is
// destroyed. A kind without a target has no entry.
std::map<int, IColorPaletteTarget*>& Targets() {
    static std::map<int, IColorPaletteTarget*> targets;
    return targets;
}

wxColour Colour(uint32_t c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}
uint32_t ColorRef(const wxColour& c) {
    return uint32_t(c.Red()) | (uint32_t(c.Green()) << 8) | (uint32_t(c.Blue()) << 16);
}

const wxColour kFace(237, 237, 237);
const wxColour kShadow(172, 168, 153);

constexpr int kHexEditId = 1086;

// DrawLine leaves out its end point, so each line starts on the corner where the one before
// stopped. The last runs to one pixel left of the rectangle to cover the bottom left corner, which
// therefore takes the bottomRight colour.
void Frame3d(wxDC& dc, const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(r.GetLeft(), r.GetBottom(), r.GetLeft(), r.GetTop());
    dc.DrawLine(r.GetLeft(), r.GetTop(), r.GetRight(), r.GetTop());
    dc.SetPen(wxPen(bottomRight));
    dc.DrawLine(r.GetRight(), r.GetTop(), r.GetRight(), r.GetBottom());
    dc.DrawLine(r.GetRight(), r.GetBottom(), r.GetLeft() - 1, r.GetBottom());
}

} // namespace

// Hands back the earlier target so that a caller can put it back later; a null target removes the
// entry.
IColorPaletteTarget* SetColorPaletteTarget(int kind, IColorPaletteTarget* target) {
    IColorPaletteTarget* previous = GetColorPaletteTarget(kind);
    if (target)
        Targets()[kind] = target;
    else
        Targets().erase(kind);
    return previous;
}

IColorPaletteTarget* GetColorPaletteTarget(int kind) {
    auto it = Targets().find(kind);
    return it == Targets().end() ? nullptr : it->second;
}

// Routes by kind: shape, transform, movie properties and text go to the registered target, grid
// and modify text to the parent, and library to the target first and then the parent. A kind with
// no registered target or no callback is passed over quietly.
void DeliverPaletteColor(int kind, uint32_t colour, const std::function<void(uint32_t)>& tellParent) {
    switch (kind) {
    case kColorTargetShape:
    case kColorTargetTransform:
    case kColorTargetLibrary:
    case kColorTargetMovieProperties:
    case kColorTargetText:
        if (IColorPaletteTarget* target = GetColorPaletteTarget(kind))
            target->ApplyPaletteColor(colour);
        if (kind == kColorTargetLibrary && tellParent)
            tellParent(colour);
        break;
    case kColorTargetGrid:
    case kColorTargetModifyText:
        if (tellParent)
            tellParent(colour);
        break;
    default:
        break;
    }
}

void DeliverPaletteNoColor(int kind) {
    if (kind != kColorTargetShape)
        return;
    if (IColorPaletteTarget* target = GetColorPaletteTarget(kind))
        target->ApplyNoColor();
}

// ---- CFilterEdit ----

CFilterEdit::CFilterEdit(wxWindow* parent, wxWindowID id, int mode, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, wxString(), pos, size), m_mode(mode) {
    Bind(wxEVT_CHAR, &CFilterEdit::OnChar, this);
}

void CFilterEdit::OnChar(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    // Navigation, editing keys and shortcuts are no characters.
    if (event.HasModifiers() || (key < 32 && key != WXK_BACK) || key == WXK_DELETE || key >= WXK_START) {
        // Skip hands the key on to the text control; without it the key is swallowed. Ctrl+V
        // passes here too, so pasted text is not filtered and ParseHexColor has to cope with
        // characters that are not hex digits.
        event.Skip();
        return;
    }
    const wxChar c = event.GetUnicodeKey();
    if (FilterEditAccepts(m_mode, static_cast<char32_t>(c), GetValue().empty()))
        event.Skip();
}

// ---- CColorPalatteDLG ----

// While the popup is shown Enter and Escape are its own, wherever the keyboard focus is: the pointer is
// the popup's as well.
class CColorPalatteDLG::KeyFilter : public wxEventFilter {
public:
    explicit KeyFilter(CColorPalatteDLG& popup) : m_popup(popup) { wxEvtHandler::AddFilter(this); }
    ~KeyFilter() override { wxEvtHandler::RemoveFilter(this); }
    // Called by wxWidgets for events before their normal handlers run. Event_Skip lets an event go
    // on as usual, and Event_Processed stops it, so the focused control never sees the Enter or
    // Escape taken here.
    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_KEY_DOWN || !m_popup.IsShown())
            return Event_Skip;
        const int key = static_cast<wxKeyEvent&>(event).GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
            // Enter takes the pending colour, which follows the hex edit, rather than m_color,
            // which is set by SetColor or a click. It is copied before the popup is hidden.
            const uint32_t colour = m_popup.m_pendingColor;
            m_popup.HideAndRelease();
            m_popup.Deliver(colour);
            return Event_Processed;
        }
        if (key == WXK_ESCAPE) {
            m_popup.HideAndRelease();
            return Event_Processed;
        }
        return Event_Skip;
    }

private:
    CColorPalatteDLG& m_popup;
};

// Derived from the last swatch: its right edge is 3 + 14 * 21 = 297 and its bottom 26 + 14 * 12 =
// 194, giving a client area of 301 by 197.
wxSize CColorPalatteDLG::PopupClientSize() {
    const auto& last = ColorPalette::SwatchTable().back();
    return wxSize(last.right + 4, last.bottom + 3);
}

CColorPalatteDLG::CColorPalatteDLG(wxWindow* parent) : m_parent(parent) {
    // The main window's; a modal dialog's own when it opens from one, since the desktop gives the input to
    // that dialog's windows alone while it runs.
    wxWindow* owner = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (auto* dialog = wxDynamicCast(parent ? wxGetTopLevelParent(parent) : nullptr, wxDialog); dialog && dialog->IsModal()) {
        owner = dialog;
        m_modalOwner = true;
    }
    if (!owner)
        owner = parent;
    // The window is created in a second step because its owner has to be worked out first. The
    // owner may differ from m_parent, which stays the receiver of colour events.
    Create(owner, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    // wxAutoBufferedPaintDC in OnPaint needs this background style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetClientSize(PopupClientSize());
    m_hexEdit = new CFilterEdit(this, kHexEditId, kFilterHex, wxPoint(46, 2), wxSize(80, 22));
    // Room for "#" and six digits.
    m_hexEdit->SetMaxLength(7);
    m_hexEdit->Bind(wxEVT_TEXT, &CColorPalatteDLG::OnHexChanged, this);
    Bind(wxEVT_PAINT, &CColorPalatteDLG::OnPaint, this);
    Bind(wxEVT_MOTION, &CColorPalatteDLG::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CColorPalatteDLG::OnLeftDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CColorPalatteDLG::OnCaptureLost, this);
    // Its own Cancel and close do nothing but hide.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { HideAndRelease(); });
    m_keyFilter = std::make_unique<KeyFilter>(*this);
}

CColorPalatteDLG::~CColorPalatteDLG() {
    // The filter holds a reference to this popup and is called for events of the whole
    // application, so it goes before anything else is torn down.
    m_keyFilter.reset();
    if (HasCapture())
        ReleaseMouse();
    if (wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr; main && main != this) {
        wxCommandEvent event(EVT_COLOR_PALETTE_DESTROYED);
        event.SetEventObject(this);
        // Handled before the destructor returns, so a receiver can drop its pointer to the popup
        // while the address still belongs to it.
        main->GetEventHandler()->ProcessEvent(event);
    }
}

void CColorPalatteDLG::SetTarget(int noColourFlag) {
    m_noColorFlag = noColourFlag;
    Refresh();
}

void CColorPalatteDLG::ShowAt(int x, int y) {
    const wxSize size = GetSize();
    const wxSize screen = wxGetDisplaySize();
    const ColorPalette::Position at =
        ColorPalette::PlacePopup(x, y, size.GetWidth(), size.GetHeight(), screen.GetWidth(), screen.GetHeight());
    Move(at.x, at.y);
}

uint32_t CColorPalatteDLG::SetColor(uint32_t colour) {
    const uint32_t previous = m_color;
    m_color = colour;
    ShowPreview(colour);
    return previous;
}

void CColorPalatteDLG::Open(int kind, int noColourFlag, const wxPoint& screenPoint, uint32_t colour) {
    SetTargetKind(kind);
    SetTarget(noColourFlag);
    ShowAt(screenPoint.x, screenPoint.y);
    SetColor(colour);
    // Show comes last because under a modal dialog it does not return until the popup has closed;
    // kind, flag, place and colour must be set by then.
    Show();
}

bool CColorPalatteDLG::Show(bool show) {
    // ShowModal itself calls Show(true). m_inModalRun sends that inner call on to the ordinary
    // path below instead of starting a second modal run.
    if (m_modalOwner && show && !m_inModalRun && !IsShown()) {
        m_inModalRun = true;
        ShowModal();
        m_inModalRun = false;
        return true;
    }
    if (!show && IsModal()) {
        // The mouse is given up before the modal loop ends.
        if (HasCapture())
            ReleaseMouse();
        EndModal(wxID_OK);
        return true;
    }
    // The tip of the button under the pointer would come up over the popup's hex edit: it is away while the
    // popup shows.
    if (show && !m_tipOwner) {
        wxWindow* under = wxFindWindowAtPoint(wxGetMousePosition());
        if (under && under != this && under->GetToolTip()) {
            m_tipOwner = under;
            // UnsetToolTip discards the tip, so its text is kept to build a new one when the popup
            // hides.
            m_ownerTip = under->GetToolTipText();
            under->UnsetToolTip();
        }
    } else if (!show && m_tipOwner) {
        m_tipOwner->SetToolTip(m_ownerTip);
        m_tipOwner = nullptr;
    }
    const bool changed = wxDialog::Show(show);
    if (show) {
        Raise();
        m_hexEdit->SetFocus();
        // The pointer is taken once the window is on the screen (a grab needs a mapped window).
        CallAfter([this] {
            // This runs later from the event loop, when the popup may already be hidden again;
            // capturing then would leave the mouse held by an invisible window.
            if (IsShown() && !HasCapture())
                CaptureMouse();
        });
    } else if (HasCapture()) {
        ReleaseMouse();
    }
    return changed;
}

void CColorPalatteDLG::HideAndRelease() {
    Show(false);
}

// wxRect built from two points includes both corners, so the button is 19 pixels square. With a
// client width of 301 it spans x 280 to 298, and the no-colour button 259 to 277.
wxRect CColorPalatteDLG::GetWheelButtonRect() const {
    const wxSize client = GetClientSize();
    return wxRect(wxPoint(client.x - 21, 3), wxPoint(client.x - 3, 21));
}

wxRect CColorPalatteDLG::GetNoColorButtonRect() const {
    const wxSize client = GetClientSize();
    return wxRect(wxPoint(client.x - 42, 3), wxPoint(client.x - 24, 21));
}

void CColorPalatteDLG::Deliver(uint32_t colour) {
    // The callback runs only for the kinds that DeliverPaletteColor reports to the parent. The
    // event carries the COLORREF value in its extra long and is handled before Deliver returns.
    DeliverPaletteColor(m_targetKind, colour, [this](uint32_t c) {
        if (!m_parent)
            return;
        wxCommandEvent event(EVT_COLOR_PALATTE_VALUE_CHANGED, GetId());
        event.SetEventObject(this);
        event.SetExtraLong(static_cast<long>(c));
        m_parent->GetEventHandler()->ProcessEvent(event);
    });
}

void CColorPalatteDLG::DrawButton(wxDC& dc, const wxRect& rect, bool raised, bool wheel) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFace));
    dc.DrawRectangle(rect);
    // A pressed button swaps the light and dark edges of both frames, which makes it look sunken.
    if (raised) {
        Frame3d(dc, rect, *wxWHITE, *wxBLACK);
        Frame3d(dc, wxRect(rect).Deflate(1), kFace, kShadow);
    } else {
        Frame3d(dc, rect, *wxBLACK, *wxWHITE);
        Frame3d(dc, wxRect(rect).Deflate(1), kShadow, kFace);
    }
    if (wheel) {
        // A 12 × 12 disc of coloured sectors with a black outline.
        const wxPoint origin = rect.GetTopLeft() + wxPoint(3, 3);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                // Distances are taken from the middle of the 12 pixel square, at 5.5. Pixels
                // beyond 6 are left alone, those from 5 to 6 form the black outline, and inside
                // that the angle, shifted from -pi..pi to 0..1, is the hue.
                const double dx = x - 5.5, dy = y - 5.5;
                const double r = std::sqrt(dx * dx + dy * dy);
                if (r > 6.0)
                    continue;
                wxColour c = *wxBLACK;
                if (r < 5.0) {
                    const double hue = (std::atan2(dy, dx) + M_PI) / (2 * M_PI);
                    wxImage::RGBValue rgb = wxImage::HSVtoRGB(wxImage::HSVValue(hue, 1.0, 1.0));
                    c = wxColour(rgb.red, rgb.green, rgb.blue);
                }
                dc.SetPen(wxPen(c));
                dc.DrawPoint(origin.x + x, origin.y + y);
            }
    } else {
        // A white square with a black border, crossed by a red diagonal.
        const wxPoint origin = rect.GetTopLeft() + wxPoint(4, 4);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(origin.x, origin.y, 10, 10);
        dc.SetPen(wxPen(wxColour(204, 0, 34)));
        // The end point is not drawn, so the diagonal stops at offset (8, 1), just inside the
        // black border.
        dc.DrawLine(origin.x + 1, origin.y + 8, origin.x + 9, origin.y);
    }
}

void CColorPalatteDLG::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxRect client(GetClientSize());
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(kFace));
    dc.DrawRectangle(client);
    Frame3d(dc, client, *wxWHITE, *wxBLACK);
    Frame3d(dc, wxRect(client).Deflate(1), kFace, kShadow);

    Frame3d(dc, wxRect(3, 3, 40, 18), kShadow, *wxWHITE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(m_previewColor)));
    // Fills the inside of the frame drawn above. ShowPreview refreshes this same rectangle, so the
    // two have to change together.
    dc.DrawRectangle(wxRect(wxPoint(4, 4), wxPoint(41, 19)));

    DrawButton(dc, GetWheelButtonRect(), m_wheelRaised, true);
    if (m_noColorFlag)
        DrawButton(dc, GetNoColorButtonRect(), m_noColorRaised, false);

    const auto& table = ColorPalette::SwatchTable();
    for (const auto& cell : table) {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Colour(cell.colour)));
        dc.DrawRectangle(cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top);
    }
    // Borders are drawn after the fills, in a pass of their own: neighbouring cells share an edge,
    // and a later fill would paint over the border of the cell before it.
    dc.SetPen(*wxBLACK_PEN);
    for (const auto& cell : table) {
        dc.DrawLine(cell.left, cell.top, cell.right, cell.top);
        dc.DrawLine(cell.right, cell.top, cell.right, cell.bottom);
        dc.DrawLine(cell.left, cell.bottom, cell.right + 1, cell.bottom);
    }
    if (m_clickedCell >= 0) {
        const auto& cell = table[m_clickedCell];
        dc.SetPen(*wxWHITE_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        // The extra pixel puts the white frame on the right and bottom border lines, which lie at
        // cell.right and cell.bottom.
        dc.DrawRectangle(cell.left, cell.top, cell.right - cell.left + 1, cell.bottom - cell.top + 1);
    }
}

bool CColorPalatteDLG::SampleOwnPixel(const wxPoint& screenPoint, uint32_t& colour) const {
    // Only the program's own windows are read: the pixel of another program is not ours to take.
    wxWindow* under = wxFindWindowAtPoint(screenPoint);
    // The popup and its direct children, such as the hex edit, are left out. On failure colour
    // stays unchanged, and OnMotion then keeps the last preview.
    if (!under || under == this || under->GetParent() == this)
        return false;
    wxScreenDC screen;
    wxBitmap pixel(1, 1);
    wxMemoryDC memory(pixel);
    if (!memory.Blit(0, 0, 1, 1, &screen, screenPoint.x, screenPoint.y))
        return false;
    wxColour c;
    if (!memory.GetPixel(0, 0, &c))
        return false;
    colour = ColorRef(c);
    return true;
}

void CColorPalatteDLG::ShowHovered(uint32_t colour) {
    m_hexEdit->SetValue(ColorPalette::FormatHexColor(colour)); // the edit's change sets the pending colour
    ShowPreview(colour);
}

void CColorPalatteDLG::ShowPreview(uint32_t colour) {
    m_previewColor = colour;
    const wxRect preview(wxPoint(4, 4), wxPoint(41, 19));
    Refresh(false, &preview);
}

void CColorPalatteDLG::OnMotion(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    const wxRect wheel = GetWheelButtonRect();
    const wxRect noColor = GetNoColorButtonRect();
    const bool onWheel = wheel.Contains(p);
    const bool onNoColor = m_noColorFlag && noColor.Contains(p);
    // Each raised flag is meant to be the opposite of "pointer is on the button". Equal values
    // mean that the pointer has just entered or left, so the buttons are repainted only on a
    // change.
    if (onWheel == m_wheelRaised || (m_noColorFlag && onNoColor == m_noColorRaised)) {
        m_wheelRaised = !onWheel;
        m_noColorRaised = !onNoColor;
        Refresh(false, &wheel);
        Refresh(false, &noColor);
    }
    if (onWheel || onNoColor)
        return;
    const int cell = ColorPalette::HoveredCell(p.x, p.y);
    uint32_t hovered = 0;
    // The captured mouse also reports positions outside the popup. A swatch gives its own colour,
    // the rest of the client area, borders between swatches included, changes nothing, and outside
    // it the pixel under the pointer is sampled.
    if (cell >= 0) {
        hovered = ColorPalette::SwatchTable()[cell].colour;
    } else if (wxRect(GetClientSize()).Contains(p)) {
        return;
    } else if (!SampleOwnPixel(ClientToScreen(p), hovered)) {
        return;
    }
    ShowHovered(hovered);
}

// Typed text and hovered colours both arrive here, which keeps the colour that Enter delivers
// equal to what the edit shows.
void CColorPalatteDLG::OnHexChanged(wxCommandEvent&) {
    m_pendingColor = ColorPalette::ParseHexColor(m_hexEdit->GetValue().utf8_string());
    ShowPreview(m_pendingColor);
}

void CColorPalatteDLG::OnLeftDown(wxMouseEvent& event) {
    const wxPoint p = event.GetPosition();
    const int cell = ColorPalette::ClickedCell(p.x, p.y);
    if (cell >= 0) {
        m_clickedCell = cell;
        m_color = ColorPalette::SwatchTable()[cell].colour;
        m_previewColor = m_color;
        Refresh();
        // Hidden before delivery, so that the mouse is free by the time the receiver runs.
        HideAndRelease();
        Deliver(m_color);
        return;
    }
    const wxRect wheel = GetWheelButtonRect(); // edges included
    if (wheel.Contains(p)) {
        // The popup must let go of the mouse before the colour dialog opens, or its capture would
        // keep clicks from that dialog. The dialog starts from m_color, not from the colour last
        // hovered.
        HideAndRelease();
        wxColourData data;
        data.SetChooseFull(true);
        data.SetColour(Colour(m_color));
        wxColourDialog dialog(nullptr, &data);
        if (dialog.ShowModal() == wxID_OK)
            Deliver(ColorRef(dialog.GetColourData().GetColour()));
        return;
    }
    const wxRect noColor = GetNoColorButtonRect();
    // A click that hits neither a swatch nor the wheel closes the popup, also one outside it,
    // which arrives here through the capture. The no-colour button counts only while its flag is
    // set.
    HideAndRelease();
    if (m_noColorFlag && noColor.Contains(p))
        DeliverPaletteNoColor(m_targetKind);
}

// wxWidgets expects a window that captures the mouse to handle this event. The capture is already
// gone by now, so it must not be released again.
void CColorPalatteDLG::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (IsShown())
        wxDialog::Show(false);
}
