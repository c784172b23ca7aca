#pragma once

#include "model/point_2d.h"

#include <cstdint>
#include <vector>

#include "model/display_record.h"

#include <memory>

class CBitmapElement;
class CContour;
class CFillStyle;
class CInstance;
class CLayer;
class CLineStyle;
class CMovieModel;
class CSelectionItem;
class CShapeElement;
class CTextElement;
class CTimeline;
class EffectEntry;

// Services on the editor's current movie. Each gives a neutral value (null, 0, false) and changes nothing
// when there is no current movie, or no current timeline where it needs one.

CMovieModel* GetCurrentMovie();
// The current movie's timeline with its current timeline id.
CTimeline* GetCurrentTimeline();
// The layer of the current timeline with the timeline's current layer id.
CLayer* GetCurrentLayer();
CLayer* FindCurrentLayer(int32_t layerId);
CLayer* SetCurrentLayer(int32_t layerId);
int32_t GetCurrentFrameCount();
int32_t GetDisplayedFrame();
int32_t SetDisplayedFrame(int32_t n);
std::vector<CSelectionItem>* GetCurrentSelection();
void ClearTimelineSelection();
// Entries whose layer exists in the current timeline and is not an effect layer.
int32_t CountSelectionItems(const std::vector<CSelectionItem>* selection);
// One entry: its layer. Two entries, one on an effect layer owned by the other's layer: the owner and the
// effect layer. Otherwise false.
bool GetElementLayers(const std::vector<CSelectionItem>* selection, CLayer*& layerA, CLayer*& layerB);
bool GetCurrentViewTransform(double& originX, double& originY, double& scrollX, double& scrollY, double& zoom,
                             int32_t& border);
CTimeline* InvalidateCurrentContours();
// Marks stale every outline that shows the shape, directly or through the symbols that contain it.
void InvalidateShapeUsers(int32_t shapeId);
void InvalidateTextUsers(int32_t textId);
// Records one undo step in the active document; 0 when there is none.
int AddUndoStep(int historyMessageId);
// The next instance id of the movie (null: the current movie); 0, with a message, when the ids ran out.
int32_t NewObjectId(CMovieModel* movie);

CShapeElement* FindMovieShape(int32_t shapeId);
int DeleteMovieShape(int32_t& shapeId);
CTextElement* FindMovieLibraryObject(int32_t textId);
// A negative id (a tiled bitmap reference) finds the image of its magnitude.
CBitmapElement* FindMovieImage(int32_t imageId, const CMovieModel* movie = nullptr);
CInstance* FindLibraryItem(int32_t itemId);
CInstance* FindLibraryItemOfInstance(const CInstance* instance, const CMovieModel* movie = nullptr);
// The symbol that the instance's first reference names (group, button, movie clip or graphic).
CTimeline* GetInstanceTimeline(const CInstance* instance);
// CTimeline::CopyFrameOutlines of the group, button, movie clip or graphic (kind index 2, 3, 4 or 8) with
// that id in the movie (null: the current movie); null for other kinds or a missing symbol.
CContour* GetSymbolOutlines(int32_t kindIndex, int32_t id, std::vector<std::unique_ptr<CContour>>& out,
                            double bounds[4], int32_t& width, DisplayList& displayCopy, double registrationX,
                            double registrationY, CMovieModel* movie = nullptr);
CFillStyle* GetMovieFillStyle(int32_t id);
CLineStyle* GetMovieLineStyle(int32_t id);
void RemoveUnusedFillStyle(int32_t id);
void RemoveUnusedLineStyle(int32_t id);
// The style ids of the editor's current stroke and fill in the current movie's tables (or the editor
// state's own when no movie is current), added when missing; 0 when the stroke or the fill is off.
int32_t FindCurrentStrokeStyle();
int32_t FindCurrentFillStyle();
uint32_t GetCurrentFillColour();
uint8_t GetCurrentFillAlpha();
std::vector<CPoint2D>& GetPointBuffer();

// Geometry that goes with them.
// Writes the curve's points into the point buffer, about one per unit of chord length, never more than
// the buffer holds; returns how many.
int FlattenQuadBezier(double x0, double y0, double cx, double cy, double x1, double y1);
// x·i²/(n−1)² + (1−x)·i/(n−1); 0 when n is 1 or less.
double TweenEase(int i, int n, double x);
void RotatePoint(double& x, double& y, double a, double b, double c, double d);
void TransformPoint(double& x, double& y, double scaleX, double scaleY, double a, double b, double c, double d,
                    double& positionX, double positionY);
void TransformBoxCorners(double xs[5], double ys[5], const CPoint2D& topLeft, const CPoint2D& bottomRight,
                         double scaleX, double scaleY, double a, double b, double c, double d);
// Transform every contour of the chain (through the next links), both copies of each point: the start,
// the fill-frame handles, corners and radial points, and every edge's control, start, end and polyline
// points. Edges' cubic controls are scaled and turned only in text contours (the others compute theirs
// from the quadratic control afterwards) and moved in every contour; a radial fill's far and near points
// are left for FindEllipseAxisPoints.
void ScaleContours(CContour* chain, double scaleX, double scaleY);
// x' = a·x − b·y, y' = c·x + d·y.
void RotateContours(CContour* chain, double a, double b, double c, double d);
void TranslateContours(CContour* chain, double dx, double dy);
// Moves or stretches an effect's frame range; 0 (and no change) when refused.
int MoveEffectRange(EffectEntry& entry, int delta, bool move, bool startOnly);
