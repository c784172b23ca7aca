// The effect wizard plug-in Effects/Glintcraft.so under an X server of its own: "Effect Wizard" run by the
// editor's AddEffectWithWizard on a movie with one shape, its previews playing in the web player, and the
// settings sheet "Effect Setting" through ConfigEffect.
#include "effects/wizard/tests/glintcraft_gui_support.h"

#include "editor/stage/operations/add_effect_with_wizard.h"
#include "model/effect_inf.h"
#include "model/effect_wizard_interface.h"
#include "model/effects_config.h"
#include "platform/paths.h"
#include "platform/plugin_library.h"
#include "platform/tests/temp_folder.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/propdlg.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <set>

QUARNEL_GUI_TEST_APP(wxApp);

namespace {

namespace fs = std::filesystem;
using namespace glintcraft_test;

fs::path ProgramEffects() {
    return fs::path(QUARNEL_PROGRAM_DIR) / "Effects";
}

// Collects paths rather than a count, so a test can compare the exact files before and after. With
// the error code, a folder that can't be opened gives an empty set instead of an exception.
std::set<fs::path> PreviewFiles() {
    std::set<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(quarnel::TempFolder(), ec))
        if (entry.path().filename().string().rfind("~preview", 0) == 0)
            files.insert(entry.path());
    return files;
}

// The sizes are compared first, because the byte comparison reads as many bytes from b as a holds,
// three for each pixel.
bool SameImage(const wxImage& a, const wxImage& b) {
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// One matching pixel is enough, and the scan stops there; an image without pixels gives false.
bool HasPixel(const wxImage& image, const std::function<bool(int, int, int)>& test) {
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)))
                return true;
    return false;
}

class GlintcraftWizardTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so TMPDIR already names the test's own folder
    // and the movie is already current when the editor's side is installed.
    GlintcraftWizardTest() { InstallEditorSide(); }
    // The previews are counted in the temporary folder: one of this test's own, which no test running beside
    // it writes to.
    TempFolderForTest m_tmpRoot;
    // Must stay below m_tmpRoot, whose path it reads. Members are destroyed in reverse order, so
    // this one goes before the folder it names.
    ScopedEnv m_tmp{"TMPDIR", m_tmpRoot.Path().string()};
    ~GlintcraftWizardTest() override {
        // Empties the two global hooks that the constructor filled, so that they don't outlast the
        // test. The movie and the folder still exist at this point.
        SetEffectWizardHost({});
        SetMoviePlayerFactory({});
    }
    WizardMovie m_movie;
};

