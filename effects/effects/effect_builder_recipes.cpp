// The special recipes: effects that reveal the object through moving masks, type a text behind a cursor,
// trail copies of the object or hand a board of units to a frame script.
#include "effects/effects/effect_builder.h"

#include "effects/effects/effects_strings.h"
#include "model/frame.h"
#include "model/symbol_bundle.h"
#include "platform/file_io.h"
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// The mask shapes' colours: strips and bars, circles and dots, the typewriter's cursor.
constexpr uint32_t kStripColour = 0x00FF00;
constexpr uint32_t kDotColour = 0x0000FF;
constexpr uint32_t kCursorColour = 0xFF0000;

// Size, centre, registration point and translation of a subject.
struct Extent {
    // Sizes come from the stored box without the instance's scale or matrix. The absolute values
    // keep them non-negative even if the box's corners are swapped.
    double w, h, cx, cy, rx, ry, tx, ty;
    explicit Extent(const CInstance& s)
        : w(std::abs(s.m_box->m_boundsMax.x - s.m_box->m_boundsMin.x)),
          h(std::abs(s.m_box->m_boundsMax.y - s.m_box->m_boundsMin.y)),
          cx((s.m_box->m_boundsMin.x + s.m_box->m_boundsMax.x) / 2),
          cy((s.m_box->m_boundsMin.y + s.m_box->m_boundsMax.y) / 2), rx(s.m_pivotX), ry(s.m_pivotY), tx(s.m_positionX),
          ty(s.m_positionY) {}
};

void SetFlags(CInstance& s, bool colour = true) {
    s.m_transformKind = 1;
    if (colour)
        s.m_colourOn = 1;
}

// Leaves the corners as they were, unlike SetScales; a caller that needs them current refreshes
// them after the move.
void MoveBy(CInstance& s, double dx, double dy) {
    s.m_positionX += dx;
    s.m_positionY += dy;
}

void SetScales(CInstance& s, double sx, double sy) {
    s.m_scaleX = sx;
    s.m_scaleY = sy;
    RefreshCorners(s);
}

// A unit of a mask, open (as made) and closed (scaled down and moved): entering tweens from closed to open,
// leaving the other way.
struct MaskUnit {
    std::unique_ptr<CInstance> closed, open;
    // The closed scales replace the unit's own instead of multiplying them. The shift decides
    // where the unit collapses: a strip 100 wide centred at 2000 and moved by -50 shrinks onto its
    // left edge at 1950, and without the shift onto its centre.
    MaskUnit(const CInstance& unit, double closedScaleX, double closedScaleY, double dx, double dy)
        : closed(unit.Clone()), open(unit.Clone()) {
        SetScales(*closed, closedScaleX, closedScaleY);
        MoveBy(*closed, dx, dy);
        RefreshCorners(*closed);
    }
    // The result refers into this unit, so the unit must outlive its use.
    const CInstance& From(bool leaving) const { return leaving ? *open : *closed; }
    const CInstance& To(bool leaving) const { return leaving ? *closed : *open; }
};

// An instance of a clip made from a state of its content: the state's place, the clip's own scale.
std::unique_ptr<CInstance> ClipInstanceFrom(const CInstance& state, int32_t clipId, double scaleX, double scaleY) {
    std::unique_ptr<CInstance> instance = state.Clone();
    instance->m_refs.front() = CElementRef(ElementKind::MovieClip, clipId);
    // The clip's content already carries the animated scale. Callers therefore pass 1 for the
    // animated axis; keeping the state's scale there would apply it twice.
    SetScales(*instance, scaleX, scaleY);
    return instance;
}

