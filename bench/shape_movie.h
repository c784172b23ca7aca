/*
 * Builds a synthetic movie entirely in memory. MakeMovie works from the inside out: a shape is
 * filled with points, handed to the movie's property object as a symbol, and placed by its index
 * in a frame; the frames collect in a layer, and the layer joins the one scene at the end.
 * AddCircle supplies the outline for the circle kind. Nothing depends on outside input, so two
 * calls with the same kind give the same movie.
 */
#pragma once

// The movie the SWF benches share: 10,000 shapes of 20 curved edges, ten new ones a frame over 1,000 frames,
// on one layer of the main timeline. Either random curves with a linear gradient fill and a line, or circles
// of one solid fill.
#include "swf/model/movie.h"
#include "swf/model/shape.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>

namespace bench::shape_movie {

using namespace SWFMovieData;

constexpr int kFrames = 1000;
constexpr int kPerFrame = 10;
constexpr int kEdges = 20;

enum class Kind { GradientCurves, SolidCircles };

// A circle of kEdges quadratic curves about the origin: each control point lies on the tangents' meeting
// point of its two anchors.
inline void AddCircle(CShape& shape, double radius) {
    // The caller must already have pushed a start point at (radius, 0), as just the points after
    // it are added here. With 20 edges a step is 18 degrees, and the last anchor, a full turn on,
    // rounds back to (radius, 0) and closes the outline.
    const double step = 2 * M_PI / kEdges;
    for (int e = 0; e < kEdges; ++e) {
        // Tangents at anchors 18 degrees apart meet halfway between them at radius / cos(9
        // degrees): about 202.5 for a radius of 200.
        const double a = step * (e + 1), mid = a - step / 2, far = radius / std::cos(step / 2);
        ShapePoint control, anchor;
        control.flags = ShapePoint::kControl;
        control.x = int32_t(std::lround(far * std::cos(mid))), control.y = int32_t(std::lround(far * std::sin(mid)));
        anchor.x = int32_t(std::lround(radius * std::cos(a))), anchor.y = int32_t(std::lround(radius * std::sin(a)));
        shape.m_points.push_back(control);
        shape.m_points.push_back(anchor);
    }
}

inline std::unique_ptr<CMovie> MakeMovie(Kind kind) {
    auto movie = std::make_unique<CMovie>();
    movie->m_property = std::make_unique<CMovieProperty>();
    CMovieProperty& property = *movie->m_property;
    // The fixed seed repeats the same curves from run to run with the same standard library. The
    // circles draw nothing from it.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int32_t> coordinate(-4000, 4000);
    movie->m_scenes.push_back(std::make_unique<CMovieClip>());
    CMovieClip& scene = *movie->m_scenes.back();
    auto layer = std::make_unique<LayerRecord>();
    layer->frameCount = kFrames;
    for (int f = 0; f < kFrames; ++f) {
        auto frame = std::make_unique<FrameRecord>();
        // Start frames count from 1, so the last frame starts at 1000.
        frame->startFrame = f + 1;
        for (int i = 0; i < kPerFrame; ++i) {
            auto shape = std::make_unique<CShape>();
            FillStyleRecord fill;
            ShapePoint start;
            start.flags = ShapePoint::kMoveTo;
            start.styleSet = 1;
            if (kind == Kind::GradientCurves) {
                fill.type = FillStyleRecord::kLinearGradient;
                fill.matrix.scaleX = fill.matrix.scaleY = 0.05f;
                fill.gradient.stops = {{0, 255, 0, 0, 255}, {255, 0, 0, 255, 128}};
                shape->m_fillStyles = {fill};
                shape->m_lineStyles = {{40, 0, 0, 0, 255}};
                shape->m_styleSets = {{1, 0, 1}};
                shape->m_points.push_back(start);
                for (int e = 0; e < kEdges; ++e) {
                    ShapePoint control, anchor;
                    control.x = coordinate(rng), control.y = coordinate(rng);
                    control.flags = ShapePoint::kControl;
                    anchor.x = coordinate(rng), anchor.y = coordinate(rng);
                    shape->m_points.push_back(control);
                    shape->m_points.push_back(anchor);
                }
            } else {
                fill.type = FillStyleRecord::kSolid;
                // Red wraps at 256: frame index 37 gives 259 - 256 = 3. Green peaks at 225 and
                // does not wrap.
                fill.red = uint8_t(f * 7), fill.green = uint8_t(i * 25), fill.blue = 200;
                shape->m_fillStyles = {fill};
                shape->m_styleSets = {{1, 0, 0}};
                // Radii run from 200 to 999 and repeat after 800 shapes, that is 80 frames.
                const double radius = 200 + (f * kPerFrame + i) % 800;
                start.x = int32_t(radius);
                shape->m_points.push_back(start);
                AddCircle(*shape, radius);
            }
            auto placement = std::make_unique<PlaceRecord>();
            // The shape is moved away here, so its points and styles must be complete before this
            // line.
            placement->symbolIndex = int32_t(property.AddSymbol(std::move(shape)));
            MatrixRecord m;
            m.translateX = float(100 * i);
            m.translateY = float(f % 300);
            placement->matrix = m;
            frame->placements.push_back(std::move(placement));
        }
        layer->frames.push_back(std::move(frame));
    }
    scene.m_layers.push_back(std::move(layer));
    return movie;
}

} // namespace bench::shape_movie
