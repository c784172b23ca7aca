#pragma once

// For the build's generators of the shipped template styles: symbol files made with the model's own
// operations, so that they always follow its component format.
#include "editor/stage/operations/shape_factory.h"

#include "model/editor_state.h"
#include "model/frame.h"
#include "model/layer.h"
#include "model/movie_model.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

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
