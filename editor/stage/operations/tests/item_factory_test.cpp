#include "editor/stage/operations/item_factory.h"

#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/shape_factory.h"
#include "editor/stage/operations/stage_strings.h"
#include "editor/stage/operations/tests/ops_fakes.h"
#include "editor/stage/operations/text_editor_seam.h"
#include "model/current_movie.h"

#include <functional>

namespace {

using render_fixture::kOriginX;
using render_fixture::kOriginY;

// An editor holding a text of two runs in a 120 × 30 box at (300, 200).
class FakeTextEditor : public ITextEditorSource {
public:
    FakeTextEditor() {
        for (char16_t c : {u'H', u'i'}) {
            auto run = std::make_unique<CTextRun>("DejaVu Sans", 20);
            run->SetCharacter(c);
            run->m_wholeText = static_cast<uint8_t>(m_format.textType);
            m_runs.push_back(std::move(run));
        }
        m_format.fontName = "DejaVu Sans";
        m_format.fontWeight = 700;
        m_format.colour = 0x123456;
        m_format.fontSize = 20;
        m_format.alignment = 2;
        m_format.url = "http://example.org/";
        m_format.target = 2;
        m_format.lineType = 1;
        m_format.selectable = 1;
    }
    TextEditorFormat GetFormat() const override { return m_format; }
    int32_t GetBoxWidth() const override { return 120; }
    int32_t GetBoxHeight() const override { return 30; }
    std::vector<std::unique_ptr<CTextRun>> TakeRuns() override { return std::move(m_runs); }
    CTextElement* GetElement() const override { return m_element; }
    CPoint2D GetOrigin() const override { return CPoint2D(300, 200); }

    void SetType(int32_t type) {
        m_format.textType = type;
        for (auto& run : m_runs)
            run->m_wholeText = static_cast<uint8_t>(type);
    }

    TextEditorFormat m_format;
    std::vector<std::unique_ptr<CTextRun>> m_runs;
    CTextElement* m_element = nullptr;
};

class ItemFactoryTest : public OpsTest {
protected:
    void SetUp() override {
        OpsTest::SetUp();
        SetUndoHistory(&history);
    }
    // A library sound of the given length in frames at the movie's 12 frames a second.
    int32_t Sound(int frames) {
        auto sound = std::make_unique<CSoundElement>();
        CSoundImpl* impl = CreateSoundIns();
        impl->m_rate = 12000;
        impl->m_sampleCount = static_cast<uint32_t>(frames) * 1000;
        sound->SetSoundInstance(impl);
        M().m_frameRate = 12.0f;
        return M().AddSound(std::move(sound));
    }
    // A library item of a new symbol of the kind.
    int32_t SymbolItem(TimelineKind kind, CTimeline** timeline = nullptr) {
        CTimeline* symbol = M().CreateTimeline(kind, "");
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(TimelineKindToIndex(kind), symbol->m_id);
        if (timeline)
            *timeline = symbol;
        return M().AssignSymbolName(std::move(item));
    }
    int32_t Picture(int w, int h) {
        return M().AddImage(NewBitmapElementFromImage(render_fixture::TwoColourImage(w, h)));
    }
    // A sound layer's sound keyframe number.
    static int32_t SoundFrame(const CLayer& layer) {
        const CFrame* frame = layer.GetFirstSoundFrame();
        return frame ? frame->m_frameNumber : 0;
    }

