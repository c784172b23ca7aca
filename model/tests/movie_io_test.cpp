/*
 * Checks that storing and loading a movie agree with each other. The usual method is to store a
 * movie, load the bytes and store the result again, so that equal bytes stand in for a comparison
 * field by field. One group of tests runs on a rich fixture movie whose bytes are taken once per
 * test, the other on a nearly bare movie. Old, damaged or odd bodies are made by storing a valid
 * movie, cutting the bytes at known offsets and splicing in handmade sections, so these tests
 * depend on the exact order of the sections and on four-byte integers. A refused load is expected
 * to throw quarnel::ArchiveError.
 */
#include "model/movie_model.h"

#include "model_test_util.h"
#include "movie_fixture.h"

#include <algorithm>
#include <random>

using movie_fixture::BuildFixtureMovie;
using movie_fixture::CheckMovieConsistency;
using movie_fixture::FixtureIds;
using movie_fixture::LoadMovie;
using movie_fixture::StoreMovie;

namespace {

// Lists the direct children alone, in stored order, without descending. A tree is therefore
// checked level by level, and a wrong sibling order fails the comparison too.
std::vector<std::string> FolderNames(const CLibraryFolder& parent) {
    std::vector<std::string> names;
    for (const auto& c : parent.GetChildren())
        names.push_back(c->m_name);
    return names;
}

// Builds raw body sections through the archive itself, so that the handmade integers have the same
// byte layout as those the model stores. Four bytes go in per value: Int32s({0}) is the four-byte
// count of an empty list.
Bytes Int32s(std::initializer_list<int32_t> values) {
    Bytes bytes;
    CArchive ar(CArchive::Mode::Store, bytes);
    for (int32_t v : values)
        ar.WriteInt32(v);
    // The archive writes into the local vector, so it is closed before that vector is returned.
    ar.Close();
    return bytes;
}

// Tells whether the needle occurs somewhere as one unbroken run. It says nothing of where, so a
// test that cares about the position has to compare offsets itself.
bool Contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Gives each test its own fixture movie together with the bytes it stored before the test touched
// it. Tests may change the fixture freely, while bytes stays the reference for the unchanged
// movie.
class MovieBodyTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        // The order matters: building the movie fills in ids, the library elements are added with
        // the help of those ids, and storing comes last so that bytes covers both.
        fixture = BuildFixtureMovie(&ids);
        movie_fixture::AddLibraryElements(*fixture, ids);
        bytes = StoreMovie(*fixture);
    }
    FixtureIds ids;
    std::unique_ptr<CMovieModel> fixture;
    Bytes bytes;
};

} // namespace

