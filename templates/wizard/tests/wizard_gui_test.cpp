// The template wizard Wizard.so under an X server of its own: its sheet on two template folders made by the
// test, its run protocol with the stand-in template plug-in, and New from Template in the editor. The
// previews play in a stand-in player view that paints itself orange and notes what it was told to load.
#include "editor/document/untitled_doc.h"
#include "editor/library/shockwave_flash.h"
#include "editor/shell/command_ids.h"
#include "editor/shell/tests/app_test_support.h"
#include "model/movie_model.h"
#include "model/template_context.h"
#include "platform/file_io.h"
#include "platform/image_codec.h"
#include "platform/message_sink.h"
#include "platform/plugin_library.h"
#include "tests/support/gui_test.h"

#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/listbook.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <memory>

QUARNEL_GUI_TEST_APP(CApp);

namespace {

namespace fs = std::filesystem;

using InitializeEntry = void();
using CreateEntry = int(CTemplateContext*);
using UninitializeEntry = int();

// What the stand-in player views were told, in order, and how many were made.
std::vector<std::string> s_loads;
int s_views = 0;

class OrangeView : public IMoviePlayerView {
public:
    OrangeView(wxWindow* parent, const wxRect& rect, int id)
        : m_panel(new wxPanel(parent, id, rect.GetPosition(), rect.GetSize())) {
        m_panel->SetBackgroundColour(wxColour(255, 128, 0));
    }
    wxWindow* GetWindow() override { return m_panel; }
    void LoadMovie(const std::string& path) override { s_loads.push_back(path); }
    void StopMovie() override {}

private:
    wxPanel* m_panel;
};

// Two template folders beside a copy of the built wizard: "Animals" (type 3, with an icon; Zoo before Apple
// in its schema) and "Plain" (type 4, without an icon; its Blank has no Style, so id 0), both run by the
// stand-in template plug-in.
void MakeTemplates(const fs::path& program) {
    const fs::path built = QUARNEL_PROGRAM_DIR;
    const fs::path plugins = fs::path(QUARNEL_BINARY_DIR) / "tests" / "plugins";
    fs::create_directories(program / "Templates");
    fs::copy_file(built / "Wizard.so", program / "Wizard.so", fs::copy_options::overwrite_existing);
    const fs::path animals = program / "Templates" / "Animals";
    const fs::path plain = program / "Templates" / "Plain";
    for (const fs::path& folder : {animals, plain}) {
        fs::create_directories(folder);
        fs::copy_file(plugins / "test_template_complete.so", folder / "template.so");
    }
    quarnel::SavePng(quarnel::Image(48, 48, 0xFF2060C0), animals / "icon.png");
    quarnel::WriteFileAtomically(animals / "schema.xml", R"(<?xml version="1.0"?>
<schema type="3" name="Animals" icon="icon.png" module="template.so">
  <Template><Name>Zoo</Name><Description>Zoo animals</Description><Path>zoo.swf</Path><Style>1</Style></Template>
  <Template><Name>Apple</Name><Description>Apple trees</Description><Path>apple.swf</Path><Style>2</Style></Template>
</schema>
)");
    quarnel::WriteFileAtomically(plain / "schema.xml", R"(<?xml version="1.0"?>
<Schema type="4" name="Plain" module="template.so">
  <Template><Name>Empty</Name><Description>Nothing</Description><Path>empty.swf</Path><Style>1</Style></Template>
  <Template><Name>Blank</Name><Description>No style</Description><Path>blank.swf</Path></Template>
</Schema>
)");
}

wxDialog* FindSheet() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<wxDialog*>(window))
            if (dialog->GetTitle() == "New from Template" && dialog->IsShownOnScreen())
                return dialog;
    return nullptr;
}

