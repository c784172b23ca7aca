/*
 * Exercises CLibraryCore without a real panel: the rows it builds from a movie, opening and
 * closing folders, drag and drop, and the menu commands. A fixture test first fills the movie with
 * folders and items, then calls StartHistory, so that the setup itself counts as no step. It then
 * selects rows, runs a command or a drop, and checks the movie, the shown rows, the messages, the
 * calls to the fake windows and the recorded step codes. Where undo and redo are tried as well,
 * the objects in the movie may be replaced, so later parts refresh the core and look things up by
 * id.
 */
#include "editor/library/library_core.h"

#include "editor/library/tests/library_fixture.h"
#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/editor_state.h"

namespace {

using C = CLibraryCore;

// ---- Rows ----

// Folders first in tree order, then symbols, pictures and sounds in the movie's own order; a deleted folder's
// item at the top level, a bare shape absent, the linkage texts appended one after the other.
TEST_F(LibraryTest, RowTableOfAFixtureMovie) {
    CLibraryFolder* a = AddFolder("A");
    CLibraryFolder* b = AddFolder("B", a);
    AddSymbol(ElementKind::Graphic, "Zed", a->m_id);
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Clip");
    AddSymbol(ElementKind::Shape, "Bare");
    AddSymbol(ElementKind::Button, "Lost", 99); // its folder was deleted
    // A symbol's linkage is changed through Edit() and read through ->, while pictures and sounds
    // hold theirs directly. The arguments are type, identifier, file, class and a number.
    M().FindLibraryItem(clip)->m_linkage.Edit().Set(CLinkage::Export, "", "", "A", 0);
    AddPicture("Pic", b->m_id);
    const int32_t drum = AddSound("Drum");
    M().FindSound(drum)->m_linkage.Set(CLinkage::Import, "Logo", "lib.swf", "Snd", 0);
    AddSymbol(ElementKind::Text, "Caption");
    StartHistory();

    struct Expected {
        int indent;
        std::string text;
        std::vector<std::string> columns;
        int icon;
    };
    // Order and columns traced: A comes first, then its subfolder B with Pic, then A's own item
    // Zed, then the top level. An empty linkage text takes no column, so Clip shows its class A
    // right after the kind; the file lib.swf of Drum isn't shown at all.
    const std::vector<Expected> expected = {
        {1, "A", {}, 0},
        {2, "B", {}, 0},
        {3, "Pic", {"Image"}, 7},
        {2, "Zed", {"Graphics"}, 4},
        {1, "Clip", {"MovieClip", "A"}, 3},
        {1, "Lost", {"Button"}, 2},
        {1, "Caption", {"Text"}, 8},
        {1, "Drum", {"Sound", "Logo", "Snd"}, 6},
    };
    const auto& shown = core.Rows().Shown();
    ASSERT_EQ(shown.size(), expected.size()) << ::testing::PrintToString(ShownNames());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(shown[k]->m_indent, expected[k].indent) << k;
        EXPECT_EQ(shown[k]->m_item->m_text, expected[k].text) << k;
        EXPECT_EQ(shown[k]->m_item->m_subTexts, expected[k].columns) << k;
        EXPECT_EQ(shown[k]->m_item->m_icon, expected[k].icon) << k;
        EXPECT_EQ(shown[k]->m_listIndex, int(k));
    }
    // The model's folder points back at its row, so a rebuild of the rows has to renew this
    // handle.
    EXPECT_EQ(a->m_panelHandle, Row(64, a->m_id));
}

TEST_F(LibraryTest, SelectItemOpensClosedFoldersAndIgnoresUnknownIds) {
    // Both folders get 1 in m_firstValue and m_secondValue below, the closed state, so Ball starts
    // out hidden two levels down.
    CLibraryFolder* outer = AddFolder("Outer");
    CLibraryFolder* inner = AddFolder("Inner", outer);
    for (CLibraryFolder* f : {outer, inner})
        f->m_firstValue = f->m_secondValue = 1;
    const int32_t ball = AddSymbol(ElementKind::Graphic, "Ball", inner->m_id);
    const int32_t top = AddSymbol(ElementKind::MovieClip, "Top");
    StartHistory();
    ASSERT_EQ(ShownNames(), (std::vector<std::string>{"1 Outer", "1 Top"}));

    // Selecting a hidden row opens Outer and Inner on the way and stores this in the model: both
    // values of both folders go back to 0.
    EXPECT_EQ(core.SelectItem(ElementKind::Graphic, ball), 1);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"1 Outer", "2 Inner", "3 Ball", "1 Top"}));
    for (CLibraryFolder* f : {outer, inner})
        EXPECT_EQ(f->m_firstValue + f->m_secondValue, 0) << f->m_name;
    ASSERT_NE(core.Rows().FirstSelected(), nullptr);
    EXPECT_EQ(core.Rows().FirstSelected()->m_item->m_text, "Ball");

    // A failed lookup returns 0 and leaves the selection on Ball; the second call has an existing
    // id but under the wrong kind.
    EXPECT_EQ(core.SelectItem(ElementKind::Graphic, 777), 0);
    EXPECT_EQ(core.SelectItem(ElementKind::Graphic, top), 0) << "the kind must match too";
    EXPECT_EQ(core.Rows().FirstSelected()->m_item->m_text, "Ball");

    // A refresh of the same movie selects the remembered item again; another movie forgets it.
    EXPECT_EQ(core.SetMovie(&M()), 1);
    EXPECT_EQ(core.Rows().FirstSelected()->m_item->m_text, "Ball");
    // Switching to an empty movie drops the remembered item, so going back to the first one
    // returns 0 and selects nothing. Going back also takes the core off other before other is
    // destroyed at the end of the test.
    CMovieModel other;
    EXPECT_EQ(core.SetMovie(&other), 0);
    EXPECT_EQ(core.SetMovie(&M()), 0);
    EXPECT_EQ(core.Rows().FirstSelected(), nullptr);
    core.ReloadItems();
    EXPECT_EQ(core.Rows().GetCount(), 0);
}

