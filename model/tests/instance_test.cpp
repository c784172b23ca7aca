/*
 * Tests how a placed instance is stored, loaded, cloned, compared and transformed. The storage
 * tests turn an instance into bytes and load it back, so fields are checked through the bytes they
 * leave behind; one test splices bytes by hand to imitate the older layout. The geometry tests set
 * scale, shear and position fields directly and expect fixed numbers. The last two need a movie,
 * because effect shapes and group contents are reached by id.
 */
#include "model/instance.h"

#include "model_test_util.h"

namespace {

// Builds an instance whose values mostly differ from the defaults, so that a field written but not
// read back changes the bytes of a second store. A new stored field needs a value here, or the
// round trip cannot notice its loss.
std::unique_ptr<CInstance> FilledInstance() {
    auto inst = MakeInstance(ElementKind::MovieClip, 9);
    inst->m_layerId = 2;
    inst->m_frameNumber = 3;
    inst->m_instanceId = 41;
    inst->m_sourceInstanceId = 40;
    inst->m_guide.Edit().m_guideAttached = 1;
    inst->SetInstanceName("ball");
    inst->m_libraryName = "Ball";
    inst->m_flagByte = 5;
    inst->m_transformKind = 1;
    inst->m_scaleX = 2.0;
    inst->m_b = 0.5;
    inst->m_positionX = 120.25;
    inst->m_pivotY = -3.0;
    inst->m_colourOn = 1;
    inst->m_colour.Edit().m_alphaMultiply = 50;
    inst->m_colour.Edit().m_tintAmount = 20;
    inst->m_modeWord = 3;
    inst->m_instanceScript = "onClipEvent(load){}";
    inst->m_guide.Edit().m_guideLayerId = 6;
    inst->m_guide.Edit().m_guidePointX = 10.0;
    inst->m_outlineStrokeWidth = 2;
    inst->m_optionWord = 4;
    inst->m_linkage.Edit().Set(CLinkage::Export, "Ball", "", "", 1);
    inst->m_box.Edit().m_cornerX[2] = 7.0;
    inst->m_box.Edit().m_cornerY[3] = 8.0;
    inst->m_box.Edit().m_boundsMax = CPoint2D(30, 40);
    // MakeInstance has already put in the first reference, so this one is index 1, which the load
    // and clone tests look up. It carries its own shape, so owned data is followed as well as
    // plain values.
    inst->m_refs.emplace_back(ElementKind::Shape, 2);
    inst->m_refs.back().m_shape = std::make_unique<CShapeElement>();
    EffectEntry effect;
    effect.m_startFrame = 5;
    effect.m_endFrame = 9;
    effect.m_params = CEffectInf(1, 4);
    inst->m_effects.push_back(effect);
    return inst;
}

} // namespace

TEST(Instance, DefaultStoresTheFixedLayout) {
    CInstance inst;
    // 4 ids, guide flag, two empty strings, two bytes, twelve doubles, colour flag, nine ints, outline byte,
    // mode word, empty script, three guide ints, guide point, stroke width, option word, linkage, corners,
    // two points, two zero counts.
    size_t expected = 16 + 1 + 2 + 2 + 96 + 1 + 36 + 1 + 4 + 1 + 12 + 16 + 4 + 4 + 11 + 64 + 32 + 4 + 4;
    // The terms come to 311 bytes. A field added to the default layout or dropped from it shifts
    // this total, even when storing and loading still agree with each other.
    Bytes bytes = StoreBytes(inst);
    EXPECT_EQ(bytes.size(), expected);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF})); // layer id -1
}

