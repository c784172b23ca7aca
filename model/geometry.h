#pragma once

#include <cstdint>

class CBitmapElement;
class CMovieModel;

// Geometry on model coordinates.

// The distance of a point from a segment, measured across it: for a nearly vertical segment (x difference
// below 0.05) the horizontal distance, for a nearly horizontal one (y difference below 0.05) the vertical
// distance, else the perpendicular distance to its line. 99999 when the point does not lie beside the
// segment (outside its range of y for a vertical one, of x otherwise).
double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2);

// The pixel size of the image's decoded picture; false when it has none.
bool GetImageSize(const CBitmapElement& image, int& width, int& height);
// The pixel size of the movie's image (a negative id, a tiled bitmap reference, by its magnitude; null
// movie: the current movie); false when there is no movie, no such image or no decoded picture.
bool GetMovieImageSize(int32_t imageId, int& width, int& height, const CMovieModel* movie = nullptr);
