#pragma once

#include <string>
#include <string_view>

class CLibraryItem;
class CMovieModel;
class wxWindow;

namespace LibraryExportStrings {
inline constexpr std::string_view kComponentTitle = "Export Component";                  // 230
inline constexpr std::string_view kComponentFilter = "Movie Component Files(*.qnc)|*.qnc||"; // 192
inline constexpr std::string_view kPictureTitle = "Export Image";                        // 231
inline constexpr std::string_view kPictureFilter =
    "All Image Files (*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png||";
inline constexpr std::string_view kMp3Title = "Export Mp3"; // 196
inline constexpr std::string_view kMp3Filter = "Mp3 File(*.mp3)|*.mp3||";
inline constexpr std::string_view kWaveTitle = "Export Wave"; // 229
inline constexpr std::string_view kWaveFilter = "Wave File(*.wav)|*.wav||";
inline constexpr std::string_view kReplaceExisting =
    "This file name has existed. Do you want to replace the existed file?"; // 209
// A picture or a sound that could not be written; "%s" the path, then the reason when there is one.
inline constexpr std::string_view kWriteFailed = "Failed to export the file \"%s\".";
} // namespace LibraryExportStrings

// The save dialog of the Library panel's export: its title, filter and offered name by the row's kind, and
// the path it accepts: the typed one with the kind's extension put right, confirmed when it names a file
// that exists (No shows the dialog again).
class CExportFileDialog {
public:
    enum Kind { kNothing, kComponent, kPicture, kMp3, kWave };

    CExportFileDialog(const CLibraryItem& item, wxWindow* parent);

    Kind GetKind() const { return m_kind; }
    const std::string& GetTitle() const { return m_title; }
    const std::string& GetFilter() const { return m_filter; }
    const std::string& GetInitialName() const { return m_initialName; }

    // Runs the dialog until a path is accepted (true, the path in GetPath) or the user cancels.
    bool Run();
    const std::string& GetPath() const { return m_path; }

    // The path as the export writes it: a component's ends in ".qnc", an MP3 sound's in ".mp3" and another
    // sound's in ".wav", in any case (else the extension is added); a picture's in one of the picture
    // extensions as typed (else ".jpg" is added).
    static std::string CorrectPath(Kind kind, const std::string& path);

private:
    wxWindow* m_parent;
    Kind m_kind = kNothing;
    std::string m_title;
    std::string m_filter;
    std::string m_initialName;
    std::string m_path;
};

// Writes the row's item to the file: a symbol as a component file, a picture in the format it is held in,
// a sound as its MP3 data or as a WAV file. 1 when written; 0 after the failure was shown. The movie does
// not change.
int ExportLibraryItem(CMovieModel& movie, const CLibraryItem& item, const std::string& path);
