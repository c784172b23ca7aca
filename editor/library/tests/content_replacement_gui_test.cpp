// The content replacement dialog and Replace Symbol under Xvfb: the tabs that the content gives and that a
// shape replacement or the last removed sound change, a replaced shape in the page's real preview, OK's one
// undo step, and Replace Symbol's rows, previews, Replace and Cancel.
#include "editor/library/advanced_dlg.h"
#include "editor/library/player_view_install.h"
#include "editor/playback/player_view.h"
#include "editor/library/replace_symbol_pane.h"
#include "editor/library/tests/content_fixture.h"
#include "editor/playback/web_view_language.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/undo_history.h"
#include "platform/message_sink.h"
#include "platform/tests/temp_folder.h"
#include "tests/support/gui_test.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/listctrl.h>

namespace {

namespace fs = std::filesystem;
using Captions = std::vector<std::string>;

// Each test puts its own neighbours around one ContentFixture movie, opens the real dialog or pane
// on the current selection, and calls the pages' handlers directly instead of clicking. Modal
// tests act inside a callback that runs while the window is open and copy what they saw into
// locals, so the checks can follow once the window is gone. What an OK, Replace or Cancel did is
// then read from three places: the movie, the recorded undo steps and the preview files on disk.
// Whatever a test installs globally, such as a player factory, seams or active views, it takes
// back itself.
class ContentReplacementGui : public ::testing::Test {
protected:
    // This member stays first: tmp and f read its path in their initialisers, and members are
    // built in declaration order and destroyed in reverse, so the folder outlasts both.
    TempFolderForTest folder;
    // The previews go to a temporary folder of the test's own, apart from other tests' previews.
    ScopedEnv tmp{"TMPDIR", folder.Path().string()};
    ContentFixture f{folder.Path()};
    // Collects the ids of the undo steps in m_steps. An OK or a Replace must add one, a Cancel
    // none.
    RecordingUndoHistory history;
    quarnel::RecordingMessageSink messages;

