/*
 * Turns the editor's movie model into a SWF-side movie tree and has it written to a file. A build
 * starts a fresh m_result, gives it a property with the movie-wide settings, and then descends
 * through timelines, layers, frames and instances. Symbols are made when an instance first needs
 * them and join the property's list, so the property must be in place before any timeline is
 * built; m_symbolTable remembers which model element became which symbol. WriteSwf comes last and
 * works on whatever the latest build left in m_result. Progress is handed down as a budget that
 * each level splits among its children.
 */
#include "editor/document/builder/movie_builder.h"

#include "compiler/swf_compiler.h"
#include "editor/document/builder/build_job.h"
#include "editor/document/swf_mapping/instance_mapping.h"
#include "editor/document/swf_mapping/text_mapping.h"
#include "model/fonts/font_objects.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "platform/progress_job.h"
#include "platform/text.h"
#include "swf/model/font_record.h"
#include "swf/swf_file_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <sstream>

namespace {

constexpr char kSceneDone[] = "Create Scene i completely";
constexpr char kLayerDone[] = "Create Layer i Completely";
constexpr char kFrameDone[] = "Create Frame i Completely";
constexpr char kElementDone[] = "Create Element Completely";
// Filled in by BuildFrame with the element's number, counted from 1.
constexpr char kElementNDone[] = "Create Element%d Completely;";

constexpr double kPreviewOriginX = 1800.0;
constexpr double kPreviewOriginY = 1850.0;

// Share i (from 0) of total split over count items: rounded up for the first total % count items and
// rounded down after them, so that the shares add up to the total.
int ShareOf(int total, int count, int i) {
    if (count <= 0)
        return 0;
    const int quotient = total / count;
    // A total of 10 over 4 items has quotient 2 and remainder 2, which gives 3, 3, 2, 2. With
    // fewer units than items, such as 2 over 5, the shares are 1, 1, 0, 0, 0.
    return i < total % count ? quotient + 1 : quotient;
}

bool IsMaskRecord(const SWFMovieData::LayerRecord& record) {
    using SWFMovieData::LayerRecord;
    return (record.flags & LayerRecord::kMaskGroup) && (record.flags & LayerRecord::kMask);
}

// A masked layer has the group bit without the mask bit; the mask itself has both. LayerFlags sets
// the bits in just this way, and InsertLayerRecord relies on the difference.
bool IsMaskedRecord(const SWFMovieData::LayerRecord& record) {
    using SWFMovieData::LayerRecord;
    return (record.flags & LayerRecord::kMaskGroup) && !(record.flags & LayerRecord::kMask);
}

int32_t LayerFlags(LayerKind kind) {
    using SWFMovieData::LayerRecord;
    switch (kind) {
    case LayerKind::Mask:
        return LayerRecord::kNormal | LayerRecord::kMaskGroup | LayerRecord::kMask;
    case LayerKind::Masked:
        return LayerRecord::kNormal | LayerRecord::kMaskGroup;
    // Guide, folder and effect layers don't reach this case from BuildLayer, which turns them away
    // before it asks for flags.
    default:
        return LayerRecord::kNormal;
    }
}

// One object on two records of a layer: the same instance, or copies that keyframes, spans and tweens link
// through their source ids.
bool SameObject(const CInstance& a, const CInstance& b) {
    // Instance 9 with source 7 matches instance 7, and it matches instance 11 that also has source
    // 7. The last test leaves out source 0, or two instances without a source would count as one
    // object.
    return a.m_instanceId == b.m_instanceId || a.m_sourceInstanceId == b.m_instanceId ||
           b.m_sourceInstanceId == a.m_instanceId ||
           (a.m_sourceInstanceId != 0 && a.m_sourceInstanceId == b.m_sourceInstanceId);
}

// The frame of the layer before this one that gives a record (a keyframe or a tweened frame); null when
// none does.
std::unique_ptr<SWFMovieData::CMovieProperty> PropertyOf(const CMovieModel& movie) {
    // A rate the file cannot hold (no number at all, say) would be written as another one.
    if (!(movie.m_frameRate >= 0 && movie.m_frameRate <= kMaxSwfFrameRate)) {
        // NaN fails both comparisons, so the negated condition brings it here along with rates
        // below 0 or above the maximum.
        std::ostringstream message;
        message << "the frame rate of " << movie.m_frameRate << " fps is beyond what a SWF file holds (0 to "
                << kMaxSwfFrameRate << " fps)";
        throw ProjectRangeError(message.str());
    }
    // Sets only what a full build and a preview have in common; the callers add version,
    // background and size.
    auto property = std::make_unique<SWFMovieData::CMovieProperty>();
    property->m_compress = uint8_t(movie.m_compress);
    property->m_actionScriptVersion = uint8_t(movie.m_actionScriptVersion);
    property->m_frameRate = movie.m_frameRate;
    property->m_jpegQuality = movie.m_jpegQuality;
    return property;
}

} // namespace

