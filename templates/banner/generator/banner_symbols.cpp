// The program banner_symbols, run by the build: the shipped banner styles' symbol files, made with the
// model's own operations so that they always follow its component format, and their background pictures:
//
//   banner_symbols <banner folder>
//
// Each style folder (named as in Banner.xml) receives the symbols its Config.xml names and back.jpg.
#include "templates/common/generator/symbol_maker.h"

#include "platform/image_codec.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

using symbol_maker::Rgb;
using symbol_maker::SaveClip;
using symbol_maker::SymbolMaker;

// A text of one line in a box of w by h centred on the clip's point, in the layer's first frame.
void PlaceText(SymbolMaker& m, CLayer* layer, const std::string& chars, int32_t size, int32_t weight, uint32_t rgb,
               int32_t w, int32_t h) {
    symbol_maker::PlaceText(m, {layer->GetFrame(1)}, chars, size, weight, rgb, w, h);
}

// A graphic symbol of one frame with the shapes the drawing makes, each at its offset from the point.
void SaveGraphic(const fs::path& file, const std::string& name,
                 const std::function<void(SymbolMaker&, CFrame*)>& draw) {
    SymbolMaker maker;
    CTimeline* graphic = maker.Symbol(TimelineKind::Graphic, name);
    CLayer* layer = graphic->m_layers.front().get();
    draw(maker, layer->GetFrame(1));
    layer->RefreshSpans();
    maker.Save(file, graphic);
}

void SaveBackground(const fs::path& file, int w, int h, uint32_t top, uint32_t bottom) {
    quarnel::Image image(w, h, 0xFF000000u | top);
    for (int y = h * 2 / 3; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixel(x, y, 0xFF000000u | bottom);
    quarnel::WriteImageFile(file, quarnel::EncodeJpeg(image, 95));
}

// Sunrise, 468 × 60: a sun and one title on a sky the user may replace.
void MakeSunrise(const fs::path& folder) {
    SaveBackground(folder / "back.jpg", 468, 60, 0x3070C0, 0x2860A8);
    SaveGraphic(folder / "Sun.qnc", "Sun", [](SymbolMaker& m, CFrame* frame) {
        const uint32_t orange = Rgb(255, 160, 40);
        m.Place(frame, ElementKind::Shape, m.Rect(28, 28, orange));
        // A square and a diamond over it: an eight-pointed star.
        const uint32_t yellow = Rgb(255, 200, 60);
        m.Place(frame, ElementKind::Shape, m.Triangle({-20, 0}, {0, -20}, {20, 0}, yellow));
        m.Place(frame, ElementKind::Shape, m.Triangle({-20, 0}, {0, 20}, {20, 0}, yellow));
    });
    SaveClip(folder / "Title.qnc", "Title", [](SymbolMaker& m, CLayer* layer) {
        PlaceText(m, layer, "Spring Sale", 26, 700, Rgb(255, 224, 64), 340, 34);
    });
}

// Ribbon, 468 × 60: three texts, a band whose light sweeps across it (a mask over a moving shine) and a
// script of its own, on its own background.
void MakeRibbon(const fs::path& folder) {
    SaveBackground(folder / "back.jpg", 468, 60, 0x801020, 0x601018);
    SaveClip(folder / "Headline.qnc", "Headline", [](SymbolMaker& m, CLayer* layer) {
        PlaceText(m, layer, "New Season", 20, 700, Rgb(255, 255, 255), 220, 26);
    });
    SaveClip(folder / "Subline.qnc", "Subline", [](SymbolMaker& m, CLayer* layer) {
        PlaceText(m, layer, "Fresh styles every week", 12, 400, Rgb(255, 230, 160), 220, 16);
    });
    SaveClip(folder / "Button.qnc", "Button", [](SymbolMaker& m, CLayer* layer) {
        m.Place(layer->GetFrame(1), ElementKind::Shape, m.Rect(100, 30, Rgb(250, 150, 30)));
        symbol_maker::PlaceText(m, {layer->GetFrame(1)}, "Shop now", 14, 700, Rgb(60, 20, 10), 90, 20, 2);
    });
    SaveGraphic(folder / "Band.qnc", "Band", [](SymbolMaker& m, CFrame* frame) {
        m.Place(frame, ElementKind::Shape, m.Rect(468, 8, Rgb(0, 0, 0)), 0, -26);
        m.Place(frame, ElementKind::Shape, m.Rect(468, 8, Rgb(0, 0, 0)), 0, 26);
    });
    // The shine: a light bar that steps across the banner, two frames a step.
    SaveClip(folder / "Shine.qnc", "Shine", [](SymbolMaker& m, CLayer* layer) {
        const int32_t bar = m.Rect(60, 60, Rgb(255, 210, 120));
        for (int step = 0; step < 12; ++step) {
            CFrame* frame = step == 0 ? layer->GetFrame(1) : SymbolMaker::Keyframe(layer, 1 + 2 * step);
            m.Place(frame, ElementKind::Shape, bar, -234 + 40 * step, 0);
        }
        layer->AddFrame(24);
    });
}

// Panel, 300 × 250: a frame, a title and a caption on a picture the user may replace, or on none. A dark
// see-through plate behind the light texts keeps them readable on any picture and on the white stage.
void MakePanel(const fs::path& folder) {
    SaveBackground(folder / "back.jpg", 300, 250, 0x408848, 0x306838);
    SaveGraphic(folder / "Frame.qnc", "Frame", [](SymbolMaker& m, CFrame* frame) {
        const uint32_t white = Rgb(240, 240, 240);
        const int32_t across = m.Rect(300, 10, white), down = m.Rect(10, 230, white);
        m.Place(frame, ElementKind::Shape, across, 0, -120);
        m.Place(frame, ElementKind::Shape, across, 0, 120);
        m.Place(frame, ElementKind::Shape, down, -145, 0);
        m.Place(frame, ElementKind::Shape, down, 145, 0);
    });
    SaveClip(folder / "Title.qnc", "Title", [](SymbolMaker& m, CLayer* layer) {
        PlaceText(m, layer, "Weekend Trip", 24, 700, Rgb(255, 255, 255), 250, 32);
    });
    SaveClip(folder / "Caption.qnc", "Caption", [](SymbolMaker& m, CLayer* layer) {
        PlaceText(m, layer, "Book before Friday", 16, 400, Rgb(255, 240, 120), 250, 22);
    });
    SaveGraphic(folder / "Plate.qnc", "Plate", [](SymbolMaker& m, CFrame* frame) {
        m.Place(frame, ElementKind::Shape, m.Rect(260, 100, Rgb(16, 24, 32), 60));
    });
}


} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: banner_symbols <banner folder>\n");
        return 2;
    }
    try {
        const fs::path banner = argv[1];
        const struct {
            const char* folder;
            void (*make)(const fs::path&);
        } styles[] = {{"Sunrise", MakeSunrise}, {"Ribbon", MakeRibbon}, {"Panel", MakePanel}};
        for (const auto& style : styles) {
            fs::create_directories(banner / style.folder);
            style.make(banner / style.folder);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "banner_symbols: %s\n", error.what());
        return 1;
    }
    return 0;
}
