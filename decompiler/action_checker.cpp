/*
 * Checks the length field of action records against a fixed table and keeps a line of text for
 * each mismatch. ValidateActionLength finds the rule for the action code and, when it is broken,
 * has Report format the message and append it to the list. Nothing is thrown or returned, so the
 * caller carries on reading either way.
 */
#include "decompiler/action_checker.h"

#include "decompiler/action_table.h"

#include <cstdio>

namespace scriptlens {

namespace {

enum class Rule { Exactly, AtLeast };

struct LengthRule {
    uint8_t code;
    Rule rule;
    uint32_t length;
    // Used as a printf format by Report, so it has to hold one %d followed by one %s.
    const char* message;
};

// Each code may appear only once, as the search ends at its first entry. AtLeast accepts the bound
// itself: Push passes with length 2 and is reported with 1.
constexpr LengthRule kRules[] = {
    {action::GotoFrame, Rule::Exactly, 2, "In the bytecode %d:%s length is 2"},
    {action::GetURL, Rule::AtLeast, 2, "In the bytecode %d:%s length is expected more than 2"},
    {action::Push, Rule::AtLeast, 2, "In the bytecode %d:%s length is expected more than 2"},
    {action::StoreRegister, Rule::Exactly, 1, "In the bytecode %d:%s length is 1"},
    {action::ConstantPool, Rule::AtLeast, 1, "In the bytecode %d:%s length is expected more than 1"},
    {action::SetTarget, Rule::AtLeast, 1, "In the bytecode %d:%s length is expected more than 1"},
    {action::GoToLabel, Rule::AtLeast, 1, "In the bytecode %d:%s length is expected more than 1"},
    {action::GotoFrame2, Rule::AtLeast, 1, "In the bytecode %d:%s length is expected more than 1"},
    {action::WaitForFrame, Rule::Exactly, 3, "In the bytecode %d:%s length is expected to be 3"},
    {action::WaitForFrame2, Rule::Exactly, 1, "In the bytecode %d:%s length is expected to be 1"},
    {action::GetURL2, Rule::Exactly, 1, "In the bytecode %d:%s length is expected to be 1"},
    {action::DefineFunction2, Rule::AtLeast, 5, "In the bytecode %d:%s length is expected more than 5"},
    {action::DefineFunction, Rule::AtLeast, 5, "In the bytecode %d:%s length is expected more than 5"},
    {action::Try, Rule::AtLeast, 8, "In the bytecode %d:%s length is expected more than 8"},
    {action::With, Rule::Exactly, 2, "In the bytecode %d:%s length is expected to be 2"},
    {action::Jump, Rule::Exactly, 2, "In the bytecode %d:%s length is expected to be 2"},
    {action::If, Rule::Exactly, 2, "In the bytecode %d:%s length is expected to be 2"},
    {action::Call, Rule::Exactly, 0, "In the bytecode %d:%s length is expected to be 0"},
};

} // namespace

// A code without an entry in the table is accepted at any length.
void CActionChecker::ValidateActionLength(uint8_t code, uint32_t length, uint32_t position) {
    for (const auto& rule : kRules) {
        if (rule.code != code)
            continue;
        const bool ok = rule.rule == Rule::Exactly ? length == rule.length : length >= rule.length;
        // A long record starts with one code byte and a two-byte length, so three bytes back from
        // the reader is the record's own offset: at position 13 the message names 10.
        if (!ok)
            Report(rule.message, static_cast<int32_t>(position - 3), code);
        return;
    }
}

void CActionChecker::Report(const char* format, int32_t value, uint8_t code) {
    const char* name = ActionName(code);
    // snprintf cuts a longer message to 255 characters and still ends it with a zero.
    char text[256];
    // A code without a name prints as an empty string, because passing null for %s is undefined.
    std::snprintf(text, sizeof text, format, value, name ? name : "");
    m_messages.emplace_back(text);
}

} // namespace scriptlens
