#pragma once

#include "model/point_2d.h"

#include <cstdint>

class CMovieModel;
class CTimeline;

// The pasteboard on which every timeline's model points lie, and a symbol's registration point at its centre.
constexpr int32_t kPasteboardSide = 4000;
constexpr double kSymbolRegistration = 2000.0;

// The model point that stands for a timeline's (0, 0) in the built movie: the top-left corner of a scene's
// stage, a symbol's registration point. Drawing, hit testing, the builder and the import all place a
// timeline's content by it, so that a frame drawn at 100 % and the same frame played are one picture.
// A symbol's is always (2000, 2000), whatever its view; a scene's is its view's origin once it has a view,
// else the stage centred on the pasteboard.
CPoint2D StageCorner(const CTimeline& timeline, const CMovieModel& movie);
// A scene's stage corner before it has a view, in whole pixels.
CPoint2D CentredStageCorner(const CMovieModel& movie);
