// The program lumiroll_symbols, run by the build: the slide show's symbol files, the play control
// "button.jwc" and the viewer of published photos "mc.jwc", in the model's own component format (the loader
// knows a file by its magic, whatever it is called), in the program folder's template folder.
#include "templates/common/generator/symbol_maker.h"

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using symbol_maker::Rgb;
using symbol_maker::SaveClip;
using symbol_maker::SymbolMaker;

namespace {

// Starts and stops the show; a grey plate with a white play triangle.
constexpr char kButtonScript[] = R"(this.onRelease = function() {
	var p = this._parent;
	if (p.autoplay) {
		p.autoplay = false;
		clearInterval(p.timeid);
	} else {
		p.AutoPlay();
	}
};
stop();
)";

// Shows the photo the main timeline's "current" names, loaded from beside the movie, centred on the clip's
// reference point and scaled by the timeline's Scale.
constexpr char kViewerScript[] = R"(var shown = -1;
this.onEnterFrame = function() {
	var p = this._parent;
	if (p.photoList.length == undefined || p.photoList.length == 0 || p.current == shown)
		return;
	shown = p.current;
	var holder = this.createEmptyMovieClip("holder", 1);
	holder._x = -p.photoWidth[shown] * p.Scale;
	holder._y = -p.photoHeight[shown] * p.Scale;
	holder._xscale = 100 * p.Scale;
	holder._yscale = 100 * p.Scale;
	holder.createEmptyMovieClip("img", 1).loadMovie(p.photoList[shown]);
};
stop();
)";

void WriteSymbols(const fs::path& folder) {
    SaveClip(folder / "button.jwc", "Play Control", [](SymbolMaker& maker, CLayer* layer) {
        CFrame* frame = layer->GetFrame(1);
        maker.Place(frame, ElementKind::Shape, maker.Rect(44, 24, Rgb(80, 80, 80), 100, maker.Line(1, Rgb(230, 230, 230))));
        maker.Place(frame, ElementKind::Shape, maker.Triangle({-6, -8}, {8, 0}, {-6, 8}, Rgb(255, 255, 255)));
        frame->m_script = kButtonScript;
    });
    SaveClip(folder / "mc.jwc", "Photo Viewer", [](SymbolMaker&, CLayer* layer) {
        layer->GetFrame(1)->m_script = kViewerScript;
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lumiroll_symbols <slide-show template folder>\n");
        return 2;
    }
    try {
        WriteSymbols(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "lumiroll_symbols: %s\n", error.what());
        return 1;
    }
    return 0;
}
