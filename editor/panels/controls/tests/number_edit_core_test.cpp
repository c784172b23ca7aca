/*
 * Covers the number box's logic without a window. The core reads typed text from a host, checks it
 * on Commit, and writes either the normalised text or the last stored one back to it. The fake
 * host keeps that text and records notifications and messages, so each case sets the text as a
 * user would and then compares text, stored value and counts. The key filter and the text helpers
 * are free functions and are tested on their own.
 */
#include "editor/panels/controls/number_edit_core.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// The window side as a test sees it: the text, the notifications and the messages.
class FakeHost : public INumberEditHost {
public:
    std::string GetWindowText() const override { return text; }
    void SetWindowText(const std::string& t) override { text = t; }
    void NotifyParent() override { ++notifications; }
    int RangeMessageKind() const override { return kind; }
    // The kind goes in front of the text, so one string comparison checks both.
    void ShowRangeMessage(const std::string& t, int k) override { messages.push_back(std::to_string(k) + " " + t); }

    std::string text;
    int notifications = 0;
    int kind = kNumberMessageBox;
    std::vector<std::string> messages;
};

// Widens byte by byte, which is right only for ASCII; the cases use nothing else.
std::u32string U(const std::string& s) {
    return std::u32string(s.begin(), s.end());
}

TEST(NumberEditFilter, KeysByModeTextSelectionAndCaret) {
    using M = NumberEditMode;
    struct Case {
        M mode;
        bool isSigned;
        std::string text;
        // Equal start and end mean no selection. The caret sits at the selection's end in every
        // case.
        int selStart, selEnd, caret;
        char32_t key;
        bool ctrl;
        bool accepted;
    };
    // The text is what stands in the box before the key takes effect, and a selection counts as
    // about to be replaced. In "1.2" with 1 to 3 selected, the ".2" goes away, so a new point is
    // allowed. In "abcdef" with two digits selected, 6 - 2 + 1 = 5 digits remain within the limit
    // of six.
    const Case cases[] = {
        {M::Integer, false, "12", 2, 2, 2, U'3', false, true},
        {M::Integer, false, "12", 2, 2, 2, U'a', false, false},
        {M::Integer, false, "12", 2, 2, 2, U'a', true, true}, // Ctrl: clipboard keys pass
        {M::Integer, false, "12", 2, 2, 2, U'.', false, false},
        {M::Integer, false, "", 0, 0, 0, U'-', false, false}, // unsigned
        {M::Integer, true, "", 0, 0, 0, U'-', false, true},
        {M::Integer, true, "5", 1, 1, 1, U'-', false, false},  // only in front
        {M::Integer, true, "-5", 0, 0, 0, U'+', false, false}, // only once
        {M::Integer, true, "-5", 0, 1, 1, U'+', false, true},  // over a selection from the front
        {M::Integer, false, "1", 1, 1, 1, 8, false, true},     // backspace
        {M::Integer, false, "1", 1, 1, 1, 9, false, true},     // tab
        {M::Integer, false, "1", 1, 1, 1, 27, false, false},   // Escape means nothing
        {M::Text, false, "x", 1, 1, 1, U'%', false, true},
        {M::Decimal, false, "1.2", 3, 3, 3, U'.', false, false}, // a second point
        {M::Decimal, false, "12", 2, 2, 2, U'.', false, true},
        {M::Decimal, false, "1.2", 1, 3, 3, U'.', false, true},  // selection covers the point
        {M::Decimal, false, "1.2", 0, 1, 1, U'.', false, true},  // the point at the selection's end counts
        {M::Decimal, false, "1.2", 2, 3, 3, U'.', false, false}, // selection after the point
        {M::Decimal, true, "", 0, 0, 0, U'+', false, true},
        {M::HexColor, true, "", 0, 0, 0, U'-', false, false}, // never signed
        {M::HexColor, false, "abcde", 5, 5, 5, U'F', false, true},
        {M::HexColor, false, "abcdef", 6, 6, 6, U'1', false, false}, // a seventh digit
        {M::HexColor, false, "#abcde", 6, 6, 6, U'f', false, true},  // "#" and six digits
        {M::HexColor, false, "#abcdef", 7, 7, 7, U'1', false, false},
        {M::HexColor, false, "abcdef", 0, 2, 2, U'1', false, true}, // replacing a selection
        {M::HexColor, false, "abc", 3, 3, 3, U'g', false, false},
        {M::HexColor, false, "abc", 0, 0, 0, U'#', false, true},
        {M::HexColor, false, "#abc", 0, 0, 0, U'#', false, false},
        {M::HexColor, false, "abc", 1, 1, 1, U'#', false, false},
    };
    for (const Case& c : cases) {
        NumberEditKey key{U(c.text), c.selStart, c.selEnd, c.caret, c.key, c.ctrl};
        EXPECT_EQ(NumberEditAcceptsKey(c.mode, c.isSigned, key), c.accepted)
            << "mode " << int(c.mode) << " text '" << c.text << "' key " << uint32_t(c.key);
    }
}

