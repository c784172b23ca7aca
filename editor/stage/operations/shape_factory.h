#pragma once

#include "model/point_2d.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

class CInstance;
class CMovieModel;
class CShapeElement;
class CTextRun;
class RadialPoints;

// The element factory's shapes: geometry from the drawing tools, library placement and Break Apart turned
// into shape records of the current movie, instances that show them, and their placement on a layer of
// their own (or, in motion-path mode, on an effect layer of the target's). Every shape is built about its
// own centre; the instance carries the position. Coordinates are model units (pasteboard points).

// How a builder lays a new shape out: the two corner points of the gesture (about the centre; a line runs
// from the first to the second), the centre and the bounds.
struct ShapeBox {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    double centreX = 0.0, centreY = 0.0;
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// The kind argument of CreateBoxShape.
enum ShapeBoxKind : int32_t { kShapeBoxLine = 1, kShapeBoxOval = 2, kShapeBoxRectangle = 3 };

// Draw As: a plain shape, or a shape inside a new Graphic symbol.
enum DrawAsMode : int32_t { kDrawAsShape = 0, kDrawAsGraphic = 1 };

// The editor's one ellipse: sixteen points about (cx, cy) from the leftmost one round through the top,
// on-curve points at even indices and the quadratic controls between them at odd ones. Radii within 1.0 of
// each other draw a circle of the horizontal radius, but for the top and bottom points (4 and 12).
void BuildEllipseOutline(double cx, double cy, double rx, double ry, std::array<CPoint2D, 16>& points);
// The same into a fill frame's radial points.
void BuildEllipseOutline(double cx, double cy, double rx, double ry, RadialPoints& radial);

// Shape records, the caller's until added. Line ids and fill ids of 0 mean none.
std::unique_ptr<CShapeElement> BuildLineShape(const ShapeBox& box, int32_t lineId);
std::unique_ptr<CShapeElement> BuildOvalShape(const ShapeBox& box, int32_t lineId, int32_t fillId);
std::unique_ptr<CShapeElement> BuildRectangleShape(const ShapeBox& box, int32_t lineId, int32_t fillId);
// An outline through the points: with an even count a straight first edge, then (control, end) pairs; with
// an odd count pairs from the second point on. The fill only when closed.
std::unique_ptr<CShapeElement> BuildPathShape(const ShapeBox& box, int32_t fillId, int32_t lineId,
                                              std::span<const CPoint2D> points, bool closed);
// A character's outline with its point codes (RunPoint: 6 starts an outline, 2 and 3 a straight edge, 4 a
// quadratic control whose curve ends at the next point, 5 one whose curve closes the outline); outlines
// inside the one before them are holes. The outline points take the larger radii.
std::unique_ptr<CShapeElement> BuildGlyphShape(const ShapeBox& box, int32_t lineId, int32_t fillId,
                                               std::span<const CPoint2D> points, std::span<const uint8_t> codes);

// Shapes added to the current movie with the styles the factory chooses; the new shape id, or -1 without a
// current movie.
int32_t AddLineShape(const ShapeBox& box);
int32_t AddOvalShape(const ShapeBox& box);
int32_t AddRectangleShape(const ShapeBox& box);
int32_t AddPathShape(const ShapeBox& box, std::span<const CPoint2D> points, bool closed);
// Filled and stroked (width 0) in the character's colour (0x00BBGGRR).
int32_t AddGlyphShape(const ShapeBox& box, std::span<const CPoint2D> points, std::span<const uint8_t> codes,
                      int32_t colour);
// A rectangle of the library image's pixel size about the origin, in the current stroke and fill; -1 also
// when the image has no size.
int32_t AddImageRectangleShape(int32_t imageId);

// Instances, not placed.
// A shape instance at (x, y) with the shape's bounds and the path origin (offset, offset). While the stage
// has a motion-path target, the shape also becomes a new 20-frame effect of the target and the instance
// its motion path (element kind 10); a drawing tool that makes no path ends the mode instead.
std::unique_ptr<CInstance> NewShapeInstance(int32_t shapeId, double x, double y, double offset);
// A shape instance at (x, y) whose transformation centre is (cx, cy); the shape is the movie's (null: the
// current movie's).
std::unique_ptr<CInstance> NewShapeInstanceAt(int32_t shapeId, double x, double y, double cx, double cy,
                                              const CMovieModel* movie = nullptr);
// A Graphic library item; its element id is the caller's to give.
std::unique_ptr<CInstance> NewGraphicInstance(double x, double y);
// An instance of any element at (x, y); a symbol's instance takes its registration point as its centre.
std::unique_ptr<CInstance> NewElementInstance(int32_t kind, int32_t elementId, double x, double y);
// An instance of the element at (x, y) whose transformation centre (path origin) is (cx, cy).
std::unique_ptr<CInstance> NewInstanceAt(int32_t kind, int32_t elementId, double x, double y, double cx, double cy);
// The instance's bounds become the shape's.
void SetBoundsOf(CInstance& instance, const CShapeElement& shape);

// Placement; the placed instance, or null after the instance was deleted.
// On the empty first layer (unless sound layers follow it: then on a new layer after them) or a new layer
// at the top, from the first to the last frame of its effects, each effect on an effect layer after it.
// The layer becomes current and the only one selected.
CInstance* PlaceOnNewLayer(std::unique_ptr<CInstance> instance);
// A motion path on a new effect layer at the end of the motion-path target's effect rows, over the frames
// of the target's last effect; refused when that effect has no path shape or no frames.
CInstance* PlaceOnMotionPath(std::unique_ptr<CInstance> instance);

// The width and height of what the instance shows: a shape its corners' spread, a symbol the union of
// what frame 1 of its layers shows, a text its box; 0 for anything else (and for a symbol showing nothing).
void GetElementExtent(const CInstance* instance, double& width, double& height);
// The same in a given movie: the movie builder's element measure.
void MeasureElementExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height);

// Entry points of the drawing tools and of Break Apart: the placed instance, or null. The mode is a
// DrawAsMode; any other value creates nothing.
// Line, oval or rectangle over the gesture from (x0, y0) to (x1, y1); ovals and rectangles are at least 2
// wide and high, a line keeps its direction.
CInstance* CreateBoxShape(int32_t kind, double x0, double y0, double x1, double y1, int32_t mode);
CInstance* CreateLineShape(double x0, double y0, double x1, double y1, int32_t mode);
CInstance* CreateOvalShape(double x0, double y0, double x1, double y1, int32_t mode);
CInstance* CreateRectangleShape(double x0, double y0, double x1, double y1, int32_t mode);
// A path through the points (see BuildPathShape), centred on their box.
CInstance* CreatePointsShape(std::span<const CPoint2D> points, bool closed, int32_t mode);
// Fewer than two points make nothing, two a line.
CInstance* CreateFreehandShape(std::span<const CPoint2D> points, bool closed, int32_t mode);
// A closed outline of straight edges through the vertices; fewer than two make nothing, two a line.
CInstance* CreatePolygonShape(std::span<const CPoint2D> vertices, int32_t mode);
CInstance* CreateClosedShape(std::span<const CPoint2D> points, int32_t mode);
// The shape of one character of a text instance at (x, y), not placed; null for a line break, a space or
// a run without outline. A raised or lowered character is drawn at half size.
std::unique_ptr<CInstance> CreateGlyphInstance(const CTextRun& run, const CInstance& textInstance, double x, double y);