TEST(Instance, EveryStoredFieldRoundTripsAndALoadedOutlineIsStale) {
    auto inst = FilledInstance();
    inst->m_outlineValid = true;
    Bytes bytes = StoreBytes(*inst);
    auto loaded = LoadBytes<CInstance>(bytes);
    EXPECT_FALSE(loaded->m_outlineValid);
    // Loading cleared the flag, so it is put back to its value at the first store; a difference in
    // the bytes then points to some other field.
    loaded->m_outlineValid = true;
    EXPECT_EQ(StoreBytes(*loaded), bytes);
    ASSERT_EQ(loaded->m_refs.size(), 2u);
    EXPECT_TRUE(loaded->m_refs[1].m_shape);
}

TEST(Instance, OlderComponentFormatsCarryOneEffectInPlaceOfTheList) {
    struct Case {
        int32_t category, effectId, frameCount;
        bool expectEffect;
        int32_t end;
    };
    // An effect appears only when category and effect id are both non-zero. Its end is start +
    // count − 1: from frame 7 with a count of 10 that is 16, while 7 + INT32_MAX − 1 does not fit
    // and is held at INT32_MAX.
    const Case cases[] = {{0, 5, 10, false, 0},
                          {2, 0, 10, false, 0},
                          {2, 5, 10, true, 16},
                          {2, 5, INT32_MAX, true, INT32_MAX}}; // a damaged count must not overflow
    for (const auto& c : cases) {
        SCOPED_TRACE(c.category * 100 + c.effectId);
        // An old file: the fields up to the linkage, one effect's parameters, then corners, bounds and refs.
        CInstance source;
        source.m_frameNumber = 7;
        source.m_refs.emplace_back(ElementKind::Shape, 1);
        Bytes full = StoreBytes(source);
        // Counts back from the end of the current layout, 116 bytes in all. The 12 is the size of
        // one reference after its 4-byte count, so it must match the single reference added above.
        size_t tail = 64 + 32 + 4 + 12 + 4; // corners, bounds, refs, effect count
        Bytes head(full.begin(), full.end() - static_cast<long>(tail));
        // Stops 4 bytes early to leave out the effect count, which the older layout does not have;
        // its single effect sits before the corners instead.
        Bytes rest(full.end() - static_cast<long>(tail), full.end() - 4);
        CEffectInf inf(c.category, c.effectId);
        inf.m_frameCount = c.frameCount;
        Bytes effect = StoreBytes(inf);
        Bytes old = head;
        old.insert(old.end(), effect.begin(), effect.end());
        old.insert(old.end(), rest.begin(), rest.end());

        OldFormatScope scope;
        auto loaded = LoadBytes<CInstance>(old);
        ASSERT_EQ(loaded->m_refs.size(), 1u);
        ASSERT_EQ(loaded->m_effects.size(), c.expectEffect ? 1u : 0u);
        if (c.expectEffect) {
            EXPECT_EQ(loaded->m_effects[0].m_startFrame, 7);
            EXPECT_EQ(loaded->m_effects[0].m_endFrame, c.end);
        }
    }
}

TEST(Instance, CloneCopiesDeeplyAndCompareIgnoresPlacement) {
    auto inst = FilledInstance();
    auto copy = inst->Clone();
    EXPECT_EQ(StoreBytes(*copy), StoreBytes(*inst));
    EXPECT_NE(copy->m_refs[1].m_shape.get(), inst->m_refs[1].m_shape.get());

    // Different elements of the same kind, elsewhere, with the same transform compare equal.
    auto a = MakeInstance(ElementKind::Graphic, 1);
    auto b = MakeInstance(ElementKind::Graphic, 2);
    b->m_positionX = 300;
    b->SetInstanceName("other");
    EXPECT_TRUE(a->CompareTo(*b));
    EXPECT_FALSE(a->IsSameElement(*b));
    // A difference of 0.0001 in one scale is enough to make the two unequal.
    b->m_scaleY = 1.0001;
    EXPECT_FALSE(a->CompareTo(*b));
}

