// The file-properties dialog under Xvfb: a sound's rows shown, a picture's hidden, the typed name given
// back on OK and the record kept on Cancel.
#include "editor/library/resource_property.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace {

// Runs two dialogs in turn, a sound closed by OK and a picture closed by Cancel, since the channel
// and bit-rate rows depend on the kind and the name is taken over only on OK.
TEST(ResourcePropertyDialog, OkGivesTheTypedNameAndCancelKeepsTheRecord) {
    ResourceFileInfo info;
    info.kind = 2;
    info.name = "drum.wav";
    info.location = "/music";
    // 185 seconds is 3 * 60 + 5, which the measure row shows as 00:03:05.
    info.lengthSeconds = 185;
    info.bitRate = 125;
    info.channel = 1;

    CResourceProperty dialog(nullptr);
    dialog.SetFileInfo(info);
    EXPECT_EQ(dialog.GetTitle(), "Properties");
    EXPECT_EQ(dialog.GetField(CResourceProperty::kMeasure)->GetValue(), "00:03:05");
    EXPECT_EQ(dialog.GetField(CResourceProperty::kLocation)->GetValue(), "/music");
    EXPECT_TRUE(dialog.GetField(CResourceProperty::kName)->IsEditable());
    EXPECT_FALSE(dialog.GetField(CResourceProperty::kType)->IsEditable());
    // The callback drives the dialog while it is modal, and the result is the id of the button
    // that closed it.
    const int ok = guitest::RunModal(dialog, [&] {
        EXPECT_TRUE(dialog.FindWindow(CResourceProperty::kChannel)->IsShown());
        guitest::SaveScreenshot(&dialog, "sound");
        wxTextCtrl* name = dialog.GetField(CResourceProperty::kName);
        ASSERT_TRUE(guitest::FocusOn(name));
        // Selecting the old name first makes the typed text replace drum.wav instead of being
        // added to it.
        name->SelectAll();
        guitest::TypeText("snare");
        guitest::Yield(50);
        guitest::Click(dialog.FindWindow(wxID_OK));
    });
    EXPECT_EQ(ok, wxID_OK);
    EXPECT_EQ(dialog.GetFileInfo().name, "snare");
    EXPECT_EQ(dialog.GetFileInfo().location, "/music");

    ResourceFileInfo picture;
    picture.kind = 1;
    picture.name = "dog.png";
    picture.width = 320;
    picture.height = 240;
    CResourceProperty second(nullptr);
    second.SetFileInfo(picture);
    const int cancelled = guitest::RunModal(second, [&] {
        EXPECT_FALSE(second.FindWindow(CResourceProperty::kChannel)->IsShown());
        EXPECT_FALSE(second.FindWindow(CResourceProperty::kBitRateLabel)->IsShown());
        EXPECT_EQ(second.GetField(CResourceProperty::kMeasure)->GetValue(), "320 x 240");
        // ChangeValue sets the box without sending a text event. The box then holds cat.png when
        // Cancel is clicked, so the last check shows that the edit was dropped.
        second.GetField(CResourceProperty::kName)->ChangeValue("cat.png");
        guitest::Click(second.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(cancelled, wxID_CANCEL);
    EXPECT_EQ(second.GetFileInfo().name, "dog.png");
}

} // namespace
