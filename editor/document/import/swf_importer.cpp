// The SWF import driver: the job, the parse, the order of the build steps and the counters left behind.
#include "editor/document/import/swf_importer.h"

#include "editor/document/document_strings.h"
#include "editor/document/import/select_folder.h"
#include "editor/document/path_utils.h"
#include "editor/document/progress_job_runner.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "platform/message_sink.h"
#include "swf/model/button.h"
#include "swf/model/font_record.h"
#include "swf/model/picture.h"
#include "swf/model/shape.h"
#include "swf/model/text_field.h"
#include "swf/sound/sound_impl.h"
#include "swf/swf_file_reader.h"
#include "swf/tags/font_tags.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <exception>

namespace {

void ShowPathMessage(std::string_view pattern, const std::string& path) {
    quarnel::ShowMessage(DocumentStrings::FormatText(pattern, path), quarnel::MessageKind::Error,
                         quarnel::MessageButtons::Ok);
}

// Most symbols export nothing: only those that do get a linkage record.
void ParseLinkage(CInstance& item, const std::string& exportName) {
    item.m_linkage.Edit().ParseFrom(exportName);
    item.m_linkage.DropWhen([](const CLinkage& linkage) { return linkage.StoresDefaults(); });
}

// The characters a movie clip or a button places: the clips and buttons among them are the symbols it
// contains.
std::vector<int32_t> PlacedCharacters(const SWFMovieData::CSymbol& symbol) {
    std::vector<int32_t> ids;
    if (symbol.GetKind() == SWFMovieData::kMovieClip) {
        for (const auto& layer : static_cast<const SWFMovieData::CMovieClip&>(symbol).m_layers)
            for (const auto& frame : layer->frames)
                for (const auto& placement : frame->placements)
                    if (placement)
                        ids.push_back(placement->symbolIndex);
    } else if (symbol.GetKind() == SWFMovieData::kButton) {
        for (const auto& record : static_cast<const SWFMovieData::CBtn&>(symbol).m_records)
            ids.push_back(record.characterId);
    }
    return ids;
}

// True when a movie clip or button of the list places itself, directly or through others, or when clips
// and buttons nest more than kMaxSymbolNesting deep: the editor's symbols could never be built, and
// drawing them would recurse without end or beyond the stack. A walk with its own stack, so that long
// chains cannot exhaust the thread's.
bool HasUnbuildableNesting(const std::vector<std::unique_ptr<SWFMovieData::CSymbol>>& symbols) {
    const auto container = [&](int32_t id) -> const SWFMovieData::CSymbol* {
        if (id < 1 || static_cast<size_t>(id) > symbols.size() || !symbols[static_cast<size_t>(id - 1)])
            return nullptr;
        const SWFMovieData::CSymbol* symbol = symbols[static_cast<size_t>(id - 1)].get();
        const int kind = symbol->GetKind();
        return kind == SWFMovieData::kMovieClip || kind == SWFMovieData::kButton ? symbol : nullptr;
    };
    enum : uint8_t { kUnseen, kOpen, kDone };
    std::vector<uint8_t> state(symbols.size() + 1, kUnseen);
    // For a symbol done: the longest chain of containers it starts, itself included.
    std::vector<size_t> height(symbols.size() + 1, 0);
    struct Step {
        int32_t id;
        std::vector<int32_t> placed;
        size_t next = 0;
        size_t deepest = 0; // the greatest height among the containers placed so far
    };
    for (int32_t root = 1; root <= static_cast<int32_t>(symbols.size()); ++root) {
        if (state[static_cast<size_t>(root)] != kUnseen || !container(root))
            continue;
        std::vector<Step> path;
        path.push_back({root, PlacedCharacters(*container(root))});
        state[static_cast<size_t>(root)] = kOpen;
        while (!path.empty()) {
            Step& top = path.back();
            if (top.next == top.placed.size()) {
                const size_t id = static_cast<size_t>(top.id);
                state[id] = kDone;
                height[id] = top.deepest + 1;
                if (height[id] > kMaxSymbolNesting)
                    return true;
                path.pop_back();
                if (!path.empty())
                    path.back().deepest = std::max(path.back().deepest, height[id]);
                continue;
            }
            const int32_t id = top.placed[top.next++];
            const SWFMovieData::CSymbol* inner = container(id);
            if (!inner)
                continue;
            if (state[static_cast<size_t>(id)] == kOpen)
                return true;
            if (state[static_cast<size_t>(id)] == kDone) {
                top.deepest = std::max(top.deepest, height[static_cast<size_t>(id)]);
            } else {
                state[static_cast<size_t>(id)] = kOpen;
                path.push_back({id, PlacedCharacters(*inner)});
            }
        }
    }
    return false;
}

// What stays of a shape symbol once its shape is built: the placements ask its kind, nothing more.
class CBuiltShape final : public SWFMovieData::CSymbol {
public:
    explicit CBuiltShape(uint16_t id) : CSymbol(SWFMovieData::kShape, nullptr) { m_id = id; }
    int32_t GetKind() const override { return SWFMovieData::kShape; }
};

// The import reads what the reader made of the tags, never the tags themselves: the tags each frame was
// read from and the shapes' definition tags go before the build, so that they do not stay beside the
// movie built from them. The file's bytes go too when no tag that points into them is left: in a movie of
// shapes alone. Clips, buttons, texts, fonts, sounds and pictures keep their tags, some of which are read
// again (a sound's stream head, a font's tables, a button's actions point into the bytes).
void ReleaseReadTags(SWFMovieData::CMovie& swf) {
    const auto dropFrameTags = [](SWFMovieData::CMovieClip& clip) {
        std::vector<std::unique_ptr<SWFMovieData::CFrameTagContext>>().swap(clip.m_frameTagContexts);
    };
    for (auto& scene : swf.m_scenes)
        dropFrameTags(*scene);
    // They point at frame records and placements, which the layers let go of as they are built; the import
    // reads none of them.
    std::vector<std::unique_ptr<SWFMovieData::CElementContext>>().swap(swf.m_elementContexts);
    std::vector<std::unique_ptr<SWFMovieData::CFrameContext>>().swap(swf.m_frameContexts);
    bool onlyShapes = true;
    for (auto& symbol : swf.m_property->m_symbols) {
        if (!symbol)
            continue;
        if (symbol->GetKind() == SWFMovieData::kShape) {
            symbol->SetDefinition(nullptr);
            continue;
        }
        onlyShapes = false;
        if (symbol->GetKind() == SWFMovieData::kMovieClip)
            dropFrameTags(static_cast<SWFMovieData::CMovieClip&>(*symbol));
    }
    if (onlyShapes && swf.m_supersededSymbols.empty() && swf.m_unknownTags.empty() && !swf.m_jpegTables &&
        !swf.m_abcTag && !swf.m_rawFile) {
        swf.m_fileBytes.reset();
        swf.m_fileLength = 0;
    }
}

} // namespace

