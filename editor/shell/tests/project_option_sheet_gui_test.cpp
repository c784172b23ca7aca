/*
 * Drives the option sheet with simulated clicks and keys and compares the stored profile
 * afterwards. A test opens the sheet modally, acts in a callback that runs while the sheet is up,
 * and leaves with OK or Cancel; the result and the stored keys are checked after that. Cancel
 * stores nothing, while OK stores the keys of the pages that were shown, including keys whose box
 * is hidden. The values expected in the store therefore depend on which pages a test visits.
 */
#include "editor/document/program_launcher.h"
#include "editor/shell/balloon_tip.h"
#include "editor/shell/class_path_list_box.h"
#include "editor/shell/option_settings.h"
#include "editor/shell/project_option_sheet.h"
#include "editor/shell/shell_strings.h"
#include "editor/shell/tests/shell_test_support.h"
#include "platform/settings.h"
#include "tests/support/gui_test.h"

#include <wx/bmpbuttn.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <map>

namespace {

// Rows come back as UTF-8 in display order, so they compare directly with string literals.
std::vector<std::string> ListItems(CClassPathListBox& box) {
    std::vector<std::string> items;
    for (long i = 0; i < box.GetList()->GetItemCount(); ++i)
        items.push_back(box.GetList()->GetItemText(i).utf8_string());
    return items;
}

class OptionSheetTest : public ::testing::Test {
protected:
    // The yield lets the chosen page appear before its controls are read or clicked. Showing a
    // page also matters for OK, because a page that was not shown leaves its keys unwritten.
    void ShowPage(CProjectOptionSheet& sheet, int page) {
        sheet.GetBookCtrl()->SetSelection(page);
        guitest::Yield(50);
    }
    wxWindow* Button(CProjectOptionSheet& sheet, int id) { return sheet.FindWindow(id); }

