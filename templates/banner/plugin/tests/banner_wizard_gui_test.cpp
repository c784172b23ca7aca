// The banner wizard under an X server of its own: run through New from Template in the editor, driven by
// simulated input to a document that plays in the real player (the user's picture as its background, which
// opens the link), and run straight from the plug-in for a style with three texts and its own background,
// the page checks, the remembered URLs and Cancel.
#include "templates/banner/banner_strings.h"
#include "templates/banner/plugin/banner_sheet.h"
#include "templates/common/tests/wizard_gui_support.h"

#include "editor/document/builder/movie_builder.h"
#include "editor/frames/movie_document.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/editor_state.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/plugin_call_guard.h"
#include "model/template_context.h"
#include "model/text_element.h"
#include "model/text_run.h"
#include "model/timeline.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/picker_answers.h"
#include "platform/plugin_library.h"
#include "platform/tests/temp_folder.h"
#include "tests/player/player_harness.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/wizard.h>

#include <optional>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;
namespace Ids = BannerWizardIds;
using wizard_gui::ClickId;
using wizard_gui::Find;
using wizard_gui::WhenShown;

using CreateEntry = int(CTemplateContext*);

// The plug-in's classes are its own (hidden, loaded apart): the test knows the wizard by the toolkit's
// class and its pages by their controls.
enum class Page { Background, Text1, Text2, Text3, Link, Other };
Page CurrentPage(wxWizard& sheet) {
    wxWizardPage* page = sheet.GetCurrentPage();
    if (!page)
        return Page::Other;
    const std::pair<int, Page> pages[] = {{Ids::kFileName, Page::Background}, {Ids::kFirstText, Page::Text1},
                                          {Ids::kSecondText, Page::Text2},    {Ids::kThirdText, Page::Text3},
                                          {Ids::kUrl, Page::Link}};
    for (const auto& [id, kind] : pages)
        if (page->FindWindow(id))
            return kind;
    return Page::Other;
}

// Replaces what the control holds with the text, typed.
void TypeInto(wxWindow* control, const std::string& text) {
    ASSERT_NE(control, nullptr);
    guitest::Click(control);
    guitest::PressKey('A', wxMOD_CONTROL);
    guitest::TypeText(text);
    guitest::Yield(50);
}

std::string TextOf(const CTextElement& text) {
    std::string chars;
    for (const auto& run : text.m_runs)
        if (run->m_charKind == RunCharKind::SingleByte)
            chars += char(run->m_char[0]);
    return chars;
}

fs::path UrlFile(const fs::path& config) {
    return config / "Dornwick" / "Quarnel" / "Templates" / "Banner" / "BannerURL.xml";
}

void InstallBanner(const fs::path& program) {
    fs::create_directories(program / "Templates");
    fs::copy(fs::path(QUARNEL_PROGRAM_DIR) / "Templates" / "Banner", program / "Templates" / "Banner",
             fs::copy_options::recursive);
}

class EditorBannerTest : public AppTest {
protected:
    EditorBannerTest() {
        fs::copy_file(fs::path(QUARNEL_PROGRAM_DIR) / "Wizard.so", Program() / "Wizard.so",
                      fs::copy_options::overwrite_existing);
        InstallBanner(Program());
    }
    ScopedEnv m_home{"HOME", (Root() / "home").string()};
};

