#pragma once
// The scenes of the golden images (the model's rendering tests and quarnel-tool render compare against
// them), the project file they are saved in and the measure of two images' difference.
#include "model/tests/movie_fixture.h"
#include "model/tests/render_fixture.h"

#include "platform/image.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace render_fixture {

// The project file: the header ("QNP", version 1.0.6, schema 0, 8 reserved bytes), then the movie body.
inline std::filesystem::path WriteProject(CMovieModel& movie, const std::string& name) {
    std::vector<uint8_t> bytes = {'Q', 'N', 'P', 1, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const auto body = movie_fixture::StoreMovie(movie);
    bytes.insert(bytes.end(), body.begin(), body.end());
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quarnel_render_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return path;
}

// Shapes of every fill kind, strokes, a colour transform and a transformed instance.
inline void BuildShapesScene(CMovieModel& m, CLayer* layer) {
    const int32_t half = m.m_fillStyles.AddSolidFill(0x0000FF, 50);
    const int32_t line = m.m_lineStyles.AddLineStyle(2.0f, 0x202020, 100);
    CGradientStop stops[3];
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 128;
    stops[1].m_colour = 0x3200FF00;
    stops[2].m_ratio = 255;
    stops[2].m_colour = 0x64FF0000;
    const int32_t linear = m.m_fillStyles.AddGradientFillFromStops(FillType::LinearGradient, 3, stops);
    const int32_t radial = m.m_fillStyles.AddGradientFillFromStops(FillType::RadialGradient, 3, stops);
    const int32_t image = m.AddImage(NewBitmapElementFromImage(TwoColourImage(8, 8)));
    const int32_t tiled = m.m_fillStyles.AddBitmapFill(-image);
    const int32_t stretched = m.m_fillStyles.AddBitmapFill(image);
    CFrame* frame = layer->GetFrame(1);
    Place(m, frame, ElementKind::Shape, AddRect(m, 60, 40, half, line)->m_id, 40, 30);
    Place(m, frame, ElementKind::Shape, AddRect(m, 80, 40, linear, 0)->m_id, 130, 30);
    Place(m, frame, ElementKind::Shape, AddEllipse(m, 40, 28, radial, line)->m_id, 50, 100);
    Place(m, frame, ElementKind::Shape, AddRect(m, 50, 40, tiled, 0)->m_id, 140, 100);
    CInstance* turned = Place(m, frame, ElementKind::Shape, AddRect(m, 24, 24, stretched, line)->m_id, 190, 70);
    turned->m_transformKind = 1;
    turned->m_a = turned->m_d = std::cos(0.5);
    turned->m_b = std::sin(0.5);
    turned->m_c = std::sin(0.5);
    turned->m_colourOn = 1;
    turned->m_colour.Edit().m_alphaMultiply = 60;
}

// A masked layer under an elliptical mask, with a text on top.
inline void BuildMaskScene(CMovieModel& m, CTimeline* scene) {
    CLayer* text = scene->m_layers.front().get();
    CLayer* mask = scene->CreateLayer("", 0, false);
    CLayer* masked = scene->CreateLayer("", 3, false);
    mask->m_kind = LayerKind::Mask;
    masked->m_kind = LayerKind::Masked;
    masked->m_maskId = mask->m_id;
    mask->m_flags = masked->m_flags = CLayer::kShown;
    Place(m, mask->GetFrame(1), ElementKind::Shape,
          AddEllipse(m, 70, 50, m.m_fillStyles.AddSolidFill(0x00FF00, 100), 0)->m_id, 110, 75);
    const int32_t stripes = m.m_fillStyles.AddBitmapFill(-m.AddImage(NewBitmapElementFromImage(TwoColourImage(16, 4))));
    Place(m, masked->GetFrame(1), ElementKind::Shape, AddRect(m, 220, 150, stripes, 0)->m_id, 110, 75);
    auto words = std::make_unique<CTextElement>();
    words->RebuildRuns("Quarnel", "DejaVu Sans", 24);
    for (auto& run : words->m_runs) {
        run->m_colour = 0x204080;
        run->m_italic = 0;
        run->BuildGlyphs();
    }
    words->LayoutRuns(0, 0, 0, 0);
    Place(m, text->GetFrame(1), ElementKind::Text, m.AddLibraryObject(std::move(words)), 10, 110);
}

// A movie clip placed twice: scaled, and turned with a colour transform; its own layers a shape and a
// gradient.
inline void BuildSymbolScene(CMovieModel& m, CLayer* layer) {
    CTimeline* clip = m.CreateTimeline(TimelineKind::MovieClip, "");
    CGradientStop stops[2];
    stops[0].m_colour = 0x64FFFFFF;
    stops[1].m_ratio = 255;
    stops[1].m_colour = 0x64802000;
    const int32_t radial = m.m_fillStyles.AddGradientFillFromStops(FillType::RadialGradient, 2, stops);
    const int32_t line = m.m_lineStyles.AddLineStyle(1.0f, 0x0000C0, 100);
    auto place = [&](CLayer* l, CShapeElement* shape, double x, double y) {
        auto inst = std::make_unique<CInstance>();
        inst->m_refs.emplace_back(ElementKind::Shape, shape->m_id);
        inst->m_positionX = 2000 + x;
        inst->m_positionY = 2000 + y;
        l->GetFrame(1)->AddInstance(std::move(inst), m);
    };
    place(clip->m_layers.front().get(), AddEllipse(m, 20, 20, radial, line), 0, 0);
    place(clip->CreateLayer("", 0, false), AddRect(m, 44, 10, m.m_fillStyles.AddSolidFill(0x00A0FF, 100), 0), 0, 16);
    CInstance* big = Place(m, layer->GetFrame(1), ElementKind::MovieClip, clip->m_id, 60, 70);
    big->m_originX = big->m_originY = 2000;
    big->m_scaleX = big->m_scaleY = 1.5;
    CInstance* tinted = Place(m, layer->GetFrame(1), ElementKind::MovieClip, clip->m_id, 150, 70);
    tinted->m_originX = tinted->m_originY = 2000;
    tinted->m_transformKind = 1;
    tinted->m_a = tinted->m_d = std::cos(-0.8);
    tinted->m_b = std::sin(-0.8);
    tinted->m_c = std::sin(-0.8);
    tinted->m_colourOn = 1;
    tinted->m_colour.Edit().m_redMultiply = 20;
    tinted->m_colour.Edit().m_greenAdd = 60;
}

// Pixels whose channels differ by more than 8 (anti-aliasing and glyph shapes vary a little between
// library versions), as a share of all pixels.
inline double DifferingShare(const quarnel::Image& a, const quarnel::Image& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const quarnel::Rgba p = a.PixelRgba(x, y), q = b.PixelRgba(x, y);
            differing += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
        }
    return double(differing) / (a.Width() * a.Height());
}

} // namespace render_fixture
