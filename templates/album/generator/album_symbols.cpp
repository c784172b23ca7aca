// Makes the symbol files of the shipped album styles, and a set of sample photos, with the model's own
// operations, so that they always follow its component format:
//
//   album_symbols <album folder>
//
// Each style folder (named as in AlbumStyleConfig.xml) receives the buttons, clips and backgrounds its
// Template.xml names; "Samples" receives photo01.jpg ... photo13.jpg, one solid colour each.
#include "templates/common/generator/symbol_maker.h"

#include "model/text_element.h"
#include "platform/image_codec.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using symbol_maker::Rgb;
using symbol_maker::SaveClip;
using symbol_maker::SymbolMaker;

// How one style looks: the sizes its symbols are drawn for and its colours.
struct Style {
    const char* folder;
    int stageW, stageH;
    int viewW, viewH;   // the photo frame of ViewPane
    int thumbW, thumbH; // an external thumbnail's placeholder
    int buttonW, buttonH;
    uint32_t back, button, mark;
};

const Style kStyles[] = {
    {"Classic", 640, 480, 400, 300, 50, 40, 60, 30, Rgb(40, 40, 48), Rgb(70, 110, 180), Rgb(250, 210, 40)},
    {"Gallery", 640, 480, 480, 360, 120, 90, 60, 30, Rgb(30, 50, 40), Rgb(60, 150, 90), Rgb(250, 250, 250)},
    {"Filmstrip", 640, 480, 440, 300, 80, 60, 50, 50, Rgb(20, 20, 20), Rgb(150, 90, 60), Rgb(255, 140, 0)},
};

// A button whose four states show the shapes (the last one is the hit area).
void SaveButton(const fs::path& file, const std::string& name, const std::function<std::vector<int32_t>(SymbolMaker&)>& draw) {
    SymbolMaker maker;
    CTimeline* button = maker.Symbol(TimelineKind::Button, name);
    const std::vector<int32_t> shapes = draw(maker);
    CLayer* layer = button->m_layers.front().get();
    for (int state = 1; state <= 4; ++state) {
        CFrame* frame = SymbolMaker::Keyframe(layer, state);
        for (int32_t shape : shapes)
            maker.Place(frame, ElementKind::Shape, shape);
    }
    layer->RefreshSpans();
    maker.Save(file, button);
}

// A navigation button: a rectangle with an arrow (direction -1 left, 1 right, 0 a square for play, 2 up,
// -2 down, 3 a bar for the index).
void SaveArrowButton(const fs::path& file, const std::string& name, const Style& style, int direction) {
    SaveButton(file, name, [&](SymbolMaker& m) {
        const double w = style.buttonW, h = style.buttonH, s = std::min(w, h) * 0.3;
        // The first shape is placed first and so drawn lowest.
        std::vector<int32_t> shapes = {m.Rect(w, h, style.button)};
        const uint32_t white = Rgb(255, 255, 255);
        switch (direction) {
        case -1: shapes.push_back(m.Triangle({-s, 0}, {s, -s}, {s, s}, white)); break;
        case 1: shapes.push_back(m.Triangle({s, 0}, {-s, -s}, {-s, s}, white)); break;
        case 2: shapes.push_back(m.Triangle({0, -s}, {s, s}, {-s, s}, white)); break;
        case -2: shapes.push_back(m.Triangle({0, s}, {s, -s}, {-s, -s}, white)); break;
        case 3: shapes.push_back(m.Rect(2 * s, s / 2, white)); break;
        default: shapes.push_back(m.Rect(s, s, white)); break;
        }
        return shapes;
    });
}

// A frame of four bars around a w by h box.
void FrameBars(SymbolMaker& m, CFrame* frame, double w, double h, double t, uint32_t rgb) {
    const int32_t across = m.Rect(w + 2 * t, t, rgb), down = m.Rect(t, h, rgb);
    m.Place(frame, ElementKind::Shape, across, 0, -(h + t) / 2);
    m.Place(frame, ElementKind::Shape, across, 0, (h + t) / 2);
    m.Place(frame, ElementKind::Shape, down, -(w + t) / 2, 0);
    m.Place(frame, ElementKind::Shape, down, (w + t) / 2, 0);
}

void MakeStyle(const fs::path& folder, const Style& style) {
    fs::create_directories(folder);
    SaveArrowButton(folder / "Left.qnc", "Left", style, -1);
    SaveArrowButton(folder / "Right.qnc", "Right", style, 1);
    SaveArrowButton(folder / "Auto.qnc", "Auto", style, 0);
    SaveArrowButton(folder / "Up.qnc", "Up", style, 2);
    SaveArrowButton(folder / "Down.qnc", "Down", style, -2);
    SaveArrowButton(folder / "Index.qnc", "Index", style, 3);
    SaveClip(folder / "Back.qnc", "Back", [&](SymbolMaker& m, CLayer* layer) {
        m.Place(layer->GetFrame(1), ElementKind::Shape, m.Rect(style.stageW, style.stageH, style.back));
    });
    // The marker over the current thumbnail blinks: shown for six frames, hidden for six.
    SaveClip(folder / "Marker.qnc", "Marker", [&](SymbolMaker& m, CLayer* layer) {
        FrameBars(m, layer->GetFrame(1), style.thumbW + 4, style.thumbH + 4, 3, style.mark);
        SymbolMaker::Keyframe(layer, 7);
        layer->AddFrame(12);
    });
    // An external thumbnail's place until its photo has loaded.
    SaveClip(folder / "Thumb.qnc", "Thumb", [&](SymbolMaker& m, CLayer* layer) {
        m.Place(layer->GetFrame(1), ElementKind::Shape, m.Rect(style.thumbW, style.thumbH, Rgb(128, 128, 128), 40));
    });
    SaveClip(folder / "ViewPane.qnc", "ViewPane", [&](SymbolMaker& m, CLayer* layer) {
        FrameBars(m, layer->GetFrame(1), style.viewW, style.viewH, 8, Rgb(235, 235, 220));
    });
    SaveClip(folder / "Page.qnc", "Page", [](SymbolMaker&, CLayer*) {});
    // The information clip: one text whose font, size, alignment and box the build keeps for every line,
    // centred on the clip's point. The box starts at the text's own origin, as the movie's text records
    // lay a first line out from there.
    SaveClip(folder / "PhotoInfo.qnc", "PhotoInfo", [&](SymbolMaker& m, CLayer* layer) {
        symbol_maker::PlaceText(m, {layer->GetFrame(1)}, "Photo", 14, 700, Rgb(255, 255, 255), 300, 20, 2);
    });
}

// Thirteen photos of 320 by 240, each one solid colour, for trying the styles out.
void MakeSamples(const fs::path& folder) {
    fs::create_directories(folder);
    for (int k = 0; k < 13; ++k) {
        const uint32_t r = uint32_t(40 + 15 * k), g = uint32_t((k * 97) % 256), b = uint32_t(255 - 18 * k);
        const quarnel::Image image(320, 240, 0xFF000000u | r << 16 | g << 8 | b);
        char name[32];
        std::snprintf(name, sizeof name, "photo%02d.jpg", k + 1);
        quarnel::WriteImageFile(folder / name, quarnel::EncodeJpeg(image));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: album_symbols <album folder>\n");
        return 2;
    }
    try {
        const fs::path album = argv[1];
        for (const Style& style : kStyles)
            MakeStyle(album / style.folder, style);
        MakeSamples(album / "Samples");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "album_symbols: %s\n", error.what());
        return 1;
    }
    return 0;
}
