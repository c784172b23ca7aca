/*
 * Turns the effect catalogue into a numbered menu, turns a chosen number back into an action, and
 * applies effects to the selected element through a plug-in. Menu numbering and decoding walk the
 * same catalogue in the same order, so the two walks must stay in step. TimelineButtonBarCore
 * keeps the catalogue between LoadCatalogue and OnMenuChoice, which empties it once an element is
 * found. An applied effect then passes through ApplyEffect, which changes the instance, adds the
 * layer row, redraws and records an undo step.
 */
#include "editor/panels/timeline_buttons_core.h"

#include "editor/document/path_utils.h"
#include "editor/document/plugin_checks.h"
#include "editor/library/string_table.h"
#include "editor/panels/panel_strings.h"
#include "editor/stage/operations/active_views.h"
#include "editor/stage/operations/current_objects.h"
#include "editor/stage/operations/redraw.h"
#include "editor/stage/operations/selection_moves.h"
#include "editor/stage/operations/tools.h"
#include "model/current_movie.h"
#include "model/model_strings.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"
#include "model/timeline.h"
#include "platform/plugin_library.h"

#include <optional>

namespace {

// The effect plug-in's entry points, looked up by name.
using CreateEffectFn = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
using UninitializeFn = int(CSymbolBundle*);
constexpr char kEffectLibraryFile[] = "Effects/Effects.so";
constexpr int kAddEffectStep = 247;

// The Motion Path submenu's items in order, with their string ids and the Draw tool's shapes.
struct PathTool {
    int textId;
    int32_t shapeKind;
};
// The position in this table is the k that ChooseEffectItem computes, so reordering it moves menu
// text and tool together. The path icons in timeline_pictures.cpp use a different order.
constexpr PathTool kPathTools[] = {
    {PanelStrings::kOval, kDrawOval},
    {PanelStrings::kPen, kDrawPen},
    {PanelStrings::kLine, kDrawLine},
    {PanelStrings::kPencil, kDrawPencil},
};

// The layer that owns the selection's element: the first of the element's layers, its owner when that is an
// effect row.
CLayer* ElementLayer() {
    CLayer *layer = nullptr, *beside = nullptr;
    if (!GetElementLayers(GetSelectionEntries(), layer, beside) || !layer)
        return nullptr;
    // The instance to work on is taken from the owning layer, so an effect row is exchanged for
    // its owner. A null owner is passed on and OnMenuChoice checks for it.
    if (layer->m_kind == LayerKind::Effect) {
        int index = 0;
        layer = CTimelineGrid::FindOwnerOf(layer, index);
    }
    return layer;
}

} // namespace

// Bit 0x01 overrides the rest and switches everything off. Otherwise button k follows bit 0x02 <<
// k: mask 0x12 has 0x02 and 0x10 set, which enables Add Effects (k = 0) and Move Up (k = 3) and
// disables the other three.
std::array<bool, 5> ButtonsForMask(int mask) {
    std::array<bool, 5> on{};
    if (mask & 0x01)
        return on;
    for (size_t k = 0; k < on.size(); ++k)
        on[k] = (mask & (0x02 << k)) != 0;
    return on;
}

EffectMenu BuildEffectMenu(const EffectsConfig& config) {
    EffectMenu menu;
    // Ids run on across categories without gaps. With categories of 3 and 2 effects, the effects
    // get 10000 to 10004, the motion paths 10005 to 10008 and the select item 10009.
    int id = kFirstEffectItem;
    for (const auto& [type, category] : config) {
        EffectMenuCategory submenu;
        submenu.name = category.m_name;
        for (const auto& [style, name] : category.m_effects)
            submenu.items.push_back({id++, name});
        menu.categories.push_back(std::move(submenu));
    }
    menu.effectCount = id - kFirstEffectItem;
    for (const PathTool& tool : kPathTools)
        menu.motionPaths.push_back({id++, LoadResourceString(tool.textId)});
    menu.select = {id, LoadResourceString(PanelStrings::kSelectEffect)};
    return menu;
}

EffectChoice ChooseEffectItem(const EffectsConfig& config, int commandId) {
    EffectChoice choice;
    // Just the low 16 bits count, so 0x12710 is read as 0x2710, which is 10000 and gives index 0.
    const int index = (commandId & 0xFFFF) - kFirstEffectItem;
    if (index < 0)
        return choice;
    int count = 0;
    for (const auto& [type, category] : config) {
        const int size = static_cast<int>(category.m_effects.size());
        // count is the number of effects in the categories already passed. With categories of 3
        // and 2 effects, id 10004 gives index 4: it is not below 3, so count becomes 3, and 4 < 5
        // picks the second effect of the second category.
        if (index < count + size) {
            auto effect = category.m_effects.begin();
            std::advance(effect, index - count);
            choice.kind = EffectChoice::kEffect;
            choice.category = type;
            choice.style = effect->first;
            choice.name = effect->second;
            return choice;
        }
        count += size;
    }
    const int k = index - count;
    // The 4 here and below is the length of kPathTools. BuildEffectMenu loops over the table
    // itself, so a new tool moves the select item's id and both numbers must change with it.
    if (k >= 0 && k < 4) {
        choice.kind = EffectChoice::kMotionPath;
        choice.shapeKind = kPathTools[k].shapeKind;
    } else if (k == 4) {
        choice.kind = EffectChoice::kWizard;
    }
    return choice;
}

