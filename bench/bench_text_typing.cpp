// Typing into a text on the stage, per character: the stage's text editing takes the character (the
// editor inserts, lays the text out and places the caret; the change list keeps a snapshot), then the
// stage's paint draws the editor over a copy of the rendered frame in a 1280 × 800 client. For texts of
// 300 and 1,000 characters in DejaVu Sans 20 (a line break after every 60), typed in the middle; 50
// characters a second leave 20 ms a character. Processor time, which a busy machine disturbs less than the
// clock; the window's blit of the picture comes on top.
#include "bench/bench_text_pane.h"
#include "bench/bench_timing.h"
#include "editor/stage/text/text_pane.h"
#include "editor/stage/view/stage_text_editing.h"
#include "model/editor_state.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/pixel_buffer.h"

#include <cstdio>

namespace {

class BenchHost : public IStageTextHost {
public:
    int32_t ClientWidth() const override { return 1280; }
    int32_t ClientHeight() const override { return 800; }
    int32_t ScrollBarWidth() const override { return 17; }
    int32_t ScrollBarHeight() const override { return 17; }
    void StartCaretTimer(int) override {}
    void StopCaretTimer() override {}
    void RepaintFull() override {}
    void RepaintEditor() override {}
    int TrackTextMenu(int32_t, int32_t, bool, bool, bool, bool) override { return 0; }
    ITextClipboard* Clipboard() override { return nullptr; }
    void PressTransformUnlessLocked() override {}
    void RedrawTimelineViews() override {}
};

} // namespace

int main() {
    bench::BenchPane pane;
    SetTextPane(&pane);
    CMovieModel movie;
    GetEditorState().SetMovie(&movie);
    CTimeline* scene = movie.CreateScene("");
    movie.m_currentTimelineId = scene->m_id;
    movie.SetCurrentTimelineRef(scene);
    scene->SetView(1725, 1800, 1725 - 50, 1800 - 50, 1.0, 22);
    // The frame as rendered: the paint composes the editor over a copy of it.
    const quarnel::PixelBuffer frame(1280, 800, 0xFFFFFFFFu);

    std::printf("%-12s %18s %18s %18s\n", "characters", "taking the key", "the paint", "a character");
    for (int count : {300, 1000}) {
        BenchHost host;
        StageTextEditing text(host);
        int command = 0;
        text.BeginTextEditing(nullptr, 60, 60, 1000, 90);
        for (int k = 0; k < count; ++k)
            text.OnChar(k % 61 == 60 ? U'\r' : char32_t(U'a' + k % 26), false, command);
        CTextEditor& editor = *text.GetTextEditor();
        const int32_t middle = editor.GetLineCount() / 2;
        editor.SetCaret(middle, 10);
        editor.CollapseSelection();
        std::vector<double> keys, paints, totals;
        for (int i = 0; i < 50; ++i) {
            const double start = bench::CpuNowMs();
            text.OnChar(U'x', false, command);
            const double typed = bench::CpuNowMs();
            quarnel::PixelBuffer composed = frame;
            text.DrawInto(composed);
            const double painted = bench::CpuNowMs();
            keys.push_back(typed - start);
            paints.push_back(painted - typed);
            totals.push_back(painted - start);
        }
        std::printf("%-12d %15.2f ms %15.2f ms %15.2f ms\n", count, bench::Median(keys), bench::Median(paints),
                    bench::Median(totals));
    }
    SetTextPane(nullptr);
    GetEditorState().Clear();
    return 0;
}