TEST_F(MovieBodyTest, TheFixtureStoresReloadsAndStoresAgainToTheSameBytes) {
    auto loaded = LoadMovie(bytes);
    // Equal bytes prove that what was stored survived the load. They can't show whether pointers
    // were set up properly, which is why the checks below look at the objects themselves.
    EXPECT_EQ(StoreMovie(*loaded), bytes);
    EXPECT_EQ(CheckMovieConsistency(*loaded), "");

    // What the loader rebuilds from ids and order: the folder tree, the lists, the edit path, the current
    // timeline and layer.
    EXPECT_EQ(FolderNames(loaded->m_folderRoot), (std::vector<std::string>{"A", "B"}));
    const auto& top = loaded->m_folderRoot.GetChildren();
    EXPECT_EQ(FolderNames(*top[0]), (std::vector<std::string>{"A1", "A2"}));
    EXPECT_EQ(FolderNames(*top[1]), (std::vector<std::string>{"B1"}));
    // Compares addresses: the parent link has to point at the folder object in the loaded tree,
    // not merely at one with the same id.
    EXPECT_EQ(top[1]->GetChildren()[0]->GetParent(), top[1].get());
    // This is an ASSERT because m_scenes[0] is read further down; going on with an empty list
    // would crash instead of reporting a failure.
    ASSERT_EQ(loaded->m_scenes.size(), 2u);
    EXPECT_EQ(loaded->m_movieClips.size(), 1u);
    EXPECT_EQ(loaded->m_graphics.size(), 1u);
    EXPECT_EQ(loaded->m_shapes.size(), 2u);
    EXPECT_EQ(loaded->m_libraryItems.size(), 2u);
    ASSERT_EQ(loaded->m_texts.size(), 1u);
    // The text may be split over several runs, so their characters are joined in order before the
    // comparison. The way the text is divided is not checked here.
    std::string characters;
    for (const auto& run : loaded->FindLibraryObject(ids.text)->m_runs)
        characters += run->GetCharacterText();
    EXPECT_EQ(characters, movie_fixture::kFixtureText);
    ASSERT_EQ(loaded->m_images.size(), 1u);
    const CBitmapElement* picture = loaded->FindImage(ids.picture);
    // Both the element and its image must exist before width and alpha are asked for, so the test
    // stops here if either is missing.
    ASSERT_TRUE(picture && picture->GetImage());
    EXPECT_EQ(picture->GetWidth(), 64);
    EXPECT_TRUE(picture->HasAlpha());
    ASSERT_EQ(loaded->m_sounds.size(), 1u);
    EXPECT_EQ(loaded->FindSound(ids.sound)->m_name, "Click");
    CTimeline* clip = loaded->FindTimelineOfKind(TimelineKind::MovieClip, ids.clip);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->m_layers.size(), 3u);
    // The path holds pointers, so this passes only if the stored ids were resolved to the loaded
    // movie's own scene and clip. Pointers into the fixture would fail.
    EXPECT_EQ(loaded->GetEditPath(), (std::vector<CTimeline*>{loaded->m_scenes[0].get(), clip}));
    EXPECT_EQ(loaded->GetCurrentTimelineRef(), clip);
    ASSERT_TRUE(clip->m_currentLayer);
    EXPECT_EQ(clip->m_currentLayer->m_name, "Pictures");
    EXPECT_FALSE(loaded->m_showTips);
    EXPECT_TRUE(loaded->GetSnapshots().empty());
}

TEST_F(MovieBodyTest, TheBodyKeepsItsPartsInTheirOrder) {
    // Folders breadth first: A, B, then A's children, then B's.
    Bytes folders;
    {
        // Rebuilds the folder section by hand: the count 5, then the five records one after
        // another. The inner block ends the archive's life before the bytes are searched for.
        CArchive ar(CArchive::Mode::Store, folders);
        ar.WriteInt32(5);
        for (const CLibraryFolder* f :
             {fixture->m_folderRoot.GetChildren()[0].get(), fixture->m_folderRoot.GetChildren()[1].get(),
              fixture->m_folderRoot.GetChildren()[0]->GetChildren()[0].get(),
              fixture->m_folderRoot.GetChildren()[0]->GetChildren()[1].get(),
              fixture->m_folderRoot.GetChildren()[1]->GetChildren()[0].get()})
            f->Clone()->Serialize(ar, 0);
        ar.Close();
    }
    EXPECT_TRUE(Contains(bytes, folders));
    // The edit path ends the body: two timelines, scene then clip, the clip current, then the options.
    Bytes tail = Int32s({2, ids.scene1, ids.clip, ids.clip});
    tail.insert(tail.end(), {1, 0, 1});
    // Compares the end of the body instead of searching for the tail, so a field added after the
    // options makes this fail.
    EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);
    // The current timeline id is stored a first time after the settings.
    EXPECT_TRUE(Contains(bytes, Int32s({ids.clip, fixture->m_timelineIdCounter, fixture->m_sceneCounter})));
}

