#include "model/tests/model_test_util.h"
#include "model/tests/render_fixture.h"

#include "model/scene_render.h"
#include "platform/draw_context.h"

using namespace render_fixture;

TEST(Scratch, Render) {
    GetEditorState().Clear();
    Movie f(200, 150);
    CMovieModel& m = *f.movie;
    GetEditorState().SetMovie(&m);
    int32_t red50 = m.m_fillStyles.AddSolidFill(0x0000FF, 50);
    int32_t line = m.m_lineStyles.AddLineStyle(2.0f, 0x000000, 100);
    CGradientStop stops[2];
    stops[0].m_colour = 0x640000FF;
    stops[1].m_ratio = 255;
    stops[1].m_colour = 0x64FF0000;
    int32_t linear = m.m_fillStyles.AddGradientFillFromStops(FillType::LinearGradient, 2, stops);
    int32_t radial = m.m_fillStyles.AddGradientFillFromStops(FillType::RadialGradient, 2, stops);
    Place(m, f.FirstFrame(), ElementKind::Shape, AddRect(m, 60, 40, red50, line)->m_id, 40, 30);
    Place(m, f.FirstFrame(), ElementKind::Shape, AddRect(m, 80, 40, linear, 0)->m_id, 130, 30);
    Place(m, f.FirstFrame(), ElementKind::Shape, AddEllipse(m, 40, 30, radial, line)->m_id, 50, 100);
    auto image = NewBitmapElementFromImage(TwoColourImage(8, 8));
    int32_t imageId = m.AddImage(std::move(image));
    int32_t tiled = m.m_fillStyles.AddBitmapFill(-imageId);
    Place(m, f.FirstFrame(), ElementKind::Shape, AddRect(m, 50, 40, tiled, 0)->m_id, 140, 100);
    auto img = RenderSceneFrame(m, 0, 1);
    img.SavePng("/tmp/m3/scratch.png");
    GetEditorState().Clear();
}