// The script is registered first and runs inside the modal loop that AddEffectWithWizard starts
// below. The checks inside the lambda look at the open dialog, and those after the call look at
// what was stored in the instance.
TEST_F(GlintcraftWizardTest, TheWizardPreviewsTheChosenEffectOnTheObjectAndOkAddsIt) {
    const EffectsConfig catalogue = ReadEffectsConfig(ProgramEffects() / "EffectsConfig.xml");
    const std::set<fs::path> filesBefore = PreviewFiles();
    // A failed ASSERT in the script leaves only the lambda, not the test. This flag is set on the
    // script's last lines, so it also tells whether the script got that far.
    bool shown = false;
    WhenShown("Effect Wizard", [&](wxDialog& dialog) {
        auto* tree = dynamic_cast<wxTreeCtrl*>(dialog.FindWindow(26000));
        wxWindow* preview = dialog.FindWindow(26002);
        wxWindow* frame = dialog.FindWindow(26003);
        wxWindow* ok = dialog.FindWindow(wxID_OK);
        ASSERT_TRUE(tree && preview && frame && ok);
        // The shipped catalogue, categories and effects in ascending order.
        const wxTreeItemId root = tree->GetRootItem();
        // With false only the direct children are counted, which here are the categories without
        // their effects.
        ASSERT_EQ(tree->GetChildrenCount(root, false), catalogue.size());
        wxTreeItemIdValue cookie;
        wxTreeItemId category = tree->GetFirstChild(root, cookie);
        // Walks the catalogue and the tree's categories in step, so a category in the wrong place
        // fails on its name. Of the effects, only their number and the first name are compared.
        for (const auto& [type, entry] : catalogue) {
            ASSERT_TRUE(category.IsOk());
            EXPECT_EQ(tree->GetItemText(category).utf8_string(), entry.m_name);
            EXPECT_EQ(tree->GetChildrenCount(category, false), entry.m_effects.size());
            // The inner lookup has a cookie of its own, because the outer one still holds the
            // place among the categories.
            wxTreeItemIdValue inner;
            EXPECT_EQ(tree->GetItemText(tree->GetFirstChild(category, inner)).utf8_string(),
                      entry.m_effects.begin()->second);
            category = tree->GetNextChild(root, cookie);
        }
        // The first category open with its first effect chosen; the preview inside its frame.
        const wxTreeItemId entrance = tree->GetFirstChild(root, cookie);
        EXPECT_TRUE(tree->IsExpanded(entrance));
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()).utf8_string(), catalogue.at(1).m_effects.at(1));
        EXPECT_TRUE(ok->IsEnabled());
        // The preview lies two pixels inside the frame on every side: a 200 x 150 frame would hold
        // a 196 x 146 preview.
        EXPECT_EQ(preview->GetRect(), frame->GetRect().Deflate(2, 2));

        // A category disables OK; an effect plays in the preview, moving.
        ClickItem(tree, entrance);
        EXPECT_FALSE(ok->IsEnabled());
        ClickItem(tree, FindChild(tree, entrance, "Fly In from Left"));
        EXPECT_TRUE(ok->IsEnabled());
        // The web player starts and paints in its own time, which a busy machine stretches.
        wxImage first = guitest::GrabWindow(preview);
        // Each pass compares two neighbouring shots, about 150 ms apart. The earlier one must
        // already show red, so the change from an empty player to the first picture doesn't count
        // as movement: blank then red fails, red then red elsewhere passes.
        const bool moved = guitest::WaitFor([&] {
            guitest::Yield(150);
            const wxImage next = guitest::GrabWindow(preview);
            // A shot showing the red object, and a later one that differs from it.
            if (HasPixel(first, [](int r, int g, int b) { return r > 200 && g < 60 && b < 60; }) &&
                !SameImage(first, next)) {
                first.SaveFile(wxString::FromUTF8((guitest::OutputFolder() / "preview-earlier.png").string()),
                               wxBITMAP_TYPE_PNG);
                next.SaveFile(wxString::FromUTF8((guitest::OutputFolder() / "preview-later.png").string()),
                              wxBITMAP_TYPE_PNG);
                return true;
            }
            // The later shot becomes the earlier one of the next pass.
            first = next;
            return false;
        });
        EXPECT_TRUE(moved) << "the preview did not play";

        // The background colour shows behind the object.
        auto* picker = dynamic_cast<wxColourPickerCtrl*>(dialog.FindWindow(26004));
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->GetColour(), *wxWHITE);
        picker->SetColour(wxColour(0, 0, 255));
        // SetColour changes the control without sending an event, so the event a user's choice
        // would cause is made by hand and passed to the picker's handlers.
        wxColourPickerEvent picked(picker, picker->GetId(), picker->GetColour());
        picker->GetEventHandler()->ProcessEvent(picked);
        const bool blue = guitest::WaitFor([&] {
            return HasPixel(guitest::GrabWindow(preview),
                            [](int r, int g, int b) { return b > 200 && r < 60 && g < 60; });
        });
        guitest::SaveScreenshot(&dialog, "blue-background");
        EXPECT_TRUE(blue);

        // Resized, the tree grows downward, the preview both ways, OK and Cancel keep to the lower right
        // corner and the preview's options stay.
        wxWindow* refresh = dialog.FindWindow(26005);
        // The layout before resizing is the base for the expected one, so the test needs no fixed
        // pixel positions.
        const wxRect treeBefore = tree->GetRect(), frameBefore = frame->GetRect(), okBefore = ok->GetRect();
        const wxRect refreshBefore = refresh->GetRect();
        // The X server answers the new size in its own time; the layout follows the answer.
        const wxRect treeAfter(treeBefore.GetPosition(), treeBefore.GetSize() + wxSize(0, 80));
        // The frame takes the whole growth: 300 x 200 would become 420 x 280. OK moves by the same
        // 120 and 80 and keeps its size.
        const wxRect frameAfter(frameBefore.GetPosition(), frameBefore.GetSize() + wxSize(120, 80));
        const wxRect okAfter(okBefore.GetPosition() + wxPoint(120, 80), okBefore.GetSize());
        dialog.SetSize(dialog.GetSize() + wxSize(120, 80));
        // The result of the wait isn't needed: after a timeout the separate comparisons below show
        // which window is in the wrong place.
        guitest::WaitFor(
            [&] { return tree->GetRect() == treeAfter && frame->GetRect() == frameAfter && ok->GetRect() == okAfter; });
        EXPECT_EQ(tree->GetRect(), treeAfter);
        EXPECT_EQ(frame->GetRect(), frameAfter);
        EXPECT_EQ(ok->GetRect(), okAfter);
        EXPECT_EQ(refresh->GetRect(), refreshBefore);
        EXPECT_EQ(preview->GetRect(), frame->GetRect().Deflate(2, 2));
        guitest::SaveScreenshot(&dialog, "resized");
        shown = true;
        guitest::Click(ok);
    });
    // Blocks until the script has clicked OK, and returns the number of frames of the added
    // effect.
    const int frames = AddEffectWithWizard(m_movie.Instance());
    EXPECT_TRUE(shown);
    EXPECT_GT(frames, 0);
    ASSERT_EQ(m_movie.Instance()->m_effects.size(), 1u);
    const EffectEntry& entry = m_movie.Instance()->m_effects[0];
    EXPECT_EQ(entry.m_startFrame, 1);
    EXPECT_EQ(entry.m_params.m_category, CEffectInf::Entrance);
    // The script picked the effect by its text, so this checks that the tree item led to the right
    // catalogue id.
    EXPECT_EQ(entry.m_params.m_effectId, 2);
    EXPECT_EQ(entry.m_name, "Fly In from Left");
    EXPECT_EQ(entry.m_params.m_frameCount, frames);
    // The previews went with the dialog.
    EXPECT_EQ(PreviewFiles(), filesBefore);
}