// Makes the source differ from a fresh clone in the two flags, shows that the bytes then differ,
// and clears the flags in the source to show that nothing else was lost.
TEST_F(MovieBodyTest, ACloneStoresWhatItsSourceStoresButTheSessionState) {
    // The two things a clone leaves behind on purpose: the tool lock and the outlines' validity.
    fixture->m_lockCurrentTool = true;
    CInstance* placed = fixture->m_scenes[0]->m_layers.front()->GetFrame(1)->FirstInstance();
    placed->m_outlineValid = true;
    fixture->m_folderRoot.m_secondValue = 3; // stored with the root, so copied too
    Bytes source = StoreMovie(*fixture);
    auto copy = fixture->Clone();
    Bytes cloned = StoreMovie(*copy);
    // Proves that the flags reach the stored bytes at all. Without this the equality below would
    // also hold if neither flag were stored, and would say nothing about the clone.
    EXPECT_NE(cloned, source);
    fixture->m_lockCurrentTool = false;
    // Clears the flag set on this instance above; together with the tool lock it brings the source
    // to the state the clone starts in.
    placed->InvalidateContours();
    EXPECT_EQ(cloned, StoreMovie(*fixture));
    fixture->m_folderRoot.m_secondValue = 0;
    // With the last change undone the fixture must store its first bytes again, which shows that
    // neither cloning nor storing altered the source.
    EXPECT_EQ(StoreMovie(*fixture), bytes);
}

// What a movie imported from a SWF keeps of the file (a layer's depth and script order, a sound's export
// name, a shape's declared bounds, the file's fonts) is stored from schema 2 on, and comes back in a clone and a load; a body of an
// earlier schema has none of it and still loads as it did.
TEST_F(MovieBodyTest, WhatAnImportedMovieKeepsOfItsFileIsStoredFromSchemaTwo) {
    // Takes the schema as an argument so that the same movie can be written both in the current
    // layout and in that of schema 1.
    const auto store = [](CMovieModel& movie, int schema) {
        Bytes out;
        CArchive ar(CArchive::Mode::Store, out);
        movie.Serialize(ar, schema);
        ar.Close();
        return out;
    };
    CLayer& layer = *fixture->m_movieClips.front()->m_layers.front();
    layer.m_swfDepth = 7;
    layer.m_scriptsLast = true;
    fixture->m_sounds.front()->m_linkage.Set(CLinkage::Export, "drum", "", "", 1);
    // The order is xMin, xMax, yMin, yMax, as the checks below bear out: 210 comes back as xMax
    // and -20 as yMin. The four values differ, so swapped fields would show.
    fixture->m_shapes.front()->m_declaredBounds = DeclaredBounds{-10, 210, -20, 220};
    auto font = std::make_unique<CEmbeddedFont>();
    font->m_name = "Kept";
    font->m_style = 2;
    font->SetBody(48, {1, 2, 3});
    fixture->m_embeddedFonts.push_back(std::move(font));

    // Runs the same checks on a clone and on a loaded movie, since copying and serializing must
    // each carry the new fields. The pointers in the braced list are const and cannot be copied,
    // hence the reference.
    for (const auto& movie : {fixture->Clone(), LoadMovie(store(*fixture, kModelSchema), kModelSchema)}) {
        const CLayer& kept = *movie->m_movieClips.front()->m_layers.front();
        EXPECT_EQ(kept.m_swfDepth, 7);
        EXPECT_TRUE(kept.m_scriptsLast);
        EXPECT_EQ(movie->m_sounds.front()->m_linkage.m_identifier, "drum");
        EXPECT_EQ(movie->m_shapes.front()->m_declaredBounds.xMax, 210);
        EXPECT_EQ(movie->m_shapes.front()->m_declaredBounds.yMin, -20);
        // The name is matched without regard to case but the style has to be equal: "KEPT" with
        // style 2 finds the font, while "Kept" with style 0, further down, finds nothing.
        const CEmbeddedFont* found = movie->FindEmbeddedFont("KEPT", 2);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->TagCode(), 48);
        EXPECT_EQ(found->Body(), (Bytes{1, 2, 3}));
        EXPECT_EQ(movie->FindEmbeddedFont("Kept", 0), nullptr);
        EXPECT_EQ(store(*movie, kModelSchema), store(*fixture, kModelSchema));
    }
    // Schema 1 stores the body it always did; loaded, it keeps nothing of the file.
    const Bytes older = store(*fixture, 1);
    auto loaded = LoadMovie(older, 1);
    EXPECT_EQ(loaded->m_movieClips.front()->m_layers.front()->m_swfDepth, 0);
    EXPECT_FALSE(loaded->m_movieClips.front()->m_layers.front()->m_scriptsLast);
    EXPECT_EQ(loaded->m_sounds.front()->m_linkage.m_type, CLinkage::None);
    EXPECT_TRUE(loaded->m_shapes.front()->m_declaredBounds.StoresDefaults());
    EXPECT_TRUE(loaded->m_embeddedFonts.empty());
    // A second store at schema 1 gives the same bytes, so the defaults filled in by the load do
    // not leak into the older layout.
    EXPECT_EQ(store(*loaded, 1), older);
}