// The pattern with its %d and %f filled in order, numbers in the C locale.
std::string BoardScriptPrefix(int count, double width, double height) {
    std::string out;
    const std::string values[] = {std::to_string(count), quarnel::FormatFixed(width, 6),
                                  quarnel::FormatFixed(height, 6)};
    size_t next = 0;
    for (const char* p = EffectStrings::kBoardScriptPrefix; *p; ++p) {
        // Both placeholders take the next value whatever their letter, so the pattern must ask for
        // count, width and height in that order. Once the three are used up, further placeholders
        // are copied as they stand.
        if (p[0] == '%' && (p[1] == 'd' || p[1] == 'f') && next < std::size(values)) {
            out += values[next++];
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

// Reads m_frames, so recipes must settle the frame count before calling it.
InstanceList CEffectBuilder::TweenChain(const CInstance& first, const CInstance& second,
                                        const CInstance& single) const {
    InstanceList states;
    if (m_frames == 1)
        states.push_back(single.Clone());
    if (m_frames < 2)
        return states;
    // The tween is given a clone, which then becomes the last state; the caller's second state
    // stays untouched.
    std::unique_ptr<CInstance> end = second.Clone();
    states.push_back(first.Clone());
    for (auto& s : TweenStates(first, *end, m_frames, m_tween, nullptr, m_proportional))
        states.push_back(std::move(s));
    states.push_back(std::move(end));
    return states;
}

int32_t CEffectBuilder::TweenIntoClip(const CInstance& first, const CInstance& second, const CInstance& single) {
    auto clip = NewEffectTimeline();
    InstanceList states = TweenChain(first, second, single);
    // With no frames the chain is empty; one state is still added so that the clip has content to
    // show.
    if (states.empty())
        states.push_back(single.Clone());
    FillLayerFromStates(*clip->m_layers.front(), states);
    return AddAuxiliaryClip(std::move(clip));
}

int CEffectBuilder::BuildTypewriter(CLayer& layer, const CInstance& subject, InstanceList* pieces) {
    InstanceList own;
    if (!pieces || pieces->empty()) {
        // An unbroken object counts as one piece: with 20 frames the cursor stands alone for 10,
        // then the object shows for the other 10.
        if (m_frames != 0)
            m_interval = m_frames / 2;
        own.push_back(subject.Clone());
        pieces = &own;
    }
    const InstanceList& list = *pieces;
    const int64_t n = int64_t(list.size());
    const int64_t interval = m_interval;
    // Without an interval all pieces show from the first frame and there is no cursor. This also
    // keeps zero out of the divisions by the interval below.
    if (interval == 0) {
        for (int i = 0; i < m_frames; ++i) {
            CFrame* frame = NewEffectFrame(layer);
            for (const auto& piece : list)
                PlaceInstance(*frame, piece->Clone());
        }
        return std::max(m_frames, 0);
    }
    double widths = 0, tallest = 0;
    for (const auto& piece : list) {
        widths += std::abs(piece->m_box->m_boundsMax.x - piece->m_box->m_boundsMin.x);
        tallest = std::max(tallest, std::abs(piece->m_box->m_boundsMax.y - piece->m_box->m_boundsMin.y));
    }
    // The cursor is as wide as the average piece and as tall as the tallest: pieces 10 and 30 wide
    // give a half width of 10.
    const double halfWidth = widths / double(n) * 0.5, halfHeight = tallest * 0.5;
    const int32_t shape =
        AddRectShape(halfWidth, halfHeight, LineStyle(0, kCursorColour, 255), FillStyle(1, kCursorColour, 100));
    std::unique_ptr<CInstance> cursor =
        NewShapeInstanceAt(list.front()->m_pivotX + list.front()->m_positionX,
                           list.front()->m_pivotY + list.front()->m_positionY, halfWidth, halfHeight, shape);
    const int64_t typing = n * interval;
    int64_t frames = m_frames;
    // Leaves one interval after typing with the full text and no cursor: 5 pieces at interval 4
    // give 24 frames, 20 of them typing. A configured frame count is used as it is, even if it
    // ends before the last piece appears.
    if (frames == 0)
        frames = std::min<int64_t>((n + 1) * interval, 2 * int64_t(kMaxEffectFrames));
    const double cursorHeight = 2 * halfHeight;
    for (int64_t i = 0; i < frames; ++i) {
        // The limit at the end of typing keeps the piece index below n. At interval 4 the cursor
        // steps from piece 0 to piece 1 in frame 4, the same frame in which piece 0 becomes
        // visible.
        if (i > 0 && i % interval == 0 && i < typing) {
            const CInstance& piece = *list[size_t(i / interval)];
            const CInstance& before = *list[size_t(i / interval - 1)];
            // Pieces on one line can differ in height, so a drop counts as a new line only when it
            // exceeds the cursor's height. Within a line the cursor moves by the distance between
            // pieces and keeps its y.
            if (cursorHeight < piece.m_positionY - cursor->m_positionY) {
                cursor->m_positionX = piece.m_positionX; // a new line
                cursor->m_positionY = piece.m_positionY;
            } else {
                cursor->m_positionX += piece.m_positionX - before.m_positionX;
            }
        }
        CFrame* frame = NewEffectFrame(layer);
        for (int64_t j = 0; j < n; ++j) {
            std::unique_ptr<CInstance> copy = list[size_t(j)]->Clone();
            // Pieces not yet typed are placed with zero alpha instead of being left out, so each
            // frame holds the full set in the same order.
            if (i < interval * (j + 1)) {
                copy->m_colourOn = 1;
                copy->m_colour.Edit().m_alphaMultiply = 0;
            }
            PlaceInstance(*frame, std::move(copy));
        }
        if (i < typing)
            PlaceInstance(*frame, cursor->Clone());
    }
    return int(frames);
}

// Lets columns of animated dots start one after another from the left edge. The object is the mask
// here and the dots are the masked content, so they show within the object's shape.
int CEffectBuilder::BuildDotReveal(CLayer& layer, const CInstance& subject) {
    const Extent x(subject);
    const int64_t requested = RequestedFrames();
    const double e = x.h / 4;
    // Columns of dots across the object; a very flat object is covered by at most this many.
    constexpr int64_t kMaxColumns = 256;
    // This is the number of columns after the first. An object 200 by 40 has e 10 and f 20, so 21
    // columns reach from its left edge to its right; a zero height gives f 0 and avoids the
    // division.
    const int64_t f = e > 0 ? int64_t(std::min(x.w / e, double(kMaxColumns))) : 0;
    int64_t frames = m_frames, interval = m_interval;
    if (requested != 0) {
        if (frames + f * interval < requested) {
            frames = requested - f * interval;
        } else {
            // Shortens the stagger until the dots have more than one frame to play or the interval
            // is down to 1. With 50 frames requested, f 20 and interval 3, the stagger alone needs
            // 60; interval 2 needs 40 and leaves 10 for each column.
            if (requested - f * interval < 1 && interval != 1)
                while (!(1 < requested - f * interval) && interval > 1)
                    --interval;
            frames = requested - f * interval;
        }
        // Too many columns for the frames asked: they all start at once.
        if (frames < 1) {
            interval = 0;
            frames = requested;
        }
    }
    m_frames = int(std::clamp<int64_t>(frames, 0, kMaxEffectFrames));
    m_interval = int(std::clamp<int64_t>(interval, 0, kMaxEffectFrames));
    m_interval = CappedInterval(int(f));

    const int32_t dot = AddEllipseShape(e, e, LineStyle(0, kDotColour, 255), FillStyle(1, kDotColour, 100), 0);
    std::unique_ptr<CInstance> unit = NewShapeInstance(dot, 2000, 2000);
    SetFlags(*unit);

    auto unitClip = NewEffectTimeline();
    // The file's frame counts are adjusted after m_frames is settled and before the dot is built
    // from them.
    AdjustLastSegment(CountTransformFrames(0));
    BuildFromTransformFile(*unitClip->m_layers.front(), *unit, nullptr, 0);
    const int32_t unitId = AddAuxiliaryClip(std::move(unitClip));

    auto columnClip = NewEffectTimeline();
    CFrame* columnFrame = NewEffectFrame(*columnClip->m_layers.front());
    for (int k = 0; k < 4; ++k)
        PlaceInstance(*columnFrame, NewClipInstance(unitId, 2000, x.ty - 0.75 * x.h / 2 + k * e));
    const int32_t columnId = AddAuxiliaryClip(std::move(columnClip));

    const int result = int(std::min<int64_t>(m_frames + f * m_interval, 2 * int64_t(kMaxEffectFrames)));
    layer.m_kind = LayerKind::Mask;
    FillLayerWithCopies(layer, subject, result);
    CLayer& masked = *AppendLayer(*m_clip, LayerKind::Masked);
    InstanceList columns;
    // The dots inside the column already carry the object's y, so 2000 stands here in place of ty;
    // using ty would apply the object's offset twice.
    columns.push_back(NewClipInstance(columnId, x.rx + x.tx - x.w / 2, x.ry + 2000));
    // Without a stagger every column is there from the first frame.
    while (m_interval == 0 && int64_t(columns.size()) <= f) {
        columns.push_back(columns.back()->Clone());
        MoveBy(*columns.back(), e, 0);
    }
    for (int j = 0; j < result; ++j) {
        // The list carries over between frames, so a started column stays in place while a new one
        // joins at each interval, until f have been added.
        if (j > 0 && m_interval > 0 && j % m_interval == 0 && f >= j / m_interval) {
            columns.push_back(columns.back()->Clone());
            MoveBy(*columns.back(), e, 0);
        }
        CFrame* frame = NewEffectFrame(masked);
        for (const auto& column : columns)
            PlaceInstance(*frame, column->Clone());
    }
    return result;
}

// Covers the object with ten strips that all play the same clip, opening or closing together, and
// uses them as the mask over the object.
int CEffectBuilder::BuildBlinds(CLayer& layer, const CInstance& subject, bool leaving) {
    const Extent x(subject);
    const double k = x.h / 2 * 0.2;
    const int32_t shape = AddRectShape(x.w / 2, k, LineStyle(0, kStripColour, 255), FillStyle(1, kStripColour, 100));
    std::unique_ptr<CInstance> unit = NewShapeInstance(shape, 2000, 2000);
    SetFlags(*unit);
    // For height 100, k is 10: the open strip is 20 high, and the closed one is 0.2 high and 5
    // further up. Strips stand k apart, so open neighbours overlap by half and leave no gaps.
    const MaskUnit strips(*unit, 1.0, 0.01, 0, -k / 2);
    const CInstance& first = strips.From(leaving);
    const int32_t stripClip = TweenIntoClip(first, strips.To(leaving), strips.To(leaving));

    auto blinds = NewEffectTimeline();
    CFrame* frame = NewEffectFrame(*blinds->m_layers.front());
    // Height is what the strip clip animates, so the instance's y scale is 1 and only the x scale
    // is taken from the state.
    std::unique_ptr<CInstance> strip = ClipInstanceFrom(first, stripClip, first.m_scaleX, 1.0);
    for (int s = 0; s < 10; ++s) {
        std::unique_ptr<CInstance> next = strip->Clone();
        MoveBy(*next, 0, k);
        PlaceInstance(*frame, std::move(strip));
        strip = std::move(next);
    }
    const int32_t blindsId = AddAuxiliaryClip(std::move(blinds));

    layer.m_kind = LayerKind::Mask;
    const bool text = subject.FirstKind() == ElementKind::Text;
    // A text's position is treated as its top left corner, so the strips are moved right by half
    // the width and run downwards from there. Other kinds are treated as centred on their pivot,
    // so the strips begin four steps above it.
    FillLayerWithCopies(
        layer, *NewClipInstance(blindsId, text ? x.tx + x.w / 2 : x.rx + x.tx, text ? x.ty + k : x.ry + x.ty - 4 * k),
        m_frames);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Masked), subject, m_frames);
    return std::max(m_frames, 0);
}

int CEffectBuilder::BuildIris(CLayer& layer, const CInstance& subject, bool leaving) {
    const Extent x(subject);
    // The half diagonal is at most about 1.414 times the larger half side, so the open circle
    // reaches the corners. An object 200 by 100 gets a radius of 141.4 against a half diagonal of
    // about 112.
    const double r = 1.414 * std::max(x.w / 2, x.h / 2);
    const int32_t shape = AddEllipseShape(r, r, LineStyle(0, kDotColour, 255), FillStyle(1, kDotColour, 100), 0);
    std::unique_ptr<CInstance> circle = NewShapeInstance(shape, x.tx, x.ty);
    SetFlags(*circle, false);
    const MaskUnit iris(*circle, 0.01, 0.01, 0, 0);
    // A single frame uses the open circle in both directions, so the object is shown whole.
    const int32_t clip = TweenIntoClip(iris.From(leaving), iris.To(leaving), *iris.open);
    layer.m_kind = LayerKind::Mask;
    FillLayerWithCopies(layer, *NewClipInstance(clip, x.tx + x.rx, x.ty + x.ry), m_frames);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Masked), subject, m_frames);
    return std::max(m_frames, 0);
}