    RecordingUndoHistory history;
};

// A dropped picture: a rectangle of the picture's size, centred on the drop point, filled with it and
// drawn without a stroke, on the empty first layer and selected.
TEST_F(ItemFactoryTest, PictureDroppedOnAnEmptyScene) {
    const int32_t imageId = Picture(40, 30);
    const float strokeWidth = GetEditorState().m_strokeWidth;
    EXPECT_EQ(PlaceLibraryItemOnStage(imageId, ElementKind::Image, 150, 80, nullptr), 1);
    EXPECT_EQ(history.m_steps, std::vector<int>{kPlacePictureUndoStep});
    const CInstance* placed = f.FirstLayer()->GetFirstElement();
    ASSERT_TRUE(placed);
    EXPECT_EQ(Scene().m_layers.size(), 1u);
    EXPECT_DOUBLE_EQ(placed->m_positionX, kOriginX + 150);
    EXPECT_DOUBLE_EQ(placed->m_positionY, kOriginY + 80);
    const CShapeElement* shape = M().FindShape(placed->FirstElementId());
    ASSERT_TRUE(shape);
    EXPECT_DOUBLE_EQ(shape->m_left, -20);
    EXPECT_DOUBLE_EQ(shape->m_right, 20);
    EXPECT_DOUBLE_EQ(shape->m_top, -15);
    EXPECT_DOUBLE_EQ(shape->m_bottom, 15);
    const CFillStyle* fill = M().m_fillStyles.GetFillStyle(shape->m_fillStyleId);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->m_type, FillType::Bitmap);
    EXPECT_EQ(fill->m_bitmapRef, imageId);
    EXPECT_EQ(shape->m_regions.at(0).m_sideFill1, shape->m_fillStyleId);
    EXPECT_FLOAT_EQ(M().m_lineStyles.GetLineStyle(shape->m_lineStyleId)->m_width, 0.0f);
    EXPECT_FLOAT_EQ(GetEditorState().m_strokeWidth, strokeWidth);
    ASSERT_TRUE(GetSelection());
    EXPECT_EQ(GetSelection()->m_instanceId, placed->m_instanceId);
    const CallLog tail = {"stage.SetDisplayStale",
                          "stage.RedrawNow",
                          "layers.Redraw",
                          "timeline.Redraw",
                          "tools.PressTransformButton",
                          "seams.UpdatePanelsForSelection 1 3"};
    const CallLog got = TakeLog();
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(CallLog(got.end() - static_cast<long>(tail.size()), got.end()), tail);
    // A picture the movie does not have places nothing and records nothing.
    EXPECT_EQ(PlaceLibraryItemOnStage(imageId + 5, ElementKind::Image, 0, 0, nullptr), 0);
    EXPECT_EQ(history.m_steps.size(), 1u);
    EXPECT_EQ(GetEditorState().m_bitmapRef, imageId);
}

// Sounds: an empty layer always ends above the sound's layer; after the sounds an empty first layer heads,
// a new sound starts where they end.
TEST_F(ItemFactoryTest, SoundLayersAndStartFrames) {
    const int32_t thirty = Sound(30), ten = Sound(10);
    // A scene whose only layer holds a shape: a new empty top and the sound layer below it, above the shape.
    const int32_t shapeLayer = f.FirstLayer()->m_id;
    PlaceRect(f.FirstLayer(), 1, 10, 10);
    EXPECT_EQ(PlaceLibraryItemOnStage(thirty, ElementKind::Sound, 0, 0, nullptr), 1);
    EXPECT_EQ(history.m_steps, std::vector<int>{kPlaceSoundUndoStep});
    ASSERT_EQ(Scene().m_layers.size(), 3u);
    EXPECT_TRUE(Scene().m_layers[0]->IsEmpty());
    EXPECT_TRUE(Scene().m_layers[1]->IsSoundLayer());
    EXPECT_EQ(SoundFrame(*Scene().m_layers[1]), 1);
    EXPECT_EQ(Scene().m_layers[2]->m_id, shapeLayer);
    EXPECT_EQ(GetCurrentLayer(), Scene().m_layers[1].get());
    ASSERT_EQ(Scene().GetGrid().m_selectedRows.size(), 1u);
    EXPECT_EQ(Scene().GetGrid().m_selectedRows.front().m_position, 2);
    EXPECT_EQ(Scene().GetGrid().m_anchorRow, 2);

    // A new scene of one empty layer: the sound at frame 1 of that layer, under a new empty top; the next
    // sound between that top and the first sound, after its 30 frames.
    CTimeline* scene = M().CreateScene("");
    M().SetCurrentTimelineRef(scene);
    CLayer* only = scene->m_layers.front().get();
    ASSERT_TRUE(PlaceSoundOnNewLayer(thirty));
    ASSERT_EQ(scene->m_layers.size(), 2u);
    EXPECT_TRUE(scene->m_layers[0]->IsEmpty());
    EXPECT_EQ(scene->m_layers[1].get(), only);
    EXPECT_EQ(SoundFrame(*only), 1);
    ASSERT_TRUE(PlaceSoundOnNewLayer(ten));
    ASSERT_EQ(scene->m_layers.size(), 3u);
    EXPECT_EQ(SoundFrame(*scene->m_layers[1]), 32);
    EXPECT_EQ(scene->m_layers[1]->GetFirstSoundFrame()->m_sound.m_soundId, ten);
    EXPECT_EQ(scene->m_layers[2].get(), only);
    EXPECT_EQ(scene->m_layers[1]->m_position, 2);
    // A third goes after both.
    ASSERT_TRUE(PlaceSoundOnNewLayer(ten));
    EXPECT_EQ(SoundFrame(*scene->m_layers[1]), 43); // 32 + 10, plus 1

    // A timeline without layers gets an empty top and the sound layer.
    CTimeline* clip = M().CreateTimeline(TimelineKind::MovieClip, "");
    clip->m_layers.clear();
    clip->m_currentLayer = nullptr;
    M().SetCurrentTimelineRef(clip);
    ASSERT_TRUE(PlaceSoundOnNewLayer(ten));
    ASSERT_EQ(clip->m_layers.size(), 2u);
    EXPECT_TRUE(clip->m_layers[0]->IsEmpty());
    EXPECT_EQ(SoundFrame(*clip->m_layers[1]), 1);
}

