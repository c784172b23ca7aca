/*
 * Shows one library item at a time as a movie, a picture or a sound, working through interfaces
 * for the controls, the movie player and the sound player. ShowPreview first clears what was shown
 * and deletes the earlier file, then picks the control by the item's row kind and records it in
 * m_shown. PlayStop and OnMediaEvent act on that record and on m_playing, and SetPlaying keeps the
 * button's icon in step with the latter.
 */
#include "editor/library/library_preview.h"

#include "editor/document/builder/build_job.h"
#include "editor/document/path_utils.h"
#include "editor/library/library_item.h"
#include "model/movie_model.h"

#include <algorithm>
#include <filesystem>

PreviewPictureRect FitPreviewPicture(int w, int h, int cw, int ch) {
    // A size of zero or less gives an empty rectangle, which also keeps the divisions below from
    // dividing by zero.
    if (w <= 0 || h <= 0 || cw <= 0 || ch <= 0)
        return {};
    int dw = w, dh = h;
    if (w > cw || h > ch) {
        // The smaller ratio makes both sides fit: 200 × 100 in 100 × 96 gives min(0.5, 0.96) =
        // 0.5, so 100 × 50 drawn at (0, 23).
        const double scale = std::min(double(cw) / w, double(ch) / h);
        // Rounds to the nearest pixel but keeps at least one: 1000 × 1 in 100 × 96 would otherwise
        // get a height of int(0.6) = 0.
        dw = std::max(1, int(w * scale + 0.5));
        dh = std::max(1, int(h * scale + 0.5));
    }
    return {(cw - dw) / 2, (ch - dh) / 2, dw, dh};
}

int BuildLibraryItemPreview(CMovieModel& movie, const CLibraryItem& item, const std::string& path) {
    return BuildSymbolPreviewSwf(&movie, item.GetSymbol(), path);
}

// An empty builder is replaced by BuildLibraryItemPreview. The movie player may be null and is
// tested before each use.
CLibraryPreview::CLibraryPreview(IPreviewWindows& windows, IPreviewMovie* movie, SoundFactory sounds,
                                 PreviewBuilder builder)
    : m_windows(windows), m_movie(movie), m_sounds(std::move(sounds)),
      m_builder(builder ? std::move(builder) : PreviewBuilder(BuildLibraryItemPreview)) {}

CLibraryPreview::~CLibraryPreview() {
    DeleteSound();
    if (!m_previewFile.empty()) {
        std::error_code error;
        // The overload with an error code doesn't throw when the file can't be removed, which
        // matters in a destructor.
        std::filesystem::remove(m_previewFile, error);
    }
}

void CLibraryPreview::DeleteSound() {
    if (m_sound) {
        m_sound->Stop();
        m_sound.reset();
    }
}

void CLibraryPreview::SetPlaying(bool playing) {
    m_playing = playing;
    m_windows.SetPlayIcon(playing ? LibraryPreviewStrings::kStopIcon : LibraryPreviewStrings::kPlayIcon);
}

// Leaves m_previewFile alone; the file goes at the next ShowPreview or in the destructor.
void CLibraryPreview::ClearPreview() {
    DeleteSound();
    m_windows.SetPicture(nullptr, 0xFFFFFF);
    if (m_movie) {
        m_movie->SetMovie(std::string(LibraryPreviewStrings::kNoMovie));
        m_movie->Stop();
    }
    m_shown = Shown::kNothing;
    SetPlaying(false);
}

void CLibraryPreview::ShowNothing() {
    ClearPreview();
    m_windows.ShowControl(IPreviewWindows::kLabel);
}

