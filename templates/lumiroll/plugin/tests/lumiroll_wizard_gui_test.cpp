// The slide-show wizard under an X server of its own: run through New from Template in the editor, driven by
// simulated input (photos, a width and a margin, a colour picked from the palette by press, drag and
// release) to a document that plays in the real player; and run straight from the plug-in for the publish
// folder and Cancel. The photo dialog is answered through the picker seam.
#include "templates/photo_list_ctrl/photo_list_ctrl.h"
#include "templates/common/tests/wizard_gui_support.h"
#include "templates/lumiroll/lumiroll_rules.h"
#include "templates/lumiroll/lumiroll_strings.h"
#include "templates/lumiroll/tests/lumiroll_fixture.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/picker_answers.h"
#include "platform/plugin_library.h"
#include "tests/player/player_harness.h"
#include "tests/support/gui_test.h"

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <optional>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;
namespace Ids = lumiroll::Ids;
namespace Text = LumirollStrings;
using wizard_gui::ClickId;
using wizard_gui::Find;
using wizard_gui::WhenShown;

using CreateEntry = int(CTemplateContext*);
using UninitializeEntry = int(CTemplateContext*);

// The cast is to a reference, so a window that is not a wizard ends the handler with std::bad_cast
// instead of giving a null that callers would have to test.
wxWizard& SheetOf(wxTopLevelWindow& window) {
    return dynamic_cast<wxWizard&>(window);
}

// The pages are the plug-in's own classes: known by their controls.
enum class Page { Photos, Property, Publish, Other };
// FindWindow searches the page's children, so one control found on a page is enough to name it.
// The tests come in order and the first hit wins; a sheet with no current page, like a page with
// none of the three controls, gives Other.
Page CurrentPage(wxWizard& sheet) {
    wxWizardPage* page = sheet.GetCurrentPage();
    if (!page)
        return Page::Other;
    if (page->FindWindow(Ids::kPhotoList))
        return Page::Photos;
    if (page->FindWindow(Ids::kColour))
        return Page::Property;
    if (page->FindWindow(Ids::kEmbedded))
        return Page::Publish;
    return Page::Other;
}

// The pages share control ids: controls are looked up on the page shown.
wxWindow& Here(wxWizard& sheet) {
    // There has to be a current page, since the pointer is dereferenced untested. Ask again after
    // a move to another page: the reference belongs to the page that was showing at the call.
    return *sheet.GetCurrentPage();
}

// Replaces the program-wide picker answer for as long as the object lives and puts the former one
// back at the end. The paths are captured by copy, so one scope answers any number of Add Photo
// clicks with the same list. Nested scopes must end in reverse order, or an outdated answer is
// restored.
struct PickerScope {
    explicit PickerScope(std::vector<std::string> paths)
        : previous(quarnel::SetPickerAnswer([paths](const quarnel::PickerRequest& request) {
              EXPECT_EQ(request.filter, Text::kPhotoFilter);
              return paths;
          })) {}
    ~PickerScope() { quarnel::SetPickerAnswer(previous); }
    quarnel::PickerAnswer previous;
};

