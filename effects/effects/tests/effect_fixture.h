#pragma once

#include "model/editor_state.h"
#include "model/frame.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

// A movie holding the three kinds of object effects animate: a shape, a text and a group of shapes, with
// placed instances of each (none of them in a frame).
struct EffectMovie {
    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();

    // A rectangle of the given half sizes about the origin, filled with the movie's first style.
    int32_t AddRectangle(double hw, double hh) {
        auto shape = std::make_unique<CShapeElement>();
        shape->m_left = -hw;
        shape->m_top = -hh;
        shape->m_right = hw;
        shape->m_bottom = hh;
        shape->m_fillStyleId = 1;
        CFillRegion region;
        region.m_start = CPoint2D(-hw, -hh);
        for (const CPoint2D& p : {CPoint2D(hw, -hh), CPoint2D(hw, hh), CPoint2D(-hw, hh), CPoint2D(-hw, -hh)}) {
            CPathPoint point;
            point.m_end = point.m_control = p;
            region.m_points.push_back(point);
        }
        shape->m_regions.push_back(std::move(region));
        return movie->AddShape(std::move(shape));
    }

    std::unique_ptr<CInstance> Shape(double x = 2200, double y = 2100, double hw = 50, double hh = 25) {
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Shape, AddRectangle(hw, hh));
        instance->m_positionX = x;
        instance->m_positionY = y;
        instance->SetBounds(CPoint2D(-hw, -hh), CPoint2D(hw, hh));
        return instance;
    }

    // A one-line text in DejaVu Sans.
    std::unique_ptr<CInstance> Text(const std::string& characters, double x = 2000, double y = 2000) {
        auto text = std::make_unique<CTextElement>();
        text->SetPlainText(characters, "DejaVu Sans", 24, 0, 0, 0, 0);
        const CPoint2D min(text->m_left, text->m_top), max(text->m_right, text->m_bottom);
        const int32_t id = movie->AddLibraryObject(std::move(text));
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Text, id);
        instance->m_positionX = x;
        instance->m_positionY = y;
        instance->SetBounds(min, max);
        return instance;
    }

    // A group of `members` rectangles placed a, b, c ... from left to right, 100 apart, in that order
    // (its first frame lists them newest first).
    std::unique_ptr<CInstance> Group(int members = 3) {
        CTimeline* group = movie->CreateTimeline(TimelineKind::Group, "");
        CFrame* frame = group->m_layers.front()->GetFrame(1);
        for (int k = 0; k < members; ++k)
            frame->AddInstance(Shape(1900 + 100 * k, 2000, 30, 30), *movie);
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(ElementKind::Group, group->m_id);
        instance->m_positionX = 2100;
        instance->m_positionY = 2050;
        instance->m_originX = instance->m_originY = 2000;
        instance->SetBounds(CPoint2D(-130, -30), CPoint2D(130 + 100 * (members - 3), 30));
        return instance;
    }
};

// An instance carrying one effect entry.
inline std::unique_ptr<CInstance> WithEffect(std::unique_ptr<CInstance> instance, int category, int effect,
                                             int frameCount = 0, int startFrame = 1) {
    EffectEntry entry;
    entry.m_params = CEffectInf(category, effect);
    entry.m_params.m_frameCount = frameCount;
    entry.m_startFrame = startFrame;
    instance->m_effects.push_back(std::move(entry));
    return instance;
}

// A path of one straight segment.
inline std::unique_ptr<CShapeElement> StraightPath(const CPoint2D& from, const CPoint2D& to) {
    auto path = std::make_unique<CShapeElement>();
    CFillRegion region;
    region.m_start = from;
    CPathPoint point;
    point.m_end = point.m_control = to;
    region.m_points.push_back(point);
    path->m_regions.push_back(std::move(region));
    return path;
}

// The longest layer of a clip: the clip's frame count.
inline int ClipFrames(const CTimeline* clip) {
    int frames = 0;
    if (clip)
        for (const auto& layer : clip->m_layers)
            frames = std::max(frames, layer->GetFrameCount());
    return frames;
}

// A folder of effect files written by the test, removed afterwards.
class EffectFolder {
public:
    EffectFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() / ("quarnel-effects-" + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~EffectFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    EffectFolder(const EffectFolder&) = delete;
    EffectFolder& operator=(const EffectFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(m_path / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_path;
};

// The staged program data: the plug-in and its files.
inline std::filesystem::path ProgramEffectsFolder() {
    return std::filesystem::path(QUARNEL_PROGRAM_DIR) / "Effects";
}