// Wipes the object with ten horizontal strips that start one interval apart. The interval is
// settled first because the frames left for each strip depend on it.
int CEffectBuilder::BuildStripWipe(CLayer& layer, const CInstance& subject, bool leaving) {
    const Extent x(subject);
    const int64_t requested = RequestedFrames();
    int64_t interval = m_interval;
    // Lowers the interval until nine delays fit within the request: 30 frames at interval 5 come
    // down to 3, since 27 is the first total below 30.
    if (requested != 0 && m_frames + 9 * interval >= requested && requested - 9 * interval < 1 && interval != 0)
        while (9 * interval >= requested && interval > 0)
            --interval;
    m_interval = int(interval);
    m_interval = CappedInterval(9);
    if (requested != 0)
        m_frames = int(std::max<int64_t>(requested - 9 * int64_t(m_interval), 0));

    const double k = x.h * 0.1;
    const int32_t shape = AddRectShape(x.w / 2, k, LineStyle(0, kStripColour, 255), FillStyle(1, kStripColour, 100));
    std::unique_ptr<CInstance> unit = NewShapeInstance(shape, 2000, 2000);
    SetFlags(*unit);
    MaskUnit strip(*unit, 0.0001, 1.0, -x.w / 2, 0); // grows from the left edge
    // Makes the open strip slightly wider than the object, 202 for a width of 200. It is set after
    // construction so that the closed state keeps its own scale.
    SetScales(*strip.open, 1.01, 1.0);
    const CInstance& first = strip.From(leaving);
    const CInstance& second = strip.To(leaving);

    InstanceList deltas = TweenChain(first, second, second);
    if (deltas.empty())
        deltas.push_back(second.Clone());
    // The base must be a copy, because the loop also subtracts it from the first state itself.
    // Afterwards the states are differences from the start, which can be applied to strips at any
    // height.
    const std::unique_ptr<CInstance> base = deltas.front()->Clone();
    for (auto& d : deltas)
        SubtractInstanceTransform(*d, *base);
    InstanceList strips;
    strips.push_back(base->Clone());
    // Centres run from -4.5k to 4.5k, symmetric about the middle: for height 100 that is -45 to
    // 45, with each strip 20 high.
    MoveBy(*strips.back(), 0, -4.5 * k);
    for (int s = 1; s < 10; ++s) {
        strips.push_back(strips.back()->Clone());
        MoveBy(*strips.back(), 0, k);
    }
    auto clip = NewEffectTimeline();
    LayStaggeredFrames(*clip->m_layers.front(), strips, deltas);
    const int32_t clipId = AddAuxiliaryClip(std::move(clip));

    const int result = m_frames > 0 ? m_frames + 9 * m_interval : 0;
    layer.m_kind = LayerKind::Mask;
    FillLayerWithCopies(layer, *NewClipInstance(clipId, x.tx + x.rx, x.ty + x.ry), result);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Masked), subject, result);
    return result;
}

