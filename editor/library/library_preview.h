#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class CBitmapElement;
class CLibraryItem;
class CMovieModel;

namespace LibraryPreviewStrings {
inline constexpr std::string_view kNotAvailable = "not available preview"; // 3090
// A movie name that names no file, so that the player shows nothing.
inline constexpr std::string_view kNoMovie = "not swf preview.swf";
inline constexpr int kPlayIcon = 196;
inline constexpr int kStopIcon = 507;
} // namespace LibraryPreviewStrings

// Where a picture of w × h is drawn in a control of cw × ch: at its own size when it fits, else shrunk to fit
// keeping its proportions; centred either way, never enlarged.
struct PreviewPictureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PreviewPictureRect&) const = default;
};
PreviewPictureRect FitPreviewPicture(int w, int h, int cw, int ch);

// The player of the symbol previews (the player view).
class IPreviewMovie {
public:
    virtual ~IPreviewMovie() = default;
    virtual void SetMovie(const std::string& path) = 0;
    // 0xRRGGBB behind the movie.
    virtual void SetBackgroundColor(uint32_t rgb) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

// The player of a sound preview over the sound's bytes (kept by the model while it plays).
class IPreviewSound {
public:
    enum Event { kNone = 0, kComplete = 1, kUserAbort = 2, kErrorAbort = 3 };
    virtual ~IPreviewSound() = default;
    virtual bool Play() = 0;
    // Pauses a playing sound; the next Play goes on from there.
    virtual bool TogglePause() = 0;
    virtual bool Stop() = 0;
    virtual bool SetPosition(double seconds) = 0;
    // The first event since the last call that ended playing, or kNone.
    virtual Event PollEvents() = 0;
};

// What the preview shows on the panel: one of its three controls, the picture and the Play/Stop icon.
class IPreviewWindows {
public:
    enum Control { kLabel, kPicture, kMovie };
    virtual ~IPreviewWindows() = default;
    virtual void ShowControl(Control control) = 0;
    // The picture control's picture (null: none) on the background colour (0xRRGGBB).
    virtual void SetPicture(const CBitmapElement* picture, uint32_t rgb) = 0;
    virtual void SetBackColor(uint32_t rgb) = 0;
    virtual void SetPlayIcon(int icon) = 0;
};

// The preview area of the Library panel: the selected row shown as a small movie in the player, a picture
// or a sound that Play/Stop starts and stops; anything else shows the label. The preview movie is a file in
// the temporary folder, deleted when the next preview starts and when the preview goes.
class CLibraryPreview {
public:
    // A sound player over the bytes; null when none can be made for them.
    using SoundFactory = std::function<std::unique_ptr<IPreviewSound>(const uint8_t* data, size_t size)>;
    // Writes the preview movie of the library item: 1 when written.
    using PreviewBuilder = std::function<int(CMovieModel& movie, const CLibraryItem& item, const std::string& path)>;

    CLibraryPreview(IPreviewWindows& windows, IPreviewMovie* movie, SoundFactory sounds,
                    PreviewBuilder builder = {});
    ~CLibraryPreview();
    CLibraryPreview(const CLibraryPreview&) = delete;
    CLibraryPreview& operator=(const CLibraryPreview&) = delete;

    // Stops and forgets the sound player, empties the picture and the player; the shown control stays.
    void ClearPreview();
    // The clearing, then the label alone.
    void ShowNothing();
    // Shows the item of the movie (null: nothing), the earlier preview file deleted first.
    void ShowPreview(CMovieModel* movie, const CLibraryItem* item);
    // Play/Stop over the row shown; without a selected row nothing happens.
    void PlayStop(bool rowSelected);
    // The sound player's events: the end winds it back; an abort stops the preview.
    void OnMediaEvent();
    // 0xRRGGBB, at once in the player and the picture control.
    void SetBackground(uint32_t rgb);

    bool IsPlaying() const { return m_playing; }
    uint32_t GetBackground() const { return m_background; }
    const std::string& GetPreviewFile() const { return m_previewFile; }
    bool HasSoundPlayer() const { return m_sound != nullptr; }

private:
    enum class Shown { kNothing, kSymbol, kPicture, kSound };
    void DeleteSound();
    void SetPlaying(bool playing);
    // A symbol that plays: a group, movie clip or graphic of more than one frame.
    bool SymbolPlays() const;

    IPreviewWindows& m_windows;
    IPreviewMovie* m_movie;
    SoundFactory m_sounds;
    PreviewBuilder m_builder;
    std::unique_ptr<IPreviewSound> m_sound;
    std::string m_previewFile;
    bool m_playing = false;
    uint32_t m_background = 0xFFFFFF;
    Shown m_shown = Shown::kNothing;
    int32_t m_symbolKind = 0;
    int32_t m_symbolFrames = 0;
};

// The symbol's preview movie through the builder's one-instance movie.
int BuildLibraryItemPreview(CMovieModel& movie, const CLibraryItem& item, const std::string& path);
