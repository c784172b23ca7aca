/*
 * Brings picture, sound and component files into the current movie and can place the result on the
 * stage. ImportFile chooses the importer by extension. Pictures and sounds are first loaded
 * through the progress dialog runner into local objects and added to the movie only when that
 * succeeds, while a component is read straight into the movie. Each importer then refreshes the
 * library panel, tries the placement if asked, records an undo step of its own only when nothing
 * was placed, and notes in m_last what it made.
 */
#include "editor/library/library_import.h"

#include "editor/document/font_substituter.h"
#include "editor/document/import_file_job.h"
#include "editor/document/path_utils.h"
#include "editor/shell/editing_services.h"
#include "editor/shell/shell_strings.h"
#include "editor/stage/operations/item_factory.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "editor/stage/operations/picture_factory.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/symbol_ops.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <cmath>

namespace {

// Where each kind of import lands in the undo history when nothing was placed.
constexpr int kPictureStep = kPlacePictureUndoStep;
constexpr int kSoundStep = kPlaceSoundUndoStep;
constexpr int kComponentStep = kPlaceItemUndoStep;
// The part of the job's range given to loading the file: 1000 of 10000, which leaves 9000 for the
// pixel buffers.
constexpr int kLoadedPosition = 1000;

bool IsOneOf(std::string_view extension, std::initializer_list<std::string_view> list) {
    for (std::string_view e : list)
        if (quarnel::EqualsNoCase(extension, e))
            return true;
    return false;
}

void ShowFailed() {
    quarnel::ShowMessage(std::string(ImportFileStrings::kFailed), quarnel::MessageKind::Error);
}

} // namespace

void ImportPictureWorker(CImportPictureJob& job) {
    try {
        LoadPictureFile(job.m_path, job.m_images, job.m_delays);
        const size_t count = job.m_images.size();
        // No picture: nothing to spread the rest of the range over.
        if (count > 0) {
            job.StepTo(kLoadedPosition);
            // Four frames get 9000 / 4 = 2250 units each. The cast drops any fraction, so seven
            // frames get 1285 each, 8995 together, and the shares do not run past the end of the
            // range.
            const int step = int(float(job.GetMax() - job.GetPos()) / float(count));
            for (const auto& image : job.m_images)
                image->MakeArgbBuffer(&job, step);
        }
        job.Finish();
    } catch (const CWorkCancel&) {
        // The cancel has told the dialog; the starter frees what was made.
    }
}

int ImportPictureWithProgress(const std::string& path, std::vector<std::unique_ptr<CBitmapElement>>& images,
                              std::vector<int32_t>& delays, const ProgressJobRunner& runDialog) {
    // The job keeps references to both lists, so they must outlive the run; the path is its own
    // copy.
    CImportPictureJob job(images, path, delays);
    // The cast relies on the runner handing the worker the same job it was given here.
    const bool ok = runDialog(LibraryImportStrings::kImportPictureTitleId, job,
                              [](CProgressJob& j) { ImportPictureWorker(static_cast<CImportPictureJob&>(j)); });
    return ok ? 1 : 0;
}

CLibraryImport::CLibraryImport(ProgressJobRunner runDialog, StageCentre centre)
    : m_runDialog(std::move(runDialog)), m_centre(std::move(centre)) {}

// As in the two tests below, the extension comes without its dot: "MP3" matches, ".mp3" does not.
bool CLibraryImport::IsSoundExtension(std::string_view extension) {
    return IsOneOf(extension, {"mp3", "wav"});
}

bool CLibraryImport::IsPictureExtension(std::string_view extension) {
    return IsOneOf(extension, {"bmp", "jpe", "jpeg", "jpg", "gif", "png"});
}

// Also accepts "lkc", which the import dialog's filter does not list.
bool CLibraryImport::IsComponentExtension(std::string_view extension) {
    return IsOneOf(extension, {"qnc", "lkc"});
}

