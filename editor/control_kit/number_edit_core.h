#pragma once

#include <string>
#include <string_view>

// What a number edit box holds: an integer, a colour as six hex digits, a decimal number or free text.
enum class NumberEditMode { Integer = 0, HexColor = 1, Decimal = 2, Text = 3 };

// The range message's two forms: a message box, or the tip beside the box.
inline constexpr int kNumberMessageBox = 1;
inline constexpr int kNumberMessageTip = 2;

// A keystroke as the filter sees it: the box's text, its selection and caret (character positions).
struct NumberEditKey {
    std::u32string text;
    int selectionStart = 0;
    int selectionEnd = 0;
    int caret = 0;
    char32_t character = 0;
    bool ctrlDown = false;
};

// Whether a typed character reaches the box.
bool NumberEditAcceptsKey(NumberEditMode mode, bool isSigned, const NumberEditKey& key);

// The text as stored: a leading plus and leading zeros dropped, trailing zeros after a point dropped, -0 as 0.
std::string TrimNumber(std::string text);
// "#" and six hex digits, the last six of the text (case kept): "ff" gives "#0000ff".
std::string FormatHexText(std::string_view text);
// The C library's atoi/atof in the C locale, but never undefined: too large values give the nearest int.
int NumberTextToInt(std::string_view text);
double NumberTextToDouble(std::string_view text);

// The window side of a number edit: its text, its parent's notification and the range message.
class INumberEditHost {
public:
    virtual ~INumberEditHost() = default;
    virtual std::string GetWindowText() const = 0;
    virtual void SetWindowText(const std::string& text) = 0;
    virtual void NotifyParent() = 0;
    // kNumberMessageBox when the window that now has the focus shares the box's parent, else kNumberMessageTip.
    virtual int RangeMessageKind() const = 0;
    // Shows the message in that form, then takes the focus back with the whole text selected.
    virtual void ShowRangeMessage(const std::string& text, int kind) = 0;
};

// The number edit's logic without a window: the keystroke filter, the check of a committed text against
// the mode's pattern and the range, the normalised text it stores, and when the parent hears of a change.
class CNumberEditCore {
public:
    explicit CNumberEditCore(INumberEditHost& host) : m_host(host) {}

    void Setup(const std::string& text, double minimum, double maximum, int decimals, NumberEditMode mode,
               bool isSigned);
    void InitDouble(double value, double minimum, double maximum, int decimals, NumberEditMode mode, bool isSigned);
    void SetFreeText(const std::string& text);
    void SetNotifyOnChangeOnly(bool flag) { m_notifyOnChangeOnly = flag; }
    void SetCommitOnKillFocus(bool flag) { m_commitOnKillFocus = flag; }
    bool IsCommitOnKillFocus() const { return m_commitOnKillFocus; }

    // True when the text was accepted.
    bool SetText(const std::string& text, bool check, bool notify);
    bool SetInt(int value, bool check, bool notify);
    bool SetDouble(double value, bool check, bool notify);
    // What is typed; each copies it into the stored text as it reads it (unchecked).
    std::string GetText();
    int GetInt();
    double GetDouble();
    bool Commit(bool check, bool notify) { return SetText(m_host.GetWindowText(), check, notify); }
    // Whether what is typed would be accepted; an out-of-range value shows the message of that kind (0: none).
    bool ValidateText(int messageKind) { return Validate(m_host.GetWindowText(), messageKind); }
    bool Validate(const std::string& text, int messageKind);

    bool AcceptsKey(const NumberEditKey& key) const { return NumberEditAcceptsKey(m_mode, m_signed, key); }

    const std::string& GetStoredText() const { return m_text; }
    NumberEditMode GetMode() const { return m_mode; }
    int GetDecimals() const { return m_decimals; }
    double GetMinimum() const { return m_minimum; }
    double GetMaximum() const { return m_maximum; }
    bool IsSigned() const { return m_signed; }

    // The range message's text for this box.
    std::string RangeMessage() const;

private:
    bool MatchesPattern(const std::string& text) const;
    std::string RoundToDecimals(const std::string& text) const;
    bool IsValueChanged(const std::string& text) const;
    bool IsInRange(const std::string& text) const;
    void StoreText(const std::string& text, bool notify);
    void StoreNormalisedText(const std::string& text, bool notify);
    void StoreUnchecked(const std::string& text, bool notify);
    void RestoreAndWarn(int messageKind);

    INumberEditHost& m_host;
    std::string m_text = "0";
    int m_decimals = 0;
    bool m_signed = false;
    double m_minimum = 0.0;
    double m_maximum = 4294967295.0;
    NumberEditMode m_mode = NumberEditMode::Integer;
    bool m_notifyOnChangeOnly = true;
    bool m_commitOnKillFocus = true;
};
