// The name and identifier rules of the Rename, Linkage and New Symbol dialogs.
#include "editor/library/linkage_pane.h"
#include "editor/library/new_symbol.h"
#include "editor/library/rename_dlg.h"

#include "editor/library/tests/library_fixture.h"

namespace {

// Adds nothing to LibraryTest; it gives these tests a suite name of their own while the movie,
// message and history helpers come from the base.
class LibraryDialogsTest : public LibraryTest {};

TEST_F(LibraryDialogsTest, RenameChecksTheNamesOfItsKindIgnoringCase) {
    AddSymbol(ElementKind::Graphic, "abc");
    AddPicture("Photo");
    AddSound("Drum");
    CLibraryFolder* outer = AddFolder("Outer");
    // Nested inside "Outer", so that refusing "deep" below shows the folder check reaching
    // subfolders.
    AddFolder("Deep", outer);
    Scene().m_layers.front()->m_name = "Layer 1";
    Scene().m_name = "Scene 1";
    const std::string used = Text(LibraryStrings::kNameUsed), blank = Text(LibraryStrings::kEnterName);
    struct Case {
        // Selects the names to check against: 1 covers symbols, pictures and sounds together, 2
        // layers, 3 scenes, 4 folders, and 0 checks for a blank name alone.
        int kind;
        std::string oldName, newName;
        std::string message; // empty: accepted
    };
    // Kinds do not block one another: folder "Outer" may become "abc" although a symbol has that
    // name. Blanks count in the comparison, so "SCENE 1 " with its trailing blank does not clash
    // with "Scene 1".
    const Case cases[] = {
        {1, "abc", "ABC", used}, // the item's own name is among the checked ones
        {1, "abc", "abc", ""},   // unchanged closes (RunModal then gives false)
        {1, "abc", "photo", used},       {1, "abc", "DRUM", used},
        {1, "abc", "Fresh", ""},         {1, "abc", " \t\r\n", blank},
        {1, "abc", " abc ", ""}, // checked as typed, blanks kept
        {4, "Outer", "deep", used},      {4, "Outer", "abc", ""},
        {3, "Scene 1", "SCENE 1 ", ""},  {3, "Other", "scene 1", used},
        {2, "Layer 2", "layer 1", used}, {0, "file", "abc", ""}, // a gallery file is not checked
        {0, "file", "   ", blank},
    };
    for (const Case& c : cases) {
        // Messages pile up in the sink, so it is emptied before each case to compare that case's
        // messages alone.
        messages.Clear();
        const bool accepted = CRenameDlg::AcceptName(c.kind, c.oldName, c.newName, &M(), &Scene());
        EXPECT_EQ(accepted, c.message.empty()) << c.kind << " '" << c.newName << "'";
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.kind << " '" << c.newName << "'";
    }
}

TEST_F(LibraryDialogsTest, LinkageIdentifierMustBeUniqueWithCase) {
    const int32_t snd = AddSound("Drum");
    M().FindSound(snd)->m_linkage.Set(CLinkage::Import, "Logo", "", "", 0);
    const int32_t pic = AddPicture("Pic");
    M().FindImage(pic)->m_linkage.Set(CLinkage::None, "Free", "", "", 0); // no linkage: does not block
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Clip");
    M().FindLibraryItem(clip)->m_linkage.Edit().Set(CLinkage::Export, "Mine", "", "", 0);
    // The clip's own linkage is the one being edited, so its identifier "Mine" does not count as
    // taken by another item.
    const CLinkage& edited = *M().FindLibraryItem(clip)->m_linkage;
    struct Case {
        std::string identifier;
        bool unique;
    };
    // The empty identifier is refused although no item holds it. "logo" passes beside "Logo"
    // because case matters here, unlike in the rename check.
    const Case cases[] = {
        {"", false}, {"Mine", true}, {"Logo", false}, {"logo", true}, {"Free", true}, {"New", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLinkagePane::IsIdentifierUnique(&M(), edited, c.identifier), c.unique) << c.identifier;

    struct Controls {
        int32_t type;
        LinkageControls enabled;
    };
    // The flags are in the order first frame, identifier, URL, class name. Import leaves on just
    // the identifier and the URL.
    const Controls controls[] = {
        {CLinkage::None, {false, false, false, false}},
        {CLinkage::Export, {true, true, true, true}},
        {CLinkage::Import, {false, true, true, false}},
    };
    for (const Controls& c : controls) {
        const LinkageControls got = LinkageControlsFor(c.type);
        // Tuples compare the four flags at once without needing an equality operator on
        // LinkageControls.
        EXPECT_EQ(std::make_tuple(got.firstFrame, got.identifier, got.url, got.className),
                  std::make_tuple(c.enabled.firstFrame, c.enabled.identifier, c.enabled.url, c.enabled.className))
            << c.type;
    }
}

TEST_F(LibraryDialogsTest, NewSymbolKeepsGraphicsOutOfTheFolderAndRefusesTakenNames) {
    // The folder by its id: undo and redo give the movie new objects.
    const int32_t folderId = AddFolder("Folder")->m_id;
    AddSymbol(ElementKind::Graphic, "Taken");
    StartHistory();
    struct Case {
        std::string typed;
        int type;
        // Queued for the blank names, where the dialog asks a question; the other cases need no
        // answer.
        std::optional<quarnel::MessageAnswer> answer;
        bool created;
        // This and the next two fields are read for created symbols alone; refused cases leave
        // them empty or 0.
        std::string name;
        int kind;
        int32_t folderId;
    };
    // Order matters. "Taken", Clip, Btn and Gfx exist when the last case runs, so the blank name
    // answered with Ok makes the fifth symbol, "Symbol 5". The graphic ends up in folder 0 even
    // though folderId is passed, and typed names lose their outer blanks.
    const Case cases[] = {
        {"  Clip  ", CNewSymbol::kMovieClip, std::nullopt, true, "Clip", ElementKind::MovieClip, folderId},
        {"Btn", CNewSymbol::kButton, std::nullopt, true, "Btn", ElementKind::Button, folderId},
        {"Gfx", CNewSymbol::kGraphic, std::nullopt, true, "Gfx", ElementKind::Graphic, 0},
        {"taken", CNewSymbol::kMovieClip, std::nullopt, false, "", 0, 0},
        {"  ", CNewSymbol::kMovieClip, quarnel::MessageAnswer::Cancel, false, "", 0, 0},
        {"", CNewSymbol::kMovieClip, quarnel::MessageAnswer::Ok, true, "Symbol 5", ElementKind::MovieClip,
         folderId},
    };
    for (const Case& c : cases) {
        messages.Clear();
        if (c.answer)
            messages.QueueAnswer(*c.answer);
        const size_t before = M().m_libraryItems.size(), steps = Steps();
        EXPECT_EQ(CNewSymbol::CreateSymbol(c.typed, c.type, folderId), c.created) << c.typed;
        if (!c.created) {
            EXPECT_EQ(M().m_libraryItems.size(), before) << c.typed;
            // A refusal shows one message, whether the name is taken or the blank-name question is
            // cancelled.
            EXPECT_EQ(Messages().size(), 1u) << c.typed;
            continue;
        }
        // Stops the test on failure, since the next line takes the last item to be the new symbol.
        ASSERT_EQ(M().m_libraryItems.size(), before + 1) << c.typed;
        const CInstance& made = *M().m_libraryItems.back();
        EXPECT_EQ(made.m_libraryName, c.name);
        EXPECT_EQ(made.FirstKind(), c.kind) << c.typed;
        // m_optionWord holds the id of the folder the symbol lies in, 0 for none.
        EXPECT_EQ(made.m_optionWord, c.folderId) << c.typed;
        EXPECT_EQ(Steps(), steps + 1) << c.typed;
        // Must come after the last use of made: undo and redo replace the movie's objects, so that
        // reference may no longer be used. The scene is fetched anew below for the same reason.
        ExpectUndoAndRedoRestore(*doc, M(), c.typed);
        // Back in the scene for the next symbol.
        CTimeline* scene = M().m_scenes.front().get();
        M().SetEditPath({scene});
        M().SetCurrentTimelineRef(scene);
    }
    // A library item with an empty name makes the empty name a duplicate.
    AddSymbol(ElementKind::Graphic, "");
    messages.Clear();
    messages.QueueAnswer(quarnel::MessageAnswer::Ok);
    EXPECT_FALSE(CNewSymbol::CreateSymbol("", CNewSymbol::kGraphic, 0));
    // Looks at the last message alone, because the blank-name question may come before the
    // refusal.
    EXPECT_EQ(Messages().back(), LibraryStrings::Format(LibraryStrings::kNameTaken, ""));
}

} // namespace
