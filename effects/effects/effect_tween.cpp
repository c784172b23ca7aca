/*
 * Computes the in-between states of an effect from a start and an end instance. TweenStates clones
 * the start for each inner frame, sets its matrix, position and colours by eased fractions, and
 * refreshes its corners last. The matrix is tweened either by column lengths and angles or, in the
 * proportional case, term by term. With a path, DistributeAlongPath supplies evenly spaced
 * positions instead, and the move easing is not used.
 */
#include "effects/effects/effect_tween.h"

#include "model/shape_element.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Columns {
    double xLength = 0, xAngle = 0; // x column sx·(xa, xb)
    double yLength = 0, yAngle = 0; // y column sy·(−ya, yb)
};

// The clamp keeps rounding from pushing the ratio past 1, where acos gives NaN. The small
// tolerance on the sign keeps noise from turning a half turn of +180 degrees into -180, which
// would reverse the tween's direction.
double SignedAngle(double along, double length, double signComponent) {
    if (length <= 0.0)
        return 0.0;
    const double angle = std::acos(std::clamp(along / length, -1.0, 1.0));
    return signComponent < -0.000001 ? -angle : angle;
}

Columns ReadColumns(const CInstance& s) {
    Columns c;
    const double xx = s.m_scaleX * s.m_a, xy = s.m_scaleX * s.m_b;
    const double yx = -s.m_scaleY * s.m_c, yy = s.m_scaleY * s.m_d;
    c.xLength = std::hypot(xx, xy);
    c.xAngle = SignedAngle(xx, c.xLength, xy);
    c.yLength = std::hypot(yx, yy);
    // Measured from the y axis, so a plain rotation that gives the x column +30 degrees gives the
    // y column -30.
    c.yAngle = SignedAngle(yy, c.yLength, yx);
    return c;
}

double Lerp(double a, double b, double f) {
    return a + f * (b - a);
}

void TweenPosition(CInstance& out, const CInstance& start, const CInstance& end, double g) {
    // With a shared, non-zero pivot the registration point moves on a straight line, even while
    // the matrix turns around it. PlaceRegistrationAt maps the pivot through out's matrix, so that
    // matrix must be final before this call. In the other cases the translation itself is
    // interpolated.
    const bool pivotSet = std::abs(start.m_pivotX) > 0.000001 || std::abs(start.m_pivotY) > 0.000001;
    if (pivotSet && start.m_pivotX == end.m_pivotX && start.m_pivotY == end.m_pivotY) {
        double sx, sy, ex, ey;
        RegistrationPosition(start, sx, sy);
        RegistrationPosition(end, ex, ey);
        PlaceRegistrationAt(out, Lerp(sx, ex, g), Lerp(sy, ey, g));
        return;
    }
    out.m_positionX = Lerp(start.m_positionX, end.m_positionX, g);
    out.m_positionY = Lerp(start.m_positionY, end.m_positionY, g);
}

} // namespace

// Frame i of n, counted from 0. For n = 11 and i = 5, ease 0 gives 0.5, ease 100 gives 0.5 × (1 +
// (0.6 - 1)) = 0.3 and ease -100 gives 0.7. At i = n - 2 the ease term vanishes, leaving i / (n -
// 1). Fewer than two frames give 0, which avoids dividing by zero.
double EasedFraction(int easePercent, int i, int n) {
    const double t = n - 1;
    if (t < 1.0)
        return 0.0;
    return (i / t) * (1.0 + (easePercent / 100.0) * ((i + 1) / t - 1.0));
}

void TweenMatrix(CInstance& out, const CInstance& start, const CInstance& end, int i, int n, const TweenParams& p,
                 bool pathGivesPosition) {
    const Columns a = ReadColumns(start);
    const Columns b = ReadColumns(end);
    double xAngle = a.xAngle, yAngle = a.yAngle;
    if (p.rotateType == int(RotateType::Keep)) {
        out.m_b = start.m_b;
        out.m_c = start.m_c;
    } else {
        double xEnd = b.xAngle, yEnd = b.yAngle;
        // A rotation changes the two column angles by opposite amounts, so whole turns are added
        // to one and taken from the other; equal signs would shear the shape on the way.
        if (p.rotateType == int(RotateType::TurnsForward)) {
            xEnd += kTwoPi * p.rotateTimes;
            yEnd -= kTwoPi * p.rotateTimes;
        } else if (p.rotateType == int(RotateType::TurnsBackward)) {
            xEnd -= kTwoPi * p.rotateTimes;
            yEnd += kTwoPi * p.rotateTimes;
        }
        const double f = EasedFraction(p.rotateEase, i, n);
        xAngle = Lerp(a.xAngle, xEnd, f);
        yAngle = Lerp(a.yAngle, yEnd, f);
        out.m_a = 1.0;
        out.m_d = 1.0;
        out.m_b = std::tan(xAngle);
        out.m_c = -std::tan(yAngle);
    }
    const double fs = EasedFraction(p.scaleEase, i, n);
    // The cosine undoes the stretch of the tangent terms: at 60 degrees and length 2 the scale is
    // 1 and m_b about 1.732, a column (1, 1.732) of length 2. This relies on direction terms m_a
    // and m_d of 1.
    out.m_scaleX = std::cos(xAngle) * Lerp(a.xLength, b.xLength, fs);
    out.m_scaleY = std::cos(yAngle) * Lerp(a.yLength, b.yLength, fs);
    out.m_transformKind = 1;
    if (!pathGivesPosition)
        TweenPosition(out, start, end, EasedFraction(p.moveEase, i, n));
}

