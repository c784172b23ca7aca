/*
 * Tests the movie model in memory: defaults, ids and names, scene selection, lookups, folders,
 * cloning, snapshots and placing library items. Most cases drive the movie held by the MovieTest
 * fixture and then read its public lists and counters, so they depend on the exact sequence of ids
 * handed out. The clone tests rest on two helpers: one turns a movie into bytes so that two can be
 * compared for equal content, the other gathers object addresses to show that two movies share
 * nothing. Global editor state and the collected messages take part as well, which is why some
 * tests restore a setting or check that no message was added.
 */
#include "model/movie_model.h"

#include "model/current_movie.h"
#include "model_test_util.h"

#include <functional>
#include <set>

namespace {

// Every stored byte of the movie that exists so far: settings, counters, folders, lists and tables, in
// the order the movie file keeps them. Two movies that agree here store the same movie.
Bytes Fingerprint(CMovieModel& m) {
    // Equal results mean equal content in the fields written below. The bytes serve comparison
    // alone and are not meant to be loaded.
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    ar.WriteString(m.m_name);
    for (int32_t v : {m.m_stageWidth, m.m_stageHeight})
        ar.WriteInt32(v);
    ar.WriteFloat(m.m_frameRate);
    ar.WriteInt32(m.m_background);
    for (int32_t v : m.m_toolOptions)
        ar.WriteInt32(v);
    ar.WriteBool(m.m_lockCurrentTool);
    for (int32_t v : {m.m_actionScriptVersion, m.m_soundSampleRate, m.m_soundBitRate, m.m_soundStereo, m.m_jpegQuality,
                      m.m_swfVersion, m.m_compress, m.m_currentTimelineId, m.m_timelineIdCounter, m.m_sceneCounter,
                      m.m_symbolCounter, m.m_shapeIdCounter, m.m_textIdCounter, m.m_imageIdCounter, m.m_soundIdCounter,
                      m.m_folderIdCounter, static_cast<int32_t>(m.m_objectIdCounter), m.m_reservedValue})
        ar.WriteInt32(v);
    // Besides its own record, each folder adds the id of the parent it is actually linked to, so a
    // tree wired differently shows up even where the records agree. A folder without a parent
    // would add -1.
    for (CLibraryFolder* f = m.NextFolderNode(nullptr); f; f = m.NextFolderNode(f)) {
        f->Serialize(ar, 0);
        ar.WriteInt32(f->GetParent() ? f->GetParent()->m_id : -1);
    }
    // The five timeline lists have the same type and can share one loop. Their order is fixed, so
    // a timeline that landed in the wrong list changes the bytes.
    for (auto* list : {&m.m_scenes, &m.m_groups, &m.m_buttons, &m.m_movieClips, &m.m_graphics})
        SerializeChain(ar, 0, *list);
    SerializeChain(ar, 0, m.m_libraryItems);
    SerializeChain(ar, 0, m.m_shapes);
    // Sounds and images enter by id and name, texts by id alone, so a difference in their contents
    // does not show in the result.
    for (const auto& s : m.m_sounds) {
        ar.WriteInt32(s->m_id);
        ar.WriteString(s->m_name);
    }
    for (const auto& i : m.m_images) {
        ar.WriteInt32(i->m_id);
        ar.WriteString(i->m_name);
    }
    for (const auto& t : m.m_texts)
        ar.WriteInt32(t->m_id);
    m.m_fillStyles.Serialize(ar, 0);
    m.m_lineStyles.Serialize(ar, 0);
    // The path is written as ids because the pointers of two movies differ even when the movies
    // agree.
    for (CTimeline* t : m.GetEditPath())
        ar.WriteInt32(t->m_id);
    for (bool b : {m.m_showEffectAndSoundNames, m.m_showTips, m.m_showAllElements})
        ar.WriteBool(b);
    ar.Close();
    return bytes;
}

// Every model object reachable from the movie, to check that a clone shares none of them.
std::set<const void*> Objects(const CMovieModel& m) {
    // Untyped addresses let objects of unrelated classes sit in one set, so two movies can be
    // compared by a simple lookup.
    std::set<const void*> out;
    for (const auto* list : m.AllTimelineLists())
        for (const auto& t : *list) {
            out.insert(t.get());
            for (const auto& l : t->m_layers) {
                out.insert(l.get());
                for (const auto& f : l->m_frames) {
                    out.insert(f.get());
                    for (const auto& i : f->m_instances) {
                        out.insert(i.get());
                        // Shapes held by references and effects are optional. A null must stay
                        // out, because it would turn up in both sets and look like a shared
                        // object.
                        for (const auto& r : i->m_refs)
                            if (r.m_shape)
                                out.insert(r.m_shape.get());
                        for (const auto& e : i->m_effects)
                            if (e.m_shape)
                                out.insert(e.m_shape.get());
                    }
                }
            }
        }
    // Library items are instances too, but just the item itself is entered here, not the shapes
    // its references or effects may hold.
    for (const auto& i : m.m_libraryItems)
        out.insert(i.get());
    for (const auto& s : m.m_shapes)
        out.insert(s.get());
    for (const auto& s : m.m_sounds)
        out.insert(s.get());
    for (const auto& s : m.m_images)
        out.insert(s.get());
    for (const auto& s : m.m_texts)
        out.insert(s.get());
    // The style objects belong to the tables, so they are entered as well: a clone that copied the
    // tables but kept the same styles would be caught.
    for (const auto& s : m.m_fillStyles.GetStyles())
        out.insert(s.get());
    for (const auto& s : m.m_lineStyles.GetStyles())
        out.insert(s.get());
    for (CLibraryFolder* f = m.NextFolderNode(nullptr); f; f = m.NextFolderNode(f))
        out.insert(f);
    return out;
}

} // namespace

