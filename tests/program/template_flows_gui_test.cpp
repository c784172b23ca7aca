// The ten shipped templates in use: each made from File > New from Template through its wizard's pages (one
// of each wizard's checks refused on the way, its message box over the wizard), the new movie shown by
// every view and the library, played by Test Movie with its photos (inside the movie or beside it) and its
// look, and closed only after the question whether to save it.
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/preview_dlg.h"
#include "platform/image_codec.h"
#include "platform/picker_answers.h"
#include "templates/album/album_strings.h"
#include "templates/album/album_wizard_rules.h"
#include "templates/banner/banner_strings.h"
#include "templates/banner/banner_wizard_ids.h"
#include "templates/photo_list/photo_list_model.h"
#include "templates/lumiroll/lumiroll_rules.h"
#include "templates/lumiroll/lumiroll_strings.h"
#include "templates/navigator/navigator_strings.h"
#include "templates/navigator/navigator_wizard_ids.h"
#include "templates/wizard/template_manager.h"
#include "tests/program/program_test.h"

#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/uiaction.h>
#include <wx/wizard.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;
using namespace CommandIds;

// ---- What the user does in a dialog ----

// The control of that id on the wizard page shown (the pages share ids), else anywhere in the dialog.
wxWindow* Control(wxDialog& dialog, int id) {
    if (auto* wizard = dynamic_cast<wxWizard*>(&dialog))
        if (wxWizardPage* page = wizard->GetCurrentPage())
            if (wxWindow* window = page->FindWindow(id))
                return window;
    return dialog.FindWindow(id);
}

wxPoint Middle(const wxRect& screen) {
    return screen.GetPosition() + wxPoint(screen.width / 2, screen.height / 2);
}

void Press(ProgramTest& t, wxDialog& dialog, int id) {
    wxWindow* control = Control(dialog, id);
    ASSERT_NE(control, nullptr) << "no control " << id << " in \"" << dialog.GetTitle().utf8_string() << "\"";
    t.Click(Middle(control->GetScreenRect()));
}

// What the control holds replaced by the text, typed.
void TypeInto(ProgramTest& t, wxDialog& dialog, int id, const std::string& text) {
    Press(t, dialog, id);
    t.Key('A', wxMOD_CONTROL);
    if (text.empty())
        t.Key(WXK_DELETE);
    else
        t.Type(text);
}

// The one message box since the last look says this and belongs to the dialog that asked (a check may ask
// from its own worker, a moment later).
void ExpectMessage(ProgramTest& t, const std::string& text, wxWindow& asking) {
    std::vector<ProgramTest::ShownMessage> shown;
    guitest::WaitFor([&] {
        for (ProgramTest::ShownMessage& message : t.TakeMessages())
            shown.push_back(std::move(message));
        return !shown.empty();
    }, 10000);
    t.Settle();
    for (ProgramTest::ShownMessage& message : t.TakeMessages())
        shown.push_back(std::move(message));
    ASSERT_EQ(shown.size(), 1u) << "not one message box \"" << text << "\"";
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].owner, &asking) << "\"" << text << "\" showed over "
                                       << (shown[0].owner ? shown[0].owner->GetLabel().utf8_string() : "nothing");
}

// ---- The template wizard ----

// The category's page, then the style's line; once its preview shows a picture, OK.
void ChooseTemplate(ProgramTest& t, wxDialog& sheet, const std::string& category, const std::string& style) {
    auto* book = dynamic_cast<wxListbook*>(sheet.FindWindow(WizardIds::kNavigator));
    ASSERT_NE(book, nullptr);
    wxListView* categories = book->GetListView();
    const long item = categories->FindItem(-1, wxString::FromUTF8(category));
    ASSERT_NE(item, -1) << category;
    wxRect rect;
    ASSERT_TRUE(categories->GetItemRect(item, rect));
    t.Click(categories->ClientToScreen(Middle(rect)));
    wxWindow* page = book->GetCurrentPage();
    ASSERT_EQ(book->GetPageText(size_t(book->GetSelection())), category);
    auto* lines = dynamic_cast<wxListBox*>(page->FindWindow(WizardIds::kTemplateList));
    ASSERT_NE(lines, nullptr);
    const int line = lines->FindString(wxString::FromUTF8(style), true);
    ASSERT_NE(line, wxNOT_FOUND) << style;
    for (int y = 1; y < lines->GetClientSize().y && lines->GetSelection() != line; y += 4)
        if (lines->HitTest(wxPoint(10, y)) == line)
            t.Click(lines->ClientToScreen(wxPoint(20, y + 2)));
    ASSERT_EQ(lines->GetSelection(), line);
    // The page's preview plays the template's movie: a picture of more than one colour.
    wxWindow* preview = page->FindWindow(WizardIds::kPreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(guitest::WaitFor([&] {
        const wxImage shown = ProgramTest::Shown(preview);
        const unsigned char* p = shown.GetData();
        for (int k = 3; k < shown.GetWidth() * shown.GetHeight() * 3; ++k)
            if (p[k] != p[k % 3])
                return true;
        return false;
    }, 30000)) << "the preview of " << style << " stayed blank";
    guitest::SaveScreenshot(&sheet, "new-from-template");
}

// ---- Photos and pictures ----

uint32_t PhotoColour(int k) {
    static const uint32_t colours[] = {0xE02020, 0x20C020, 0x2040E0, 0xE0E020};
    return colours[k % 4];
}

// Solid photos photo01.jpg ... of 320 by 240, one colour each.
std::vector<std::string> WritePhotos(const fs::path& folder, int count) {
    fs::create_directories(folder);
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%02d.jpg", k + 1);
        quarnel::WriteImageFile(folder / name, quarnel::EncodeJpeg(quarnel::Image(320, 240, 0xFF000000u | PhotoColour(k)), 95));
        paths.push_back((folder / name).string());
    }
    return paths;
}

