/*
 * Tests merging a movie's scenes into a single movie clip that is placed in one new scene. The
 * fixture builds a document, fills its scenes with numbered frames and runs the merge, after which
 * the tests read the document's new movie. They check the order of frames and layers, the centring
 * of the content, the kinds of layer that are kept, the copied settings and ids, and who owns the
 * elements afterwards. Pointers into the old movie must not be relied on after a merge through the
 * document, so the fixture fetches the movie again.
 */
#include "editor/frames/movie_document.h"

#include "editor/document/document_shell.h"
#include "editor/document/movie_merge.h"
#include "editor/document/tests/document_test_support.h"
#include "model/current_movie.h"
#include "platform/message_sink.h"

#include <gtest/gtest.h>

namespace {

class MergeScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_doc = NewMovieDocument();
        m_movie = m_doc->GetMovie();
    }

    // A scene (the document's first, or a new one) whose first layer has that many frames, each labelled
    // with the scene's letter and its number; keyframe k holds one shape instance at x = 10·k.
    CTimeline* Scene(size_t index, char letter, int frames) {
        // An index past the end appends just one scene, whatever its value, so new scenes must be
        // asked for in order: 1, then 2.
        CTimeline* scene = index < m_movie->m_scenes.size() ? m_movie->m_scenes[index].get() : m_movie->CreateScene("");
        CLayer* layer = scene->m_layers.front().get();
        layer->AddFrame(frames);
        for (int k = 1; k <= frames; ++k) {
            CFrame* frame = layer->GetFrame(k);
            // Frame 3 of scene 'a' gets the label "a3" and the script "trace(3);", so each frame
            // can be recognised after the merge. Instances are added separately with Place.
            frame->m_label = std::string(1, letter) + std::to_string(k);
            frame->m_script = "trace(" + std::to_string(k) + ");";
        }
        return scene;
    }
    // The box corners are relative to the position and run left top, right top, right bottom, left
    // bottom. At (150, 75) with half sizes 50 and 25 the shape covers 100..200 by 50..100. The
    // frame owns the instance; the pointer returned is only for looking at it.
    CInstance* Place(CFrame* frame, double x, double y, double halfWidth, double halfHeight) {
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Shape, 1);
        instance->m_positionX = x;
        instance->m_positionY = y;
        const double xs[4] = {-halfWidth, halfWidth, halfWidth, -halfWidth};
        const double ys[4] = {-halfHeight, -halfHeight, halfHeight, halfHeight};
        std::copy(xs, xs + 4, instance->m_box.Edit().m_cornerX);
        std::copy(ys, ys + 4, instance->m_box.Edit().m_cornerY);
        return frame->AddInstance(std::move(instance), *m_movie);
    }
    // The merge gives the document another movie, so m_movie is read again before anything is
    // checked. The new clip is expected last in the list, behind those that were there before.
    CTimeline* Merge() {
        EXPECT_EQ(m_doc->MergeScenesIntoSymbol(), 1);
        m_movie = m_doc->GetMovie();
        EXPECT_EQ(m_movie->m_scenes.size(), 1u);
        EXPECT_EQ(m_movie->m_movieClips.size(), m_clipsBefore + 1);
        return m_movie->m_movieClips.back().get();
    }

    // Members are destroyed in reverse order, so the folders, the shell and the message sink
    // outlive the document that is declared after them.
    DocumentTestFolders m_folders;
    RecordingDocumentShell m_shell;
    quarnel::RecordingMessageSink m_messages;
    std::unique_ptr<CUntitledDoc> m_doc;
    CMovieModel* m_movie = nullptr;
    // A test that creates movie clips of its own has to set this before calling Merge, which
    // expects exactly one more.
    size_t m_clipsBefore = 0;
};

