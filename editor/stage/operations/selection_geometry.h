#pragma once

#include <cstdint>

class CContourSet;
class CInstance;
class CSelectionItem;

// The geometry the Transform panel and the stage's handle drags share, on doubles in model units: what
// the panel shows for the selection, an instance transform from a changed box, handle drags, turning
// several boxes about one point, and moving the transformation centre.
//
// An instance maps a local point (x, y) to (tx + m00·sx·x − m10·sy·y, ty + m01·sx·x + m11·sy·y), y growing
// downwards: m00, m01, m10, m11 are the instance's a, b, c and d, and they apply only while its transform
// kind is not 0 (plain scale).

// The transform of an instance or of a display item, with the direction entries in force (the identity for
// transform kind 0).
struct BoxTransform {
    double sx = 1.0, sy = 1.0;
    double m00 = 1.0, m01 = 0.0, m10 = 0.0, m11 = 1.0;
};
BoxTransform TransformOf(const CInstance& instance);
// The display item that stands for a selection entry: the one it resolved to, or the one its ids name in
// the current timeline's display results; null when there is none.
CContourSet* DisplayItemOf(const CSelectionItem& entry);
BoxTransform TransformOf(const CContourSet& displayItem);

// The corners of the display item's local box (left-top, right-top, right-bottom, left-bottom) and the
// origin, through its scale and direction entries (no translation).
void TransformedCorners(const CContourSet& displayItem, double xs[5], double ys[5]);
// The signed local width and height of the display item: left − right and top − bottom.
double LocalWidth(const CContourSet& displayItem);
double LocalHeight(const CContourSet& displayItem);

// What the Transform panel shows. Positions are relative to the current view's origin.
struct TransformValues {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    double scaleX = 1.0, scaleY = 1.0;
    double angleX = 0.0, angleY = 0.0; // degrees
    int32_t alpha = 100, tint = 0;
    int32_t redMultiply = 100, redAdd = 0, greenMultiply = 100, greenAdd = 0;
    int32_t blueMultiply = 100, blueAdd = 0, alphaMultiply = 100, alphaAdd = 0;
};

// The values of the item's instance (an item on an effect layer stands for the item after it): its
// origin, box size, visible scales and axis angles and colour transform; with items after it, the union
// box of them all (effect layers left out) with scales 1 and angles 0. False for a null item, an item
// without display item or instance, or an effect-layer item with nothing after it.
bool GetSelectionTransformValues(const CSelectionItem* item, TransformValues& values);

// The values of an instance from its own transform and the box it was last measured with, as the display
// item would give them (an instance never measured has a box of no size): for an element the display does
// not show.
void GetInstanceTransformValues(const CInstance& instance, TransformValues& values);

// Sets the instance's transform kind, scales and direction entries so that its local box of the signed
// width and height maps onto the five transformed values (four corners and the origin, y growing
// downwards, relative to the instance's translation), and adds the origin's value to its translation. A
// plain scale (kind 0) keeps the direction entries; a zero width or height keeps the scale 1 on that axis.
void DecomposeBoxCorners(const double xs[5], const double ys[5], double width, double height, CInstance& instance);
// The same for a handle drag's box with y growing upwards (model units relative to the instance).
void ComputeTransformFromBox(int handleType, const double xs[5], const double ys[5], double width, double height,
                             CInstance& instance);

// Where a handle drag (type 1-16) takes the box's corners: each corner's new position minus its old in
// entries 0-3 of the outputs (the others are not meaningful). (dx, dy) is the drag for the corner, side and
// skew handles; the turning handles 9-12 turn the box about the centre until their corner points at the
// pointer.
void DragBoxHandle(const double xs[8], const double ys[8], int type, double dx, double dy, double centreX,
                   double centreY, double pointerX, double pointerY, double outX[8], double outY[8]);

// Turns four corners about the centre by the angle (radians), and the transformation centre as a fifth
// point after mapping it to window pixels ((centre − view origin)·zoom + ruler offset on both axes); the
// movements, new minus old.
void RotateBoxAndCentre(const double xs[4], const double ys[4], double centreX, double centreY, double transformCentreX,
                        double transformCentreY, double viewOriginX, double viewOriginY, double zoom,
                        double rulerOffset, double outX[5], double outY[5], double angle);

// Moves the transformation centre of the item's instance (on its display item's layer, in the frame at the
// displayed frame's position) by (dx, dy) in the instance's own units; its outline is rebuilt.
void MoveTransformCentre(const CSelectionItem* item, double dx, double dy);