// A banner background of 468 by 60: four upright stripes in the photos' colours.
std::string WriteStripes(const fs::path& folder) {
    fs::create_directories(folder);
    quarnel::Image image(468, 60);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 468; ++x)
            image.SetPixel(x, y, 0xFF000000u | PhotoColour(x * 4 / 468));
    const fs::path file = folder / "stripes.png";
    quarnel::SavePng(image, file);
    return file.string();
}

// The file dialogs of the wizards answered with these paths while it lives.
struct Picked {
    explicit Picked(std::vector<std::string> paths)
        : previous(quarnel::SetPickerAnswer([paths](const quarnel::PickerRequest&) { return paths; })) {}
    ~Picked() { quarnel::SetPickerAnswer(previous); }
    quarnel::PickerAnswer previous;
};

// ---- What Test Movie shows ----

// A stage pixel of the preview and the colour it shows.
struct Probe {
    int x, y;
    uint32_t rgb;
};

bool Shows(const wxImage& picture, const Probe& p) {
    if (p.x >= picture.GetWidth() || p.y >= picture.GetHeight())
        return false;
    const auto near = [](int a, uint32_t b) { return std::abs(a - int(b & 0xFF)) <= 40; };
    return near(picture.GetRed(p.x, p.y), p.rgb >> 16) && near(picture.GetGreen(p.x, p.y), p.rgb >> 8) &&
           near(picture.GetBlue(p.x, p.y), p.rgb);
}

// ---- One template from the wizard to the question at closing ----

struct TemplateUse {
    const char* name;
    const char* category;
    const char* style;
    // The wizard's pages, to Finish; given the test and the wizard.
    std::function<void(ProgramTest&, wxDialog&)> answer;
    // What the preview of Test Movie shows, in stage pixels.
    std::vector<Probe> shown;
    // The wizard wrote the photos beside the movie: the test movie lies there too.
    bool beside = false;
};

void UseTemplate(ProgramTest& t, const TemplateUse& use) {
    const size_t before = t.Documents().size();
    bool answered = false;
    t.Step("new from template", [&] {
        t.OnNextDialog([&](wxDialog& sheet) {
            ChooseTemplate(t, sheet, use.category, use.style);
            t.OnNextDialog([&](wxDialog& wizard) {
                answered = true;
                use.answer(t, wizard);
                guitest::SaveScreenshot(&wizard, "wizard-end");
            });
            Press(t, sheet, wxID_OK);
        });
        t.Choose(kNewFromTemplate);
    });
    ASSERT_TRUE(answered) << "no wizard showed";
    ASSERT_EQ(t.Documents().size(), before + 1) << "no new document";
    CUntitledDoc* doc = t.MovieDoc();
    ASSERT_NE(doc, nullptr);
    for (const ProgramTest::ShownMessage& message : t.TakeMessages())
        ADD_FAILURE() << "a message box no step asked for: " << message.text;

    // Test Movie, the pointer away from where the preview opens (a button under it would show its Over state).
    // The preview lies over the stage: the views are looked at once it has closed.
    wxUIActionSimulator().MouseMove(0, 0);
    t.Choose(kTestMovie);
    const wxImage picture = t.PreviewPicture(
        [&](const wxImage& shown) {
            return std::all_of(use.shown.begin(), use.shown.end(), [&](const Probe& p) { return Shows(shown, p); });
        },
        "test-movie");
    ASSERT_TRUE(picture.IsOk()) << "Test Movie showed no preview";
    if (use.beside) {
        const fs::path movie = GetPreviewWindow()->GetMoviePath();
        EXPECT_TRUE(fs::exists(movie.parent_path() / "photo01.jpg")) << "the test movie " << movie << " lies apart from its photos";
    }
    for (const Probe& p : use.shown)
        EXPECT_TRUE(Shows(picture, p)) << "at " << p.x << "," << p.y << " the preview shows "
                                       << int(picture.GetRed(p.x, p.y)) << "," << int(picture.GetGreen(p.x, p.y))
                                       << "," << int(picture.GetBlue(p.x, p.y)) << ", not " << std::hex << p.rgb;
    if (CPreviewDlg* preview = GetPreviewWindow())
        preview->Close();
    t.ExpectScreenShowsModel("test movie");

    // The movie is the user's work: closing it asks first, and Cancel keeps it.
    const wxString title = doc->GetUserReadableName();
    t.AnswerNextMessage(wxID_CANCEL);
    t.Step("close asks first", [&] { t.Choose(kTabClose); });
    const std::vector<ProgramTest::ShownMessage> asked = t.TakeMessages();
    ASSERT_EQ(asked.size(), 1u) << "closing the wizard's movie did not ask";
    EXPECT_NE(asked[0].text.find(title.utf8_string()), std::string::npos) << asked[0].text;
    EXPECT_EQ(t.Documents().size(), before + 1);
    EXPECT_EQ(t.MovieDoc(), doc);
}