template <class T> T* Control(wxWindow* sheet, int id) {
    // The shown page's control: pages not yet shown have none.
    auto* book = dynamic_cast<wxListbook*>(sheet->FindWindow(1000));
    wxWindow* page = book ? book->GetCurrentPage() : nullptr;
    return page ? dynamic_cast<T*>(page->FindWindow(id)) : nullptr;
}

// The screen point of a line of the list box.
wxPoint LinePoint(wxListBox* list, int line) {
    for (int y = 1; y < list->GetClientSize().y; ++y)
        if (list->HitTest(wxPoint(10, y)) == line)
            return list->ClientToScreen(wxPoint(20, y + 3));
    return list->ClientToScreen(wxPoint(20, 5));
}

// While the next modal loop runs, the script acts on the sheet once it is on the screen.
void WhenTheSheetShows(const std::function<void(wxDialog&)>& script) {
    wxTheApp->CallAfter([script] {
        wxDialog* sheet = nullptr;
        if (!guitest::WaitFor([&] { return (sheet = FindSheet()) != nullptr; })) {
            ADD_FAILURE() << "no sheet";
            return;
        }
        guitest::Yield(150);
        script(*sheet);
        if (sheet->IsModal() && !guitest::WaitFor([&] { return !sheet->IsModal(); })) {
            ADD_FAILURE() << "the sheet was still open after the script";
            sheet->EndModal(wxID_CANCEL);
        }
    });
}

void ClickButton(wxDialog& sheet, int id) {
    guitest::Click(sheet.FindWindow(id));
}

class WizardTest : public ::testing::Test {
protected:
    WizardTest() {
        MakeTemplates(m_program);
        s_loads.clear();
        s_views = 0;
        m_previousFactory = SetMoviePlayerFactory([](wxWindow* parent, const wxRect& rect, int id) {
            ++s_views;
            return std::make_unique<OrangeView>(parent, rect, id);
        });
    }
    ~WizardTest() override { SetMoviePlayerFactory(m_previousFactory); }

    std::string Calls() {
        std::error_code ec;
        std::string text = fs::exists(m_log, ec) ? quarnel::ReadWholeFile(m_log) : std::string();
        fs::remove(m_log, ec);
        return text;
    }
    fs::path UserIni() const { return m_root.Path() / "config/Dornwick/Quarnel/Templates/Wizard.ini"; }

    TempFolderForTest m_root;
    fs::path m_program = m_root.Path() / "program";
    fs::path m_log = m_root.Path() / "calls.txt";
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    ScopedEnv m_logEnv{"QUARNEL_TEST_TEMPLATE_LOG", m_log.string()};
    quarnel::RecordingMessageSink m_messages;
    MoviePlayerFactory m_previousFactory;
};

