/*
 * Entry points that run the effect builder for one instance and manage what it produces. Creating
 * an effect writes the resulting frame count and end frame back into its entry, while collecting
 * symbols works on a clone and a scratch bundle. Collected pieces belong to the caller, who hands
 * them to FreeEffectSymbols.
 */
#include "effects/effects/effect_library.h"

#include "effects/effects/effect_builder.h"
#include "model/instance.h"
#include "model/symbol_bundle.h"

#include <algorithm>
#include <exception>

namespace {

// The end frame is inclusive: start 10 with 5 frames gives 14, and 0 frames give 9, one before the
// start.
int32_t EndFrame(int32_t start, int frames) {
    return int32_t(std::clamp<int64_t>(int64_t(start) + frames - 1, INT32_MIN, INT32_MAX));
}

} // namespace

int CreateEffectFromFolder(const std::filesystem::path& folder, CMovieModel* movie, CInstance* instance,
                           CSymbolBundle* bundle, int index) {
    if (!instance || !bundle || index < 0 || size_t(index) >= instance->m_effects.size())
        return 0;
    try {
        EffectEntry& entry = instance->m_effects[size_t(index)];
        CEffectBuilder builder(movie, bundle, &entry.m_params, folder);
        int frames;
        if (entry.m_shape) {
            // The inverse of EndFrame: frames 10 to 14 span 5. An end before the start is clamped
            // to 0.
            const int64_t span = int64_t(entry.m_endFrame) - entry.m_startFrame + 1;
            entry.m_params.m_frameCount = int32_t(std::clamp<int64_t>(span, 0, kMaxEffectFrames));
            frames = builder.BuildEffectAlongPath(*instance, *entry.m_shape);
        } else {
            builder.ReadSettings();
            frames = builder.BuildEffect(*instance);
        }
        // Looked up again after the build, as the earlier reference would dangle if the vector had
        // been reallocated meanwhile.
        EffectEntry& after = instance->m_effects[size_t(index)];
        after.m_params.m_frameCount = frames;
        after.m_endFrame = EndFrame(after.m_startFrame, frames);
        return frames;
    } catch (const std::exception&) {
        return 0;
    }
}

int FillDefaultEffectInf(const std::filesystem::path& folder, CEffectInf* info) {
    if (info)
        info->ApplyIniDefaults(folder);
    return 0;
}

int CollectEffectSymbols(CMovieModel* movie, CInstance* instance, std::vector<CInstance*>* list) {
    if (!instance || !list || instance->m_effects.empty())
        return 0;
    try {
        CSymbolBundle scratch;
        CEffectInf& info = instance->m_effects.front().m_params;
        CEffectBuilder builder(movie, &scratch, &info, {});
        std::unique_ptr<CInstance> clone = instance->Clone();
        NormalizeInstance(*clone);
        InstanceList pieces;
        const int kind = clone->FirstKind();
        if (info.m_breakApart && (kind == ElementKind::Group || kind == ElementKind::Text) &&
            builder.BreakApart(*clone, pieces) != 0) {
            clone.reset();
        } else {
            pieces.push_back(std::move(clone));
        }
        // The glyph shapes go with the scratch bundle; the pieces keep their ids.
        scratch.Clear();
        // Reserving first means no push_back below has to allocate, so none can throw after a
        // piece was released and leak it.
        list->reserve(list->size() + pieces.size());
        for (auto& piece : pieces)
            list->push_back(piece.release());
    } catch (const std::exception&) {
    }
    return 0;
}

void FreeEffectSymbols(std::vector<CInstance*>* list) {
    if (!list)
        return;
    for (CInstance* instance : *list)
        delete instance;
    // Swapping with an empty vector gives back the storage too and leaves no deleted pointers
    // behind.
    std::vector<CInstance*>().swap(*list);
}

int ReleaseEffectBundle(CSymbolBundle* bundle) {
    if (bundle)
        bundle->Clear();
    return 0;
}