void InstallSlideShow(const fs::path& program) {
    // The recursive copy creates only the last folder of its target path, so the parent Templates
    // has to exist first.
    fs::create_directories(program / "Templates");
    fs::copy(fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "SlideShow", program / "Templates" / "SlideShow",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

// Types into a number edit and moves the focus on, so that its check runs.
void TypeNumber(wxWizard& sheet, int id, const char* text, int next) {
    guitest::Click(Find<wxWindow>(Here(sheet), id));
    // Selecting the whole text makes the typing replace the old number rather than add digits to
    // it. The later click on another control takes the focus away, so next must name a different
    // control of the same page.
    guitest::PressKey('A', wxMOD_CONTROL);
    guitest::TypeText(text);
    guitest::Click(Find<wxWindow>(Here(sheet), next));
    guitest::Yield(150);
}

// Looks through the direct children of the button only. Null means that no palette is showing,
// whether it has not been opened or has been hidden again, so the same call serves to check both
// opening and closing.
wxPopupWindow* OpenPalette(wxWindow* button) {
    for (wxWindow* child : button->GetChildren())
        if (auto* popup = dynamic_cast<wxPopupWindow*>(child); popup && popup->IsShown())
            return popup;
    return nullptr;
}

// Puts the wizard plug-in and the slide-show template into the test's program folder, which has to
// happen before InitInstance. HOME is a member, so it is already redirected when the constructor
// body runs; the default publish folder checked by the test follows from it.
class EditorSlideShowTest : public AppTest {
protected:
    EditorSlideShowTest() {
        fs::copy_file(fs::path(QUARNEL_PROGRAM_DIR) / "Wizard.so", Program() / "Wizard.so",
                      fs::copy_options::overwrite_existing);
        InstallSlideShow(Program());
    }
    ScopedEnv m_home{"HOME", (Root() / "home").string()};
};

TEST_F(EditorSlideShowTest, NewFromTemplateRunsTheWizardToADocumentThatPlays) {
    ASSERT_TRUE(App().InitInstance({}));
    // Held in an optional so that it can be ended right after the command returns, before the
    // document is built and played, and not only at the end of the test.
    std::optional<wizard_gui::PlainPreviews> previews(std::in_place);
    PickerScope picker(lumiroll_fixture::WritePhotos(Root() / "photos", 2));
    const size_t before = Documents().size();
    // Filled in by the wizard's handler and checked after the command. A fatal assertion in a
    // handler leaves only that lambda, so the test body needs these values and the flags to see
    // how far the run came.
    std::string widthAfterMargin, eyedropped, readout, folderShown;
    bool paletteOpened = false;

    // Both handlers are registered before the command is sent, because the dialogs run inside
    // ProcessEvent and nothing after that call executes until they are closed.
    WhenShown("New from Template", [&](wxTopLevelWindow& sheet) {
        auto* list = Find<wxListBox>(sheet, 24000);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 1u);
        list->SetSelection(0);
        ClickId(sheet, wxID_OK);
    });
    bool ran = false;
    WhenShown(Text::kTitle, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = SheetOf(window);
        ASSERT_EQ(CurrentPage(sheet), Page::Photos);
        ClickId(Here(sheet), Ids::kAddPhoto);
        auto* list = dynamic_cast<CPhotoListCtrl*>(Here(sheet).FindWindow(Ids::kPhotoList));
        ASSERT_NE(list, nullptr);
        // One click gives two photos: the picker scope returns both paths in a single answer.
        ASSERT_EQ(list->Model().Count(), 2);
        guitest::SaveScreenshot(&sheet, "1-photos");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Property);
        // 320 × 240 photos: the smallest movie, 400 × 300.
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kWidth)->GetValue(), "400");
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kHeight)->GetValue(), "300");
        TypeNumber(sheet, Ids::kWidth, "600", Ids::kHeight);
        // A horizontal margin is added on both sides of the movie: 600 + 2 × 10 = 620. The width
        // is typed first, so that the margin is seen to widen the chosen value and not the default
        // 400.
        TypeNumber(sheet, Ids::kHMargin, "10", Ids::kHeight);
        widthAfterMargin = Find<wxTextCtrl>(Here(sheet), Ids::kWidth)->GetValue().utf8_string();

        wxWindow* button = Here(sheet).FindWindow(Ids::kColour);
        ASSERT_NE(button, nullptr);
        wxUIActionSimulator sim;
        // Taken once in screen coordinates and used for both drags, so the wizard must not move
        // between them.
        const wxRect face = button->GetScreenRect();
        // The eyedropper: press on the colour button, release over the preview's photo (the first, red).
        const wxPoint photo = Here(sheet).FindWindow(Ids::kPreview)->GetScreenRect().GetPosition() + wxPoint(75, 75);
        sim.MouseMove(face.GetLeft() + face.width / 2, face.GetTop() + face.height / 2);
        guitest::Yield(50);
        sim.MouseDown();
        guitest::Yield(150);
        // Moves in five steps so that the button receives motion while the mouse is held, as in a
        // real drag. The product is formed before the division, so step 5 lands exactly on the
        // target with no rounding left over.
        for (int step = 1; step <= 5; ++step) {
            sim.MouseMove(face.GetPosition() + (photo - face.GetPosition()) * step / 5);
            guitest::Yield(40);
        }
        sim.MouseUp();
        guitest::Yield(200);
        eyedropped = button->GetLabel().utf8_string();

        // Press on the colour button, drag to a cell of the palette, release there.
        sim.MouseMove(face.GetLeft() + face.width / 2, face.GetTop() + face.height / 2);
        guitest::Yield(50);
        sim.MouseDown();
        guitest::Yield(150);
        // The palette has to be looked up while the mouse button is down: the release closes it,
        // as checked below, and the pointer is not used after that.
        wxPopupWindow* palette = OpenPalette(button);
        ASSERT_NE(palette, nullptr);
        paletteOpened = true;
        // Column 4, row 2: red 0, green 153, blue 102.
        const wxPoint cell = palette->ClientToScreen(wxPoint(10 * 4 + 4, 10 * 2 + 4));
        // The target is client point (44, 24) of the palette: ten pixels for each column and row,
        // plus four to land inside the cell and not on its edge.
        for (int step = 1; step <= 5; ++step) {
            sim.MouseMove(face.GetPosition() + (cell - face.GetPosition()) * step / 5);
            guitest::Yield(40);
        }
        guitest::Yield(100);
        guitest::SaveScreenshot(palette, "2-palette");
        sim.MouseUp();
        guitest::Yield(200);
        EXPECT_EQ(OpenPalette(button), nullptr);
        readout = button->GetLabel().utf8_string();
        guitest::SaveScreenshot(&sheet, "3-property");

        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        // Read before the embedded box is ticked, while the edit still shows the default folder
        // made from HOME.
        folderShown = Find<wxTextCtrl>(Here(sheet), Ids::kFolder)->GetValue().utf8_string();
        ClickId(Here(sheet), Ids::kEmbedded);
        EXPECT_FALSE(Find<wxTextCtrl>(Here(sheet), Ids::kFolder)->IsEnabled());
        guitest::SaveScreenshot(&sheet, "4-publish");
        ClickId(sheet, wxID_FORWARD); // Finish
    });
    wxCommandEvent command(wxEVT_MENU, CommandIds::kNewFromTemplate);
    App().ProcessEvent(command);
    previews.reset();

    ASSERT_TRUE(ran);
    EXPECT_TRUE(paletteOpened);
    EXPECT_EQ(widthAfterMargin, "620");
    // The photo's red as the preview shows it (a JPEG, so near its colour).
    ASSERT_EQ(eyedropped.size(), 7u);
    // The label has the form #RRGGBB, so the two digits after the # are red and the next two
    // green. The tolerance of 40 leaves room for JPEG loss.
    EXPECT_NEAR(std::stoi(eyedropped.substr(1, 2), nullptr, 16), 0xE0, 40) << eyedropped;
    EXPECT_NEAR(std::stoi(eyedropped.substr(3, 2), nullptr, 16), 0x20, 40) << eyedropped;
    EXPECT_EQ(readout, "#009966");
    EXPECT_EQ(folderShown, (Root() / "home/Documents/Quarnel/Lumiroll").string());
    ASSERT_EQ(Documents().size(), before + 1);
    auto* doc = dynamic_cast<CUntitledDoc*>(Documents().back());
    ASSERT_NE(doc, nullptr);
    CMovieModel* movie = doc->GetMovie();
    EXPECT_EQ(movie->m_stageWidth, 620);
    EXPECT_EQ(movie->m_stageHeight, 300);
    // The model keeps blue in the high byte and red in the low one, the reverse of the label:
    // #009966, with red 00, green 99 and blue 66, is stored as 0x669900.
    EXPECT_EQ(movie->m_background, 0x669900);
    EXPECT_EQ(movie->m_images.size(), 2u);

    const fs::path swf = Root() / "show.swf";
    {
        lumiroll_fixture::CurrentMovieScope scope;
        CMovieBuilder builder(movie);
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
    }
    quarnel::player::PlayRequest play;
    play.swf = swf;
    play.frames = 4;
    play.screenshotPath = guitest::OutputFolder() / "5-played.png";
    const quarnel::player::PlayResult result = quarnel::player::Play(play);
    ASSERT_TRUE(result.Played()) << result.error;
    // The middle of the 620 × 300 stage, where the first photo must be showing. Its expected
    // colour is a 0xRRGGBB value, so red comes from the high byte here, unlike in the movie's
    // background.
    const quarnel::player::Color centre = result.screenshot.At(310, 150);
    const uint32_t expected = lumiroll_fixture::PhotoColour(0);
    EXPECT_NEAR(centre.r, int(expected >> 16 & 0xFF), 40);
    EXPECT_NEAR(centre.g, int(expected >> 8 & 0xFF), 40);
    EXPECT_NEAR(centre.b, int(expected & 0xFF), 40);
    // Four pixels from the left lies within the ten-pixel margin, so this is the plain background.
    // It has not been through JPEG, and its green is compared exactly.
    const quarnel::player::Color margin = result.screenshot.At(4, 150);
    EXPECT_EQ(margin.g, 0x99);
}