int CEffectBuilder::BuildBoardScript(CLayer& layer, const CInstance& subject, bool leaving) {
    const Extent x(subject);
    std::string script;
    // A path that is not found, an empty file and a failed read all end as an empty script, which
    // the fallback below tests for.
    try {
        const std::filesystem::path path = EffectFilePath(m_folder, m_fileNames[0]);
        script = path.empty() ? std::string() : quarnel::ReadWholeFile(path);
    } catch (const quarnel::FileError&) {
        script.clear();
    }
    // Without its script the board would stay empty and hide the object for good: the object is shown
    // plainly instead.
    if (script.empty()) {
        FillLayerWithCopies(layer, subject, m_frames);
        return std::max(m_frames, 0);
    }
    const double p = x.w * 0.1, q = x.h * 0.1;
    const int32_t shape = AddRectShape(p, q, LineStyle(0, kStripColour, 255), FillStyle(1, kStripColour, 100));
    std::unique_ptr<CInstance> square = NewShapeInstance(shape, 2000, 2000);
    SetFlags(*square);
    // Moving the closed square by its half width makes it collapse onto its left edge instead of
    // its centre.
    const MaskUnit units(*square, 0.0001, 1.0, -p, 0);
    const CInstance& first = units.From(leaving);
    const int32_t unitClip = TweenIntoClip(first, units.To(leaving), units.To(leaving));

    auto board = NewEffectTimeline();
    CFrame* frame = NewEffectFrame(*board->m_layers.front());
    std::unique_ptr<CInstance> unit = ClipInstanceFrom(first, unitClip, 1.0, first.m_scaleY);
    // The name is how a script can address the unit. A single unit is placed here; any further
    // ones have to come from the script.
    unit->SetInstanceName(std::string(EffectStrings::kBoardUnitName));
    MoveBy(*unit, -300, 0);
    PlaceInstance(*frame, std::move(unit));
    // The prefix goes first so that its values stand before the file's code. It receives the full
    // size of a square, as p and q are half sizes.
    frame->m_script = BoardScriptPrefix(EffectStrings::kBoardCount, 2 * p, 2 * q) + script;
    const int32_t boardId = AddAuxiliaryClip(std::move(board));

    layer.m_kind = LayerKind::Mask;
    FillLayerWithCopies(layer, *NewClipInstance(boardId, x.tx, x.ty), m_frames);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Masked), subject, m_frames);
    return std::max(m_frames, 0);
}

