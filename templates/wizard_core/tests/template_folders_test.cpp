// The template folders' scan, the lookup by id and the start-up switch of Wizard.ini, on small folders made
// by each test.
#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "templates/wizard_core/template_folders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A template folder: its schema.xml and the files beside it.
struct FolderFixture {
    std::string name;
    std::string schema;
    // A case's own list replaces this default, so one that needs an icon as well has to name
    // plugin.so again.
    std::vector<std::string> files = {"plugin.so"};
};

// Each listed file holds just the letter x, so a page found here shows that the scan asks for a
// file's presence and not for a loadable module or a readable image. No folder is made beforehand;
// the write has to create it.
void MakeFolder(const fs::path& root, const FolderFixture& folder) {
    quarnel::WriteFileAtomically(root / folder.name / "schema.xml", folder.schema);
    for (const std::string& file : folder.files)
        quarnel::WriteFileAtomically(root / folder.name / file, "x");
}

// The parts are pasted in unescaped, so callers pass text that is already valid XML. The root name
// goes into both the opening and the closing tag, which keeps the document well formed when a case
// tries another root.
std::string Schema(const std::string& rootAttributes, const std::string& templates,
                   const std::string& rootName = "schema") {
    return "<?xml version=\"1.0\"?>\n<" + rootName + " " + rootAttributes + ">" + templates + "</" + rootName + ">\n";
}

// Its single entry has id 1, which is why the cases that use it and get a page expect the ids {1}.
const std::string kOneTemplate = "<Template><Name>A</Name><Style>1</Style></Template>";

TEST(TemplateFolders, EachRuleOfTheSchemaDecidesThePageAndItsValues) {
    struct Case {
        const char* what;
        FolderFixture folder;
        // When false, the fields below are not compared, so rejected cases leave them at their
        // defaults.
        bool page;
        int32_t type = 0;
        std::string title = {};
        bool icon = false;
        std::vector<int32_t> ids = {};
    };
    // The type is read as a leading number: "2abc" gives 2 and a page, while "abc" gives 0 and is
    // refused like a missing type. Root and Template tags match in either case, but the elements
    // inside a template must match exactly: of <style>9</style> and <Style>4</Style> only the
    // second counts, so the id is 4. A page without a name is called "Untitled".
    const std::vector<Case> cases = {
        {"complete",
         {"a",
          Schema(R"(type="3" name="Album" icon="icon.png" module="plugin.so")",
                 "<Template><Name>Zoo</Name><Description>d</Description><Path>z.swf</Path>"
                 "<Style>1</Style></Template>"
                 "<Template><Name>Apple</Name><Style>2</Style></Template>"),
          {"plugin.so", "icon.png"}},
         true,
         3,
         "Album",
         true,
         {1, 2}},
        {"no Style gives id 0",
         {"a", Schema(R"(type="1" module="plugin.so")", "<Template><Name>A</Name></Template>")},
         true,
         1,
         "Untitled",
         false,
         {0}},
        {"a type of 2abc reads 2",
         {"a", Schema(R"(type="2abc" module="plugin.so")", kOneTemplate)},
         true,
         2,
         "Untitled",
         false,
         {1}},
        {"a type of abc reads 0", {"a", Schema(R"(type="abc" module="plugin.so")", kOneTemplate)}, false},
        {"no type", {"a", Schema(R"(module="plugin.so")", kOneTemplate)}, false},
        {"a missing icon keeps the page",
         {"a", Schema(R"(type="1" icon="none.png" module="plugin.so")", kOneTemplate)},
         true,
         1,
         "Untitled",
         false,
         {1}},
        {"a missing module", {"a", Schema(R"(type="1" module="other.so")", kOneTemplate)}, false},
        {"no module", {"a", Schema(R"(type="1")", kOneTemplate)}, false},
        {"an absolute module", {"a", Schema(R"(type="1" module="/bin/sh")", kOneTemplate)}, false},
        {"a module out of the folder", {"a", Schema(R"(type="1" module="../b/plugin.so")", kOneTemplate)}, false},
        {"SCHEMA in capitals",
         {"a", Schema(R"(type="1" module="plugin.so")", kOneTemplate, "SCHEMA")},
         true,
         1,
         "Untitled",
         false,
         {1}},
        {"another root", {"a", Schema(R"(type="1" module="plugin.so")", kOneTemplate, "templates")}, false},
        {"TEMPLATE in capitals, its name elements exact",
         {"a", Schema(R"(type="1" module="plugin.so")",
                      "<TEMPLATE><name>lower</name><Name>Right</Name><style>9</style><Style>4</Style></TEMPLATE>")},
         true,
         1,
         "Untitled",
         false,
         {4}},
        {"no Template element",
         {"a", Schema(R"(type="1" module="plugin.so")", "<Other><Name>A</Name></Other>")},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolderForTest root;
        // Made before the scan, so that a message shown during it is recorded.
        quarnel::RecordingMessageSink messages;
        MakeFolder(root.Path(), c.folder);
        const std::vector<TemplatePageInfo> pages = ScanTemplateFolders(root.Path());
        // A schema that parses but breaks a rule is skipped silently; this holds for the refused
        // cases as well as the accepted ones.
        EXPECT_TRUE(messages.Texts().empty());
        // Must be fatal, since front() on an empty list is undefined. A failure here ends the
        // whole test, so the cases after it do not run.
        ASSERT_EQ(pages.size(), c.page ? 1u : 0u);
        if (!c.page)
            continue;
        const TemplatePageInfo& page = pages.front();
        EXPECT_EQ(page.type, c.type);
        EXPECT_EQ(page.title, c.title);
        EXPECT_EQ(page.folder, root.Path() / "a");
        // An icon that does not exist leaves the path empty instead of pointing at the absent
        // file, as the none.png case expects.
        EXPECT_EQ(page.icon, c.icon ? root.Path() / "a" / "icon.png" : fs::path());
        std::vector<int32_t> ids;
        for (const TemplateEntry& entry : page.entries)
            ids.push_back(entry.id);
        EXPECT_EQ(ids, c.ids);
    }
}

// Zoo stands before Apple, so sorting the entries by name would fail here. The XML comment between
// the two must not count as an entry.
TEST(TemplateFolders, EntriesKeepTheirTextsInDocumentOrder) {
    TempFolderForTest root;
    MakeFolder(root.Path(), {"a", Schema(R"(type="3" module="plugin.so")",
                                         "<Template><Name>Zoo</Name><Description>Animals &amp; more</Description>"
                                         "<Path>zoo/preview.swf</Path><Style>1</Style></Template>"
                                         "<!-- a comment --><Template><Name>Apple</Name><Style>2</Style></Template>")});
    const std::vector<TemplatePageInfo> pages = ScanTemplateFolders(root.Path());
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].entries.size(), 2u);
    // The module stays as written in the schema, relative to the page's folder, unlike the icon,
    // which is a full path.
    EXPECT_EQ(pages[0].module, "plugin.so");
    EXPECT_EQ(pages[0].entries[0].name, "Zoo");
    EXPECT_EQ(pages[0].entries[0].description, "Animals & more");
    EXPECT_EQ(pages[0].entries[0].path, "zoo/preview.swf");
    EXPECT_EQ(pages[0].entries[1].name, "Apple");
    // An absent Description gives an empty text and does not drop the entry.
    EXPECT_EQ(pages[0].entries[1].description, "");
}

