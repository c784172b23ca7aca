/*
 * Builds small scenes with a mask layer and a masked layer, shows frame 1 and examines the display
 * list that results. The fixture makes its movie current, the tests place rectangles or symbols,
 * and only then is the frame shown, because the list reflects the layers as they are at that
 * moment. The checks follow the tree from records to child records, runs, nested records and
 * items, and back through the parent and record pointers.
 */
#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"

#include "model/geometry.h"

using namespace render_fixture;

namespace {

// A scene with a mask layer (row 1) over a masked layer (row 2), both locked unless a test says otherwise.
class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetEditorState().Clear();
        GetEditorState().SetMovie(f.movie.get());
        mask = f.FirstLayer();
        masked = f.AddLayer();
        mask->m_kind = LayerKind::Mask;
        masked->m_kind = LayerKind::Masked;
        // The masked layer finds its mask through this id, not through its position in the layer
        // order.
        masked->m_maskId = mask->m_id;
        // Locked here means that kEditable is missing; kShown alone keeps the layers visible.
        mask->m_flags = masked->m_flags = CLayer::kShown;
        fill = M().m_fillStyles.AddSolidFill(0x00FF00, 100);
    }
    // Runs before the fixture's members are destroyed, so the global editor state does not keep a
    // pointer to a movie that is gone.
    void TearDown() override { GetEditorState().Clear(); }

    CMovieModel& M() { return *f.movie; }
    // The rectangle is centred on its position, so a width of 40 at x = 50 covers 30 to 70. Its
    // line style id is 0, which leaves it without a stroke.
    CInstance* PlaceRect(CLayer* layer, double w, double h, double x, double y) {
        return Place(M(), layer->GetFrame(1), ElementKind::Shape, AddRect(M(), w, h, fill, 0)->m_id, x, y);
    }
    // Returns the scene's own list, so everything must be placed before the call.
    const DisplayList& Show() {
        ShowFrame(1, false, nullptr);
        return f.scene->GetDisplayList();
    }

    Movie f{200, 150};
    CLayer* mask = nullptr;
    CLayer* masked = nullptr;
    int32_t fill = 0;
    quarnel::RecordingMessageSink messages;
};

} // namespace

TEST_F(MaskTest, MaskedLayersHangBelowTheirMask) {
    PlaceRect(mask, 40, 40, 50, 50);
    PlaceRect(masked, 100, 100, 50, 50);
    const DisplayList& list = Show();
    ASSERT_EQ(list.size(), 1u); // the masked layer is no record of its own
    const LayerDisplayRecord& record = *list.front();
    ASSERT_EQ(record.m_children.size(), 1u);
    EXPECT_EQ(record.m_children.front()->m_parent, &record);
    EXPECT_EQ(record.m_maskState, MaskState::Region);
    EXPECT_EQ(record.m_drawable, 0); // in force: nothing of the group is editable
    EXPECT_TRUE(record.m_maskRegion.Contains(50, 50));
    // The point (80, 50) lies inside the masked rectangle, which covers 0 to 100, but outside the
    // mask's 30 to 70. The region must therefore come from the mask's shape alone.
    EXPECT_FALSE(record.m_maskRegion.Contains(80, 50));
    // Every item points at the record of the list whose run shows it.
    const LayerDisplayRecord& child = *record.m_children.front();
    EXPECT_EQ(child.m_runs.front().m_first->m_layerRecord, &child);
    EXPECT_EQ(FindRunOfItem(list, child.m_runs.front().m_first), &child.m_runs.front());
}

TEST_F(MaskTest, MaskStates) {
    struct Case {
        const char* name;
        uint32_t maskFlags, maskedFlags;
        bool maskContent; // the mask layer holds a filled shape
        MaskState state;
        uint8_t drawable;
    } cases[] = {
        {"locked group", CLayer::kShown, CLayer::kShown, true, MaskState::Region, 0},
        {"editable mask", CLayer::kShown | CLayer::kEditable, CLayer::kShown, true, MaskState::Region, 1},
        {"editable masked layer", CLayer::kShown, CLayer::kShown | CLayer::kEditable, true, MaskState::Region, 1},
        {"nothing to mask with", CLayer::kShown, CLayer::kShown, false, MaskState::HideAll, 0},
    };
    // Making either layer of the group editable is enough to turn drawable to 1, and the mask
    // region is still computed. Without a closed region in the mask the state is HideAll.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The layers are shared by all cases, so the instances of the previous case have to go
        // first.
        for (CLayer* layer : {mask, masked})
            layer->GetFrame(1)->m_instances.clear();
        mask->m_flags = c.maskFlags;
        masked->m_flags = c.maskedFlags;
        CInstance* content = PlaceRect(mask, 40, 40, 50, 50);
        if (!c.maskContent) // an outline that is not closed has no region
            M().FindShape(content->FirstElementId())->m_regions.front().m_closed = 0;
        PlaceRect(masked, 100, 100, 50, 50);
        const DisplayList& list = Show();
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list.front()->m_maskState, c.state);
        EXPECT_EQ(list.front()->m_drawable, c.drawable);
    }
}