// Plays the same transform states for six copies, each starting one interval after the one before
// and fainter while it moves.
int CEffectBuilder::BuildEcho(CLayer& layer, const CInstance& subject) {
    constexpr int kCopies = 6;
    // The configured frames are passed as the total to share, so m_frames afterwards is the length
    // of one copy's run; the code below depends on that.
    FitPieceFrames(kCopies, m_frames);
    m_interval = CappedInterval(kCopies - 1);
    AdjustLastSegment(CountTransformFrames(0));
    InstanceList states;
    RunTransformFile(states, subject, 0, 0);
    if (states.empty() || m_frames <= 0)
        return 0;
    const int64_t frames = m_frames, interval = m_interval;
    // The last copy starts after five intervals: 20 frames at interval 2 make 30.
    const int64_t result = frames + (kCopies - 1) * interval;
    const size_t last = states.size() - 1;
    for (int64_t i = 0; i < result; ++i) {
        CFrame* frame = NewEffectFrame(layer);
        for (int c = 0; c < kCopies; ++c) {
            const int64_t delay = c * interval;
            std::unique_ptr<CInstance> copy;
            if (i < delay) {
                copy = states.front()->Clone();
                copy->m_colourOn = 1;
                copy->m_colour.Edit().m_alphaMultiply = 0;
            } else if (i < delay + frames) {
                // The index is held at the last state in case the file gave fewer states than
                // frames.
                copy = states[std::min(size_t(i - delay), last)]->Clone();
                copy->m_colourOn = 1;
                // Integer division lowers the alpha of copies 0 to 5 by 0, 16, 33, 50, 66 and 83.
                // The reduction ends with the copy's run, after which it rests on the last state
                // unfaded.
                copy->m_colour.Edit().m_alphaMultiply =
                    SaturatingAdd(copy->m_colour->m_alphaMultiply, -(100 * c / kCopies));
            } else {
                copy = states[last]->Clone();
            }
            PlaceInstance(*frame, std::move(copy));
        }
    }
    return int(result);
}