    // A clip of its own on a new scene layer, showing only the square, becomes the selection.
    void SelectClipOfTheSquareAlone() {
        CTimeline* solo = f.fixture.Symbol(TimelineKind::MovieClip, "Solo");
        f.fixture.Place(solo, solo->m_layers[0]->GetFrame(1), ElementKind::Shape, f.outsideSquare, 0, 0);
        CLayer* layer = f.fixture.AddLayer(f.scene);
        // Select records frame 1 for the selection, so the clip has to be placed on frame 1 of its
        // layer as well.
        f.Select(layer, f.fixture.Place(f.scene, layer->GetFrame(1), ElementKind::MovieClip, solo->m_id, 20, 20));
    }
    // The library item as a component file.
    std::string Component(int32_t kind, int32_t id, const std::string& name) {
        const std::string path = (folder.Path() / name).string();
        // A local instance that no timeline holds is enough for the save; it refers to the library
        // item by kind and id.
        CInstance placed;
        placed.m_refs.emplace_back(kind, id);
        EXPECT_EQ(f.M().SaveInstanceAsComponent(path, &placed, 1), 1) << name;
        f.M().m_pendingInstance.reset();
        return path;
    }
};

TEST_F(ContentReplacementGui, AReplacedShapeShowsInThePreviewAndOkRecordsOneStep) {
    // Runs before the player view is installed and the dialog creates its page.
    ApplyWebViewLanguage(ProcessLanguageTag());
    InstallMoviePlayerView(FolderPlayerFiles(fs::path(QUARNEL_PROGRAM_DIR) / "Ruffle"));
    // These outlive the block below, because the checks on them run after the dialog has been
    // destroyed.
    std::map<int32_t, fs::path> previews;
    Captions opened, afterRemovals;
    wxColour centre;
    {
        CAdvancedDlg dialog(nullptr);
        CEditCpxTabCtrl& tabs = dialog.Tabs();
        // The callback runs while the dialog is modal and has to end it itself with EndModal;
        // RunModal then returns that result.
        const int result = guitest::RunModal(dialog, [&] {
            opened = tabs.TabCaptions();
            CEditShapeDlg* page = tabs.ShapePage();
            ASSERT_NE(page, nullptr);
            page->ReplaceShapeWith(f.component);
            auto* view = dynamic_cast<CMoviePlayerView*>(page->GetPlayer().GetView());
            ASSERT_NE(view, nullptr);
            // A positive width tells that the player has loaded the movie. Before that there is no
            // picture worth reading.
            ASSERT_TRUE(guitest::WaitFor([&] { return view->MovieWidth() > 0; }, 30000));
            // The player paints some time after the movie is known; a busy machine delays it. Wait for the
            // green the replacement shows, but no longer than a generous while (the check below then fails).
            auto readCentre = [&] {
                // Reads the middle pixel of the grabbed window. The replacement's (0, 200, 0)
                // passes all three limits; the old red (255, 0, 0) fails on green and on red, and
                // a white page (255, 255, 255) fails on red and blue.
                const wxImage shot = guitest::GrabWindow(view->GetWindow());
                centre = wxColour(shot.GetRed(shot.GetWidth() / 2, shot.GetHeight() / 2),
                                  shot.GetGreen(shot.GetWidth() / 2, shot.GetHeight() / 2),
                                  shot.GetBlue(shot.GetWidth() / 2, shot.GetHeight() / 2));
                return centre.Green() > 150 && centre.Red() < 60 && centre.Blue() < 60;
            };
            // The result is left unused on purpose: centre keeps the last colour read, and the
            // check after the dialog judges it and prints it on failure.
            guitest::WaitFor(readCentre);
            guitest::SaveScreenshot(&dialog, "replaced-shape");
            // Copied while the page still exists, since the paths are needed to see that its files
            // are gone afterwards.
            previews = page->PreviewFiles();

            CEditSoundDlg* sounds = tabs.SoundPage();
            ASSERT_NE(sounds, nullptr);
            // The subject plays two sounds. Row 0 is removed twice: after the first removal the
            // other sound has moved up to row 0, and after the second the list is empty.
            for (int k = 0; k < 2; ++k) {
                sounds->GetList()->SetSelection(0);
                sounds->OnRemoveSound();
            }
            // Gives pending events a turn before the captions are read.
            guitest::Yield(50);
            afterRemovals = tabs.TabCaptions();
            dialog.EndModal(wxID_OK);
        });
        // The modal result alone changes nothing here; this call turns wxID_OK into the commit,
        // and it needs the dialog and its session still alive.
        FinishContentReplacement(dialog, result);
        EXPECT_EQ(result, wxID_OK);
        guitest::Yield(300);
    }
    guitest::Yield(300);
    // The installed factory would otherwise stay in place for the tests that follow in this
    // process.
    SetMoviePlayerFactory({});
    EXPECT_EQ(opened, (Captions{"Shape", "Text", "Sound"}));
    EXPECT_EQ(afterRemovals, (Captions{"Shape", "Text"})) << "the last sound takes its tab";
    EXPECT_TRUE(centre.Green() > 150 && centre.Red() < 60 && centre.Blue() < 60) << centre.GetAsString();
    EXPECT_EQ(history.m_steps, std::vector<int>{ContentReplacementStrings::kCommitStep});
    ASSERT_FALSE(previews.empty());
    // The files lie one directory below TMPDIR, as in folder/directory/file, hence two parent
    // steps. This shows that the redirected TMPDIR was used.
    EXPECT_EQ(previews.begin()->second.parent_path().parent_path(), folder.Path());
    for (const auto& [id, path] : previews)
        EXPECT_FALSE(fs::exists(path)) << "the page deletes its previews: " << path;
}

// Checks the tabs right after each replacement. No modal loop is needed, since the pages exist
// once the dialog is constructed.
TEST_F(ContentReplacementGui, AShapeReplacementBringsAndTakesTabs) {
    // The pack: a clip with a text and a sound, to replace the square by.
    CTimeline* pack = f.fixture.Symbol(TimelineKind::MovieClip, "Pack");
    f.fixture.Place(pack, pack->m_layers[0]->GetFrame(1), ElementKind::Text, f.text, 0, 0);
    pack->m_layers[0]->GetFrame(1)->m_sound.m_soundId = f.sound;
    const std::string withTextAndSound = Component(ElementKind::MovieClip, pack->m_id, "pack.qnc");
    // A symbol with nothing placed in it, so replacing the square by it leaves no shape, text or
    // sound to list.
    CTimeline* empty = f.fixture.Symbol(TimelineKind::Graphic, "Empty");
    const std::string withNothing = Component(ElementKind::Graphic, empty->m_id, "empty.qnc");
    // With the square as the clip's whole content, replacing it replaces everything the dialog
    // lists, so the tabs afterwards come from the component alone.
    SelectClipOfTheSquareAlone();
    // A shape for a shape keeps the Shape tab; the pack removes it and brings Text and Sound; the
    // empty symbol leaves no tab at all.
    struct Case {
        std::string component;
        Captions tabs;
    } cases[] = {
        {f.component, {"Shape"}},
        {withTextAndSound, {"Text", "Sound"}},
        {withNothing, {}},
    };
    for (const Case& c : cases) {
        CAdvancedDlg dialog(nullptr);
        CEditCpxTabCtrl& tabs = dialog.Tabs();
        // Also proves that the Cancel of the previous round brought the square back, because each
        // round starts from the same movie.
        EXPECT_EQ(tabs.TabCaptions(), Captions{"Shape"});
        ASSERT_NE(tabs.ShapePage(), nullptr);
        tabs.ShapePage()->ReplaceShapeWith(c.component);
        EXPECT_EQ(tabs.TabCaptions(), c.tabs) << c.component;
        FinishContentReplacement(dialog, wxID_CANCEL);
    }
    EXPECT_TRUE(history.m_steps.empty());
}

// The dialog's neighbours as the pages call them: an Edit Shape that restyles the shape live and is
// cancelled, an Edit Text that rewrites the text, a gallery with two categories.
struct RecordingSeams : IContentReplacementSeams {
    CMovieModel* movie = nullptr;
    int32_t editedFill = 0;
    // Starts at 1 so that the 0 expected later can come only from the page's answer.
    int32_t releasedResult = 1;
    std::vector<std::string> calls;
    // Changes the shape directly in the movie, as a live edit does, and then returns Cancel, which
    // leaves it to the page to put everything back.
    int RunEditShape(wxWindow*, IShapeEditPage& page, int32_t shapeId) override {
        CShapeElement* shape = movie->FindShape(shapeId);
        const int32_t old = shape->m_fillStyleId;
        editedFill = shape->m_fillStyleId = movie->m_fillStyles.AddSolidFill(0x00FF00, 100);
        // A second changed field: restoring the fill style id alone would not bring the stored
        // bytes back.
        shape->m_fill.m_fillCentre = CPoint2D(7, 7);
        // Asks the page whether the style the shape just gave up may go. Red belongs to the shape
        // from before the dialog, so the answer must be 0.
        releasedResult = page.OnFillStyleReleased(old);
        page.OnRefreshPreview();
        calls.push_back("edit shape " + std::to_string(shapeId));
        return wxID_CANCEL;
    }
    void ClearEditShapeLink() override { calls.push_back("clear link"); }
    // Fills in text, font and size and leaves the rest of the result at its defaults; true stands
    // for an accepted edit.
    bool RunEditText(wxWindow*, CTextElement&, EditTextResult& result) override {
        result.text = "Edited";
        result.fontName = "DejaVu Sans";
        result.size = 12;
        calls.push_back("edit text");
        return true;
    }
    // Logs the frame of the instance to redraw. The text stands on frames 1 and 3 of "Nested", but
    // the expected log has one entry, for frame 1.
    bool RenderTextElement(CInstance& instance, CTextElement&, double, double) override {
        calls.push_back("render text on frame " + std::to_string(instance.m_frameNumber));
        return true;
    }
    bool HasGallery() override { return true; }
    std::vector<std::string> ListUserCategories() override { return {"Mine", "Shared"}; }
    // Writes kind, element id, category, extension and instance id into one line, so a single
    // comparison covers all that the page passed.
    void SaveElementToGallery(const CInstance& instance, const std::string& category, const std::string& extension,
                              bool) override {
        calls.push_back("save " + std::to_string(instance.FirstKind()) + " " + std::to_string(instance.FirstElementId()) +
                        " " + category + " " + extension + " " + std::to_string(instance.m_instanceId));
    }
};

TEST_F(ContentReplacementGui, TheShapeAndTextPagesWorkThroughTheirNeighbours) {
    RecordingSeams seams;
    seams.movie = &f.M();
    // The call returns the seams set before; they are put back at the end, before the local seams
    // object goes out of scope.
    IContentReplacementSeams* previous = SetContentReplacementSeams(&seams);
    CallLog log;
    FakeStage stage{log};
    SetActiveViews(ActiveViews{&stage});
    {
        CAdvancedDlg dialog(nullptr);
        CEditCpxTabCtrl& tabs = dialog.Tabs();
        // Taken after the dialog is constructed, because opening it already renames the listed
        // shapes. Cancel returns to this state.
        const Bytes listed = f.Stored();
        tabs.ShapePage()->OnEditShape();
        EXPECT_EQ(f.M().FindShape(f.square)->m_fillStyleId, f.red) << "a cancelled Edit Shape puts the shape back";
        EXPECT_EQ(f.M().m_fillStyles.GetFillStyle(seams.editedFill), nullptr);
        EXPECT_EQ(seams.releasedResult, 0) << "red is an initial style: kept";
        EXPECT_EQ(f.Stored(), listed);

        tabs.TextPage()->OnEditText();
        std::string wording;
        // A text may be split into several runs, so the wording is joined from all of them before
        // it is compared.
        for (const auto& run : f.M().FindLibraryObject(f.text)->m_runs)
            wording += run->GetCharacterText();
        EXPECT_EQ(wording, "Edited");

        ASSERT_TRUE(tabs.LoadResourceCategories());
        // The offset from the first command is the index in the category list: 0 is "Mine", 1 is
        // "Shared". With two categories, offset 2 is already out of range, and neither it nor the
        // plain 5 further down may reach the gallery.
        tabs.SaveAsResource(ElementKind::Shape, f.square, ContentReplacementStrings::kFirstCategoryCommand + 1);
        tabs.SaveAsResource(0, f.sound, ContentReplacementStrings::kFirstCategoryCommand);
        tabs.SaveAsResource(ElementKind::Shape, f.square, ContentReplacementStrings::kFirstCategoryCommand + 2);
        tabs.SaveAsResource(ElementKind::Shape, f.square, 5);
        // The text edit was accepted on its page, yet cancelling the dialog must still undo it.
        FinishContentReplacement(dialog, wxID_CANCEL);
        EXPECT_EQ(f.Stored(), listed);
    }
    SetContentReplacementSeams(previous);
    SetActiveViews({});
    // The order matters too: the link is cleared after Edit Shape returns. The sound has an empty
    // extension, which gives the two spaces after "Mine".
    EXPECT_EQ(seams.calls, (std::vector<std::string>{
                               "edit shape " + std::to_string(f.square), "clear link", "edit text",
                               "render text on frame 1",
                               "save 1 " + std::to_string(f.square) + " Shared .qnc 1",
                               "save 0 " + std::to_string(f.sound) + " Mine  0"}))
        << "commands beyond the categories pass by";
}

TEST_F(ContentReplacementGui, ReplaceSymbolOffersOnlySafeItemsAndReplacesInOneStep) {
    CTimeline* other = f.fixture.Symbol(TimelineKind::Graphic, "Other");
    f.fixture.Place(other, other->m_layers[0]->GetFrame(1), ElementKind::Shape, f.outsideSquare, 0, 0);
    CLayer* layer = f.subjectShapes;
    // Finds where "Subject" shows "Nested" on frame 1. The pane gets full locations, from movie
    // down to instance, since it must know which symbols hold the instance to leave them out.
    std::vector<CElementLocation> places;
    for (const auto& instance : layer->GetFrame(1)->m_instances)
        if (instance->ShowsElement(ElementKind::MovieClip, f.nested->m_id))
            places.emplace_back(&f.M(), f.subject, layer, layer->GetFrame(1), instance.get());
    ASSERT_EQ(places.size(), 1u);

    std::vector<std::string> rows, kept;
    bool enabledAtFirst = true, enabledOnSelection = false;
    std::string firstFile, secondFile;
    {
        CReplaceSymbolPane pane(f.M(), places, nullptr);
        const int result = guitest::RunModal(pane, [&] {
            for (long k = 0; k < pane.GetList()->GetItemCount(); ++k)
                rows.push_back(pane.GetList()->GetItemText(k).ToStdString());
            enabledAtFirst = pane.GetReplaceButton()->IsEnabled();
            const long row = pane.GetList()->FindItem(-1, "Other");
            // Selecting the row by code raises the list's own event; the yield after it lets the
            // pane react before the button and the preview are read.
            pane.GetList()->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            guitest::Yield(50);
            enabledOnSelection = pane.GetReplaceButton()->IsEnabled();
            firstFile = pane.ShownMovie();
            // A second selection of the same row must reuse the file already built rather than
            // write another.
            pane.OnSelectionChanged();
            secondFile = pane.ShownMovie();
            guitest::SaveScreenshot(&pane, "replace-symbol");
            pane.OnReplace();
        });
        EXPECT_EQ(result, wxID_OK);
        // Rows whose preview was not built have an empty entry, which is skipped, so one file
        // should remain although the list may have more rows.
        for (const std::string& file : pane.PreviewFiles())
            if (!file.empty())
                kept.push_back(file);
    }
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Nested"), 0) << "what the instance shows";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Subject"), 0) << "holds the instance";
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Other"), 1);
    EXPECT_FALSE(enabledAtFirst);
    EXPECT_TRUE(enabledOnSelection);
    EXPECT_EQ(firstFile, secondFile) << "the row's preview is built once";
    EXPECT_TRUE(fs::exists(firstFile));
    EXPECT_EQ(kept, std::vector<std::string>{firstFile}) << "Replace leaves the previews";
    EXPECT_TRUE(places[0].GetInstance()->ShowsElement(ElementKind::Graphic, other->m_id));
    EXPECT_EQ(history.m_steps, std::vector<int>{ContentReplacementStrings::kReplaceSymbolStep});

    // Cancel deletes the previews it built.
    std::string cancelled;
    {
        // The same locations serve again, because Replace re-points the existing instance and does
        // not exchange it for a new one.
        CReplaceSymbolPane pane(f.M(), places, nullptr);
        const int result = guitest::RunModal(pane, [&] {
            // Which row is chosen does not matter; a preview just has to exist for Cancel to
            // delete.
            pane.GetList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
            guitest::Yield(50);
            cancelled = pane.ShownMovie();
            pane.OnCancel();
        });
        EXPECT_EQ(result, wxID_CANCEL);
    }
    EXPECT_FALSE(cancelled.empty());
    EXPECT_FALSE(fs::exists(cancelled));
    EXPECT_EQ(history.m_steps.size(), 1u);
    // Replace leaves its preview on disk, so the test removes it.
    fs::remove(firstFile);
}

} // namespace