// Symbols: placed at the drop point about their registration point, with the pending placement settings;
// refused, with message 179, inside themselves, directly or through a symbol they hold.
TEST_F(ItemFactoryTest, SymbolsAndTheirRecursion) {
    CTimeline* clip = nullptr;
    const int32_t clipItem = SymbolItem(TimelineKind::MovieClip, &clip);
    M().m_pendingInstance = std::make_unique<CInstance>();
    M().m_pendingInstance->SetInstanceName("ball");
    EXPECT_EQ(PlaceLibraryItemOnStage(clipItem, ElementKind::MovieClip, 20, 30, nullptr), 1);
    const CInstance* placed = f.FirstLayer()->GetFirstElement();
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->FirstKind(), ElementKind::MovieClip);
    EXPECT_EQ(placed->FirstElementId(), clip->m_id);
    EXPECT_DOUBLE_EQ(placed->m_positionX, kOriginX + 20);
    EXPECT_DOUBLE_EQ(placed->m_originX, 2000);
    EXPECT_EQ(placed->InstanceName(), "ball");
    EXPECT_EQ(M().m_pendingInstance, nullptr);
    EXPECT_EQ(history.m_steps, std::vector<int>{kPlaceItemUndoStep});

    // Editing the clip: the clip itself, and a graphic that holds the clip, are refused.
    CTimeline* graphic = nullptr;
    const int32_t graphicItem = SymbolItem(TimelineKind::Graphic, &graphic);
    render_fixture::Place(M(), graphic->m_layers.front()->GetFrame(1), ElementKind::MovieClip, clip->m_id, 0, 0);
    M().SetCurrentTimelineRef(clip);
    clip->SetView(1000, 1000, 1000, 1000, 1, 0);
    messages.Clear();
    for (int32_t item : {clipItem, graphicItem}) {
        const int32_t kind = M().FindLibraryItem(item)->FirstKind();
        EXPECT_EQ(PlaceLibraryItemOnStage(item, kind, 0, 0, nullptr), 1);
    }
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Can not create instance of 'Symbol 1' inside itself.",
                                                          "Can not create instance of 'Symbol 2' inside itself."}));
    EXPECT_EQ(messages.Messages().front().kind, quarnel::MessageKind::Warning);
    EXPECT_TRUE(clip->m_layers.front()->IsEmpty());
    EXPECT_EQ(clip->m_layers.size(), 1u);
    EXPECT_EQ(history.m_steps.size(), 1u);
    // Another symbol goes in.
    const int32_t other = SymbolItem(TimelineKind::Button);
    EXPECT_EQ(PlaceLibraryItemOnStage(other, ElementKind::Button, 0, 0, nullptr), 1);
    EXPECT_FALSE(clip->m_layers.front()->IsEmpty());
}

