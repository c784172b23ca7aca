/*
 * Exports one row of the library pane to a file the user picks. The dialog's constructor turns the
 * row into a kind, title, filter and offered name, and Run shows the chooser until a path is
 * accepted, using CorrectPath to settle the extension. ExportLibraryItem does the writing and
 * chooses by the row's kind again, not by the dialog's, so it has to be given the same item
 * together with the path from GetPath.
 */
#include "editor/library/library_export.h"

#include "editor/library/library_item.h"
#include "editor/shell/file_chooser.h"
#include "model/bitmap_element.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/sound_element.h"
#include "platform/message_sink.h"
#include "platform/text.h"

#include <filesystem>

namespace {

constexpr uint8_t kMp3FormatCode = 2;

// A sound without data counts as not MP3, so the dialog offers it as a wave file.
bool IsMp3(const CSoundElement& sound) {
    return sound.GetSound() && sound.GetSound()->m_formatCode == kMp3FormatCode;
}

void ShowWriteFailed(const std::string& path, const std::string& reason) {
    std::string text(LibraryExportStrings::kWriteFailed);
    // The find needs no check because the template is a constant that holds "%s". Filling it in
    // before the reason is added keeps the reason's text out of the search.
    text.replace(text.find("%s"), 2, path);
    if (!reason.empty())
        text += "\n" + reason;
    quarnel::ShowMessage(text, quarnel::MessageKind::Error);
}

} // namespace

CExportFileDialog::CExportFileDialog(const CLibraryItem& item, wxWindow* parent) : m_parent(parent) {
    using namespace LibraryExportStrings;
    // The members are set only when the row holds its object. Otherwise m_kind stays kNothing and
    // Run returns false without showing a dialog.
    switch (item.GetRowKind()) {
    case CLibraryItem::kSymbol:
        if (const CInstance* symbol = item.GetSymbol()) {
            m_kind = kComponent;
            m_title = kComponentTitle;
            m_filter = kComponentFilter;
            m_initialName = symbol->m_libraryName;
        }
        break;
    case CLibraryItem::kPicture:
        if (const CBitmapElement* picture = item.GetPicture()) {
            m_kind = kPicture;
            m_title = kPictureTitle;
            m_filter = kPictureFilter;
            m_initialName = picture->m_name;
        }
        break;
    case CLibraryItem::kSound:
        if (const CSoundElement* sound = item.GetSound()) {
            const bool mp3 = IsMp3(*sound);
            m_kind = mp3 ? kMp3 : kWave;
            m_title = mp3 ? kMp3Title : kWaveTitle;
            m_filter = mp3 ? kMp3Filter : kWaveFilter;
            // The sound's own extension, when it has one, gives way to the one it is written with, so that
            // the name offered is the name written.
            m_initialName = sound->m_name;
            // Only a last extension of these two kinds is cut: "door.WAV" held as MP3 is offered
            // as "door.mp3", while "take.2" keeps its dot and becomes "take.2.mp3".
            if (const size_t dot = m_initialName.rfind('.');
                dot != std::string::npos && (quarnel::EqualsNoCase(m_initialName.substr(dot), ".mp3") ||
                                             quarnel::EqualsNoCase(m_initialName.substr(dot), ".wav")))
                m_initialName.erase(dot);
            m_initialName += mp3 ? ".mp3" : ".wav";
        }
        break;
    default:
        break;
    }
}

std::string CExportFileDialog::CorrectPath(Kind kind, const std::string& path) {
    // The folders are cut off first so that a dot in one of them is not taken for the extension:
    // "/a.b/clip" has none, and as kWave it becomes "/a.b/clip.wav".
    const size_t slash = path.rfind('/');
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    switch (kind) {
    case kComponent:
        return quarnel::EqualsNoCase(extension, ".qnc") ? path : path + ".qnc";
    case kPicture:
        // These are compared with their case, unlike the other kinds: "a.PNG" matches none and
        // becomes "a.PNG.jpg".
        for (std::string_view known : {".bmp", ".jpg", ".jpe", ".jpeg", ".gif", ".png"})
            if (extension == known)
                return path;
        return path + ".jpg";
    case kMp3:
        return quarnel::EqualsNoCase(extension, ".mp3") ? path : path + ".mp3";
    case kWave:
        return quarnel::EqualsNoCase(extension, ".wav") ? path : path + ".wav";
    default:
        return path;
    }
}

bool CExportFileDialog::Run() {
    if (m_kind == kNothing)
        return false;
    FileChooserRequest request;
    request.title = m_title;
    request.filter = m_filter;
    request.defaultName = m_initialName;
    // The question is asked of the corrected path, below.
    request.overwritePrompt = false;
    for (;;) {
        const std::string chosen = ChooseFileToSave(m_parent, request);
        if (chosen.empty())
            return false;
        const std::string path = CorrectPath(m_kind, chosen);
        // With an error code, exists returns false instead of throwing, so a path that cannot be
        // examined is accepted without the question.
        std::error_code error;
        if (std::filesystem::exists(path, error) &&
            quarnel::ShowMessage(std::string(LibraryExportStrings::kReplaceExisting), quarnel::MessageKind::Question,
                                 quarnel::MessageButtons::YesNo) != quarnel::MessageAnswer::Yes) {
            // The next round offers the name as typed, without its folder. When there is no slash,
            // npos + 1 wraps to 0 and the whole string is kept.
            request.defaultName = chosen.substr(chosen.rfind('/') + 1);
            continue;
        }
        m_path = path;
        return true;
    }
}

int ExportLibraryItem(CMovieModel& movie, const CLibraryItem& item, const std::string& path) {
    switch (item.GetRowKind()) {
    case CLibraryItem::kSymbol:
        // The component writer shows its own file errors.
        return item.GetSymbol() ? movie.ExportItemToFile(path, item.GetElementKind(), item.GetElementId()) : 0;
    case CLibraryItem::kPicture: {
        // The element is the movie's own; writing its bytes out does not change it.
        CBitmapElement* picture = movie.FindImage(item.GetElementId());
        if (picture && picture->SaveImageToFile(path))
            return 1;
        // An image the movie does not find has no status to give, so the message then names the
        // path alone.
        ShowWriteFailed(path, picture ? picture->GetStatus() : std::string());
        return 0;
    }
    case CLibraryItem::kSound: {
        const CSoundElement* sound = item.GetSound();
        // Only 1 counts as written, so the -1 for a missing sound or missing data takes the same
        // failure path as a failed save.
        const int written = sound && sound->GetSound() ? sound->GetSound()->SaveAs(path) : -1;
        if (written == 1)
            return 1;
        ShowWriteFailed(path, {});
        return 0;
    }
    // A folder or an unknown row kind gives 0 with no message shown.
    default:
        return 0;
    }
}
