#pragma once

// A movie whose scene shows the clip "Subject", selected: the clip holds a red square and the clip "Nested"
// on frame 1 and a sound on keyframes 1 and 3 (frame 2 plays it too); "Nested" holds the same square and a
// text on frames 1 and 3 and a second sound on frame 1. Outside the subject the scene holds an equally
// styled square and a frame that plays the second sound. A component file of a green square waits in the
// folder.
#include "editor/document/builder/tests/fixture_projects.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/tests/model_test_util.h"

#include <filesystem>

struct ContentFixture {
    explicit ContentFixture(const std::filesystem::path& folder) {
        using build_fixtures::Rgb;
        CMovieModel& m = fixture.Movie();
        scene = fixture.Scene();
        m.m_currentTimelineId = scene->m_id;
        m.SetCurrentTimelineRef(scene);
        red = fixture.SolidFill(Rgb(255, 0, 0));
        square = fixture.RectShape(20, 20, red);
        outsideSquare = fixture.RectShape(10, 10, red);
        text = fixture.Text(TextType::Static, "Hello", 12, Rgb(0, 0, 0), 60, 16);
        sound = fixture.Sound(folder, 0.2);
        otherSound = fixture.Sound(folder, 0.2);
        m.FindSound(sound)->m_name = "tone.wav";
        m.FindSound(otherSound)->m_name = "other.wav";

        nested = fixture.Symbol(TimelineKind::MovieClip, "Nested");
        CLayer* nestedLayer = build_fixtures::FixtureMovie::Layer(nested);
        fixture.Place(nested, nestedLayer->GetFrame(1), ElementKind::Text, text, 0, 0);
        fixture.Place(nested, nestedLayer->GetFrame(1), ElementKind::Shape, square, 0, 30);
        nestedLayer->GetFrame(1)->m_sound.m_soundId = otherSound;
        fixture.Place(nested, fixture.Keyframe(nestedLayer, 3), ElementKind::Text, text, 0, 0);

        subject = fixture.Symbol(TimelineKind::MovieClip, "Subject");
        CLayer* shapes = build_fixtures::FixtureMovie::Layer(subject);
        fixture.Place(subject, shapes->GetFrame(1), ElementKind::Shape, square, 0, 0);
        fixture.Place(subject, shapes->GetFrame(1), ElementKind::MovieClip, nested->m_id, 40, 0);
        build_fixtures::FixtureMovie::Extend(shapes, 3);
        CLayer* sounds = fixture.AddLayer(subject);
        subjectShapes = shapes;
        subjectSounds = sounds;
        fixture.Keyframe(sounds, 3)->m_sound.m_soundId = sound;
        sounds->GetFrame(1)->m_sound.m_soundId = sound;
        sounds->GetFrame(2)->m_sound.m_soundId = sound;
        build_fixtures::FixtureMovie::Refresh(shapes);

        CLayer* main = build_fixtures::FixtureMovie::Layer(scene);
        subjectInstance = fixture.Place(scene, main->GetFrame(1), ElementKind::MovieClip, subject->m_id, 50, 50);
        CLayer* outside = outsideLayer = fixture.AddLayer(scene);
        fixture.Place(scene, outside->GetFrame(1), ElementKind::Shape, outsideSquare, 10, 10);
        CLayer* music = fixture.AddLayer(scene);
        music->GetFrame(1)->m_sound.m_soundId = otherSound;
        outsideFrame = music->GetFrame(1);
        Select(main, subjectInstance);

        // The component: a green square, saved and then taken out of the movie again.
        const int32_t green = fixture.SolidFill(Rgb(0, 200, 0));
        const int32_t greenSquare = fixture.RectShape(30, 30, green);
        CInstance placed;
        placed.m_refs.emplace_back(ElementKind::Shape, greenSquare);
        component = (folder / "green.qnc").string();
        m.SaveInstanceAsComponent(component, &placed, 1);
        m.RemoveShape(greenSquare);
        m.m_fillStyles.RemoveFillStyle(green);
        m.m_pendingInstance.reset();
    }

    // The layer's first instance becomes the stage selection.
    void Select(CLayer* layer, CInstance* instance) {
        CSelectionItem item;
        item.m_layerId = layer->m_id;
        item.m_frameNumber = 1;
        item.m_instanceId = instance->m_instanceId;
        scene->m_selection = {item};
    }
    // The instances of the subject and the nested clip, span copies too, that show the shape.
    size_t UsesOf(int32_t shapeId) const {
        size_t uses = 0;
        for (const CTimeline* timeline : {subject, nested})
            for (const auto& layer : timeline->m_layers)
                for (const auto& frame : layer->m_frames)
                    for (const auto& instance : frame->m_instances)
                        uses += instance->ShowsElement(ElementKind::Shape, shapeId);
        return uses;
    }
    CMovieModel& M() { return fixture.Movie(); }
    Bytes Stored() { return StoreBytes(M()); }

    build_fixtures::FixtureMovie fixture{200, 150};
    CTimeline* scene = nullptr;
    CTimeline* nested = nullptr;
    CTimeline* subject = nullptr;
    CInstance* subjectInstance = nullptr;
    CFrame* outsideFrame = nullptr;
    CLayer* subjectShapes = nullptr;
    CLayer* subjectSounds = nullptr;
    CLayer* outsideLayer = nullptr;
    int32_t red = 0, square = 0, outsideSquare = 0, text = 0, sound = 0, otherSound = 0;
    std::string component;
};
