// The album wizard under an X server of its own: run through New from Template in the editor, driven by
// simulated input to a document that plays in the real player, and run straight from the plug-in for the
// photo limit and the page sequence. The photo dialog is answered through the picker seam.
#include "templates/album/album_strings.h"
#include "templates/album/album_wizard_rules.h"
#include "templates/album/tests/album_fixture.h"
#include "templates/photo_list_ctrl/photo_list_ctrl.h"
#include "templates/common/tests/wizard_gui_support.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/frames/movie_document.h"
#include "editor/player_control/shockwave_flash.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "platform/picker_answers.h"
#include "platform/plugin_library.h"
#include "tests/player/player_harness.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <optional>
#include <regex>

// Drives the album wizard through real mouse and keyboard events and checks both what its pages
// show and what the finished run hands back. A callback is registered for a window title first,
// then a blocking call opens the window, and the callback works the controls while that call
// waits. Locals captured by reference carry what the callback saw out to the checks that follow.
// One fixture goes through the whole editor, the other loads the plug-in library and calls its
// numbered entries. Both work on a copied album folder and a redirected HOME, because the wizard
// derives its default publish folder from HOME.
QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;
namespace Ids = AlbumWizardIds;
using wizard_gui::ClickId;
using wizard_gui::Find;
using wizard_gui::WhenShown;

using CreateEntry = int(CTemplateContext*);
using UninitializeEntry = int(CTemplateContext*);

// The plug-in's classes are its own (hidden, loaded apart), so the test knows the wizard by the toolkit's
// class and its pages by their controls. The list is the same class as this program's copy of it.
wxWizard& SheetOf(wxTopLevelWindow& window) {
    // The reference form of the cast throws std::bad_cast for a window that is no wizard, so a
    // wrong window stops the callback here instead of giving a null to follow.
    return dynamic_cast<wxWizard&>(window);
}

enum class Page { Photos, Advanced, Publish, Other };
// Tells the pages apart by a control that only one of them holds. The search starts at the current
// page and not at the sheet, since the other pages exist as hidden windows and would match too.
Page CurrentPage(wxWizard& sheet) {
    wxWizardPage* page = sheet.GetCurrentPage();
    // The toolkit gives null while the wizard is not running.
    if (!page)
        return Page::Other;
    if (page->FindWindow(Ids::kPhotoList))
        return Page::Photos;
    if (page->FindWindow(Ids::kDelay))
        return Page::Advanced;
    if (page->FindWindow(Ids::kFolder))
        return Page::Publish;
    return Page::Other;
}

// Searches the whole sheet, so the list is found even while another page is showing. The cast is
// unchecked and relies on this id belonging to a photo list; a failed search stays null.
CPhotoListCtrl* PhotoListOf(wxWindow& sheet) {
    return static_cast<CPhotoListCtrl*>(sheet.FindWindow(Ids::kPhotoList));
}

// Whether a script of the movie sets the auto-play delay to that many milliseconds.
bool HasInterval(const CMovieModel& movie, int ms) {
    // The closing semicolon is part of the text searched for: without it 300 would also match a
    // script that sets 3000.
    const std::string line = "var interTime = " + std::to_string(ms) + ";";
    // Scripts can sit in the main scenes or inside movie clips, so both are walked down to their
    // frames. A frame slot may be null, hence the test before its script is read.
    for (const auto* timelines : {&movie.m_scenes, &movie.m_movieClips})
        for (const auto& timeline : *timelines)
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    if (frame && frame->m_script.find(line) != std::string::npos)
                        return true;
    return false;
}

wxPoint ItemCentre(CPhotoListCtrl* list, int item) {
    // The point lies at half the width but a third of the height: in an item 90 pixels high it is
    // 30 below the top. It is converted because the input simulator works in screen coordinates,
    // while the rectangle is relative to the list.
    const wxRect rect = list->ItemRect(item);
    return list->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 3));
}

// Presses, moves in small steps and releases, yielding after each event so that the program
// handles it before the next one comes.
void Drag(const wxPoint& from, const wxPoint& to) {
    wxUIActionSimulator sim;
    sim.MouseMove(from);
    guitest::Yield(50);
    sim.MouseDown();
    guitest::Yield(50);
    for (int step = 1; step <= 6; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target. Over 100
        // pixels the integer steps are 16, 33, 50, 66, 83 and 100.
        sim.MouseMove(from + (to - from) * step / 6);
        guitest::Yield(40);
    }
    sim.MouseUp();
    guitest::Yield(100);
}

