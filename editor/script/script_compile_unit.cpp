/*
 * Turns a movie script or a script document's text into a temporary file for the compiler, and
 * leads from a compiler message back to the script. The setters drop the previous file first, then
 * record the mode and the place or file name, which GetLocationText and Activate read later to
 * name or show the script. Showing it goes through one process-wide IScriptWindows pointer and
 * does nothing while that is null.
 */
#include "editor/script/script_compile_unit.h"

#include "editor/script/script_strings.h"
#include "editor/script/script_windows.h"
#include "editor/stage/operations/scene_ops.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

namespace {

// Not owned: it is only swapped by SetScriptWindows, so whoever registers an object must
// unregister it before the object dies.
IScriptWindows* g_scriptWindows = nullptr;

} // namespace

IScriptWindows* GetScriptWindows() {
    return g_scriptWindows;
}

// The previous pointer is returned so that a caller can put it back afterwards.
IScriptWindows* SetScriptWindows(IScriptWindows* windows) {
    IScriptWindows* previous = g_scriptWindows;
    g_scriptWindows = windows;
    return previous;
}

int CScriptLocation::GoToLocation() {
    return GoToElementLocation(m_timelineKind, m_timelineId, m_layerId, m_frameNumber, m_instanceId) ? 1 : 0;
}

void CScriptCompileUnit::Activate(wxWindow* frame, int line) {
    IScriptWindows* windows = GetScriptWindows();
    if (!windows)
        return;
    // A script file whose window was closed since the check is opened again at the line.
    if (m_mode == kModeScriptFile && (!frame || !windows->ActivateFrame(frame))) {
        // A unit without a file name has nothing to reopen.
        if (!m_scriptFileName.empty())
            windows->OpenFileAtLine(m_scriptFileName, line, 0);
        return;
    }
    // A script file's frame was already activated by the condition above, so only an object script
    // activates its frame here.
    if (!frame || (m_mode != kModeScriptFile && !windows->ActivateFrame(frame)))
        return;
    // The frame's movie is the current one now, which is where the place's ids are looked up. A place that
    // is gone leaves the Actions panel on the script it shows, whose line this is not.
    if (m_mode == kModeObjectScript) {
        if (GoToLocation())
            windows->GoToActionLine(line, 0);
    } else {
        windows->GoToViewLine(frame, line, 0);
    }
}

CScriptCompileUnit::~CScriptCompileUnit() {
    DeleteTempFile();
}

int CScriptCompileUnit::SetObjectScript(CMovieModel* movie, CTimeline* timeline, CLayer* layer, CFrame* frame,
                                        CInstance* instance) {
    std::string text;
    SetObjectPlace(movie, timeline, layer, frame, instance, text);
    WriteTempFile(text);
    return 1;
}

void CScriptCompileUnit::SetObjectPlace(CMovieModel* movie, CTimeline* timeline, CLayer* layer, CFrame* frame,
                                        CInstance* instance, std::string& text) {
    // Lets one unit be used for several scripts: from here until a new file is written,
    // GetSourceFile returns an empty string.
    DeleteTempFile();
    Set(movie, timeline, layer, frame, instance);
    m_mode = kModeObjectScript;
    m_classScript = 0;
    if (instance) {
        switch (instance->FirstKind()) {
        case ElementKind::Shape:
        case ElementKind::Group:
        case ElementKind::MovieClip:
        case ElementKind::Text:
        case ElementKind::Graphic:
            m_locationKind = 1;
            break;
        case ElementKind::Button:
            m_locationKind = 2;
            break;
        default:
            // Kind 0 matches no branch below, so the text stays empty and the instance's script
            // pointer is not followed.
            m_locationKind = 0;
        }
    } else if (frame) {
        m_locationKind = 3;
    } else if (timeline) {
        m_locationKind = 3;
        m_classScript = 1;
    } else {
        m_locationKind = 0;
    }

    text.clear();
    // Tested before kind 3, which a class script shares with a frame script: for a class script
    // the frame is null and must not be read.
    if (m_classScript)
        text = timeline->m_timelineScript;
    else if (m_locationKind == 3)
        text = frame->m_script;
    else if (m_locationKind == 1 || m_locationKind == 2)
        text = *instance->m_instanceScript;
}

// The location kind is not set here: a new unit still answers 0, and CheckUnitSyntax uses another
// kind only when it is given a codeType.
int CScriptCompileUnit::SetFileScript(const std::string& fileName, const std::string& text) {
    DeleteTempFile();
    m_mode = kModeScriptFile;
    m_scriptFileName = fileName;
    WriteTempFile(text);
    return 1;
}

// Line ends stay as they are: the compiler reads LF and CR LF alike.
void CScriptCompileUnit::WriteTempFile(const std::string& text) {
    const std::filesystem::path path =
        quarnel::CreateTempFile(ScriptStrings::kTempScriptPrefix, ScriptStrings::kTempScriptExtension);
    // The name and flag are recorded before the write, so that the file is still deleted with the
    // unit if the write throws.
    m_tempFileName = path.string();
    m_written = 1;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failure such as a full disk shows in the stream state
    // tested next.
    out.close();
    if (!out)
        throw quarnel::FileError("The script could not be written to a temporary file.", path, errno);
}

void CScriptCompileUnit::DeleteTempFile() {
    if (m_written && !m_tempFileName.empty()) {
        // With an error code, remove does not throw on a file system error, which matters because
        // the destructor comes through here.
        std::error_code ec;
        std::filesystem::remove(m_tempFileName, ec);
    }
    // Cleared even when the removal failed, so a second call does nothing.
    m_tempFileName.clear();
    m_written = 0;
}

// A timeline, layer or instance that is not found gives an empty name instead of a failure. A
// frame script on frame 5 of layer "Code" in scene "Intro" gives "Scene = Intro, Layer = Code,
// Frame = 5, ".
std::string CScriptCompileUnit::GetLocationText() const {
    // A unit that was never set also comes here, and its empty file name gives " ,".
    if (m_mode != kModeObjectScript)
        return ScriptStrings::Fill(ScriptStrings::kScriptFilePlace, {m_scriptFileName});
    const CTimeline* timeline = GetTimeline();
    const std::string timelineName = timeline ? timeline->m_name : std::string();
    if (m_classScript)
        return ScriptStrings::Fill(ScriptStrings::kClassScriptPlace, {timelineName});
    const CLayer* layer = GetLayer();
    const std::string layerName = layer ? layer->m_name : std::string();
    const std::string frame = std::to_string(m_frameNumber);
    const bool inScene = m_timelineKind == static_cast<int32_t>(TimelineKind::Scene);
    if (m_locationKind == 1 || m_locationKind == 2) {
        const CInstance* instance = GetInstance();
        const std::string instanceName = instance ? instance->InstanceName() : std::string();
        return ScriptStrings::Fill(inScene ? ScriptStrings::kSceneInstancePlace : ScriptStrings::kSymbolInstancePlace,
                                   {timelineName, layerName, frame, instanceName});
    }
    if (m_locationKind == 3)
        return ScriptStrings::Fill(inScene ? ScriptStrings::kSceneFramePlace : ScriptStrings::kSymbolFramePlace,
                                   {timelineName, layerName, frame});
    return {};
}
