#pragma once

#include "model/fill_style.h"
#include "model/line_style.h"
#include "model/shape_element.h"
#include "model/timeline.h"

#include <vector>

// New symbols, shapes and styles built outside a movie (by an effect, or by the builder for effects), each
// kind with its own id counter, before they are used. Every chain is newest first. The bundle owns what it
// holds; `Clear` frees it all, and whatever is still held when the bundle goes is freed with it.
class CSymbolBundle {
public:
    explicit CSymbolBundle(std::unique_ptr<CTimeline> rootTimeline = nullptr,
                           std::unique_ptr<CShapeElement> firstShape = nullptr);
    virtual ~CSymbolBundle() = default;

    void Clear();
    void SetRootTimeline(std::unique_ptr<CTimeline> timeline) { m_rootTimeline = std::move(timeline); }
    CTimeline* GetRootTimeline() const { return m_rootTimeline.get(); }
    // The next timeline id; a movie clip or a graphic goes to the head of its chain, a timeline of another
    // kind only gets the id and stays with the caller.
    int32_t AddTimeline(std::unique_ptr<CTimeline>& timeline);
    int32_t AddShape(std::unique_ptr<CShapeElement> shape);
    int32_t AddLineStyle(std::unique_ptr<CLineStyle> style);
    int32_t AddFillStyle(std::unique_ptr<CFillStyle> style);
    void SetLineStyleCounter(int32_t value) { m_lineStyleIdCounter = value; }
    void SetFillStyleCounter(int32_t value) { m_fillStyleIdCounter = value; }
    // Kind 17 or 256 only.
    CTimeline* FindTimeline(TimelineKind kind, int32_t id) const;
    CShapeElement* FindShape(int32_t id) const;
    CLineStyle* FindLineStyle(int32_t id) const;
    CFillStyle* FindFillStyle(int32_t id) const;

    int32_t m_placementWord = 0;
    double m_placementX = 0.0, m_placementY = 0.0;
    std::vector<std::unique_ptr<CTimeline>> m_movieClips;
    std::vector<std::unique_ptr<CTimeline>> m_graphics;
    int32_t m_timelineIdCounter = 0;
    std::vector<std::unique_ptr<CShapeElement>> m_shapes;
    int32_t m_shapeIdCounter = 0;
    std::vector<std::unique_ptr<CLineStyle>> m_lineStyles;
    int32_t m_lineStyleIdCounter = 0;
    std::vector<std::unique_ptr<CFillStyle>> m_fillStyles;
    int32_t m_fillStyleIdCounter = 0;

private:
    std::unique_ptr<CTimeline> m_rootTimeline;
};