// Turns the file names shown into zero-based photo numbers: "photo03.jpg" gives "03", then 3, then
// 2. It holds only for names with exactly two digits after "photo"; other text gives a wrong
// number or makes stoi throw.
std::vector<int> ListOrder(CPhotoListCtrl* list) {
    std::vector<int> order;
    for (int i = 0; i < list->Model().Count(); ++i)
        order.push_back(std::stoi(list->Model().Item(i).text.substr(5, 2)) - 1); // "photoNN.jpg"
    return order;
}

// Answers the photo dialog with the paths while it lives.
struct PickerScope {
    // Installing an answer returns the one before it, which is kept for the destructor. The paths
    // are captured by value, so the answer does not depend on the argument's lifetime. The answer
    // also checks the request, so asking for a folder while this scope lives fails the test.
    explicit PickerScope(std::vector<std::string> paths)
        : previous(quarnel::SetPickerAnswer([paths](const quarnel::PickerRequest& request) {
              EXPECT_EQ(request.kind, quarnel::PickerRequest::Kind::OpenFiles);
              EXPECT_TRUE(request.multiple);
              EXPECT_EQ(request.filter, AlbumWizardStrings::kPhotoFilter);
              return paths;
          })) {}
    // Restoring the earlier answer lets scopes nest and keeps one test's photos out of the next.
    ~PickerScope() { quarnel::SetPickerAnswer(previous); }
    quarnel::PickerAnswer previous;
};

// The built album folder in the test's program folder, with the Classic style's limit as given.
void InstallAlbum(const fs::path& program, int classicLimit) {
    // The recursive copy makes the Album folder but not its parent, so the parent must exist
    // first. The copy does not overwrite, so the target must not hold these files yet.
    fs::create_directories(program / "Templates");
    fs::copy(fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Album", program / "Templates" / "Album",
             fs::copy_options::recursive);
    const fs::path xml = program / "Templates" / "Album" / "Classic" / "Template.xml";
    // Replaces the opening tag together with its digits and leaves what follows alone. With a
    // limit of 20, "<TotalPhotos>120" becomes "<TotalPhotos>20". If nothing matches, the text is
    // written back unchanged.
    quarnel::WriteFileAtomically(xml, std::regex_replace(quarnel::ReadWholeFile(xml), std::regex("<TotalPhotos>\\d+"),
                                                         "<TotalPhotos>" + std::to_string(classicLimit)));
}

class EditorAlbumTest : public AppTest {
protected:
    EditorAlbumTest() {
        fs::copy_file(fs::path(QUARNEL_PROGRAM_DIR) / "Wizard.so", Program() / "Wizard.so",
                      fs::copy_options::overwrite_existing);
        InstallAlbum(Program(), 120);
    }
    // Members are initialised before the constructor's body runs, so HOME already points into the
    // test's folder when the album is installed.
    ScopedEnv m_home{"HOME", (Root() / "home").string()};
};