int CLibraryImport::ImportFile(const std::string& path, int place, const int* x, const int* y) {
    const std::string extension = GetFileExtension(path, false);
    if (!extension.empty()) {
        // The point is not passed on for a sound.
        if (IsSoundExtension(extension))
            return ImportSound(path, place);
        if (IsPictureExtension(extension))
            return ImportPicture(path, place, x, y);
        if (IsComponentExtension(extension))
            return ImportComponent(path, place, x, y);
    }
    quarnel::ShowMessage(std::string(ShellStrings::kUnknownExtension), quarnel::MessageKind::Warning);
    return 0;
}

int CLibraryImport::ImportFiles(const std::vector<std::string>& paths, int place) {
    // An empty list returns 0, the same as a failure. Files imported before the one that fails are
    // not taken back here.
    int result = 0;
    for (const std::string& path : paths) {
        const int x = -1, y = -1;
        result = ImportFile(path, place, &x, &y);
        if (result == 0)
            break;
    }
    return result;
}

bool CLibraryImport::Place(int32_t id, int32_t kindIndex, const int* x, const int* y, CMovieModel& movie) {
    double px = 0, py = 0;
    // Zero is a valid coordinate, so (0, 0) is used as given, while (-1, 40) falls back to the
    // centre. Without a centre function the item goes to (0, 0).
    if (x && y && *x >= 0 && *y >= 0) {
        px = *x;
        py = *y;
    } else if (m_centre) {
        const auto [cx, cy] = m_centre();
        px = cx;
        py = cy;
    }
    return PlaceLibraryItemOnStage(id, kindIndex, px, py, &movie) != 0;
}

int CLibraryImport::ImportPicture(const std::string& path, int place, const int* x, const int* y) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    // The frames stay in this local list until decoding is over, so a cancel or an empty result
    // leaves the movie unchanged and frees them on return.
    std::vector<std::unique_ptr<CBitmapElement>> images;
    std::vector<int32_t> delays;
    if (!ImportPictureWithProgress(path, images, delays, m_runDialog))
        return 0;
    if (images.empty()) {
        // Told here, on the starter's thread, once the dialog is gone.
        ShowFailed();
        return 0;
    }
    // Only the first frame is given the file's name and path here, and the search for a picture
    // already held compares that name.
    images.front()->m_name = GetFileNameOf(path);
    images.front()->m_path = path;
    std::vector<const CBitmapElement*> added;
    int32_t firstId = 0;
    // The same picture imported again (a gallery thumbnail placed twice) is the one already in the library:
    // a second image of that name would be no other picture.
    if (images.size() == 1)
        for (const auto& own : movie->m_images)
            if (own->m_name == images.front()->m_name && own->IsSameImage(*images.front())) {
                firstId = own->m_id;
                // With the list empty the loop below adds nothing, and firstId names the image
                // already held, which is then placed like a new one.
                images.clear();
                break;
            }
    for (auto& image : images) {
        // Taken before the move empties the pointer, because the clip is built from the frames
        // after the list has given them up.
        const CBitmapElement* raw = image.get();
        const int32_t id = movie->AddImage(std::move(image));
        if (!firstId)
            firstId = id;
        added.push_back(raw);
    }
    images.clear();
    RefreshLibraryPanel();
    if (IShapePane* shape = GetMoviePane(&IMainFrame::GetShapePane))
        shape->SetBitmapListReload();
    ClearTimelineSelection();

    // Kind 6 is a picture and 4 a movie clip. The item changes to the clip only if the clip is
    // built and its symbol gets a positive id; otherwise an animated file is still placed, as its
    // first frame.
    ImportedItem item{6, firstId};
    if (added.size() > 1) {
        if (CTimeline* clip = BuildImageSequenceClip(added, *movie, delays)) {
            auto symbol = std::make_unique<CInstance>();
            // The symbol refers to the clip by kind and id. What gets placed and reported is the
            // symbol's item id, not the clip's own.
            symbol->m_refs.emplace_back(4, clip->m_id);
            const int32_t itemId = AddSymbolToMovie(std::move(symbol));
            if (itemId > 0)
                item = {4, itemId};
            RefreshLibraryPanel();
        }
    }
    // A placement that was not asked for and one that failed both leave this false, so the import
    // records its own step and still returns 1.
    const bool placed = place && Place(item.id, item.kindIndex, x, y, *movie);
    if (!placed)
        AddUndoStep(kPictureStep);
    GetEditingServices().SyncTimelineToSelection();
    m_last = item;
    return 1;
}