// Closing hides the rows in place; opening rebuilds from the model, where the inner folder stayed open.
TEST_F(LibraryTest, CloseThenReopenRestoresTheModelsState) {
    CLibraryFolder* outer = AddFolder("Outer");
    CLibraryFolder* inner = AddFolder("Inner", outer);
    AddSymbol(ElementKind::Graphic, "Ball", inner->m_id);
    AddSymbol(ElementKind::Graphic, "Box", outer->m_id);
    StartHistory();
    const std::vector<std::string> open = {"1 Outer", "2 Inner", "3 Ball", "2 Box"};
    ASSERT_EQ(ShownNames(), open);

    // Closing writes 1 into Outer but not into Inner, which keeps its own 0 although its row is
    // hidden (list index -1). That 0 is what brings Ball back when Outer opens again.
    core.Rows().CloseRow(Row(64, outer->m_id));
    EXPECT_EQ(ShownNames(), std::vector<std::string>{"1 Outer"});
    EXPECT_EQ(outer->m_firstValue, 1);
    EXPECT_EQ(inner->m_firstValue, 0);
    EXPECT_EQ(Row(64, inner->m_id)->m_listIndex, -1);

    core.Rows().OpenRow(Row(64, outer->m_id));
    EXPECT_EQ(ShownNames(), open);
    EXPECT_EQ(outer->m_firstValue, 0);

    // Open all from the top opens every folder below it.
    core.Rows().CloseRow(Row(64, inner->m_id));
    core.Rows().CloseRow(Row(64, outer->m_id));
    // Both folders are stored as closed before the rows are rebuilt, so OpenAll has to open Inner
    // as well as the Outer it is given.
    inner->m_firstValue = 1;
    core.Refresh();
    core.Rows().OpenAll(Row(64, outer->m_id));
    EXPECT_EQ(ShownNames(), open);
}

// ---- Drops ----

TEST_F(LibraryTest, DropsMoveRowsIntoFoldersAndToTheTopLevel) {
    // Folder ids follow the order of creation: Source 1, Child 2, Target 3. They are used below to
    // find the folders again.
    CLibraryFolder* source = AddFolder("Source");
    CLibraryFolder* child = AddFolder("Child", source);
    CLibraryFolder* target = AddFolder("Target");
    const int32_t inSource = AddSymbol(ElementKind::Graphic, "Inner", source->m_id);
    const int32_t loose = AddSymbol(ElementKind::MovieClip, "Loose", child->m_id);
    const int32_t pic = AddPicture("Pic");
    StartHistory();

    // A folder and its own item: only the folder moves; the item goes with it.
    Select({{64, source->m_id}, {ElementKind::Graphic, inSource}});
    // BeginDrag is given the row under the pointer, but the drop moves the whole selection.
    core.BeginDrag(Row(64, source->m_id));
    ASSERT_TRUE(core.DropOnRow(Row(64, target->m_id)));
    EXPECT_EQ(source->GetParent(), target);
    // m_optionWord holds the id of an item's folder, 0 at the top level. Inner still names Source,
    // so it travelled with the folder and was not moved itself.
    EXPECT_EQ(M().FindLibraryItem(inSource)->m_optionWord, source->m_id);
    EXPECT_EQ(doc->m_index, 1);
    ExpectUndoAndRedoRestore(*doc, M(), "folder dropped on a folder");
    core.Refresh();
    // Undo and redo may put new folder objects into the model, so the pointers are fetched again
    // by id before they are used.
    source = FindLibraryFolder(M(), 1);
    target = FindLibraryFolder(M(), 3);
    child = FindLibraryFolder(M(), 2);

    // Onto its own descendant, onto a non-folder row, onto the row it came from: nothing.
    struct Refused {
        LibraryItemKey dragged;
        LibraryItemKey onto;
    };
    // After the first drop Target holds Source and Source holds Child, so the first pair drops
    // Target onto its own grandchild.
    const Refused refused[] = {
        {{64, target->m_id}, {64, child->m_id}},
        {{ElementKind::Image, pic}, {ElementKind::MovieClip, loose}},
        {{64, child->m_id}, {64, child->m_id}},
    };
    for (const Refused& r : refused) {
        // The rows touched here must be shown, so the tree is opened before each try; a refused
        // drop must also leave the history at its one step.
        core.Rows().OpenAll(Row(64, target->m_id));
        Select({r.dragged});
        core.BeginDrag(Row(r.dragged.kindIndex, r.dragged.id));
        EXPECT_FALSE(core.DropOnRow(Row(r.onto.kindIndex, r.onto.id))) << r.dragged.id;
        EXPECT_EQ(doc->m_index, 1);
    }

    // Empty space: the rows go to the top level with one step 245.
    core.Rows().OpenAll(Row(64, target->m_id));
    Select({{ElementKind::Graphic, inSource}, {64, child->m_id}});
    core.BeginDrag(Row(ElementKind::Graphic, inSource));
    ASSERT_TRUE(core.DropOnEmptySpace());
    EXPECT_EQ(M().FindLibraryItem(inSource)->m_optionWord, 0);
    EXPECT_EQ(FindLibraryFolder(M(), 2)->GetParent(), &M().m_folderRoot);
    EXPECT_EQ(M().FindLibraryItem(loose)->m_optionWord, 2) << "it went with its folder";
    // One code for each drop, not for each row moved: the first drop gave one and this drop of two
    // rows gave the other.
    EXPECT_EQ(doc->codes, (std::vector<int>{C::kMoveStep, C::kMoveStep}));
    ExpectUndoAndRedoRestore(*doc, M(), "rows dropped on empty space");
}

