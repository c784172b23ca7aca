/*
 * Pins two lookup tables to their exact texts: the one that names the program's own event types,
 * and the one that finds a shell string by its number. Both comparisons are literal, so spelling,
 * double blanks and trailing blanks in the tables are part of what is checked. Both lookups answer
 * an unknown key with an empty text.
 */
#include "editor/shell/registered_messages.h"
#include "editor/shell/shell_strings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RegisteredMessages, TenEventTypesEachNamedByItsMessageText) {
    const struct {
        wxEventType type;
        const char* text;
    } expected[] = {
        {EVT_NUMBER_EDIT_VALUE_CHANGED, "Number Edit Window Value Changed  Notefied Message!"},
        {EVT_COLOR_PALATTE_VALUE_CHANGED, "CColorPalatteDLG Color Value Changed  Notefied Message!"},
        {EVT_ACTION_CONTEXT_CHANGED, "Action Context Changed Notify Message"},
        {EVT_COMPILER_INF_REPORT, "CompilerInf Dialog Notify Message, Report Compiling Message!"},
        {EVT_PROGRESS_STATES_CHANGED, "Progress Dialog States Changed Notify Message"},
        {EVT_PROGRESS_WORK_SUCCEEDED, "Progress Dialog Notify Message, Work Thread Succeed!"},
        {EVT_PROGRESS_WORK_CANCELED, "Progress Dialog Notify Message, Work Canceld, EndDialog!"},
        {EVT_SET_PREVIEW_PROGRESS, "Set Progress While Creating Preview"},
        {EVT_CREATE_PREVIEW_SUCCEEDED, "Create Preview Successfully!"},
        {EVT_CANCEL_CREATE_PREVIEW, "Cancel To Create Preview!"},
    };
    std::set<wxEventType> types;
    for (const auto& e : expected) {
        EXPECT_EQ(RegisteredMessageText(e.type), e.text);
        // A set drops duplicates, so a size of 10 below means that no two of the ten events share
        // a type; otherwise a handler bound to one would also receive the other.
        types.insert(e.type);
    }
    EXPECT_EQ(types.size(), 10u);
    // A type outside the table, here a wx one, gives an empty text rather than a failure.
    EXPECT_EQ(RegisteredMessageText(wxEVT_BUTTON), "");
}

TEST(ShellStrings, StagesAndMessagesAsTheProgramShowsThem) {
    // Different numbers may share one text, as 134 and 136 do, so a text cannot be used to find
    // its number. The last row is a number without an entry.
    const struct {
        int id;
        const char* text;
    } expected[] = {
        {140, "Loading... "},
        {134, "Loading script document template..."},
        {135, "Loading movie document template..."},
        {136, "Loading script document template..."},
        {137, "Build working space..."},
        {138, "Load system fonts..."},
        {139, "Show main window..."},
        {131, "Unknown file extension.Please change the file extension to one of the recognizable format."},
        {170, "Please select a folder."},
        {3098, "Options"},
        {1128, "Export Movie"},
        {132, "Import Sound"},
        {146, "Import SWF"},
        {1, ""},
    };
    for (const auto& e : expected)
        EXPECT_EQ(ShellStrings::Text(e.id), e.text) << e.id;
}

} // namespace