CMovieBuilder::CMovieBuilder(CMovieModel* movie, CProgressJob* progress, MovieBuildOptions options)
    : m_movie(movie), m_job(progress), m_options(std::move(options)) {
    CreateCompiler();
}

CMovieBuilder::~CMovieBuilder() = default;

// Without a job the position is 0, so callers can do their progress arithmetic without testing for
// one.
int CMovieBuilder::JobPosition() const {
    return m_job ? m_job->GetPos() : 0;
}

void CMovieBuilder::SetStatus(int position, const std::string& text) {
    if (m_job)
        m_job->SetStatus(position, text);
}

void CMovieBuilder::Step(int position) {
    if (m_job)
        m_job->Step(position, true);
}

// BuildInstance calls this before anything else, which lets a cancel request take effect between
// two objects of a frame.
void CMovieBuilder::CheckCancel() {
    if (m_job)
        m_job->CancelIfRequested();
}

SWFMovieData::CMovie* CMovieBuilder::BuildMovie() {
    // Drops the tree of an earlier build, so a pointer returned before is no longer valid. If a
    // range check below throws, m_result stays without a property and WriteSwf answers -1.
    m_result = std::make_unique<SWFMovieData::CMovie>();
    auto property = PropertyOf(*m_movie);
    // Only versions 6 and 7 are kept; a movie set to 5 or 8, for example, is written as 7.
    property->m_version = uint8_t(m_movie->m_swfVersion == 6 || m_movie->m_swfVersion == 7 ? m_movie->m_swfVersion : 7);
    property->m_background = uint32_t(m_movie->m_background);
    property->m_width = ToSwfTwipsWithin(m_movie->m_stageWidth, 0, kMaxSwfTwips, "the stage width");
    property->m_height = ToSwfTwipsWithin(m_movie->m_stageHeight, 0, kMaxSwfTwips, "the stage height");
    m_result->m_property = std::move(property);

    // Building uses half of the job's range, as the same job goes on to BuildSWF for the writing.
    // A range of 0 to 100 gives 50, which three scenes share as 17, 17 and 16.
    const int budget = m_job ? (m_job->GetMax() - m_job->GetMin()) / 2 : 50;
    const int sceneCount = int(m_movie->m_scenes.size());
    m_sceneNumber = 1;
    for (int i = 0; i < sceneCount; ++i) {
        m_result->m_scenes.push_back(BuildTimeline(m_movie->m_scenes[size_t(i)].get(), ShareOf(budget, sceneCount, i)));
        SetStatus(JobPosition(), kSceneDone);
        ++m_sceneNumber;
    }
    // The order counts: exported items follow the scenes so that FindSymbol can skip those already
    // built by being placed, and the character count waits until the symbol list is complete.
    BuildExportedItems();
    AddCompiledClasses();
    CheckCharacterCount();
    return m_result.get();
}