TEST(Instance, EffectFrameRangeSpansAllEffects) {
    CInstance inst;
    // Both start at 1 so that the sum of 0 below shows they were written although there are no
    // effects.
    uint32_t first = 1, last = 1;
    EXPECT_FALSE(inst.GetEffectFrameRange(first, last));
    EXPECT_EQ(first + last, 0u);
    // The first entry ends last and the second starts first, so the range 3 to 9 takes one bound
    // from each.
    for (auto [s, e] : {std::pair{5, 9}, std::pair{3, 4}}) {
        EffectEntry entry;
        entry.m_startFrame = s;
        entry.m_endFrame = e;
        inst.m_effects.push_back(entry);
    }
    EXPECT_TRUE(inst.GetEffectFrameRange(first, last));
    EXPECT_EQ(first, 3u);
    EXPECT_EQ(last, 9u);
}

TEST(Instance, MatrixPartsFollowTheBuilderConvention) {
    CInstance inst;
    inst.m_scaleX = 2;
    inst.m_scaleY = 3;
    inst.m_a = 0.5;
    inst.m_b = 0.25;
    inst.m_c = 0.75;
    inst.m_d = 1;
    inst.m_positionX = 100;
    inst.m_positionY = 50;
    double a, d, b, c, tx, ty;
    // The first two arguments are taken off the position: 100 − 10 = 90 and 50 − 20 = 30. The
    // shear fields are factors of a scale, so b is 2 · 0.25 = 0.5, and c is −(3 · 0.75) = −2.25
    // with its sign turned.
    inst.GetMatrixParts(10, 20, a, d, b, c, tx, ty);
    EXPECT_DOUBLE_EQ(a, 1.0);
    EXPECT_DOUBLE_EQ(d, 3.0);
    EXPECT_DOUBLE_EQ(b, 0.5);
    EXPECT_DOUBLE_EQ(c, -2.25);
    EXPECT_DOUBLE_EQ(tx, 90);
    EXPECT_DOUBLE_EQ(ty, 30);
}

TEST_F(MovieTest, AnEditedEffectShapeGoesBackIntoItsEffect) {
    CTimeline* scene = AddScene();
    CLayer* owner = scene->m_layers.front().get();
    CLayer* effectLayer = scene->CreateLayer("", 0, true);
    effectLayer->m_kind = LayerKind::Effect;
    effectLayer->m_ownerId = owner->m_id;

    auto shape = std::make_unique<CShapeElement>();
    shape->m_right = 10;
    shape->m_regions.emplace_back();
    shape->m_regions.back().m_start = CPoint2D(1, 1);
    shape->m_regions.back().m_points.emplace_back();
    shape->m_regions.back().m_points.back().m_end = CPoint2D(3, -2);
    int32_t shapeId = movie->AddShape(std::move(shape));

    CInstance* object = owner->GetFrame(1)->AddInstance(MakeInstance(ElementKind::MovieClip, 1), *movie);
    EffectEntry entry;
    entry.m_shape = std::make_unique<CShapeElement>();
    // The shared id ties the effect's own shape to the movie's shape; a piece showing another id,
    // as the one with 99 below, leaves the effect alone.
    entry.m_shape->m_id = shapeId;
    object->m_effects.push_back(std::move(entry));
    CInstance* piece =
        effectLayer->GetFrame(1)->AddInstance(MakeInstance(ElementKind::EffectShape, shapeId), *movie);
    piece->m_scaleX = 2;
    piece->m_transformKind = 1;
    piece->m_b = 0.5; // x also moves y

    // The piece maps (x, y) to (2x, x + y), the x in the second part being scaled by 2 · 0.5. So
    // (3, −2) goes to (6, 1), and the corner (10, 0) goes to (20, 10), which gives the new right
    // and bottom.
    piece->StoreEffectShape(effectLayer, movie.get());
    const CShapeElement* stored = object->m_effects[0].m_shape.get();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->m_id, shapeId);
    EXPECT_DOUBLE_EQ(stored->m_right, 20);
    EXPECT_DOUBLE_EQ(stored->m_bottom, 10);
    const CFillRegion& region = stored->m_regions[0];
    EXPECT_DOUBLE_EQ(region.m_start.x, 2);
    EXPECT_DOUBLE_EQ(region.m_start.y, 2);
    EXPECT_DOUBLE_EQ(region.m_points[0].m_end.x, 6);
    EXPECT_DOUBLE_EQ(region.m_points[0].m_end.y, 1);
    // The movie's own shape is left as it was.
    EXPECT_DOUBLE_EQ(movie->FindShape(shapeId)->m_right, 10);

    // An instance that does not show the effect's shape changes nothing.
    CInstance* other = effectLayer->GetFrame(1)->AddInstance(MakeInstance(ElementKind::EffectShape, 99), *movie);
    other->m_scaleX = 5;
    other->StoreEffectShape(effectLayer, movie.get());
    EXPECT_EQ(object->m_effects[0].m_shape.get(), stored);
}

