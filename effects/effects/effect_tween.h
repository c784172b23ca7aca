#pragma once

#include "effects/effects/effect_state.h"
#include "model/point_2d.h"

class CShapeElement;

// How the angle of a tween runs (an effect's rotation mode).
enum class RotateType : int { Keep = 0, Direct = 1, TurnsForward = 2, TurnsBackward = 3 };

// The parameters every tween of an effect receives; eases in percent.
struct TweenParams {
    int moveEase = 0;
    int scaleEase = 0;
    int colourEase = 0;
    int rotateType = int(RotateType::Direct);
    int rotateEase = 0;
    int rotateTimes = 0;
};

// The eased fraction of intermediate frame i of a tween of n frames: (i / t)·(1 + E/100·((i + 1) / t − 1))
// with t = n − 1. 0 gives i / t; positive eases start slowly, negative ones start fast. 0 for t below 1.
double EasedFraction(int easePercent, int i, int n);

// The matrix (and, unless a path gives it, the position) of intermediate i of n between two states, by
// column angles and lengths.
void TweenMatrix(CInstance& out, const CInstance& start, const CInstance& end, int i, int n, const TweenParams& p,
                 bool pathGivesPosition);
// The same component by component (sx, sy, xb, ya, translation).
void TweenMatrixLinear(CInstance& out, const CInstance& start, const CInstance& end, int i, int n, const TweenParams& p,
                       bool pathGivesPosition);

// The states between start and end of a tween of n frames (n − 2 of them, none for n ≤ 2), each a clone of
// the start with the interpolated matrix, position and colour. With a path the intermediates follow it and
// the end takes its last position. The whole tween is start, the returned states, end.
InstanceList TweenStates(const CInstance& start, CInstance& end, int n, const TweenParams& p, const CShapeElement* path,
                         bool proportional);

// n positions along the first outline of the path, moved so that the outline starts at the instance's
// translation, spaced by equal distances along it: position 0 is the translation and the last the end of
// the outline. A path of no length keeps every position at the translation.
std::vector<CPoint2D> DistributeAlongPath(const CShapeElement& path, const CInstance& instance, int n);
