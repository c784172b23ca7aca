// Drawing a timeline's display list: fills through the alpha fills over the outlines' anti-aliased coverage,
// strokes and texts through the drawing layer, masks as clips. Outlines are drawn at their own fractional
// places, as the player draws them. Nothing is shared between draws (a draw never builds an item's
// region), so the tiles of one frame may be drawn on several threads at once.
#include "model/alpha_fill.h"
#include "model/current_movie.h"
#include "model/movie_model.h"
#include "model/shared_work.h"
#include "model/timeline.h"
#include "platform/coverage_mask.h"
#include "platform/draw_context.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <thread>

namespace {

constexpr uint8_t kGuideKind = static_cast<uint8_t>(LayerKind::Guide);
constexpr uint8_t kEffectKind = static_cast<uint8_t>(LayerKind::Effect);

// A colour word's alpha (capped at 100) through the colour transforms, as 0-255 with the colour.
quarnel::Rgba PenColour(uint32_t word, const CColorTransform* chain) {
    int r = int(word & 0xFF), g = int(word >> 8 & 0xFF), b = int(word >> 16 & 0xFF);
    int a = std::min(int(word >> 24), 100), inverse = 0;
    ApplyColorTransformChain(chain, r, g, b, a, inverse);
    return {uint8_t(r), uint8_t(g), uint8_t(b), uint8_t(a * 255 / 100)};
}

// What clips the items of one layer record: nothing, a mask's region (and the clip paths of its texts and
// closed outlines), or everything.
struct MaskClip {
    bool hidden = false;
    bool active = false;
    quarnel::Region region;
    ClipPathList paths;
};

bool MaskApplies(const LayerDisplayRecord& ancestor, const LayerDisplayRecord& child) {
    return !ancestor.m_drawable || !(ancestor.IsEditable() || child.IsEditable());
}

MaskClip FindMaskClip(const LayerDisplayRecord& record) {
    MaskClip clip;
    const LayerDisplayRecord* child = &record;
    const LayerDisplayRecord* a = record.m_parent;
    for (; a; child = a, a = a->m_parent)
        if (a->IsShown() && a->m_maskState != MaskState::None && MaskApplies(*a, *child))
            break;
    if (!a)
        return clip;
    if (a->m_maskState == MaskState::HideAll) {
        clip.hidden = true;
        return clip;
    }
    clip.active = true;
    clip.region = a->m_maskRegion;
    BuildClipPathsForRecord(*a, true, clip.paths);
    for (child = a, a = a->m_parent; a; child = a, a = a->m_parent) {
        if (!MaskApplies(*a, *child))
            continue;
        if (a->m_maskState == MaskState::HideAll) {
            clip.hidden = true;
            return clip;
        }
        if (a->m_maskState == MaskState::Region) {
            clip.region.Intersect(a->m_maskRegion);
            BuildClipPathsForRecord(*a, false, clip.paths);
        }
    }
    return clip;
}

double Trunc(double v) {
    return std::trunc(v);
}

} // namespace

DrawTarget MakeSnapshotTarget(quarnel::DrawContext& dc, quarnel::PixelBuffer& pixels) {
    DrawTarget target = MakeStageViewTarget(dc, pixels);
    target.kind = DrawTargetKind::StageSnapshot;
    int32_t width = 0, height = 0;
    GetStageRectInView(target.offsetX, target.offsetY, width, height);
    return target;
}

DrawTarget MakeStageViewTarget(quarnel::DrawContext& dc, quarnel::PixelBuffer& pixels) {
    DrawTarget target;
    target.dc = &dc;
    target.pixels = &pixels;
    double ox, oy, sx, sy, zoom;
    int32_t border;
    if (GetCurrentViewTransform(ox, oy, sx, sy, zoom, border))
        target.zoom = zoom;
    return target;
}

void DrawInTiles(const CTimeline& timeline, const DrawTarget& target, int mode, int threads, int tileWidth,
                 int tileHeight) {
    timeline.DrawTiles(target, mode, threads, tileWidth, tileHeight);
}

// What one draw of a display list does, in order: each item, or each run of texts filled as one, with the
// mask that clips it. Made once for a draw however many tiles share it; read-only while they draw.
struct TimelineDrawPlan {
    struct Step {
        const CContour* item = nullptr;
        const CContour* textEnd = nullptr; // the last text of a run filled as one; null for an item
        int clip = -1;                     // in clips; -1 unclipped
    };
    std::deque<MaskClip> clips;
    std::vector<Step> steps;
};