// A chain of folders as deep as a project may hold: its rows open and close at every level, and neither a
// new folder at its bottom nor a folder dropped there may pass the limit.
TEST_F(LibraryTest, FoldersAsDeepAsTheLimitTakeNothingDeeper) {
    // Builds a chain with Top at level 1 and the last folder at level kMaxFolderNesting, 256 by
    // the message below.
    std::vector<CLibraryFolder*> chain{AddFolder("Top")};
    while (chain.size() < kMaxFolderNesting)
        chain.push_back(AddFolder("F" + std::to_string(chain.size()), chain.back()));
    CLibraryFolder* loose = AddFolder("Loose");
    StartHistory();
    core.Refresh();
    core.Rows().OpenAll(Row(64, chain.front()->m_id));
    // The 256 folders of the chain plus Loose make 257 rows; the indent starts at 1, so the
    // deepest row has 256.
    EXPECT_EQ(core.Rows().GetCount(), int(kMaxFolderNesting) + 1);
    EXPECT_EQ(Row(64, chain.back()->m_id)->m_indent, int(kMaxFolderNesting));
    const std::string refusal = "The library folder \"Top\" holds folders nested more than 256 deep.";

    // A new folder goes into the selected one, which would make level 257: refused with a message
    // and without a child or a step.
    Select({{64, chain.back()->m_id}});
    core.RunCommand(C::kNewFolder);
    EXPECT_TRUE(chain.back()->GetChildren().empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{refusal});

    Select({{64, loose->m_id}});
    core.BeginDrag(Row(64, loose->m_id));
    EXPECT_FALSE(core.DropOnRow(Row(64, chain.back()->m_id)));
    EXPECT_EQ(loose->GetParent(), &M().m_folderRoot);
    EXPECT_EQ(Messages(), (std::vector<std::string>{refusal, refusal}));
    EXPECT_EQ(doc->m_index, 0);

    // One level up both go.
    core.BeginDrag(Row(64, loose->m_id));
    // The last but one folder is at level 255, so Loose lands on 256, just inside the limit. It is
    // still selected from the refused drop.
    EXPECT_TRUE(core.DropOnRow(Row(64, chain[chain.size() - 2]->m_id)));
    EXPECT_EQ(loose->Depth(), kMaxFolderNesting);
    core.Rows().CloseRow(Row(64, chain.front()->m_id));
    // Loose now sits inside the chain, so closing Top hides everything but Top itself.
    EXPECT_EQ(core.Rows().GetCount(), 1);
}

// A closed folder opened under the pointer rebuilds every row; the drag still knows its rows.
TEST_F(LibraryTest, DragGoesOnAfterAFolderOpensUnderThePointer) {
    CLibraryFolder* closed = AddFolder("Closed");
    CLibraryFolder* inside = AddFolder("Inside", closed);
    closed->m_firstValue = closed->m_secondValue = 1;
    const int32_t ball = AddSymbol(ElementKind::Graphic, "Ball");
    StartHistory();
    Select({{ElementKind::Graphic, ball}});
    // The drag has to start before OpenRow: whatever it kept as a plain row pointer would be stale
    // by the time of the drop.
    core.BeginDrag(Row(ElementKind::Graphic, ball));
    core.Rows().OpenRow(Row(64, closed->m_id));
    ASSERT_NE(Row(64, inside->m_id)->m_listIndex, -1);
    ASSERT_TRUE(core.DropOnRow(Row(64, inside->m_id)));
    EXPECT_EQ(M().FindLibraryItem(ball)->m_optionWord, inside->m_id);
    EXPECT_TRUE(Row(ElementKind::Graphic, ball)->m_selected) << "the dropped rows stay selected";
    EXPECT_EQ(windows.calls, std::vector<std::string>{});
    ExpectUndoAndRedoRestore(*doc, M(), "drop after the auto-open");
}

// ---- Commands ----

