#pragma once

// For the build's generators of the shipped template styles: symbol files made with the model's own
// operations, so that they always follow its component format.
#include "editor/stage/operations/shape_factory.h"

#include "model/editor_state.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"
#include "model/text_element.h"
#include "model/text_run.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace symbol_maker {

inline constexpr double kOrigin = 2000.0; // a symbol's reference point

// Colours as the model keeps them: red in the low byte.
constexpr uint32_t Rgb(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
}

// One movie that holds the symbol being made; it is the editor state's current movie meanwhile.
class SymbolMaker {
public:
    SymbolMaker() {
        m_movie.CreateScene("");
        GetEditorState().SetMovie(&m_movie);
    }
    ~SymbolMaker() { GetEditorState().SetMovie(nullptr); }
    SymbolMaker(const SymbolMaker&) = delete;
    SymbolMaker& operator=(const SymbolMaker&) = delete;

    CMovieModel& Movie() { return m_movie; }

    // A rectangle about the point, w by h, of a solid colour (and an outline when lineId is set).
    int32_t Rect(double w, double h, uint32_t rgb, uint8_t alpha = 100, int32_t lineId = 0) {
        ShapeBox box;
        box.x0 = box.left = -w / 2;
        box.y0 = box.top = -h / 2;
        box.x1 = box.right = w / 2;
        box.y1 = box.bottom = h / 2;
        const int32_t fill = m_movie.m_fillStyles.AddSolidFill(rgb, alpha);
        return m_movie.AddShape(BuildRectangleShape(box, lineId, fill));
    }
    // A closed triangle through three points.
    int32_t Triangle(CPoint2D a, CPoint2D b, CPoint2D c, uint32_t rgb) {
        ShapeBox box;
        box.x0 = box.left = std::min({a.x, b.x, c.x});
        box.y0 = box.top = std::min({a.y, b.y, c.y});
        box.x1 = box.right = std::max({a.x, b.x, c.x});
        box.y1 = box.bottom = std::max({a.y, b.y, c.y});
        const CPoint2D points[] = {a, b, b, c, c, a, a};
        return m_movie.AddShape(BuildPathShape(box, m_movie.m_fillStyles.AddSolidFill(rgb, 100), 0, points, true));
    }
    int32_t Line(float width, uint32_t rgb) { return m_movie.m_lineStyles.AddLineStyle(width, rgb, 100); }

    CTimeline* Symbol(TimelineKind kind, const std::string& name) {
        CTimeline* timeline = m_movie.CreateTimeline(kind, name);
        auto item = std::make_unique<CInstance>();
        item->m_refs.emplace_back(TimelineKindToIndex(kind), timeline->m_id);
        item->m_libraryName = name;
        m_movie.AssignSymbolName(std::move(item));
        return timeline;
    }
    // Frame n of the layer as a keyframe (frames added up to it).
    static CFrame* Keyframe(CLayer* layer, int n) {
        layer->InsertKeyframe(n, 1);
        return layer->GetFrame(n);
    }
    CInstance* Place(CFrame* frame, int32_t kind, int32_t id, double x = 0, double y = 0) {
        auto instance = std::make_unique<CInstance>();
        instance->m_refs.emplace_back(kind, id);
        instance->m_positionX = kOrigin + x;
        instance->m_positionY = kOrigin + y;
        CInstance* placed = instance.get();
        frame->AddInstance(std::move(instance), m_movie);
        return placed;
    }

    void Save(const std::filesystem::path& file, const CTimeline* timeline) {
        if (!m_movie.ExportItemToFile(file.string(), TimelineKindToIndex(timeline->m_kind), timeline->m_id))
            throw std::runtime_error("cannot write " + file.string());
    }

private:
    CMovieModel m_movie;
};

inline constexpr char kTextFont[] = "DejaVu Sans";

// A static text of one line in a box of w by h centred on the symbol's point, upright, in the weight,
// colour and alignment (1 left, 2 centre), with its glyphs embedded; placed in each of the frames.
inline int32_t PlaceText(SymbolMaker& m, const std::vector<CFrame*>& frames, const std::string& chars, int32_t size,
                         int32_t weight, uint32_t rgb, int32_t w, int32_t h, uint8_t alignment = 1, double dx = 0,
                         double dy = 0) {
    auto text = std::make_unique<CTextElement>();
    text->RebuildRuns(chars, kTextFont, size);
    for (auto& run : text->m_runs) {
        run->m_italic = 0;
        run->m_fontWeight = weight;
        run->m_colour = int32_t(rgb);
        run->m_alignment = alignment;
        run->BuildGlyphs();
    }
    text->LayoutRuns(0, 0, w, h);
    text->m_fontName = kTextFont;
    text->m_fontWeight = weight;
    text->m_fontSize = size;
    text->m_colour = int32_t(rgb);
    text->m_embeddedChars = chars;
    const int32_t id = m.Movie().AddLibraryObject(std::move(text));
    auto item = std::make_unique<CInstance>();
    item->m_refs.emplace_back(ElementKind::Text, id);
    m.Movie().AssignSymbolName(std::move(item));
    for (CFrame* frame : frames)
        m.Place(frame, ElementKind::Text, id, -w / 2.0 + dx, -h / 2.0 + dy);
    return id;
}

// A movie clip of one layer; draw fills its first frame.
inline void SaveClip(const std::filesystem::path& file, const std::string& name,
                     const std::function<void(SymbolMaker&, CLayer*)>& draw) {
    SymbolMaker maker;
    CTimeline* clip = maker.Symbol(TimelineKind::MovieClip, name);
    CLayer* layer = clip->m_layers.front().get();
    draw(maker, layer);
    layer->RefreshSpans();
    maker.Save(file, clip);
}

} // namespace symbol_maker