namespace {

// The last item of the run of texts from `first` that fills as one path: the following items of the same
// fill and colour, up to `last`.
const CContour* TextRunEnd(const CContour* first, const CContour* last) {
    uint32_t colour = 0;
    int alpha = 0;
    CTimeline::ResolveItemColour(*first, colour, alpha);
    const CContour* item = first;
    while (item != last && item->m_next) {
        const CContour* next = item->m_next;
        uint32_t nextColour = 0;
        int nextAlpha = 0;
        CTimeline::ResolveItemColour(*next, nextColour, nextAlpha);
        if (next->m_fillStyle.m_id != first->m_fillStyle.m_id || nextColour != colour || nextAlpha != alpha)
            break;
        item = next;
    }
    return item;
}

void PlanRun(TimelineDrawPlan& plan, const DisplayRun& run, const LayerDisplayRecord& record) {
    if (run.HasNested() || !run.m_first || !record.m_drawable)
        return;
    if (record.m_layerKind == kGuideKind && !record.IsEditable())
        return;
    // The clip depends on the record alone: found once for all its items.
    MaskClip clip = FindMaskClip(record);
    if (clip.hidden)
        return;
    int clipIndex = -1;
    if (clip.active) {
        clipIndex = int(plan.clips.size());
        plan.clips.push_back(std::move(clip));
    }
    for (const CContour* item = run.m_first; item; item = item->m_next) {
        const bool last = item == run.m_last;
        if (item->m_kind == 4 || item->m_kind == 5) {
            // Placeholders of sounds are never drawn.
        } else if (item->IsText()) {
            const CContour* end = TextRunEnd(item, run.m_last);
            plan.steps.push_back({item, end, clipIndex});
            item = end;
            if (item == run.m_last)
                break;
            continue;
        } else if (item->HasEdges()) {
            plan.steps.push_back({item, nullptr, clipIndex});
        }
        if (last)
            break;
    }
}

void PlanLayerRecord(TimelineDrawPlan& plan, const LayerDisplayRecord& record) {
    for (auto child = record.m_children.rbegin(); child != record.m_children.rend(); ++child)
        PlanLayerRecord(plan, **child);
    if (!record.m_children.empty() && !record.m_drawable)
        return;
    for (auto run = record.m_runs.rbegin(); run != record.m_runs.rend(); ++run) {
        if (run->HasNested()) {
            for (auto nested = run->m_nested.rbegin(); nested != run->m_nested.rend(); ++nested)
                PlanLayerRecord(plan, **nested);
        } else {
            PlanRun(plan, *run, record);
        }
    }
}

// The records of the display list in drawing order: row 1 ends on top.
TimelineDrawPlan PlanDisplayList(const DisplayList& list, int mode) {
    TimelineDrawPlan plan;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const LayerDisplayRecord& record = **it;
        if ((mode == 0 && record.m_layerKind == kEffectKind) || (mode == 1 && record.m_layerKind != kEffectKind))
            continue;
        if (record.m_children.empty()) {
            if (record.IsShown())
                PlanLayerRecord(plan, record);
        } else if (record.IsShown()) {
            PlanLayerRecord(plan, record);
        } else if (record.IsEditable()) {
            for (auto child = record.m_children.rbegin(); child != record.m_children.rend(); ++child)
                if ((*child)->IsShown())
                    PlanLayerRecord(plan, **child);
        }
    }
    return plan;
}

bool IsStroked(const CContour& item) {
    return item.m_stroked && item.m_lineStyleRef != 0 && item.m_lineStyle.m_width != 0.0f;
}

// The line style scaled by the zoom; narrower than a pixel it draws one pixel wide, as the player draws
// hairlines.
double PenWidth(const CContour& item, double zoom) {
    return IsStroked(item) ? std::max(item.m_lineStyle.m_width * zoom, 1.0) : 0.0;
}

// The pixels beyond an item's outline that its stroke and its fill's soft edge may reach.
double ItemMargin(const CContour& item, double zoom) {
    return PenWidth(item, zoom) / 2.0 + 2.0;
}

// False when nothing of an item whose outline lies within `bounds` (view pixels) can fall inside `reach`
// (target pixels). An outline with a bound that is not a number may fall anywhere.
bool ItemMayReach(const quarnel::DoubleRect& bounds, double ox, double oy, double margin,
                  const quarnel::IntRect& reach) {
    return !(bounds.right - ox + margin < reach.x || bounds.left - ox - margin > reach.Right() ||
             bounds.bottom - oy + margin < reach.y || bounds.top - oy - margin > reach.Bottom());
}

} // namespace