TimelineButtonBarCore::TimelineButtonBarCore(std::filesystem::path programFolder)
    : m_programFolder(std::move(programFolder)) {}

std::filesystem::path TimelineButtonBarCore::EffectLibraryPath() const {
    return (m_programFolder.empty() ? GetAppDirectory() : m_programFolder) / kEffectLibraryFile;
}

bool TimelineButtonBarCore::LoadCatalogue() {
    if (!CheckEffectsInstalled(true, m_programFolder))
        return false;
    const std::filesystem::path folder = m_programFolder.empty() ? GetAppDirectory() : m_programFolder;
    m_catalogue = ReadEffectsConfig(folder / ModelStrings::kEffectsFolder / ModelStrings::kEffectsConfigFile);
    return !m_catalogue.empty();
}

EffectChoice TimelineButtonBarCore::OnMenuChoice(int commandId) {
    // These checks come before the catalogue is emptied, so a choice that cannot be carried out
    // leaves it for another try.
    if (m_catalogue.empty() || (commandId & 0xFFFF) - kFirstEffectItem < 0 || !GetCurrentTimeline())
        return {};
    CLayer* layer = ElementLayer();
    CInstance* instance = layer ? layer->GetFirstElement() : nullptr;
    if (!instance)
        return {};
    EffectChoice choice = ChooseEffectItem(m_catalogue, commandId);
    // The choice holds its own copy of the name, so emptying the catalogue here does not affect
    // it.
    m_catalogue.clear();
    switch (choice.kind) {
    case EffectChoice::kEffect: {
        EffectEntry entry;
        entry.m_params.SetEffect(choice.category, choice.style);
        entry.m_name = choice.name;
        // A failed effect is reported as kNothing, so the caller can tell it from one that was
        // applied.
        if (!ApplyEffect(*instance, *layer, std::move(entry)))
            choice.kind = EffectChoice::kNothing;
        break;
    }
    case EffectChoice::kMotionPath:
        SelectTool(kToolDraw, choice.shapeKind, true, true);
        if (IStageView* stage = GetActiveViews().stage)
            stage->SetMotionPathTarget(instance);
        break;
    default:
        break;
    }
    return choice;
}

bool TimelineButtonBarCore::ApplyEffect(CInstance& instance, CLayer& layer, EffectEntry entry) {
    CMovieModel* movie = GetCurrentMovie();
    if (!movie)
        return false;
    uint32_t first = 0, last = 0;
    // The new effect starts one frame after the last existing one: a last frame of 24 gives 25,
    // and no range gives 1. The sum is done in 64 bits so that the largest uint32_t does not wrap
    // to 0, then capped at INT32_MAX.
    const int64_t start = instance.GetEffectFrameRange(first, last) ? int64_t{last} + 1 : 1;
    entry.m_startFrame = entry.m_endFrame = static_cast<int32_t>(std::min<int64_t>(start, INT32_MAX));

    std::optional<quarnel::PluginLibrary> library;
    try {
        library.emplace(EffectLibraryPath());
    } catch (const quarnel::PluginError&) {
        return false;
    }
    // Both entry points are looked up before the instance is touched, so a plug-in lacking either
    // leaves nothing to undo.
    auto* create = library->FindEntry<CreateEffectFn>("CreateEffect");
    auto* uninitialize = library->FindEntry<UninitializeFn>("Uninitialize");
    if (!create || !uninitialize)
        return false;
    CSymbolBundle bundle;
    // The entry must be in the list before the call, because the plug-in receives its index and
    // not the entry.
    instance.m_effects.push_back(std::move(entry));
    const int index = static_cast<int>(instance.m_effects.size()) - 1;
    const int made = create(movie, &instance, &bundle, index);
    // Runs whether or not anything was made, and before the library is released, since the
    // function lives in it. Neither function pointer may be used after the reset.
    uninitialize(&bundle);
    library.reset();
    // A plug-in that made nothing leaves no half-made effect behind.
    if (made <= 0) {
        instance.m_effects.pop_back();
        return false;
    }
    InsertEffectLayer(&layer, &index);
    if (GetActiveViews().timeline)
        GetActiveViews().timeline->UpdateVScroll();
    RedrawLayerList();
    RedrawTimeline();
    if (ITimelineButtonBar* bar = GetActiveViews().buttonBar)
        bar->UpdateRemoveButton(CanRemoveFirstSelectedLayer());
    // Recorded after the failure returns, so a failed attempt adds no undo step.
    AddUndoStep(kAddEffectStep);
    return true;
}

bool CanRemoveFirstSelectedLayer() {
    CTimeline* timeline = GetCurrentTimeline();
    if (!timeline || timeline->m_grid.m_selectedRows.empty())
        return false;
    // The first selected row alone decides, however many are selected. An ordinary layer with
    // content passes only if its first element has effects.
    const CLayer* layer = timeline->FindLayer(timeline->m_grid.GetRowLayerId(timeline->m_grid.m_selectedRows.front().m_position));
    if (!layer)
        return false;
    if (layer->m_kind == LayerKind::Effect || layer->IsEmpty() || layer->IsSoundLayer())
        return true;
    const CInstance* element = layer->GetFirstElement();
    return element && !element->m_effects.empty();
}
