#include "editor/control_kit/number_edit.h"

#include "editor/control_kit/control_strings.h"
#include "platform/message_sink.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include <algorithm>

wxDEFINE_EVENT(EVT_NUMBER_EDIT_VALUE_CHANGED, wxCommandEvent);

CNumberEditTip::CNumberEditTip(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE), m_timer(this) {
    SetSize(kWidth, kHeight);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // No transparency: without a compositing manager an X window set translucent is not shown at all.
    Bind(wxEVT_PAINT, &CNumberEditTip::OnPaint, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CloseTip(); });
    Bind(wxEVT_LEFT_DOWN, &CNumberEditTip::OnMouse, this);
    Bind(wxEVT_LEFT_UP, &CNumberEditTip::OnMouse, this);
    Bind(wxEVT_MOTION, &CNumberEditTip::OnMouse, this);
    Bind(wxEVT_LEAVE_WINDOW, &CNumberEditTip::OnMouse, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { m_dragging = false; });
}

void CNumberEditTip::ShowMessage(const std::string& message, const wxPoint& lowerRight) {
    if (IsOnScreen())
        CloseTip();
    m_message = message;
    m_buttonState = 0;
    // Kept on the screen: a box near the screen's top-left corner would put the tip out of sight.
    const wxSize screen = wxGetDisplaySize();
    Move(std::clamp(lowerRight.x - kWidth, 0, std::max(0, screen.x - kWidth)),
         std::clamp(lowerRight.y - kHeight, 0, std::max(0, screen.y - kHeight)));
    Show();
    Refresh();
    m_timer.StartOnce(kShowMs);
}

void CNumberEditTip::CloseTip() {
    m_timer.Stop();
    if (HasCapture())
        ReleaseMouse();
    m_dragging = false;
    Hide();
}

void CNumberEditTip::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(wxColour(255, 255, 225)));
    dc.Clear();
    dc.SetTextForeground(*wxBLACK);
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    wxFont bold = font;
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    dc.SetFont(bold);
    const wxString caption = wxString::FromUTF8(std::string(ControlStrings::Text(ControlStrings::kTips)));
    dc.DrawLabel(caption, wxRect(5, 0, 165, 25), wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    dc.SetFont(font);
    // The message's rectangle, word-wrapped and centred.
    const wxRect messageRect(20, 30, 180, 70);
    wxString wrapped;
    wxString line;
    for (const wxString& word : wxSplit(wxString::FromUTF8(m_message), ' ', 0)) {
        const wxString candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && dc.GetTextExtent(candidate).x > messageRect.width) {
            wrapped += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
    }
    wrapped += line;
    dc.DrawLabel(wrapped, messageRect, wxALIGN_CENTER_HORIZONTAL | wxALIGN_TOP);
    // The close button: a cross, framed when hot, pushed in when pressed.
    const wxRect button = CloseButtonRect();
    if (m_buttonState != 0) {
        dc.SetPen(wxPen(wxColour(0x80, 0x80, 0x80)));
        dc.SetBrush(wxBrush(m_buttonState == 2 ? wxColour(0xE0, 0xE0, 0xC0) : wxColour(0xFF, 0xFF, 0xF0)));
        dc.DrawRectangle(button);
    }
    const int shift = m_buttonState == 2 ? 1 : 0;
    dc.SetPen(wxPen(*wxBLACK, 2));
    dc.DrawLine(button.x + 5 + shift, button.y + 5 + shift, button.x + 13 + shift, button.y + 13 + shift);
    dc.DrawLine(button.x + 13 + shift, button.y + 5 + shift, button.x + 5 + shift, button.y + 13 + shift);
}

void CNumberEditTip::OnMouse(wxMouseEvent& event) {
    const bool overButton = CloseButtonRect().Contains(event.GetPosition());
    const int oldState = m_buttonState;
    if (event.LeftDown()) {
        if (overButton) {
            m_buttonState = 2;
        } else {
            m_dragging = true;
            m_dragStart = event.GetPosition();
            CaptureMouse();
        }
    } else if (event.LeftUp()) {
        if (m_dragging) {
            m_dragging = false;
            if (HasCapture())
                ReleaseMouse();
        } else if (overButton && m_buttonState == 2) {
            CloseTip();
            return;
        }
        m_buttonState = overButton ? 1 : 0;
    } else if (event.Dragging() && m_dragging) {
        Move(GetPosition() + event.GetPosition() - m_dragStart);
    } else if (event.Moving() || event.Leaving()) {
        m_buttonState = overButton && !event.Leaving() ? 1 : 0;
    }
    if (oldState != m_buttonState)
        Refresh();
}

CNumberEdit::CNumberEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxTextCtrl(parent, id, "0", pos, size, wxTE_PROCESS_ENTER), m_core(*this) {
    Bind(wxEVT_CHAR, &CNumberEdit::OnChar, this);
    Bind(wxEVT_TEXT_ENTER, &CNumberEdit::OnEnter, this);
    Bind(wxEVT_CHAR_HOOK, &CNumberEdit::OnCharHook, this);
    Bind(wxEVT_KILL_FOCUS, &CNumberEdit::OnKillFocus, this);
    Bind(wxEVT_SET_FOCUS, &CNumberEdit::OnSetFocus, this);
    Bind(wxEVT_LEFT_DOWN, &CNumberEdit::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CNumberEdit::OnLeftUp, this);
}