// Every symbol built is written under an id of its own, and so is every font a text names that the writer
// makes; SWF ids are 16-bit.
void CMovieBuilder::CheckCharacterCount() const {
    constexpr size_t kMaxCharacters = 0xFFFF;
    const auto& symbols = m_result->m_property->m_symbols;
    size_t count = 0;
    std::set<std::pair<std::string, uint8_t>> fonts;
    const auto font = [&](const std::string& name, uint8_t style) {
        // Emplace reports true only for a pair not yet in the set, so a font used by many texts
        // counts once per style, whatever the case its name is written in.
        count += fonts.emplace(quarnel::FoldCase(name), style).second ? 1 : 0;
    };
    // Fonts that are symbols already go into the set uncounted, because the next loop counts them
    // as symbols. This needs a pass of its own: a text standing before its font record would
    // otherwise add that font a second time.
    for (const auto& symbol : symbols)
        if (symbol && symbol->GetKind() == SWFMovieData::kFontRecord) {
            const auto& record = static_cast<const SWFMovieData::FontRecord&>(*symbol);
            fonts.emplace(quarnel::FoldCase(record.m_fontName), record.m_style);
        }
    for (const auto& symbol : symbols) {
        if (!symbol)
            continue;
        ++count;
        if (symbol->GetKind() != SWFMovieData::kTextField)
            continue;
        const auto& field = static_cast<const SWFMovieData::CTextField&>(*symbol);
        // The field's own font matters only for fields that are not static; fonts named by HTML or
        // by paragraph runs are looked at for every kind.
        if (field.m_textKind != SWFMovieData::CTextField::kStatic)
            font(field.m_fontName, field.m_fontStyle);
        for (const auto& use : field.m_htmlFonts)
            font(use.fontName, use.style);
        for (const auto& paragraph : field.m_paragraphs)
            for (const auto& run : paragraph.runs)
                font(run.fontName, run.style);
    }
    // A count of 65535 still passes; 65536 throws.
    if (count <= kMaxCharacters)
        return;
    char text[160];
    std::snprintf(text, sizeof text, std::string(BuildJobStrings::kTooManyCharacters).c_str(), int(count));
    throw CBuildError(text);
}

SWFMovieData::CMovie* CMovieBuilder::BuildPreview(CInstance* instance, double width, double height) {
    m_result = std::make_unique<SWFMovieData::CMovie>();
    auto property = PropertyOf(*m_movie);
    property->m_version = uint8_t(m_movie->m_swfVersion);
    property->m_background = 0xFFFFFF;
    property->m_width = ToSwfTwipsWithin(width, 0, kMaxSwfTwips, "the preview's width");
    property->m_height = ToSwfTwipsWithin(height, 0, kMaxSwfTwips, "the preview's height");
    m_result->m_property = std::move(property);

    // Wraps the instance in a scene of one layer and one frame, so that the preview goes through
    // the same BuildTimeline path as a real scene.
    auto scene = std::make_unique<CTimeline>();
    scene->m_kind = TimelineKind::Scene;
    scene->m_name = "Scene 1";
    scene->m_viewSet = true;
    scene->m_originX = kPreviewOriginX;
    scene->m_originY = kPreviewOriginY;
    auto layer = std::make_unique<CLayer>();
    auto frame = std::make_unique<CFrame>();
    frame->m_frameNumber = 1;
    frame->m_keyWord = 1;
    // Taken before the moves below; they pass on ownership but leave the frame at its address.
    CFrame* first = frame.get();
    layer->m_frames.push_back(std::move(frame));
    scene->InsertLayerAt(0, std::move(layer));
    // The frame only lends the instance its place; the caller keeps it, even when the build is cancelled.
    first->m_instances.emplace_back(instance);
    // Must be declared after scene: locals are destroyed in reverse order, so the instance is
    // released before the scene deletes its frames, on a normal return as well as on an exception.
    struct Lend {
        CFrame* frame;
        ~Lend() { frame->m_instances.front().release(); }
    } lend{first};
    const int step = m_job ? (m_job->GetMax() - m_job->GetMin()) / 2 : 50;
    m_result->m_scenes.push_back(BuildTimeline(scene.get(), step));
    SetStatus(JobPosition(), kSceneDone);
    return m_result.get();
}

// Returns -1 when no build has run or the last one stopped before its property was set, otherwise
// the result of BuildSWF. As writing uses up the tree, another file needs another build.
int CMovieBuilder::WriteSwf(const std::string& path) {
    if (!m_result || !m_result->m_property)
        return -1;
    if (m_job)
        m_job->SetFontList(GetSystemFontList());
    // Built for this one file: the writer frees what it has written as it goes.
    m_result->m_writtenOnce = true;
    return BuildSWF(m_result.get(), path.c_str(), m_job, 0);
}

// Yields the point that placements are measured from. It depends on the timeline current at the
// call; with none, both coordinates are kSymbolRegistration.
void CMovieBuilder::CurrentOrigin(double& x, double& y) const {
    const CTimeline* timeline = CurrentTimeline();
    const CPoint2D corner =
        timeline ? StageCorner(*timeline, *m_movie) : CPoint2D(kSymbolRegistration, kSymbolRegistration);
    x = corner.x;
    y = corner.y;
}