// Tries prefixes of 0, 10, 20 and so on bytes, always short of the full length. Because the
// options end the body, even a prefix that lacks just a few bytes has to fail.
TEST_F(MovieBodyTest, ABodyCutShortFailsAndLeavesNoMovie) {
    for (size_t cut = 0; cut < bytes.size(); cut += 10) {
        SCOPED_TRACE(cut);
        Bytes part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        std::unique_ptr<CMovieModel> loaded;
        try {
            loaded = LoadMovie(part);
            ADD_FAILURE() << "loaded a body cut at " << cut;
        } catch (const quarnel::ArchiveError& e) {
            // The cause matters as much as the failure: a short body must be reported as ended too
            // early, not as some other kind of damage.
            EXPECT_EQ(e.GetCause(), quarnel::ArchiveError::EndOfFile);
        }
        // When the load throws, the assignment never takes place and the pointer stays null.
        EXPECT_FALSE(loaded);
    }
}

// Damages the body at random and accepts two outcomes: an ArchiveError, or a movie that passes the
// consistency check. Another type of exception is not caught here and fails the test.
TEST_F(MovieBodyTest, FlippedBytesLoadAConsistentMovieOrFail) {
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // can be repeated from the round number in the trace.
    std::mt19937 random(20240611);
    int loadedCount = 0, failedCount = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes damaged = bytes;
        // Gives one to four flips by turns, so round 6 flips 1 + 6 % 4 = 3 bits. Two flips may hit
        // the same bit and cancel out, which does no harm because an undamaged body must load as
        // well.
        for (int flips = 1 + round % 4; flips > 0; --flips)
            damaged[random() % damaged.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        std::unique_ptr<CMovieModel> loaded;
        try {
            loaded = LoadMovie(damaged);
        } catch (const quarnel::ArchiveError&) {
            ++failedCount;
            continue;
        }
        ++loadedCount;
        SCOPED_TRACE(round);
        ASSERT_EQ(CheckMovieConsistency(*loaded), "");
        Bytes again = StoreMovie(*loaded);
        // The result is compared with its own first store, not with the damaged bytes, because the
        // loader may drop or replace bad values. After that one repair, storing and loading must
        // change nothing more.
        ASSERT_EQ(StoreMovie(*LoadMovie(again)), again);
    }
    // Both counts must be above zero; otherwise the loop would have exercised just one of the two
    // outcomes.
    EXPECT_GT(loadedCount, 0);
    EXPECT_GT(failedCount, 0);
}

