/*
 * Measures points against line segments, places points along lines, turns box corners and finds
 * the axis points of a radial fill's ellipse. The remaining functions are small services for
 * images, frames, text and pending placements. The geometry keeps no state of its own, but
 * FindEllipseAxisPoints reads its curves back from the shared point buffer that FlattenQuadBezier
 * fills. The frame functions start from the current movie, and ShowFrame can be pointed at another
 * one.
 */
#include "model/geometry.h"

#include "model/current_movie.h"
#include "model/movie_model.h"
#include "platform/draw_text.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <numbers>

namespace {

bool Between(double v, double a, double b) {
    return (v >= a && v <= b) || (v >= b && v <= a);
}

constexpr double kPi = std::numbers::pi;

} // namespace

double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2) {
    constexpr double kNotBeside = 99999.0;
    // Tested first, so a segment shorter than 0.05 both ways counts as vertical and the length
    // divided by at the end is at least 0.05. The distance is taken from the middle of x1 and x2:
    // 10 and 10.04 with px = 13 give |26 - 20.04| / 2 = 2.98.
    if (std::fabs(x2 - x1) < 0.05)
        return Between(py, y1, y2) ? std::fabs(2.0 * px - x1 - x2) / 2.0 : kNotBeside;
    if (!Between(px, x1, x2))
        return kNotBeside;
    if (std::fabs(y2 - y1) < 0.05)
        return std::fabs(2.0 * py - y1 - y2) / 2.0;
    double dx = x2 - x1, dy = y2 - y1;
    return std::fabs(dy * (px - x1) - dx * (py - y1)) / std::hypot(dx, dy);
}

bool IsPointOnSegment(double px, double py, double x1, double y1, double x2, double y2) {
    if (std::fabs(x2 - x1) < 0.05)
        return std::fabs(2.0 * px - x1 - x2) < 0.1 && Between(py, y1, y2);
    if (!Between(px, x1, x2))
        return false;
    if (std::fabs(y2 - y1) < 0.05)
        return std::fabs(2.0 * py - y1 - y2) < 0.1;
    const double lineY = y1 + (y2 - y1) * (px - x1) / (x2 - x1);
    return std::fabs(py - lineY) < 0.05;
}

double PointSegmentDistance(double x1, double y1, double x2, double y2, double px, double py, double& footX,
                            double& footY) {
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) < 0.001) {
        footX = (x1 + x2) / 2.0;
        footY = py;
    } else if (std::fabs(dy) < 0.001) {
        footX = px;
        footY = (y1 + y2) / 2.0;
    } else {
        // t is the foot's place along the segment, 0 at the first point and 1 at the second, not
        // yet limited to that range. From (0, 0) to (4, 2) with the point (1, 3): (4 + 6) / 20 =
        // 0.5, so the foot is (2, 1).
        const double t = ((px - x1) * dx + (py - y1) * dy) / (dx * dx + dy * dy);
        footX = x1 + t * dx;
        footY = y1 + t * dy;
    }
    // Beyond an end: the end itself. Along a vertical or horizontal line one coordinate tells.
    const bool useY = std::fabs(dx) < std::fabs(dy);
    // The axis with the larger difference decides, because on a vertical line footX is just the
    // middle of x1 and x2 and cannot show that the foot is past an end.
    const double f = useY ? footY : footX, a = useY ? y1 : x1, b = useY ? y2 : x2;
    if (!Between(f, a, b)) {
        const bool nearFirst = std::fabs(f - a) <= std::fabs(f - b);
        footX = nearFirst ? x1 : x2;
        footY = nearFirst ? y1 : y2;
    }
    return std::hypot(px - footX, py - footY);
}

double SegmentDistance(double x1, double y1, double x2, double y2, double px, double py) {
    double fx, fy;
    return PointSegmentDistance(x1, y1, x2, y2, px, py, fx, fy);
}

void PointAlongLine(double x1, double y1, double x2, double y2, double d, double& x, double& y) {
    if (std::fabs(x2 - x1) < 0.0001) {
        x = (x1 + x2) / 2.0;
        y = Between(y1 + d, y1, y2) ? y1 + d : y1 - d;
        return;
    }
    const double slope = (y2 - y1) / (x2 - x1);
    // The x part of a move of length d along the line. From (0, 0) to (8, 6) with d = 5: slope
    // 0.75, step 5 / 1.25 = 4, so the result is (4, 3).
    const double step = d / std::sqrt(1.0 + slope * slope);
    // The plus side is kept only when it stays within the segment; otherwise the minus side is
    // taken without a further check, which is also how a second point to the left is reached.
    x = Between(x1 + step, x1, x2) ? x1 + step : x1 - step;
    y = y1 + slope * (x - x1);
}