MatrixRecord CMovieBuilder::InstanceMatrix(const CInstance& instance, double originX, double originY) {
    return ToSwfMatrix(instance, originX, originY);
}

std::optional<ColorTransformRecord> CMovieBuilder::InstanceColorTransform(const CInstance& instance) {
    return ToSwfColorTransform(instance);
}

// Needs m_result and its property, so it can't be called before a build has set them. The index
// returned is what placements refer to.
int CMovieBuilder::AppendSymbol(std::unique_ptr<SWFMovieData::CSymbol> symbol) {
    return int(m_result->m_property->AddSymbol(std::move(symbol)));
}

namespace {

int64_t SymbolKey(int32_t kind, int32_t modelId) {
    // The kind fills the upper 32 bits and the id the lower ones: kind 2 with id 5 gives
    // 0x200000005. Going through uint32_t keeps a negative id from spreading its sign into the
    // kind.
    return int64_t(uint64_t(uint32_t(kind)) << 32 | uint32_t(modelId));
}

} // namespace

// Returns 0 for an element not yet built, which lets callers use the result as a condition;
// BuildFrame likewise treats index 0 as no character.
int CMovieBuilder::FindSymbol(int32_t kind, int32_t modelId) const {
    auto it = m_symbolTable.find(SymbolKey(kind, modelId));
    return it == m_symbolTable.end() ? 0 : it->second;
}

void CMovieBuilder::RecordSymbol(int32_t kind, int32_t modelId, int swfId) {
    // Emplace leaves an existing entry alone, so the first symbol recorded for an element stays
    // the one found.
    m_symbolTable.emplace(SymbolKey(kind, modelId), swfId);
}

void CMovieBuilder::InsertLayerRecord(std::vector<std::unique_ptr<SWFMovieData::LayerRecord>>& layers,
                                      std::unique_ptr<SWFMovieData::LayerRecord> record) {
    // Records go in at the front, which reverses the model's order, except that masked ones go
    // right behind a mask at the front. The layers A, mask M, masked X and masked Y grow as A,
    // then M A, then M X A, then M Y X A. The mask thus stays ahead of its layers until another
    // record takes the front.
    if (IsMaskedRecord(*record) && !layers.empty() && IsMaskRecord(*layers.front()))
        layers.insert(layers.begin() + 1, std::move(record));
    else
        layers.insert(layers.begin(), std::move(record));
}

std::unique_ptr<SWFMovieData::CMovieClip> CMovieBuilder::BuildTimeline(CTimeline* scene, int step) {
    // Pushed for as long as the layers are built, because placements take their origin from the
    // current timeline.
    m_timelines.push_back(scene);
    auto clip = std::make_unique<SWFMovieData::CMovieClip>();
    clip->m_isSprite = false;
    clip->m_name = scene->m_name;
    const int layerCount = int(scene->m_layers.size());
    for (int i = 0; i < layerCount; ++i) {
        if (auto record = BuildLayer(scene->m_layers[size_t(i)].get(), ShareOf(step, layerCount, i), nullptr))
            InsertLayerRecord(clip->m_layers, std::move(record));
        SetStatus(JobPosition(), kLayerDone);
    }
    m_timelines.pop_back();
    return clip;
}

std::unique_ptr<SWFMovieData::LayerRecord> CMovieBuilder::BuildLayer(CLayer* layer, int step, CSymbolBundle* bundle) {
    // These returns come before the push on m_layers, so a layer that gives no record leaves the
    // stack as it was.
    if (layer->m_kind == LayerKind::Guide || layer->m_kind == LayerKind::Folder || layer->m_kind == LayerKind::Effect ||
        layer->IsExcluded())
        return nullptr;
    if (layer->m_frames.empty())
        return nullptr;
    m_layers.push_back(layer);
    auto record = std::make_unique<SWFMovieData::LayerRecord>();
    record->flags = LayerFlags(layer->m_kind);
    record->frameCount = layer->GetFrameCount();
    record->name = layer->m_name;
    record->depth = layer->m_swfDepth;
    const int frameCount = layer->GetFrameCount();
    // One record a keyframe or tween mark, held until the movie is written: room for just those.
    size_t records = 0;
    for (int i = 0; i < frameCount; ++i) {
        const CFrame& frame = *layer->m_frames[size_t(i)];
        records += frame.IsKeyframe() || frame.m_tweenMark ? 1 : 0;
    }
    record->frames.reserve(records);
    // The last frame before the current one that made a record; kept as the loop goes, so that a long layer
    // costs no search per frame.
    const CFrame* lastRecordFrame = nullptr;
    for (int i = 0; i < frameCount; ++i) {
        CFrame* current = layer->m_frames[size_t(i)].get();
        if (auto frame = BuildFrame(current, lastRecordFrame, ShareOf(step, frameCount, i), bundle))
            record->frames.push_back(std::move(frame));
        // Updated only after BuildFrame, which must see the earlier frame. With keyframes at 1 and
        // 5 and plain frames between, frame 5 is compared with frame 1. The condition has to match
        // the one by which BuildFrame makes a record, and the one that counts records above.
        if (current->IsKeyframe() || current->m_tweenMark)
            lastRecordFrame = current;
        SetStatus(JobPosition(), kFrameDone);
    }
    m_layers.pop_back();
    return record;
}

