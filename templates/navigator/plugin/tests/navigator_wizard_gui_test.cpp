// The navigator wizard under an X server of its own: run through New from Template in the editor, driven by
// simulated input (three buttons added with Continue adding, one edited, one moved up, a column) to a
// document that plays in the real player with the buttons in list order and a history that holds each new
// text and link once; and run straight from the plug-in for the list page's refusals and questions.
#include "templates/navigator/navigator_strings.h"
#include "templates/navigator/plugin/navigator_sheet.h"
#include "templates/common/tests/wizard_gui_support.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/editor_state.h"
#include "model/frame.h"
#include "model/instance.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/plugin_library.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <optional>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;
namespace Ids = NavigatorWizardIds;
namespace Text = NavigatorStrings;
using wizard_gui::ClickId;
using wizard_gui::Find;
using wizard_gui::WhenShown;

using CreateEntry = int(CTemplateContext*);

// Replaces the control's text as a user would: the click gives it the focus, Ctrl+A selects what
// is there and the typing overwrites the selection. With an empty text nothing is typed, so old
// contents would stay; callers pass one only for a box that is already empty.
void TypeInto(wxWindow* control, const std::string& text) {
    ASSERT_NE(control, nullptr);
    guitest::Click(control);
    guitest::PressKey('A', wxMOD_CONTROL);
    guitest::TypeText(text);
    guitest::Yield(50);
}

// Copies the shipped template into a program folder. Templates is made first because the recursive
// copy creates only the last folder of its target path. The copy has no overwrite option, so a
// second call for the same program folder would fail on the files already there.
void InstallNavigator(const fs::path& program) {
    fs::create_directories(program / "Templates");
    fs::copy(fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Navigator", program / "Templates" / "Navigator",
             fs::copy_options::recursive);
}

// Takes the folder that XDG_CONFIG_HOME names, not the program folder: the history is kept per
// user, apart from the installed template.
fs::path HistoryFile(const fs::path& config) {
    return config / "Dornwick" / "Quarnel" / "Templates" / "Navigator" / "History.xml";
}

// The page's controls are found in the page itself: the layout page reuses two of the list page's ids.
template <class T> T* OnPage(wxWizard& sheet, int id) {
    // Null when no page is current, when the page has no such control or when the control is of
    // another type. The tests use this to tell which page is showing: the list exists only on the
    // first, the radio buttons only on the second.
    wxWizardPage* page = sheet.GetCurrentPage();
    return page ? dynamic_cast<T*>(page->FindWindow(id)) : nullptr;
}

// A button that is not on the current page counts as disabled.
bool Enabled(wxWizard& sheet, int id) {
    auto* button = OnPage<wxButton>(sheet, id);
    return button && button->IsEnabled();
}

// The list page's buttons that are enabled, by id.
std::vector<int> EnabledButtons(wxWizard& sheet) {
    // The result follows the fixed order of the ids below, so a test can compare it with a plain
    // vector in that same order.
    std::vector<int> enabled;
    for (int id : {Ids::kAddInfo, Ids::kEditInfo, Ids::kDelete, Ids::kDeleteAll, Ids::kMoveUp, Ids::kMoveDown})
        if (Enabled(sheet, id))
            enabled.push_back(id);
    return enabled;
}

// Column 0 holds the button's text and column 2 its target; the rows come from top to bottom.
std::vector<std::string> Column(wxListCtrl* list, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, column).utf8_string());
    return texts;
}

// Aims 12 pixels in from the row's left edge and at half its height. The row's rectangle is
// relative to the list, so it is turned into screen coordinates for the simulated click.
void ClickRow(wxListCtrl* list, int row) {
    wxRect rect;
    ASSERT_TRUE(list->GetItemRect(row, rect));
    guitest::ClickAt(list->ClientToScreen(wxPoint(rect.x + 12, rect.y + rect.height / 2)));
    guitest::Yield(100);
}

