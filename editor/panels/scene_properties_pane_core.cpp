/*
 * Checks a typed scene name and carries an accepted one into the movie, the thumbnail, the scene
 * list and the undo history. OnNameCommitted trims the text and compares it with the thumbnails'
 * names, then RenameScene compares it with the movie's scenes and makes the change. A name that is
 * turned down goes through Refuse, whose flag keeps the focus loss under the message box from
 * starting a second check.
 */
#include "editor/panels/scene_properties_pane_core.h"

#include "editor/library/library_strings.h"
#include "editor/library/string_table.h"
#include "editor/panels/panel_strings.h"
#include "editor/stage/operations/main_frame_panes.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/timeline.h"
#include "platform/message_sink.h"

#include <algorithm>
#include <cctype>

using namespace ScenePropertiesPane;

namespace {

// The backward search stops at begin, so text of blanks alone gives two equal iterators and an
// empty string.
std::string Trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), std::string::const_reverse_iterator(begin), blank).base();
    return std::string(begin, end);
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// The message box takes the focus from the edit, whose focus loss would ask again while it is up.
bool g_messageShown = false;

} // namespace

void CScenePropertiesCore::ShowSceneName() {
    if (const CTimeline* scene = GetCurrentTimeline())
        m_c.SetText(kName, scene->m_name);
}

void CScenePropertiesCore::Refuse(int messageId) {
    // The old name goes back before the flag is tested, so it is restored even when a message is
    // already up.
    if (const CTimeline* scene = GetCurrentTimeline())
        m_c.SetText(kName, scene->m_name);
    if (g_messageShown)
        return;
    g_messageShown = true;
    quarnel::ShowMessage(LoadResourceString(messageId), quarnel::MessageKind::Warning);
    g_messageShown = false;
}

bool CScenePropertiesCore::OnNameCommitted() {
    const CTimeline* scene = GetCurrentTimeline();
    const CMovieModel* movie = GetCurrentMovie();
    if (!scene || !movie || g_messageShown)
        return false;
    const std::string text = m_c.GetText(kName);
    // Leaving the box untouched ends here, without a message or an undo step.
    if (text == scene->m_name)
        return false;
    const std::string name = Trimmed(text);
    if (name.empty()) {
        Refuse(LibraryStrings::kEnterName);
        return false;
    }
    const SceneThumbnailMap map = m_host.GetThumbnailMap();
    // The scene's own id is passed over, so changing "intro" to "Intro" is allowed.
    if (const auto thumbnails = map.find(movie->m_registryNumber); thumbnails != map.end())
        for (const auto& [id, thumbnail] : thumbnails->second)
            if (id != scene->m_id && SameIgnoringCase(thumbnail.sceneName, name)) {
                Refuse(PanelStrings::kSceneNameUsed);
                return false;
            }
    return RenameScene(name);
}

bool CScenePropertiesCore::RenameScene(const std::string& name) {
    CMovieModel* movie = GetCurrentMovie();
    CTimeline* scene = GetCurrentTimeline();
    IScenePane* list = GetMoviePane(&IMainFrame::GetScenePane);
    if (!movie || !scene || !list)
        return false;
    for (const auto& other : movie->m_scenes)
        if (other.get() != scene && SameIgnoringCase(other->m_name, name)) {
            Refuse(PanelStrings::kSceneNameUsed);
            return false;
        }
    // Reached with an equal name when the typed text differed just by outer blanks, as " Intro "
    // for "Intro"; no undo step is recorded.
    if (scene->m_name == name)
        return false;
    scene->m_name = name;
    m_host.RenameSceneThumbnail(scene->m_id, name);
    list->RefreshList();
    m_c.SetText(kName, name);
    AddUndoStep(221);
    return true;
}