std::unique_ptr<SWFMovieData::FrameRecord> CMovieBuilder::BuildFrame(CFrame* frame, const CFrame* before, int step,
                                                                   CSymbolBundle* bundle) {
    m_frames.push_back(frame);
    // A frame that merely holds the one before it makes no record but still uses up its share of
    // the progress.
    if (!frame->IsKeyframe() && !frame->m_tweenMark) {
        Step(JobPosition() + step);
        m_frames.pop_back();
        return nullptr;
    }
    auto record = std::make_unique<SWFMovieData::FrameRecord>();
    // A frame that is a keyframe and also carries a tween mark is recorded as a keyframe.
    record->tweenKind =
        frame->IsKeyframe() ? SWFMovieData::FrameRecord::kKeyframe : SWFMovieData::FrameRecord::kMotionTween;
    record->startFrame = frame->m_frameNumber;
    if (!frame->m_script.empty()) {
        CompileFrameScript(frame, *record);
        record->actionsLast = CurrentLayer() && CurrentLayer()->m_scriptsLast;
    }
    if (frame->IsKeyframe())
        record->label = frame->m_label;
    // A sound id with no sound behind it in the movie leaves the record without sound.
    if (frame->m_sound.m_soundId > 0 && m_movie->FindSound(frame->m_sound.m_soundId))
        record->sound = BuildFrameSoundInfo(frame->m_sound);
    const int count = frame->CountInstances();
    if (count == 0) {
        SetStatus(JobPosition() + step, kElementDone);
    } else {
        record->placements.reserve(size_t(count));
        for (int i = 0; i < count; ++i) {
            // An instance whose element is missing (or of a kind the SWF side has no character for) is
            // left out: the writer refuses a placement without character.
            auto placement = BuildInstance(frame->m_instances[size_t(i)].get(), bundle);
            if (placement->symbolIndex > 0)
                record->placements.push_back(std::move(placement));
            char text[64];
            std::snprintf(text, sizeof text, kElementNDone, i + 1);
            SetStatus(JobPosition() + ShareOf(step, count, i), text);
        }
        // The frame lists its instances top first; the record bottom first.
        std::reverse(record->placements.begin(), record->placements.end());
    }
    // A keyframe object that is not the one the record before showed at its place (a new instance of the
    // same element) starts afresh: the writer would otherwise move the old one on.
    if (before && frame->IsKeyframe()) {
        const size_t shown = frame->m_instances.size(), shownBefore = before->m_instances.size();
        for (size_t l = 0; l < record->placements.size() && l < shown && l < shownBefore; ++l) {
            // Both lists are top first, so l counts up from the bottom. With three instances now
            // and two before, l = 0 compares now's index 2 with then's index 1, and l = 1 compares
            // index 1 with index 0; the topmost has no counterpart.
            const CInstance& now = *frame->m_instances[shown - 1 - l];
            const CInstance& then = *before->m_instances[shownBefore - 1 - l];
            // Set only when the element is the same but the object is not, say instance 15 of a
            // clip where unrelated instance 12 of that clip stood.
            record->placements[l]->placedAnew = now.IsSameElement(then) && !SameObject(now, then);
        }
    }
    m_frames.pop_back();
    return record;
}