// One button typed into the open add dialog and confirmed.
void AddOne(wxWindow& dialog, const std::string& text, const std::string& link, const std::string& target) {
    // The text and the link are typed, but the target is set directly, which works only for a
    // string among the box's choices. Whether the dialog closes after OK depends on Continue
    // adding and on the text being accepted.
    TypeInto(Find<wxComboBox>(dialog, Ids::kAddText), text);
    TypeInto(Find<wxComboBox>(dialog, Ids::kAddLink), link);
    Find<wxComboBox>(dialog, Ids::kAddTarget)->SetStringSelection(target);
    ClickId(dialog, wxID_OK);
}

// Gives the editor a program folder with the template wizard's library and the navigator template,
// ready before a test calls InitInstance.
class EditorNavigatorTest : public AppTest {
protected:
    EditorNavigatorTest() {
        fs::copy_file(fs::path(QUARNEL_PROGRAM_DIR) / "Wizard.so", Program() / "Wizard.so",
                      fs::copy_options::overwrite_existing);
        InstallNavigator(Program());
    }
    // A member initializer runs before the constructor's body, so HOME already points into the
    // test's root when the files are copied.
    ScopedEnv m_home{"HOME", (Root() / "home").string()};
};

// Follows one list of buttons through the whole chain: typed in the dialogs, built into a
// document, written as a SWF file and clicked in the player. Handlers for the windows are set up
// first; the menu command further down starts the run.
TEST_F(EditorNavigatorTest, NewFromTemplateBuildsAColumnOfTheListsButtonsThatPlaysAndRemembersTheTyping) {
    ASSERT_TRUE(App().InitInstance({}));
    // Held in an optional so that it can end right after the wizard's run, before the document is
    // checked, instead of at the end of the test.
    std::optional<wizard_gui::PlainPreviews> previews(std::in_place);
    quarnel::RecordingMessageSink messages;
    // The editor may already have documents open, so the check afterwards is for one more than
    // this count.
    const size_t before = Documents().size();
    // Filled inside the handlers and checked after the run, when the windows they were read from
    // are gone.
    std::vector<std::string> rowsAfterCancel, targetShown;
    bool ran = false;

    WhenShown("New from Template", [&](wxTopLevelWindow& sheet) {
        auto* list = Find<wxListBox>(sheet, 24000);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 3u);
        // Sorted by name, Meadow comes first.
        ASSERT_TRUE(guitest::FocusOn(list));
        guitest::PressKey(WXK_HOME);
        EXPECT_EQ(list->GetStringSelection(), "Meadow");
        guitest::SaveScreenshot(&sheet, "0-new-from-template");
        ClickId(sheet, wxID_OK);
    });
    WhenShown(Text::kSheetCaption, [&](wxTopLevelWindow& window) {
        // An ASSERT in a handler leaves only the handler, and a window that never opens runs none
        // of it; this flag lets the test notice the second case.
        ran = true;
        wxWizard& sheet = dynamic_cast<wxWizard&>(window);
        auto* list = OnPage<wxListCtrl>(sheet, Ids::kList);
        ASSERT_NE(list, nullptr);
        // With no rows there is nothing to edit, delete or move, so Add alone is enabled.
        EXPECT_EQ(EnabledButtons(sheet), std::vector<int>{Ids::kAddInfo});
        EXPECT_FALSE(Find<wxButton>(sheet, wxID_BACKWARD)->IsEnabled());
        // Three buttons in one run of the add dialog.
        WhenShown(Text::kAddCaption, [&](wxTopLevelWindow& dialog) {
            // Ticked before the first OK, because it decides whether that OK closes the dialog.
            ClickId(dialog, Ids::kContinue);
            AddOne(dialog, "Home", "http://a.example/home", "_self");
            AddOne(dialog, "News", "http://b.example/news", "_blank");
            // After an accepted button the boxes are emptied, so the next entry does not start
            // from the old one.
            EXPECT_EQ(Find<wxComboBox>(dialog, Ids::kAddText)->GetValue(), "");
            AddOne(dialog, "Mail", "http://c.example/mail", "_top");
            EXPECT_EQ(Find<wxComboBox>(dialog, Ids::kAddTarget)->GetValue(), "");
            guitest::SaveScreenshot(&dialog, "1-add-button");
            // Cancel only ends the dialog here; the three rows went into the list with their own
            // OK and stay.
            ClickId(dialog, wxID_CANCEL);
        });
        ClickId(sheet, Ids::kAddInfo);
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Home", "News", "Mail"}));
        EXPECT_EQ(Column(list, 2), (std::vector<std::string>{"_self", "_blank", "_top"}));
        // The second row edited: it opens with its values.
        ClickRow(list, 1);
        // Row 1 of rows 0 to 2 has a neighbour on both sides, so both move buttons are enabled
        // along with the rest.
        EXPECT_EQ(EnabledButtons(sheet), (std::vector<int>{Ids::kAddInfo, Ids::kEditInfo, Ids::kDelete,
                                                           Ids::kDeleteAll, Ids::kMoveUp, Ids::kMoveDown}));
        WhenShown(Text::kEditCaption, [&](wxTopLevelWindow& dialog) {
            EXPECT_EQ(Find<wxComboBox>(dialog, Ids::kEditText)->GetValue(), "News");
            EXPECT_EQ(Find<wxComboBox>(dialog, Ids::kEditLink)->GetValue(), "http://b.example/news");
            targetShown.push_back(Find<wxComboBox>(dialog, Ids::kEditTarget)->GetValue().utf8_string());
            // The history offers what was typed before.
            EXPECT_NE(Find<wxComboBox>(dialog, Ids::kEditText)->FindString("Home", true), wxNOT_FOUND);
            // The target is left alone, so the edited button keeps \"_blank\", which its script
            // shows further down.
            TypeInto(Find<wxComboBox>(dialog, Ids::kEditText), "Blog");
            TypeInto(Find<wxComboBox>(dialog, Ids::kEditLink), "http://d.example/blog");
            guitest::SaveScreenshot(&dialog, "2-edit-button");
            ClickId(dialog, wxID_OK);
        });
        ClickId(sheet, Ids::kEditInfo);
        // The mark travels with the row: the edited one goes from index 1 to 0, and as the first
        // row it can move up no further.
        ClickId(sheet, Ids::kMoveUp);
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Blog", "Home", "Mail"}));
        EXPECT_FALSE(Enabled(sheet, Ids::kMoveUp));
        // Cancel answered with Cancel keeps the wizard and its rows.
        messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        // The answer is queued before the click because the question is asked, and answered, while
        // the click is being handled.
        ClickId(sheet, wxID_CANCEL);
        EXPECT_TRUE(sheet.IsShownOnScreen());
        rowsAfterCancel = Column(list, 0);
        guitest::SaveScreenshot(&sheet, "3-button-list");
        ClickId(sheet, wxID_FORWARD);
        auto* vertical = OnPage<wxRadioButton>(sheet, Ids::kVertical);
        ASSERT_NE(vertical, nullptr);
        // The row layout is preselected, so the column has to be chosen by hand to show that the
        // choice reaches the builder.
        EXPECT_TRUE(OnPage<wxRadioButton>(sheet, Ids::kHorizontal)->GetValue());
        guitest::Click(vertical);
        guitest::Yield(50);
        EXPECT_TRUE(vertical->GetValue());
        guitest::SaveScreenshot(&sheet, "4-layout");
        ClickId(sheet, wxID_FORWARD); // Finish
        // If Finish was refused, the wizard is closed here; otherwise its modal loop would go on
        // and the command that opened it would not return.
        if (sheet.IsShownOnScreen())
            sheet.EndModal(wxID_CANCEL);
    });
    // Sends the menu command straight to the application. The dialogs run modally inside this
    // call, and the handlers above act on them before it returns.
    wxCommandEvent command(wxEVT_MENU, CommandIds::kNewFromTemplate);
    App().ProcessEvent(command);
    previews.reset();

    ASSERT_TRUE(ran);
    EXPECT_EQ(targetShown, std::vector<std::string>{"_blank"});
    EXPECT_EQ(rowsAfterCancel, (std::vector<std::string>{"Blog", "Home", "Mail"}));
    // One question in the whole run: it came from Cancel, and Finish asks nothing.
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Are you sure to quit?"});
    EXPECT_EQ(messages.Messages().front().caption, "Navigation Wizard");
    ASSERT_EQ(Documents().size(), before + 1);
    auto* doc = dynamic_cast<CUntitledDoc*>(Documents().back());
    ASSERT_NE(doc, nullptr);
    CMovieModel* movie = doc->GetMovie();
    // Meadow: buttons 140 × 40, 10 apart, margins 24 left, 16 right, 14 above and 20 below.
    EXPECT_EQ(movie->m_stageWidth, 140 + 24 + 16);
    // Three heights and the two gaps between them, with the margins: 120 + 20 + 14 + 20 = 174. The
    // player must report the same height below.
    EXPECT_EQ(movie->m_stageHeight, 3 * 40 + 2 * 10 + 14 + 20);
    // Layers follow the list order, so the scripts come out as Blog, Home, Mail, the order after
    // the move.
    std::vector<std::string> scripts;
    for (const auto& layer : movie->m_scenes.front()->m_layers)
        for (const auto& instance : layer->GetFrame(1)->m_instances)
            scripts.push_back(*instance->m_instanceScript);
    EXPECT_EQ(scripts, (std::vector<std::string>{"on(release){_root.getURL(\"http://d.example/blog\", \"_blank\");}",
                                                 "on(release){_root.getURL(\"http://a.example/home\", \"_self\");}",
                                                 "on(release){_root.getURL(\"http://c.example/mail\", \"_top\");}"}));
    // Each new text and link once, oldest first.
    const std::string history = quarnel::ReadWholeFile(HistoryFile(Root() / "config"));
    // The position of the last text found. Texts must come in the order they were typed; links are
    // checked only for being there once.
    size_t at = 0;
    for (const char* item : {"Home", "News", "Mail", "Blog", "http://a.example/home", "http://b.example/news",
                             "http://c.example/mail", "http://d.example/blog"}) {
        // The tags around the item make the match exact, so a text cannot be found inside a longer
        // entry.
        const std::string tagged = "<item>" + std::string(item) + "</item>";
        const size_t found = history.find(tagged);
        EXPECT_NE(found, std::string::npos) << item;
        // When the item was not found at all, found + 1 wraps to 0 and the search simply starts
        // over, which again finds nothing.
        EXPECT_EQ(history.find(tagged, found + 1), std::string::npos) << item;
        if (found != std::string::npos && std::string(item).rfind("http", 0) != 0) {
            EXPECT_GE(found, at) << item;
            at = found;
        }
    }

    const fs::path swf = Root() / "navigator.swf";
    {
        // The editor's current movie is noted before the build and set again after it, so
        // exporting leaves the editor state as it was.
        CMovieModel* saved = GetEditorState().GetMovie();
        CMovieBuilder builder(movie);
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
        GetEditorState().SetMovie(saved);
    }
    // The second button of the column, Home, is centred 24 + 70 pixels in and 14 + 40 + 10 + 20 down.
    quarnel::player::PlayRequest play;
    // The click point is the centre of Home: 24 + 70 = 94 across, and 14 + 40 + 10 + 20 = 84 down.
    // The move that follows goes to the corner 0, 0, which lies in the margin and outside the
    // buttons.
    play.swf = swf;
    play.frames = 4;
    play.events = {{quarnel::player::PointerEvent::Kind::Click, 94, 84, 1},
                   {quarnel::player::PointerEvent::Kind::Move, 0, 0, 2}};
    play.screenshotPath = guitest::OutputFolder() / "5-played.png";
    const quarnel::player::PlayResult result = quarnel::player::Play(play);
    ASSERT_TRUE(result.Played()) << result.error;
    // Equal to the stage height in pixels, so positions worked out from the style can be used
    // directly on the screenshot.
    EXPECT_EQ(result.stageHeight, 174);
    // Each button's green ground just inside its top left corner.
    for (const int y : {18, 68, 118}) {
        // Sample points are 4 pixels inside each button: 24 + 4 = 28 across, and 14 + 4 = 18 down,
        // then one step of 40 + 10 = 50 further for each button.
        const quarnel::player::Color ground = result.screenshot.At(28, y);
        EXPECT_TRUE(ground.g > 140 && ground.r < 130 && ground.b < 110) << y << ": " << int(ground.r) << "," << int(ground.g) << ","
                                                     << int(ground.b);
    }
    // One click gives exactly one navigation, with the link and target of the second row; Blog and
    // Mail must not react.
    EXPECT_EQ(result.navigations,
              (std::vector<quarnel::player::Navigation>{{"http://a.example/home", "_self", "GET"}}));
}

