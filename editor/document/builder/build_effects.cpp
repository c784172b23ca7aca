// Instances with effects: the effect library makes a clip per effect, the clips are merged into one movie
// clip (effect_merge.h), and that clip is placed where the instance was.
#include "editor/document/builder/effect_merge.h"
#include "editor/document/builder/movie_builder.h"

#include "editor/document/path_utils.h"
#include "editor/document/plugin_checks.h"
#include "model/movie_model.h"
#include "model/stage_corner.h"
#include "platform/plugin_library.h"

#include <algorithm>
#include <optional>

namespace {

// The effect library's exports, by ordinal.
using CreateEffectFn = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
using UninitializeFn = int(CSymbolBundle*);
using GetEffectSymbolListFn = int(CMovieModel*, CInstance*, std::vector<CInstance*>*);
using ClearEffectSymbolListFn = void(std::vector<CInstance*>*);
constexpr int kCreateEffect = 1;
constexpr int kUninitialize = 3;
constexpr int kGetEffectSymbolList = 4;
constexpr int kClearEffectSymbolList = 5;
constexpr char kEffectLibraryFile[] = "Effects/Effects.so";

constexpr double kSymbolOrigin = kSymbolRegistration;

// What the plug-in made, handed back to it however the step ends (a cancel leaves by exception).
struct EffectSession {
    quarnel::PluginLibrary& library;
    std::vector<std::unique_ptr<CSymbolBundle>> bundles;
    std::vector<CInstance*> symbols;
    ClearEffectSymbolListFn* clearSymbols = nullptr;

    ~EffectSession() {
        if (clearSymbols && !symbols.empty())
            clearSymbols(&symbols);
        if (auto* uninitialize = library.FindEntry<UninitializeFn>(kUninitialize))
            for (auto& bundle : bundles)
                uninitialize(bundle.get());
    }
};

// A placed copy shown inside a one-frame clip: at the clip's origin, untransformed, unnamed, plain.
void MakePlainCopy(CInstance& copy) {
    copy.m_scaleX = copy.m_scaleY = 1.0;
    copy.m_a = copy.m_d = 1.0;
    copy.m_b = copy.m_c = 0.0;
    copy.m_positionX = copy.m_positionY = kSymbolOrigin;
    copy.m_colourOn = 0;
    copy.m_colour.Edit().m_redMultiply = copy.m_colour.Edit().m_greenMultiply = copy.m_colour.Edit().m_blueMultiply =
        copy.m_colour.Edit().m_alphaMultiply = 100;
    copy.m_colour.Edit().m_redAdd = copy.m_colour.Edit().m_greenAdd = copy.m_colour.Edit().m_blueAdd =
        copy.m_colour.Edit().m_alphaAdd = 0;
    copy.SetInstanceName({});
    copy.m_instanceScript.Reset();
    copy.m_effects.clear();
}

// The movie clip that stands in for a button while its effects are made: one layer, one keyframe with a
// plain copy of the button, attached to the movie (the plug-in finds it there) until the step ends.
class ButtonStandIn {
public:
    ButtonStandIn(CMovieModel& movie, const CInstance& button) : m_movie(movie) {
        auto timeline = std::make_unique<CTimeline>();
        timeline->m_kind = TimelineKind::MovieClip;
        timeline->m_originX = timeline->m_originY = kSymbolOrigin;
        auto layer = std::make_unique<CLayer>();
        layer->m_id = timeline->m_nextLayerId++;
        layer->m_name = timeline->MakeLayerName(layer->m_id);
        auto frame = std::make_unique<CFrame>();
        frame->m_frameNumber = 1;
        frame->m_keyWord = 1;
        frame->m_layerId = layer->m_id;
        std::unique_ptr<CInstance> shown = button.Clone();
        MakePlainCopy(*shown);
        frame->m_instances.push_back(std::move(shown));
        layer->m_frames.push_back(std::move(frame));
        timeline->InsertLayerAt(0, std::move(layer));
        m_timeline = movie.AttachTimeline(timeline);
        m_substitute = button.Clone();
        m_substitute->m_refs.front() = CElementRef(ElementKind::MovieClip, m_timeline->m_id);
    }
    ~ButtonStandIn() { m_movie.DeleteTimeline(m_timeline->m_id); }
    CInstance* Substitute() const { return m_substitute.get(); }

private:
    CMovieModel& m_movie;
    CTimeline* m_timeline = nullptr;
    std::unique_ptr<CInstance> m_substitute;
};

int32_t LargestId(const std::vector<int32_t>& ids) {
    return ids.empty() ? 0 : *std::max_element(ids.begin(), ids.end());
}

} // namespace