// The rest of the kind table: a shape by its shape id, a text by its item, a motion path never; a missing
// element places nothing and records nothing.
TEST_F(ItemFactoryTest, ShapesTextsAndMotionPaths) {
    const int32_t shapeId = render_fixture::AddRect(M(), 20, 10, 1, 0)->m_id;
    EXPECT_EQ(PlaceLibraryItemOnStage(shapeId, ElementKind::Shape, 5, 5, nullptr), 1);
    const CInstance* shape = f.FirstLayer()->GetFirstElement();
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->FirstElementId(), shapeId);
    EXPECT_TRUE(shape->m_box->m_boundsMax.IsSamePoint(CPoint2D(10, 5)));
    auto text = std::make_unique<CTextElement>();
    text->m_right = 50;
    const int32_t textId = M().AddLibraryObject(std::move(text));
    const int32_t textItem = M().AssignSymbolName(NewTextInstance(textId, 0, 0, 0, 0));
    EXPECT_EQ(PlaceLibraryItemOnStage(textItem, ElementKind::Text, 5, 5, nullptr), 1);
    EXPECT_EQ(Scene().m_layers.front()->GetFirstElement()->FirstKind(), ElementKind::Text);
    EXPECT_EQ(history.m_steps, (std::vector<int>{kPlaceItemUndoStep, kPlaceItemUndoStep}));
    for (const auto& [id, kind] :
         {std::pair(shapeId, ElementKind::EffectShape), std::pair(shapeId + 9, ElementKind::Shape),
          std::pair(textItem + 9, ElementKind::Text), std::pair(textItem + 9, ElementKind::Group)})
        EXPECT_EQ(PlaceLibraryItemOnStage(id, kind, 5, 5, nullptr), 0) << kind;
    EXPECT_EQ(history.m_steps.size(), 2u);
    EXPECT_EQ(Scene().m_layers.size(), 2u);
    GetEditorState().SetMovie(nullptr);
    EXPECT_EQ(PlaceLibraryItemOnStage(shapeId, ElementKind::Shape, 5, 5, nullptr), 0);
}

// Into the current frame: the displayed frame becomes a keyframe holding the instance (the tweened
// keyframe before it refilled); with the keyframe flag, the keyframe that governs it, or message 233.
TEST_F(ItemFactoryTest, PlaceElementInCurrentFrame) {
    CTimeline* clip = nullptr;
    const int32_t item = SymbolItem(TimelineKind::Graphic, &clip);
    CLayer* layer = f.FirstLayer();
    layer->AddFrame(5);
    layer->GetFrame(1)->m_tweenMark = 1;
    SetCurrentLayer(layer->m_id);
    SetDisplayedFrame(3);
    CInstance* placed = PlaceElementInCurrentFrame(item, 10, 20, false);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->m_frameNumber, 3);
    EXPECT_TRUE(layer->GetFrame(3)->IsKeyframe());
    EXPECT_EQ(layer->GetFrame(4)->CountInstances(), 1); // its span refilled
    EXPECT_EQ(layer->GetFrame(1)->m_changed, 0);        // refilled too
    SetDisplayedFrame(5);
    CInstance* keyed = PlaceElementInCurrentFrame(item, 10, 20, true);
    ASSERT_TRUE(keyed);
    EXPECT_EQ(keyed->m_frameNumber, 3);
    EXPECT_EQ(layer->GetFrame(3)->CountInstances(), 2);
    layer->GetFrame(1)->m_keyWord = 0;
    SetDisplayedFrame(2);
    EXPECT_EQ(PlaceElementInCurrentFrame(item, 0, 0, true), nullptr);
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{std::string(StageStrings::kNoFrameToDrawInto)});
    EXPECT_EQ(PlaceElementInCurrentFrame(item + 7, 0, 0, false), nullptr);
}