// A library item of the movie for the character: item id and element id are the character id.
CInstance* CSwfImporter::AddLibraryItem(CMovieModel& movie, int32_t kindIndex, int32_t id) {
    auto item = std::make_unique<CInstance>();
    CInstance* raw = item.get();
    movie.AssignSymbolName(std::move(item));
    raw->m_instanceId = id;
    raw->m_refs.clear();
    raw->m_refs.emplace_back(kindIndex, id);
    raw->m_libraryName = ModelStrings::FormatPattern(ModelStrings::kSymbolPattern, id);
    return raw;
}

void SwfMovieDeleter::operator()(SWFMovieData::CMovie* movie) const {
    DeleteMovie(movie);
}

CSwfImporter::CSwfImporter(CMovieModel& movie, CProgressJob* job, std::string path)
    : m_movie(movie), m_path(std::move(path)), m_job(job) {}

CSwfImporter::~CSwfImporter() = default;

// ---- Progress ----

int CSwfImporter::JobPosition() const {
    return m_job ? m_job->GetPos() : 0;
}

int CSwfImporter::JobMinimum() const {
    return m_job ? m_job->GetMin() : 0;
}

int CSwfImporter::JobMaximum() const {
    return m_job ? m_job->GetMax() : 100;
}

void CSwfImporter::StepTo(int position) {
    if (m_job)
        m_job->StepTo(position);
}