// Each scene becomes one layer, and the scenes follow each other in time. With 10, 5 and 3 frames
// the layers are 10, 15 and 18 frames long, and their content starts at frames 1, 11 and 16.
TEST_F(MergeScenesTest, ThreeScenesBecomeOneClipWithTheirFramesInOrder) {
    const int counts[] = {10, 5, 3};
    const char letters[] = {'a', 'b', 'c'};
    std::vector<std::string> expected;
    for (size_t s = 0; s < 3; ++s) {
        CTimeline* scene = Scene(s, letters[s], counts[s]);
        Place(scene->m_layers.front()->GetFrame(1), 100.0 + 10 * static_cast<double>(s), 50.0, 5.0, 5.0);
        for (int k = 1; k <= counts[s]; ++k)
            expected.push_back(std::string(1, letters[s]) + std::to_string(k));
    }
    // Noted before the merge, as the new movie has to take over the same number.
    const int32_t serial = m_movie->m_registryNumber;

    CTimeline* clip = Merge();
    ASSERT_EQ(clip->m_layers.size(), 3u);
    std::vector<std::string> labels;
    // The length of the scenes already passed: 0, then 10, then 15.
    int offset = 0;
    for (size_t s = 0; s < 3; ++s) {
        const CLayer& layer = *clip->m_layers[s];
        EXPECT_EQ(layer.m_position, static_cast<int>(s) + 1);
        EXPECT_EQ(layer.m_timelineId, clip->m_id);
        ASSERT_EQ(layer.GetFrameCount(), offset + counts[s]);
        for (int k = 1; k <= offset; ++k) // the earlier scenes' time is empty on this layer
            EXPECT_TRUE(layer.GetFrame(k)->HasNoInstances() && layer.GetFrame(k)->m_label.empty());
        for (int k = offset + 1; k <= offset + counts[s]; ++k) {
            const CFrame* frame = layer.GetFrame(k);
            EXPECT_EQ(frame->m_frameNumber, k);
            EXPECT_EQ(frame->m_layerId, layer.m_id);
            // Scripts move with their frames unchanged: frame 11 of the second layer still says
            // "trace(1);".
            EXPECT_EQ(frame->m_script, "trace(" + std::to_string(k - offset) + ");");
            labels.push_back(frame->m_label);
            for (const auto& instance : frame->m_instances) {
                EXPECT_EQ(instance->m_layerId, layer.m_id);
                EXPECT_EQ(instance->m_frameNumber, k);
                EXPECT_EQ(instance->m_sourceInstanceId, 0);
            }
        }
        offset += counts[s];
    }
    // Read layer by layer, the labels give a1 to a10, b1 to b5 and c1 to c3, so no frame is lost,
    // doubled or moved.
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(clip->m_currentLayer, clip->m_layers.front().get());
    EXPECT_EQ(clip->m_currentLayerId, clip->m_layers.front()->m_id);
    EXPECT_EQ(clip->m_displayedFrame, 1);

    // The clip is a library item, placed once in the new scene's first frame.
    const CInstance* item = m_movie->FindLibraryItemOf(ElementKind::MovieClip, clip->m_id);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(clip->m_name, item->m_libraryName);
    const CFrame* first = m_movie->m_scenes.front()->m_layers.front()->GetFrame(1);
    ASSERT_EQ(first->CountInstances(), 1);
    EXPECT_TRUE(first->FirstInstance()->ShowsElement(ElementKind::MovieClip, clip->m_id));
    EXPECT_EQ(first->FirstInstance()->m_libraryName, item->m_libraryName);

    // The merged movie took the old one's place in the editor state.
    EXPECT_EQ(GetCurrentMovie(), m_movie);
    EXPECT_EQ(GetEditorState().GetRegisteredMovies(), std::vector<CMovieModel*>{m_movie});
    EXPECT_EQ(m_movie->m_registryNumber, serial);
    EXPECT_EQ(GetCurrentTimeline(), m_movie->m_scenes.front().get());
}