// A committed text: the editor's format, options and box, its runs moved over; a Dynamic text takes the
// text pane's options; a new text gets its library item and a layer of its own.
TEST_F(ItemFactoryTest, TextsFromTheEditor) {
    FakeTextEditor editor;
    auto text = TextElementFromEditor(editor);
    EXPECT_EQ(text->m_id, -1);
    EXPECT_EQ(text->m_fontName, "DejaVu Sans");
    EXPECT_EQ(text->m_fontWeight, 700);
    EXPECT_EQ(text->m_colour, 0x123456);
    EXPECT_EQ(text->m_alignment, 2);
    EXPECT_EQ(text->m_spareString2, "http://example.org/");
    EXPECT_EQ(text->m_spareWord2, 2);
    EXPECT_EQ(text->m_lineType, 1);
    EXPECT_EQ(text->m_option1, 1);
    EXPECT_EQ((std::array<int32_t, 4>{text->m_left, text->m_top, text->m_right, text->m_bottom}),
              (std::array<int32_t, 4>{0, 0, 120, 30}));
    EXPECT_EQ(text->m_runs.size(), 2u);
    EXPECT_TRUE(editor.m_runs.empty());
    EXPECT_TRUE(TakeLog().empty()); // a static text does not ask the pane

    FakeTextEditor dynamic;
    dynamic.SetType(TextType::Dynamic);
    TextPaneOptions pane;
    pane.showBorder = 1;
    pane.lineType = 3;
    pane.maxChars = 12;
    pane.variableName = "score";
    seams.m_textPane = pane;
    auto field = TextElementFromEditor(dynamic);
    EXPECT_EQ(field->m_textType, TextType::Dynamic);
    EXPECT_EQ(field->m_option1, 0);
    EXPECT_EQ(field->m_option2, 1);
    EXPECT_EQ(field->m_lineType, 3);
    EXPECT_EQ(field->m_maxChars, 12);
    EXPECT_EQ(field->m_variableName, "score");

    FakeTextEditor fresh;
    CInstance* placed = CreateTextFromEditor(fresh);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->FirstKind(), ElementKind::Text);
    EXPECT_DOUBLE_EQ(placed->m_positionX, 300);
    EXPECT_DOUBLE_EQ(placed->m_positionY, 200);
    ASSERT_EQ(M().m_texts.size(), 1u);
    EXPECT_EQ(placed->FirstElementId(), M().m_texts.front()->m_id);
    EXPECT_TRUE(placed->m_box->m_boundsMax.IsSamePoint(CPoint2D(120, 30)));
    ASSERT_EQ(M().m_libraryItems.size(), 1u);
    EXPECT_EQ(M().m_libraryItems.front()->FirstKind(), ElementKind::Text);
    EXPECT_EQ(placed->m_libraryName, M().m_libraryItems.front()->m_libraryName);

    FakeTextEditor editing;
    EXPECT_EQ(UpdateTextElementFromEditor(editing), nullptr);
    editing.m_element = M().m_texts.front().get();
    EXPECT_EQ(UpdateTextElementFromEditor(editing), editing.m_element);
    EXPECT_EQ(editing.m_element->m_runs.size(), 2u);
    GetEditorState().SetMovie(nullptr);
    FakeTextEditor orphan;
    EXPECT_EQ(CreateTextFromEditor(orphan), nullptr);
}

// Each placement on the stage undoes and redoes to the movie's exact bytes.
TEST_F(ItemFactoryTest, UndoAndRedoOfEachPlacement) {
    const int32_t imageId = Picture(16, 8), soundId = Sound(6), clipItem = SymbolItem(TimelineKind::MovieClip);
    const int32_t shapeId = render_fixture::AddRect(M(), 20, 10, 1, 0)->m_id;
    FakeDocument document(M());
    SetUndoHistory(&document);
    const std::pair<int32_t, int32_t> drops[] = {{imageId, ElementKind::Image},
                                                 {soundId, ElementKind::Sound},
                                                 {clipItem, ElementKind::MovieClip},
                                                 {shapeId, ElementKind::Shape}};
    for (size_t k = 0; k < std::size(drops); ++k) {
        ASSERT_EQ(PlaceLibraryItemOnStage(drops[k].first, drops[k].second, 40, 40, nullptr), 1) << k;
        ASSERT_EQ(document.m_snapshots.size(), k + 2);
        ExpectUndoAndRedoRestore(document, M(), std::to_string(k));
    }
}

} // namespace