TEST_F(MovieTest, NewMovieDefaults) {
    CMovieModel& m = *movie;
    EXPECT_EQ(m.m_stageWidth, 400);
    EXPECT_EQ(m.m_stageHeight, 300);
    EXPECT_EQ(m.m_frameRate, 12.0f);
    EXPECT_EQ(m.m_background, 0xFFFFFF);
    EXPECT_EQ(m.m_swfVersion, 7);
    EXPECT_EQ(m.m_actionScriptVersion, 2);
    EXPECT_EQ(m.m_soundSampleRate, 11025);
    EXPECT_EQ(m.m_soundBitRate, 32);
    EXPECT_EQ(m.m_soundStereo, 0);
    EXPECT_EQ(m.m_jpegQuality, 80);
    EXPECT_EQ(m.m_compress, 0);
    EXPECT_TRUE(m.m_scenes.empty());
    EXPECT_EQ(m.m_fillStyles.GetStyles().size(), 1u);
    // Every new style table holds one style, the line table too.
    EXPECT_EQ(m.m_lineStyles.GetStyles().size(), 1u);
    // The options are a plain array, so they are copied into a vector to be compared element by
    // element.
    EXPECT_EQ((std::vector<int32_t>(std::begin(m.m_toolOptions), std::end(m.m_toolOptions))),
              (std::vector<int32_t>{1, 0, 0, 1, 6, 5}));
    // The timeline display options come from the editor's settings.
    GetEditorState().m_showTips = false;
    CMovieModel other;
    EXPECT_FALSE(other.m_showTips);
    GetEditorState().m_showTips = true;
}

