/*
 * Holds the rules of a number box apart from its window: which keys it takes, which texts it
 * accepts and how it writes them. The host supplies the window's text, shows new text and
 * messages, and is told of changes; m_text is the text a refused entry falls back to. A checked
 * SetText matches the pattern, rounds, tests the range and then stores the normalised text. An
 * unchecked one stores straight away. The key filter sees one key at a time and lets unfinished
 * text through, so the pattern still has to judge the whole.
 */
#include "editor/panels/controls/number_edit_core.h"

#include "editor/library/table_text_format.h"
#include "editor/panels/controls/control_strings.h"
#include "platform/numbers.h"
#include "platform/regex.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsHexDigit(char32_t c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool HasSelection(const NumberEditKey& key) {
    return key.selectionStart < key.selectionEnd;
}

// A sign or "#" goes only in front, once; or over a selection that starts in front.
bool AcceptsLeading(const NumberEditKey& key, std::u32string_view leaders) {
    // With the caret in front of "-5" a second sign is refused, but with all of "-5" selected it
    // is accepted, because it replaces the old one.
    if (key.caret == 0 && (key.text.empty() || leaders.find(key.text.front()) == std::u32string_view::npos))
        return true;
    return HasSelection(key) && key.selectionStart == 0;
}

// The patterns are compiled once, at the first call. Digits are required on both sides of a point,
// so ".5", "5." and an empty text do not match as a whole. Text mode falls to the decimal case.
const quarnel::Regex& Pattern(NumberEditMode mode, bool isSigned) {
    static const quarnel::Regex integer(R"(\d+)");
    static const quarnel::Regex signedInteger(R"(([-+])?\d+)");
    static const quarnel::Regex hex(R"((#)?([0-9a-fA-F])+)");
    static const quarnel::Regex decimal(R"((\d+)(\.(\d+))?)");
    static const quarnel::Regex signedDecimal(R"(([-+])?(\d+)(\.(\d+))?)");
    switch (mode) {
    case NumberEditMode::Integer:
        return isSigned ? signedInteger : integer;
    case NumberEditMode::HexColor:
        return hex;
    default:
        return isSigned ? signedDecimal : decimal;
    }
}

std::string_view WithoutHash(std::string_view text) {
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    return text;
}

// The number the last six hex digits spell (the value a colour box compares).
long long HexValue(std::string_view text) {
    // The same six digits that FormatHexText keeps, so both agree on the colour: "12AB34CD" counts
    // as AB34CD.
    text = WithoutHash(text);
    if (text.size() > 6)
        text = text.substr(text.size() - 6);
    return std::strtoll(std::string(text).c_str(), nullptr, 16);
}

// The bound as the integer message shows it: truncated, and beyond the int range as it stands.
long long TruncatedBound(double value) {
    // Converting a NaN or a double outside the long long range is undefined in C++, so these cases
    // are settled before the cast. The limit lies just under 2 to the power 63.
    if (std::isnan(value))
        return 0;
    if (value >= 9.2e18)
        return LLONG_MAX;
    if (value <= -9.2e18)
        return LLONG_MIN;
    return static_cast<long long>(value);
}

} // namespace

bool NumberEditAcceptsKey(NumberEditMode mode, bool isSigned, const NumberEditKey& key) {
    const char32_t c = key.character;
    // Key combinations with Ctrl pass in every mode, so that shortcuts keep working.
    if (key.ctrlDown || mode == NumberEditMode::Text)
        return true;
    if (mode == NumberEditMode::Integer && IsDigit(c))
        return true;
    if (mode == NumberEditMode::HexColor) {
        if (IsHexDigit(c)) {
            if (key.text.size() < 6 || HasSelection(key))
                return true;
            // Six characters that include "#" are only five digits, so "#12345" takes one more.
            return key.text.size() == 6 && key.text.find(U'#') != std::u32string::npos;
        }
        if (c == '#')
            return AcceptsLeading(key, U"#");
    }
    if (mode == NumberEditMode::Decimal) {
        if (c == '.') {
            const size_t point = key.text.find(U'.');
            if (point == std::u32string::npos)
                return true;
            const int p = static_cast<int>(point);
            return HasSelection(key) && key.selectionStart <= p && p <= key.selectionEnd;
        }
        if (IsDigit(c))
            return true;
    }
    if (isSigned && mode != NumberEditMode::HexColor && (c == '+' || c == '-'))
        return AcceptsLeading(key, U"+-");
    // Backspace and Tab pass in all modes; any other character that got this far is refused.
    return c == 8 || c == 9;
}