TEST(LibraryDuplicateName, NumbersOnFromLaterMatches) {
    // names is the list in order, source the index of the item to copy, and after the index of the
    // entry the copy is placed behind.
    struct Case {
        std::vector<std::string> names;
        size_t source;
        std::string name;
        size_t after;
    };
    // Traced for the third case: "Ball copy" is found at 1, the search goes on from there for
    // "Ball copy 1" and finds it at 2, and "Ball copy 2" is free, so after is 2. The search does
    // not turn back: in the last case "Ball copy" is at 2, so the "Ball copy 1" at 1 is no longer
    // looked at.
    const Case cases[] = {
        {{"Ball"}, 0, "Ball copy", 0},
        {{"Ball", "Ball copy"}, 0, "Ball copy 1", 1},
        {{"Ball", "Ball copy", "Ball copy 1"}, 0, "Ball copy 2", 2},
        {{"Ball copy", "Ball"}, 1, "Ball copy", 1}, // only items after the source count
        {{"Ball", "ball copy"}, 0, "Ball copy", 0}, // case counts
        {{"Ball", "Ball copy 1", "Ball copy"}, 0, "Ball copy 1", 2},
    };
    for (const Case& c : cases) {
        const DuplicateName got = NameForDuplicate(c.names, c.source);
        EXPECT_EQ(got.name, c.name) << ::testing::PrintToString(c.names);
        EXPECT_EQ(got.after, c.after) << ::testing::PrintToString(c.names);
    }
}

TEST_F(LibraryTest, DuplicateCopiesATimelineWithItsShapesButNotNestedSymbols) {
    const int32_t inner = AddSymbol(ElementKind::Graphic, "Ball");
    AddSymbol(ElementKind::Graphic, "Ball copy");
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Spin");
    CFrame* frame = TimelineOf(clip)->m_layers.front()->GetFrame(1);
    const int32_t shapeId = render_fixture::AddRect(M(), 10, 10, 1, 0)->m_id;
    // The clip's frame gets one bare shape and one instance of Ball: the first belongs to the clip
    // and must be copied, the second is a library symbol of its own and must be shared.
    render_fixture::Place(M(), frame, ElementKind::Shape, shapeId, 0, 0);
    render_fixture::Place(M(), frame, ElementKind::Graphic, TimelineOf(inner)->m_id, 0, 0);
    const int32_t pic = AddPicture("Pic");
    StartHistory();

    Select({{ElementKind::Graphic, inner}, {ElementKind::MovieClip, clip}, {ElementKind::Image, pic}});
    core.RunCommand(C::kDuplicate);
    std::vector<std::string> names;
    for (const auto& item : M().m_libraryItems)
        names.push_back(item->m_libraryName);
    EXPECT_EQ(names, (std::vector<std::string>{"Ball", "Ball copy", "Ball copy 1", "Spin", "Spin copy"}));
    ASSERT_EQ(M().m_images.size(), 2u);
    EXPECT_EQ(M().m_images[1]->m_name, "Pic copy");
    EXPECT_EQ(M().m_images[1]->m_id, 2);

    const CInstance* copy = M().m_libraryItems[4].get();
    // The newest copy has the id the movie's counter stands at, so copies draw their ids from that
    // counter and don't reuse the source's.
    EXPECT_EQ(copy->m_instanceId, M().m_symbolCounter);
    const CTimeline* copied = M().FindTimeline(copy->FirstElementId());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, TimelineOf(clip));
    const auto& instances = copied->m_layers.front()->GetFrame(1)->m_instances;
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_NE(instances[0]->FirstElementId(), shapeId) << "the shape is copied";
    EXPECT_NE(M().FindShape(instances[0]->FirstElementId()), nullptr);
    EXPECT_EQ(instances[1]->FirstElementId(), TimelineOf(inner)->m_id) << "the nested symbol is shared";
    // One step covers the three duplicated items, so a single undo takes them all back.
    EXPECT_EQ(doc->codes, std::vector<int>{C::kDuplicateStep});
    ExpectUndoAndRedoRestore(*doc, M(), "duplicate");

    // Again: the number goes on from the copy just made.
    core.Refresh();
    // Ball's search now passes "Ball copy" at 1 and "Ball copy 1" at 2, so the new copy is number
    // 2 at index 3.
    Select({{ElementKind::Graphic, inner}});
    core.RunCommand(C::kDuplicate);
    EXPECT_EQ(M().m_libraryItems[3]->m_libraryName, "Ball copy 2");
}

// A copy of an item exported for runtime sharing is exported by nothing: the original keeps its identifier
// and class, which no two items may share.
TEST_F(LibraryTest, DuplicateLeavesTheLinkageWithTheOriginal) {
    const int32_t hero = AddSymbol(ElementKind::MovieClip, "Hero");
    M().FindLibraryItem(hero)->m_linkage.Edit().Set(CLinkage::Export, "hero_id", "", "Hero", 1);
    const int32_t pic = AddPicture("Pic");
    M().FindImage(pic)->m_linkage.Set(CLinkage::Export, "pic_id", "", "", 0);
    const int32_t drum = AddSound("Drum");
    M().FindSound(drum)->m_linkage.Set(CLinkage::Import, "drum_id", "lib.swf", "", 0);
    StartHistory();
    Select({{ElementKind::MovieClip, hero}, {ElementKind::Image, pic}, {ElementKind::Sound, drum}});
    core.RunCommand(C::kDuplicate);
    ASSERT_EQ(M().m_libraryItems.size(), 2u);
    ASSERT_EQ(M().m_images.size(), 2u);
    ASSERT_EQ(M().m_sounds.size(), 2u);
    EXPECT_EQ(M().m_libraryItems[0]->m_linkage->m_identifier, "hero_id");
    EXPECT_EQ(M().m_images[0]->m_linkage.m_identifier, "pic_id");
    EXPECT_EQ(M().m_sounds[0]->m_linkage.m_identifier, "drum_id");
    // An import is dropped from a copy just as an export is: the copied sound below is back at the
    // defaults too.
    EXPECT_EQ(M().m_libraryItems[1]->m_linkage->m_type, CLinkage::None);
    EXPECT_TRUE(M().m_libraryItems[1]->m_linkage->StoresDefaults());
    EXPECT_TRUE(M().m_images[1]->m_linkage.StoresDefaults());
    EXPECT_TRUE(M().m_sounds[1]->m_linkage.StoresDefaults());
}