// Follows the counter through scenes, a symbol and a refused request, using the ids handed out as
// evidence of what raised it.
TEST_F(MovieTest, ScenesAndSymbolsShareOneIdCounter) {
    CTimeline* s1 = movie->CreateScene("");
    CTimeline* s2 = movie->CreateScene("");
    EXPECT_EQ(s1->m_name, "Scene 1");
    EXPECT_EQ(s1->m_id, 1);
    EXPECT_EQ(s2->m_name, "Scene 2");
    EXPECT_EQ(s2->m_id, 2);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), s2);
    EXPECT_EQ(movie->GetEditPath(), (std::vector<CTimeline*>{s2}));

    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "");
    EXPECT_EQ(clip->m_id, 3);
    EXPECT_EQ(clip->m_name, "Symbol 3");
    EXPECT_EQ(clip->m_registrationX, 2000.0);
    EXPECT_EQ(clip->m_originY, 2000.0);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), s2); // creating a symbol does not enter it
    // An unknown kind is refused without a message, yet its id is used up: the clip had 3, the
    // refused call took 4, and the graphic in the next check gets 5.
    EXPECT_EQ(movie->CreateTimeline(static_cast<TimelineKind>(5), ""), nullptr);
    EXPECT_EQ(movie->CreateTimeline(TimelineKind::Graphic, "")->m_id, 5);
    // Scenes keep their origin at 0, while the symbol above starts at 2000.
    EXPECT_EQ(s1->m_originX, 0.0);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(MovieTest, SceneCreationRefusals) {
    movie->CreateScene("");
    // Differs from "Scene 1" in case alone, which is enough to count as the same name. The message
    // repeats the name as the caller wrote it.
    EXPECT_EQ(movie->CreateScene("scene 1"), nullptr);
    EXPECT_EQ(movie->m_scenes.size(), 1u);

    // The counter is set straight to the bound, so the next scene is refused without creating
    // thousands of them.
    movie->m_timelineIdCounter = 32767;
    EXPECT_EQ(movie->CreateScene(""), nullptr);

    // A symbol id that its list already holds.
    movie->m_timelineIdCounter = 10;
    // Put into the list directly, past the counter. With the counter at 10, the next symbol gets
    // 11 and runs into this button.
    auto stray = std::make_unique<CTimeline>();
    stray->m_id = 11;
    stray->m_kind = TimelineKind::Button;
    movie->m_buttons.push_back(std::move(stray));
    EXPECT_EQ(movie->CreateTimeline(TimelineKind::Button, ""), nullptr);
    EXPECT_EQ(movie->m_timelineIdCounter, 11); // stays raised

    // One message per refusal, in the order of the calls, so this also shows that the successful
    // first scene produced none.
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"scene 1 already exist!", "too many scenes created(must less than 32767)!",
                                        "Same id(11) object has existed! failed."}));
    for (const auto& m : messages.Messages())
        EXPECT_EQ(m.kind, quarnel::MessageKind::Error);
}

// Builds up name clashes one by one. Sounds, images and library items share one set of names, so
// an element of any of these kinds can block a symbol's default name.
TEST_F(MovieTest, DefaultNamesSkipTakenOnesIgnoringCase) {
    auto sound = std::make_unique<CSoundElement>();
    sound->m_name = "symbol 3";
    movie->AddSound(std::move(sound));
    // "Symbol 3" is taken by the sound, so _1 is tried. Once the image takes that as well, the
    // next free name is "Symbol 3_2".
    EXPECT_EQ(movie->NewSymbolNameFrom(3), "Symbol 3_1");
    auto image = std::make_unique<CBitmapElement>();
    image->m_name = "SYMBOL 3_1";
    movie->AddImage(std::move(image));
    EXPECT_EQ(movie->NewSymbolNameFrom(3), "Symbol 3_2");
    EXPECT_EQ(movie->NewSymbolName(), "Symbol 1");

    // Library items get the symbol counter as their id and a free name when theirs is taken or empty.
    auto item = MakeInstance(ElementKind::MovieClip, 3);
    item->m_libraryName = "Symbol 3";
    movie->m_symbolCounter = 2;
    // The counter goes from 2 to 3, which becomes the item's id. Its own name "Symbol 3" is taken
    // by the sound and _1 by the image, so it is renamed to "Symbol 3_2".
    EXPECT_EQ(movie->AssignSymbolName(std::move(item)), 3);
    EXPECT_EQ(movie->FindLibraryItem(3)->m_libraryName, "Symbol 3_2");
    auto named = MakeInstance(ElementKind::Graphic, 4);
    named->m_libraryName = "Tree";
    // A free name is kept as given; the item still takes the next id, 4.
    EXPECT_EQ(movie->AssignSymbolName(std::move(named)), 4);
    EXPECT_EQ(movie->FindLibraryItem(4)->m_libraryName, "Tree");

    movie->CreateScene("");
    movie->m_scenes.front()->m_name = "SCENE 2";
    // One scene exists, so the next default would be "Scene 2". The renamed scene already has that
    // name in capitals, hence the suffix.
    EXPECT_EQ(movie->NewSceneName(0), "Scene 2_1");
    auto folder = movie->NewFolder();
    EXPECT_EQ(folder->m_name, "Folder 1");
    movie->AddFolder(std::move(folder));
    EXPECT_EQ(movie->NewFolderName(1), "Folder 1_1");
}

