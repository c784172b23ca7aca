#include "model/geometry.h"

#include "model/current_movie.h"
#include "model/movie_model.h"

#include <cmath>

namespace {

bool Between(double v, double a, double b) {
    return (v >= a && v <= b) || (v >= b && v <= a);
}

} // namespace

double DistanceToSegment(double px, double py, double x1, double y1, double x2, double y2) {
    constexpr double kNotBeside = 99999.0;
    if (std::fabs(x2 - x1) < 0.05)
        return Between(py, y1, y2) ? std::fabs(2.0 * px - x1 - x2) / 2.0 : kNotBeside;
    if (!Between(px, x1, x2))
        return kNotBeside;
    if (std::fabs(y2 - y1) < 0.05)
        return std::fabs(2.0 * py - y1 - y2) / 2.0;
    double dx = x2 - x1, dy = y2 - y1;
    return std::fabs(dy * (px - x1) - dx * (py - y1)) / std::hypot(dx, dy);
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