// One menu command opens two windows in turn, the template dialog and then the wizard, so both
// callbacks must be registered before the command is sent. A failing ASSERT inside a callback
// leaves only that callback, not the test.
TEST_F(EditorAlbumTest, NewFromTemplateRunsTheAlbumWizardToADocumentThatPlays) {
    ASSERT_TRUE(App().InitInstance({}));
    // Kept in an optional so that it can be ended by hand as soon as the command returns, while
    // the rest of the test goes on.
    std::optional<wizard_gui::PlainPreviews> previews(std::in_place);
    PickerScope picker(album_fixture::WritePhotos(Root() / "photos", 3));
    const size_t before = Documents().size();
    std::vector<int> order;
    std::string folderShown;

    WhenShown("New from Template", [&](wxTopLevelWindow& sheet) {
        auto* list = Find<wxListBox>(sheet, 24000);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 3u);
        EXPECT_EQ(list->GetString(0), "Classic");
        list->SetSelection(0);
        guitest::SaveScreenshot(&sheet, "0-new-from-template");
        ClickId(sheet, wxID_OK);
    });
    bool ran = false;
    WhenShown(AlbumWizardStrings::kTitle, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = SheetOf(window);
        EXPECT_EQ(CurrentPage(sheet), Page::Photos);
        ClickId(sheet, Ids::kAddPhoto);
        auto* list = PhotoListOf(sheet);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->Model().Count(), 3);
        // The third photo dragged onto the first comes first.
        Drag(ItemCentre(list, 2), ItemCentre(list, 0));
        // Read while the wizard's list still exists; the copy is compared after the wizard has
        // closed.
        order = ListOrder(list);
        ClickId(sheet, Ids::kShowAdvanced);
        guitest::SaveScreenshot(&sheet, "1-photos");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Advanced);
        auto* delay = Find<wxTextCtrl>(sheet, Ids::kDelay);
        guitest::Click(delay);
        // Selecting the old text makes the typed digit replace it. Otherwise a box holding 3 would
        // end up as 35 or 53, both outside the accepted range.
        guitest::PressKey('A', wxMOD_CONTROL);
        guitest::TypeText("5");
        guitest::SaveScreenshot(&sheet, "2-advanced");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        folderShown = Find<wxTextCtrl>(sheet, Ids::kFolder)->GetValue().utf8_string();
        // Embedded photos need no publish folder, so the folder box and its browse button must
        // both go grey.
        ClickId(sheet, Ids::kEmbedded);
        EXPECT_FALSE(Find<wxTextCtrl>(sheet, Ids::kFolder)->IsEnabled());
        EXPECT_FALSE(Find<wxButton>(sheet, Ids::kBrowse)->IsEnabled());
        guitest::SaveScreenshot(&sheet, "3-publish");
        ClickId(sheet, wxID_FORWARD); // Finish
    });
    wxCommandEvent command(wxEVT_MENU, CommandIds::kNewFromTemplate);
    // The event is handled synchronously and both windows are modal, so this returns only after
    // the callbacks have closed them.
    App().ProcessEvent(command);
    previews.reset();

    // Without this check a wizard that never opened would go unnoticed, because the expectations
    // in the callback would simply not run.
    ASSERT_TRUE(ran);
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(folderShown, (Root() / "home/Documents/Quarnel/Album").string());
    ASSERT_EQ(Documents().size(), before + 1);
    auto* doc = dynamic_cast<CUntitledDoc*>(Documents().back());
    ASSERT_NE(doc, nullptr);
    // The photos went inside the movie, with the delay typed.
    EXPECT_EQ(doc->GetMovie()->m_images.size(), 3u);
    // The page takes seconds and the script holds milliseconds: the 5 typed becomes 5000.
    EXPECT_TRUE(HasInterval(*doc->GetMovie(), 5000));

    const fs::path swf = Root() / "album.swf";
    {
        // The block ends this scope and the builder before the player opens the written file.
        album_fixture::CurrentMovieScope scope;
        CMovieBuilder builder(doc->GetMovie());
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
    }
    quarnel::player::PlayRequest play;
    play.swf = swf;
    play.frames = 6;
    play.screenshotPath = guitest::OutputFolder() / "4-played.png";
    const quarnel::player::PlayResult result = quarnel::player::Play(play);
    ASSERT_TRUE(result.Played()) << result.error;
    // Classic shows its photo around (240, 190): the photo dragged to the front.
    const quarnel::player::Color pixel = result.screenshot.At(240, 190);
    // Index 2 is the third photo, which the drag put in front; another photo's colour here would
    // mean the list order did not reach the movie. The colour is packed as red, green, blue:
    // 0x203040 splits into 32, 48 and 64. The margin of 40 per channel leaves room for JPEG loss.
    const uint32_t expected = album_fixture::PhotoColour(2);
    EXPECT_NEAR(pixel.r, int(expected >> 16 & 0xFF), 40);
    EXPECT_NEAR(pixel.g, int(expected >> 8 & 0xFF), 40);
    EXPECT_NEAR(pixel.b, int(expected & 0xFF), 40);
}

// Straight from the plug-in, with the Classic style's limit at 20.
class AlbumWizardTest : public ::testing::Test {
protected:
    AlbumWizardTest() { InstallAlbum(m_root.Path() / "program", 20); }