TEST_F(EditorBannerTest, NewFromTemplateRunsTheOneTextStyleInThreePagesToADocumentThatPlays) {
    ASSERT_TRUE(App().InitInstance({}));
    std::optional<wizard_gui::PlainPreviews> previews(std::in_place);
    const size_t before = Documents().size();
    const std::string url = "http://www.example.com/spring";
    // The user's own background: a red picture, stretched over the banner.
    const fs::path picture = Root() / "pictures" / "red.png";
    fs::create_directories(picture.parent_path());
    quarnel::SavePng(quarnel::Image(50, 20, 0xFFE01010), picture);
    std::vector<Page> pages;

    WhenShown("New from Template", [&](wxTopLevelWindow& sheet) {
        auto* list = Find<wxListBox>(sheet, 24000);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 3u);
        // Sorted by name, Sunrise comes last.
        ASSERT_TRUE(guitest::FocusOn(list));
        guitest::PressKey(WXK_END);
        EXPECT_EQ(list->GetStringSelection(), "Sunrise");
        guitest::SaveScreenshot(&sheet, "0-new-from-template");
        ClickId(sheet, wxID_OK);
    });
    WhenShown(BannerStrings::kSheetCaption, [&](wxTopLevelWindow& window) {
        wxWizard& sheet = dynamic_cast<wxWizard&>(window);
        pages.push_back(CurrentPage(sheet));
        // The style lets the user choose the background: its controls show, starting with back.jpg.
        auto* file = Find<wxTextCtrl>(sheet, Ids::kFileName);
        ASSERT_NE(file, nullptr);
        EXPECT_TRUE(file->IsShown());
        EXPECT_EQ(file->GetValue(), "back.jpg");
        EXPECT_FALSE(Find<wxButton>(sheet, wxID_BACKWARD)->IsEnabled());
        // Browse: the chosen picture's full path replaces the name.
        {
            const quarnel::PickerAnswer previous = quarnel::SetPickerAnswer([&](const quarnel::PickerRequest& request) {
                EXPECT_EQ(request.kind, quarnel::PickerRequest::Kind::OpenFiles);
                EXPECT_FALSE(request.multiple);
                EXPECT_EQ(request.filter, BannerStrings::kImageFilter);
                return std::vector<std::string>{picture.string()};
            });
            ClickId(sheet, Ids::kBrowse);
            quarnel::SetPickerAnswer(previous);
        }
        EXPECT_EQ(file->GetValue().utf8_string(), picture.string());
        // Without the ratio a size stays as typed; checking the box puts the starting 468 × 60 back, and
        // from then on a typed width sets the height.
        auto* width = Find<wxTextCtrl>(sheet, Ids::kWidth);
        auto* height = Find<wxTextCtrl>(sheet, Ids::kHeight);
        TypeInto(width, "300");
        EXPECT_EQ(height->GetValue(), "60");
        ClickId(sheet, Ids::kKeepRatio);
        EXPECT_EQ(width->GetValue(), "468");
        EXPECT_EQ(height->GetValue(), "60");
        TypeInto(width, "234");
        EXPECT_EQ(height->GetValue(), "30");
        TypeInto(width, "702");
        EXPECT_EQ(height->GetValue(), "90");
        TypeInto(Find<wxComboBox>(sheet, Ids::kPosition), "Stretch");
        guitest::SaveScreenshot(&sheet, "1-background");
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        auto* text = Find<wxTextCtrl>(sheet, Ids::kFirstText);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->GetValue(), "Spring Sale");
        TypeInto(text, "Big Deals");
        guitest::SaveScreenshot(&sheet, "2-text");
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        EXPECT_TRUE(Find<wxButton>(sheet, wxID_FORWARD)->GetLabel().Contains("Finish"));
        TypeInto(Find<wxComboBox>(sheet, Ids::kUrl), url);
        auto* target = Find<wxComboBox>(sheet, Ids::kTarget);
        EXPECT_EQ(target->GetValue(), "_self");
        target->SetStringSelection("_blank");
        guitest::SaveScreenshot(&sheet, "3-link");
        ClickId(sheet, wxID_FORWARD); // Finish
        // A wizard a failed step left open would hold the test up.
        if (sheet.IsShownOnScreen())
            sheet.EndModal(wxID_CANCEL);
    });
    wxCommandEvent command(wxEVT_MENU, CommandIds::kNewFromTemplate);
    App().ProcessEvent(command);
    previews.reset();

    EXPECT_EQ(pages, (std::vector<Page>{Page::Background, Page::Text1, Page::Link}));
    ASSERT_EQ(Documents().size(), before + 1);
    auto* doc = dynamic_cast<CUntitledDoc*>(Documents().back());
    ASSERT_NE(doc, nullptr);
    CMovieModel* movie = doc->GetMovie();
    EXPECT_EQ(movie->m_stageWidth, 702);
    EXPECT_EQ(movie->m_stageHeight, 90);
    ASSERT_FALSE(movie->m_texts.empty());
    EXPECT_EQ(TextOf(*movie->m_texts.front()), "Big Deals");
    // The new URL is remembered in the user's copy of the list, made at this first store.
    EXPECT_NE(quarnel::ReadWholeFile(UrlFile(Root() / "config")).find("<item>" + url + "</item>"), std::string::npos);

    const fs::path swf = Root() / "banner.swf";
    {
        CMovieModel* saved = GetEditorState().GetMovie();
        CMovieBuilder builder(movie);
        ASSERT_TRUE(builder.BuildMovie());
        ASSERT_EQ(builder.WriteSwf(swf.string()), 1);
        GetEditorState().SetMovie(saved);
    }
    quarnel::player::PlayRequest play;
    play.swf = swf;
    play.frames = 4;
    play.events = {{quarnel::player::PointerEvent::Kind::Click, 690, 80, 2}};
    play.screenshotPath = guitest::OutputFolder() / "4-played.png";
    const quarnel::player::PlayResult result = quarnel::player::Play(play);
    ASSERT_TRUE(result.Played()) << result.error;
    EXPECT_EQ(result.stageWidth, 702);
    const quarnel::player::Color back = result.screenshot.At(690, 80);
    EXPECT_TRUE(back.r > 180 && back.g < 60 && back.b < 60) << int(back.r) << "," << int(back.g) << "," << int(back.b);
    EXPECT_EQ(result.navigations,
              (std::vector<quarnel::player::Navigation>{{url, "_blank", "GET"}}));
}

