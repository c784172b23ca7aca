/*
 * Keeps one program-wide pointer to the object that applies option changes, and pushes the stored
 * Design options through it to the active movie frame; while the pointer is null, a shared
 * do-nothing object stands in.
 */
#include "editor/shell/option_targets.h"

#include "editor/shell/option_settings.h"
#include "model/movie_model.h"

namespace {

NoOptionTargets s_none;
IOptionTargets* s_targets = nullptr;

} // namespace

IOptionTargets& GetOptionTargets() {
    return s_targets ? *s_targets : s_none;
}

IOptionTargets* SetOptionTargets(IOptionTargets* targets) {
    // The pointer is only borrowed, so targets must outlive its installation; handing the returned
    // value back later, even null, restores the earlier state.
    IOptionTargets* previous = s_targets;
    s_targets = targets;
    return previous;
}

void ApplyDesignOptions() {
    const int border = GetOption(OptionKeys::kShowCanvasBorder) != 0;
    const int tips = GetShowDesignTips() != 0;
    const int atTop = GetTipsAtTopOfMouse() != 0;
    IDesignOptionTarget* frame = GetOptionTargets().GetActiveMovieFrame();
    if (!frame)
        return;
    frame->ShowDesignTips(tips);
    frame->SetTipsAtTopOfMouse(atTop);
    if (CMovieModel* movie = frame->GetMovie())
        movie->m_canvasBorder = static_cast<uint8_t>(border);
}