// Straight from the plug-in, in a program folder of the test's own.
class NavigatorWizardTest : public ::testing::Test {
protected:
    // Only the template folder is copied, since the plug-in is called directly and neither the
    // editor nor the template wizard takes part.
    NavigatorWizardTest() { InstallNavigator(m_root.Path() / "program"); }
    // Runs the wizard through ordinal 2 and returns its result. The layers are counted before
    // ordinal 3 is called, because that takes the movie out of the context; without a movie
    // m_layers stays 0.
    int Run(CTemplateContext& context) {
        quarnel::PluginLibrary plugin(m_root.Path() / "program/Templates/Navigator/navigator.so");
        int result = -2;
        {
            // The guard covers only the call that runs the wizard; its block ends before the movie
            // is looked at and released.
            PluginCallGuard guard;
            result = plugin.Entry<CreateEntry>(2)(&context);
        }
        if (context.GetMovie())
            m_layers = context.GetMovie()->m_scenes.front()->m_layers.size();
        plugin.Entry<CreateEntry>(3)(&context);
        EXPECT_EQ(context.GetMovie(), nullptr);
        return result;
    }

    // Declared first because the two environment values below are built from its path, and members
    // are initialized in the order of their declaration.
    TempFolderForTest m_root;
    ScopedEnv m_home{"HOME", (m_root.Path() / "home").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    quarnel::RecordingMessageSink m_messages;
    size_t m_layers = 0;
};

// Messages are collected in four stages, each pushed as a list of its own and then cleared, so the
// comparison at the end also shows at which step a message came.
TEST_F(NavigatorWizardTest, TheListPageRefusesAnEmptyListChecksTheTextAndAsksBeforeDeletingOrQuitting) {
    std::vector<std::vector<std::string>> messages;
    bool ran = false;
    WhenShown(Text::kSheetCaption, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = dynamic_cast<wxWizard&>(window);
        auto* list = OnPage<wxListCtrl>(sheet, Ids::kList);
        ASSERT_NE(list, nullptr);
        ClickId(sheet, wxID_FORWARD);
        // The list is still on the current page, so Next was refused.
        EXPECT_NE(OnPage<wxListCtrl>(sheet, Ids::kList), nullptr);
        messages.push_back(m_messages.Texts());
        m_messages.Clear();
        // Blanks around the text are refused once, then the trimmed text passes; no Continue adding.
        WhenShown(Text::kAddCaption, [&](wxTopLevelWindow& dialog) {
            // The first OK puts the trimmed text into the box and leaves the dialog open with a
            // message; the second OK, below, accepts it and closes.
            AddOne(dialog, " Home ", "", "_top");
            EXPECT_EQ(Find<wxComboBox>(dialog, Ids::kAddText)->GetValue(), "Home");
            ClickId(dialog, wxID_OK);
        });
        ClickId(sheet, Ids::kAddInfo);
        // A link and a target may both be empty; the text is enough for a row.
        WhenShown(Text::kAddCaption, [&](wxTopLevelWindow& dialog) { AddOne(dialog, "News", "", ""); });
        ClickId(sheet, Ids::kAddInfo);
        EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"Home", "News"}));
        // Only the new row is marked.
        EXPECT_EQ(list->GetSelectedItemCount(), 1);
        // Index 1 is the row just added, so adding moves the mark away from Home.
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 1);
        messages.push_back(m_messages.Texts());
        m_messages.Clear();
        // Delete All answered with Cancel keeps the rows; Delete takes the marked one.
        m_messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        ClickId(sheet, Ids::kDeleteAll);
        EXPECT_EQ(list->GetItemCount(), 2);
        // Delete asks nothing: the messages of this stage hold only the question from Delete All.
        ClickId(sheet, Ids::kDelete);
        EXPECT_EQ(Column(list, 0), std::vector<std::string>{"Home"});
        // Home is marked in place of the deleted row. As the only row it is both first and last,
        // so neither move button is enabled.
        EXPECT_EQ(EnabledButtons(sheet), (std::vector<int>{Ids::kAddInfo, Ids::kEditInfo, Ids::kDelete,
                                                           Ids::kDeleteAll}));
        messages.push_back(m_messages.Texts());
        m_messages.Clear();
        // A double click opens the row in the edit dialog, its target chosen.
        std::string edited;
        // Set up before the double click, which opens the dialog. Cancel then closes it, and the
        // row must be unchanged.
        WhenShown(Text::kEditCaption, [&](wxTopLevelWindow& dialog) {
            edited = Find<wxComboBox>(dialog, Ids::kEditText)->GetValue().utf8_string() + " " +
                     Find<wxComboBox>(dialog, Ids::kEditTarget)->GetValue().utf8_string();
            ClickId(dialog, wxID_CANCEL);
        });
        {
            wxRect rect;
            ASSERT_TRUE(list->GetItemRect(0, rect));
            // The double click is sent through wxWidgets' own simulator, with a pause after the
            // move so that the pointer's new position is handled first.
            wxUIActionSimulator simulator;
            simulator.MouseMove(list->ClientToScreen(wxPoint(rect.x + 12, rect.y + rect.height / 2)));
            guitest::Yield(50);
            simulator.MouseDblClick();
            guitest::Yield(200);
        }
        EXPECT_EQ(edited, "Home _top");
        EXPECT_EQ(Column(list, 0), std::vector<std::string>{"Home"});
        // On the layout page too, Cancel asks; OK ends the wizard without a movie.
        ClickId(sheet, wxID_FORWARD);
        ASSERT_NE(OnPage<wxRadioButton>(sheet, Ids::kVertical), nullptr);
        // The same question is answered both ways: Cancel keeps the layout page, OK closes the
        // wizard.
        m_messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        ClickId(sheet, wxID_CANCEL);
        EXPECT_NE(OnPage<wxRadioButton>(sheet, Ids::kVertical), nullptr);
        m_messages.QueueAnswer(quarnel::MessageAnswer::Ok);
        ClickId(sheet, wxID_CANCEL);
        messages.push_back(m_messages.Texts());
    });
    CTemplateContext context(3, 2, "Quarnel");
    // Quitting gives 0, not the -1 of an entry that is refused for its template id.
    EXPECT_EQ(Run(context), 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(m_layers, 0u);
    EXPECT_EQ(messages,
              (std::vector<std::vector<std::string>>{
                  {"Please click \"AddInfo\" button to add one or more button!"},
                  {"All the leading and trailing spaces from the text will be ignored!"},
                  {"Are you sure to delete all the button?"},
                  {"Are you sure to quit?", "Are you sure to quit?"}}));
    // The history was made at the start and holds the one text typed.
    const std::string history = quarnel::ReadWholeFile(HistoryFile(m_root.Path() / "config"));
    // The wizard was cancelled, yet the texts are kept, since they are recorded when a button
    // dialog is accepted. The tag right before Home shows that the trimmed text was stored, not
    // the one typed with blanks.
    EXPECT_NE(history.find("<item>Home</item>"), std::string::npos);
    EXPECT_NE(history.find("<item>News</item>"), std::string::npos);
}

} // namespace