// The broken folder lies between two good ones by name, and both of these must still give their
// pages.
TEST(TemplateFolders, AMalformedSchemaIsReportedOnceAndTheOtherFoldersAreStillRead) {
    TempFolderForTest root;
    quarnel::RecordingMessageSink messages;
    const std::string good = Schema(R"(type="1" module="plugin.so")", kOneTemplate);
    MakeFolder(root.Path(), {"a", good});
    MakeFolder(root.Path(), {"b", "<schema type=\"1\" module=\"plugin.so\">\n<Template>\n</schema>\n"});
    MakeFolder(root.Path(), {"c", good});
    // Neither a folder without schema.xml nor a plain file in the root counts.
    fs::create_directories(root.Path() / "d");
    quarnel::WriteFileAtomically(root.Path() / "schema.xml", good);
    const std::vector<TemplatePageInfo> pages = ScanTemplateFolders(root.Path());
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].folder.filename(), "a");
    EXPECT_EQ(pages[1].folder.filename(), "c");
    const std::vector<quarnel::RecordingMessageSink::Message> shown = messages.Messages();
    // Exactly one message also means that folder d, which has no schema, is passed over without a
    // report.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, quarnel::MessageKind::Error);
    EXPECT_NE(shown[0].text.find("b/schema.xml"), std::string::npos) << shown[0].text;
    EXPECT_NE(shown[0].text.find("line 3"), std::string::npos) << shown[0].text;
}

// The path handed over does not exist, so the scan has to return an empty list and not let a
// directory error escape.
TEST(TemplateFolders, NoTemplatesFolderGivesNoPages) {
    TempFolderForTest root;
    EXPECT_TRUE(ScanTemplateFolders(root.Path() / "Templates").empty());
}

// Leading blanks and a sign are accepted and reading stops at the first character that is no
// digit: "  12x" gives 12. Without digits the result is 0, and a number too large for 32 bits is
// held at 2147483647 instead of wrapping.
TEST(TemplateFolders, NumbersReadAsTheirLeadingDecimal) {
    const std::vector<std::pair<const char*, int32_t>> cases = {
        {"7", 7}, {"  12x", 12}, {"-3", -3}, {"+4", 4}, {"abc", 0}, {"", 0}, {"99999999999", 2147483647}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ReadTemplateNumber(text), value) << text;
}