CNumberEdit::~CNumberEdit() {
    if (m_tip) {
        m_tip->CloseTip();
        delete m_tip;
    }
}

std::string CNumberEdit::GetWindowText() const {
    return GetValue().utf8_string();
}

void CNumberEdit::SetWindowText(const std::string& text) {
    // No text event: only the commit tells the owner.
    ChangeValue(wxString::FromUTF8(text));
}

void CNumberEdit::NotifyParent() {
    wxWindow* target = m_owner ? m_owner : GetParent();
    if (!target)
        return;
    wxCommandEvent event(EVT_NUMBER_EDIT_VALUE_CHANGED, GetId());
    event.SetEventObject(this);
    target->GetEventHandler()->ProcessEvent(event);
}

int CNumberEdit::KindForFocus(const wxWindow* focus) const {
    if (!focus || !GetParent())
        return kNumberMessageTip;
    return focus->GetParent() == GetParent() ? kNumberMessageBox : kNumberMessageTip;
}

int CNumberEdit::RangeMessageKind() const {
    return KindForFocus(m_leaving ? m_focusTarget : wxWindow::FindFocus());
}

void CNumberEdit::ShowRangeMessage(const std::string& text, int kind) {
    // Shown once the key or focus change that caused it is handled, then the box takes the focus back. GTK
    // does not always say where the focus goes as it leaves: then the window that has it afterwards decides.
    const bool askFocusLater = m_leaving && !m_focusTarget;
    CallAfter([this, text, kind, askFocusLater] {
        ShowMessage(askFocusLater ? KindForFocus(wxWindow::FindFocus()) : kind, text);
        SetFocus();
        SelectAll();
        ShowPosition(GetInsertionPoint());
    });
}

void CNumberEdit::ShowMessage(int kind, const std::string& text) {
    if (kind == kNumberMessageBox) {
        if (m_tip && m_tip->IsOnScreen())
            m_tip->CloseTip();
        quarnel::ShowMessage(text, quarnel::MessageKind::Warning, quarnel::MessageButtons::Ok);
    } else if (kind == kNumberMessageTip) {
        if (!m_tip)
            m_tip = new CNumberEditTip(this);
        m_tip->ShowMessage(text, GetScreenRect().GetTopLeft());
    }
}

void CNumberEdit::OnChar(wxKeyEvent& event) {
    const wxChar32 c = event.GetUnicodeKey();
    // Keys that type nothing (arrows, Delete) are the box's own.
    if (c == WXK_NONE || c == WXK_DELETE) {
        event.Skip();
        return;
    }
    NumberEditKey key;
    const wxString value = GetValue();
    for (wxUniChar ch : value)
        key.text += static_cast<char32_t>(ch.GetValue());
    long from = 0, to = 0;
    GetSelection(&from, &to);
    key.selectionStart = static_cast<int>(from);
    key.selectionEnd = static_cast<int>(to);
    key.caret = static_cast<int>(GetInsertionPoint());
    key.character = c;
    key.ctrlDown = event.ControlDown();
    if (m_core.AcceptsKey(key))
        event.Skip();
}

void CNumberEdit::OnCharHook(wxKeyEvent& event) {
    // Enter is committed here, before the pane or the dialog around it could take it, and goes no further.
    if (event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER) {
        m_core.Commit(true, true);
        return;
    }
    event.Skip();
}

void CNumberEdit::OnEnter(wxCommandEvent&) {
    // Not skipped: the pane that holds the box never sees the Enter.
    m_core.Commit(true, true);
}

void CNumberEdit::OnLeftDown(wxMouseEvent& event) {
    event.Skip();
    // The focus this press brings comes before the press puts the caret down.
    m_selectAtRelease = !HasFocus() && m_core.GetMode() == NumberEditMode::HexColor;
}

void CNumberEdit::OnSetFocus(wxFocusEvent& event) {
    event.Skip();
    // A hex colour is always whole, so a digit typed at a caret is refused: the box takes the focus with its
    // text selected and typing replaces it. Taken by a press, it is selected at the release, unless the press
    // dragged a selection of its own.
    if (m_core.GetMode() == NumberEditMode::HexColor && !m_selectAtRelease)
        CallAfter([this] { SelectAll(); });
}

void CNumberEdit::OnLeftUp(wxMouseEvent& event) {
    event.Skip();
    if (!m_selectAtRelease)
        return;
    m_selectAtRelease = false;
    CallAfter([this] {
        long from = 0, to = 0;
        GetSelection(&from, &to);
        if (from == to)
            SelectAll();
    });
}

void CNumberEdit::OnKillFocus(wxFocusEvent& event) {
    if (m_core.IsCommitOnKillFocus()) {
        m_leaving = true;
        m_focusTarget = event.GetWindow();
        m_core.Commit(true, true);
        m_leaving = false;
        m_focusTarget = nullptr;
    }
    event.Skip();
}