void CSwfImporter::SetJobText(const std::string& text) {
    if (m_job)
        m_job->SetText(text);
}

void CSwfImporter::CheckCancel() {
    if (m_job)
        m_job->CancelIfRequested();
}

// ---- The parsed movie ----

int32_t CSwfImporter::SymbolCount() const {
    if (!m_swfMovie || !m_swfMovie->m_property)
        return 0;
    return static_cast<int32_t>(m_swfMovie->m_property->m_symbols.size());
}

SWFMovieData::CSymbol* CSwfImporter::SymbolAt(int32_t id) const {
    if (id < 1 || id > SymbolCount())
        return nullptr;
    return m_swfMovie->m_property->m_symbols[static_cast<size_t>(id - 1)].get();
}

// ---- Parse and build ----

int CSwfImporter::Parse() {
    SWFMovieData::CMovie* parsed = nullptr;
    int result = 0;
    try {
        // Every move stays a keyframe: a tween the editor computes again would move the object otherwise
        // than the file did.
        result = ParseSwfFile(&parsed, m_path.c_str(), m_job, 0, 1);
    } catch (...) {
        // The reader hands over its movie first thing, also when it leaves by an exception.
        m_swfMovie.reset(parsed);
        throw;
    }
    m_swfMovie.reset(parsed);
    if (result == 1 && (!m_swfMovie || !m_swfMovie->m_property)) {
        ShowPathMessage(SwfImportStrings::kNotAMovie, m_path);
        return 0;
    }
    switch (result) {
    case 1:
        return 1;
    case -2:
        if (m_swfMovie && !m_swfMovie->m_readProblem.empty())
            quarnel::ShowMessage(
                DocumentStrings::WithReason(
                    DocumentStrings::FormatText(SwfImportStrings::kNotAMovie, m_path),
                    DocumentStrings::FormatText(SwfImportStrings::kBeyondLimits, m_swfMovie->m_readProblem)),
                quarnel::MessageKind::Error, quarnel::MessageButtons::Ok);
        else
            ShowPathMessage(SwfImportStrings::kNotAMovie, m_path);
        return 0;
    case -1:
        ShowPathMessage(SwfImportStrings::kCannotRead, m_path);
        return 0;
    default:
        return 0;
    }
}