TEST_F(MovieTest, ANewMovieWithOneSceneComesBackAsItWas) {
    CTimeline* scene = AddScene();
    Bytes stored = StoreMovie(*movie);
    auto loaded = LoadMovie(stored);
    EXPECT_EQ(loaded->m_stageWidth, 400);
    EXPECT_EQ(loaded->m_frameRate, 12.0f);
    ASSERT_EQ(loaded->m_scenes.size(), 1u);
    EXPECT_TRUE(loaded->m_libraryItems.empty() && loaded->m_shapes.empty());
    ASSERT_EQ(loaded->m_fillStyles.GetStyles().size(), 1u);
    EXPECT_EQ(loaded->m_fillStyles.GetFillStyle(1)->m_colour, 0x64FF0000u);
    EXPECT_EQ(loaded->GetEditPath(), (std::vector<CTimeline*>{loaded->m_scenes[0].get()}));
    EXPECT_EQ(loaded->GetCurrentTimelineRef(), loaded->m_scenes[0].get());
    EXPECT_EQ(loaded->m_currentTimelineId, scene->m_id);
    EXPECT_EQ(StoreMovie(*loaded), stored);

    // Loading replaces whatever the movie held.
    CArchive ar(std::span<const uint8_t>(stored.data(), stored.size()));
    // Adds a second scene first, so that the single scene found after the load shows the lists
    // were replaced, not appended to.
    movie->CreateScene("");
    movie->Serialize(ar, 0);
    EXPECT_EQ(movie->m_scenes.size(), 1u);
}

TEST_F(MovieTest, OlderFilesWithoutEditPathOrTimelineOptions) {
    // Two layerless scenes written as the older formats keep them: without the timeline options and, unless
    // the schema is 2 or 3, without the movie's edit path and each timeline's editing state (current layer,
    // current frame, selection: 12 bytes).
    movie->CreateScene("One");
    // Creating a scene makes it current, so the stored edit path is the one entry "Two" with "Two"
    // as current timeline. That is what the cases with a stored path expect back.
    CTimeline* two = movie->CreateScene("Two");
    for (auto& s : movie->m_scenes) {
        s->m_layers.clear();
        // The layers were just destroyed, so the pointer to the current one must be cleared before
        // the scene is stored.
        s->m_currentLayer = nullptr;
    }
    // Switched off on purpose: the old bodies carry no options, so finding them on after the load
    // shows that defaults were applied.
    movie->m_showTips = movie->m_showAllElements = false;
    Bytes full = StoreMovie(*movie);
    Bytes scene = StoreBytes(*movie->m_scenes[0]);
    Bytes sceneTwo = StoreBytes(*two);
    // Finds scene one by its own stored bytes. If it were absent, the offset would equal the size
    // of the body, which is what the next check rules out.
    auto at = std::search(full.begin(), full.end(), scene.begin(), scene.end()) - full.begin();
    ASSERT_LT(static_cast<size_t>(at), full.size());
    // body = head, scene one, scene two, rest, path (count 1, id, current id), three options.
    Bytes head(full.begin(), full.begin() + at);
    // The last 15 bytes are the path's three integers (12) and the three option bytes. Whatever
    // lies between the scenes and those is kept as it is.
    Bytes rest(full.begin() + at + static_cast<long>(scene.size() + sceneTwo.size()), full.end() - 15);
    Bytes path(full.end() - 15, full.end() - 3);
    // Puts an old body together from the pieces. Without the path, 12 bytes also come off the end
    // of each scene, where the editing state lies; the three options are left out either way.
    auto oldBody = [&](bool withPath) {
        const long state = withPath ? 0 : 12;
        Bytes body = head;
        body.insert(body.end(), scene.begin(), scene.end() - state);
        body.insert(body.end(), sceneTwo.begin(), sceneTwo.end() - state);
        body.insert(body.end(), rest.begin(), rest.end());
        if (withPath)
            body.insert(body.end(), path.begin(), path.end());
        return body;
    };
    struct Case {
        int schema;
        bool pathStored;
        int currentScene; // index of the scene that comes back current
    };
    // Where the path is stored, its current timeline "Two" (index 1) comes back. Where it is not,
    // the loader falls back to the first scene.
    for (const Case c : {Case{0, false, 0}, Case{1, false, 0}, Case{2, true, 1}, Case{3, true, 1}}) {
        SCOPED_TRACE(c.schema);
        // Lives to the end of the loop body, so it covers the load, and is made afresh for each
        // case.
        OldFormatScope old;
        Bytes body = oldBody(c.pathStored);
        CArchive ar(std::span<const uint8_t>(body.data(), body.size()));
        auto loaded = LoadMovieModel(ar, c.schema);
        // The loader must use up the body exactly. Bytes left over would mean that it skipped a
        // field this schema stores.
        EXPECT_TRUE(ar.AtEnd());
        CTimeline* current = loaded->m_scenes[static_cast<size_t>(c.currentScene)].get();
        EXPECT_EQ(loaded->GetCurrentTimelineRef(), current);
        EXPECT_EQ(loaded->m_currentTimelineId, current->m_id);
        EXPECT_EQ(loaded->GetEditPath(), (std::vector<CTimeline*>{current}));
        EXPECT_TRUE(loaded->m_showTips && loaded->m_showAllElements && loaded->m_showEffectAndSoundNames);
    }
}

