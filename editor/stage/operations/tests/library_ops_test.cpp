#include "editor/stage/operations/library_ops.h"

#include "editor/stage/operations/layer_ops.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "model/current_movie.h"

namespace {

class LibraryOpsTest : public OpsTest {
protected:
    int32_t AddClip(const std::string& name, CTimeline*& clip) {
        clip = M().CreateTimeline(TimelineKind::MovieClip, name);
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(ElementKind::MovieClip, clip->m_id);
        item->m_libraryName = name;
        return M().AssignSymbolName(std::move(item));
    }
};

// A clip placed in another symbol's plain frame is in use: the warning names it and nothing goes.
TEST_F(LibraryOpsTest, SymbolInUseStays) {
    CTimeline* clip = nullptr;
    const int32_t item = AddClip("Spinner", clip);
    CTimeline* holder = M().CreateTimeline(TimelineKind::Graphic, "Holder");
    CLayer* layer = holder->m_layers.front().get();
    layer->AddFrame(3);
    render_fixture::Place(M(), layer->GetFrame(3), ElementKind::MovieClip, clip->m_id, 0, 0);
    DeleteLibraryItem(item, ElementKind::MovieClip);
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, StageStrings::FormatText(StageStrings::kSymbolInUse, "Spinner"));
    EXPECT_EQ(messages.Messages()[0].caption, "Delete Symbol");
    EXPECT_EQ(messages.Messages()[0].kind, quarnel::MessageKind::Warning);
    EXPECT_TRUE(M().FindLibraryItem(item));
    EXPECT_TRUE(M().FindTimeline(clip->m_id));
}

// Deleting the symbol being edited returns to the timeline before it on the path.
TEST_F(LibraryOpsTest, DeletingTheEditedSymbolReturnsToTheScene) {
    CTimeline* clip = nullptr;
    const int32_t item = AddClip("Clip", clip);
    OpenTimelineInPath(clip->m_id, false, false);
    ASSERT_EQ(GetCurrentTimeline(), clip);
    DeleteLibraryItem(item, ElementKind::MovieClip);
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(GetCurrentTimeline(), &Scene());
    EXPECT_EQ(M().GetEditPath(), std::vector<CTimeline*>{&Scene()});
    EXPECT_FALSE(M().FindLibraryItem(item));
    EXPECT_TRUE(M().m_movieClips.empty());
}

// A sound used by three keyframes is reset there; their other settings stay.
TEST_F(LibraryOpsTest, SoundResetWhereItPlayed) {
    auto sound = std::make_unique<CSoundElement>();
    const int32_t soundId = M().AddSound(std::move(sound));
    CLayer* layer = f.FirstLayer();
    layer->AddFrame(6);
    for (int n : {1, 3, 5}) {
        layer->InsertKeyframe(n, 0);
        layer->GetFrame(n)->m_sound.m_soundId = soundId;
        layer->GetFrame(n)->m_label = "at " + std::to_string(n);
    }
    DeleteLibraryItem(soundId, ElementKind::Sound);
    EXPECT_FALSE(M().FindSound(soundId));
    for (int n : {1, 3, 5}) {
        EXPECT_EQ(layer->GetFrame(n)->m_sound.m_soundId, CFrameSound().m_soundId) << n;
        EXPECT_EQ(layer->GetFrame(n)->m_label, "at " + std::to_string(n));
    }
}

// An image a shape fills with stays with its fill style after the warning; unused, it goes with it.
TEST_F(LibraryOpsTest, ImageUsedAsFillStays) {
    auto image = std::make_unique<CBitmapElement>();
    image->m_name = "Photo";
    const int32_t imageId = M().AddImage(std::move(image));
    const int32_t fill = M().m_fillStyles.AddBitmapFill(imageId);
    CShapeElement* shape = render_fixture::AddRect(M(), 10, 10, fill, 0);
    DeleteLibraryItem(imageId, ElementKind::Image);
    ASSERT_EQ(messages.Texts(), std::vector<std::string>{StageStrings::FormatText(StageStrings::kImageUsedAsFill, "Photo")});
    EXPECT_TRUE(M().FindImage(imageId));
    EXPECT_TRUE(M().m_fillStyles.GetFillStyle(fill));

    shape->m_fillStyleId = 1;
    TakeLog();
    DeleteLibraryItem(imageId, ElementKind::Image);
    EXPECT_FALSE(M().FindImage(imageId));
    EXPECT_FALSE(M().m_fillStyles.GetFillStyle(fill));
    EXPECT_EQ(TakeLog(), (CallLog{"shape.OnImageDeleted 0", "library.SetMovie"}));
}

// Shapes only a plain frame holds are unused; a motion path's shape is in use.
TEST_F(LibraryOpsTest, UnusedShapesDropped) {
    CLayer* layer = f.FirstLayer();
    layer->AddFrame(2);
    const int32_t kept = PlaceRect(layer, 1, 0, 0)->FirstElementId();
    const int32_t onPlainFrame = PlaceRect(layer, 2, 0, 0)->FirstElementId();
    const int32_t path = render_fixture::AddRect(M(), 5, 5, 1, 0)->m_id;
    render_fixture::Place(M(), layer->GetFrame(1), ElementKind::EffectShape, path, 0, 0);
    const int32_t loose = render_fixture::AddRect(M(), 5, 5, 1, 0)->m_id;
    DeleteUnusedShapes();
    EXPECT_TRUE(M().FindShape(kept));
    EXPECT_TRUE(M().FindShape(path));
    EXPECT_FALSE(M().FindShape(onPlainFrame));
    EXPECT_FALSE(M().FindShape(loose));
}

// Folders added under a parent, moved to the root and deleted with their subtree.
TEST_F(LibraryOpsTest, Folders) {
    CLibraryFolder* parent = AddLibraryFolder(std::make_unique<CLibraryFolder>("A", 1));
    CLibraryFolder* child = AddLibraryFolder(std::make_unique<CLibraryFolder>("B", 2), parent);
    AddLibraryFolder(std::make_unique<CLibraryFolder>("C", 3), child);
    EXPECT_EQ(M().CountFolders(), 3);
    MoveLibraryFolder(child, nullptr);
    EXPECT_EQ(child->GetParent(), &M().m_folderRoot);
    DeleteLibraryFolder(child);
    EXPECT_EQ(M().CountFolders(), 1);
}

} // namespace
