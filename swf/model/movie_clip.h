#pragma once

#include "swf/model/import_contexts.h"
#include "swf/model/symbol.h"
#include "swf/model/timeline_records.h"
#include "swf/tags/action_tags.h"

#include <memory>
#include <string>
#include <vector>

namespace SWFMovieData {

// A scene (the root timeline of a file) or a sprite (a movie clip of the library).
class CMovieClip : public CSymbol {
public:
    explicit CMovieClip(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kMovieClip, std::move(definition)) {}
    // The frame contexts, then the layers.
    ~CMovieClip() override;
    int32_t GetKind() const override { return kMovieClip; }
    bool IsExported() const override { return m_exported; }

    // Keeps a DoInitAction tag read for this clip; its actions (the body after the sprite id) become
    // the clip's init actions.
    void SetInitAction(std::unique_ptr<TagDoInitAction> tag);
    // The largest frame count of its layers.
    int32_t FrameCount() const;

    bool m_isSprite = false;
    int32_t m_framesRead = 0; // the frames of a timeline read from a file, the empty ones at its end included
    ActionBytes m_initAction; // written as the clip's DoInitAction
    RareText m_initActionScript; // the init actions as text (import)
    bool m_exported = false;
    std::vector<std::unique_ptr<LayerRecord>> m_layers;                // bottom layer first
    std::string m_name;                                                // the timeline's name
    RareText m_libraryName;                                            // the name in the editor's library
    std::vector<std::unique_ptr<CFrameTagContext>> m_frameTagContexts; // one per frame read
    std::unique_ptr<TagDoInitAction> m_initActionTag;
};

} // namespace SWFMovieData