TEST_F(MovieTest, ObjectIdsRunOutWithAMessage) {
    movie->m_objectIdCounter = 0xEFFFFFFE;
    // 0xEFFFFFFF is the last id given out. As a signed 32-bit value it is negative, so callers
    // can't use the sign to recognise a failure; the failure value is 0.
    EXPECT_EQ(NewObjectId(movie.get()), static_cast<int32_t>(0xEFFFFFFF));
    // A null movie stands for the editor's current one, which is this fixture's movie. Its counter
    // is exhausted, so the call returns 0 and leaves the message checked next.
    EXPECT_EQ(NewObjectId(nullptr), 0);
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Too many symbols! Can't Create any more.(error 0x00010) "}));
    GetEditorState().SetMovie(nullptr);
    // With no current movie either, the result is again 0 but without a message: the count stays
    // at one.
    EXPECT_EQ(NewObjectId(nullptr), 0);
    EXPECT_EQ(messages.Texts().size(), 1u);
}

TEST_F(MovieTest, DeletingAndSelectingScenes) {
    movie->CreateScene("");
    // The last remaining scene can't be deleted, so the call returns false and changes nothing.
    EXPECT_FALSE(movie->DeleteCurrentScene());
    CTimeline* s2 = movie->CreateScene("");
    movie->CreateScene("");
    EXPECT_TRUE(movie->DeleteCurrentScene()); // scene 3 was current
    // After scene 3 is gone, scene 2 takes over as the current timeline, as the edit path and as
    // the stored current id. All three must move together.
    EXPECT_EQ(movie->GetCurrentTimelineRef(), s2);
    EXPECT_EQ(movie->GetEditPath(), (std::vector<CTimeline*>{s2}));
    EXPECT_EQ(movie->m_currentTimelineId, 2);

    CTimeline* s1 = movie->m_scenes.front().get();
    // The return value is the timeline that was current before the call, not the one selected.
    // That is why this gives scene 2 while scene 1 becomes current.
    EXPECT_EQ(movie->SelectScene(1), s2);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), s1);
    EXPECT_EQ(movie->SelectScene(99), s1);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), s1); // unknown id: the first scene
    // Selecting changes the current timeline but leaves the edit path alone, so it still names
    // scene 2.
    EXPECT_EQ(movie->GetEditPath(), (std::vector<CTimeline*>{s2}));

    // Removing the current timeline does not leave a dangling reference behind.
    movie->DeleteTimeline(1);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), nullptr);
    // Detaching hands the scene to the caller instead of destroying it. The edit path must drop it
    // all the same, since the movie no longer owns it.
    auto detached = movie->DetachTimeline(2);
    ASSERT_TRUE(detached);
    EXPECT_TRUE(movie->GetEditPath().empty());
    // No scene is left and nothing was current before, so the previous timeline that comes back is
    // null.
    EXPECT_EQ(movie->SelectScene(1), nullptr);
}