    // Must stay the first member: the environment values below are built from its path, and
    // destruction in reverse order ends them before the folder goes.
    TempFolderForTest m_root;
    ScopedEnv m_home{"HOME", (m_root.Path() / "home").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    quarnel::RecordingMessageSink m_messages;
};

// A single wizard run that ends in Cancel, so besides the page checks it shows that an abandoned
// run gives -1 and leaves the context empty.
TEST_F(AlbumWizardTest, TheLimitRefusesOnePhotoTooManyAndTheAdvancedPageComesBackWithANewPublishPage) {
    std::vector<std::string> photos;
    fs::create_directories(m_root.Path() / "photos");
    // 21 photos are one more than the limit of 20, and removing a single one makes the list
    // acceptable.
    for (int k = 0; k < 21; ++k) {
        char name[32];
        // Names count from 1 and list positions from 0, so position 20 is photo21.png.
        std::snprintf(name, sizeof name, "photo%02d.png", k + 1);
        // The 24 by 16 size is repeated in the tooltip text expected below; change both together.
        quarnel::SavePng(quarnel::Image(24, 16, 0xFF000000u | album_fixture::PhotoColour(k)),
                         m_root.Path() / "photos" / name);
        photos.push_back((m_root.Path() / "photos" / name).string());
    }
    PickerScope picker(photos);
    const std::string defaultFolder = (m_root.Path() / "home/Documents/Quarnel/Album").string();
    quarnel::PluginLibrary plugin(m_root.Path() / "program/Templates/Album/album.so");
    CTemplateContext context(1, 1, "Quarnel");
    bool ran = false;
    WhenShown(AlbumWizardStrings::kTitle, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = SheetOf(window);
        auto* list = PhotoListOf(sheet);
        ClickId(sheet, Ids::kAddPhoto);
        // Adding accepts all 21: the limit is applied at Next, not when photos are added.
        ASSERT_EQ(list->Model().Count(), 21);
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Photos);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"The number of photos couldn't be greater than 20."});
        EXPECT_EQ(m_messages.Messages().back().caption, "Album Wizard");

        // Hovering a photo shows its information.
        list->EnsureVisible(0, true);
        // Lets the scrolling take effect before the item's position is worked out for the mouse.
        guitest::Yield(50);
        wxUIActionSimulator sim;
        sim.MouseMove(ItemCentre(list, 0));
        guitest::Yield(100);
        sim.MouseMove(ItemCentre(list, 0) + wxPoint(2, 2));
        // The text is polled because it follows from mouse events that may not have been handled
        // yet.
        EXPECT_TRUE(guitest::WaitFor([&] { return list->GetToolTipText().StartsWith("Name : photo01.png"); }))
            << list->GetToolTipText();
        EXPECT_NE(list->GetToolTipText().Find("Dimension : 24 X 16\nDepth : 24bpp"), wxNOT_FOUND);

        // The last photo out (the question answered OK): 20 pass, and with the box clear the publish page
        // comes next.
        list->EnsureVisible(20, true);
        guitest::Yield(50);
        guitest::ClickAt(ItemCentre(list, 20));
        EXPECT_TRUE(Find<wxButton>(sheet, Ids::kDeletePhoto)->IsEnabled());
        // Position 20 is the last of the 21, so there is nowhere further down to move it.
        EXPECT_FALSE(Find<wxButton>(sheet, Ids::kMoveDown)->IsEnabled());
        ClickId(sheet, Ids::kDeletePhoto);
        ASSERT_EQ(list->Model().Count(), 20);
        EXPECT_EQ(m_messages.Texts().back(), "Are you sure to delete the selected photos?");
        // With the last photo gone the selection falls back to the new last one, from position 20
        // to 19.
        EXPECT_EQ(list->Model().SelectedIndices(), std::vector<int>{19});
        // An arrow key moves a single selection; with more selected it does nothing.
        guitest::ClickAt(ItemCentre(list, 19));
        guitest::PressKey(WXK_LEFT);
        EXPECT_EQ(list->Model().SelectedIndices(), std::vector<int>{18});
        ClickId(sheet, Ids::kSelectAll);
        EXPECT_FALSE(Find<wxButton>(sheet, Ids::kSelectAll)->IsEnabled());
        EXPECT_EQ(list->Model().SelectedIndices().size(), 20u);
        // The click on the button may have taken the keyboard focus, and the arrow key has to
        // reach the list to prove anything.
        ASSERT_TRUE(guitest::FocusOn(list));
        guitest::PressKey(WXK_RIGHT);
        EXPECT_EQ(list->Model().SelectedIndices().size(), 20u);
        guitest::SaveScreenshot(&sheet, "photos");
        // Exactly 20 photos pass, so the limit itself is still allowed.
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        auto* folder = Find<wxTextCtrl>(sheet, Ids::kFolder);
        EXPECT_EQ(folder->GetValue().utf8_string(), defaultFolder);
        // A marker that differs from the default folder, so that a later look at the box tells
        // whether the page was set up again. The page is left through Back, so this folder is
        // never used.
        folder->ChangeValue("/elsewhere");
        guitest::SaveScreenshot(&sheet, "publish");

        // Back, the box checked, Next: the advanced page, then a publish page with its default folder.
        ClickId(sheet, wxID_BACKWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Photos);
        ClickId(sheet, Ids::kShowAdvanced);
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Advanced);
        auto* delay = Find<wxTextCtrl>(sheet, Ids::kDelay);
        auto* spin = Find<wxSpinButton>(sheet, Ids::kDelaySpin);
        EXPECT_EQ(delay->GetValue(), "3");
        EXPECT_EQ(spin->GetValue(), 3);
        guitest::SaveScreenshot(&sheet, "advanced");
        // Leaving the box moves the up-down control to a delay from 3 to 10, and to nothing else; Next
        // refuses what lies outside.
        auto typeDelay = [&](const char* text) {
            // The click gives the box the focus, and selecting its contents lets the new text
            // replace the old.
            guitest::Click(delay);
            guitest::PressKey('A', wxMOD_CONTROL);
            guitest::TypeText(text);
            guitest::Click(Find<wxWindow>(sheet, Ids::kShowInfo)); // the focus leaves (and the box flips)
        };
        typeDelay("7");
        EXPECT_EQ(spin->GetValue(), 7);
        typeDelay("12");
        // 12 is above 10, so the control keeps the 7 from the step before.
        EXPECT_EQ(spin->GetValue(), 7);
        // Drops the earlier limit and delete messages, because the check below compares the whole
        // list of messages.
        m_messages.Clear();
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Advanced);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Be sure that the interval is between 3 and 10."});
        typeDelay("4");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        // The marker is gone: adding the advanced page to the sequence made the publish page start
        // afresh. The pointer taken before is still good because the control itself was kept.
        EXPECT_EQ(folder->GetValue().utf8_string(), defaultFolder);
        // Back follows the changed sequence too, so the advanced page lies between the publish
        // page and the photos.
        ClickId(sheet, wxID_BACKWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Advanced);
        ClickId(sheet, wxID_BACKWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Photos);

        // Cancel asks; Cancel to the question keeps the wizard, OK ends it.
        m_messages.Clear();
        // Only one Cancel is queued, so it serves the first question; the second attempt gets the
        // sink's usual OK and ends the wizard.
        m_messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        ClickId(sheet, wxID_CANCEL);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are you sure to quit?"});
        EXPECT_TRUE(sheet.IsShownOnScreen());
        ClickId(sheet, wxID_CANCEL);
    });
    // Starts at a value other than the expected -1, so the check cannot pass without the call.
    int result = 0;
    {
        PluginCallGuard guard;
        result = plugin.Entry<CreateEntry>(5)(&context);
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(context.GetMovie(), nullptr);
    EXPECT_EQ(context.HasSavePath(), 0);
    // The clean-up also succeeds for a context that never received a movie.
    EXPECT_EQ(plugin.Entry<UninitializeEntry>(3)(&context), 0);
}