CMovieModel* CSwfImporter::Build() {
    if (!m_swfMovie || !m_swfMovie->m_property)
        return nullptr;
    const SWFMovieData::CMovieProperty& property = *m_swfMovie->m_property;
    // A clip or button that places itself is no movie a player could show, nor one the editor could keep;
    // nor is one nested deeper than the editor builds.
    if (HasUnbuildableNesting(property.m_symbols)) {
        ShowPathMessage(SwfImportStrings::kNotAMovie, m_path);
        return nullptr;
    }
    // Told before anything is made: the ids the symbols and shapes will take, as far as the shapes' styles
    // tell them.
    if (!WithinIdLimit(SymbolCount() + CountShapeElements()))
        return nullptr;

    m_movie.m_actionScriptVersion = property.m_actionScriptVersion;
    // The editor publishes SWF 6 and 7 only.
    m_movie.m_swfVersion = (property.m_version == 6 || property.m_version == 7) ? property.m_version : 7;
    m_movie.m_compress = property.m_compress;
    m_movie.m_frameRate = property.m_frameRate;
    m_movie.m_background = static_cast<int32_t>(property.m_background);
    m_movie.m_stageWidth = property.m_width / 20;
    m_movie.m_stageHeight = property.m_height / 20;

    // SWF (0, 0) lies where the builder will put it back: the frame's top-left corner on the scene's stage
    // corner (whole pixels, so that an odd stage size does not move the content by half a pixel).
    const CPoint2D corner =
        m_movie.m_scenes.empty() ? CentredStageCorner(m_movie) : StageCorner(*m_movie.m_scenes.front(), m_movie);
    m_originX = corner.x - property.m_xOrigin * 0.05;
    m_originY = corner.y - property.m_yOrigin * 0.05;

    ReleaseReadTags(*m_swfMovie);
    CountPlacements();

    m_elementCount = SymbolCount();
    m_extraCount = 0;
    m_movie.m_timelineIdCounter = m_elementCount + 1;

    BuildLibrary();
    // A shape's style sections may make more elements than its styles alone tell.
    if (!WithinIdLimit(m_elementCount))
        return nullptr;
    BuildScenes();

    // A text's box starts at (0, 0); its instances were moved by the box's offset when placed.
    for (auto& text : m_movie.m_texts) {
        if (text->m_left != 0 || text->m_top != 0) {
            text->m_right -= text->m_left;
            text->m_left = 0;
            text->m_bottom -= text->m_top;
            text->m_top = 0;
        }
    }

    // The sound elements take over the parsed sound objects.
    for (int32_t id : m_soundIds) {
        auto& slot = m_swfMovie->m_property->m_symbols[static_cast<size_t>(id - 1)];
        auto* sound = dynamic_cast<CSoundImpl*>(slot.get());
        CSoundElement* element = m_movie.FindSound(id);
        if (sound && element) {
            slot.release();
            element->SetSoundInstance(sound);
        }
    }
    m_soundIds.clear();

    if (!m_movie.m_scenes.empty()) {
        m_movie.m_scenes.front()->m_actionTarget = 0;
        m_movie.SetCurrentTimelineRef(m_movie.m_scenes.front().get());
    }
    m_movie.m_timelineIdCounter = m_elementCount + 1;
    m_movie.m_symbolCounter = m_elementCount;
    m_movie.m_shapeIdCounter = m_elementCount;
    m_movie.m_objectIdCounter += static_cast<uint32_t>(m_elementCount);
    m_movie.m_imageIdCounter = m_elementCount;
    m_movie.m_soundIdCounter = m_elementCount;
    return &m_movie;
}

void CSwfImporter::CountPlacements() {
    m_placements.assign(size_t(SymbolCount()) + 1, 0);
    const auto count = [&](int32_t id, bool alone) {
        if (id >= 1 && id <= SymbolCount())
            m_placements[size_t(id)] = alone && m_placements[size_t(id)] == 0 ? 1 : 2;
    };
    const auto timeline = [&](const SWFMovieData::CMovieClip& clip) {
        for (const auto& layer : clip.m_layers)
            for (const auto& frame : layer->frames)
                for (const auto& placement : frame->placements)
                    if (placement)
                        count(placement->symbolIndex, placement->instanceName.empty());
    };
    for (const auto& scene : m_swfMovie->m_scenes)
        timeline(*scene);
    for (int32_t id = 1; id <= SymbolCount(); ++id) {
        const SWFMovieData::CSymbol* symbol = SymbolAt(id);
        if (!symbol)
            continue;
        if (symbol->GetKind() == SWFMovieData::kMovieClip)
            timeline(static_cast<const SWFMovieData::CMovieClip&>(*symbol));
        else if (symbol->GetKind() == SWFMovieData::kButton)
            for (const auto& record : static_cast<const SWFMovieData::CBtn&>(*symbol).m_records)
                count(record.characterId, false);
        // An exported shape is a library item scripts attach.
        if (!symbol->m_exportName.empty())
            count(id, false);
    }
}