// ---- The wizards' pages ----

namespace AlbumIds = AlbumWizardIds;

// Three photos (and, when given, a file that is no picture, refused with its name); for a style with a
// delay of the user's the advanced page's delay refused at 12 and taken at 4; the photos inside the movie
// or beside it in the offered folder.
std::function<void(ProgramTest&, wxDialog&)> AnswerAlbum(bool embedded, bool withNoPicture, bool delay) {
    return [=](ProgramTest& t, wxDialog& wizard) {
        std::vector<std::string> files = WritePhotos(t.Root() / "photos", 3);
        const std::string notes = (t.Root() / "photos" / "notes.jpg").string();
        if (withNoPicture) {
            quarnel::WriteFileAtomically(notes, "not a picture");
            files.insert(files.begin() + 1, notes);
        }
        {
            Picked picked(files);
            Press(t, wizard, AlbumIds::kAddPhoto);
        }
        if (withNoPicture)
            ExpectMessage(t, std::string(PhotoListStrings::kNotAPicture) + "\n" + notes, wizard);
        if (delay) {
            Press(t, wizard, AlbumIds::kShowAdvanced);
            Press(t, wizard, wxID_FORWARD);
            TypeInto(t, wizard, AlbumIds::kDelay, "12");
            Press(t, wizard, wxID_FORWARD);
            ExpectMessage(t, AlbumWizardStrings::kIntervalRange, wizard);
            TypeInto(t, wizard, AlbumIds::kDelay, "4");
        }
        Press(t, wizard, wxID_FORWARD);
        ASSERT_NE(dynamic_cast<wxWizard&>(wizard).GetCurrentPage()->FindWindow(AlbumIds::kEmbedded), nullptr);
        if (embedded)
            Press(t, wizard, AlbumIds::kEmbedded);
        Press(t, wizard, wxID_FORWARD); // Finish
    };
}

namespace BannerIds = BannerWizardIds;

// Sunrise: the user's striped picture stretched over a banner half as wide again (a width of 5 refused
// first); one text.
void AnswerSunrise(ProgramTest& t, wxDialog& wizard) {
    {
        Picked picked({WriteStripes(t.Root() / "pictures")});
        Press(t, wizard, BannerIds::kBrowse);
    }
    TypeInto(t, wizard, BannerIds::kWidth, "5");
    Press(t, wizard, wxID_FORWARD);
    ExpectMessage(t, BannerStrings::kSizeRange, wizard);
    TypeInto(t, wizard, BannerIds::kWidth, "702");
    TypeInto(t, wizard, BannerIds::kPosition, BannerStrings::kStretch);
    Press(t, wizard, wxID_FORWARD);
    TypeInto(t, wizard, BannerIds::kFirstText, "Sale");
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD); // Finish
}

// Ribbon: its own background; its third text, in the button, replaced.
void AnswerRibbon(ProgramTest& t, wxDialog& wizard) {
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD);
    // An empty text is refused.
    TypeInto(t, wizard, BannerIds::kSecondText, "");
    Press(t, wizard, wxID_FORWARD);
    ExpectMessage(t, BannerStrings::kNoText, wizard);
    TypeInto(t, wizard, BannerIds::kSecondText, "Warm coats");
    Press(t, wizard, wxID_FORWARD);
    TypeInto(t, wizard, BannerIds::kThirdText, "Buy");
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD); // Finish
}

