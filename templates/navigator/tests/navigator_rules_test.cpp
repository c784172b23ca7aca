/*
 * Checks the rules for the navigator's button list, for what its button dialogs accept, and for
 * the history file that remembers earlier texts and links. The list tests drive a ButtonListModel
 * and compare its rows and marked index after each step. Messages are caught by a
 * RecordingMessageSink, created before the calls it watches, so that their texts and kinds can be
 * compared. The history tests work in a temporary folder or on XML parsed from strings, and they
 * follow values from an accepted dialog into the lists and the file and back.
 */
#include "templates/navigator/navigator_history.h"
#include "templates/navigator/navigator_rules.h"

#include "platform/file_io.h"
#include "platform/message_sink.h"
#include "platform/paths.h"
#include "platform/xml.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

std::vector<NavigatorButton> Rows(std::initializer_list<const char*> texts) {
    std::vector<NavigatorButton> rows;
    for (const char* text : texts)
        rows.push_back({text, std::string("http://") + text, "_self"});
    return rows;
}

// Reduces the list to its texts in row order, enough to see which rows are left and where they
// stand.
std::vector<std::string> Texts(const ButtonListModel& list) {
    std::vector<std::string> texts;
    for (const NavigatorButton& row : list.rows)
        texts.push_back(row.text);
    return texts;
}

} // namespace

// Delete all needs only a row, while edit and delete also need a mark. Up needs a row above the
// marked one and down a row below it, so with three rows only mark 1 enables both.
TEST(NavigatorButtonList, TheButtonsFollowTheRowsAndTheMark) {
    const struct {
        int rows, mark;
        ButtonListStates states; // edit, delete, delete all, up, down
    } cases[] = {
        {0, -1, {false, false, false, false, false}},
        {1, -1, {false, false, true, false, false}},
        {1, 0, {true, true, true, false, false}},
        {3, 0, {true, true, true, false, true}},
        {3, 1, {true, true, true, true, true}},
        {3, 2, {true, true, true, true, false}},
    };
    for (const auto& c : cases) {
        ButtonListModel list;
        for (int k = 0; k < c.rows; ++k)
            list.rows.push_back({"t", "", ""});
        // The rows are filled first, so that the mark names a row that exists; -1 stands for no
        // mark.
        list.Mark(c.mark);
        EXPECT_EQ(list.UpdateButtons(), c.states) << c.rows << " rows, row " << c.mark << " marked";
    }
}

TEST(NavigatorButtonList, DeletingAndMovingKeepAMarkedRowInPlace) {
    ButtonListModel list;
    list.rows = Rows({"a", "b", "c"});
    list.Mark(2);
    list.DeleteSelected();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(list.Selected(), 1); // the new last row

    // Assigning rows directly bypasses the model's own methods, so the mark is set again before
    // each scenario.
    list.rows = Rows({"a", "b", "c"});
    list.Mark(1);
    list.DeleteSelected();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.Selected(), 1); // the row that moved into its place

    list.rows = Rows({"a", "b", "c"});
    list.Mark(1);
    list.MoveUp();
    EXPECT_EQ(list.rows, (std::vector<NavigatorButton>{Rows({"b", "a", "c"})}));
    EXPECT_EQ(list.Selected(), 0);
    EXPECT_FALSE(list.UpdateButtons().moveUp);
    // The mark travels with the row. From b, a, c with b marked at 0, the first step gives a, b, c
    // and the second a, c, b, which leaves the mark at 2.
    list.MoveDown();
    list.MoveDown();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(list.Selected(), 2);

    // Adding marks the new row; editing changes the marked one.
    list.AddButton({"d", "", "_top"});
    EXPECT_EQ(list.Selected(), 3);
    // Editing replaces the whole row, not just the text: the target "_top" given on adding is
    // empty afterwards.
    list.EditButton({"e", "http://e", ""});
    EXPECT_EQ(list.rows.back(), (NavigatorButton{"e", "http://e", ""}));
    // From a, c, b, e with e marked, the first delete leaves b marked at 2 as the new last row,
    // and the second removes b and marks c at 1.
    list.DeleteSelected();
    list.DeleteSelected();
    EXPECT_EQ(Texts(list), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(list.Selected(), 1);
}