int32_t CSwfImporter::CountShapeElements() const {
    int64_t count = 0;
    for (int32_t id = 1; id <= SymbolCount(); ++id) {
        const SWFMovieData::CSymbol* symbol = SymbolAt(id);
        if (!symbol || symbol->GetKind() != SWFMovieData::kShape)
            continue;
        // One element for each fill and each line the shape's edges use.
        const auto& shape = static_cast<const SWFMovieData::CShape&>(*symbol);
        std::vector<bool> fills(shape.m_fillStyles.size() + 1), lines(shape.m_lineStyles.size() + 1);
        for (const SWFMovieData::StyleSetRecord& set : shape.m_styleSets) {
            if (set.fillStyle0 != set.fillStyle1) {
                fills[std::min<size_t>(set.fillStyle0, fills.size() - 1)] = true;
                fills[std::min<size_t>(set.fillStyle1, fills.size() - 1)] = true;
            }
            lines[std::min<size_t>(set.lineStyle, lines.size() - 1)] = true;
        }
        count += std::count(fills.begin() + 1, fills.end(), true) + std::count(lines.begin() + 1, lines.end(), true);
    }
    return int32_t(std::min<int64_t>(count, INT32_MAX));
}

bool CSwfImporter::WithinIdLimit(int64_t ids) const {
    // The scene takes the next id, and the symbol the editor merges the scenes into the one after it.
    if (m_idLimit <= 0 || ids + 2 < m_idLimit)
        return true;
    char text[512];
    std::snprintf(text, sizeof text, std::string(SwfImportStrings::kTooManySymbols).c_str(), m_path.c_str(),
                  int(std::min<int64_t>(ids, INT32_MAX)), int(m_idLimit - 2));
    quarnel::ShowMessage(text, quarnel::MessageKind::Error, quarnel::MessageButtons::Ok);
    return false;
}

void CSwfImporter::BuildLibrary() {
    const int symbolCount = SymbolCount();
    const int half = (JobMaximum() - JobPosition()) / 2;
    const int share = static_cast<int>(half * 0.5 / std::max(symbolCount, 1));

    std::vector<int32_t> later; // movie clips and buttons, built once everything they place exists
    for (int32_t id = 1; id <= symbolCount; ++id) {
        CheckCancel();
        SWFMovieData::CSymbol* symbol = SymbolAt(id);
        if (!symbol)
            continue;
        switch (symbol->GetKind()) {
        case SWFMovieData::kShape:
            BuildShapeSymbol(static_cast<const SWFMovieData::CShape&>(*symbol), id, share);
            // Only a parsed shape's kind is asked again (by the placements): the shape goes, so that the
            // parsed movie does not hold every shape beside the movie built from it.
            m_swfMovie->m_property->m_symbols[static_cast<size_t>(id - 1)] =
                std::make_unique<CBuiltShape>(symbol->m_id);
            break;
        case SWFMovieData::kMovieClip:
        case SWFMovieData::kButton:
            later.push_back(id);
            break;
        case SWFMovieData::kTextField:
            AddLibraryItem(m_movie, ElementKind::Text, id);
            BuildText(static_cast<const SWFMovieData::CTextField&>(*symbol), id, half);
            break;
        case SWFMovieData::kSound:
            BuildSound(static_cast<SWFMovieData::CSound&>(*symbol), id, share);
            break;
        case SWFMovieData::kPicture:
            BuildImage(static_cast<const SWFMovieData::CPicture&>(*symbol), id, share);
            break;
        case SWFMovieData::kFontRecord:
            KeepFont(static_cast<const SWFMovieData::FontRecord&>(*symbol));
            break;
        default:
            break; // video and morph shapes are not kept
        }
    }

    const int share2 = static_cast<int>(half * 0.5 / std::max(static_cast<int>(later.size()), 1));
    for (int32_t id : later) {
        CheckCancel();
        SWFMovieData::CSymbol* symbol = SymbolAt(id);
        if (symbol->GetKind() == SWFMovieData::kMovieClip) {
            if (IsClassClip(symbol))
                continue;
            auto& clip = static_cast<SWFMovieData::CMovieClip&>(*symbol);
            CInstance* item = AddLibraryItem(m_movie, ElementKind::MovieClip, id);
            CTimeline* timeline = BuildMovieClip(clip, id, share2);
            ParseLinkage(*item, clip.m_exportName);
            if (timeline)
                ApplyClassRegistration(*item, *timeline);
        } else {
            const auto& button = static_cast<const SWFMovieData::CBtn&>(*symbol);
            CInstance* item = AddLibraryItem(m_movie, ElementKind::Button, id);
            BuildButton(button, id, share2);
            ParseLinkage(*item, button.m_exportName);
        }
    }
}