void PointAlongLineFromEnd(double x1, double y1, double x2, double y2, double d, double& x, double& y) {
    if (std::fabs(x2 - x1) < 0.00001) {
        x = (x1 + x2) / 2.0;
        // Either sign of d leads from the second point towards the first one's y: y1 = 10 and y2 =
        // 2 give 5 for d = 3 and for d = -3.
        const bool up = (y2 <= y2 + d && y2 <= y1) || (y2 >= y2 + d && y2 >= y1);
        y = up ? y2 + d : y2 - d;
        return;
    }
    const double slope = (y2 - y1) / (x2 - x1);
    const double k = d / std::sqrt(1.0 + slope * slope);
    const bool forward = (x2 <= x1 && x1 <= x2 + k) || (x2 + k <= x2 && x1 <= x2);
    x = forward ? x2 + k : x2 - k;
    y = y1 + slope * (x - x1);
}

void IntersectPerpendicular(double px, double py, double s1, double qx, double qy, double s2, double& x, double& y) {
    if (px == qx && py == qy) {
        x = px;
        y = py;
        return;
    }
    if (std::fabs(s1) < 0.00001) {
        x = px;
        y = qy + s2 * (px - qx);
        return;
    }
    // y = py − (x − px) / s1 meets y = qy + s2 (x − qx).
    const double denominator = s2 + 1.0 / s1;
    // Zero when s2 = -1 / s1, which makes the two lines parallel. Otherwise p = (0, 0), s1 = 1, q
    // = (0, 4), s2 = 1 give x = -4 / 2 = -2 and y = 2.
    if (std::fabs(denominator) < 1e-12) {
        x = px;
        y = py;
        return;
    }
    x = (py - qy + px / s1 + s2 * qx) / denominator;
    y = qy + s2 * (x - qx);
}

// The arctangent of the absolute ratio lies between 0 and π/2, and the signs then place it in its
// quadrant: (-1, 1) gives π - π/4 = 3π/4. dx = 0 comes first because the ratio divides by it; the
// zero vector gives 0.
double AngleOfVector(double dx, double dy) {
    if (dx == 0.0)
        return dy > 0.0 ? kPi / 2.0 : dy < 0.0 ? 3.0 * kPi / 2.0 : 0.0;
    const double t = std::atan(std::fabs(dy / dx));
    if (dx > 0.0)
        return dy >= 0.0 ? t : 2.0 * kPi - t;
    return dy >= 0.0 ? kPi - t : kPi + t;
}

double RotateBoxCorners(const double xs[4], const double ys[4], double cx, double cy, double firstX, double firstY,
                        double secondX, double secondY, double outX[4], double outY[4]) {
    const double angle = AngleOfVector(secondX - cx, -(secondY - cy)) - AngleOfVector(firstX - cx, -(firstY - cy));
    const double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < 4; ++k) {
        // Both coordinates are read before either is written, so the output arrays may be the
        // input arrays.
        const double x = xs[k] - cx, y = ys[k] - cy;
        outX[k] = cx + c * x - s * y;
        outY[k] = cy + s * x + c * y;
    }
    return angle;
}

void FindEllipseAxisPoints(const double cornerX[4], const double cornerY[4], const double radialX[16],
                           const double radialY[16], double& farX, double& farY, double& nearX, double& nearY) {
    auto sq = [](double x, double y) { return x * x + y * y; };
    const double diagonal1 = sq(cornerX[2] - cornerX[0], cornerY[2] - cornerY[0]);
    const double diagonal2 = sq(cornerX[3] - cornerX[1], cornerY[3] - cornerY[1]);
    // A rectangle's diagonals are equal, a skewed frame's are not. These are squared lengths, so
    // the 4.0 is in squared pixels.
    if (std::fabs(diagonal1 - diagonal2) < 4.0) {
        // An unskewed frame: the axes end at radial points 0 and 4.
        const bool wide = sq(cornerX[3] - cornerX[0], cornerY[3] - cornerY[0]) <=
                          sq(cornerX[1] - cornerX[0], cornerY[1] - cornerY[0]);
        const int far = wide ? 0 : 4, near = wide ? 4 : 0;
        farX = radialX[far];
        farY = radialY[far];
        nearX = radialX[near];
        nearY = radialY[near];
        return;
    }
    const double cx = (radialX[0] + radialX[8]) / 2.0, cy = (radialY[0] + radialY[8]) / 2.0;
    farX = nearX = radialX[0];
    farY = nearY = radialY[0];
    double farthest = sq(farX - cx, farY - cy), nearest = farthest;
    const std::vector<CPoint2D>& points = GetPointBuffer();
    for (int arc = 0; arc < 8; ++arc) {
        // Eight quadratic arcs share their ends: even points lie on the curve, odd ones are
        // controls, and the modulo closes the ring, so arc 7 uses points 14, 15 and 0.
        const int a = 2 * arc, b = a + 1, c = (a + 2) % 16;
        const int n = FlattenQuadBezier(radialX[a], radialY[a], radialX[b], radialY[b], radialX[c], radialY[c]);
        for (int k = 0; k < n; ++k) {
            const CPoint2D& p = points[static_cast<size_t>(k)];
            const double d = sq(p.x - cx, p.y - cy);
            if (d > farthest) {
                farthest = d;
                farX = p.x;
                farY = p.y;
            }
            if (d < nearest) {
                nearest = d;
                nearX = p.x;
                nearY = p.y;
            }
        }
    }
}