void CMovieBuilder::PrepareBundle(CSymbolBundle& bundle) const {
    // Above the movie's ids and those of the effect clips built before, so that no two items of the build
    // share a symbol-table key (a button's stand-in clip takes a movie id after effects were built).
    bundle.m_shapeIdCounter = std::max(m_savedShapeCounter, m_movie->m_shapeIdCounter);
    bundle.m_timelineIdCounter = std::max(m_savedTimelineCounter, m_movie->m_timelineIdCounter);
    std::vector<int32_t> ids;
    for (const auto& style : m_movie->m_lineStyles.GetStyles())
        ids.push_back(style->m_id);
    bundle.SetLineStyleCounter(LargestId(ids));
    ids.clear();
    for (const auto& style : m_movie->m_fillStyles.GetStyles())
        ids.push_back(style->m_id);
    bundle.SetFillStyleCounter(LargestId(ids));
}

bool CMovieBuilder::BuildEffectInstance(SWFMovieData::PlaceRecord& record, CInstance* instance) {
    if (!instance || instance->m_effects.empty() || instance->m_refs.empty() ||
        !CheckEffectsLibraryInstalled(false))
        return false;
    std::optional<quarnel::PluginLibrary> library;
    try {
        library.emplace(GetAppDirectory() / kEffectLibraryFile);
    } catch (const quarnel::PluginError&) {
        return false;
    }
    auto* createEffect = library->FindEntry<CreateEffectFn>(kCreateEffect);
    if (!createEffect)
        return false;
    const size_t count = instance->m_effects.size();
    auto* getSymbols = library->FindEntry<GetEffectSymbolListFn>(kGetEffectSymbolList);
    if (count >= 2 && !getSymbols)
        return false;

    std::optional<ButtonStandIn> standIn;
    if (instance->FirstKind() == ElementKind::Button)
        standIn.emplace(*m_movie, *instance);
    CInstance* subject = standIn ? standIn->Substitute() : instance;

    CSymbolBundle target;
    int spriteId = 0;
    {
        EffectSession session{*library, {}, {}, library->FindEntry<ClearEffectSymbolListFn>(kClearEffectSymbolList)};
        std::vector<CSymbolBundle*> bundles;
        std::vector<bool> keep;
        for (size_t i = 0; i < count; ++i) {
            auto bundle = std::make_unique<CSymbolBundle>();
            PrepareBundle(*bundle);
            createEffect(m_movie, subject, bundle.get(), static_cast<int>(i));
            bundles.push_back(bundle.get());
            session.bundles.push_back(std::move(bundle));
            keep.push_back(EffectKeepsContent(subject->m_effects[i]));
        }
        // After the effects were made: each writes its end frame back into its entry.
        uint32_t first = 0, last = 0;
        subject->GetEffectFrameRange(first, last);
        if (count >= 2) {
            getSymbols(m_movie, subject, &session.symbols);
            std::reverse(session.symbols.begin(), session.symbols.end());
        }
        PrepareBundle(target);
        MergeEffects(target, *subject, bundles, keep, session.symbols, static_cast<int>(first),
                     static_cast<int>(last));
        spriteId = BuildSpriteFromBundle(&target);
    }

    double originX = 0.0, originY = 0.0;
    CurrentOrigin(originX, originY);
    record.symbolIndex = spriteId;
    record.matrix = InstanceMatrix(*instance, originX, originY);
    record.colorTransform = InstanceColorTransform(*instance);
    record.instanceName = instance->InstanceName();
    CompileClipActions(instance, record.clipActions);

    m_savedShapeCounter = target.m_shapeIdCounter;
    m_savedTimelineCounter = target.m_timelineIdCounter;
    target.Clear();
    return true;
}