// A font whose tag carries its layout is kept as the file gave it: the edit texts that use it measure and
// draw their characters with its outlines and advances, which an installed font of that name would not
// match. Fonts without layout (only static texts use them) are made from the installed fonts again.
void CSwfImporter::KeepFont(const SWFMovieData::FontRecord& font) {
    const auto* tag = dynamic_cast<const CFontTagBase*>(font.GetDefinition());
    if (!tag || tag->IsDefineFont() || !(tag->m_flags & CFontTagBase::kHasLayout) || tag->GetLength() < 2 ||
        m_movie.FindEmbeddedFont(font.m_fontName, font.m_style))
        return;
    auto kept = std::make_unique<CEmbeddedFont>();
    kept->m_name = font.m_fontName;
    kept->m_style = font.m_style;
    kept->SetBody(uint16_t(tag->GetCode()), std::vector<uint8_t>(tag->GetBody() + 2, tag->GetBody() + tag->GetLength()));
    m_movie.m_embeddedFonts.push_back(std::move(kept));
}

// ---- The job ----

void SwfImportWorker(CSwfImportJob& job) {
    try {
        job.m_importer = std::make_unique<CSwfImporter>(job.m_movie, &job, job.m_path);
        job.m_importer->SetIdLimit(job.m_idLimit);
        if (job.m_importer->Parse() == 1 && job.m_importer->Build())
            job.Finish();
        else
            job.PostCancelled();
    } catch (const CWorkCancel&) {
        // The cancel check has told the dialog.
    } catch (const std::bad_alloc&) {
        job.m_importer.reset(); // what was made so far goes before the message
        ShowPathMessage(SwfImportStrings::kOutOfMemory, job.m_path);
        job.PostCancelled();
    } catch (const std::exception&) {
        // A file the reader cannot cope with (memory for a declared size, a damaged body) is no movie
        // for the user either.
        ShowPathMessage(SwfImportStrings::kNotAMovie, job.m_path);
        job.PostCancelled();
    }
}

std::optional<std::string> AskFolderPrompt(const std::string& baseFolder) {
    IFolderPrompt* prompt = GetFolderPrompt();
    if (!prompt)
        return std::nullopt;
    return prompt->SelectFolder(baseFolder);
}

int ImportSwfToDocument(CMovieModel& movie, const std::string& path, const ClassFolderChoice& classFolder,
                        const ProgressJobRunner& runDialog, int* unsavedClasses, int32_t idLimit) {
    CSwfImportJob job(0, 2000, movie, path);
    job.m_idLimit = idLimit;
    const bool ok = runDialog(SwfImportStrings::kTitleId, job,
                              [](CProgressJob& j) { SwfImportWorker(static_cast<CSwfImportJob&>(j)); });
    if (!ok || !job.m_importer)
        return 0;
    CSwfImporter& importer = *job.m_importer;
    if (!importer.HasClassClips())
        return 1;
    std::optional<std::string> folder = classFolder ? classFolder(GetParentDirectory(path)) : std::nullopt;
    if (!folder)
        return 0;
    importer.SetClassFolder(*folder);
    importer.SaveClassFiles();
    if (unsavedClasses)
        *unsavedClasses = importer.UnsavedClassFiles();
    // Without its class files the movie would not build again: the import has not succeeded.
    return importer.UnsavedClassFiles() == 0 ? 1 : 0;
}

int ImportSwfToDocument(CMovieModel& movie, const std::string& path, const ProgressJobRunner& runDialog) {
    return ImportSwfToDocument(movie, path, AskFolderPrompt, runDialog, nullptr, kSceneLimit);
}

int ImportSwfToDocument(CMovieModel& movie, const std::string& path) {
    return ImportSwfToDocument(movie, path, AskFolderPrompt, RunProgressJob);
}
