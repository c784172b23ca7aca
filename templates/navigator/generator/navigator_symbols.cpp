// The program navigator_symbols, run by the build: the shipped navigator styles' button symbols, made with
// the model's own operations so that they always follow its component format:
//
//   navigator_symbols <navigator folder>
//
// Each style folder (named as in Templatename.xml) receives the button its Config.xml names: the Up, Over
// and Down states drawn as shapes with the label centred on the button's point, which is its centre, and
// the Hit state as the button's whole rectangle.
#include "templates/common/generator/symbol_maker.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using symbol_maker::Rgb;
using symbol_maker::SymbolMaker;

// One look: the button's size, the fill of each state, a band across its foot (none when 0 high), the
// label's format and whether a shadow text lies under it.
struct Look {
    const char* folder;
    int w, h;
    uint32_t up, over, down;
    int bandHeight;
    uint32_t band;
    int32_t textSize, textWeight;
    uint32_t textColour;
    bool shadow;
    uint32_t shadowColour;
};

void MakeButton(const fs::path& folder, const Look& look) {
    SymbolMaker m;
    CTimeline* button = m.Symbol(TimelineKind::Button, "Button");
    CLayer* layer = button->m_layers.front().get();
    std::vector<CFrame*> states{layer->GetFrame(1)};
    for (int n = 2; n <= 4; ++n)
        states.push_back(SymbolMaker::Keyframe(layer, n));
    const uint32_t fills[] = {look.up, look.over, look.down, look.up};
    for (size_t k = 0; k < states.size(); ++k) {
        // Each placement lies above the ones before it: the ground, the band, then the texts.
        m.Place(states[k], ElementKind::Shape, m.Rect(look.w, look.h, fills[k]));
        if (k < 3 && look.bandHeight > 0)
            m.Place(states[k], ElementKind::Shape, m.Rect(look.w, look.bandHeight, look.band), 0,
                    (look.h - look.bandHeight) / 2.0);
    }
    const std::vector<CFrame*> shown(states.begin(), states.begin() + 3);
    const int32_t boxW = look.w - 8, boxH = look.textSize + 8;
    if (look.shadow)
        symbol_maker::PlaceText(m, shown, "Button", look.textSize, look.textWeight, look.shadowColour, boxW, boxH, 2,
                                1, 1);
    symbol_maker::PlaceText(m, shown, "Button", look.textSize, look.textWeight, look.textColour, boxW, boxH, 2);
    layer->RefreshSpans();
    m.Save(folder / "button.qnc", button);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: navigator_symbols <navigator folder>\n");
        return 2;
    }
    try {
        const fs::path navigator = argv[1];
        const Look looks[] = {
            {"Ocean", 120, 32, Rgb(40, 90, 170), Rgb(70, 130, 210), Rgb(20, 60, 120), 0, 0, 14, 700,
             Rgb(255, 255, 255), false, 0},
            {"Slate", 100, 28, Rgb(70, 70, 80), Rgb(100, 100, 115), Rgb(45, 45, 50), 4, Rgb(240, 170, 40), 13, 700,
             Rgb(250, 250, 250), true, Rgb(0, 0, 0)},
            {"Meadow", 140, 40, Rgb(90, 170, 70), Rgb(130, 200, 100), Rgb(60, 120, 50), 6, Rgb(40, 90, 30), 16, 400,
             Rgb(255, 250, 200), false, 0},
        };
        for (const Look& look : looks) {
            fs::create_directories(navigator / look.folder);
            MakeButton(navigator / look.folder, look);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "navigator_symbols: %s\n", error.what());
        return 1;
    }
    return 0;
}