// The expected place of an id is position id - 1, or the last position if that lies past the end.
// The cases fix the order from there: down to the front first, then upwards. For {2, 3, 1} and id
// 1 the place is 0, which holds 2, so the search goes up and ends at position 2. For {7, 1, 7, 7}
// and id 7 the place 6 is past the end, so position 3 is met first.
TEST(TemplateLookup, TheEntryOfAnIdIsFoundFromItsExpectedPlaceOutwards) {
    const auto entries = [](std::vector<int32_t> ids) {
        std::vector<TemplateEntry> list;
        for (size_t i = 0; i < ids.size(); ++i)
            list.push_back({ids[i], "t" + std::to_string(i), {}, {}});
        return list;
    };
    struct Case {
        const char* what;
        std::vector<int32_t> ids;
        int32_t id;
        int position; // -1: none
    };
    const std::vector<Case> cases = {
        {"ids equal to positions", {1, 2, 3}, 2, 1},
        {"shuffled", {3, 1, 2}, 3, 0},
        {"shuffled, found after its place", {2, 3, 1}, 1, 2},
        {"duplicates: the first found from id - 1 downwards", {5, 2, 2, 2}, 2, 1},
        {"duplicates before and after its place: downwards first", {3, 9, 9, 3}, 3, 0},
        {"duplicates, the place past the end: from the last downwards", {7, 1, 7, 7}, 7, 3},
        {"an id past the end", {1, 9}, 9, 1},
        {"id 0 on a template without Style", {1, 0}, 0, 1},
        {"a negative id", {-1, 2}, -1, 0},
        {"missing", {1, 2}, 3, -1},
        {"empty", {}, 1, -1},
    };
    for (const Case& c : cases) {
        // Kept in a local because the result points into this list.
        const std::vector<TemplateEntry> list = entries(c.ids);
        const TemplateEntry* found = FindTemplateEntry(list, c.id);
        // The distance from the list's start gives the position, which tells entries with the same
        // id apart; comparing ids could not. Null becomes -1.
        EXPECT_EQ(found ? int(found - list.data()) : -1, c.position) << c.what;
    }
}

// The members depend on their order: the root folder comes first because the others build their
// paths from it, and the variable is set before a test body asks for the user's file. No
// Wizard.ini exists at the start; each test writes what it needs.
class WizardIniTest : public ::testing::Test {
protected:
    TempFolderForTest m_root;
    ScopedEnv m_config{"XDG_CONFIG_HOME", (m_root.Path() / "config").string()};
    fs::path m_wizard = m_root.Path() / "program";
    fs::path m_shipped = m_wizard / "Templates" / "Wizard.ini";
    fs::path m_user = m_root.Path() / "config" / "Dornwick" / "Quarnel" / "Templates" / "Wizard.ini";
};

// Without either file the switch reads 1. The first write then has to produce the section and the
// key from nothing.
TEST_F(WizardIniTest, AMissingFileShowsTheWizardAndTheFirstWriteMakesTheUserCopy) {
    EXPECT_EQ(UserWizardIniFile(), m_user);
    EXPECT_EQ(ReadAutoShowWizard(m_wizard), 1);
    WriteAutoShowWizard(m_wizard, false);
    EXPECT_EQ(quarnel::ReadWholeFile(m_user), "[Wizard]\nAuto Show Wizard At Startup=0\n");
    // The write goes to the user's copy alone and creates nothing in the program folder.
    EXPECT_FALSE(fs::exists(m_shipped));
    EXPECT_EQ(ReadAutoShowWizard(m_wizard), 0);
    WriteAutoShowWizard(m_wizard, true);
    EXPECT_EQ(ReadAutoShowWizard(m_wizard), 1);
}

// Until a user copy exists, the shipped value is read. The first write carries over the whole
// shipped text, comment and foreign section included, and changes just the one value.
TEST_F(WizardIniTest, TheUserCopyStartsFromTheShippedFileAndThenCountsAlone) {
    quarnel::WriteFileAtomically(m_shipped, "; shipped\n[Wizard]\nAuto Show Wizard At Startup=1\n[Other]\nkey=v\n");
    EXPECT_EQ(ReadAutoShowWizard(m_wizard), 1);
    WriteAutoShowWizard(m_wizard, false);
    EXPECT_EQ(quarnel::ReadWholeFile(m_user), "; shipped\n[Wizard]\nAuto Show Wizard At Startup=0\n[Other]\nkey=v\n");
    // The shipped file still says 1, so the 0 read next can only come from the user's copy.
    EXPECT_EQ(quarnel::ReadWholeFile(m_shipped),
              "; shipped\n[Wizard]\nAuto Show Wizard At Startup=1\n[Other]\nkey=v\n");
    EXPECT_EQ(ReadAutoShowWizard(m_wizard), 0);
}

// The number is returned as it stands, so 2 stays 2 and is not reduced to a yes or no. An empty
// value reads 0, although a missing file reads 1. The ten characters "0000000001" must read 0,
// where a plain decimal parse would give 1, so a general number reader cannot simply replace this
// one.
TEST_F(WizardIniTest, TheValueReadsAsANumber) {
    const std::vector<std::pair<const char*, int>> cases = {{"0", 0}, {"1", 1},      {"2", 2},         {"yes", 0},
                                                            {"", 0},  {"7 days", 7}, {"0000000001", 0}};
    for (const auto& [value, shown] : cases) {
        quarnel::WriteFileAtomically(m_user, std::string("[Wizard]\nAuto Show Wizard At Startup=") + value + "\n");
        EXPECT_EQ(ReadAutoShowWizard(m_wizard), shown) << value;
    }
}

} // namespace
