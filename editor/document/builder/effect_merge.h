#pragma once

#include "model/symbol_bundle.h"

#include <map>
#include <memory>
#include <vector>

class CFrame;
class CInstance;
class EffectEntry;

// How the build turns the per-effect clips that the effect library makes for one instance into the one
// movie clip that is placed in the instance's stead.

// Whether an effect works on the object's own content (it recomposes whatever the base layer shows),
// rather than drawing its own layers: true for an entry with a shape of its own, false for the effects
// that replace the object by pieces of their own.
bool EffectKeepsContent(const EffectEntry& entry);

// Copies frames of an effect's bundle into the merge target, giving the bundle's items new ids there.
class CEffectIdRemap {
public:
    explicit CEffectIdRemap(CSymbolBundle& target) : m_target(target) {}

    // With `import`, first copies every item of the source bundle into the target (styles, shapes with their
    // style ids mapped, graphics, movie clips with their instances mapped). Then the target frame's instances
    // become copies of the source frame's, mapped.
    void CopyFrame(const CSymbolBundle& source, const CFrame& sourceFrame, CFrame& targetFrame, bool import);
    // Points the shape, movie clip and graphic references that name an imported item at its copy.
    void RemapInstance(CInstance& instance) const;

    // Set until the first frame copied through this object has imported its bundle.
    bool m_importPending = true;

private:
    void ImportBundle(const CSymbolBundle& source);
    static int32_t Mapped(const std::map<int32_t, int32_t>& map, int32_t id);

    CSymbolBundle& m_target;
    std::map<int32_t, int32_t> m_fillStyles, m_lineStyles, m_shapes, m_graphics, m_movieClips;
};

// Composes the copy's transform with the effect instance's, taken relative to the reference instance:
// the copy ends where the effect moves the reference, turned and scaled with it, and its colour passes
// through the effect's colour transform.
void CombineTransform(CInstance& copy, const CInstance& effect, const CInstance& reference);

// Merges the effects' clips frame by frame over [first, last] into a new movie clip, which becomes the
// target's main timeline: the base layer carries what the content-keeping effects recompose, the other
// effects draw on layers below it. bundles, keep and the entries of the instance correspond by index;
// symbols is the effect library's list of the pieces the instance breaks into (reversed by the caller).
void MergeEffects(CSymbolBundle& target, const CInstance& instance, const std::vector<CSymbolBundle*>& bundles,
                  const std::vector<bool>& keep, const std::vector<CInstance*>& symbols, int first, int last);