    // gtest builds a new fixture object for each test, so no test sees the folders object of
    // another.
    ShellTestFolders m_folders;
};

TEST_F(OptionSheetTest, AFreshProfileShowsTheDefaultsAndCancelWritesNothing) {
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr);
    EXPECT_EQ(sheet.GetTitle(), "Options");
    ASSERT_EQ(sheet.GetBookCtrl()->GetPageCount(), 4u);
    EXPECT_EQ(sheet.GetBookCtrl()->GetPageText(0), "General");
    EXPECT_EQ(sheet.GetBookCtrl()->GetPageText(3), "ActionScript");
    EXPECT_NE(Button(sheet, wxID_HELP), nullptr);
    EXPECT_EQ(Button(sheet, wxID_APPLY), nullptr);
    // The callback runs inside the modal loop; its last click, on Cancel, is what lets RunModal
    // return.
    const int result = guitest::RunModal(sheet, [&] {
        CGeneralOptionPage& general = *sheet.m_general;
        EXPECT_EQ(general.m_version->GetStringSelection(), "Flash Player 7");
        EXPECT_FALSE(general.m_reload->GetValue());
        guitest::SaveScreenshot(&sheet, "general");

        ShowPage(sheet, 1);
        for (wxCheckBox* box : sheet.m_timeline->m_boxes)
            EXPECT_TRUE(box->GetValue());
        guitest::SaveScreenshot(&sheet, "timeline");

        ShowPage(sheet, 2);
        CDesignOptionPage& design = *sheet.m_design;
        for (wxCheckBox* box : {design.m_border, design.m_tips, design.m_tipsAtTop})
            EXPECT_TRUE(box->GetValue() && box->IsShown());
        // This box is hidden, yet its key is still written when OK is pressed after this page was
        // shown.
        EXPECT_FALSE(design.m_animated->IsShown());
        EXPECT_TRUE(design.m_tipsAtTop->IsEnabled());
        guitest::SaveScreenshot(&sheet, "design");

        ShowPage(sheet, 3);
        CActionScriptOptionPage& script = *sheet.m_actionScript;
        for (wxCheckBox* box : {script.m_autoList, script.m_lineNumbers, script.m_omitTrace})
            EXPECT_TRUE(box->GetValue());
        EXPECT_EQ(ListItems(*script.m_classPath), std::vector<std::string>{"."});
        guitest::SaveScreenshot(&sheet, "actionscript");

        guitest::Click(Button(sheet, wxID_CANCEL));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_TRUE(StoredOptions().empty());
}

TEST_F(OptionSheetTest, UncheckingDesignTipsGreysTheTipPositionAndOkStoresBoth) {
    // The third argument opens the sheet at page 2, the design page, so the general page is not
    // shown and its keys stay out of the store.
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr, 2);
    const int result = guitest::RunModal(sheet, [&] {
        CDesignOptionPage& design = *sheet.m_design;
        guitest::Click(design.m_tips);
        EXPECT_FALSE(design.m_tips->GetValue());
        EXPECT_FALSE(design.m_tipsAtTop->IsEnabled());
        // Disabling the position box leaves its tick alone, so OK stores 1 for it and the user's
        // choice is back once tips are switched on again.
        EXPECT_TRUE(design.m_tipsAtTop->GetValue());
        guitest::SaveScreenshot(&sheet, "design-tips-off");
        guitest::Click(Button(sheet, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    const std::map<std::string, std::string> expected = {
        {"Show Canvas Border", "1"},
        {"Show Design Window Tips", "0"},
        {"Tips At Top of Mouse", "1"},
        {"Show Animated Rects", "1"},
    };
    EXPECT_EQ(StoredOptions(), expected); // no other page was shown
}

TEST_F(OptionSheetTest, OkAfterTheGeneralPageAloneChangesNothingElse) {
    // These three default to 1, so storing 0 makes an unwanted write by a page that was not shown
    // visible in the comparison.
    SetOption(OptionKeys::kShowCanvasBorder, 0);
    SetOption(OptionKeys::kShowTimelineTips, 0);
    SetOption(OptionKeys::kShowLineNumber, 0);
    quarnel::Settings().WriteProfileString(quarnel::kOptionSection, "Class Path", "x;y;");
    std::map<std::string, std::string> before = StoredOptions();
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr);
    const int result = guitest::RunModal(sheet, [&] {
        guitest::Click(sheet.m_general->m_reload);
        EXPECT_TRUE(sheet.m_general->m_reload->GetValue());
        guitest::Click(Button(sheet, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // OK writes four keys for the general page although one box was clicked; the untouched ones
    // receive their defaults. The class path and the three zeros must stay as they were.
    before["Default SWF Version"] = "7";
    before["Reload Last Document"] = "1";
    before["Prompt to Substitute Fonts"] = "1";
    before["Show Context Tips"] = "1";
    EXPECT_EQ(StoredOptions(), before);
}

TEST_F(OptionSheetTest, HiddenKeysSurviveRepeatedOksOverEveryPage) {
    SetOption(OptionKeys::kPromptToSubstituteFonts, 0);
    SetOption(OptionKeys::kShowContextTips, 0);
    SetOption(OptionKeys::kShowAnimatedRects, 0);
    SetOption(OptionKeys::kDefaultSwfVersion, 5); // only by editing the file: the list has no item for it
    // Several rounds are needed to catch drift: a hidden key loaded wrongly in one round would be
    // stored wrongly and read back in the next.
    for (int round = 0; round < 3; ++round) {
        CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr);
        guitest::RunModal(sheet, [&] {
            // Page 0 is shown by opening the sheet itself, so the loop starts at 1.
            for (int page = 1; page < 4; ++page)
                ShowPage(sheet, page);
            guitest::Click(Button(sheet, wxID_OK));
        });
    }
    EXPECT_EQ(GetOption(OptionKeys::kPromptToSubstituteFonts), 0);
    EXPECT_EQ(GetOption(OptionKeys::kShowContextTips), 0);
    EXPECT_EQ(GetOption(OptionKeys::kShowAnimatedRects), 0);
    // The stored 5 has no item in the list, so an OK over the general page replaces it with 7.
    EXPECT_EQ(GetDefaultSwfVersion(), 7);
    EXPECT_EQ(StoredOptions().size(), 15u); // every key but the one for the gallery
}

TEST_F(OptionSheetTest, AClassPathEntryThatIsNoFolderShowsTheBalloonAndIsEditedAgain) {
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr, 3);
    const int result = guitest::RunModal(sheet, [&] {
        CClassPathListBox& list = *sheet.m_actionScript->m_classPath;
        guitest::Click(list.GetNewButton());
        // A failed ASSERT leaves only this callback, not the test function around it.
        ASSERT_NE(list.GetEditor(), nullptr);
        EXPECT_NE(list.GetBrowseButton(), nullptr);
        EXPECT_TRUE(list.GetEditor()->IsShownOnScreen());
        guitest::TypeText("a|b");
        guitest::PressKey(WXK_RETURN);
        ASSERT_NE(list.GetShownBalloon(), nullptr);
        EXPECT_EQ(list.GetShownBalloon()->GetText(), "Please select a folder.");
        ASSERT_NE(list.GetEditor(), nullptr); // editing reopened on the same item
        EXPECT_EQ(list.GetEditor()->GetValue(), "a|b");
        EXPECT_EQ(ListItems(list), (std::vector<std::string>{".", "a|b"}));
        guitest::SaveScreenshot(&sheet, "balloon");
        // The balloon hides itself after a second.
        EXPECT_TRUE(guitest::WaitFor([&] { return list.GetShownBalloon() == nullptr; }));

        // The editor still holds "a|b"; with all of it selected, the typed path replaces the text
        // instead of extending it.
        list.GetEditor()->SelectAll();
        guitest::TypeText("lib/classes");
        guitest::PressKey(WXK_RETURN);
        EXPECT_EQ(list.GetEditor(), nullptr);
        EXPECT_EQ(list.GetShownBalloon(), nullptr);
        // A new item left empty goes again without a balloon.
        guitest::Click(list.GetNewButton());
        guitest::PressKey(WXK_RETURN);
        EXPECT_EQ(list.GetShownBalloon(), nullptr);
        EXPECT_EQ(ListItems(list), (std::vector<std::string>{".", "lib/classes"}));
        guitest::Click(Button(sheet, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // A semicolon follows every entry, the last one included, and neither the refused text nor the
    // empty item has left a trace.
    EXPECT_EQ(quarnel::Settings().GetProfileString(quarnel::kOptionSection, "Class Path"), ".;lib/classes;");
}

TEST_F(OptionSheetTest, HelpAndF1OpenTheOptionsPage) {
    std::vector<std::vector<std::string>> launched;
    // The replacement records the command line and reports success, so no browser is started by
    // the test.
    const ProgramLauncher previous = SetProgramLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    CProjectOptionSheet sheet(ShellStrings::kOptionsCaption, nullptr);
    guitest::RunModal(sheet, [&] {
        guitest::Click(Button(sheet, wxID_HELP));
        guitest::Click(sheet.m_general->m_version); // the pointer over the sheet, for the key
        guitest::PressKey(WXK_ESCAPE);              // closes the list the click opened
        guitest::PressKey(WXK_F1);
        guitest::Click(Button(sheet, wxID_CANCEL));
    });
    // The recording launcher refers to a vector local to this test, so the former one must be back
    // before the vector goes.
    SetProgramLauncher(previous);
    const std::string page = "file://" + (m_folders.Program() / "Help/dialog/options.htm").string();
    EXPECT_EQ(launched, (std::vector<std::vector<std::string>>{{"xdg-open", page}, {"xdg-open", page}}));
}

} // namespace
