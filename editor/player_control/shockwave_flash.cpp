/*
 * Forwards the previews' player calls to a view made by an installed factory. The factory must be
 * set before Create, and Create must succeed before the other calls: without a view they do
 * nothing, and settings or handlers given then are not kept for later.
 */
#include "editor/player_control/shockwave_flash.h"

#include <utility>

namespace {

MoviePlayerFactory& Factory() {
    // Built on first use, so it is ready even for a caller running during static initialisation.
    static MoviePlayerFactory factory;
    return factory;
}

} // namespace

MoviePlayerFactory SetMoviePlayerFactory(MoviePlayerFactory factory) {
    return std::exchange(Factory(), std::move(factory));
}

int CShockwaveflash::Create(const std::string&, const std::string&, long, const wxRect& rect, wxWindow* parent,
                            int controlId) {
    // The old view goes first, so a failed Create leaves no view rather than the previous one.
    m_view.reset();
    if (Factory() && parent)
        m_view = Factory()(parent, rect, controlId);
    return m_view ? 1 : 0;
}

void CShockwaveflash::SetMovie(const std::string& path) {
    if (m_view)
        m_view->LoadMovie(path);
}

void CShockwaveflash::Stop() {
    if (m_view)
        m_view->StopMovie();
}

void CShockwaveflash::Play() {
    if (m_view)
        m_view->PlayMovie();
}

void CShockwaveflash::SetScaleMode(int mode) {
    if (m_view)
        m_view->SetScaleMode(mode);
}

void CShockwaveflash::SetMenu(bool on) {
    if (m_view)
        m_view->SetMenu(on);
}

void CShockwaveflash::SetBackgroundColor(uint32_t rgb) {
    if (m_view)
        m_view->SetBackgroundColour(rgb);
}

void CShockwaveflash::SetFSCommandHandler(IMoviePlayerView::FSCommandHandler handler) {
    if (m_view)
        m_view->SetFSCommandHandler(std::move(handler));
}

void CShockwaveflash::SetTraceHandler(IMoviePlayerView::TraceHandler handler) {
    if (m_view)
        m_view->SetTraceHandler(std::move(handler));
}