// A graphic made a movie clip: every instance in every timeline follows, and an edited button made a
// graphic stays the timeline being edited, under its new id.
TEST_F(LibraryTest, ChangeTypeRewritesInstancesAndKeepsTheEditedTimeline) {
    const int32_t graphic = AddSymbol(ElementKind::Graphic, "Star");
    const int32_t holder = AddSymbol(ElementKind::Button, "Holder");
    // The type change gives the timeline a new id, so the old one is noted first; both placed
    // instances refer to it.
    const int32_t oldId = TimelineOf(graphic)->m_id;
    render_fixture::Place(M(), f.FirstFrame(), ElementKind::Graphic, oldId, 0, 0);
    // One instance is in the scene and one inside another symbol's timeline, so rewriting just the
    // edited timeline would not be enough.
    render_fixture::Place(M(), TimelineOf(holder)->m_layers.front()->GetFrame(1), ElementKind::Graphic, oldId, 0, 0);
    M().SetEditPath({&Scene()});
    StartHistory();

    Select({{ElementKind::Graphic, graphic}});
    EXPECT_TRUE(core.IsCommandChecked(C::kTypeGraphic));
    EXPECT_FALSE(core.IsCommandChecked(C::kTypeMovieClip));
    core.RunCommand(C::kTypeMovieClip);
    const CInstance* item = M().FindLibraryItem(graphic);
    EXPECT_EQ(item->FirstKind(), ElementKind::MovieClip);
    const int32_t newId = item->FirstElementId();
    EXPECT_NE(newId, oldId);
    ASSERT_NE(M().FindTimelineOfKind(TimelineKind::MovieClip, newId), nullptr);
    for (CTimeline* t : {&Scene(), TimelineOf(holder)}) {
        const CInstance& placed = *t->m_layers.front()->GetFrame(1)->m_instances.front();
        EXPECT_EQ(placed.FirstKind(), ElementKind::MovieClip) << t->m_name;
        EXPECT_EQ(placed.FirstElementId(), newId) << t->m_name;
    }
    EXPECT_EQ(doc->codes, std::vector<int>{C::kChangeTypeStep});
    ExpectUndoAndRedoRestore(*doc, M(), "graphic to movie clip");

    // The button being edited becomes a graphic.
    CTimeline* button = TimelineOf(holder);
    // Opens the button for editing, so the type change hits the very timeline the editor state
    // points at.
    OpenTimelineInPath(button->m_id, true, false);
    ASSERT_EQ(GetCurrentTimeline(), button);
    core.Refresh();
    Select({{ElementKind::Button, holder}});
    EXPECT_TRUE(core.IsCommandEnabled(C::kTypeGraphic));
    core.RunCommand(C::kTypeGraphic);
    // The timeline object itself stays while its kind changes. Four references have to agree on it
    // afterwards: the current timeline, m_currentTimelineId, the library item and the end of the
    // edit path.
    EXPECT_EQ(GetCurrentTimeline(), button);
    EXPECT_EQ(button->m_kind, TimelineKind::Graphic);
    EXPECT_EQ(M().m_currentTimelineId, button->m_id);
    EXPECT_EQ(M().FindLibraryItem(holder)->FirstElementId(), button->m_id);
    EXPECT_EQ(M().GetEditPath().back(), button);
    ExpectUndoAndRedoRestore(*doc, M(), "button to graphic");
}