void CTimeline::Draw(const DrawTarget& target, int mode) const {
    if (m_displayList.empty() || !target.dc || !target.pixels)
        return;
    DrawPlanned(target, PlanDisplayList(m_displayList, mode), nullptr);
    if (m_kind != TimelineKind::Scene)
        DrawRegistrationCross(target);
}

void CTimeline::DrawTiles(const DrawTarget& target, int mode, int threads, int tileWidth, int tileHeight) const {
    if (m_displayList.empty() || !target.pixels)
        return;
    quarnel::PixelBuffer& buffer = *target.pixels;
    const TimelineDrawPlan plan = PlanDisplayList(m_displayList, mode);
    tileWidth = std::max(tileWidth, 16);
    tileHeight = std::max(tileHeight, 16);
    const int columns = (buffer.Width() + tileWidth - 1) / tileWidth;
    const int rows = (buffer.Height() + tileHeight - 1) / tileHeight;
    std::vector<quarnel::IntRect> tiles;
    for (int y = 0; y < buffer.Height(); y += tileHeight)
        for (int x = 0; x < buffer.Width(); x += tileWidth)
            tiles.push_back(quarnel::IntRect{x, y, tileWidth, tileHeight}.Intersect(buffer.Bounds()));
    // Each tile's steps, in order: an item goes to the tiles it may reach (its own test passes there), a
    // text run to all of them.
    std::vector<std::vector<uint32_t>> only(tiles.size());
    const double ox = target.offsetX, oy = target.offsetY;
    const auto span = [](double low, double high, int step, int count, int& first, int& last) {
        // Generous by a tile on each side; the item's own test decides.
        first = std::isnan(low) ? 0 : int(std::clamp(std::floor(low / step) - 1, 0.0, double(count - 1)));
        last = std::isnan(high) ? count - 1 : int(std::clamp(std::floor(high / step) + 1, 0.0, double(count - 1)));
    };
    for (uint32_t k = 0; k < plan.steps.size(); ++k) {
        const TimelineDrawPlan::Step& step = plan.steps[k];
        int c0 = 0, c1 = columns - 1, r0 = 0, r1 = rows - 1;
        double margin = 0.0;
        if (!step.textEnd) {
            const quarnel::DoubleRect bounds = step.item->EdgeBounds();
            margin = ItemMargin(*step.item, target.zoom);
            span(bounds.left - ox - margin, bounds.right - ox + margin, tileWidth, columns, c0, c1);
            span(bounds.top - oy - margin, bounds.bottom - oy + margin, tileHeight, rows, r0, r1);
        }
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const size_t tile = size_t(r) * size_t(columns) + size_t(c);
                if (step.textEnd || ItemMayReach(step.item->EdgeBounds(), ox, oy, margin, tiles[tile]))
                    only[tile].push_back(k);
            }
    }
    RunShared(tiles.size(), threads, [&](size_t i) {
        quarnel::DrawContext dc(buffer, tiles[i]);
        DrawTarget tile = target;
        tile.dc = &dc;
        DrawPlanned(tile, plan, &only[i]);
        if (m_kind != TimelineKind::Scene)
            DrawRegistrationCross(tile);
    });
}

void CTimeline::DrawPlanned(const DrawTarget& target, const TimelineDrawPlan& plan,
                            const std::vector<uint32_t>* only) const {
    const auto draw = [&](const TimelineDrawPlan::Step& step) {
        const MaskClip* clip = step.clip >= 0 ? &plan.clips[size_t(step.clip)] : nullptr;
        if (step.textEnd)
            DrawTextRun(target, step.item, step.textEnd, clip ? &clip->region : nullptr);
        else
            DrawItem(target, *step.item, clip ? &clip->region : nullptr, clip ? &clip->paths : nullptr);
    };
    if (only) {
        for (uint32_t k : *only)
            draw(plan.steps[k]);
    } else {
        for (const TimelineDrawPlan::Step& step : plan.steps)
            draw(step);
    }
}