TEST_F(MovieTest, LookupsAndNames) {
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "Clip");
    auto sound = std::make_unique<CSoundElement>();
    sound->m_name = "Beep";
    int32_t soundId = movie->AddSound(std::move(sound));
    auto image = std::make_unique<CBitmapElement>();
    image->m_name = "Photo";
    int32_t imageId = movie->AddImage(std::move(image));
    auto item = MakeInstance(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = "Clip";
    int32_t itemId = movie->AssignSymbolName(std::move(item));

    EXPECT_EQ(movie->FindTimeline(clip->m_id), clip);
    // Ids alone are not enough for this lookup: the clip's id under another kind finds nothing.
    EXPECT_EQ(movie->FindTimelineOfKind(TimelineKind::Graphic, clip->m_id), nullptr);
    struct Case {
        int32_t kind, id;
        const char* name;
    };
    // The last three rows have no name to give: a graphic under the clip's id, a shape, and the
    // unknown kind 9. Each yields an empty string, not an error.
    const Case cases[] = {{ElementKind::Sound, soundId, "Beep"},
                          {ElementKind::Image, imageId, "Photo"},
                          {ElementKind::MovieClip, clip->m_id, "Clip"},
                          {ElementKind::Graphic, clip->m_id, ""},
                          {ElementKind::Shape, 1, ""},
                          {9, 1, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(movie->GetItemName(c.kind, c.id), c.name) << c.kind;
    // The result is 1 when something was renamed and 0 otherwise, as for shapes, which carry no
    // name, and for an id not in the list. For a clip the library item is renamed.
    EXPECT_EQ(movie->SetItemName(ElementKind::MovieClip, clip->m_id, "Renamed"), 1);
    EXPECT_EQ(movie->FindLibraryItem(itemId)->m_libraryName, "Renamed");
    EXPECT_EQ(movie->SetItemName(ElementKind::Shape, 1, "x"), 0);
    EXPECT_EQ(movie->SetItemName(ElementKind::Sound, 99, "x"), 0);
    EXPECT_TRUE(movie->LibraryNameExists("BEEP"));
    EXPECT_TRUE(movie->LibraryNameExists("photo"));
    EXPECT_TRUE(movie->LibraryNameExists("renamed"));

    // On failure the output is overwritten with -1 and does not keep the id found before, so a
    // caller must not rely on its old value.
    int32_t found = 0;
    EXPECT_TRUE(movie->GetLibraryItemId(ElementKind::MovieClip, clip->m_id, found));
    EXPECT_EQ(found, itemId);
    EXPECT_FALSE(movie->GetLibraryItemId(ElementKind::Graphic, clip->m_id, found));
    EXPECT_EQ(found, -1);
    EXPECT_EQ(movie->GetImageIdAt(0), imageId);
    // The two lookups signal a miss differently: an index out of range gives id 0, while an
    // unknown id gives index -1, because 0 is a valid index.
    EXPECT_EQ(movie->GetImageIdAt(1), 0);
    EXPECT_EQ(movie->GetImageIndex(imageId), 0);
    EXPECT_EQ(movie->GetImageIndex(99), -1);
    // Returns the id it removed, or 0 if there was none.
    EXPECT_EQ(movie->RemoveImage(99), 0);
    EXPECT_EQ(movie->RemoveImage(imageId), imageId);
    EXPECT_EQ(movie->GetImageCount(), 0);

    // The id comes first and the kind second here, the reverse of GetItemName and SetItemName
    // above.
    movie->DeleteLibraryItemOf(clip->m_id, ElementKind::MovieClip);
    EXPECT_EQ(movie->FindLibraryItem(itemId), nullptr);
    // The result tells whether something changed. The four numbers are those of a new movie, so
    // the name alone makes the first call true; repeating the same values gives false.
    EXPECT_TRUE(movie->SetProperties("Movie", 400, 300, 12.0f, 0xFFFFFF));
    EXPECT_FALSE(movie->SetProperties("Movie", 400, 300, 12.0f, 0xFFFFFF));
}

// Uses the fill from a region and the line from the shape itself, so both places where a style can
// be referenced are covered.
TEST_F(MovieTest, StylesGoOnlyWhenNoShapeOrRegionUsesThem) {
    int32_t fill = movie->m_fillStyles.AddSolidFill(0x00FF00, 100);
    int32_t line = movie->m_lineStyles.AddLineStyle(2.0f, 0, 100);
    auto shape = std::make_unique<CShapeElement>();
    shape->m_regions.emplace_back();
    shape->m_regions.back().m_fillStyleRef = fill;
    shape->m_lineStyleId = line;
    movie->AddShape(std::move(shape));
    // While the shape is in the movie's list, these calls must do nothing; the same calls succeed
    // once the list is empty.
    movie->RemoveFillStyleIfUnused(fill);
    movie->RemoveLineStyleIfUnused(line);
    EXPECT_NE(movie->m_fillStyles.GetFillStyle(fill), nullptr);
    EXPECT_NE(movie->m_lineStyles.GetLineStyle(line), nullptr);
    movie->m_shapes.clear();
    movie->RemoveFillStyleIfUnused(fill);
    movie->RemoveLineStyleIfUnused(line);
    EXPECT_EQ(movie->m_fillStyles.GetFillStyle(fill), nullptr);
    EXPECT_EQ(movie->m_lineStyles.GetLineStyle(line), nullptr);
}

TEST_F(MovieTest, FolderTreeWalksDepthFirst) {
    auto a = movie->NewFolder();
    CLibraryFolder* pa = a.get();
    movie->AddFolder(std::move(a));
    auto b = movie->NewFolder();
    CLibraryFolder* pb = b.get();
    movie->AddFolder(std::move(b));
    auto a1 = movie->NewFolder();
    // Files the folder under the first one after the second already exists, so that walking order
    // and order of creation differ.
    a1->m_parentId = pa->m_id;
    CLibraryFolder* pa1 = a1.get();
    movie->AddFolder(std::move(a1), pa);

    std::vector<CLibraryFolder*> order;
    for (CLibraryFolder* f = movie->NextFolderNode(nullptr); f; f = movie->NextFolderNode(f))
        order.push_back(f);
    // The child comes before the second top folder, although it was added last.
    EXPECT_EQ(order, (std::vector<CLibraryFolder*>{pa, pa1, pb}));
    EXPECT_EQ(movie->CountFolders(), 3);
    EXPECT_TRUE(movie->FolderNameExists("folder 3"));

    // A null target means the root. The folder goes to the end of the root's children, and its
    // parent id is updated to 0 to match.
    movie->MoveFolder(pa1, nullptr);
    EXPECT_EQ(pa1->m_parentId, 0);
    EXPECT_EQ(movie->m_folderRoot.GetChildren().back().get(), pa1);
    movie->MoveFolder(pa, pa); // not into itself
    EXPECT_EQ(pa->GetParent(), &movie->m_folderRoot);
    // Destroys the folder, so pa must not be used after this line. Its child was moved out
    // earlier, which is why the count falls by just one, from 3 to 2.
    movie->DeleteFolder(pa);
    EXPECT_EQ(movie->m_folderRoot.GetChildren().front().get(), pb);
    EXPECT_EQ(movie->CountFolders(), 2);
}

// The movie is filled on request and not in SetUp, so that a test may also clone the bare movie.
// The clip pointer stays null until Fill has run and belongs to the movie.
class CloneTest : public MovieTest {
protected:
    // A movie with something in every list: two scenes, nested editing into movie clip 7, library items,
    // shapes with styles, sounds, images, texts, folders, effects with shapes.
    void Fill() {
        // The settings get values unlike those of a new movie, such as width 640 in place of 400,
        // so that a field the clone forgets shows up as a difference.
        CMovieModel& m = *movie;
        m.m_name = "Film";
        m.m_stageWidth = 640;
        m.m_compress = 1;
        m.m_toolOptions[3] = 9;
        m.m_lockCurrentTool = true;
        m.m_reservedValue = 77;
        m.m_showTips = false;
        m.CreateScene("Intro");
        CTimeline* scene = m.CreateScene("");
        // Moves the counter so that the clip gets id 7. The button, group and graphic then take 8,
        // 9 and 10, a final value that the DeleteContents test relies on.
        m.m_timelineIdCounter = 6;
        clip = m.CreateTimeline(TimelineKind::MovieClip, "");
        // ASSERT needs a function returning void, which Fill is. A failure leaves Fill but not the
        // test that called it.
        ASSERT_EQ(clip->m_id, 7);
        m.CreateTimeline(TimelineKind::Button, "Go");
        m.CreateTimeline(TimelineKind::Group, "");
        m.CreateTimeline(TimelineKind::Graphic, "");
        clip->m_layerNameOffset = 1;
        clip->m_selection.push_back({});
        clip->m_selection.back().m_primary = true;

        auto shape = std::make_unique<CShapeElement>();
        shape->m_regions.emplace_back();
        shape->m_fillStyleId = m.m_fillStyles.AddSolidFill(0x123456, 80);
        int32_t shapeId = m.AddShape(std::move(shape));
        m.m_lineStyles.AddLineStyle(3.0f, 0xFF, 100);
        CFrame* frame = scene->m_layers.front()->GetFrame(1);
        // The frame owns the new instance; the pointer it returns is used to hang further objects
        // on it.
        CInstance* placed = frame->AddInstance(MakeInstance(ElementKind::MovieClip, clip->m_id), m);
        EffectEntry effect;
        effect.m_shape = std::make_unique<CShapeElement>();
        placed->m_effects.push_back(effect);
        placed->m_refs.emplace_back(ElementKind::Shape, shapeId);
        // The reference names a shape of the movie by id and also holds a shape object of its own.
        // The second is what the address comparison has to find copied.
        placed->m_refs.back().m_shape = std::make_unique<CShapeElement>();
        clip->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, shapeId), m);
        clip->m_layers.front()->AddFrame(4);

        auto item = MakeInstance(ElementKind::MovieClip, clip->m_id);
        item->m_optionWord = 2;
        m.AssignSymbolName(std::move(item));
        auto sound = std::make_unique<CSoundElement>();
        sound->m_name = "Beep";
        m.AddSound(std::move(sound));
        m.AddImage(std::make_unique<CBitmapElement>());
        m.AddLibraryObject(std::make_unique<CTextElement>());
        auto a = m.NewFolder();
        CLibraryFolder* pa = a.get();
        m.AddFolder(std::move(a));
        auto a1 = m.NewFolder();
        a1->m_parentId = pa->m_id;
        m.AddFolder(std::move(a1), pa);
        m.AddFolder(m.NewFolder());

        // Creating a symbol does not enter it, so path and current timeline are set by hand to
        // describe nested editing. They are resolved anew in a clone, which is what the tests want
        // to see.
        m.SetEditPath({scene, clip});
        m.SetCurrentTimelineRef(clip);
    }
    CTimeline* clip = nullptr;
};