TEST_F(WizardTest, TheSheetListsTheFoldersSortsTheTemplatesAndPreviewsTheSelectedOne) {
    quarnel::WriteFileAtomically(m_program / "Templates/Wizard.ini", "[Wizard]\nAuto Show Wizard At Startup=0\n");
    quarnel::PluginLibrary wizard(m_program / "Wizard.so");
    wizard.Entry<InitializeEntry>(1)();
    CTemplateContext context(0, 0, "Quarnel");
    bool checked = true;
    WhenTheSheetShows([&](wxDialog& sheet) {
        auto* book = dynamic_cast<wxListbook*>(sheet.FindWindow(1000));
        ASSERT_NE(book, nullptr);
        ASSERT_EQ(book->GetPageCount(), 2u);
        EXPECT_EQ(book->GetPageText(0), "Animals");
        EXPECT_EQ(book->GetPageText(1), "Plain");
        EXPECT_EQ(book->GetPageImage(0), 0);
        EXPECT_EQ(book->GetPageImage(1), 1);
        ASSERT_NE(book->GetImageList(), nullptr);
        EXPECT_EQ(book->GetImageList()->GetImageCount(), 2);
        EXPECT_EQ(book->GetImageList()->GetSize(), wxSize(48, 48));
        // The icon file, and the built-in icon where the folder has none.
        EXPECT_EQ(book->GetImageList()->GetBitmap(0).ConvertToImage().GetRed(24, 24), 0x20);

        auto* list = Control<wxListBox>(&sheet, 24000);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 2u);
        EXPECT_EQ(list->GetString(0), "Apple");
        EXPECT_EQ(list->GetString(1), "Zoo");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(Control<wxTextCtrl>(&sheet, 24002)->GetValue(), "Apple trees");
        EXPECT_EQ(s_loads, std::vector<std::string>{(m_program / "Templates/Animals/apple.swf").string()});

        // The preview plays inside its frame.
        wxWindow* preview = Control<wxWindow>(&sheet, 24003);
        wxWindow* frame = Control<wxWindow>(&sheet, 24004);
        ASSERT_TRUE(preview && frame);
        EXPECT_EQ(preview->GetRect(), frame->GetRect().Deflate(2, 2));
        const wxImage shot = guitest::GrabWindow(&sheet);
        guitest::SaveScreenshot(&sheet, "apple-selected");
        const wxPoint centre = sheet.ScreenToClient(preview->GetScreenRect().GetPosition()) +
                               wxPoint(preview->GetSize().x / 2, preview->GetSize().y / 2);
        EXPECT_EQ(shot.GetRed(centre.x, centre.y), 255);
        EXPECT_EQ(shot.GetGreen(centre.x, centre.y), 128);

        // Choosing the current line again loads nothing; Zoo loads its own preview.
        guitest::ClickAt(LinePoint(list, 0));
        guitest::Yield(100);
        EXPECT_EQ(s_loads.size(), 1u);
        guitest::ClickAt(LinePoint(list, 1));
        EXPECT_TRUE(guitest::WaitFor([&] { return s_loads.size() == 2; }));
        EXPECT_EQ(s_loads.back(), (m_program / "Templates/Animals/zoo.swf").string());
        EXPECT_EQ(Control<wxTextCtrl>(&sheet, 24002)->GetValue(), "Zoo animals");

        // One player for the sheet: each page shown takes it into its own frame. Plain's first template has
        // no preview, which leaves the frame empty; its second plays there; Animals shows Zoo again.
        book->SetSelection(1);
        guitest::Yield(100);
        wxWindow* moved = Control<wxWindow>(&sheet, 24003);
        ASSERT_NE(moved, nullptr);
        EXPECT_FALSE(moved->IsShown());
        EXPECT_EQ(s_loads.size(), 2u);
        auto* plain = Control<wxListBox>(&sheet, 24000);
        guitest::ClickAt(LinePoint(plain, 1));
        EXPECT_TRUE(guitest::WaitFor([&] { return s_loads.size() == 3; }));
        EXPECT_EQ(s_loads.back(), (m_program / "Templates/Plain/empty.swf").string());
        EXPECT_TRUE(moved->IsShownOnScreen());
        EXPECT_EQ(moved->GetRect(), Control<wxWindow>(&sheet, 24004)->GetRect().Deflate(2, 2));
        book->SetSelection(0);
        guitest::Yield(100);
        EXPECT_EQ(Control<wxWindow>(&sheet, 24003), moved);
        EXPECT_EQ(s_loads.back(), (m_program / "Templates/Animals/zoo.swf").string());
        EXPECT_EQ(s_views, 1);

        // The start-up switch, shown from the shipped file, is written at once.
        auto* check = dynamic_cast<wxCheckBox*>(sheet.FindWindow(24012));
        ASSERT_NE(check, nullptr);
        checked = check->GetValue();
        guitest::Click(check);
        EXPECT_TRUE(guitest::WaitFor([&] { return fs::exists(UserIni()); }));
        ClickButton(sheet, wxID_CANCEL);
    });
    EXPECT_EQ(wizard.Entry<CreateEntry>(2)(&context), -1);
    EXPECT_FALSE(checked); // as the shipped file says
    EXPECT_EQ(quarnel::ReadWholeFile(UserIni()), "[Wizard]\nAuto Show Wizard At Startup=1\n");
    // Cancel loads no plug-in and leaves the context as it was.
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(context.GetTemplateType(), 0);
    EXPECT_EQ(context.GetMovie(), nullptr);
    wizard.Unload();
    EXPECT_EQ(Calls(), "");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(WizardTest, OkRunsThePluginWhichStaysLoadedUntilTheCleanUpOrTheNextRun) {
    quarnel::WriteFileAtomically(m_program / "Templates/Wizard.ini", "[Wizard]\nAuto Show Wizard At Startup=1\n");
    quarnel::PluginLibrary wizard(m_program / "Wizard.so");
    auto create = wizard.Entry<CreateEntry>(4);
    auto uninitialize = wizard.Entry<UninitializeEntry>(3);
    CTemplateContext context(0, 0, "Quarnel");
    {
        // The plug-in cancels: OK still gives 0, and there is no movie.
        ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "cancel");
        bool checked = false;
        WhenTheSheetShows([&](wxDialog& sheet) {
            checked = dynamic_cast<wxCheckBox*>(sheet.FindWindow(24012))->GetValue();
            ClickButton(sheet, wxID_OK);
        });
        EXPECT_EQ(create(&context), 0);
        EXPECT_TRUE(checked);
    }
    EXPECT_EQ(Calls(), "Initialize\nCreateTestByQuarnel type=3 id=2 product=Quarnel\n");
    EXPECT_EQ(context.GetMovie(), nullptr);
    EXPECT_EQ(uninitialize(), 0);
    EXPECT_EQ(Calls(), "Uninitialize\nunload\n");

    ScopedEnv answer("QUARNEL_TEST_TEMPLATE", "ok");
    // A run on the other page, whose first line is a template of id 0, the page's first current id: it shows
    // nothing and runs with id 0. The next run first releases the plug-in, with the movie it made.
    s_loads.clear();
    WhenTheSheetShows([&](wxDialog& sheet) {
        auto* book = dynamic_cast<wxListbook*>(sheet.FindWindow(1000));
        book->SetSelection(1);
        guitest::Yield(100);
        auto* list = Control<wxListBox>(&sheet, 24000);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetString(0), "Blank");
        EXPECT_EQ(list->GetSelection(), 0);
        EXPECT_EQ(Control<wxTextCtrl>(&sheet, 24002)->GetValue(), "");
        EXPECT_TRUE(s_loads.empty());
        ClickButton(sheet, wxID_OK);
    });
    EXPECT_EQ(create(&context), 0);
    EXPECT_EQ(Calls(), "Initialize\nCreateTestByQuarnel type=4 id=0 product=Quarnel\n");
    ASSERT_NE(context.GetMovie(), nullptr);
    WhenTheSheetShows([&](wxDialog& sheet) {
        EXPECT_EQ(Calls(), "Uninitialize\nmovie deleted\nunload\n");
        ClickButton(sheet, wxID_CANCEL);
    });
    EXPECT_EQ(create(&context), -1);
    EXPECT_EQ(context.GetMovie(), nullptr);

    // Through ordinal 2, and a plug-in still loaded when the wizard is unloaded is released then.
    WhenTheSheetShows([&](wxDialog& sheet) { ClickButton(sheet, wxID_OK); });
    EXPECT_EQ(wizard.Entry<CreateEntry>(2)(&context), 0);
    EXPECT_EQ(Calls(), "Initialize\nCreateTest type=4 id=0 product=Quarnel\n");
    wizard.Unload();
    EXPECT_EQ(Calls(), "Uninitialize\nmovie deleted\nunload\n");
    EXPECT_EQ(context.GetMovie(), nullptr);
    EXPECT_TRUE(m_messages.Texts().empty());

    // Loaded again, the wizard scans again: a folder added meanwhile shows.
    fs::create_directories(m_program / "Templates/Added");
    fs::copy_file(m_program / "Templates/Plain/template.so", m_program / "Templates/Added/template.so");
    quarnel::WriteFileAtomically(
        m_program / "Templates/Added/schema.xml",
        "<schema type=\"5\" module=\"template.so\"><Template><Name>N</Name></Template></schema>");
    quarnel::PluginLibrary again(m_program / "Wizard.so");
    size_t pages = 0;
    WhenTheSheetShows([&](wxDialog& sheet) {
        pages = dynamic_cast<wxListbook*>(sheet.FindWindow(1000))->GetPageCount();
        ClickButton(sheet, wxID_CANCEL);
    });
    EXPECT_EQ(again.Entry<CreateEntry>(4)(&context), -1);
    EXPECT_EQ(pages, 3u);
}

