// Content replacement without its windows: the subject's shapes, texts and sounds collected through nested
// symbols (a symbol nesting itself too), the live changes of the pages, Cancel returning the movie byte for
// byte, OK committing one undo step, and Replace Symbol's offered items and re-pointing.
#include "editor/library/content_replacement.h"
#include "editor/library/replace_symbol_pane.h"
#include "editor/library/tests/content_fixture.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"

#include <gtest/gtest.h>

namespace {

// Runs ContentReplacementSession directly on a ContentFixture movie, without a dialog.
// Constructing a session collects the lists from the current selection, and its calls then change
// the movie live. ReplaceShape is followed by ApplyShapeReplaced on the lists, which keeps them in
// step with the movie. Revert or Commit ends the session, and the tests compare the stored bytes,
// library items and recorded undo steps with what that ending promises. The last test covers the
// functions behind Replace Symbol, which need no session.
class ContentReplacementTest : public ::testing::Test {
protected:
    // Has to come before the fixture, which writes its sounds and its component into this folder
    // while it is constructed.
    TempFolderForTest folder;
    ContentFixture f{folder.Path()};
    RecordingUndoHistory history;
    quarnel::RecordingMessageSink messages;

    // The values come out in the order of their ids, as the map sorts by key, so the expected
    // lists in the tests depend on the order in which the fixture creates its items.
    std::vector<std::string> Values(const std::map<int32_t, std::string>& names) {
        std::vector<std::string> out;
        for (const auto& entry : names)
            out.push_back(entry.second);
        return out;
    }
    // A Replace Sound with a fresh WAV file of the fixture's tone.
    std::string WavFile(const std::string& name) {
        // The file name matters as well as the content: after a replacement the sound list shows
        // the new file's name.
        const std::filesystem::path from = folder.Path() / "tone.wav";
        const std::filesystem::path to = folder.Path() / name;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return to.string();
    }
    // Runs the import's work on its thread without a window. The thread is joined before the
    // result is returned, so the work is over by the time the caller goes on with the job.
    static ProgressJobRunner Headless() {
        return [](int, CProgressJob& job, quarnel::JobThread::Work work) {
            CHeadlessProgress user;
            quarnel::JobThread thread(job, std::move(work));
            const bool ok = user.Run(job);
            thread.Join();
            return ok;
        };
    }
    // An Edit Shape that gives the shape a new fill style, as the stroke and fill pane does.
    int32_t EditFill(int32_t shapeId, uint32_t rgb) {
        // Writes straight to the movie without telling the session, which therefore has to find
        // the change itself on Revert or Commit. The moved fill centre makes sure that more than
        // the style id has to be restored.
        const int32_t fill = f.fixture.SolidFill(rgb);
        CShapeElement* shape = f.M().FindShape(shapeId);
        shape->m_fillStyleId = fill;
        shape->m_fill.m_fillCentre = CPoint2D(3, 4);
        return fill;
    }
    // Sets weight, italics and alignment besides the wording, so that a test can read them back
    // from the text's runs.
    static EditTextResult Edit(const std::string& text, int32_t colour) {
        EditTextResult edit;
        edit.text = text;
        edit.fontName = "DejaVu Sans";
        edit.size = 14;
        edit.colour = colour;
        edit.weight = 700;
        edit.italic = true;
        edit.alignment = 2;
        return edit;
    }
};

TEST_F(ContentReplacementTest, TheListsHoldTheNestedContentOnceAndRenameTheShapes) {
    // The name depends on the shape's id alone, so it can be worked out before the session gives
    // it to the shape.
    const std::string squareName = ContentSymbolName(f.square);
    // The constructor does the collecting and the renaming; the checks below look at its result
    // without any further call.
    ContentReplacementSession session;
    const ContentLists& lists = session.m_lists;
    EXPECT_EQ(Values(lists.m_shapeNames), std::vector<std::string>{squareName}) << "used twice, listed once";
    EXPECT_EQ(*f.M().FindShape(f.square)->m_name, squareName);
    EXPECT_EQ(*f.M().FindShape(f.outsideSquare)->m_name, "") << "a shape outside the subject keeps its name";
    EXPECT_EQ(Values(lists.m_textNames), std::vector<std::string>{ContentSymbolName(f.text)});
    ASSERT_EQ(lists.m_textUses.size(), 1u) << "only the use on frame 1";
    EXPECT_EQ(lists.m_textUses.begin()->second->m_frameNumber, 1);
    EXPECT_EQ(Values(lists.m_soundNames), (std::vector<std::string>{"tone.wav", "other.wav"}));
    EXPECT_EQ(lists.m_initialSoundIds, (std::vector<int32_t>{f.sound, f.otherSound}));
    // Maps the shape's id to its fill style's id. The outside square uses red too but has no
    // entry, since it is not part of the subject.
    EXPECT_EQ(lists.m_initialFillIds, (StyleIdMap{{f.square, f.red}}));
    EXPECT_EQ(lists.m_shownTextCount, 1);
    EXPECT_EQ(lists.m_shownSoundCount, 2);

    // A selected shape instance has nothing to list.
    f.Select(f.outsideLayer, f.outsideLayer->GetFrame(1)->FirstInstance());
    ContentReplacementSession shapeSelected;
    EXPECT_TRUE(shapeSelected.m_lists.m_shapeNames.empty());
    EXPECT_TRUE(shapeSelected.m_lists.m_soundNames.empty());
    EXPECT_TRUE(shapeSelected.m_lists.m_textNames.empty());
}

TEST_F(ContentReplacementTest, ASymbolThatContainsItselfIsWalkedOnce) {
    // A damaged project: the subject shows itself on its second layer.
    CLayer* loop = f.fixture.AddLayer(f.subject);
    // Two loops: the subject shows itself directly, and it also comes back through "Nested". A
    // guard that compared a symbol with its direct parent alone would miss the second one.
    f.fixture.Place(f.subject, loop->GetFrame(1), ElementKind::MovieClip, f.subject->m_id, 0, 0);
    f.fixture.Place(f.nested, f.nested->m_layers[0]->GetFrame(1), ElementKind::MovieClip, f.subject->m_id, 0, 0);
    ContentReplacementSession session;
    EXPECT_EQ(session.m_lists.m_shapeNames.size(), 1u);
    EXPECT_EQ(session.m_lists.m_textUses.size(), 1u);
    // Counted by going over the two timelines directly, without following nested symbols, so the
    // loops cannot distort the expected number.
    const size_t uses = f.UsesOf(f.square);
    session.ReplaceInSelectedSymbol(f.square, f.outsideSquare, ElementKind::Shape);
    EXPECT_EQ(session.m_replacements.size(), uses) << "each use of the square once, though the walk loops";
    // Nothing is checked after these two calls and Revert: the point is that each of them returns,
    // where an unguarded walk would recurse without end.
    InvalidateChangedUses(f.M(), f.subject, {f.text});
    ClearSoundUses(f.subject, f.sound, nullptr);
    session.Revert();
}

TEST_F(ContentReplacementTest, CancelAfterEveryKindOfChangeLeavesTheMovieAsListed) {
    ContentReplacementSession session;
    // Taken after the session is constructed, because that already renames the shapes. This is the
    // state that Cancel returns to.
    const Bytes listed = f.Stored();

    // The fill is edited before the square is replaced, so Revert has to bring back both the
    // square and its earlier red fill.
    EditFill(f.square, 0x0000FF);
    const size_t uses = f.UsesOf(f.square);
    int32_t kind = 0, id = 0;
    ASSERT_TRUE(session.ReplaceShape(f.square, f.component, kind, id));
    EXPECT_EQ(kind, ElementKind::Shape);
    ASSERT_TRUE(session.m_lists.ApplyShapeReplaced(f.M(), f.square, id, kind));
    EXPECT_EQ(session.m_replacements.size(), uses) << "every use, span copies and the nested clip's too";
    // The subject's layer shows the square on frames 1 to 3, and "Nested" shows it on frame 1,
    // which makes at least 3 + 1 = 4.
    EXPECT_GE(uses, 4u);
    EXPECT_TRUE(session.EditText(f.text, Edit("Changed", 0x0000FF)));
    // Two edits of one text, and below two files for one sound: Revert must go back to the state
    // before the first change, not to the one in between.
    EXPECT_TRUE(session.EditText(f.text, Edit("Again", 0x00FF00)));
    ASSERT_NE(session.ReplaceSound(f.sound, WavFile("first.wav"), Headless()), nullptr);
    ASSERT_NE(session.ReplaceSound(f.sound, WavFile("second.wav"), Headless()), nullptr);
    EXPECT_EQ(session.m_lists.m_soundNames[f.sound], "second.wav");
    EXPECT_TRUE(session.RemoveSound(f.otherSound));
    // Without this the comparison after Revert would also pass if none of the calls had changed
    // anything.
    EXPECT_NE(f.Stored(), listed);

    session.Revert();
    // Compares the whole stored movie, so a leftover style, sound or name would show up as well.
    EXPECT_EQ(f.Stored(), listed);
    EXPECT_TRUE(history.m_steps.empty()) << "Cancel records no step";
    EXPECT_TRUE(session.m_keptTexts.empty());
    EXPECT_TRUE(session.m_keptSounds.empty());
}

TEST_F(ContentReplacementTest, OkRecordsOneStepAndDropsOnlyUnusedInitialStyles) {
    {
        ContentReplacementSession unchanged;
        unchanged.Commit();
    }
    EXPECT_EQ(history.m_steps, std::vector<int>{ContentReplacementStrings::kCommitStep}) << "even unchanged";

    // Cleared so that the next comparison counts the second session's step alone.
    history.m_steps.clear();
    ContentReplacementSession session;
    // The session has already noted red as the square's initial fill, so on OK red is a candidate
    // for removal, and its use by the outside square is what saves it.
    const int32_t blue = EditFill(f.square, 0x0000FF);
    session.Commit();
    EXPECT_EQ(history.m_steps, std::vector<int>{ContentReplacementStrings::kCommitStep});
    EXPECT_NE(f.M().m_fillStyles.GetFillStyle(f.red), nullptr) << "the square outside still uses red";
    EXPECT_NE(f.M().m_fillStyles.GetFillStyle(blue), nullptr);

    // Without the outside square, a replaced square's red goes with it on OK.
    f.outsideLayer->GetFrame(1)->m_instances.clear();
    f.M().RemoveShape(f.outsideSquare);
    // The square is blue by now, so for this session blue is the initial style, and after the
    // replacement no shape uses it.
    ContentReplacementSession replacing;
    int32_t kind = 0, id = 0;
    ASSERT_TRUE(replacing.ReplaceShape(f.square, f.component, kind, id));
    replacing.m_lists.ApplyShapeReplaced(f.M(), f.square, id, kind);
    replacing.Commit();
    EXPECT_EQ(f.M().FindShape(f.square), nullptr);
    EXPECT_EQ(f.M().m_fillStyles.GetFillStyle(blue), nullptr) << "the replaced square's style went with it";
    EXPECT_NE(f.M().FindShape(id), nullptr);
}

// Replaces the square twice in a row. The shape in the middle came into the movie during the
// session, so Cancel has no need of it.
TEST_F(ContentReplacementTest, ReplacingAReplacementDeletesItAtOnceWithoutARecord) {
    ContentReplacementSession session;
    int32_t kind = 0, first = 0, second = 0;
    ASSERT_TRUE(session.ReplaceShape(f.square, f.component, kind, first));
    session.m_lists.ApplyShapeReplaced(f.M(), f.square, first, kind);
    const size_t records = session.m_replacements.size();
    ASSERT_TRUE(session.ReplaceShape(first, f.component, kind, second));
    session.m_lists.ApplyShapeReplaced(f.M(), first, second, kind);
    // The count stays as it was after the first replacement: the records lead back to the initial
    // square, and the second replacement adds none.
    EXPECT_EQ(session.m_replacements.size(), records);
    EXPECT_EQ(f.M().FindShape(first), nullptr);
    EXPECT_NE(f.M().FindShape(second), nullptr);
    EXPECT_NE(f.M().FindShape(f.square), nullptr) << "the initial square waits for OK";
}

TEST_F(ContentReplacementTest, SoundsKeepTheirIdAndRemovalSparesFramesOutsideTheSubject) {
    ContentReplacementSession session;
    CSoundElement* replaced = session.ReplaceSound(f.sound, WavFile("beat.wav"), Headless());
    ASSERT_NE(replaced, nullptr);
    // The new sound takes over the old id, so the frames that play it need no change, as the loop
    // below confirms.
    EXPECT_EQ(replaced->m_id, f.sound);
    EXPECT_EQ(f.M().FindSound(f.sound), replaced);
    CLayer* sounds = f.subjectSounds;
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(sounds->GetFrame(n)->m_sound.m_soundId, f.sound) << n;

    // Removing a sound: every frame of the subject, keyframe or not; the library sound stays while a frame
    // outside plays it.
    EXPECT_TRUE(session.RemoveSound(f.sound));
    // Frame 2 is no keyframe but carries the sound id itself, so clearing the keyframes 1 and 3
    // would not be enough.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(sounds->GetFrame(n)->m_sound.m_soundId, 0) << n;
    EXPECT_EQ(f.M().FindSound(f.sound), nullptr) << "no other frame played it";
    EXPECT_TRUE(session.RemoveSound(f.otherSound));
    // The removal reaches into the nested clip, while the scene's own frame keeps the sound and
    // with it the library entry.
    EXPECT_EQ(f.nested->m_layers[0]->GetFrame(1)->m_sound.m_soundId, 0);
    EXPECT_EQ(f.outsideFrame->m_sound.m_soundId, f.otherSound);
    EXPECT_NE(f.M().FindSound(f.otherSound), nullptr);
    EXPECT_TRUE(session.m_lists.m_soundNames.empty());
    EXPECT_FALSE(session.RemoveSound(f.otherSound)) << "no longer listed";

    // A wrong or missing file replaces nothing.
    ContentReplacementSession again;
    EXPECT_EQ(again.ReplaceSound(f.otherSound, (folder.Path() / "missing.wav").string(), Headless()), nullptr);
    // Here the file is good and the id is at fault: no sound has it.
    EXPECT_EQ(again.ReplaceSound(9999, WavFile("x.wav"), Headless()), nullptr);
}

TEST_F(ContentReplacementTest, ATextIsClonedOnceAndItsBoxGrowsToTheLastRun) {
    ContentReplacementSession session;
    CTextElement* text = f.M().FindLibraryObject(f.text);
    // The box may grow downwards only, so its width is measured before the first edit.
    const int32_t width = text->m_right - text->m_left;
    ASSERT_TRUE(session.EditText(f.text, Edit("Changed\rsecond line", 0x0000FF)));
    // The address is kept to tell the same clone from an equal copy: a second clone would already
    // hold the first edit, and Cancel would return to that.
    const CTextElement* kept = session.m_keptTexts.at(f.text).get();
    EXPECT_TRUE(session.EditText(f.text, Edit("A much longer wording that has to wrap", 0x00FF00)));
    EXPECT_EQ(session.m_keptTexts.at(f.text).get(), kept) << "the clone from before the first edit stays";
    // Looked up again after the edits instead of trusting the earlier pointer.
    text = f.M().FindLibraryObject(f.text);
    EXPECT_EQ(text->m_right - text->m_left, width);
    EXPECT_GE(text->m_bottom, int32_t(text->m_runs.back()->m_y + text->m_runs.back()->m_lineHeight));
    // The fixture creates this text 60 wide and 16 high. The long wording does not fit into one
    // line of that width, so the box must end up higher than 16.
    EXPECT_GT(text->m_bottom - text->m_top, 16) << "grown to the wrapped last line";
    EXPECT_EQ(text->m_runs.front()->m_fontWeight, 700);
    EXPECT_EQ(text->m_runs.front()->m_colour, 0x00FF00);
    EXPECT_EQ(text->m_runs.front()->m_alignment, 2);

    // A new session has no clone of this text yet, so this edit counts as its first.
    ContentReplacementSession first;
    EXPECT_TRUE(first.EditText(f.text, Edit("Changed\rsecond line", 0)));
    std::string wording;
    for (const auto& run : f.M().FindLibraryObject(f.text)->m_runs)
        wording += run->GetCharacterText();
    EXPECT_EQ(wording, "Changed") << "only the text before the first carriage return";
    first.Commit();
    EXPECT_TRUE(first.m_keptTexts.empty());
}

TEST_F(ContentReplacementTest, ContainsIdLooksAtTheValuesOnly) {
    // The keys are 1 and 2, the values 5 and 7. So 7 is found, while 2, which occurs as a key
    // alone, is not; an empty map holds nothing, not even 0.
    const StyleIdMap map{{1, 5}, {2, 7}};
    EXPECT_TRUE(ContainsId(map, 7));
    EXPECT_FALSE(ContainsId(map, 2));
    EXPECT_FALSE(ContainsId({}, 0));
}

// Replace Symbol.
TEST_F(ContentReplacementTest, ReplaceSymbolLeavesOutWhatWouldNestAndRepointsEveryInstance) {
    // Two instances of "Nested" inside the subject: the items offered for them leave out "Nested" itself
    // and "Subject", which holds them.
    CLayer* layer = f.subjectShapes;
    // A second instance on the same keyframe, so that the replacement has to handle more than one
    // at a time.
    f.fixture.Place(f.subject, layer->GetFrame(1), ElementKind::MovieClip, f.nested->m_id, 0, 60);
    std::vector<CElementLocation> places;
    for (const auto& instance : layer->GetFrame(1)->m_instances)
        if (instance->ShowsElement(ElementKind::MovieClip, f.nested->m_id))
            places.emplace_back(&f.M(), f.subject, layer, layer->GetFrame(1), instance.get());
    ASSERT_EQ(places.size(), 2u);
    CTimeline* other = f.fixture.Symbol(TimelineKind::Graphic, "Other");
    // The same instances as in places and in the same order, since both lists are passed together
    // to the calls below.
    std::vector<CInstance*> instances;
    for (const CElementLocation& place : places)
        instances.push_back(place.GetInstance());

    std::vector<std::string> offered;
    for (const CInstance* item : ReplaceSymbolCandidates(f.M(), instances, places))
        offered.push_back(item->m_libraryName);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Nested"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Subject"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "Other"), 1);

    ReplaceSymbolOfInstances(instances, places, ElementKind::Graphic, other->m_id, "Other");
    for (const CElementLocation& place : places) {
        EXPECT_TRUE(place.GetInstance()->ShowsElement(ElementKind::Graphic, other->m_id));
        // The instance stores the library name next to the reference, so both have to change
        // together.
        EXPECT_EQ(place.GetInstance()->m_libraryName, "Other");
    }
    // Frame 2 was not among the places passed in. Its copies of the two instances must show
    // "Other" too, or the picture would change back within the keyframe's span.
    int shown = 0;
    for (const auto& instance : layer->GetFrame(2)->m_instances)
        shown += instance->ShowsElement(ElementKind::Graphic, other->m_id);
    EXPECT_EQ(shown, 2) << "the span copies follow their keyframe";
}


} // namespace