TEST(NavigatorButtonList, NextIsRefusedWhileTheListIsEmpty) {
    quarnel::RecordingMessageSink messages;
    ButtonListModel list;
    EXPECT_FALSE(list.Next());
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"Please click \"AddInfo\" button to add one or more button!"});
    EXPECT_EQ(messages.Messages().front().kind, quarnel::MessageKind::Info);
    list.AddButton({"a", "", ""});
    // Without clearing, the refusal recorded above would still be there and the check for silence
    // below would fail.
    messages.Clear();
    EXPECT_TRUE(list.Next());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(NavigatorButtonDialogs, OkChecksTheTextAndTheLinkInOrder) {
    const std::string link250 = "http://" + std::string(243, 'a'), link251 = link250 + "a";
    const struct {
        const char* what;
        std::string text, link;
        bool passes;
        std::string boxAfter; // what the text box shows afterwards
        std::string message;  // empty: none
    } cases[] = {
        {"no text", "", "x", false, "", "Please input text for the button!"},
        {"blanks only", "   ", "x", false, "", "Only spaces in the text is not permitted!"},
        {"blanks around", " Home ", "x", false, "Home",
         "All the leading and trailing spaces from the text will be ignored!"},
        {"10 bytes", "0123456789", "", true, "0123456789", ""},
        {"11 bytes", "0123456789A", "", false, "0123456789A", "The Text can not enter more than 10 characters!"},
        // A character beyond ASCII counts two.
        {"five wide characters", "\u00e9\u00e9\u00e9\u00e9\u00e9", "", true, "\u00e9\u00e9\u00e9\u00e9\u00e9", ""},
        {"six wide characters", "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "", false,
         "\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9", "The Text can not enter more than 10 characters!"},
        {"a link of 250 bytes", "Home", " " + link250 + " ", true, "Home", ""},
        {"a link of 251 bytes", "Home", link251, false, "Home", "The Linkto can not enter more than 250 characters!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        quarnel::RecordingMessageSink messages;
        // The text is both input and output, because the check writes the trimmed text back to the
        // box. The link comes back through a separate variable.
        std::string text = c.text, link;
        EXPECT_EQ(CheckButtonInput(text, c.link, 10, link), c.passes);
        EXPECT_EQ(text, c.boxAfter);
        // A refused input shows exactly one message, so the first rule that fails ends the check.
        EXPECT_EQ(messages.Texts(), c.message.empty() ? std::vector<std::string>{} : std::vector{c.message});
        for (const auto& message : messages.Messages()) {
            EXPECT_EQ(message.kind, quarnel::MessageKind::Info);
            EXPECT_EQ(message.caption, "Navigator Wizard");
        }
        // The link is compared only after a pass. Each passing row has either no link or link250
        // with a blank at both ends; those 252 bytes pass because the blanks are removed before
        // counting.
        if (c.passes) {
            EXPECT_EQ(link, c.link.empty() ? "" : link250);
        }
    }
    // The trimmed text passes the next OK; a limit of 0 refuses every text.
    quarnel::RecordingMessageSink messages;
    // The same variable goes through all three calls. The first refuses " Home " but leaves "Home"
    // in it, which is why the second passes with otherwise equal arguments.
    std::string text = " Home ", link;
    EXPECT_FALSE(CheckButtonInput(text, "", 10, link));
    EXPECT_TRUE(CheckButtonInput(text, "", 10, link));
    EXPECT_FALSE(CheckButtonInput(text, "", 0, link));
}

TEST(NavigatorButtonDialogs, AcceptedValuesAreRecordedOnceAndHandedOnFromTheLists) {
    quarnel::ScopedTempFolder root("navigator-history");
    quarnel::RecordingMessageSink messages;
    ASSERT_EQ(EnsureHistoryFile(root.Path()), 1);
    const fs::path path = root.Path() / "History.xml";
    HistoryLists lists;
    const struct {
        std::string text, link, target;
        NavigatorButton handedOn;
    } accepted[] = {
        {"Home", "http://a.example/", "_top", {"Home", "http://a.example/", "_top"}},
        {"Home", "http://a.example/", "_blank", {"Home", "http://a.example/", "_blank"}},
        {"HOME", "", "", {"HOME", "", ""}}, // another case is another text; an empty link is not kept
        {"News", "http://b.example/", "_elsewhere", {"News", "http://b.example/", ""}},
    };
    // All rows share one file and one set of lists, so a repeated value meets the one stored
    // before. The second row repeats text and link with another target: nothing new is stored, but
    // its own target is handed on. The unknown target "_elsewhere" is handed on as empty.
    for (const auto& a : accepted)
        EXPECT_EQ(AcceptButton(path, lists, a.text, a.link, a.target), a.handedOn) << a.text;
    EXPECT_EQ(lists.texts, (std::vector<std::string>{"Home", "HOME", "News"}));
    EXPECT_EQ(lists.links, (std::vector<std::string>{"http://a.example/", "http://b.example/"}));
    // The file holds each once, in order, and reads back as the lists.
    const auto document = LoadHistoryDocument(path);
    // The result can be empty when loading fails, so the test must stop here before it is
    // dereferenced below.
    ASSERT_TRUE(document);
    HistoryLists read;
    FillHistoryLists(*document, read);
    EXPECT_EQ(read.texts, lists.texts);
    EXPECT_EQ(read.links, lists.links);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(NavigatorHistory, ListsAreReadInEitherOrderAndEndAtAForeignElement) {
    // Element names match in any case. A foreign element among the items ends that list only: t2
    // is lost but the links are still read. Between the lists it ends the whole reading, so the
    // links stay empty. A root with another name yields nothing.
    const struct {
        const char* xml;
        std::vector<std::string> texts, links;
    } cases[] = {
        {"<droplist><LINKS><Item>l1</Item></LINKS><texts><item>t1</item><item>t2</item></texts></droplist>",
         {"t1", "t2"},
         {"l1"}},
        {"<DropList><Texts><item>t1</item><other>x</other><item>t2</item></Texts><Links><item>l1</item></Links>"
         "</DropList>",
         {"t1"},
         {"l1"}},
        {"<DropList><Texts><item>t1</item></Texts><Other/><Links><item>l1</item></Links></DropList>", {"t1"}, {}},
        {"<List><Texts><item>t1</item></Texts></List>", {}, {}},
    };
    for (const auto& c : cases) {
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(c.xml));
        // Fresh lists for each case keep entries of an earlier document out of the comparison.
        HistoryLists lists;
        FillHistoryLists(document, lists);
        EXPECT_EQ(lists.texts, c.texts) << c.xml;
        EXPECT_EQ(lists.links, c.links) << c.xml;
    }
}

TEST(NavigatorHistory, AnItemNeedsItsListElement) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<DropList><Texts/></DropList>"));
    // Index 0 addresses the texts and 1 the links. This document has only a Texts element, so 1 is
    // refused, as is -1, which names no list.
    EXPECT_TRUE(AddHistoryItem(document, 0, "t"));
    EXPECT_FALSE(AddHistoryItem(document, 1, "l"));
    EXPECT_FALSE(AddHistoryItem(document, -1, "l"));
    // The text of the whole root is just the one item, so the two refused calls left nothing
    // behind.
    EXPECT_EQ(quarnel::XmlText(document.document_element()), "t");
    pugi::xml_document empty;
    // A document without a root element has nowhere to put an item either.
    EXPECT_FALSE(AddHistoryItem(empty, 0, "t"));

    // A history that does not load shows the parser's reason, and the values are still handed on.
    quarnel::ScopedTempFolder root("navigator-history");
    // Both elements are left unclosed, so the parser must reject the file.
    quarnel::WriteFileAtomically(root.Path() / "History.xml", "<DropList><Texts>");
    quarnel::RecordingMessageSink messages;
    HistoryLists lists;
    EXPECT_EQ(AcceptButton(root.Path() / "History.xml", lists, "Home", "l", "_self"),
              (NavigatorButton{"Home", "l", "_self"}));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages().front().kind, quarnel::MessageKind::Error);
    // The unreadable file keeps its bytes; accepting a button does not replace it with a new
    // history.
    EXPECT_EQ(quarnel::ReadWholeFile(root.Path() / "History.xml"), "<DropList><Texts>");
}

TEST(NavigatorHistory, ListEntriesAreFoundByTheirExactBytes) {
    const std::vector<std::string> list{"Home", "home", "News"};
    EXPECT_EQ(FindListEntry(list, "home"), 1u);
    // A miss returns the list's size, here 3, and a mere prefix such as "Hom" is a miss.
    EXPECT_EQ(FindListEntry(list, "Hom"), 3u);
    EXPECT_EQ(GetListValue(list, "News"), "News");
    EXPECT_EQ(GetListValue(list, "NEWS"), "");
    // The edit dialog's target: a prefix in any case; nothing for no target.
    const std::vector<std::string> targets = SortedTargets();
    EXPECT_EQ(targets, (std::vector<std::string>{"_blank", "_parent", "_self", "_top"}));
    // The results are positions in the sorted list, so "_top" is 3. The empty target needs its own
    // rule, since as a prefix it would match the first entry; like an unknown one it gives -1.
    EXPECT_EQ(TargetSelection(targets, "_top"), 3);
    EXPECT_EQ(TargetSelection(targets, "_BLANK"), 0);
    EXPECT_EQ(TargetSelection(targets, ""), -1);
    EXPECT_EQ(TargetSelection(targets, "_new"), -1);
}