TEST_F(MovieTest, DamagedPathsAndCountsLoadWithoutFailing) {
    CTimeline* one = AddScene();
    CTimeline* two = AddScene();
    Bytes stored = StoreMovie(*movie);
    // Drops the path with its single entry (12 bytes) and the three options; each case then adds
    // its own path and fresh options.
    Bytes front(stored.begin(), stored.end() - 15);
    struct Case {
        const char* what;
        Bytes path; // count, ids, current id
        std::vector<int32_t> expectedPath;
        int32_t current; // 0: none
    };
    // In the second case the count 4 covers 99, one, one and two, and the fifth number is the
    // current id. The unknown 99 and the repeated scene are dropped, which leaves one and two.
    // With count -3 no ids are read, so the next number is taken as the current id.
    const Case cases[] = {
        {"empty path", Int32s({0, two->m_id}), {}, two->m_id},
        {"unknown and repeated ids",
         Int32s({4, 99, one->m_id, one->m_id, two->m_id, two->m_id}),
         {one->m_id, two->m_id},
         two->m_id},
        {"negative count", Int32s({-3, one->m_id}), {}, one->m_id},
        {"unknown current timeline", Int32s({1, one->m_id, 42}), {one->m_id}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes body = front;
        body.insert(body.end(), c.path.begin(), c.path.end());
        body.insert(body.end(), {1, 1, 1});
        auto loaded = LoadMovie(body);
        std::vector<int32_t> path;
        for (const CTimeline* t : loaded->GetEditPath())
            path.push_back(t->m_id);
        EXPECT_EQ(path, c.expectedPath);
        const CTimeline* current = loaded->GetCurrentTimelineRef();
        // A missing current timeline is turned into 0, which no scene here has as its id, so that
        // null and ids fit in one comparison.
        EXPECT_EQ(current ? current->m_id : 0, c.current);
        EXPECT_EQ(CheckMovieConsistency(*loaded), "");
    }
}

TEST_F(MovieTest, FoldersAreRelinkedByTheParentTheyName) {
    // Records (id, parent id) in reading order; the tree read, as each folder's parent's id (0 the root).
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> records;
        std::vector<int32_t> parents; // per record; -1: the load fails
    };
    // In the second case both 1 and 2 name the absent 9 and still end up at the top. In the third,
    // once folder 2 has received a child, a record naming the earlier folder 1 is refused, because
    // breadth-first order never goes back.
    const Case cases[] = {
        {"breadth first", {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}, {0, 0, 1, 1, 2}},
        {"first folder always at the top", {{1, 9}, {2, 9}, {3, 2}}, {0, 0, 2}},
        {"a parent passed over takes no more children", {{1, 0}, {2, 0}, {3, 2}, {4, 1}}, {-1}},
        {"a parent never read", {{1, 0}, {2, 7}}, {-1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMovieModel source;
        source.m_folderRoot.m_name = "ROOT"; // marks where the folder section starts
        Bytes stored = StoreMovie(source);
        // The root's record followed by a zero count is the pattern searched for. It matches
        // because the source movie has no folders.
        Bytes rootAndCount = StoreBytes(source.m_folderRoot);
        Bytes zero = Int32s({0});
        rootAndCount.insert(rootAndCount.end(), zero.begin(), zero.end());
        auto at = std::search(stored.begin(), stored.end(), rootAndCount.begin(), rootAndCount.end());
        ASSERT_NE(at, stored.end());
        Bytes records = Int32s({static_cast<int32_t>(c.records.size())});
        for (auto [id, parent] : c.records) {
            CLibraryFolder folder("F" + std::to_string(id), id);
            // The record is stored outside a tree, so the parent id written is the one set here,
            // even when no such folder exists.
            folder.m_parentId = parent;
            Bytes one = StoreBytes(folder);
            records.insert(records.end(), one.begin(), one.end());
        }
        // Keeps everything up to and including the root's record; the subtracted 4 is the old zero
        // count. The new count and records come next, followed by what stood after the old count.
        Bytes body(stored.begin(), at + static_cast<long>(rootAndCount.size() - 4));
        body.insert(body.end(), records.begin(), records.end());
        body.insert(body.end(), at + static_cast<long>(rootAndCount.size()), stored.end());
        if (c.parents == std::vector<int32_t>{-1}) {
            EXPECT_THROW(LoadMovie(body), quarnel::ArchiveError);
            continue;
        }
        auto loaded = LoadMovie(body);
        std::vector<int32_t> parents;
        // Collects parent ids in walking order. For the first case the walk visits 1, 3, 4, 2, 5
        // and gives 0, 1, 1, 0, 2, which sorts to the expected 0, 0, 1, 1, 2.
        for (const CLibraryFolder* f = loaded->NextFolderNode(nullptr); f; f = loaded->NextFolderNode(f))
            parents.push_back(f->GetParent() == &loaded->m_folderRoot ? 0 : f->GetParent()->m_id);
        std::vector<int32_t> expected = c.parents;
        // NextFolderNode walks depth first; compare as sets of (folder, parent).
        std::sort(parents.begin(), parents.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(parents, expected);
        EXPECT_EQ(CheckMovieConsistency(*loaded), "");
        Bytes again = StoreMovie(*loaded);
        EXPECT_EQ(StoreMovie(*LoadMovie(again)), again);
    }
}

// A chain of folders each inside the one before, as records (the file a crafted project would hold):
// loaded up to kMaxFolderNesting deep, refused beyond with a message naming the outermost folder, also
// for a chain far deeper than a stack could walk.
TEST_F(MovieTest, FolderChainsDeeperThanTheLimitAreRefused) {
    CMovieModel source;
    source.m_folderRoot.m_name = "ROOT";
    const Bytes stored = StoreMovie(source);
    Bytes rootAndCount = StoreBytes(source.m_folderRoot);
    const Bytes zero = Int32s({0});
    rootAndCount.insert(rootAndCount.end(), zero.begin(), zero.end());
    const auto at = std::search(stored.begin(), stored.end(), rootAndCount.begin(), rootAndCount.end());
    ASSERT_NE(at, stored.end());
    // Folder 1 names the root (0) and each later one names the id before it, so a chain of depth n
    // has n records, each one level deeper than the last.
    const auto chain = [&](int32_t depth) {
        Bytes body(stored.begin(), at + static_cast<long>(rootAndCount.size() - 4));
        const Bytes count = Int32s({depth});
        body.insert(body.end(), count.begin(), count.end());
        for (int32_t id = 1; id <= depth; ++id) {
            CLibraryFolder folder("F" + std::to_string(id), id);
            folder.m_parentId = id - 1;
            const Bytes one = StoreBytes(folder);
            body.insert(body.end(), one.begin(), one.end());
        }
        body.insert(body.end(), at + static_cast<long>(rootAndCount.size()), stored.end());
        return body;
    };
    const auto loaded = LoadMovie(chain(int32_t(kMaxFolderNesting)));
    const CLibraryFolder* deepest = &loaded->m_folderRoot;
    while (!deepest->GetChildren().empty())
        deepest = deepest->GetChildren().front().get();
    // The root counts as depth 0, so the last folder of a full chain lies at the limit itself.
    // Height counts the folder it is asked of, so the outermost one gives the same number.
    EXPECT_EQ(deepest->Depth(), kMaxFolderNesting);
    EXPECT_EQ(loaded->m_folderRoot.GetChildren().front()->Height(), kMaxFolderNesting);
    // Tries the first depth past the limit and one far beyond it, where work that recursed once
    // per level could exhaust the stack.
    for (int32_t depth : {int32_t(kMaxFolderNesting) + 1, 100000}) {
        try {
            LoadMovie(chain(depth));
            ADD_FAILURE() << depth << " deep was loaded";
        } catch (const quarnel::ArchiveError& e) {
            // The limit is spelled out as 256 in this text, so a change to kMaxFolderNesting needs
            // a change here too.
            EXPECT_EQ(std::string(e.what()),
                      "archive error: The library folder \"F1\" holds folders nested more than 256 deep.");
        }
    }
}

TEST_F(MovieTest, AFolderMovesNowhereItsChainWouldNestTooDeeply) {
    CLibraryFolder* deepest = &movie->m_folderRoot;
    // Builds a chain one short of the limit, 255 folders. A null parent means the root, and the
    // folder just added is the last child.
    for (size_t k = 1; k < kMaxFolderNesting; ++k) {
        movie->AddFolder(movie->NewFolder(), deepest == &movie->m_folderRoot ? nullptr : deepest);
        deepest = deepest->GetChildren().back().get();
    }
    auto pair = movie->NewFolder();
    CLibraryFolder* outer = pair.get();
    movie->AddFolder(std::move(pair));
    movie->AddFolder(movie->NewFolder(), outer);
    auto single = movie->NewFolder();
    CLibraryFolder* alone = single.get();
    movie->AddFolder(std::move(single));

    // The moved folder brings its child along, so the chain would be 257 deep; the move is refused
    // and the folder stays at the root. The single folder below reaches exactly 256 and may go.
    movie->MoveFolder(outer, deepest); // 255 + 2 levels
    EXPECT_EQ(outer->GetParent(), &movie->m_folderRoot);
    movie->MoveFolder(alone, deepest); // 255 + 1
    EXPECT_EQ(alone->GetParent(), deepest);
    EXPECT_EQ(alone->Depth(), kMaxFolderNesting);
}

TEST_F(MovieTest, FoldersAreStoredUnderTheParentThatHoldsThem) {
    // A caller that files a folder without setting its parent id still gets the tree back.
    auto a = movie->NewFolder();
    // Taken before the move, because the unique_ptr is empty afterwards while the folder lives on
    // in the tree.
    CLibraryFolder* pa = a.get();
    movie->AddFolder(std::move(a));
    movie->AddFolder(movie->NewFolder());
    movie->AddFolder(movie->NewFolder(), pa); // parent id left 0
    auto loaded = LoadMovie(StoreMovie(*movie));
    ASSERT_EQ(loaded->m_folderRoot.GetChildren().size(), 2u);
    EXPECT_EQ(loaded->m_folderRoot.GetChildren()[0]->GetChildren().size(), 1u);
    // The id written comes from the folder's place in the tree. Had the stale 0 been stored, the
    // third folder would have loaded at the root, giving three there instead of two.
    EXPECT_EQ(loaded->m_folderRoot.GetChildren()[0]->GetChildren()[0]->m_parentId, pa->m_id);
}