// The heads of both layers together cover 100..300 by 50..150, whose centre is (200, 100); the
// clip is placed there. Inside the clip the same centre lies at (2000, 2000), so the content is
// moved by 1800 and 1900.
TEST_F(MergeScenesTest, ContentIsCentredOnTheSymbolAndThePlacementShowsItWhereItWas) {
    CTimeline* scene = Scene(0, 'a', 1);
    CLayer* second = scene->CreateLayer("", 2, true);
    Place(scene->m_layers[0]->GetFrame(1), 150.0, 75.0, 50.0, 25.0); // 100..200 × 50..100
    // Were it counted, the right edge would be 901 instead of 300, and the centre would show it.
    Place(second->GetFrame(1), 900.0, 900.0, 1.0, 1.0);              // below the head: not counted
    Place(second->GetFrame(1), 250.0, 125.0, 50.0, 25.0);            // the head: 200..300 × 100..150

    CTimeline* clip = Merge();
    const CInstance* placed = m_movie->m_scenes.front()->m_layers.front()->GetFrame(1)->FirstInstance();
    EXPECT_DOUBLE_EQ(placed->m_positionX, 200.0);
    EXPECT_DOUBLE_EQ(placed->m_positionY, 100.0);
    // The limits start the wrong way round, so the first box replaces all four.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& layer : clip->m_layers) {
        const CInstance* inside = layer->GetFrame(1)->FirstInstance();
        EXPECT_DOUBLE_EQ(inside->m_originX, inside->m_positionX);
        EXPECT_DOUBLE_EQ(inside->m_originY, inside->m_positionY);
        // Corner 0 gives the left and top edges, corner 1 the right edge and corner 2 the bottom
        // one.
        minX = std::min(minX, inside->m_positionX + inside->m_box->m_cornerX[0]);
        maxX = std::max(maxX, inside->m_positionX + inside->m_box->m_cornerX[1]);
        minY = std::min(minY, inside->m_positionY + inside->m_box->m_cornerY[0]);
        maxY = std::max(maxY, inside->m_positionY + inside->m_box->m_cornerY[2]);
    }
    EXPECT_DOUBLE_EQ((minX + maxX) / 2, 2000.0);
    EXPECT_DOUBLE_EQ((minY + maxY) / 2, 2000.0);
}

// Of four layers the guided one and the mask remain. The mask moves up from position 4 to 2, so
// positions have no gaps, while the guide id stays 7 although the guide itself is gone.
TEST_F(MergeScenesTest, GuideAndFolderLayersAreDroppedAndGuidedOnesBecomeNormal) {
    CTimeline* scene = Scene(0, 'a', 2);
    scene->m_layers.front()->m_kind = LayerKind::Guided;
    scene->m_layers.front()->m_guideId = 7;
    scene->CreateLayer("", 2, true)->m_kind = LayerKind::Guide;
    scene->CreateLayer("", 3, true)->m_kind = LayerKind::Folder;
    scene->CreateLayer("", 4, true)->m_kind = LayerKind::Mask;

    CTimeline* clip = Merge();
    ASSERT_EQ(clip->m_layers.size(), 2u);
    EXPECT_EQ(clip->m_layers[0]->m_kind, LayerKind::Normal);
    EXPECT_EQ(clip->m_layers[0]->m_guideId, 7);
    EXPECT_EQ(clip->m_layers[1]->m_kind, LayerKind::Mask);
    EXPECT_EQ(clip->m_layers[1]->m_position, 2);
    // Both layers were made without a name of their own, yet must differ in the clip.
    EXPECT_NE(clip->m_layers[0]->m_name, clip->m_layers[1]->m_name);
}

// With no instance there is no area to take a centre from, and the placement falls back to (0, 0).
TEST_F(MergeScenesTest, AMovieWithoutInstancesPlacesTheClipAtTheOrigin) {
    Scene(0, 'a', 3);
    Merge();
    const CInstance* placed = m_movie->m_scenes.front()->m_layers.front()->GetFrame(1)->FirstInstance();
    EXPECT_DOUBLE_EQ(placed->m_positionX, 0.0);
    EXPECT_DOUBLE_EQ(placed->m_positionY, 0.0);
}