TEST_F(LibraryTest, DeleteKeepsAFullFolderAndDeletesTheFreePicture) {
    // Ids are kept for the later checks instead of pointers, since delete, undo and redo may
    // destroy or replace the folder objects.
    const int32_t full = AddFolder("Full")->m_id;
    AddSymbol(ElementKind::Graphic, "Kept", full);
    CLibraryFolder* empty = AddFolder("Empty");
    const int32_t emptyId = empty->m_id, childId = AddFolder("EmptyChild", empty)->m_id;
    const int32_t pic = AddPicture("Pic");
    StartHistory();

    Select({{64, full}, {ElementKind::Image, pic}});
    core.RunCommand(C::kDelete);
    // The refused folder doesn't stop the command: it gives its message, and the picture selected
    // with it is still deleted.
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(LibraryStrings::kFolderNotEmpty)});
    EXPECT_EQ(messages.Messages()[0].caption, Text(LibraryStrings::kDeleteFolderCaption));
    EXPECT_EQ(M().FindImage(pic), nullptr);
    EXPECT_NE(FindLibraryFolder(M(), full), nullptr);
    EXPECT_EQ(doc->codes, std::vector<int>{C::kDeleteStep}) << "one step for the one deleted item";
    ExpectUndoAndRedoRestore(*doc, M(), "delete picture");

    // A folder of folders goes, with a step of its own.
    core.Refresh();
    messages.Clear();
    Select({{64, emptyId}});
    core.RunCommand(C::kDelete);
    // Empty means free of items, not of subfolders: the folder goes together with EmptyChild and
    // without a message, and Full is the one folder left.
    EXPECT_EQ(FindLibraryFolder(M(), emptyId), nullptr);
    EXPECT_EQ(FindLibraryFolder(M(), childId), nullptr);
    EXPECT_EQ(M().CountFolders(), 1);
    EXPECT_EQ(doc->codes, (std::vector<int>{C::kDeleteStep, C::kDeleteStep}));
    EXPECT_TRUE(Messages().empty());
    ExpectUndoAndRedoRestore(*doc, M(), "delete empty folder");

    // The Delete key leaves a folder with items alone, without a word.
    core.Refresh();
    Select({{64, full}});
    core.DeleteKey();
    EXPECT_NE(FindLibraryFolder(M(), full), nullptr);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(doc->codes.size(), 2u);
}

// A symbol still placed stays after the operation's warning, and no step is recorded for it.
TEST_F(LibraryTest, DeleteOfAPlacedSymbolRecordsNoStep) {
    const int32_t star = AddSymbol(ElementKind::Graphic, "Star");
    render_fixture::Place(M(), f.FirstFrame(), ElementKind::Graphic, TimelineOf(star)->m_id, 0, 0);
    StartHistory();
    Select({{ElementKind::Graphic, star}});
    core.RunCommand(C::kDelete);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_NE(M().FindLibraryItem(star), nullptr);
    EXPECT_EQ(doc->m_index, 0);
}

TEST_F(LibraryTest, CopyOfAFolderAndAPictureHoldsOnlyThePictureAndPasteAddsWhatIsMissing) {
    CLibraryFolder* folder = AddFolder("Folder");
    AddSymbol(ElementKind::Graphic, "InFolder", folder->m_id);
    const int32_t pic = AddPicture("Pic");
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Clip");
    StartHistory();
    Select({{64, folder->m_id}, {ElementKind::Image, pic}});
    core.RunCommand(C::kCopy);
    // The copied items are kept in the editor state, not in the core or the movie, which is what
    // lets a paste reach another movie.
    const CIdCollector* bundle = GetEditorState().GetLibraryClipboard();
    ASSERT_NE(bundle, nullptr);
    // The folder adds nothing to the clipboard, not even the item inside it; the selected picture
    // is the whole content.
    EXPECT_EQ(bundle->m_images.size(), 1u);
    EXPECT_TRUE(bundle->m_libraryEntries.empty());
    EXPECT_TRUE(bundle->m_timelines.empty());

    // A clip copied and pasted into another movie arrives with its timeline.
    Select({{ElementKind::MovieClip, clip}});
    core.RunCommand(C::kCopy);
    render_fixture::Movie second;
    // Three places have to be switched to the second movie: the editor state, the undo history and
    // the core itself. With one left out, the paste could work on the wrong movie or record its
    // step in the wrong history.
    GetEditorState().SetMovie(second.movie.get());
    FakeDocument secondDoc(*second.movie);
    SetUndoHistory(&secondDoc);
    core.SetMovie(second.movie.get());
    EXPECT_TRUE(core.IsCommandEnabled(C::kPaste));
    core.RunCommand(C::kPaste);
    ASSERT_EQ(second.movie->m_libraryItems.size(), 1u);
    EXPECT_EQ(second.movie->m_libraryItems[0]->m_libraryName, "Clip");
    EXPECT_EQ(second.movie->m_movieClips.size(), 1u);
    EXPECT_EQ(core.Rows().GetCount(), 1);
    EXPECT_EQ(secondDoc.m_index, 1);
    ExpectUndoAndRedoRestore(secondDoc, *second.movie, "paste");
    // second is destroyed at the end of the test, so the editor state is put back on the fixture's
    // movie first.
    GetEditorState().SetMovie(f.movie.get());
}