TEST_F(GlintcraftWizardTest, CancelAddsNothing) {
    WhenShown("Effect Wizard", [&](wxDialog& dialog) {
        guitest::Yield(300);
        guitest::Click(dialog.FindWindow(wxID_CANCEL));
    });
    // A cancelled wizard is reported as 0 frames, and the instance's effect list stays empty.
    EXPECT_EQ(AddEffectWithWizard(m_movie.Instance()), 0);
    EXPECT_TRUE(m_movie.Instance()->m_effects.empty());
}

// ---- The settings sheet ----

class GlintcraftSheetTest : public ::testing::Test {
protected:
    // These tests call the plug-in's ConfigEffect directly, so neither the wizard host nor the web
    // player is installed. The values set here are what each sheet opens with unless a test
    // changes them first.
    GlintcraftSheetTest() {
        m_info.m_breakApart = true;
        m_info.m_addBorder = true;
        m_info.m_borderWidth = 2.5f;
        // Red is in the lowest byte, so this value has to appear in the picker as wxColour(255, 0,
        // 0); 0xFF0000 would be blue.
        m_info.m_borderColour = 0x0000FF; // red
        m_info.m_customFill = true;
        m_info.m_fillType = 2;
        m_info.m_loop = false;
        m_info.m_interval = 3;
    }

    // The sheet on m_info with the script acting on it; ConfigEffect's result.
    int Run(const std::function<void(wxPropertySheetDialog&)>& script) {
        // The watch has to be started before m_config, which doesn't return until the sheet is
        // closed. If the script stops early on a failed ASSERT, the watch cancels the sheet after
        // its wait, so Run still returns.
        WhenShown("Effect Setting", [script](wxDialog& dialog) {
            auto* sheet = dynamic_cast<wxPropertySheetDialog*>(&dialog);
            ASSERT_NE(sheet, nullptr);
            script(*sheet);
        });
        return m_config(&m_info);
    }
    // Searches a single page, since id 26009 exists on both and a search from the sheet could find
    // the wrong box. The result is null if the id is missing or the control has another type.
    template <class T> static T* Control(wxPropertySheetDialog& sheet, int page, int id) {
        return dynamic_cast<T*>(sheet.GetBookCtrl()->GetPage(page)->FindWindow(id));
    }
    // SetSelection sends the page change events, as a click on the tab would, and the pause lets
    // them be handled.
    static void ShowPage(wxPropertySheetDialog& sheet, int page) {
        sheet.GetBookCtrl()->SetSelection(page);
        guitest::Yield(150);
    }