std::unique_ptr<SWFMovieData::PlaceRecord> CMovieBuilder::BuildInstance(CInstance* instance, CSymbolBundle* bundle) {
    CheckCancel();
    auto record = std::make_unique<SWFMovieData::PlaceRecord>();
    // Effects get the first try. When BuildEffectInstance returns true the record is complete; on
    // false the instance is built below as an ordinary one.
    if (!instance->m_effects.empty() && BuildEffectInstance(*record, instance))
        return record;

    const bool hasScript = !instance->m_instanceScript->empty();
    const int32_t id = instance->FirstElementId();
    int character = 0;
    bool name = true;
    bool clipActions = false;
    switch (instance->FirstKind()) {
    case ElementKind::Shape:
        // A bare shape character can't hold a name or clip actions, so either one calls for a
        // sprite around it. Without them the shape is placed directly and no name is written.
        if (!instance->InstanceName().empty() || hasScript) {
            character = BuildWrapperSpriteFor(*instance);
            clipActions = true;
        } else {
            character = SymbolIdForShape(id, true, bundle);
            name = false;
        }
        break;
    case ElementKind::Group:
        character = SymbolIdForGroup(id, true);
        clipActions = true;
        break;
    case ElementKind::Button:
        character = SymbolIdForButton(instance, true);
        // Clip actions belong to sprites, so clipActions stays false here; the button gets the
        // whole instance rather than just its element id.
        break;
    case ElementKind::MovieClip:
        character = SymbolIdForMovieClip(id, true, bundle);
        clipActions = true;
        break;
    case ElementKind::Text:
        // Only a script calls for the wrapper: a text's instance name goes on the placement either
        // way.
        if (hasScript) {
            character = BuildWrapperSpriteFor(*instance);
            clipActions = true;
        } else {
            character = SymbolIdForText(id, true);
        }
        break;
    case ElementKind::Graphic:
        if (hasScript) {
            character = BuildWrapperSpriteFor(*instance);
            clipActions = true;
        } else {
            character = SymbolIdForGraphic(id, true, bundle);
        }
        break;
    default:
        // The character stays 0, by which BuildFrame knows to leave this placement out.
        name = false;
        break;
    }
    if (clipActions && hasScript)
        CompileClipActions(instance, record->clipActions);
    if (name)
        record->instanceName = instance->InstanceName();
    record->symbolIndex = character;
    double originX, originY;
    CurrentOrigin(originX, originY);
    record->matrix = InstanceMatrix(*instance, originX, originY);
    record->colorTransform = InstanceColorTransform(*instance);
    return record;
}

// Builds symbols that must be in the file even if no frame places them. The FindSymbol checks keep
// elements that the scenes have already brought in from being built again.
void CMovieBuilder::BuildExportedItems() {
    for (const auto& item : m_movie->m_libraryItems) {
        if (item->m_linkage->m_type != CLinkage::Export)
            continue;
        const int32_t id = item->FirstElementId();
        switch (item->FirstKind()) {
        case ElementKind::Shape:
            if (!FindSymbol(ElementKind::Shape, id))
                SymbolIdForShape(id, true);
            break;
        case ElementKind::Group:
            if (!FindSymbol(ElementKind::Group, id))
                SymbolIdForGroup(id, true);
            break;
        case ElementKind::Button:
            SymbolIdForButton(item.get(), true);
            break;
        case ElementKind::MovieClip:
            if (!FindSymbol(ElementKind::MovieClip, id))
                SymbolIdForMovieClip(id, true);
            break;
        // Exported items of other kinds add no symbol here.
        default:
            break;
        }
    }
    // A movie clip's symbol script runs once the clip is in the file, whether or not anything places it.
    for (const auto& clip : m_movie->m_movieClips)
        if (!clip->m_timelineScript.empty() && !FindSymbol(ElementKind::MovieClip, clip->m_id))
            SymbolIdForMovieClip(clip->m_id, true);
    // Images and sounds have key kinds of their own, so an image and a sound with the same id
    // don't take each other's entry in the symbol table.
    for (const auto& image : m_movie->m_images)
        if (image->m_linkage.m_type == CLinkage::Export && !FindSymbol(kPictureKey, image->m_id))
            SymbolIdForPicture(image.get());
    for (const auto& sound : m_movie->m_sounds)
        if (sound->m_linkage.m_type == CLinkage::Export && !FindSymbol(kSoundKey, sound->m_id))
            SymbolIdForSound(sound.get());
}
