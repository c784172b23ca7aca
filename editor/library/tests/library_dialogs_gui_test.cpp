// The Linkage and Rename dialogs under Xvfb: the controls a linkage type enables, OK refused with a used
// identifier and written with a free one, and a rename that keeps the old name.
#include "editor/library/item_properties.h"
#include "editor/library/library_strings.h"
#include "editor/library/linkage_pane.h"
#include "editor/library/rename_dlg.h"
#include "model/bitmap_element.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "platform/message_sink.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

namespace {

// SetValue on a wxRadioButton sends no wxEVT_RADIOBUTTON, so the event is built and sent by hand.
// Without it the button would look chosen, but the pane's handler would not run and no control
// would change its enabled state.
void ClickRadio(wxRadioButton* radio) {
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    event.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(event);
}

// Sends the click straight to the OK button's handler; as a command event it travels up to the
// dialog if the button does not handle it. ASSERT_NE needs a function that returns void, and on
// failure it leaves this helper but not the calling test.
void PressOk(wxDialog& dialog) {
    auto* ok = wxDynamicCast(dialog.FindWindow(wxID_OK), wxButton);
    ASSERT_NE(ok, nullptr);
    wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
    event.SetEventObject(ok);
    ok->GetEventHandler()->ProcessEvent(event);
    guitest::Yield(30);
}

TEST(LibraryDialogs, LinkageEnablesByTypeAndWritesOnlyAUniqueIdentifier) {
    CMovieModel movie;
    auto sound = std::make_unique<CSoundElement>();
    // This puts "Logo" in use in the movie, so that the pane has something to clash with. The
    // arguments are type, identifier, URL, class name and the first-frame flag.
    sound->m_linkage.Set(CLinkage::Import, "Logo", "", "", 0);
    movie.AddSound(std::move(sound));
    // The edited linkage belongs to no item of the movie. The pane gets its address and writes the
    // result there on OK, so it is declared before the pane and outlives it.
    CLinkage linkage;
    linkage.Set(CLinkage::Import, "Mine", "lib.swf", "Cls", 1);
    // The sink is not handed to the pane, yet it receives the refusal text that is compared after
    // the dialog has closed.
    quarnel::RecordingMessageSink messages;
    CLinkagePane pane(&movie, &linkage, nullptr);
    std::vector<bool> opened, afterNone, afterImport;
    const int result = guitest::RunModal(pane, [&] {
        // The order is first frame, identifier, URL, class; the expected vectors below follow the
        // same order.
        auto state = [&] {
            return std::vector<bool>{pane.GetFirstFrameBox()->IsEnabled(), pane.GetIdentifierEdit()->IsEnabled(),
                                     pane.GetUrlEdit()->IsEnabled(), pane.GetClassEdit()->IsEnabled()};
        };
        opened = state();
        EXPECT_EQ(pane.GetIdentifierEdit()->GetValue(), "Mine");
        ClickRadio(pane.GetTypeButton(CLinkage::None));
        afterNone = state();
        ClickRadio(pane.GetTypeButton(CLinkage::Import));
        afterImport = state();
        guitest::SaveScreenshot(&pane, "import");
        // "Logo" is held by the sound, so the first OK is refused. "logo" differs in case alone
        // and is accepted, and that second OK ends the modal loop, which is why no EndModal
        // follows.
        ClickRadio(pane.GetTypeButton(CLinkage::Export));
        pane.GetIdentifierEdit()->SetValue("Logo");
        PressOk(pane);
        EXPECT_TRUE(pane.IsModal()) << "a used identifier keeps the dialog open";
        pane.GetIdentifierEdit()->SetValue("logo");
        PressOk(pane);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(opened, (std::vector<bool>{true, true, true, true})) << "an Import opens with everything enabled";
    EXPECT_EQ(afterNone, (std::vector<bool>{false, false, false, false}));
    // Clicking Import applies the Import rule, which turns the first-frame box and the class field
    // off. Opening on a stored Import does not give this state, so the two vectors differ.
    EXPECT_EQ(afterImport, (std::vector<bool>{false, true, true, false}));
    // Exactly one message is expected: the first OK gives it and the accepted one adds none.
    EXPECT_EQ(messages.Texts(),
              std::vector<std::string>{std::string(LibraryStrings::Text(LibraryStrings::kNotUniqueIdentifier))});
    EXPECT_EQ(linkage.m_type, CLinkage::Export);
    EXPECT_EQ(linkage.m_identifier, "logo");
    // URL, class name and flag come back unchanged: switching through None and Import disabled
    // their controls but did not clear them.
    EXPECT_EQ(linkage.m_url, "lib.swf");
    EXPECT_EQ(linkage.m_className, "Cls");
    EXPECT_EQ(linkage.m_exportInFirstFrame, 1);
}

TEST(LibraryDialogs, RenameReturnsTheTypedNameOnlyWhenItChanged) {
    CMovieModel movie;
    struct Case {
        std::string typed;
        bool changed;
    };
    // "Ball" closes with OK but equals the old name, so it counts as unchanged. " Orb " counts as
    // changed and keeps its outer blanks.
    const Case cases[] = {{"Ball", false}, {" Orb ", true}};
    for (const Case& c : cases) {
        CRenameDlg dialog(1, "Ball", 0, nullptr);
        dialog.SetMovie(&movie);
        EXPECT_EQ(dialog.GetTitle(), "Rename");
        // Proves that the callback ran; if it were skipped, the checks inside it would be missed
        // without a failure.
        bool ran = false;
        guitest::RunModal(dialog, [&] {
            EXPECT_EQ(dialog.GetEdit()->GetValue(), "Ball");
            dialog.GetEdit()->SetValue(c.typed);
            PressOk(dialog);
            ran = true;
        });
        EXPECT_TRUE(ran);
        // The dialog has ended; what RunModal would give is the dialog's result and the comparison.
        EXPECT_EQ(dialog.GetReturnCode() == wxID_OK && dialog.GetNewName() != "Ball", c.changed) << c.typed;
        // The typed text is returned as it stands in both cases, so telling a real rename from an
        // unchanged name is left to the comparison above.
        EXPECT_EQ(dialog.GetNewName(), c.typed);
    }
}

// The Properties dialog of a picture and of a sound shows only that kind's groups: no control of the other
// kind's stays on screen (left at the top left, over "Name:"), and no two shown controls overlap.
TEST(LibraryDialogs, PropertiesShowOnlyTheItemsOwnGroupsWithoutOverlaps) {
    using namespace ItemProperties;
    CMovieModel movie;
    const int32_t pictureId =
        movie.AddImage(NewBitmapElementFromImage(quarnel::Image(6, 4, 0xFF00FF00), quarnel::ImageFormat::Png));
    auto sound = std::make_unique<CSoundElement>();
    sound->m_name = "tone.wav";
    const int32_t soundId = movie.AddSound(std::move(sound));
    // Both kinds use the same movie but a new dialog, so nothing shown for the picture can linger
    // in the sound's pass.
    for (const bool picture : {true, false}) {
        SCOPED_TRACE(picture ? "picture" : "sound");
        CPropertiesPane dialog(nullptr);
        if (picture)
            dialog.SetPicture(movie.FindImage(pictureId), &movie);
        else
            dialog.SetSound(movie.FindSound(soundId), &movie);
        guitest::RunModal(dialog, [&] {
            // Pending events are handled before the screenshot and before any visibility or
            // position is read.
            guitest::Yield(50);
            guitest::SaveScreenshot(&dialog, picture ? "picture" : "sound");
            // The ids are those of the other kind: the picture pass walks kSoundOnly and the sound
            // pass kPictureOnly.
            for (int id : picture ? std::vector<int>(std::begin(kSoundOnly), std::end(kSoundOnly))
                                  : std::vector<int>(std::begin(kPictureOnly), std::end(kPictureOnly)))
                // A PNG picture shows "Use quality of document publish settings" among its own settings.
                EXPECT_EQ(dialog.Control(id)->IsShownOnScreen(), picture && id == kPublishSettings) << id;
            std::vector<wxWindow*> shown;
            // The lambda calls itself, which a plain auto variable would not allow, hence
            // std::function.
            std::function<void(wxWindow*)> walk = [&](wxWindow* window) {
                for (wxWindow* child : window->GetChildren()) {
                    // A child of a hidden parent is not shown on screen either, so the whole
                    // branch can be skipped.
                    if (!child->IsShownOnScreen())
                        continue;
                    // Static boxes and windows with children surround other controls and would
                    // overlap them by design, so the list takes just the leaves.
                    if (!wxDynamicCast(child, wxStaticBox) && child->GetChildren().empty())
                        shown.push_back(child);
                    walk(child);
                }
            };
            walk(&dialog);
            // Starting b at a + 1 compares each pair once and no control with itself. Screen
            // rectangles are used because the controls may have different parents, whose client
            // coordinates cannot be compared.
            for (size_t a = 0; a < shown.size(); ++a)
                for (size_t b = a + 1; b < shown.size(); ++b)
                    EXPECT_FALSE(shown[a]->GetScreenRect().Intersects(shown[b]->GetScreenRect()))
                        << shown[a]->GetId() << " \"" << shown[a]->GetLabel() << "\" over " << shown[b]->GetId()
                        << " \"" << shown[b]->GetLabel() << "\"";
            // No button is pressed in this test, so the callback has to end the modal loop itself.
            dialog.EndModal(wxID_CANCEL);
        });
    }
}

} // namespace