void CTimeline::DrawRegistrationCross(const DrawTarget& target) const {
    // A point from a project may lie anywhere: far outside the tile the cross shows nothing, and the bound
    // keeps the arms' arithmetic within int.
    static constexpr double kFar = 1 << 30;
    const auto place = [](double v) { return ViewTransform::TruncToInt(std::clamp(v, -kFar, kFar)); };
    const int x = place(m_border + (m_registrationX - m_scrollX) * m_zoom - target.offsetX);
    const int y = place(m_border + (m_registrationY - m_scrollY) * m_zoom - target.offsetY);
    // 0x007FFF as a Windows pen colour: red 255, green 127, blue 0, in XOR mode (the centre pixel, where
    // the two lines cross, is turned twice and keeps its colour).
    constexpr uint32_t kCrossRgb = 0xFF7F00;
    const quarnel::IntRect tile = target.dc->Tile();
    target.pixels->XorRect(tile.Intersect({x - 5, y, 11, 1}), kCrossRgb);
    target.pixels->XorRect(tile.Intersect({x, y - 5, 1, 11}), kCrossRgb);
}

void CTimeline::ResolveItemColour(const CContour& item, uint32_t& colour, int& alpha) {
    const uint32_t word = item.m_fillStyle.m_colour;
    int r = int(word & 0xFF), g = int(word >> 8 & 0xFF), b = int(word >> 16 & 0xFF);
    int a = std::min(int(word >> 24), 100), inverse = 0;
    ApplyColorTransformChain(item.m_colorTransforms.get(), r, g, b, a, inverse);
    colour = uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    alpha = a;
}

void CTimeline::AppendItemOutline(const DrawTarget& target, const CContour& item, quarnel::DrawPath& path) const {
    if (!item.HasEdges() || !item.m_stroked || item.m_lineStyleRef == 0)
        return;
    const double ox = target.offsetX, oy = target.offsetY;
    const EdgePoints& first = item.m_edges.front().m_stage;
    path.MoveTo(Trunc(first.start.x - ox), Trunc(first.start.y - oy));
    for (const CEdge& edge : item.m_edges) {
        const EdgePoints& e = edge.m_stage;
        if (edge.IsCurve())
            path.CubicTo(Trunc(e.cubic1.x - ox), Trunc(e.cubic1.y - oy), Trunc(e.cubic2.x - ox), Trunc(e.cubic2.y - oy),
                         Trunc(e.end.x - ox), Trunc(e.end.y - oy));
        else
            path.LineTo(Trunc(e.end.x - ox), Trunc(e.end.y - oy));
    }
    path.Close();
}

void CTimeline::DrawTextRun(const DrawTarget& target, const CContour* first, const CContour* last,
                            const quarnel::Region* clip) const {
    quarnel::DrawContext& dc = *target.dc;
    dc.Save();
    if (clip) {
        quarnel::Region moved = *clip;
        moved.Offset(-target.offsetX, -target.offsetY);
        dc.ClipRegion(moved);
    }
    if (first->m_textBoxFlag == 1) {
        dc.Save();
        dc.SetAntialias(quarnel::Antialias::None);
        quarnel::DrawPath box;
        for (size_t k = 0; k < 4; ++k) {
            const double x = Trunc(first->m_textBoxX[k]) - target.offsetX + 0.5;
            const double y = Trunc(first->m_textBoxY[k]) - target.offsetY + 0.5;
            k == 0 ? box.MoveTo(x, y) : box.LineTo(x, y);
        }
        box.Close();
        dc.Fill(box, quarnel::Paint::Solid({255, 255, 255, 255}));
        dc.Stroke(box, quarnel::Paint::Solid({0, 0, 0, 255}), quarnel::StrokeStyle(1.0));
        dc.Restore();
    }
    uint32_t colour = 0;
    int alpha = 0;
    ResolveItemColour(*first, colour, alpha);
    quarnel::DrawPath path;
    for (const CContour* item = first;; item = item->m_next) {
        AppendItemOutline(target, *item, path);
        if (item == last)
            break;
    }
    if (!path.IsEmpty() && alpha > 0)
        FillPathAntialiased(dc, path, colour, alpha);
    dc.Restore();
}