// "+007.500" becomes "7.5" and "-0.00" becomes "0". Zeros at the end go only when there is a
// point, so "100" stays, and the zero before a point is kept, as in "0.5".
std::string TrimNumber(std::string text) {
    if (!text.empty() && text.front() == '+')
        text.erase(0, 1);
    const size_t start = !text.empty() && text.front() == '-' ? 1 : 0;
    while (text.size() - start > 1 && text[start] == '0' && text[start + 1] != '.')
        text.erase(start, 1);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0')
            text.pop_back();
        if (!text.empty() && text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text;
}

// Cut to six digits before padding, as the unsigned 6 - size would wrap for a longer text. "#F"
// gives "#00000F" and an empty text "#000000".
std::string FormatHexText(std::string_view text) {
    text = WithoutHash(text);
    if (text.size() > 6)
        text = text.substr(text.size() - 6);
    return "#" + std::string(6 - text.size(), '0') + std::string(text);
}

// A value beyond the int range becomes the nearest end of it instead of wrapping.
int NumberTextToInt(std::string_view text) {
    const long long value = quarnel::LeadingInteger(text);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

double NumberTextToDouble(std::string_view text) {
    return quarnel::LeadingDouble(text);
}

// The mode and sign must be set before SetText, which chooses its way of storing by them. The text
// is stored unchecked, so a starting value may lie outside the range. A hex colour takes no sign.
void CNumberEditCore::Setup(const std::string& text, double minimum, double maximum, int decimals, NumberEditMode mode,
                            bool isSigned) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_decimals = decimals;
    m_mode = mode;
    m_signed = mode == NumberEditMode::HexColor ? false : isSigned;
    SetText(text, false, false);
}

void CNumberEditCore::InitDouble(double value, double minimum, double maximum, int decimals, NumberEditMode mode,
                                 bool isSigned) {
    // Six decimals are written whatever the box's own number of them; storing trims the tail, so
    // 2.5 goes from "2.500000" to "2.5".
    Setup(quarnel::FormatFixed(value, 6), minimum, maximum, decimals, mode, isSigned);
}

// Leaves the box in Text mode, where any key and any text is accepted, until Setup gives it a
// number mode again.
void CNumberEditCore::SetFreeText(const std::string& text) {
    m_text = text;
    m_mode = NumberEditMode::Text;
    SetText(text, false, false);
}

bool CNumberEditCore::SetInt(int value, bool check, bool notify) {
    return SetText(std::to_string(value), check, notify);
}

bool CNumberEditCore::SetDouble(double value, bool check, bool notify) {
    return SetText(quarnel::FormatFixed(value, 6), check, notify);
}

// Reading also replaces m_text with what the window shows, so GetInt and GetDouble move the text
// that a refused SetText puts back.
std::string CNumberEditCore::GetText() {
    m_text = m_host.GetWindowText();
    return m_text;
}

int CNumberEditCore::GetInt() {
    return NumberTextToInt(GetText());
}

double CNumberEditCore::GetDouble() {
    return NumberTextToDouble(GetText());
}

bool CNumberEditCore::MatchesPattern(const std::string& text) const {
    return Pattern(m_mode, m_signed).FirstMatchIsWhole(text);
}

std::string CNumberEditCore::RoundToDecimals(const std::string& text) const {
    if (m_mode != NumberEditMode::Decimal)
        return text;
    const size_t point = text.find('.');
    // Text with few enough decimals is returned as typed. With m_decimals 2, "3.14159" has five
    // and becomes "3.14". A negative m_decimals rounds to a whole number.
    if (point == std::string::npos || static_cast<int>(text.size() - point - 1) <= m_decimals)
        return text;
    return quarnel::FormatFixed(NumberTextToDouble(text), m_decimals < 0 ? 0 : m_decimals);
}

// Compares values rather than spelling, so "5.0" after "5" is no change. It reads m_text and so
// must run before the new text is stored.
bool CNumberEditCore::IsValueChanged(const std::string& text) const {
    if (!m_notifyOnChangeOnly)
        return true;
    switch (m_mode) {
    case NumberEditMode::Integer:
        return quarnel::LeadingInteger(text) != quarnel::LeadingInteger(m_text);
    case NumberEditMode::HexColor:
        return HexValue(text) != HexValue(m_text);
    default:
        return NumberTextToDouble(text) != NumberTextToDouble(m_text);
    }
}

bool CNumberEditCore::IsInRange(const std::string& text) const {
    double value = 0;
    switch (m_mode) {
    case NumberEditMode::Text:
        return true;
    case NumberEditMode::HexColor:
        // All the digits count here, unlike in HexValue: "1000000" is tested as 16777216, not as
        // 0. Both bounds belong to the range.
        value = static_cast<double>(std::strtoll(std::string(WithoutHash(text)).c_str(), nullptr, 16));
        break;
    default:
        value = NumberTextToDouble(text);
        break;
    }
    return m_minimum <= value && value <= m_maximum;
}

void CNumberEditCore::StoreText(const std::string& text, bool notify) {
    const bool changed = !m_notifyOnChangeOnly || text != m_text;
    m_text = text;
    m_host.SetWindowText(text);
    if (notify && changed)
        m_host.NotifyParent();
}

void CNumberEditCore::StoreNormalisedText(const std::string& text, bool notify) {
    // Hex text skips TrimNumber, which would strip its leading zeros; FormatHexText pads it to six
    // digits instead.
    std::string stored = m_mode == NumberEditMode::HexColor ? text : TrimNumber(text);
    const bool changed = IsValueChanged(stored);
    if (m_mode == NumberEditMode::HexColor)
        stored = FormatHexText(stored);
    m_text = stored;
    m_host.SetWindowText(stored);
    if (notify && changed)
        m_host.NotifyParent();
}

void CNumberEditCore::StoreUnchecked(const std::string& text, bool notify) {
    // The decimal pattern serves integer boxes as well, because SetDouble and InitDouble hand over
    // texts like "12.000000", which then trim to "12". A text that does not match, such as a
    // negative number in an unsigned box, is stored as it is.
    if (m_mode != NumberEditMode::Text && Pattern(NumberEditMode::Decimal, m_signed).FirstMatchIsWhole(text))
        StoreNormalisedText(text, notify);
    else
        StoreText(text, notify);
}

std::string CNumberEditCore::RangeMessage() const {
    if (m_mode == NumberEditMode::Decimal)
        return FormatTableText(ControlStrings::Text(ControlStrings::kDecimalRange),
                               {TrimNumber(quarnel::FormatFixed(m_minimum, 6)),
                                TrimNumber(quarnel::FormatFixed(m_maximum, 6))});
    return FormatTableText(ControlStrings::Text(ControlStrings::kIntegerRange),
                           {TruncatedBound(m_minimum), TruncatedBound(m_maximum)});
}

// Only shows the message; SetText puts the old text back itself before calling. A kind of 0 keeps
// it silent.
void CNumberEditCore::RestoreAndWarn(int messageKind) {
    if (messageKind != 0)
        m_host.ShowRangeMessage(RangeMessage(), messageKind);
}

// Returns false when the text was refused, in which case m_text is unchanged and the window shows
// it again.
bool CNumberEditCore::SetText(const std::string& text, bool check, bool notify) {
    if (m_mode == NumberEditMode::Text || !check) {
        StoreUnchecked(text, notify);
        return true;
    }
    if (!MatchesPattern(text)) {
        // Text that is no number is put back without a message; only a range failure warns.
        m_host.SetWindowText(m_text);
        return false;
    }
    // Rounding comes before the range test, so with two decimals and a maximum of 10, "10.004"
    // counts as 10.00 and passes.
    const std::string rounded = RoundToDecimals(text);
    if (IsInRange(rounded)) {
        StoreNormalisedText(rounded, notify);
        return true;
    }
    // The value the owner put there and nobody changed is the owner's, in range or not (a movie imported
    // with a stage wider than the box takes): leaving the box is no input to refuse, and refusing it would
    // bring the focus back to the box again and again.
    if (text == m_text) {
        // Stores the text without rounding, so the owner's value keeps its decimals.
        StoreNormalisedText(text, notify);
        return true;
    }
    m_host.SetWindowText(m_text);
    RestoreAndWarn(m_host.RangeMessageKind());
    return false;
}

// Tests a text without storing it or touching the window. An unchanged value gets no exception
// here: out of range, it is refused even when it equals m_text.
bool CNumberEditCore::Validate(const std::string& text, int messageKind) {
    if (m_mode == NumberEditMode::Text)
        return true;
    if (!MatchesPattern(text))
        return false;
    if (IsInRange(RoundToDecimals(text)))
        return true;
    RestoreAndWarn(messageKind);
    return false;
}
