// The snippet menu read from its XML file: commands numbered in document order, defaults for what is
// missing, and files that give an empty menu.
#include "editor/script/action_menu.h"

#include "platform/file_io.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class ActionMenuTest : public ::testing::Test {
protected:
    // The menu loaded from that text; the load's result in `loaded`.
    CActionMenu Load(const std::string& xml, int& loaded) {
        const auto path = m_root.Path() / "ActionMenu.xml";
        quarnel::WriteFileAtomically(path, xml);
        CActionMenu menu;
        loaded = menu.Load(path);
        return menu;
    }
    TempFolderForTest m_root;
};

// Only Menu elements take a number, from 1 up; a sub-menu takes none, and its contents are
// numbered before whatever follows it. So "three", two levels down, gets 3 and the nameless
// command after "outer" gets 4. Element names below the root match in any case, and neither the
// comment nor the Other element adds an entry.
TEST_F(ActionMenuTest, CommandsAreNumberedDepthFirst) {
    int loaded = 0;
    const CActionMenu menu = Load(R"(<RootMenu>
  <Menu><Name>one</Name><Action>a1();</Action></Menu>
  <SubMenu><Name>outer</Name>
    <menu><Name>two</Name><Action>a2();</Action></menu>
    <SUBMENU><Name>inner</Name>
      <Menu><Name>three</Name><Action>a<b>3</b>();</Action></Menu>
    </SUBMENU>
    <!-- a comment -->
    <Other><Name>skipped</Name></Other>
  </SubMenu>
  <Menu><Action>a4();</Action></Menu>
  <Menu><Name>five</Name></Menu>
  <SubMenu><Menu><Name>six</Name><Action>a6();</Action></Menu><SubMenu/></SubMenu>
</RootMenu>)",
                                  loaded);
    EXPECT_EQ(loaded, 1);
    // Ids 0, 7 and -1 belong to no command and 5 has no Action; all four give an empty text, so
    // the text alone does not tell an unknown id from a command without an action. Id 3 shows that
    // text inside a nested element is joined in: "a", "3" and "();" become "a3();".
    const struct {
        int id;
        const char* action;
    } cases[] = {{0, ""}, {1, "a1();"}, {2, "a2();"}, {3, "a3();"}, {4, "a4();"}, {5, ""}, {6, "a6();"}, {7, ""}, {-1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(menu.GetActionText(c.id), c.action) << c.id;

    const auto& top = menu.GetEntries();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(top[0].text, "one");
    EXPECT_EQ(top[1].text, "outer");
    ASSERT_EQ(top[1].entries.size(), 2u);
    EXPECT_EQ(top[1].entries[1].entries.at(0).commandId, 3);
    EXPECT_EQ(top[2].text, "Noname");
    EXPECT_EQ(top[3].text, "five");
    // A nameless sub-menu is blank at the top and "Noname" further down.
    EXPECT_TRUE(top[4].IsSubMenu());
    EXPECT_EQ(top[4].text, "");
    EXPECT_EQ(top[4].entries.at(1).text, "Noname");
    EXPECT_EQ(menu.GetItems().at(5).m_index, 5);
}

TEST_F(ActionMenuTest, FilesThatGiveAnEmptyMenu) {
    // The root's name must match in case, unlike the names below it: "rootmenu" is refused
    // although its content is well formed. A file that breaks off gives an empty menu, not the
    // part before the break.
    const struct {
        const char* xml;
        int loaded;
    } cases[] = {
        {"<RootMenu/>", 1},
        {"<rootmenu><Menu><Name>x</Name><Action>x();</Action></Menu></rootmenu>", 0},
        {"<RootMenu><Menu><Name>broken", 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        int loaded = -1;
        const CActionMenu menu = Load(c.xml, loaded);
        EXPECT_EQ(loaded, c.loaded) << c.xml;
        EXPECT_TRUE(menu.GetEntries().empty()) << c.xml;
        EXPECT_EQ(menu.GetActionText(1), "") << c.xml;
    }
    CActionMenu missing;
    EXPECT_EQ(missing.Load(m_root.Path() / "none.xml"), 0);
}

TEST_F(ActionMenuTest, TheSingletonIsThereEvenWhenItsFileIsNot) {
    ScopedEnv program{"QUARNEL_PROGRAM_DIR", m_root.Path().string()};
    // Drops a menu that an earlier test in the same process may have left, which would otherwise
    // be handed out here.
    DestroyActionMenu();
    EXPECT_EQ(GetActionMenuPath(), m_root.Path() / "EditConfig" / "ActionMenu.xml");
    CActionMenu* first = GetActionMenu();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->GetEntries().empty());
    EXPECT_EQ(GetActionMenu(), first);
    // Without this the next GetActionMenu would return the empty menu again instead of reading the
    // file written below.
    DestroyActionMenu();

    quarnel::WriteFileAtomically(GetActionMenuPath(), "<RootMenu><Menu><Name>s</Name><Action>stop();</Action></Menu></RootMenu>");
    EXPECT_EQ(GetActionMenu()->GetActionText(1), "stop();");
    DestroyActionMenu();
}

} // namespace