    // Must be declared before m_config, whose pointer is looked up in this library and is usable
    // only while it stays loaded.
    quarnel::PluginLibrary m_plugin{fs::path(QUARNEL_PROGRAM_DIR) / "Effects" / "Glintcraft.so"};
    EffectWizardEntry::ConfigEffect* m_config = m_plugin.Entry<EffectWizardEntry::ConfigEffect>("ConfigEffect");
    CEffectInf m_info{CEffectInf::Entrance, 3};
};

TEST_F(GlintcraftSheetTest, TheTextPageStartsFromTheParametersAndBreakApartGovernsTwoBoxes) {
    // ConfigEffect gets a pointer to m_info itself, so a copy is needed to see whether anything
    // was changed.
    const CEffectInf before = m_info;
    EXPECT_EQ(Run([](wxPropertySheetDialog& sheet) {
                  auto* width = Control<wxTextCtrl>(sheet, 0, 26012);
                  wxWindow* slider = Control<wxWindow>(sheet, 0, 26013);
                  ASSERT_TRUE(width && slider);
                  EXPECT_EQ(width->GetValue(), "2.5");
                  EXPECT_EQ(Control<wxChoice>(sheet, 0, 26016)->GetSelection(), 2);
                  EXPECT_EQ(Control<wxColourPickerCtrl>(sheet, 0, 26014)->GetColour(), wxColour(255, 0, 0));
                  guitest::SaveScreenshot(&sheet, "text-page");

                  // The slider picture starts at 8: pressed, the edit shows 8 / 4; dragged, quarter steps.
                  wxUIActionSimulator mouse;
                  const wxRect arrow = slider->GetScreenRect();
                  const wxPoint start(arrow.x + arrow.width / 2, arrow.y + arrow.height / 2);
                  mouse.MouseMove(start);
                  guitest::Yield(50);
                  mouse.MouseDown();
                  guitest::Yield(100);
                  // Moving one pixel away and back gives the slider motion events that end at the
                  // point of the press, where the box must show 2 instead of the 2.5 it opened
                  // with.
                  mouse.MouseMove(start + wxPoint(0, 1));
                  guitest::Yield(100);
                  mouse.MouseMove(start);
                  guitest::Yield(100);
                  EXPECT_EQ(width->GetValue(), "2");
                  std::set<std::string> seen;
                  // Drags upward in fifteen steps of two pixels with the button still held,
                  // collecting the different texts the box shows.
                  for (int dy = 2; dy <= 30; dy += 2) {
                      mouse.MouseMove(start - wxPoint(0, dy));
                      guitest::Yield(40);
                      const double value = std::stod(width->GetValue().utf8_string());
                      // A multiple of a quarter gives a whole number here: 2.75 * 4 is 11, while
                      // 2.6 * 4 is 10.4 and fails.
                      EXPECT_DOUBLE_EQ(value * 4, std::round(value * 4)) << value;
                      seen.insert(width->GetValue().utf8_string());
                  }
                  mouse.MouseUp();
                  guitest::Yield(100);
                  // More than three different values show that the box follows the drag and
                  // doesn't stop after one jump.
                  EXPECT_GT(seen.size(), 3u);
                  // Steps of a half would also pass the check in the loop, so at least one odd
                  // quarter must have been seen.
                  EXPECT_TRUE(seen.count("2.25") || seen.count("2.75") || seen.count("3.25") || seen.count("3.75"));

                  // Unchecking Break apart disables Add border and Custom fill, and nothing else.
                  guitest::Click(Control<wxCheckBox>(sheet, 0, 26009));
                  EXPECT_FALSE(Control<wxCheckBox>(sheet, 0, 26011)->IsEnabled());
                  EXPECT_FALSE(Control<wxCheckBox>(sheet, 0, 26015)->IsEnabled());
                  EXPECT_TRUE(width->IsEnabled());
                  EXPECT_TRUE(slider->IsEnabled());
                  EXPECT_TRUE(Control<wxColourPickerCtrl>(sheet, 0, 26014)->IsEnabled());
                  EXPECT_TRUE(Control<wxChoice>(sheet, 0, 26016)->IsEnabled());
                  guitest::SaveScreenshot(&sheet, "break-apart-off");
                  guitest::Click(sheet.FindWindow(wxID_CANCEL));
              }),
              0);
    // Covers both the dragged width and the unchecked box: neither may reach the parameters after
    // Cancel.
    EXPECT_TRUE(m_info.IsEqual(before));
}