TEST_F(LibraryTest, NewFolderGoesIntoTheSelectedFolderAndRenameRecordsItsStep) {
    CLibraryFolder* parent = AddFolder("Parent");
    // Parent starts closed; creating a folder in it has to open it, or the new row would stay
    // hidden.
    parent->m_firstValue = parent->m_secondValue = 1;
    const int32_t ball = AddSymbol(ElementKind::Graphic, "Ball");
    StartHistory();

    Select({{64, parent->m_id}});
    core.RunCommand(C::kNewFolder);
    ASSERT_EQ(parent->GetChildren().size(), 1u);
    EXPECT_EQ(parent->GetChildren()[0]->m_name, "Folder 2");
    EXPECT_EQ(parent->m_firstValue, 0);
    EXPECT_EQ(ShownNames(), (std::vector<std::string>{"1 Parent", "2 Folder 2", "1 Ball"}));
    EXPECT_EQ(doc->codes, std::vector<int>{C::kNewFolderStep});
    ExpectUndoAndRedoRestore(*doc, M(), "new folder");

    struct Case {
        LibraryItemKey row;
        std::optional<std::string> answer;
        std::string call;
        size_t steps;
    };
    // steps is the running total, starting at 1 from the new folder. A cancelled dialog or an
    // unchanged name leaves it alone; the two real changes take it to 2 and then 3.
    const Case cases[] = {
        {{64, 1}, std::nullopt, "rename 4 Parent", 1},             // cancelled
        {{64, 1}, "Parent", "rename 4 Parent", 1},                 // unchanged
        {{64, 1}, "Shelf", "rename 4 Parent", 2},                  // step 237
        {{ElementKind::Graphic, ball}, "Orb", "rename 1 Ball", 3}, // the operation's step 236
    };
    for (const Case& c : cases) {
        core.Refresh();
        Select({c.row});
        windows.calls.clear();
        windows.renameTo = c.answer;
        core.RunCommand(C::kRename);
        EXPECT_EQ(windows.calls.front(), c.call);
        EXPECT_EQ(Steps(), c.steps) << c.call;
    }
    EXPECT_EQ(FindLibraryFolder(M(), 1)->m_name, "Shelf");
    EXPECT_EQ(M().FindLibraryItem(ball)->m_libraryName, "Orb");
    EXPECT_EQ(windows.calls.back(), "instanceOf Orb");
    EXPECT_EQ(doc->codes, (std::vector<int>{C::kNewFolderStep, C::kRenameFolderStep, kRenameItemUndoStep}));
    ExpectUndoAndRedoRestore(*doc, M(), "rename");
}

// ---- Menu and finding uses ----

TEST_F(LibraryTest, MenuEntriesFollowTheSelectedKind) {
    CLibraryFolder* folder = AddFolder("Folder");
    const int32_t button = AddSymbol(ElementKind::Button, "Btn");
    const int32_t text = AddSymbol(ElementKind::Text, "Txt");
    const int32_t pic = AddPicture("Pic");
    const int32_t snd = AddSound("Snd");
    StartHistory();
    struct Case {
        std::optional<LibraryItemKey> row;
        std::vector<int> removed;
        std::vector<int> enabled;
    };
    // Just these commands are probed, and the enabled ones are gathered in this order, so the
    // lists below must keep it as well.
    const std::vector<int> commands = {C::kCopy,
                                       C::kDelete,
                                       C::kDuplicate,
                                       C::kRename,
                                       C::kTypeButton,
                                       C::kFindFirstInstance,
                                       C::kFindFirstSoundFrame,
                                       C::kFindFirstImageGraphic,
                                       C::kEditSymbol,
                                       C::kLinkage,
                                       C::kProperties};
    // removed and enabled are separate questions: an entry meant for another kind is taken out of
    // the menu, while one that can't run may stay and be disabled. A folder, for instance, allows
    // Delete and Rename, and Copy stays in its menu disabled. Properties is enabled for pictures
    // and sounds, and a text has neither the button type nor the edit command.
    const Case cases[] = {
        {std::nullopt,
         {C::kFindFirstInstance, C::kViewAllInstances, C::kFindFirstImageGraphic, C::kViewAllImageGraphics,
          C::kFindFirstSoundFrame, C::kViewAllSoundFrames},
         {}},
        {LibraryItemKey{64, folder->m_id},
         {C::kFindFirstInstance, C::kViewAllInstances, C::kFindFirstImageGraphic, C::kViewAllImageGraphics,
          C::kFindFirstSoundFrame, C::kViewAllSoundFrames},
         {C::kDelete, C::kRename}},
        {LibraryItemKey{ElementKind::Button, button},
         {C::kFindFirstImageGraphic, C::kViewAllImageGraphics, C::kFindFirstSoundFrame, C::kViewAllSoundFrames},
         {C::kCopy, C::kDelete, C::kDuplicate, C::kRename, C::kTypeButton, C::kFindFirstInstance, C::kEditSymbol,
          C::kLinkage}},
        {LibraryItemKey{ElementKind::Text, text},
         {C::kFindFirstImageGraphic, C::kViewAllImageGraphics, C::kFindFirstSoundFrame, C::kViewAllSoundFrames},
         {C::kCopy, C::kDelete, C::kDuplicate, C::kRename, C::kFindFirstInstance, C::kLinkage}},
        {LibraryItemKey{ElementKind::Image, pic},
         {C::kFindFirstInstance, C::kViewAllInstances, C::kFindFirstSoundFrame, C::kViewAllSoundFrames},
         {C::kCopy, C::kDelete, C::kDuplicate, C::kRename, C::kFindFirstImageGraphic, C::kLinkage, C::kProperties}},
        {LibraryItemKey{ElementKind::Sound, snd},
         {C::kFindFirstInstance, C::kViewAllInstances, C::kFindFirstImageGraphic, C::kViewAllImageGraphics},
         {C::kCopy, C::kDelete, C::kDuplicate, C::kRename, C::kFindFirstSoundFrame, C::kLinkage, C::kProperties}},
    };
    for (const Case& c : cases) {
        core.Rows().ClearSelection();
        if (c.row)
            Select({*c.row});
        const int kind = c.row ? c.row->kindIndex : -1;
        EXPECT_EQ(core.RemovedMenuEntries(), c.removed) << kind;
        std::vector<int> enabled;
        for (int command : commands)
            if (core.IsCommandEnabled(command))
                enabled.push_back(command);
        EXPECT_EQ(enabled, c.enabled) << kind;
    }
    EXPECT_FALSE(core.IsCommandEnabled(C::kPaste));
    EXPECT_TRUE(core.IsCommandEnabled(C::kNewFolder));
}