int CEffectBuilder::BuildPassWipe(CLayer& layer, const CInstance& subject) {
    const Extent x(subject);
    CLayer& masked = *MakeMaskLayers(1);
    const int32_t shape =
        AddRectShape(x.w / 2, x.h / 2, LineStyle(0, kStripColour, 255), FillStyle(1, kStripColour, 100));
    // Cloning the subject gives the bar the same scale and matrix. Its reference, library name,
    // bounds and pivot are then replaced, since they describe the object and not the rectangle.
    std::unique_ptr<CInstance> middle = subject.Clone();
    middle->m_refs.front() = CElementRef(ElementKind::Shape, shape);
    middle->m_libraryName.clear();
    middle->SetBounds(CPoint2D(-x.w / 2, -x.h / 2), CPoint2D(x.w / 2, x.h / 2));
    middle->m_pivotX = middle->m_pivotY = 0;
    // The rectangle is centred on its origin, so it has to move to the centre of the object's box
    // to cover it.
    MoveBy(*middle, x.cx, x.cy);
    RefreshCorners(*middle);
    std::unique_ptr<CInstance> upper = middle->Clone(), lower = middle->Clone();
    // The bar starts one full height above the object and ends one below, so the object is hidden
    // at both ends and fully shown halfway. A single frame uses the middle position.
    MoveBy(*upper, 0, -x.h);
    MoveBy(*lower, 0, x.h);
    InstanceList states = TweenChain(*upper, *lower, *middle);
    FillLayerFromStates(layer, states);
    FillLayerWithCopies(masked, subject, m_frames);
    return std::max(m_frames, 0);
}

