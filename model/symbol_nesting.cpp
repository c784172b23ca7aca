/*
 * Searches for symbols nested deeper than kMaxSymbolNesting and words the message about one. The
 * walk is depth first on a path kept in a vector instead of by recursion, so deep nesting does not
 * use up the call stack. Marks are shared by the roots, so the contents of a symbol are gathered
 * only once. The overload for a movie supplies its symbols and the lookup from an instance to the
 * symbol it places.
 */
#include "model/symbol_nesting.h"

#include "model/model_strings.h"
#include "model/movie_model.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// The symbols the timeline places, each once, in the order met.
std::vector<const CTimeline*> PlacedSymbols(const CTimeline& timeline, const SymbolOfInstance& symbolOf) {
    // The set drops repeats while the vector keeps the order, so the walk does not depend on how
    // pointers hash.
    std::vector<const CTimeline*> placed;
    std::unordered_set<const CTimeline*> seen;
    for (const auto& layer : timeline.m_layers)
        for (const auto& frame : layer->m_frames)
            for (const auto& instance : frame->m_instances)
                if (const CTimeline* symbol = symbolOf(*instance); symbol && seen.insert(symbol).second)
                    placed.push_back(symbol);
    return placed;
}

} // namespace

const CTimeline* FindSymbolNestedTooDeeply(const std::vector<const CTimeline*>& symbols,
                                           const SymbolOfInstance& symbolOf) {
    // A symbol open on the path, or done with the longest chain it starts (itself counted).
    struct Mark {
        bool done = false;
        size_t height = 0;
    };
    std::unordered_map<const CTimeline*, Mark> marks;
    struct Step {
        const CTimeline* timeline;
        std::vector<const CTimeline*> placed;
        size_t next = 0;
        size_t deepest = 0; // the greatest height among the symbols placed so far
    };
    for (const CTimeline* root : symbols) {
        // A marked root was already finished as part of an earlier root's walk, its height
        // included.
        if (!root || marks.count(root))
            continue;
        std::vector<Step> path;
        path.push_back({root, PlacedSymbols(*root, symbolOf)});
        marks[root] = {};
        while (!path.empty()) {
            // The path counts the root itself, so a chain of exactly the limit passes. The root is
            // reported, not the symbol at which the limit was crossed.
            if (path.size() > kMaxSymbolNesting)
                return root;
            Step& top = path.back();
            if (top.next == top.placed.size()) {
                // A symbol that places nothing has height 1; the height is copied out because
                // pop_back destroys top.
                const size_t height = top.deepest + 1;
                marks[top.timeline] = {true, height};
                path.pop_back();
                if (!path.empty())
                    path.back().deepest = std::max(path.back().deepest, height);
                continue;
            }
            const CTimeline* inner = top.placed[top.next++];
            // A new symbol is marked open by this insertion. The push below may move the path's
            // storage, so top must not be used after it.
            auto [mark, unseen] = marks.try_emplace(inner);
            if (unseen) {
                path.push_back({inner, PlacedSymbols(*inner, symbolOf)});
                continue;
            }
            if (mark->second.done) {
                // A finished symbol is not walked again; its height stands for what lies below it.
                // With a limit of 10, four open steps and a height of 7 make 11, which is too
                // deep.
                top.deepest = std::max(top.deepest, mark->second.height);
                if (top.deepest + path.size() > kMaxSymbolNesting)
                    return root;
            }
            // Open: the symbol is inside itself, and the chain ends here.
        }
    }
    return nullptr;
}

const CTimeline* FindSymbolNestedTooDeeply(const CMovieModel& movie) {
    std::vector<const CTimeline*> symbols;
    for (const auto* list : {&movie.m_groups, &movie.m_buttons, &movie.m_movieClips, &movie.m_graphics})
        for (const auto& timeline : *list)
            symbols.push_back(timeline.get());
    return FindSymbolNestedTooDeeply(symbols, [&movie](const CInstance& instance) -> const CTimeline* {
        // Only the first reference of an instance is followed; one without references, or whose
        // kind is no timeline, places no symbol.
        if (instance.m_refs.empty())
            return nullptr;
        const TimelineKind kind = IndexToTimelineKind(instance.FirstKind());
        return kind == kNoTimelineKind ? nullptr : movie.FindTimelineOfKind(kind, instance.FirstElementId());
    });
}

std::string NestedTooDeeplyMessage(const CMovieModel& movie, const CTimeline& symbol) {
    std::string name = movie.GetItemName(TimelineKindToIndex(symbol.m_kind), symbol.m_id);
    if (name.empty())
        name = symbol.m_name;
    const std::string_view pattern(ModelStrings::kNestedTooDeeply);
    std::string text(pattern);
    // The name is put in by hand, at + 2 skipping the two characters of "%s", and FormatPattern
    // then gets only the number. A pattern without "%s" is used without the name.
    if (const size_t at = pattern.find("%s"); at != std::string_view::npos)
        text = std::string(pattern.substr(0, at)) + name + std::string(pattern.substr(at + 2));
    return ModelStrings::FormatPattern(text, int64_t(kMaxSymbolNesting));
}