TEST_F(CloneTest, CloneStoresTheSameMovieAndSharesNothing) {
    Fill();
    auto copy = movie->Clone();
    // The lock-current-tool state is the one stored field a clone resets on purpose.
    EXPECT_FALSE(copy->m_lockCurrentTool);
    // Cleared in the source so that the fingerprints can be equal; the flag is among the fields
    // they cover.
    movie->m_lockCurrentTool = false;
    Bytes original = Fingerprint(*movie);
    EXPECT_EQ(Fingerprint(*copy), original);

    std::set<const void*> mine = Objects(*movie), theirs = Objects(*copy);
    // Makes sure the walk found a fair number of objects. With an empty set the loop below would
    // pass without checking anything.
    EXPECT_GT(theirs.size(), 30u);
    for (const void* p : theirs)
        EXPECT_EQ(mine.count(p), 0u);

    // The edit path and the current timeline are the clone's own movie clip 7.
    std::vector<CTimeline*> path = copy->GetEditPath();
    ASSERT_EQ(path.size(), 2u);
    // The path began with the second scene created in Fill, hence index 1. Comparing addresses
    // shows that the clone points at its own objects.
    EXPECT_EQ(path[0], copy->m_scenes[1].get());
    EXPECT_EQ(path[1], copy->FindTimelineOfKind(TimelineKind::MovieClip, 7));
    EXPECT_EQ(copy->GetCurrentTimelineRef(), path[1]);
    EXPECT_EQ(copy->m_folderIdCounter, movie->m_folderIdCounter);
    EXPECT_TRUE(copy->GetSnapshots().empty());

    // Changing the copy leaves the source alone.
    copy->m_scenes[1]->m_layers.front()->GetFrame(1)->FirstInstance()->m_positionX = 5;
    copy->m_fillStyles.GetStyles().back()->m_colour = 1;
    EXPECT_EQ(Fingerprint(*movie), original);
}

