#pragma once

#include "editor/document/progress_job_runner.h"
#include "platform/progress_job.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBitmapElement;
class CMovieModel;

namespace LibraryImportStrings {
inline constexpr int kImportPictureTitleId = 3109; // "Import Image", the progress dialog's caption
inline constexpr std::string_view kFilter =
    "All Formats |*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png;*.mp3;*.wav;*.qnc|Image Files "
    "(*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png)|*.bmp;*.jpg;*.jpe;*.jpeg;*.gif;*.png|Sound Files "
    "(*.mp3;*.wav)|*.mp3;*.wav|Movie Component Files(*.qnc)|*.qnc||"; // 144
inline constexpr std::string_view kTitle = "Import";                  // 145
} // namespace LibraryImportStrings

// The job of decoding one picture file on a worker thread: the list the frames are appended to and the
// frame delays of an animated picture, both the caller's.
class CImportPictureJob : public CProgressJob {
public:
    CImportPictureJob(std::vector<std::unique_ptr<CBitmapElement>>& images, std::string path,
                      std::vector<int32_t>& delays)
        : CProgressJob(0, 10000), m_images(images), m_path(std::move(path)), m_delays(delays) {}

    std::vector<std::unique_ptr<CBitmapElement>>& m_images;
    const std::string m_path;
    std::vector<int32_t>& m_delays;
};

// The worker: decodes the file into the list, then builds each frame's pixel buffer over the rest of the
// range, and finishes. A file that gives no picture finishes at once with the list empty: telling the user
// is the starter's, on its own thread.
void ImportPictureWorker(CImportPictureJob& job);
// Decodes the picture behind the progress dialog "Import Image": 1 when the dialog ended with OK (the list
// may still be empty when the file gave no picture), 0 after a cancel.
int ImportPictureWithProgress(const std::string& path, std::vector<std::unique_ptr<CBitmapElement>>& images,
                              std::vector<int32_t>& delays, const ProgressJobRunner& runDialog = RunProgressJob);

// What an import made: the kind index and id under which the library names it (-1, -1: nothing).
struct ImportedItem {
    int32_t kindIndex = -1;
    int32_t id = -1;
};

// The Library panel's import of files into the current movie: pictures (an animated one as a movie clip
// over its frames), sounds and component files, each optionally placed on the current frame of the stage.
// Every import that changed the movie is one undo step: the placement's when something was placed, else
// one of its own.
class CLibraryImport {
public:
    // The centre of the active stage view's client area, in view pixels.
    using StageCentre = std::function<std::pair<int, int>()>;

    explicit CLibraryImport(ProgressJobRunner runDialog = RunProgressJob, StageCentre centre = {});

    static bool IsSoundExtension(std::string_view extension);
    static bool IsPictureExtension(std::string_view extension);
    static bool IsComponentExtension(std::string_view extension);

    // By the text after the path's last dot, in any case: nonzero on success (a sound's id for a sound).
    // Any other extension, or none: message 131 and 0. With place set the item goes on the stage at
    // (x, y), or the stage view's centre when either is missing or negative.
    int ImportFile(const std::string& path, int place, const int* x = nullptr, const int* y = nullptr);
    // Each path in order, placed at the centre when asked; stops at the first that fails. The result of the
    // last import run.
    int ImportFiles(const std::vector<std::string>& paths, int place);

    int ImportPicture(const std::string& path, int place, const int* x, const int* y);
    int ImportSound(const std::string& path, int place);
    int ImportComponent(const std::string& path, int place, const int* x, const int* y);

    // The library item whose first reference is that element; 0 when there is none.
    static int32_t FindItemIdOf(const CMovieModel& movie, int32_t kindIndex, int32_t elementId);

    // What the last successful import made.
    ImportedItem LastImported() const { return m_last; }

private:
    // Places the item at the point or the centre; true when a step was recorded for it.
    bool Place(int32_t id, int32_t kindIndex, const int* x, const int* y, CMovieModel& movie);

    ProgressJobRunner m_runDialog;
    StageCentre m_centre;
    ImportedItem m_last;
};