TEST_F(WizardTest, APluginThatCannotBeLoadedGivesItsMessageAfterOk) {
    fs::remove(m_program / "Templates/Animals/template.so");
    quarnel::WriteFileAtomically(m_program / "Templates/Animals/template.so", "damaged");
    quarnel::PluginLibrary wizard(m_program / "Wizard.so");
    CTemplateContext context(0, 0, "Quarnel");
    WhenTheSheetShows([&](wxDialog& sheet) { ClickButton(sheet, wxID_OK); });
    EXPECT_EQ(wizard.Entry<CreateEntry>(4)(&context), 0);
    EXPECT_EQ(m_messages.Texts(),
              std::vector<std::string>{"Failed in loading  '" + (m_program / "Templates/Animals/template.so").string() +
                                       "', so can not create the template of 'Animals'."});
    EXPECT_EQ(Calls(), "");
}

class EditorWizardTest : public AppTest {
protected:
    EditorWizardTest() {
        MakeTemplates(Program());
        s_loads.clear();
    }
    std::string Calls() {
        std::error_code ec;
        std::string text = fs::exists(m_log, ec) ? quarnel::ReadWholeFile(m_log) : std::string();
        fs::remove(m_log, ec);
        return text;
    }
    fs::path m_log = Root() / "calls.txt";
    ScopedEnv m_logEnv{"QUARNEL_TEST_TEMPLATE_LOG", m_log.string()};
    ScopedEnv m_answer{"QUARNEL_TEST_TEMPLATE", "ok"};
};