void CTimeline::DrawItem(const DrawTarget& target, const CContour& item, const quarnel::Region* clip,
                         const ClipPathList* clipPaths) const {
    quarnel::DrawContext& dc = *target.dc;
    if (!item.HasEdges())
        return;
    const double ox = target.offsetX, oy = target.offsetY;
    const bool stroked = IsStroked(item);
    const double penWidth = PenWidth(item, target.zoom);
    // Nothing of an item outside the tile is drawn, and its region is never looked at.
    const quarnel::IntRect reach = dc.ClipBounds();
    if (!ItemMayReach(item.EdgeBounds(), ox, oy, penWidth / 2.0 + 2.0, reach))
        return;
    // Whatever the item draws through the drawing layer is clipped by the mask.
    const auto clipContext = [&] {
        if (!clip)
            return;
        quarnel::Region moved = *clip;
        moved.Offset(-target.offsetX, -target.offsetY);
        dc.ClipRegion(moved);
        if (clipPaths && !clipPaths->empty()) {
            std::vector<quarnel::DrawPath> paths;
            for (const quarnel::DrawPath& p : *clipPaths)
                paths.push_back(p.Transformed(quarnel::Matrix::Translation(-ox, -oy)));
            dc.ClipPathsUnion(paths);
        }
    };

    const int32_t type = item.m_fillStyle.m_type;
    if (item.IsClosed() && type >= FillType::Solid && type <= FillType::Bitmap && item.OwnsFill()) {
        // The fill covers its edge pixels in part, at the outline's own fractional places; the mask clips
        // it by whole pixels.
        quarnel::DrawPath outline;
        quarnel::CoverageMask mask;
        if (item.AddExactToPath(outline, ox, oy))
            mask = quarnel::CoverageMask::FromPath(outline, quarnel::FillRule::EvenOdd, reach);
        mask.Offset(target.offsetX, target.offsetY);
        if (clip)
            mask.Intersect(*clip);
        if (!mask.IsEmpty()) {
            const FillSurface surface = FillSurface::Of(*target.pixels, target.offsetX, target.offsetY, dc.Tile());
            const CColorTransform* chain = item.m_colorTransforms.get();
            const ContourPoints& p = item.m_stage;
            const int count = static_cast<int>(item.m_ramp.size());
            switch (type) {
            case FillType::Solid:
                FillSolidRegion(surface, mask, item.m_fillStyle.m_colour, chain);
                break;
            case FillType::LinearGradient:
                FillLinearRegion(surface, mask, p.cornerX[0], p.cornerY[0], p.cornerX[3], p.cornerY[3],
                                 2 * p.fillCentre.x - p.fillXHandle.x, 2 * p.fillCentre.y - p.fillXHandle.y,
                                 p.fillXHandle.x, p.fillXHandle.y, count, item.m_ramp.data(), chain);
                break;
            case FillType::RadialGradient:
                FillRadialRegion(surface, mask, (p.radialX[0] + p.radialX[8]) / 2, (p.radialY[0] + p.radialY[8]) / 2,
                                 p.farPoint.x, p.farPoint.y, p.nearPoint.x, p.nearPoint.y, count, item.m_ramp.data(),
                                 chain);
                break;
            case FillType::Bitmap:
                FillBitmapRegion(surface, mask, FindMovieImage(item.m_fillStyle.m_bitmapRef, target.movie),
                                 p.fillCentre.x, p.fillCentre.y, p.cornerX.data(), p.cornerY.data(),
                                 item.m_fillStyle.m_bitmapRef, chain);
                break;
            default:
                break;
            }
        }
    }

    // The stroke: the line style scaled by the zoom, at the outline's own places.
    if (!stroked)
        return;
    const bool effectOutline = item.m_kind == CContour::kEffectShape;
    if (effectOutline && target.kind == DrawTargetKind::StageSnapshot)
        return;
    const quarnel::Rgba colour = PenColour(item.m_lineStyle.m_colour, item.m_colorTransforms.get());
    if (colour.a == 0)
        return;
    quarnel::DrawPath path;
    StagePoint last;
    bool open = false;
    for (const CEdge& edge : item.m_edges) {
        const EdgePoints& e = edge.m_stage;
        const StagePoint start{e.start.x - ox, e.start.y - oy};
        if (!open || start != last) {
            if (open && item.IsClosed())
                path.Close();
            path.MoveTo(start.x, start.y);
            open = true;
        }
        last = {e.end.x - ox, e.end.y - oy};
        if (edge.IsCurve())
            path.CubicTo(e.cubic1.x - ox, e.cubic1.y - oy, e.cubic2.x - ox, e.cubic2.y - oy, last.x, last.y);
        else
            path.LineTo(last.x, last.y);
    }
    if (item.IsClosed())
        path.Close();

    std::vector<double> dashes;
    if (effectOutline)
        dashes = {5 * penWidth, 2 * penWidth, 15 * penWidth, 4 * penWidth};
    const quarnel::StrokeStyle style(penWidth, quarnel::LineCap::Round, quarnel::LineJoin::Round, 10, dashes);
    dc.Save();
    dc.SetAntialias(quarnel::Antialias::Fast);
    dc.SetTolerance(0.25);
    clipContext();
    dc.Stroke(path, quarnel::Paint::Solid(colour), style);
    dc.Restore();
}