// Straight from the plug-in, in a program folder of the test's own.
class BannerWizardTest : public ::testing::Test {
protected:
    BannerWizardTest() { InstallBanner(m_root.Path() / "program"); }
    int Run(CTemplateContext& context) {
        quarnel::PluginLibrary plugin(m_root.Path() / "program/Templates/Banner/banner.so");
        int result = -2;
        {
            PluginCallGuard guard;
            result = plugin.Entry<CreateEntry>(5)(&context);
        }
        if (context.GetMovie()) {
            m_movieLayers = context.GetMovie()->m_scenes.front()->m_layers.size();
            for (const auto& text : context.GetMovie()->m_texts)
                m_texts.push_back(TextOf(*text));
        }
        plugin.Entry<CreateEntry>(3)(&context);
        EXPECT_EQ(context.GetMovie(), nullptr);
        return result;
    }

    TempFolderForTest m_root;
    ScopedEnv m_home{"HOME", (m_root.Path() / "home").string()};
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    quarnel::RecordingMessageSink m_messages;
    size_t m_movieLayers = 0;
    std::vector<std::string> m_texts;
};

TEST_F(BannerWizardTest, AThreeTextStyleWithItsOwnBackgroundChecksEachPageAndKnowsARememberedUrl) {
    const fs::path urls = UrlFile(m_root.Path() / "config");
    const std::string remembered = "<?xml version=\"1.0\"?>\n<URLList><item>http://shop.example/autumn</item></URLList>\n";
    quarnel::WriteFileAtomically(urls, remembered);
    std::vector<Page> pages;
    bool ran = false;
    WhenShown(BannerStrings::kSheetCaption, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = dynamic_cast<wxWizard&>(window);
        pages.push_back(CurrentPage(sheet));
        // The style keeps its own picture: the background controls are hidden.
        EXPECT_FALSE(Find<wxWindow>(sheet, Ids::kFileName)->IsShown());
        EXPECT_FALSE(Find<wxWindow>(sheet, Ids::kBrowse)->IsShown());
        auto* width = Find<wxTextCtrl>(sheet, Ids::kWidth);
        TypeInto(width, "2001");
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Background);
        EXPECT_EQ(m_messages.Texts(),
                  std::vector<std::string>{"Please enter an integer of width and height between 10 and 2000!"});
        EXPECT_EQ(m_messages.Messages().back().caption, "Banner Wizard");
        TypeInto(width, "2000");
        guitest::SaveScreenshot(&sheet, "own-background");
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        // An empty text is refused; one with blanks around it is put back trimmed first.
        m_messages.Clear();
        auto* second = Find<wxTextCtrl>(sheet, Ids::kSecondText);
        second->Clear();
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Text2);
        TypeInto(second, "  Warm coats ");
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Text2);
        EXPECT_EQ(second->GetValue(), "Warm coats");
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please input text for the banner!!! ",
                                                                "All the leading and trailing spaces from the text "
                                                                "will be ignored!"}));
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        // Cancel asks; Cancel to the question keeps the wizard on its page.
        m_messages.Clear();
        m_messages.QueueAnswer(quarnel::MessageAnswer::Cancel);
        ClickId(sheet, wxID_CANCEL);
        EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are you sure to quit?"});
        EXPECT_TRUE(sheet.IsShownOnScreen());
        EXPECT_EQ(CurrentPage(sheet), Page::Text3);
        ClickId(sheet, wxID_FORWARD);
        pages.push_back(CurrentPage(sheet));
        auto* url = Find<wxComboBox>(sheet, Ids::kUrl);
        ASSERT_EQ(url->GetCount(), 1u);
        EXPECT_EQ(url->GetString(0), "http://shop.example/autumn");
        // A prefix of a remembered URL, in another case, counts as known.
        TypeInto(url, "http://SHOP.example");
        // Back and on again: the pages show what they showed.
        ClickId(sheet, wxID_BACKWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Text3);
        ClickId(sheet, wxID_FORWARD);
        EXPECT_EQ(Find<wxComboBox>(sheet, Ids::kUrl)->GetValue(), "http://SHOP.example");
        ClickId(sheet, wxID_FORWARD); // Finish
    });
    CTemplateContext context(2, 2, "Quarnel");
    EXPECT_EQ(Run(context), 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(pages, (std::vector<Page>{Page::Background, Page::Text1, Page::Text2, Page::Text3, Page::Link}));
    // An action layer, five symbol layers and the background.
    EXPECT_EQ(m_movieLayers, 7u);
    ASSERT_GE(m_texts.size(), 3u);
    EXPECT_EQ(m_texts[0], "New Season");
    EXPECT_EQ(m_texts[1], "Warm coats");
    EXPECT_EQ(m_texts[2], "Shop now");
    EXPECT_EQ(quarnel::ReadWholeFile(urls), remembered);
}