// Straight from the plug-in.
class SlideShowWizardTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so m_root exists here. It is also declared
    // ahead of the two environment members, whose paths are made from it.
    SlideShowWizardTest() { InstallSlideShow(m_root.Path() / "program"); }

    TempFolderForTest m_root;
    ScopedEnv m_home{"HOME", (m_root.Path() / "home").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    quarnel::RecordingMessageSink m_messages;
};

TEST_F(SlideShowWizardTest, ARelativePublishFolderIsRefusedAndCancelGivesNoMovie) {
    PickerScope picker(lumiroll_fixture::WritePhotos(m_root.Path() / "photos", 1));
    quarnel::PluginLibrary plugin(m_root.Path() / "program/Templates/SlideShow/Lumiroll.so");
    // Declared after the library, so the context is destroyed first, while the plug-in's code is
    // still loaded.
    CTemplateContext context(4, 1, "Quarnel");
    bool ran = false;
    WhenShown(Text::kTitle, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = SheetOf(window);
        // Next with an empty list must leave the page as it is and give one message.
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Photos);
        ASSERT_EQ(m_messages.Texts(), std::vector<std::string>{Text::kNoPhoto});
        EXPECT_EQ(m_messages.Messages().back().caption, Text::kTitle);
        // Delete All asks first; OK empties the list.
        ClickId(Here(sheet), Ids::kAddPhoto);
        ClickId(Here(sheet), Ids::kDeleteAll);
        // No answer is queued for this question, and the sink's default lets the deletion go
        // ahead. The last Cancel of this test relies on the same default.
        EXPECT_EQ(m_messages.Texts().back(), Text::kDeleteAll);
        auto* list = dynamic_cast<CPhotoListCtrl*>(Here(sheet).FindWindow(Ids::kPhotoList));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->Model().Count(), 0);
        EXPECT_FALSE(Find<wxWindow>(Here(sheet), Ids::kDeleteAll)->IsEnabled());
        ClickId(Here(sheet), Ids::kAddPhoto);
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Property);
        // An interval out of range goes back to the last one.
        TypeNumber(sheet, Ids::kInterval, "11", Ids::kWidth);
        // The check runs when the focus moves to the width edit: 11 is above the limit of 10, so
        // the text returns to 2.
        EXPECT_EQ(m_messages.Texts().back(), "Please enter an integer between 1 and 10.");
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kInterval)->GetValue(), "2");
        // Back to the photos and on again: the margins start over from the default size.
        TypeNumber(sheet, Ids::kHMargin, "10", Ids::kWidth);
        // The default width of 400 plus ten pixels on either side.
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kWidth)->GetValue(), "420");
        ClickId(sheet, wxID_BACKWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Photos);
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Property);
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kHMargin)->GetValue(), "0");
        EXPECT_EQ(Find<wxTextCtrl>(Here(sheet), Ids::kWidth)->GetValue(), "400");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        Find<wxTextCtrl>(Here(sheet), Ids::kFolder)->ChangeValue("relative/folder");
        m_messages.Clear();
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Publish);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{Text::kIllegalPath});
        // Cancel asks; Cancel in the question keeps the wizard, OK ends it.
        m_messages.Clear();
        // The queued answer is used up by the first question, so the second click on Cancel gets
        // the default and closes the wizard.
        m_messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        ClickId(sheet, wxID_CANCEL);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{Text::kQuit});
        EXPECT_TRUE(sheet.IsShown());
        ClickId(sheet, wxID_CANCEL);
    });
    // Entries are found by number, so the compiler cannot check the signatures given here; they
    // must match the plug-in's own. The create call runs the wizard and returns once it has
    // closed.
    auto create = plugin.Entry<CreateEntry>(2);
    auto uninitialize = plugin.Entry<UninitializeEntry>(3);
    ASSERT_TRUE(create && uninitialize);
    // Cancelling is not an error: the result is still 0, and only the missing movie in the context
    // tells that nothing was made.
    EXPECT_EQ(create(&context), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(context.GetMovie(), nullptr);
    EXPECT_EQ(uninitialize(&context), 0);
}

} // namespace