// Panel: no background picture, as the question allows.
void AnswerPanel(ProgramTest& t, wxDialog& wizard) {
    TypeInto(t, wizard, BannerIds::kFileName, "");
    t.AnswerNextMessage(wxID_OK);
    Press(t, wizard, wxID_FORWARD);
    ExpectMessage(t, BannerStrings::kNoBackground, wizard);
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD); // Finish
}

namespace NavIds = NavigatorWizardIds;

// Next refused with an empty list; one button added; the row laid out horizontally.
void AnswerNavigator(ProgramTest& t, wxDialog& wizard) {
    Press(t, wizard, wxID_FORWARD);
    ExpectMessage(t, NavigatorStrings::kNoButtons, wizard);
    bool added = false;
    t.OnNextDialog([&](wxDialog& dialog) {
        added = true;
        TypeInto(t, dialog, NavIds::kAddText, "Home");
        TypeInto(t, dialog, NavIds::kAddLink, "http://www.example.com/");
        Press(t, dialog, wxID_OK);
    });
    Press(t, wizard, NavIds::kAddInfo);
    EXPECT_TRUE(added);
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD); // Finish
}

namespace SlideIds = lumiroll::Ids;

// Next refused without photos; two photos, published beside the movie in the offered folder.
void AnswerSlideShow(ProgramTest& t, wxDialog& wizard) {
    Press(t, wizard, wxID_FORWARD);
    ExpectMessage(t, LumirollStrings::kNoPhoto, wizard);
    {
        Picked picked(WritePhotos(t.Root() / "photos", 2));
        Press(t, wizard, SlideIds::kAddPhoto);
    }
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD);
    Press(t, wizard, wxID_FORWARD); // Finish
}

// Where each style shows its first photo, its background, its buttons (stage pixels, as its files place and
// draw them).
const TemplateUse kUses[] = {
    {"AlbumClassicPhotosBesideTheMovie", "Album", "Classic", AnswerAlbum(false, false, true),
     {{240, 190, PhotoColour(0)}, {480, 80, PhotoColour(0)}, {600, 80, PhotoColour(2)}, {10, 10, 0x282830}}, true},
    {"AlbumGalleryPhotosInside", "Album", "Gallery", AnswerAlbum(true, false, true),
     {{320, 210, PhotoColour(0)}, {10, 10, 0x1E3228}}},
    {"AlbumFilmstripPhotosInside", "Album", "Filmstrip", AnswerAlbum(true, true, false),
     {{320, 180, PhotoColour(0)}, {95, 410, PhotoColour(0)}, {185, 410, PhotoColour(1)}, {10, 10, 0x141414}}},
    // The stripes at a quarter of the banner each: 175 pixels of 702.
    {"BannerSunriseStretched", "Banner", "Sunrise", AnswerSunrise,
     {{2, 2, PhotoColour(0)}, {170, 2, PhotoColour(0)}, {180, 2, PhotoColour(1)}, {345, 2, PhotoColour(1)},
      {356, 2, PhotoColour(2)}, {522, 57, PhotoColour(2)}, {532, 57, PhotoColour(3)}, {699, 57, PhotoColour(3)}}},
    {"BannerRibbon", "Banner", "Ribbon", AnswerRibbon, {{290, 30, 0x801020}, {345, 30, 0xFA961E}}},
    // On the white stage the light texts lie on the style's dark plate.
    {"BannerPanelWithoutBackground", "Banner", "Panel", AnswerPanel,
     {{150, 60, 0xFFFFFF}, {150, 125, 0x707479}, {22, 125, 0x707479}, {278, 168, 0x707479}}},
    {"NavigatorMeadow", "Navigator", "Meadow", AnswerNavigator, {{2, 2, 0xFFFFFF}, {30, 20, 0x5AAA46}}},
    {"NavigatorOcean", "Navigator", "Ocean", AnswerNavigator, {{2, 2, 0xFFFFFF}, {14, 14, 0x285AAA}}},
    {"NavigatorSlate", "Navigator", "Slate", AnswerNavigator, {{2, 2, 0xFFFFFF}, {16, 10, 0x464650}}},
    {"SlideShowPhotosBesideTheMovie", "Slide Show", "Slide Show", AnswerSlideShow, {{200, 150, PhotoColour(0)}}, true},
};

class TemplateFlows : public ProgramFlowTest {};

std::vector<ProgramFlow> Flows() {
    std::vector<ProgramFlow> flows;
    for (const TemplateUse& use : kUses)
        flows.push_back({use.name, [&use](ProgramTest& t) { UseTemplate(t, use); }});
    return flows;
}

const std::vector<ProgramFlow> kTemplateFlows = Flows();

QUARNEL_PROGRAM_FLOWS(TemplateFlows, kTemplateFlows);

} // namespace
