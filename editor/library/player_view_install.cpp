#include "editor/library/player_view_install.h"

#include "editor/playback/player_view.h"

// In the editor, not in the player view's own library: the factory belongs to the previews' shared seam,
// which the projector launcher does not link.
void InstallMoviePlayerView(std::shared_ptr<const IPlayerFiles> files) {
    SetMoviePlayerFactory([files](wxWindow* parent, const wxRect& rect, int controlId) {
        auto view = std::make_unique<CMoviePlayerView>(parent, rect, controlId, files);
        return view->GetWindow() ? std::unique_ptr<IMoviePlayerView>(std::move(view)) : nullptr;
    });
}