TEST_F(MovieTest, AGroupHandsItsTransformToItsContents) {
    AddScene();
    CTimeline* group = movie->CreateTimeline(TimelineKind::Group, "");
    // A 10 × 10 object whose registration point sits at (10, 20) of the group.
    CInstance* inner = group->m_layers.front()->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
    inner->m_positionX = 10;
    inner->m_positionY = 20;
    inner->SetBounds(CPoint2D(-5, -5), CPoint2D(5, 5));
    const double cx[4] = {-5, 5, 5, -5}, cy[4] = {-5, -5, 5, 5};
    std::copy(cx, cx + 4, inner->m_box.Edit().m_cornerX);
    std::copy(cy, cy + 4, inner->m_box.Edit().m_cornerY);
    // Set by hand so that the reset checked below is the work of the flatten call.
    inner->m_outlineValid = true;

    // The group doubled, its origin at (4, 8) of its timeline, placed at (100, 50).
    auto groupInstance = MakeInstance(ElementKind::Group, group->m_id);
    groupInstance->m_scaleX = groupInstance->m_scaleY = 2;
    groupInstance->m_originX = 4;
    groupInstance->m_originY = 8;
    groupInstance->m_positionX = 100;
    groupInstance->m_positionY = 50;
    groupInstance->FlattenGroupTransform();

    // The registration point still shows at 100 + 2·(10 − 4), 50 + 2·(20 − 8), now with the doubling.
    EXPECT_NEAR(inner->m_positionX, 112, 1e-9);
    EXPECT_NEAR(inner->m_positionY, 74, 1e-9);
    EXPECT_NEAR(inner->m_scaleX, 2, 1e-9);
    EXPECT_NEAR(inner->m_scaleY, 2, 1e-9);
    EXPECT_NEAR(inner->m_b, 0, 1e-9);
    EXPECT_NEAR(inner->m_c, 0, 1e-9);
    EXPECT_FALSE(inner->m_outlineValid);
    EXPECT_EQ(groupInstance->m_transformKind, 0);
    EXPECT_EQ(groupInstance->m_scaleX, 1.0);
    // With scale 1 and the origin on the placement point, the sum above gives 100 + 1·(112 − 100)
    // = 112 again, so the group does not move its contents a second time.
    EXPECT_EQ(groupInstance->m_originX, 100);
    EXPECT_EQ(groupInstance->m_originY, 50);

    // Not a group, or a group that is gone: nothing changes.
    for (int32_t kind : {ElementKind::MovieClip, ElementKind::Group}) {
        // The movie clip has the id of an existing group but the wrong kind; the group has the
        // right kind but an id without a timeline. Each is turned away on one condition alone.
        auto other = MakeInstance(kind, kind == ElementKind::Group ? 999 : group->m_id);
        other->m_scaleX = 3;
        other->FlattenGroupTransform();
        EXPECT_EQ(other->m_scaleX, 3);
    }
    EXPECT_NEAR(inner->m_scaleX, 2, 1e-9);
}
