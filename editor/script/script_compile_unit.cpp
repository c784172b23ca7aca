#include "editor/script/script_compile_unit.h"

#include "editor/script/script_strings.h"
#include "model/movie_model.h"
#include "platform/file_io.h"
#include "platform/paths.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <initializer_list>

namespace {

// The pattern with each "%s" and "%d" replaced by the next value, in order.
std::string FillPattern(std::string_view pattern, std::initializer_list<std::string> values) {
    std::string out;
    auto next = values.begin();
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == 's' || pattern[i + 1] == 'd') &&
            next != values.end()) {
            out += *next++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

} // namespace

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
    if (m_classScript)
        text = timeline->m_timelineScript;
    else if (m_locationKind == 3)
        text = frame->m_script;
    else if (m_locationKind == 1 || m_locationKind == 2)
        text = instance->m_instanceScript;
}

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
    m_tempFileName = path.string();
    m_written = 1;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw quarnel::FileError("The script could not be written to a temporary file.", path, errno);
}

void CScriptCompileUnit::DeleteTempFile() {
    if (m_written && !m_tempFileName.empty()) {
        std::error_code ec;
        std::filesystem::remove(m_tempFileName, ec);
    }
    m_tempFileName.clear();
    m_written = 0;
}

std::string CScriptCompileUnit::GetLocationText() const {
    if (m_mode != kModeObjectScript)
        return FillPattern(ScriptStrings::kScriptFilePlace, {m_scriptFileName});
    const CTimeline* timeline = GetTimeline();
    const std::string timelineName = timeline ? timeline->m_name : std::string();
    if (m_classScript)
        return FillPattern(ScriptStrings::kClassScriptPlace, {timelineName});
    const CLayer* layer = GetLayer();
    const std::string layerName = layer ? layer->m_name : std::string();
    const std::string frame = std::to_string(m_frameNumber);
    const bool inScene = m_timelineKind == static_cast<int32_t>(TimelineKind::Scene);
    if (m_locationKind == 1 || m_locationKind == 2) {
        const CInstance* instance = GetInstance();
        const std::string instanceName = instance ? instance->m_instanceName : std::string();
        return FillPattern(inScene ? ScriptStrings::kSceneInstancePlace : ScriptStrings::kSymbolInstancePlace,
                           {timelineName, layerName, frame, instanceName});
    }
    if (m_locationKind == 3)
        return FillPattern(inScene ? ScriptStrings::kSceneFramePlace : ScriptStrings::kSymbolFramePlace,
                           {timelineName, layerName, frame});
    return {};
}