TEST(NumberEditCore, CommitChecksNormalisesAndNotifies) {
    using M = NumberEditMode;
    struct Case {
        M mode;
        bool isSigned;
        int decimals;
        double min, max;
        std::string typed;
        bool accepted;
        std::string shown;
        // Counts calls to the parent: one for a changed value, none for a refused or equal one.
        int notifications;
    };
    // Keys are filtered one at a time, so a text such as "1." can be typed and is only refused
    // here as a whole. Comparison happens after normalising: "000" becomes "0", equals the stored
    // value and tells nobody. Short hex text is filled with zeros in front and keeps its letter
    // case.
    const Case cases[] = {
        {M::Decimal, false, 2, 0, 100, "3.14159", true, "3.14", 1},
        {M::Decimal, false, 2, 0, 100, "2.50", true, "2.5", 1},
        {M::Decimal, false, 2, 0, 100, "2.000", true, "2", 1},
        {M::Decimal, false, 2, 0, 100, "00.5", true, "0.5", 1},
        {M::Decimal, true, 2, -10, 10, "-0", true, "0", 0}, // the same value as the stored 0
        {M::Decimal, false, 2, 0, 100, "1.", false, "0", 0},
        {M::Integer, true, 0, 0, 100, "+007", true, "7", 1},
        {M::Integer, false, 0, 0, 100, "+007", false, "0", 0}, // unsigned rejects the sign, silently
        {M::Integer, false, 0, 0, 100, "abc", false, "0", 0},
        {M::Integer, false, 0, 0, 100, "000", true, "0", 0}, // unchanged value
        {M::HexColor, false, 0, 0, 0xFFFFFF, "abc", true, "#000abc", 1},
        {M::HexColor, false, 0, 0, 0xFFFFFF, "#FFfF00", true, "#FFfF00", 1},
        {M::HexColor, false, 0, 0, 0xFFFFFF, "#xyz", false, "#000000", 0},
    };
    for (const Case& c : cases) {
        FakeHost host;
        CNumberEditCore edit(host);
        edit.Setup("0", c.min, c.max, c.decimals, c.mode, c.isSigned);
        // Written straight to the host, as typing would do, so the core learns of it only in
        // Commit.
        host.text = c.typed;
        EXPECT_EQ(edit.Commit(true, true), c.accepted) << c.typed;
        EXPECT_EQ(host.text, c.shown) << c.typed;
        // Box and stored text agree after each commit, whether the input was taken or the old text
        // put back.
        EXPECT_EQ(edit.GetStoredText(), c.shown) << c.typed;
        EXPECT_EQ(host.notifications, c.notifications) << c.typed;
        // Malformed text is refused without a message; only a value outside the range produces
        // one.
        EXPECT_TRUE(host.messages.empty()) << c.typed;
    }
}

TEST(NumberEditCore, SetUpShowsTheValueNormalisedButNotRounded) {
    FakeHost host;
    CNumberEditCore edit(host);
    // The two decimals limit what Commit stores, not what the owner shows, so all four digits
    // stay.
    edit.Setup("12.3456", 0, 100, 2, NumberEditMode::Decimal, false);
    EXPECT_EQ(host.text, "12.3456");
    edit.InitDouble(12.5, 0, 100, 2, NumberEditMode::Decimal, false); // "%f" gives 12.500000
    EXPECT_EQ(host.text, "12.5");
    edit.SetDouble(1.25, false, false);
    EXPECT_EQ(host.text, "1.25");
    // Values set by the owner here are not reported back as changes.
    EXPECT_EQ(host.notifications, 0);
}

TEST(NumberEditCore, OutOfRangeRestoresTheTextAndShowsTheRangeMessage) {
    FakeHost host;
    CNumberEditCore edit(host);
    edit.Setup("7", 1, 50, 0, NumberEditMode::Integer, false);
    host.text = "0";
    // Set after Setup and still honoured, because the core asks the host for the kind when it has
    // a message to show.
    host.kind = kNumberMessageTip;
    EXPECT_FALSE(edit.Commit(true, true));
    // The 0 lies below the minimum of 1, so the stored 7 returns to the box.
    EXPECT_EQ(host.text, "7");
    EXPECT_EQ(host.notifications, 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"2 Please enter a number between 1 and 50."});

    FakeHost decimalHost;
    CNumberEditCore decimal(decimalHost);
    decimal.Setup("1", 0.01, 120, 2, NumberEditMode::Decimal, false);
    decimalHost.text = "121";
    EXPECT_FALSE(decimal.Commit(true, true));
    // Bounds are written without padding: 120, not 120.00, even with two decimals.
    EXPECT_EQ(decimalHost.messages, std::vector<std::string>{"1 Please enter a number between 0.01 and 120."});

    // The default maximum is beyond an int: the message shows it as it stands.
    FakeHost wideHost;
    CNumberEditCore wide(wideHost);
    wide.Setup("0", 1, 4294967295.0, 0, NumberEditMode::Integer, false);
    EXPECT_EQ(wide.RangeMessage(), "Please enter a number between 1 and 4294967295.");

    // Validate neither stores nor restores; kind 0 shows nothing.
    host.messages.clear();
    host.text = "99";
    EXPECT_FALSE(edit.ValidateText(0));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.text, "99");
    host.text = "9";
    EXPECT_TRUE(edit.ValidateText(1));
    // The 9 passed the check but was not taken over; storing is left to Commit.
    EXPECT_EQ(edit.GetStoredText(), "7");
}