int CLibraryImport::ImportSound(const std::string& path, int place) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    auto sound = std::make_unique<CSoundElement>();
    sound->LoadFile(path);
    // The sound is still local here, so a failed load frees it and adds nothing to the movie.
    if (!ImportFileWithProgress(sound->GetSound(), sound->GetFormat(), path, m_runDialog))
        return 0;
    const int32_t id = AddSoundToCurrentMovie(std::move(sound));
    RefreshLibraryPanel();
    if (id <= 0)
        return 0;
    // Kind 5 is a sound. It bypasses Place with a fixed (0, 0), so the stage centre is not used.
    const bool placed = place && PlaceLibraryItemOnStage(id, 5, 0, 0, movie) != 0;
    if (!placed)
        AddUndoStep(kSoundStep);
    // Pages already shown are not refilled by showing them: the list learns of the sound here, chosen.
    if (!ShowPropertiesPages({1, 1})) {
        if (IMoviePropertiesPane* pane = GetMoviePane(&IMainFrame::GetMoviePropertiesPane)) {
            pane->FillSoundList();
            pane->SelectSound(id);
        }
    }
    m_last = {5, id};
    return id;
}

int32_t CLibraryImport::FindItemIdOf(const CMovieModel& movie, int32_t kindIndex, int32_t elementId) {
    int32_t itemId = 0;
    // The out value is read only after a successful lookup, so whatever a failed one leaves in it
    // is not returned.
    return movie.GetLibraryItemId(kindIndex, elementId, itemId) ? itemId : 0;
}

int CLibraryImport::ImportComponent(const std::string& path, int place, const int* x, const int* y) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return 0;
    int32_t kindIndex = 0, elementId = 0;
    const int result = movie->ImportFile(path, &kindIndex, &elementId);
    // Runs before the result is tested, so the panel is refreshed after a failed import too.
    RefreshLibraryPanel();
    if (!result)
        return 0;
    CFontSubstituter(*movie).Check(false);

    // This is the element's own id. Without a placement it is also what LastImported reports.
    ImportedItem item{kindIndex, elementId};
    bool placed = false;
    int outcome = result;
    if (place) {
        int32_t shapeId = 0;
        // A graphic (8) that unwraps to a shape is placed as that shape, under kind 1. When the
        // unwrap gives 0, it is placed through its library item instead.
        if (kindIndex == 8) {
            shapeId = movie->UnwrapSimpleGraphic(elementId);
            if (shapeId)
                RefreshLibraryPanel();
        } else if (kindIndex == 1) {
            shapeId = elementId;
        }
        if (shapeId) {
            item = {1, shapeId};
            placed = Place(shapeId, 1, x, y, *movie);
        } else if (const int32_t itemId = FindItemIdOf(*movie, kindIndex, elementId)) {
            item = {kindIndex, itemId};
            placed = Place(itemId, kindIndex, x, y, *movie);
        } else {
            // The import stays in the library; nothing to place it by.
            outcome = 0;
        }
    }
    // Recorded even when outcome is 0, because the component is already in the movie.
    if (!placed)
        AddUndoStep(kComponentStep);
    GetEditingServices().SyncTimelineToSelection();
    // When outcome is 0, m_last keeps what an earlier import made.
    if (outcome)
        m_last = item;
    return outcome;
}