// Interpolates the stored terms directly, so column lengths are not preserved during a turn;
// rotateType, rotateTimes and the pivot have no influence here.
void TweenMatrixLinear(CInstance& out, const CInstance& start, const CInstance& end, int i, int n, const TweenParams& p,
                       bool pathGivesPosition) {
    const double fs = EasedFraction(p.scaleEase, i, n);
    const double fr = EasedFraction(p.rotateEase, i, n);
    out.m_scaleX = Lerp(start.m_scaleX, end.m_scaleX, fs);
    out.m_scaleY = Lerp(start.m_scaleY, end.m_scaleY, fs);
    out.m_b = Lerp(start.m_b, end.m_b, fr);
    out.m_c = Lerp(start.m_c, end.m_c, fr);
    if (!pathGivesPosition) {
        const double g = EasedFraction(p.moveEase, i, n);
        out.m_positionX = Lerp(start.m_positionX, end.m_positionX, g);
        out.m_positionY = Lerp(start.m_positionY, end.m_positionY, g);
    }
}

InstanceList TweenStates(const CInstance& start, CInstance& end, int n, const TweenParams& p, const CShapeElement* path,
                         bool proportional) {
    InstanceList states;
    std::vector<CPoint2D> positions;
    if (path)
        positions = DistributeAlongPath(*path, start, n);
    const bool colour = start.m_colourOn || end.m_colourOn;
    // Start and end stand for frames 0 and n - 1, so only the n - 2 states between them are made:
    // three for n = 5, none for n = 2 or less.
    for (int i = 1; i <= n - 2; ++i) {
        std::unique_ptr<CInstance> s = start.Clone();
        if (path) {
            s->m_positionX = positions[size_t(i)].x;
            s->m_positionY = positions[size_t(i)].y;
        }
        if (proportional)
            TweenMatrixLinear(*s, start, end, i, n, p, path != nullptr);
        else
            TweenMatrix(*s, start, end, i, n, p, path != nullptr);
        if (colour) {
            const double f = EasedFraction(p.colourEase, i, n);
            const auto from = ColourValues(start);
            const auto to = ColourValues(end);
            const auto out = ColourValues(*s);
            // Easing can overshoot the end values, so the result is clamped before the cast, which
            // then truncates towards zero.
            for (size_t k = 0; k < out.size(); ++k)
                *out[k] = int32_t(std::clamp(Lerp(*from[k], *to[k], f), -2147483648.0, 2147483647.0));
            s->m_colourOn = 1;
        }
        RefreshCorners(*s);
        states.push_back(std::move(s));
    }
    // The end state is moved to the path's last position so that it continues the series of
    // in-between states.
    if (path && !positions.empty()) {
        end.m_positionX = positions.back().x;
        end.m_positionY = positions.back().y;
    }
    return states;
}

std::vector<CPoint2D> DistributeAlongPath(const CShapeElement& path, const CInstance& instance, int n) {
    std::vector<CPoint2D> positions;
    if (n <= 0)
        return positions;
    const CPoint2D origin(instance.m_positionX, instance.m_positionY);
    positions.reserve(size_t(n));
    positions.push_back(origin);
    if (path.m_regions.empty()) {
        positions.resize(size_t(n), origin);
        return positions;
    }
    // The outline as a polyline, moved so that its start lies on the translation. A move point starts over
    // without a segment.
    const CFillRegion& region = path.m_regions.front();
    const double dx = origin.x - region.m_start.x, dy = origin.y - region.m_start.y;
    struct Segment {
        CPoint2D a, b;
        double length;
    };
    std::vector<Segment> segments;
    CPoint2D previous = region.m_start;
    for (const CPathPoint& source : region.m_points) {
        if (source.IsMove()) {
            previous = source.m_end;
            continue;
        }
        const std::vector<CPoint2D> line = source.Flatten(previous.x, previous.y);
        for (size_t k = 1; k < line.size(); ++k) {
            const double length = std::hypot(line[k].x - line[k - 1].x, line[k].y - line[k - 1].y);
            // Segments without length are dropped because the placement below divides by the
            // length.
            if (length > 0 && std::isfinite(length))
                segments.push_back({line[k - 1], line[k], length});
        }
        previous = source.m_end;
    }
    double total = 0;
    for (const Segment& s : segments)
        total += s.length;
    if (n == 1 || !(total > 0) || !std::isfinite(total)) {
        positions.resize(size_t(n), origin);
        return positions;
    }
    // Segments of length 3 and 7 with n = 3 give a step of 5. The first leaves walked = 3; in the
    // second, used becomes 2 and places a point at 2/7, then becomes 7 and places one at its end.
    const double step = total / (n - 1);
    double walked = 0; // since the last placed position
    for (const Segment& s : segments) {
        double used = 0;
        while (int(positions.size()) < n && walked + (s.length - used) >= step) {
            used += step - walked;
            walked = 0;
            const double f = used / s.length;
            positions.emplace_back(s.a.x + (s.b.x - s.a.x) * f + dx, s.a.y + (s.b.y - s.a.y) * f + dy);
        }
        walked += s.length - used;
    }
    const CPoint2D last(previous.x + dx, previous.y + dy);
    // Rounding can leave the final step just short of its length, so missing positions are filled
    // with the path's end.
    while (int(positions.size()) < n)
        positions.push_back(last);
    return positions;
}