TEST_F(MaskTest, AMaskWithTwoFilledShapesUsesOneRegion) {
    // One instance of a shape with two filled regions: the walk stops at the first region.
    CShapeElement* shape = AddRect(M(), 20, 20, fill, 0);
    CFillRegion second = shape->m_regions.front().Clone();
    // The second region runs from 40 to 60 in the shape's own coordinates. Placed at x = 50 it
    // covers 90 to 110, so the point (100, 50) tells whether it was added to the mask.
    second.m_start = CPoint2D(40, -10);
    second.m_points = {Line(60, -10), Line(60, 10), Line(40, 10), Line(40, -10)};
    shape->m_regions.push_back(std::move(second));
    Place(M(), mask->GetFrame(1), ElementKind::Shape, shape->m_id, 50, 50);
    PlaceRect(masked, 100, 100, 50, 50);
    const DisplayList& list = Show();
    EXPECT_TRUE(list.front()->m_maskRegion.Contains(50, 50));
    EXPECT_FALSE(list.front()->m_maskRegion.Contains(100, 50));
}

TEST_F(MaskTest, AMaskedLayerWithoutItsMaskIsLeftOut) {
    // No layer has this id, so the masked layer appears neither below the mask nor as a record of
    // its own.
    masked->m_maskId = 999;
    PlaceRect(mask, 40, 40, 50, 50);
    PlaceRect(masked, 100, 100, 50, 50);
    const DisplayList& list = Show();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list.front()->m_children.empty());
}

TEST_F(MaskTest, FindRunOfItemSearchesNestedSymbols) {
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    Place(M(), clip->m_layers.front()->GetFrame(1), ElementKind::Shape, AddRect(M(), 10, 10, fill, 0)->m_id, 0, 0);
    // As a normal layer the former mask takes part without any masking, and its record comes first
    // in the list.
    mask->m_kind = LayerKind::Normal;
    Place(M(), mask->GetFrame(1), ElementKind::MovieClip, clip->m_id, 50, 50);
    const DisplayList& list = Show();
    ASSERT_FALSE(list.empty());
    const DisplayRun& outer = list.front()->m_runs.front();
    // The run that shows the clip instance carries the clip's layers as nested records, so the
    // search has to descend into them to find the item.
    ASSERT_TRUE(outer.HasNested());
    const LayerDisplayRecord& nested = *outer.m_nested.front();
    EXPECT_EQ(nested.m_parent, list.front().get());
    const CContour* item = nested.m_runs.front().m_first;
    ASSERT_TRUE(item);
    EXPECT_EQ(FindRunOfItem(list, item), &nested.m_runs.front());
    EXPECT_EQ(item->m_layerRecord, &nested);
    // A null item must not match a run.
    EXPECT_EQ(FindRunOfItem(list, nullptr), nullptr);
}

TEST_F(MaskTest, ClipPathsCoverTextsAndClosedItems) {
    PlaceRect(mask, 40, 40, 50, 50);
    const DisplayList& list = Show();
    ClipPathList paths;
    paths.emplace_back(); // cleared first
    BuildClipPathsForRecord(*list.front(), true, paths);
    ASSERT_EQ(paths.size(), 1u);
    // Turning the path into a region allows a test by points: the rectangle covers 30 to 70, so x
    // = 50 is inside and x = 90 outside.
    const quarnel::Region region = quarnel::Region::FromPath(paths.front());
    EXPECT_TRUE(region.Contains(50, 50));
    EXPECT_FALSE(region.Contains(90, 50));
    FreeCachedPaths(paths);
    EXPECT_TRUE(paths.empty());
}
