#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTimeline;
class IMovieDocument;

// Which timeline of the current movie is edited, and the refresh after the whole movie changed: scenes,
// opening a scene or symbol (at a layer, frame or element) from the movie explorer or a script's location,
// undo and redo. Opening a scene makes the edit path [scene]; opening a symbol [head, symbol]. Without a
// current movie, or without the target, each changes nothing and gives false, null or "".

// The first scene with exactly that name becomes current (the current one stays when none has it).
void GoToScene(const std::string& name);
// A new scene with a default name, current.
CTimeline* AddScene();
// A copy of the scene with exactly that name, current, named "<name> copy" (then "<name> copy 1", 2...);
// its name.
std::string DuplicateScene(const std::string& name);
// False, with the taken-name message, when a scene (the current one included) has exactly that name.
bool RenameCurrentScene(const std::string& name);
// The scenes in the order of the names; scenes the names miss keep their order after them.
void ReorderScenes(const std::vector<std::string>& names);
// The scene's first frame in the movie's running frame numbers and its frame count; the name in any case.
bool GetSceneStartFrame(const std::string& name, int32_t& startFrame, int32_t& frameCount);

// Whether the timeline opened differs from the edit path's last one before.
bool OpenTimelineForEditing(int32_t timelineId);
bool OpenLayerOfTimeline(int32_t timelineId, int32_t layerId);
bool OpenFrameOfTimeline(int32_t timelineId, int32_t layerId, int32_t frame);
bool OpenElementOfTimeline(int32_t timelineId, int32_t layerId, int32_t frame, int32_t instanceId);
// The timeline of that kind and id with the layer, frame and element where given (0: the first layer and
// frame, no element); false when there is no such timeline.
bool GoToElementLocation(int32_t timelineKind, int32_t timelineId, int32_t layerId, int32_t frame, int32_t instanceId);

// The document n steps back or forward, then, with a timeline view, every view and pane that shows the movie
// refreshed; the document's result.
int UndoHistoryStep(IMovieDocument& document, int steps);
int RedoHistoryStep(IMovieDocument& document, int steps);
// Every view and pane after a whole movie arrived (a project built from a template) or a dialog changed
// items throughout it (content replacement): the stage rebuilt, the rows and trees that point into the movie
// built again.
void RefreshAllViews();
