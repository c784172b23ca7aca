#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class CBitmapElement;
class CFrame;
class CInstance;
class CMovieModel;

namespace quarnel {
class TextMeasurer;
}

// Geometry on model and stage coordinates: float64 pixels, y growing downwards unless a function says
// otherwise. The tolerances are part of each function's behaviour.

// The distance of a point from a segment, measured across it: for a nearly vertical segment (x difference
// below 0.05) the horizontal distance, for a nearly horizontal one (y difference below 0.05) the vertical
// distance, else the perpendicular distance to its line. 99999 when the point does not lie beside the
// segment (outside its range of y for a vertical one, of x otherwise).
double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2);
// The point lies on the segment: within 0.05 of a nearly vertical or nearly horizontal one (x or y
// difference below 0.05), else within 0.05 of its line vertically; and within its range.
bool IsPointOnSegment(double px, double py, double x1, double y1, double x2, double y2);
// The foot of the perpendicular from the point onto the segment's line, replaced by the nearer end when it
// lies beyond one (lines count as vertical or horizontal below a difference of 0.001); returns the
// distance from the point to the foot.
double PointSegmentDistance(double x1, double y1, double x2, double y2, double px, double py, double& footX,
                            double& footY);
double SegmentDistance(double x1, double y1, double x2, double y2, double px, double py);
// The point at distance d from the first point on the line through both, on the side of the second
// point when that lies within the segment, else on the other side.
void PointAlongLine(double x1, double y1, double x2, double y2, double d, double& x, double& y);
// The point at distance d from the second point on the line through both.
void PointAlongLineFromEnd(double x1, double y1, double x2, double y2, double d, double& x, double& y);
// Where the line through p perpendicular to slope s1 meets the line through q of slope s2; p itself when
// the points coincide or the lines are parallel.
void IntersectPerpendicular(double px, double py, double s1, double qx, double qy, double s2, double& x, double& y);
// The angle of the vector in [0, 2π), measured with y up (callers negate stage dy).
double AngleOfVector(double dx, double dy);
// Turns the four corners about the centre by the angle from the first point to the second (both seen from
// the centre); returns the angle.
double RotateBoxCorners(const double xs[4], const double ys[4], double cx, double cy, double firstX, double firstY,
                        double secondX, double secondY, double outX[4], double outY[4]);
// The points of a radial fill's ellipse farthest from and nearest to its centre, from its frame corners and
// its sixteen radial points.
void FindEllipseAxisPoints(const double cornerX[4], const double cornerY[4], const double radialX[16],
                           const double radialY[16], double& farX, double& farY, double& nearX, double& nearY);

// The pixel size of the image's decoded picture; false when it has none.
bool GetImageSize(const CBitmapElement& image, int& width, int& height);
// The pixel size of the movie's image (a negative id, a tiled bitmap reference, by its magnitude; null
// movie: the current movie); false when there is no movie, no such image or no decoded picture.
bool GetMovieImageSize(int32_t imageId, int& width, int& height, const CMovieModel* movie = nullptr);

// Services on the current movie.
// The frame of the layer with that id in the current timeline; null when any is missing.
CFrame* FindCurrentTimelineFrame(int32_t layerId, int32_t frameNumber);
// Builds frame n of the current movie's current timeline (or, with the flag, of the other movie's) for
// drawing, makes its display list and makes it that movie's displayed frame.
void ShowFrame(int32_t n, bool useOtherMovie, CMovieModel* otherMovie);
// The 1-based position of the path's extension among "bmp", "jpe", "jpeg", "jpg", "gif", "png" (any
// case); -1 for any other.
int ImageFormatIndex(std::string_view path);
// The text when it fits the width (in the measurer's font); else its longest leading part that fits with
// "..." after it (or nothing after it without the ellipsis); empty when not even one character fits.
std::string FitTextToWidth(const quarnel::TextMeasurer& font, const std::string& text, int maxWidth, bool ellipsis);
// Hands the movie's pending placement (the settings a component file carried) to the instance: names,
// transform, pivot, colour transform and effects, not position, origin, ids, bounds or script. The pending
// instance is dropped in any case.
void ApplyPendingInstance(CInstance* instance, CMovieModel& movie);