// Without Fill there is neither a path nor a current timeline, so cloning has to cope with both
// being absent.
TEST_F(CloneTest, CloneOfAMovieWithoutPathOrCurrentTimeline) {
    auto copy = movie->Clone();
    EXPECT_TRUE(copy->GetEditPath().empty());
    EXPECT_EQ(copy->GetCurrentTimelineRef(), nullptr);
    EXPECT_EQ(Fingerprint(*copy), Fingerprint(*movie));
}

// Marks out what belongs to the contents and what does not: lists, folders, snapshots, path and
// current timeline go, while settings, counters, styles and the pending instance stay.
TEST_F(CloneTest, DeleteContentsEmptiesTheListsAndKeepsSettings) {
    Fill();
    movie->PushSnapshot("one");
    movie->m_pendingInstance = std::make_unique<CInstance>();
    movie->DeleteContents();
    EXPECT_TRUE(movie->m_scenes.empty() && movie->m_movieClips.empty() && movie->m_buttons.empty());
    EXPECT_TRUE(movie->m_libraryItems.empty() && movie->m_shapes.empty() && movie->m_sounds.empty());
    EXPECT_TRUE(movie->m_images.empty() && movie->m_texts.empty() && movie->GetSnapshots().empty());
    EXPECT_EQ(movie->CountFolders(), 0);
    EXPECT_EQ(movie->GetCurrentTimelineRef(), nullptr);
    EXPECT_TRUE(movie->GetEditPath().empty());
    EXPECT_EQ(movie->m_stageWidth, 640);
    // The counter keeps the 10 reached in Fill, so timelines created afterwards do not reuse
    // earlier ids.
    EXPECT_EQ(movie->m_timelineIdCounter, 10);
    // One style came with the new movie and one was added in Fill. Both outlive the shape that
    // used the second.
    EXPECT_EQ(movie->m_fillStyles.GetStyles().size(), 2u);
    EXPECT_TRUE(movie->m_pendingInstance);
}