// Runs the wizard to Finish with the photos kept beside the movie, so the publish folder is really
// checked, made and filled.
TEST_F(AlbumWizardTest, TheFixedDelayStyleKeepsItsIntervalAndTheSavePathIsThePublishFolder) {
    const std::vector<std::string> photos = album_fixture::WritePhotos(m_root.Path() / "photos", 2);
    const fs::path chosen = m_root.Path() / "chosen";
    quarnel::PluginLibrary plugin(m_root.Path() / "program/Templates/Album/album.so");
    CTemplateContext context(1, AlbumWizardIds::kFixedAutoPlayTemplate, "Quarnel");
    bool ran = false;
    WhenShown(AlbumWizardStrings::kTitle, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = SheetOf(window);
        {
            // This scope must end before Browse is pressed, because its answer expects a request
            // for photo files and would report the folder request as a failure.
            PickerScope picker(photos);
            ClickId(sheet, Ids::kAddPhoto);
        }
        ClickId(sheet, Ids::kShowAdvanced);
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Advanced);
        auto* delay = Find<wxTextCtrl>(sheet, Ids::kDelay);
        // The box is empty as well as disabled, yet Next must still go on without the range
        // message. The interval then stays at the sheet's initial 3 seconds, which the script
        // check at the end sees as 3000.
        EXPECT_EQ(delay->GetValue(), "");
        EXPECT_FALSE(delay->IsEnabled());
        EXPECT_FALSE(Find<wxWindow>(sheet, Ids::kDelaySpin)->IsEnabled());
        auto* disableLoop = Find<wxCheckBox>(sheet, Ids::kDisableLoop);
        EXPECT_FALSE(disableLoop->IsEnabled());
        // The option is locked in its checked state, not merely greyed out.
        EXPECT_TRUE(disableLoop->GetValue());
        guitest::SaveScreenshot(&sheet, "fixed-delay");
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        EXPECT_TRUE(m_messages.Texts().empty());

        // Browse: the chosen folder replaces the typed one; Cancel in the picker keeps it.
        const quarnel::PickerAnswer previous = quarnel::SetPickerAnswer([&](const quarnel::PickerRequest& request) {
            EXPECT_EQ(request.kind, quarnel::PickerRequest::Kind::Folder);
            EXPECT_EQ(request.title, "Choose the publish directory");
            return std::vector<std::string>{chosen.string()};
        });
        ClickId(sheet, Ids::kBrowse);
        EXPECT_EQ(Find<wxTextCtrl>(sheet, Ids::kFolder)->GetValue().utf8_string(), chosen.string());
        // An empty list of paths stands for a cancelled dialog.
        quarnel::SetPickerAnswer([](const quarnel::PickerRequest&) { return std::vector<std::string>{}; });
        ClickId(sheet, Ids::kBrowse);
        EXPECT_EQ(Find<wxTextCtrl>(sheet, Ids::kFolder)->GetValue().utf8_string(), chosen.string());
        quarnel::SetPickerAnswer(previous);

        // A folder that cannot be made keeps the page; blanks around a good one are dropped.
        Find<wxTextCtrl>(sheet, Ids::kFolder)->ChangeValue("relative/folder");
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Publish);
        // The whole list can be compared because no message had come up before this point.
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"The publish directory is illegal."});
        Find<wxTextCtrl>(sheet, Ids::kFolder)->ChangeValue("  " + chosen.string() + " ");
        // Back and on again: the page shows what it showed.
        ClickId(sheet, wxID_BACKWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Advanced);
        ClickId(sheet, wxID_FORWARD);
        ASSERT_EQ(CurrentPage(sheet), Page::Publish);
        // Unlike after a change of the page sequence, going back and on here does not reset the
        // page. The blanks are still in the box, so they are removed from the value used at Finish
        // and not from what is shown.
        EXPECT_EQ(Find<wxTextCtrl>(sheet, Ids::kFolder)->GetValue().utf8_string(), "  " + chosen.string() + " ");
        ClickId(sheet, wxID_FORWARD); // Finish
    });
    // Neither success nor the -1 of a cancelled run, so the check below depends on the call.
    int result = -2;
    {
        PluginCallGuard guard;
        result = plugin.Entry<CreateEntry>(2)(&context);
    }
    ASSERT_TRUE(ran);
    EXPECT_EQ(result, 0);
    ASSERT_NE(context.GetMovie(), nullptr);
    EXPECT_TRUE(HasInterval(*context.GetMovie(), 3000));
    EXPECT_EQ(context.HasSavePath(), 1);
    // The saved path is the folder without the blanks typed around it.
    EXPECT_EQ(context.GetSavePath(), chosen.string());
    // The test itself never creates this folder, so Finish must have made it.
    EXPECT_TRUE(fs::is_directory(chosen));
    // Photos beside the movie: their copies lie in the publish folder.
    EXPECT_TRUE(fs::exists(chosen / "photo01.jpg"));
    EXPECT_EQ(plugin.Entry<UninitializeEntry>(3)(&context), 0);
    EXPECT_EQ(context.GetMovie(), nullptr);
}

} // namespace
