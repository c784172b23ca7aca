#pragma once

// Small movies for the outline, hit-test and rendering tests: shapes built from straight and curved outline
// points, placed on layers of a scene whose view has its stage at pasteboard point (1000, 1000).
#include "model/movie_model.h"
#include "platform/image.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace render_fixture {

constexpr double kOriginX = 1000.0, kOriginY = 1000.0;

inline CPathPoint Line(double x, double y) {
    CPathPoint p;
    p.m_end = p.m_control = CPoint2D(x, y);
    p.m_axisAligned = 0;
    p.m_notHorizontal = 1;
    return p;
}

inline CPathPoint Curve(double cx, double cy, double x, double y) {
    CPathPoint p;
    p.m_straight = 0;
    p.m_axisAligned = 0;
    p.m_control = CPoint2D(cx, cy);
    p.m_end = CPoint2D(x, y);
    return p;
}

inline CPathPoint Move(double x, double y) {
    CPathPoint p = Line(x, y);
    p.m_straight = p.m_axisAligned = p.m_notHorizontal = 0xFF;
    return p;
}

// The fill frame of a w × h box centred on 0, 0: the x handle at the right edge, the radial points on the
// inscribed ellipse (even points on it, odd points the controls of its eight arcs).
inline void SetFillFrame(CShapeElement& shape, double w, double h) {
    FillGeometry& g = shape.m_fill;
    g.m_fillXHandle = CPoint2D(w / 2, 0);
    g.m_fillYHandle = CPoint2D(0, h / 2);
    g.m_cornerX = {-w / 2, w / 2, w / 2, -w / 2};
    g.m_cornerY = {-h / 2, -h / 2, h / 2, h / 2};
    std::array<double, 16> xs, ys;
    for (size_t k = 0; k < 16; ++k) {
        const double angle = double(k) * std::numbers::pi / 8.0;
        const double stretch = k % 2 ? 1.0 / std::cos(std::numbers::pi / 8.0) : 1.0;
        xs[k] = w / 2 * stretch * std::cos(angle);
        ys[k] = h / 2 * stretch * std::sin(angle);
    }
    g.m_radial.Assign(xs, ys);
}

// A closed w × h rectangle centred on 0, 0.
inline CShapeElement* AddRect(CMovieModel& m, double w, double h, int32_t fillId, int32_t lineId) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    shape->m_left = -w / 2;
    shape->m_top = -h / 2;
    shape->m_right = w / 2;
    shape->m_bottom = h / 2;
    SetFillFrame(*shape, w, h);
    CFillRegion region;
    region.m_start = CPoint2D(-w / 2, -h / 2);
    region.m_closed = 1;
    region.m_stroked = lineId != 0;
    region.m_points = {Line(w / 2, -h / 2), Line(w / 2, h / 2), Line(-w / 2, h / 2), Line(-w / 2, -h / 2)};
    shape->m_regions.push_back(std::move(region));
    CShapeElement* raw = shape.get();
    m.AddShape(std::move(shape));
    return raw;
}

// A closed ellipse of radii rx, ry about 0, 0, from eight quadratic curves.
inline CShapeElement* AddEllipse(CMovieModel& m, double rx, double ry, int32_t fillId, int32_t lineId) {
    auto shape = std::make_unique<CShapeElement>();
    shape->m_fillStyleId = fillId;
    shape->m_lineStyleId = lineId;
    shape->m_left = -rx;
    shape->m_top = -ry;
    shape->m_right = rx;
    shape->m_bottom = ry;
    SetFillFrame(*shape, 2 * rx, 2 * ry);
    CFillRegion region;
    region.m_start = CPoint2D(rx, 0);
    region.m_closed = 1;
    region.m_stroked = lineId != 0;
    const double stretch = 1.0 / std::cos(std::numbers::pi / 8.0);
    for (int k = 0; k < 8; ++k) {
        const double mid = (2 * k + 1) * std::numbers::pi / 8.0, end = (k + 1) * std::numbers::pi / 4.0;
        region.m_points.push_back(
            Curve(rx * stretch * std::cos(mid), ry * stretch * std::sin(mid), rx * std::cos(end), ry * std::sin(end)));
    }
    shape->m_regions.push_back(std::move(region));
    CShapeElement* raw = shape.get();
    m.AddShape(std::move(shape));
    return raw;
}

// Places the element on the frame with its registration point at stage pixel (x, y).
inline CInstance* Place(CMovieModel& m, CFrame* frame, int32_t kindIndex, int32_t id, double x, double y) {
    auto inst = std::make_unique<CInstance>();
    inst->m_refs.emplace_back(kindIndex, id);
    inst->m_positionX = kOriginX + x;
    inst->m_positionY = kOriginY + y;
    return frame->AddInstance(std::move(inst), m);
}

// A movie with a w × h stage and one scene, current, its view at 100 % with the stage's top-left corner at
// view pixel (0, 0).
struct Movie {
    std::unique_ptr<CMovieModel> movie = std::make_unique<CMovieModel>();
    CTimeline* scene = nullptr;

    explicit Movie(int w = 200, int h = 150) {
        movie->m_stageWidth = w;
        movie->m_stageHeight = h;
        movie->m_background = 0xFFFFFF;
        scene = movie->CreateScene("");
        movie->m_currentTimelineId = scene->m_id;
        movie->SetCurrentTimelineRef(scene);
        scene->SetView(kOriginX, kOriginY, kOriginX, kOriginY, 1.0, 0);
    }
    CLayer* FirstLayer() const { return scene->m_layers.front().get(); }
    CFrame* FirstFrame() const { return FirstLayer()->GetFrame(1); }
    CLayer* AddLayer() const { return scene->CreateLayer("", 0, false); }
};

// A picture of two columns: left half red, right half blue (both opaque), w × h.
inline quarnel::Image TwoColourImage(int w, int h) {
    quarnel::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, x < w / 2 ? 0xFFFF0000u : 0xFF0000FFu);
    return image;
}

} // namespace render_fixture