TEST_F(MovieTest, SnapshotsKeepTheNewest1001) {
    movie->CreateScene("");
    // Pushes steps 0 to 1001, one more than is kept, so exactly the oldest has to fall out.
    for (int k = 0; k < 1002; ++k)
        movie->PushSnapshot("step " + std::to_string(k));
    EXPECT_EQ(movie->GetSnapshots().size(), 1001u);
    // The newest snapshot stands at the front and is the current one; the back holds the oldest
    // still kept, step 1.
    EXPECT_EQ(movie->GetCurrentSnapshot(), movie->GetSnapshots().front().get());
    EXPECT_EQ(movie->GetCurrentSnapshot()->m_snapshotCaption, "step 1001");
    EXPECT_EQ(movie->GetSnapshots().back()->m_snapshotCaption, "step 1");
}

TEST_F(MovieTest, PlaceItemInFirstFrameUsesTheLibraryItemAndThePendingInstance) {
    // Without a scene there is no frame to place into, so the call returns 0.
    EXPECT_EQ(movie->PlaceItemInFirstFrame(ElementKind::Shape, 1), 0); // no scene yet
    CTimeline* scene = movie->CreateScene("");
    CTimeline* clip = movie->CreateTimeline(TimelineKind::MovieClip, "");
    // Given a value other than the default 2000, so that the placed instance's origin can be
    // traced back to the clip.
    clip->m_registrationX = 15;
    auto item = MakeInstance(ElementKind::MovieClip, clip->m_id);
    item->m_libraryName = "Spinner";
    item->m_box.Edit().m_boundsMax = CPoint2D(20, 10);
    int32_t itemId = movie->AssignSymbolName(std::move(item));
    // Holds settings for the next placement: name and scale are meant to carry over, while the
    // position is set to a value that must not appear on the result.
    auto pending = std::make_unique<CInstance>();
    pending->SetInstanceName("spin1");
    pending->m_scaleX = 2;
    pending->m_positionX = 999; // not a placement setting
    movie->m_pendingInstance = std::move(pending);

    // An unknown item is refused and the pending instance is kept, since the successful placement
    // that follows still uses it.
    EXPECT_EQ(movie->PlaceItemInFirstFrame(ElementKind::MovieClip, 999), 0);
    ASSERT_EQ(movie->PlaceItemInFirstFrame(ElementKind::MovieClip, itemId), 1);
    const CInstance* placed = scene->m_layers.front()->GetFrame(1)->FirstInstance();
    ASSERT_NE(placed, nullptr);
    // The call was given the library item's id, but the placed instance refers to the clip which
    // that item shows.
    EXPECT_TRUE(placed->ShowsElement(ElementKind::MovieClip, clip->m_id));
    EXPECT_EQ(placed->m_libraryName, "Spinner");
    // The pending 999 was ignored in favour of 2000, while the origin of 15 is the clip's
    // registration point.
    EXPECT_EQ(placed->m_positionX, 2000.0);
    EXPECT_EQ(placed->m_originX, 15.0);
    EXPECT_EQ(placed->m_box->m_boundsMax.x, 20.0);
    EXPECT_EQ(placed->InstanceName(), "spin1");
    EXPECT_EQ(placed->m_scaleX, 2.0);
    EXPECT_GT(placed->m_instanceId, 0);
    // A successful placement uses up the pending instance, so its settings apply once.
    EXPECT_FALSE(movie->m_pendingInstance);

    // A shape has no library item and is placed by its own id. No shape 3 was added to this movie,
    // and the placement still succeeds.
    ASSERT_EQ(movie->PlaceItemInFirstFrame(ElementKind::Shape, 3), 1);
    // The first instance is now the shape, so a new placement goes ahead of those already in the
    // frame.
    placed = scene->m_layers.front()->GetFrame(1)->FirstInstance();
    EXPECT_TRUE(placed->ShowsShape());
    EXPECT_EQ(placed->m_libraryName, "");
    // With no clip to take a registration point from, the origin is 2000.
    EXPECT_EQ(placed->m_originX, 2000.0);
}
