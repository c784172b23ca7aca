#pragma once

// The benchmarks' scene of blobs: closed outlines of 20 quadratic curves with a translucent fill and a
// 2-pixel stroke, scattered over a stage.
#include "model/editor_state.h"
#include "model/movie_model.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <random>

namespace bench {

// A closed outline of 20 quadratic curves around the origin, its radius wobbling between minR and maxR.
inline std::unique_ptr<CShapeElement> Blob(std::mt19937& rng, double minR, double maxR, int32_t fill, int32_t line) {
    std::uniform_real_distribution<double> ur(minR, maxR), unit(0, 1);
    const double r = ur(rng);
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = fill;
    shape->m_lineStyleId = line;
    CFillRegion region;
    region.m_closed = 1;
    region.m_start = CPoint2D(r, 0);
    const int n = 20;
    for (int k = 0; k < n; ++k) {
        const double a0 = 2 * std::numbers::pi * k / n, a1 = 2 * std::numbers::pi * (k + 1) / n;
        const double rc = r * (0.8 + 0.5 * unit(rng)), re = k + 1 == n ? r : r * (0.85 + 0.3 * unit(rng));
        CPathPoint p;
        p.m_straight = p.m_axisAligned = 0;
        p.m_control = CPoint2D(rc * std::cos((a0 + a1) / 2), rc * std::sin((a0 + a1) / 2));
        p.m_end = CPoint2D(re * std::cos(a1), re * std::sin(a1));
        region.m_points.push_back(std::move(p));
    }
    shape->m_regions.push_back(std::move(region));
    shape->m_left = shape->m_top = -maxR * 1.3;
    shape->m_right = shape->m_bottom = maxR * 1.3;
    return shape;
}

// A current movie of that stage size whose current scene (view at 0, 0, 100 %, no border) holds `count`
// blobs at random places on its first frame.
inline CTimeline* MakeBlobScene(CMovieModel& movie, int width, int height, int count, double minR, double maxR) {
    GetEditorState().Clear();
    movie.m_stageWidth = width;
    movie.m_stageHeight = height;
    GetEditorState().SetMovie(&movie);
    CTimeline* scene = movie.CreateScene("");
    movie.m_currentTimelineId = scene->m_id;
    movie.SetCurrentTimelineRef(scene);
    scene->SetView(0, 0, 0, 0, 1.0, 0);
    std::mt19937 rng(1234);
    std::uniform_real_distribution<double> ux(0, width), uy(0, height);
    CFrame* frame = scene->m_layers.front()->GetFrame(1);
    for (int i = 0; i < count; ++i) {
        const int32_t fill = movie.m_fillStyles.AddSolidFill(rng() & 0xFFFFFF, uint8_t(50 + rng() % 51));
        const int32_t line = movie.m_lineStyles.AddLineStyle(2.0f, rng() & 0xFFFFFF, 100);
        auto inst = std::make_unique<CInstance>();
        inst->m_refs.emplace_back(ElementKind::Shape, movie.AddShape(Blob(rng, minR, maxR, fill, line)));
        inst->m_positionX = ux(rng);
        inst->m_positionY = uy(rng);
        frame->AddInstance(std::move(inst), movie);
    }
    return scene;
}

} // namespace bench