// A value the owner shows beyond the range (a movie imported with a stage wider than the box takes) stays
// when the box is left untouched; only what is typed is checked.
TEST(NumberEditCore, AnUntouchedValueOutOfRangeIsNoInputToRefuse) {
    FakeHost host;
    CNumberEditCore edit(host);
    edit.Setup("400", 1, 2880, 0, NumberEditMode::Integer, false);
    // Goes past the maximum of 2880 unchecked and becomes the stored text, so the commit below
    // finds nothing typed.
    edit.SetInt(4000, false, false);
    EXPECT_TRUE(edit.Commit(true, true));
    EXPECT_EQ(host.text, "4000");
    EXPECT_EQ(host.notifications, 0);
    EXPECT_TRUE(host.messages.empty());
    host.text = "5000";
    EXPECT_FALSE(edit.Commit(true, true));
    // The text put back is the stored 4000, although it is out of range itself.
    EXPECT_EQ(host.text, "4000");
    EXPECT_EQ(host.messages, std::vector<std::string>{"1 Please enter a number between 1 and 2880."});
}

TEST(NumberEditCore, NotifyOnlyOnChangeAndTheReadersCopyWhatIsTyped) {
    FakeHost host;
    CNumberEditCore edit(host);
    edit.Setup("5", 0, 100, 0, NumberEditMode::Integer, false);
    host.text = "5";
    edit.Commit(true, true);
    EXPECT_EQ(host.notifications, 0);
    // With the flag off, each accepted commit notifies even though the value stays 5, hence two
    // calls for two commits.
    edit.SetNotifyOnChangeOnly(false);
    edit.Commit(true, true);
    edit.Commit(true, true);
    EXPECT_EQ(host.notifications, 2);

    // A reader takes the typed text as stored, so committing it again is no change.
    edit.SetNotifyOnChangeOnly(true);
    host.text = "42";
    // GetInt is more than a getter: it stores "42" as it reads. A caller that reads before Commit
    // therefore uses up the change, and the count stays at 2.
    EXPECT_EQ(edit.GetInt(), 42);
    EXPECT_EQ(edit.GetStoredText(), "42");
    edit.Commit(true, true);
    EXPECT_EQ(host.notifications, 2);

    // Free text is stored as it stands and never checked.
    edit.SetFreeText("  +007 name");
    EXPECT_EQ(host.text, "  +007 name");
    host.text = "anything";
    EXPECT_TRUE(edit.Commit(true, true));
    EXPECT_EQ(edit.GetStoredText(), "anything");
}

TEST(NumberEditCore, ReadersClampWhatTheCLibraryWouldWrap) {
    struct Case {
        std::string text;
        int asInt;
    };
    // One above INT_MAX is clamped, while -2147483648 is exactly INT_MIN and fits. Leading blanks
    // are skipped and reading stops at the first character that is no digit, so " 12abc" gives 12
    // and a text without digits gives 0.
    const Case cases[] = {
        {"99999999999999999999", INT_MAX},
        {"-12345678901234567890", INT_MIN},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {" 12abc", 12},
        {"abc", 0},
    };
    for (const Case& c : cases) {
        FakeHost host;
        CNumberEditCore edit(host);
        host.text = c.text;
        EXPECT_EQ(edit.GetInt(), c.asInt) << c.text;
    }
    FakeHost host;
    CNumberEditCore edit(host);
    // The exponent is read too, and the trailing x ends the number: 1.5 times 1000.
    host.text = "1.5e3x";
    EXPECT_DOUBLE_EQ(edit.GetDouble(), 1500.0);
}

TEST(NumberEditText, TrimAndHexForms) {
    // Zeros go from the front, and from the back only after a point, so "100" keeps its own. The
    // sign survives in "-7.1" but not on a zero.
    const std::pair<std::string, std::string> trims[] = {
        {"+007", "7"},  {"007", "7"}, {"00.5", "0.5"}, {"0", "0"},          {"1.500", "1.5"},
        {"2.000", "2"}, {"-0", "0"},  {"-0.00", "0"},  {"-007.10", "-7.1"}, {"100", "100"},
    };
    for (const auto& [in, out] : trims)
        EXPECT_EQ(TrimNumber(in), out) << in;
    // The result has six digits in each case: missing ones are filled with zeros in front, and
    // from seven the last six are kept.
    const std::pair<std::string, std::string> hexes[] = {
        {"ff", "#0000ff"},
        {"#ABCDEF", "#ABCDEF"},
        {"1234567", "#234567"},
        {"#", "#000000"},
    };
    for (const auto& [in, out] : hexes)
        EXPECT_EQ(FormatHexText(in), out) << in;
}

} // namespace