void CLibraryPreview::ShowPreview(CMovieModel* movie, const CLibraryItem* item) {
    // Comes before the deletion, so that the player has been given another name by the time the
    // old file is removed.
    ClearPreview();
    if (!m_previewFile.empty()) {
        std::error_code error;
        std::filesystem::remove(m_previewFile, error);
        m_previewFile.clear();
    }
    const int rowKind = item && movie ? item->GetRowKind() : 0;
    if (rowKind == CLibraryItem::kSymbol && item->GetSymbol()) {
        std::string path = MakeUniqueFileName({}, "~preview", "swf").string();
        // On failure a partly written file is removed and the path becomes a name for no movie, so
        // the player is still shown, but empty.
        if (m_builder(*movie, *item, path) != 1) {
            std::error_code error;
            std::filesystem::remove(path, error);
            path = std::string(LibraryPreviewStrings::kNotAvailable);
        }
        m_windows.ShowControl(IPreviewWindows::kMovie);
        m_previewFile = path;
        m_shown = Shown::kSymbol;
        m_symbolKind = item->GetElementKind();
        const CTimeline* timeline = movie->FindTimeline(item->GetElementId());
        // An item without a timeline counts as 0 frames, so SymbolPlays is false for it.
        m_symbolFrames = timeline ? timeline->GetFrameCount() : 0;
        if (m_movie) {
            m_movie->SetBackgroundColor(m_background);
            // Another name is set first, so a built movie's path reaches the player as a change
            // even if it equals an earlier one.
            m_movie->SetMovie(std::string(LibraryPreviewStrings::kNotAvailable));
            m_movie->SetMovie(path);
            // A symbol of several frames waits for Play.
            if (SymbolPlays())
                m_movie->Stop();
        }
        return;
    }
    if (rowKind == CLibraryItem::kPicture && item->GetPicture()) {
        m_windows.SetPicture(item->GetPicture(), m_background);
        m_windows.ShowControl(IPreviewWindows::kPicture);
        m_shown = Shown::kPicture;
        return;
    }
    if (rowKind == CLibraryItem::kSound && item->GetSound()) {
        const CSoundImpl* sound = item->GetSound()->GetSound();
        // A sound without data, or one the factory refuses, leaves m_sound null; the label is
        // shown for sounds either way.
        if (sound && sound->GetDataLength() > 0 && m_sounds)
            m_sound = m_sounds(sound->GetData(), sound->GetDataLength());
        m_shown = Shown::kSound;
    }
    m_windows.ShowControl(IPreviewWindows::kLabel);
}

bool CLibraryPreview::SymbolPlays() const {
    return m_shown == Shown::kSymbol && (m_symbolKind == 2 || m_symbolKind == 4 || m_symbolKind == 8) &&
           m_symbolFrames > 1;
}

void CLibraryPreview::PlayStop(bool rowSelected) {
    if (!rowSelected)
        return;
    if (!m_playing) {
        if (m_shown == Shown::kSound && m_sound)
            m_sound->Play();
        else if (SymbolPlays() && m_movie)
            m_movie->Play();
        SetPlaying(true);
    } else {
        if (m_shown == Shown::kSound && m_sound)
            m_sound->TogglePause();
        else if (SymbolPlays() && m_movie)
            m_movie->Stop();
        SetPlaying(false);
    }
}

void CLibraryPreview::OnMediaEvent() {
    if (!m_sound)
        return;
    switch (m_sound->PollEvents()) {
    case IPreviewSound::kComplete:
        // Wound back, ready to play again from the start.
        m_sound->SetPosition(0);
        m_sound->Stop();
        SetPlaying(false);
        break;
    case IPreviewSound::kUserAbort:
    case IPreviewSound::kErrorAbort:
        // With the player gone HasSoundPlayer turns false, which lets the panel stop its polling.
        DeleteSound();
        SetPlaying(false);
        break;
    default:
        break;
    }
}

void CLibraryPreview::SetBackground(uint32_t rgb) {
    // Kept for later previews too: ShowPreview passes it on with the next symbol or picture.
    m_background = rgb & 0xFFFFFF;
    if (m_movie)
        m_movie->SetBackgroundColor(m_background);
    m_windows.SetBackColor(m_background);
}