// Moves a bar from left to right across the object. A copy of the object masks the bar, and the
// plain object lies on a normal layer behind both, so it stays visible throughout.
int CEffectBuilder::BuildShine(CLayer& layer, const CInstance& subject) {
    const Extent x(subject);
    std::unique_ptr<CInstance> object = subject.Clone();
    object->m_pivotX = x.cx;
    object->m_pivotY = x.cy;
    CLayer& masked = *MakeMaskLayers(1);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Normal), *object, m_frames);
    std::unique_ptr<CInstance> mask = object->Clone();
    SetFlags(*mask, false);
    AdjustTransform(*mask, 0, 0.05, 0, 0);
    FillLayerWithCopies(layer, *mask, m_frames);
    // Must come before the bar's width is computed, which divides by the frame count.
    if (m_frames <= 0)
        return 0;
    // The bar is about as wide as its step per frame: width 400 over 20 frames gives 20. The
    // minimum half width of 2 keeps it at least 4 wide on small objects or long runs.
    const double halfWidth = std::max(2.0, (x.w / 2) / m_frames);
    const int32_t shape =
        AddRectShape(halfWidth, x.h / 2, LineStyle(0, kStripColour, 255), FillStyle(1, kStripColour, 100));
    std::unique_ptr<CInstance> left = NewShapeInstance(shape, mask->m_positionX - x.w / 2, mask->m_positionY);
    left->m_transformKind = mask->m_transformKind;
    // Takes over the mask's y scale so that the bar's height follows the masking copy.
    left->m_scaleY = mask->m_scaleY;
    MoveBy(*left, x.cx, x.cy);
    RefreshCorners(*left);
    std::unique_ptr<CInstance> right = left->Clone();
    MoveBy(*right, x.w, 0);
    InstanceList states = TweenChain(*left, *right, *left);
    FillLayerFromStates(masked, states);
    return m_frames;
}

// Uses the object as a mask over two copies of a gradient rectangle, one fixed and one moving
// across it, so the object's shape appears filled with the gradient.
int CEffectBuilder::BuildRainbowSweep(CLayer& layer, const CInstance& subject) {
    const Extent x(subject);
    std::vector<CGradientStop> stops;
    const std::pair<int32_t, uint32_t> colours[] = {{0, 0x640000FF},   {42, 0x6400FFFF},  {93, 0x6400FF00},
                                                    {127, 0x64FFFF00}, {170, 0x64FF0000}, {212, 0x64FF00FF},
                                                    {255, 0x640000FF}};
    for (const auto& [ratio, colour] : colours) {
        CGradientStop stop;
        stop.m_ratio = ratio;
        stop.m_colour = colour;
        stops.push_back(stop);
    }
    const int32_t fill = FillStyle(2, kStripColour, 100, stops);
    const int32_t line = LineStyle(0, kStripColour, 100);
    const int32_t shape = AddRectShape(x.w / 2, x.h / 2, line, fill);
    std::unique_ptr<CInstance> rect = NewShapeInstance(shape, x.rx + x.tx, x.ry + x.ty);
    SetFlags(*rect);
    layer.m_kind = LayerKind::Mask;
    FillLayerWithCopies(layer, subject, m_frames);
    // Appended before the fixed rectangle so that the moving one lies in front of it.
    CLayer& sweep = *AppendLayer(*m_clip, LayerKind::Masked);
    FillLayerWithCopies(*AppendLayer(*m_clip, LayerKind::Masked), *rect, m_frames);
    std::unique_ptr<CInstance> from = rect->Clone(), to = rect->Clone();
    // The moving rectangle starts fully to the left and ends fully to the right; at both ends the
    // fixed one behind it still fills the shape.
    MoveBy(*from, -x.w, 0);
    MoveBy(*to, x.w, 0);
    InstanceList states = TweenChain(*from, *to, *rect);
    FillLayerFromStates(sweep, states);
    return std::max(m_frames, 0);
}
