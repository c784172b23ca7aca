// Every script of the movie compiled on the way through the build: frame scripts, clip and button
// handlers, symbol init scripts and the classes they need.
#include "editor/script/build_messages.h"
#include "editor/script/compiler_callbacks.h"
#include "editor/document/builder/movie_builder.h"

#include "compiler/swf_compiler.h"
#include "model/movie_model.h"
#include "platform/progress_job.h"

namespace {

// "Symbol %d MovieClip": the name of the sprite that carries a class, with its id.
constexpr char kClassSpriteName[] = "Symbol %d MovieClip";
// Exported in the first frame ('1') under the name the player looks classes up by.
constexpr char kClassExportPrefix[] = "1__Packages.";

std::string ClassSpriteName(int id) {
    std::string name = kClassSpriteName;
    name.replace(name.find("%d"), 2, std::to_string(id));
    return name;
}

// Object.registerClass("identifier", ClassName); the identifier as a string literal.
std::string RegisterClassLine(const std::string& identifier, const std::string& className) {
    std::string literal;
    for (char c : identifier) {
        if (c == '"' || c == '\\')
            literal += '\\';
        literal += c;
    }
    return "Object.registerClass(\"" + literal + "\", " + className + ");";
}

} // namespace

void CMovieBuilder::CreateCompiler() {
    m_compiler =
        std::make_unique<SWFCompiler>(m_movie->m_swfVersion, m_movie->m_actionScriptVersion, m_options.omitTrace,
                                      m_options.testBuild, m_options.documentPath.c_str());
    m_compiler->CompileScriptsAsActionScript1(m_options.scriptsAsActionScript1);
    m_classPath = ::InitCompilerCallbacks(*m_compiler, m_movie, m_options.classPath);
}

int CMovieBuilder::SceneNumberFor(const CTimeline* placing) const {
    // Frame numbers of scripts on a symbol's timeline are the symbol's own, never moved by a scene start.
    return placing && placing->m_kind == TimelineKind::Scene ? m_sceneNumber : 0;
}

int CMovieBuilder::CompileScript(CTimeline* timeline, CLayer* layer, CFrame* frame, CInstance* instance,
                                 int sceneNumber, SWFMovieData::ActionBytes& out) {
    auto messages = std::make_shared<CBuildMessages>();
    auto unit = std::make_unique<CScriptCompileUnit>();
    // Compiled from memory: nothing but the compiler would read a temporary file of the script.
    std::string text;
    unit->SetObjectPlace(m_movie, timeline, layer, frame, instance, text);
    if (unit->GetLocationKind() == 0)
        return 0;
    BinCode bin;
    int result;
    {
        CClassPathScope scope(m_classPath);
        result = m_compiler->BuildText(static_cast<_CODE_TYPE>(unit->GetLocationKind()), text.data(), text.size(), "",
                                       bin, *messages, sceneNumber, unit.get());
    }
    if (result != 0 && m_job) {
        messages->m_placeText = unit->GetLocationText();
        unit->m_movie = nullptr;
        messages->m_unit = std::move(unit);
        m_job->ReportCompilerMessages(result, std::move(messages));
    }
    out.Assign(bin.getBin(), static_cast<uint32_t>(bin.binSize()));
    return result;
}

void CMovieBuilder::CompileFrameScript(CFrame* frame, SWFMovieData::FrameRecord& record) {
    if (!frame || frame->m_script.empty())
        return;
    CompileScript(CurrentTimeline(), CurrentLayer(), frame, nullptr, SceneNumberFor(CurrentTimeline()),
                  record.actions);
}

void CMovieBuilder::CompileClipActions(CInstance* instance, SWFMovieData::ActionBytes& out) {
    if (!instance || instance->m_instanceScript->empty() || instance->m_refs.empty())
        return;
    // Whatever the instance shows, its handlers are a clip's while the unit is filled.
    int32_t& kind = instance->m_refs.front().m_kindIndex;
    const int32_t shown = kind;
    kind = ElementKind::MovieClip;
    try {
        CompileScript(CurrentTimeline(), CurrentLayer(), CurrentFrame(), instance, SceneNumberFor(CurrentTimeline()),
                      out);
    } catch (...) {
        kind = shown;
        throw;
    }
    kind = shown;
}

void CMovieBuilder::CompileButtonHandlers(CInstance* instance, SWFMovieData::ActionBytes& out) {
    if (!instance || instance->m_instanceScript->empty())
        return;
    // The handlers act on the timeline the button is placed on, which lies below the button's own; that
    // timeline, with the layer and frame that place the instance, is where a message of them leads.
    CTimeline* placing = CurrentTimeline();
    if (placing && placing->m_kind == TimelineKind::Button && m_timelines.size() >= 2)
        placing = m_timelines[m_timelines.size() - 2];
    CompileScript(placing, CurrentLayer(), CurrentFrame(), instance, SceneNumberFor(placing), out);
}

void CMovieBuilder::CompileInitScript(CTimeline* timeline, const std::string& script, SWFMovieData::ActionBytes& out) {
    if (!timeline)
        return;
    std::string text = script;
    if (timeline->m_kind == TimelineKind::MovieClip) {
        const CInstance* item = m_movie->FindLibraryItemOf(ElementKind::MovieClip, timeline->m_id);
        if (item && item->m_linkage->m_type == CLinkage::Export && !item->m_linkage->m_className.empty()) {
            // On a line of its own, so that a last line without ';' or ending in a comment keeps it.
            if (!text.empty() && text.back() != '\n')
                text += '\n';
            text += RegisterClassLine(item->m_linkage->m_identifier, item->m_linkage->m_className);
            // The class is defined before the clip that registers it: the player runs init actions in file
            // order, and the file lists exported sprites in symbol order.
            LoadClass(item->m_linkage->m_className);
            AddClassSprites();
        }
    }
    if (text.empty())
        return;
    text.swap(timeline->m_timelineScript);
    try {
        CompileScript(timeline, nullptr, nullptr, nullptr, 0, out);
    } catch (...) {
        text.swap(timeline->m_timelineScript);
        throw;
    }
    text.swap(timeline->m_timelineScript);
}

void CMovieBuilder::LoadClass(const std::string& className) {
    if (!className.empty())
        m_compiler->LoadClass(className.c_str());
}

int CMovieBuilder::AddClassSprites() {
    CClassPathScope scope(m_classPath);
    int added = 0;
    size_t index = 0;
    for (void* pos = m_compiler->GetFirstClassPosition(); pos; ++index) {
        SWFClassInf record;
        m_compiler->GetNextClass(record, pos);
        if (index < m_classRecordsDone)
            continue;
        ++m_classRecordsDone;
        ++added;
        if (record.status != SWFClassInf::STATUS_OK && m_job)
            m_job->ReportCompilerMessages(record.status, std::make_shared<CBuildMessages>(record.infs));
        if (record.status == SWFClassInf::STATUS_FAILED || !record.hasCode)
            continue;
        auto clip = std::make_unique<SWFMovieData::CMovieClip>();
        SWFMovieData::CMovieClip* raw = clip.get();
        raw->m_isSprite = true;
        const int id = AppendSymbol(std::move(clip));
        raw->m_name = ClassSpriteName(id);
        if (record.bin.binSize() > 0)
            raw->m_initAction.Assign(record.bin.getBin(), static_cast<uint32_t>(record.bin.binSize()));
        raw->m_exported = true;
        raw->m_exportName = kClassExportPrefix + record.className;
    }
    return added;
}

int CMovieBuilder::AddCompiledClasses() {
    return AddClassSprites();
}