bool GetImageSize(const CBitmapElement& image, int& width, int& height) {
    width = image.GetWidth();
    height = image.GetHeight();
    return width > 0 && height > 0;
}

bool GetMovieImageSize(int32_t imageId, int& width, int& height, const CMovieModel* movie) {
    const CBitmapElement* image = FindMovieImage(imageId, movie);
    return image && GetImageSize(*image, width, height);
}

CFrame* FindCurrentTimelineFrame(int32_t layerId, int32_t frameNumber) {
    CTimeline* timeline = GetCurrentTimeline();
    CLayer* layer = timeline ? timeline->FindLayer(layerId) : nullptr;
    return layer ? layer->GetFrame(frameNumber) : nullptr;
}

void ShowFrame(int32_t n, bool useOtherMovie, CMovieModel* otherMovie) {
    // With the flag set and no other movie nothing is shown; there is no fallback to the current
    // movie.
    CMovieModel* movie = useOtherMovie ? otherMovie : GetCurrentMovie();
    CTimeline* timeline = movie ? movie->FindTimeline(movie->m_currentTimelineId) : nullptr;
    if (!timeline)
        return;
    timeline->BuildDisplay(n, true, useOtherMovie ? movie : nullptr, true);
    timeline->MakeDisplayList();
    movie->SetDisplayedFrame(n);
}

int ImageFormatIndex(std::string_view path) {
    std::string extension = std::filesystem::path(std::string(path)).extension().string();
    if (extension.empty())
        return -1;
    extension.erase(0, 1);
    static constexpr std::array<std::string_view, 6> kKnown = {"bmp", "jpe", "jpeg", "jpg", "gif", "png"};
    for (size_t k = 0; k < kKnown.size(); ++k)
        if (quarnel::EqualsNoCase(extension, kKnown[k]))
            return static_cast<int>(k) + 1;
    return -1;
}

std::string FitTextToWidth(const quarnel::TextMeasurer& font, const std::string& text, int maxWidth, bool ellipsis) {
    if (text.empty() || font.Measure(text).width <= maxWidth)
        return text;
    const std::string suffix = ellipsis ? "..." : "";
    std::string head = text;
    while (!head.empty()) {
        // Drop one whole character from the end.
        size_t cut = head.size() - 1;
        // UTF-8 continuation bytes have the form 10xxxxxx. For "aé" (61 C3 A9) cut steps from A9
        // back to C3, so both bytes go and no half character is left.
        while (cut > 0 && (static_cast<unsigned char>(head[cut]) & 0xC0) == 0x80)
            --cut;
        head.erase(cut);
        if (!head.empty() && font.Measure(head + suffix).width <= maxWidth)
            return head + suffix;
    }
    return {};
}

void ApplyPendingInstance(CInstance* instance, CMovieModel& movie) {
    if (movie.m_pendingInstance && instance) {
        const CInstance& pending = *movie.m_pendingInstance;
        // CopyPlacementFrom overwrites the script, so the instance's own one is saved here and put
        // back afterwards.
        const std::string script = *instance->m_instanceScript;
        instance->CopyPlacementFrom(pending);
        instance->m_instanceScript = script;
        instance->m_libraryName = pending.m_libraryName;
    }
    // Comes last because pending refers to this object, and runs without an instance too, so a
    // later call cannot pick up an old placement.
    movie.m_pendingInstance.reset();
}