TEST_F(BannerWizardTest, ATwoTextStyleShowsFourPagesAndCancelAnsweredOkEndsTheWizardWithoutAMovie) {
    bool ran = false;
    std::vector<Page> pages;
    WhenShown(BannerStrings::kSheetCaption, [&](wxTopLevelWindow& window) {
        ran = true;
        wxWizard& sheet = dynamic_cast<wxWizard&>(window);
        pages.push_back(CurrentPage(sheet));
        for (int k = 0; k < 3; ++k) {
            ClickId(window, wxID_FORWARD);
            pages.push_back(CurrentPage(sheet));
        }
        EXPECT_TRUE(Find<wxButton>(sheet, wxID_FORWARD)->GetLabel().Contains("Finish"));
        ClickId(window, wxID_BACKWARD);
        EXPECT_EQ(CurrentPage(sheet), Page::Text2);
        ClickId(window, wxID_CANCEL);
    });
    CTemplateContext context(2, 4, "Quarnel");
    EXPECT_EQ(Run(context), -1);
    EXPECT_TRUE(ran);
    EXPECT_EQ(pages, (std::vector<Page>{Page::Background, Page::Text1, Page::Text2, Page::Link}));
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{"Are you sure to quit?"});
    EXPECT_FALSE(fs::exists(UrlFile(m_root.Path() / "config")));
}

} // namespace