TEST_F(MergeScenesTest, SymbolsAndSettingsAreCopiedAndNewIdsNeverCollide) {
    Scene(0, 'a', 1);
    m_movie->m_stageWidth = 640;
    m_movie->m_frameRate = 24.0f;
    m_movie->m_background = 0x336699;
    // The movie's flags go with its settings.
    m_movie->m_lockCurrentTool = true;
    m_movie->m_showEffectAndSoundNames = false;
    m_movie->m_showTips = false;
    m_movie->m_showAllElements = false;
    m_movie->m_canvasBorder = 0;
    CTimeline* oldClip = m_movie->CreateTimeline(TimelineKind::MovieClip, "walk");
    CTimeline* graphic = m_movie->CreateTimeline(TimelineKind::Graphic, "tree");
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::MovieClip, oldClip->m_id);
    item->m_libraryName = "walk";
    const int32_t oldItem = m_movie->AssignSymbolName(std::move(item));
    auto folder = m_movie->NewFolder();
    folder->m_name = "Characters";
    m_movie->AddFolder(std::move(folder));
    // The ids are kept as numbers, because the symbols are looked up again in the merged movie.
    const int32_t oldClipId = oldClip->m_id;
    const int32_t graphicId = graphic->m_id;
    // The clip "walk" is already there, so Merge has to find two.
    m_clipsBefore = 1;

    CTimeline* clip = Merge();
    EXPECT_EQ(m_movie->m_stageWidth, 640);
    EXPECT_FLOAT_EQ(m_movie->m_frameRate, 24.0f);
    EXPECT_EQ(m_movie->m_background, 0x336699);
    EXPECT_TRUE(m_movie->m_lockCurrentTool);
    EXPECT_FALSE(m_movie->m_showEffectAndSoundNames);
    EXPECT_FALSE(m_movie->m_showTips);
    EXPECT_FALSE(m_movie->m_showAllElements);
    EXPECT_EQ(m_movie->m_canvasBorder, 0);
    ASSERT_NE(m_movie->FindTimelineOfKind(TimelineKind::MovieClip, oldClipId), nullptr);
    EXPECT_EQ(m_movie->FindTimelineOfKind(TimelineKind::MovieClip, oldClipId)->m_name, "walk");
    EXPECT_NE(m_movie->FindTimelineOfKind(TimelineKind::Graphic, graphicId), nullptr);
    EXPECT_EQ(m_movie->CountFolders(), 1);
    EXPECT_NE(clip->m_id, oldClipId);
    EXPECT_NE(clip->m_id, graphicId);
    EXPECT_NE(m_movie->m_scenes.front()->m_id, clip->m_id);
    const CInstance* newItem = m_movie->FindLibraryItemOf(ElementKind::MovieClip, clip->m_id);
    ASSERT_NE(newItem, nullptr);
    EXPECT_NE(newItem->m_instanceId, oldItem);
    // The name "walk" is taken by the older item, so the new one needs another.
    EXPECT_NE(newItem->m_libraryName, "walk");
}

// The merged movie takes the movie's symbols and elements themselves, so that a large movie is never held
// twice; a copy of the settings leaves its source whole.
TEST_F(MergeScenesTest, TheMergeTakesTheElementsWhereACopyClonesThem) {
    Scene(0, 'a', 1);
    const int32_t shapeId = m_movie->AddShape(std::make_unique<CShapeElement>());
    CShapeElement* shape = m_movie->FindShape(shapeId);
    CTimeline* clip = m_movie->CreateTimeline(TimelineKind::MovieClip, "walk");
    const int32_t clipId = clip->m_id;

    CMovieModel copy;
    CopyMovieSettings(*m_movie, copy);
    ASSERT_NE(copy.FindShape(shapeId), nullptr);
    // The copy has a shape under the same id but as an object of its own, and the source still
    // holds the original.
    EXPECT_NE(copy.FindShape(shapeId), shape);
    EXPECT_EQ(m_movie->FindShape(shapeId), shape);
    EXPECT_EQ(m_movie->FindTimelineOfKind(TimelineKind::MovieClip, clipId), clip);

    // The free function is called here and not the document's method, so the source movie stays
    // alive and can be seen to have lost its elements.
    std::unique_ptr<CMovieModel> merged = ::MergeScenesIntoSymbol(*m_movie);
    EXPECT_EQ(merged->FindShape(shapeId), shape);
    EXPECT_EQ(merged->FindTimelineOfKind(TimelineKind::MovieClip, clipId), clip);
    // A clip that changes its owner must also point to the new movie, or it would go on referring
    // to the old one.
    EXPECT_EQ(clip->m_movie, merged.get());
    EXPECT_TRUE(m_movie->m_shapes.empty());
    EXPECT_EQ(m_movie->FindShape(shapeId), nullptr);
    EXPECT_EQ(m_movie->FindTimelineOfKind(TimelineKind::MovieClip, clipId), nullptr);
}

TEST_F(MergeScenesTest, NoMovieNothingToMerge) {
    auto movie = m_doc->SetMovie(nullptr);
    // SetMovie hands the old movie back, and it is freed at the end of this test. It is taken out
    // of the editor state first, so that no pointer to it is left there.
    GetEditorState().UnregisterMovie(movie.get());
    EXPECT_EQ(m_doc->MergeScenesIntoSymbol(), 0);
}

} // namespace