TEST_F(GlintcraftSheetTest, AWidthOutOfRangeIsRefusedAndTheOldOneKept) {
    // Leaving the box for OK refuses the typed width with the tip beside the box; the sheet then closes
    // with the width the box shows again.
    m_info.m_borderWidth = 1.75f;
    EXPECT_EQ(Run([&](wxPropertySheetDialog& sheet) {
                  auto* width = Control<wxTextCtrl>(sheet, 0, 26012);
                  // The typed keys go to the focused window, and the width is checked when the
                  // focus leaves this box, so it must really have the focus first.
                  ASSERT_TRUE(guitest::FocusOn(width));
                  // Selecting the old text makes 15 replace 1.75 rather than join it.
                  width->SelectAll();
                  guitest::TypeText("15");
                  // The box accepts the text while it is being typed; the refusal comes only with
                  // the click on OK below.
                  EXPECT_EQ(width->GetValue(), "15");
                  guitest::Click(sheet.FindWindow(wxID_OK));
              }),
              1);
    EXPECT_FLOAT_EQ(m_info.m_borderWidth, 1.75f);
}

TEST_F(GlintcraftSheetTest, CancelAfterEditsOnBothPagesChangesNoField) {
    const CEffectInf before = m_info;
    EXPECT_EQ(Run([](wxPropertySheetDialog& sheet) {
                  guitest::Click(Control<wxCheckBox>(sheet, 0, 26011));
                  // SetSelection on a choice sends no event, so the new fill type exists only in
                  // the control until the sheet reads it.
                  Control<wxChoice>(sheet, 0, 26016)->SetSelection(1);
                  // Showing the Motion page matters, because OK writes only pages that were shown;
                  // Cancel is thus tried with both pages open to being written.
                  ShowPage(sheet, 1);
                  guitest::Click(Control<wxCheckBox>(sheet, 1, 26009));
                  Control<wxSlider>(sheet, 1, 26010)->SetValue(9);
                  guitest::SaveScreenshot(&sheet, "motion-page");
                  guitest::Click(sheet.FindWindow(wxID_CANCEL));
              }),
              0);
    EXPECT_TRUE(m_info.IsEqual(before));
}

TEST_F(GlintcraftSheetTest, OkWritesThePagesThatWereShown) {
    // The Text page alone: loop and interval keep their values.
    EXPECT_EQ(Run([](wxPropertySheetDialog& sheet) {
                  guitest::Click(Control<wxCheckBox>(sheet, 0, 26011));
                  // Changes the slider on a page that is never shown in this run, so the interval
                  // must stay 3 and not become 9.
                  Control<wxSlider>(sheet, 1, 26010)->SetValue(9);
                  guitest::Click(sheet.FindWindow(wxID_OK));
              }),
              1);
    // The box started checked, so the single click has cleared it; the untouched width and fill
    // type must come back as they were.
    EXPECT_FALSE(m_info.m_addBorder);
    EXPECT_FLOAT_EQ(m_info.m_borderWidth, 2.5f);
    EXPECT_EQ(m_info.m_fillType, 2);
    EXPECT_FALSE(m_info.m_loop);
    EXPECT_EQ(m_info.m_interval, 3);

    // Both pages.
    EXPECT_EQ(Run([](wxPropertySheetDialog& sheet) {
                  // This second sheet opens on m_info as the first run left it, and now the Motion
                  // page is shown before its controls are changed.
                  ShowPage(sheet, 1);
                  guitest::Click(Control<wxCheckBox>(sheet, 1, 26009));
                  Control<wxSlider>(sheet, 1, 26010)->SetValue(7);
                  guitest::Click(sheet.FindWindow(wxID_OK));
              }),
              1);
    // Loop was false, so one click turns it on, and the interval now follows the slider to 7.
    EXPECT_TRUE(m_info.m_loop);
    EXPECT_EQ(m_info.m_interval, 7);
    // Still false from the first run: the Text page was filled from that value and wasn't touched
    // this time.
    EXPECT_FALSE(m_info.m_addBorder);
}

} // namespace