TEST_F(LibraryTest, FindingUsesSaysWhenNothingIsFound) {
    const int32_t star = AddSymbol(ElementKind::Graphic, "Star");
    const int32_t pic = AddPicture("Pic");
    const int32_t snd = AddSound("Snd");
    const int32_t used = AddSymbol(ElementKind::MovieClip, "Used");
    render_fixture::Place(M(), f.FirstFrame(), ElementKind::MovieClip, TimelineOf(used)->m_id, 0, 0);
    StartHistory();
    struct Case {
        LibraryItemKey row;
        int command;
        std::string message; // empty: no message
        std::string call;
    };
    // Each case gives either a message or a window call, not both: viewing the instances of Used,
    // which is placed once, reports 1, while Star is placed nowhere and gives the message.
    const Case cases[] = {
        {{ElementKind::Graphic, star}, C::kFindFirstInstance, Text(LibraryStrings::kNoInstanceFound), ""},
        {{ElementKind::Graphic, star}, C::kViewAllInstances, Text(LibraryStrings::kNoInstanceFound), ""},
        {{ElementKind::MovieClip, used}, C::kViewAllInstances, "", "instances 1"},
        {{ElementKind::Sound, snd}, C::kFindFirstSoundFrame, Text(LibraryStrings::kNoFrameFound), ""},
        {{ElementKind::Sound, snd}, C::kViewAllSoundFrames, Text(LibraryStrings::kNoFrameFound), ""},
        {{ElementKind::Image, pic}, C::kFindFirstImageGraphic, Text(LibraryStrings::kNoGraphicFound), ""},
        {{ElementKind::Image, pic}, C::kViewAllImageGraphics, Text(LibraryStrings::kNoGraphicFound), ""},
        {{ElementKind::Image, pic}, C::kProperties, "", "properties 6 1"},
    };
    for (const Case& c : cases) {
        Select({c.row});
        messages.Clear();
        windows.calls.clear();
        core.RunCommand(c.command);
        EXPECT_EQ(Messages(), c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
            << c.command;
        EXPECT_EQ(windows.calls, c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.command;
    }
    EXPECT_EQ(doc->m_index, 0);
}

// The Linkage command edits the selected item's own linkage and shows it in the rebuilt row.
TEST_F(LibraryTest, LinkageEditsTheSelectedItemsLinkage) {
    const int32_t pic = AddPicture("Pic");
    StartHistory();
    Select({{ElementKind::Image, pic}});
    // The callback plays the dialog: it changes the linkage it is handed, and the core has to
    // carry the result into the model.
    windows.onLinkage = [](CLinkage& linkage) { linkage.Set(CLinkage::Export, "Art", "", "Cls", 0); };
    core.RunCommand(C::kLinkage);
    EXPECT_EQ(windows.calls, std::vector<std::string>{"linkage"});
    EXPECT_EQ(M().FindImage(pic)->m_linkage.m_identifier, "Art");
    EXPECT_EQ(Row(ElementKind::Image, pic)->m_item->m_subTexts, (std::vector<std::string>{"Image", "Art", "Cls"}));
    EXPECT_TRUE(Row(ElementKind::Image, pic)->m_selected) << "the rebuilt rows keep the selection";
    // A change is a step of the document's history (which marks it modified), and undone like any other.
    EXPECT_EQ(doc->codes, std::vector<int>{C::kLinkageStep});
    ExpectUndoAndRedoRestore(*doc, M(), "linkage");
}

// A Linkage dialog left with Cancel, or with OK and nothing changed, is no step; a symbol's linkage
// changed is one.
TEST_F(LibraryTest, LinkageLeftUnchangedIsNoStep) {
    const int32_t clip = AddSymbol(ElementKind::MovieClip, "Hero");
    M().FindLibraryItem(clip)->m_linkage.Edit().Set(CLinkage::Export, "hero", "", "Hero", 0);
    StartHistory();
    Select({{ElementKind::MovieClip, clip}});
    // An empty callback stands for Cancel, the next one for OK with the same values set again. The
    // core has to go by the contents, as having shown the dialog says nothing about a change.
    windows.onLinkage = [](CLinkage&) {};
    core.RunCommand(C::kLinkage);
    windows.onLinkage = [](CLinkage& linkage) { linkage.Set(CLinkage::Export, "hero", "", "Hero", 0); };
    core.RunCommand(C::kLinkage);
    EXPECT_TRUE(doc->codes.empty());
    // Just the class differs now, and that is enough; the single code in the list also shows that
    // neither earlier run added a step.
    windows.onLinkage = [](CLinkage& linkage) { linkage.SetClassName("Villain"); };
    core.RunCommand(C::kLinkage);
    EXPECT_EQ(doc->codes, std::vector<int>{C::kLinkageStep});
    EXPECT_EQ(M().FindLibraryItem(clip)->m_linkage->m_className, "Villain");
}

} // namespace
