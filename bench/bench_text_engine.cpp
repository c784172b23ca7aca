// The text engine lays the whole text out again on every change: the median time of LayoutLines and of
// one typed character (which measures the new run, inserts it, lays the text out and places the caret)
// for texts of 1,000, 5,000 and 20,000 runs in DejaVu Sans, a line break after every 60 characters.
#include "bench/bench_text_pane.h"
#include "bench/bench_timing.h"
#include "editor/stage/text/text_editor.h"
#include "editor/stage/text/text_pane.h"
#include "model/fonts/font_face.h"
#include "model/text_run.h"

#include <cstdio>
#include <map>

namespace {

// Runs measured once per character and copied.
TextRunList MakeText(size_t count) {
    static std::map<char16_t, std::unique_ptr<CTextRun>> measured;
    CFontFace face;
    std::string lastFont;
    TextRunList runs;
    runs.reserve(count);
    for (size_t k = 0; k < count; ++k) {
        const char16_t c = k % 61 == 60 ? u'\r' : char16_t(u'a' + k % 26);
        auto& model = measured[c];
        if (!model) {
            model = std::make_unique<CTextRun>("DejaVu Sans", 20);
            model->SetCharacter(c);
            model->m_fontWeight = 400;
            model->m_italic = 0;
            model->ApplyFont(face, lastFont);
        }
        runs.push_back(model->Clone());
    }
    return runs;
}

} // namespace

int main() {
    bench::BenchPane pane;
    SetTextPane(&pane);
    std::printf("%-12s %14s %22s\n", "runs", "LayoutLines", "one typed character");
    for (size_t count : {1000u, 5000u, 20000u}) {
        CTextEditor editor;
        editor.SetBox(0, 0, 800, 100);
        editor.Runs() = MakeText(count);
        editor.LayoutLines();
        const int runs = count > 5000 ? 15 : 41;
        const double layout = bench::MedianMs(runs, [&] { editor.LayoutLines(); });
        // Typed in the middle of the text; each character is taken back again outside the timing.
        const int32_t middle = editor.GetLineCount() / 2;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            editor.SetCaret(middle, 10);
            editor.CollapseSelection();
            const auto start = std::chrono::steady_clock::now();
            editor.OnChar(U'x');
            times.push_back(bench::Ms(std::chrono::steady_clock::now() - start));
            editor.OnChar(8);
        }
        std::sort(times.begin(), times.end());
        std::printf("%-12zu %11.3f ms %19.3f ms\n", count, layout, times[times.size() / 2]);
    }
    SetTextPane(nullptr);
    return 0;
}
