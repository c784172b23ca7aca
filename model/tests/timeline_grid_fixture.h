/*
 * Builds one scene whose layers cover the different row and bar cases, lays the grid out at fixed
 * pixel positions and gives tests access to both. SetUp fills the owner's object first, then
 * appends layers through AddLayer and AddSoundLayer, and attaches the grid last. Rows count from 1
 * in that order: owner 1, its effect layers 2 and 3, soundHead 4, the sounds 5 and 6, plain 7,
 * guide 8.
 */
#pragma once

// The timeline grid's fixture, shared by the grid's tests and the timeline panels' tests.
#include "model/current_movie.h"
#include "model/tests/model_test_util.h"
#include "model/timeline.h"
#include "swf/sound/sound_impl.h"

// A scene with, top to bottom: an object with two effects and its two effect layers, an empty layer heading
// two sound layers, a plain object, and a guide layer.
class TimelineGridTest : public MovieTest {
protected:
    void SetUp() override {
        MovieTest::SetUp();
        movie->m_frameRate = 12.0f;
        scene = AddScene();
        owner = scene->m_layers[0].get();
        owner->AddFrame(20);
        CInstance* object = owner->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        object->m_effects.resize(2);
        SetRange(object->m_effects[0], 3, 10);
        SetRange(object->m_effects[1], 5, 20);
        object->m_effects[1].m_name = "Fade";
        effect0 = AddLayer(LayerKind::Effect);
        effect1 = AddLayer(LayerKind::Effect);
        soundHead = AddLayer(LayerKind::Normal);
        sound5 = AddSoundLayer(5, 10000); // 12 frames a second × 10000 / 12000 Hz: 10 frames
        sound3 = AddSoundLayer(3, 4000);  // 4 frames
        plain = AddLayer(LayerKind::Normal);
        plain->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        guide = AddLayer(LayerKind::Guide);
        guide->GetFrame(1)->AddInstance(MakeInstance(ElementKind::Shape, 1), *movie);
        scene->RenumberLayers();

        // Rows are placed from the layer pane's top and so start at 63 = 40 + 23, while the frame
        // pane's top gives 43 = 20 + 23 in the metrics.
        grid().SetLayerPaneRect(scene, 10, 40, 150);
        grid().SetFramePaneRect(200, 20, 400, 300);
        grid().AttachTimeline(scene);
    }

    static void SetRange(EffectEntry& effect, int32_t start, int32_t end) {
        effect.m_startFrame = start;
        effect.m_endFrame = end;
    }

    // Appends below the last layer, so the order of calls is the order of rows. The owner must be
    // set before an effect layer is added, since its id ties the two.
    CLayer* AddLayer(LayerKind kind) {
        CLayer* layer = scene->InsertNewLayer(scene->m_layers.back().get());
        layer->InitFrames(true);
        layer->m_kind = kind;
        if (kind == LayerKind::Effect)
            layer->m_ownerId = owner->m_id;
        return layer;
    }

    CLayer* AddSoundLayer(int frame, uint32_t samples) {
        auto sound = component_sound(samples);
        const int32_t id = movie->AddSound(std::move(sound));
        CLayer* layer = AddLayer(LayerKind::Normal);
        layer->AddFrame(frame);
        layer->InsertKeyframe(frame, 0);
        layer->GetFrame(frame)->m_sound.Set(id, CFrameSound::Event, 1, 0);
        return layer;
    }

    static std::unique_ptr<CSoundElement> component_sound(uint32_t samples) {
        auto sound = std::make_unique<CSoundElement>();
        sound->SetNames("Loop " + std::to_string(samples), "");
        CSoundImpl* impl = CreateSoundIns();
        impl->m_sampleCount = samples;
        impl->m_rate = 12000;
        sound->SetSoundInstance(impl);
        return sound;
    }

    CTimelineGrid& grid() { return scene->GetGrid(); }
    CInstance* Object() { return owner->GetFirstElement(); }

    BarRect Bar(const CLayer* layer) {
        BarRect bar;
        // EXPECT rather than ASSERT, which cannot stand in a function that returns a value.
        EXPECT_TRUE(grid().GetRowBarRect(*layer, bar));
        return bar;
    }

    // Plain pointers into the scene, which owns the layers: erasing a layer there leaves its
    // pointer here dangling.
    CTimeline* scene = nullptr;
    CLayer *owner = nullptr, *effect0 = nullptr, *effect1 = nullptr, *soundHead = nullptr, *sound5 = nullptr,
           *sound3 = nullptr, *plain = nullptr, *guide = nullptr;
};

