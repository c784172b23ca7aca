#pragma once

#include "editor/control_kit/number_edit_core.h"
#include "editor/control_kit/number_edit_event.h"

#include <wx/popupwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

// The range tip of a number edit: a pale note of 220 x 70 pixels with the caption "Tips", the message and a
// close button, its lower-right corner at the box's upper-left corner; it hides after 8 seconds and the
// user may drag it.
class CNumberEditTip : public wxPopupWindow {
public:
    static constexpr int kWidth = 220;
    static constexpr int kHeight = 70;
    static constexpr int kShowMs = 8000;

    explicit CNumberEditTip(wxWindow* owner);

    // Closes it when it is on screen, then shows the message with its lower-right corner at that point.
    void ShowMessage(const std::string& message, const wxPoint& lowerRight);
    void CloseTip();
    bool IsOnScreen() const { return IsShown(); }
    const std::string& GetMessage() const { return m_message; }
    static wxRect CloseButtonRect() { return wxRect(200, 2, 18, 18); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    std::string m_message;
    wxTimer m_timer;
    int m_buttonState = 0; // 0 normal, 1 hot, 2 pressed
    bool m_dragging = false;
    wxPoint m_dragStart;
};

// The single-line box that panels use for numbers, colours and a few texts (CNumberEditCore holds the
// rules). It filters keys by its mode, commits on Enter (which never reaches the pane) and when it loses
// the focus, and tells its owner (else its parent) of a changed value by EVT_NUMBER_EDIT_VALUE_CHANGED with
// its id. A hex colour box takes the focus, by click or Tab, with its text selected.
class CNumberEdit : public wxTextCtrl, private INumberEditHost {
public:
    CNumberEdit(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~CNumberEdit() override;

    CNumberEditCore& Core() { return m_core; }
    const CNumberEditCore& Core() const { return m_core; }

    void Setup(const std::string& text, double minimum, double maximum, int decimals, NumberEditMode mode,
               bool isSigned) {
        m_core.Setup(text, minimum, maximum, decimals, mode, isSigned);
    }
    void InitDouble(double value, double minimum, double maximum, int decimals, NumberEditMode mode, bool isSigned) {
        m_core.InitDouble(value, minimum, maximum, decimals, mode, isSigned);
    }
    void SetFreeText(const std::string& text) { m_core.SetFreeText(text); }
    void SetNotifyOnChangeOnly(bool flag) { m_core.SetNotifyOnChangeOnly(flag); }
    void SetCommitOnKillFocus(bool flag) { m_core.SetCommitOnKillFocus(flag); }
    bool SetText(const std::string& text, bool check, bool notify) { return m_core.SetText(text, check, notify); }
    bool SetInt(int value, bool check, bool notify) { return m_core.SetInt(value, check, notify); }
    bool SetDouble(double value, bool check, bool notify) { return m_core.SetDouble(value, check, notify); }
    std::string GetText() { return m_core.GetText(); }
    int GetInt() { return m_core.GetInt(); }
    double GetDouble() { return m_core.GetDouble(); }
    bool Commit(bool check, bool notify) { return m_core.Commit(check, notify); }
    bool ValidateText(int messageKind) { return m_core.ValidateText(messageKind); }
    void NotifyParent() override;

    // Where the notification goes instead of the parent (null: the parent).
    void SetOwner(wxWindow* owner) { m_owner = owner; }
    // The range tip, once it has been made.
    CNumberEditTip* GetTip() const { return m_tip; }

private:
    std::string GetWindowText() const override;
    void SetWindowText(const std::string& text) override;
    int RangeMessageKind() const override;
    int KindForFocus(const wxWindow* focus) const;
    void ShowRangeMessage(const std::string& text, int kind) override;
    void ShowMessage(int kind, const std::string& text);

    void OnChar(wxKeyEvent& event);
    void OnCharHook(wxKeyEvent& event);
    void OnEnter(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);

    CNumberEditCore m_core;
    wxWindow* m_owner = nullptr;
    CNumberEditTip* m_tip = nullptr;
    wxWindow* m_focusTarget = nullptr; // while the focus leaves: the window that gets it
    bool m_leaving = false;
    bool m_selectAtRelease = false; // the focus comes with a press: the text is selected at its release
};