TEST_F(EditorWizardTest, ADoubleClickedTemplateBecomesANewDocument) {
    ASSERT_TRUE(App().InitInstance({}));
    const MoviePlayerFactory previous = SetMoviePlayerFactory(
        [](wxWindow* parent, const wxRect& rect, int id) { return std::make_unique<OrangeView>(parent, rect, id); });
    const size_t before = Documents().size();
    WhenTheSheetShows([&](wxDialog& sheet) {
        auto* list = Control<wxListBox>(&sheet, 24000);
        ASSERT_NE(list, nullptr);
        guitest::SaveScreenshot(&sheet, "in-the-editor");
        wxUIActionSimulator sim;
        sim.MouseMove(LinePoint(list, 1)); // Zoo
        guitest::Yield(50);
        sim.MouseDblClick();
        guitest::Yield(100);
    });
    wxCommandEvent command(wxEVT_MENU, CommandIds::kNewFromTemplate);
    App().ProcessEvent(command);
    SetMoviePlayerFactory(previous);
    EXPECT_EQ(Calls(),
              "Initialize\nCreateTestByQuarnel type=3 id=1 product=Quarnel\nUninitialize\nmovie deleted\nunload\n");
    ASSERT_EQ(Documents().size(), before + 1);
    auto* doc = dynamic_cast<CUntitledDoc*>(Documents().back());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetMovie()->m_name, "Made from template 1");
}

} // namespace
