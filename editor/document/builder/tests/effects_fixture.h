#pragma once

// Effects applied to a placed instance the way the editor applies them: each effect made once through the
// effect library, so that it writes its frame count and end frame into its entry, and the next effect
// starting on the frame after.
#include "editor/document/path_utils.h"
#include "model/instance.h"
#include "model/movie_model.h"
#include "model/symbol_bundle.h"
#include "platform/plugin_library.h"

#include <memory>
#include <utility>
#include <vector>

namespace build_fixtures {

// (category, effect id) in order; returns the last frame of the last effect.
inline int ApplyEffects(CMovieModel& movie, CInstance& instance, const std::vector<std::pair<int, int>>& effects) {
    using CreateEffectFn = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
    using UninitializeFn = int(CSymbolBundle*);
    quarnel::PluginLibrary library(GetAppDirectory() / "Effects/Effects.so");
    auto* create = library.Entry<CreateEffectFn>(1);
    auto* release = library.Entry<UninitializeFn>(3);
    int next = 1;
    for (const auto& [category, id] : effects) {
        EffectEntry entry;
        entry.m_params.SetEffect(category, id);
        entry.m_startFrame = entry.m_endFrame = next;
        instance.m_effects.push_back(std::move(entry));
        CSymbolBundle bundle;
        bundle.m_shapeIdCounter = movie.m_shapeIdCounter;
        bundle.m_timelineIdCounter = movie.m_timelineIdCounter;
        create(&movie, &instance, &bundle, int(instance.m_effects.size() - 1));
        release(&bundle);
        next = instance.m_effects.back().m_endFrame + 1;
    }
    return next - 1;
}

// What the effect library makes of entry `index` of the instance: a copy of the head instance of each frame
// of its clip's first layer (null for an empty frame), frame 1 first.
inline std::vector<std::unique_ptr<CInstance>> EffectFrames(CMovieModel& movie, const CInstance& instance,
                                                            size_t index) {
    using CreateEffectFn = int(CMovieModel*, CInstance*, CSymbolBundle*, int);
    using UninitializeFn = int(CSymbolBundle*);
    quarnel::PluginLibrary library(GetAppDirectory() / "Effects/Effects.so");
    std::unique_ptr<CInstance> copy = instance.Clone();
    CSymbolBundle bundle;
    bundle.m_shapeIdCounter = movie.m_shapeIdCounter;
    bundle.m_timelineIdCounter = movie.m_timelineIdCounter;
    library.Entry<CreateEffectFn>(1)(&movie, copy.get(), &bundle, int(index));
    std::vector<std::unique_ptr<CInstance>> frames;
    if (bundle.GetRootTimeline() && !bundle.GetRootTimeline()->m_layers.empty())
        for (const auto& frame : bundle.GetRootTimeline()->m_layers.front()->m_frames)
            frames.push_back(frame->m_instances.empty() ? nullptr : frame->m_instances.front()->Clone());
    library.Entry<UninitializeFn>(3)(&bundle);
    return frames;
}

} // namespace build_fixtures
