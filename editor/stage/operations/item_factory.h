#pragma once

#include <cstdint>
#include <memory>

class CInstance;
class CMovieModel;
class CShapeElement;
class CSoundElement;
class CTextElement;
class ITextEditorSource;

// The element factory's library items, sounds and texts: an instance of any library item placed on a
// layer of its own or into the current frame, a dropped picture as a rectangle filled with it, a sound on
// a sound layer, and the text an in-place editor committed. All work on the current movie unless a movie
// is passed, and change nothing (giving null, 0 or false) without it.

// Undo steps of a placement on the stage.
inline constexpr int kPlaceItemUndoStep = 193;
inline constexpr int kPlacePictureUndoStep = 252;
inline constexpr int kPlaceSoundUndoStep = 253;

// Lookups of the current movie (FindSoundById is in current_objects.h).
CTextElement* FindTextElementById(int32_t textId);
CShapeElement* FindShapeById(int32_t shapeId);
// The sound joins the movie's sounds with the next sound id, which it returns; 0 without a current movie.
int32_t AddSoundToCurrentMovie(std::unique_ptr<CSoundElement> sound);

// Instances, not placed.
// Of the shape with that id (isShape) or of the library item with that id, in the movie (null: the current
// movie), at (x, y): the element, the item's name and bounds; a symbol's instance takes its registration
// point as its centre, any other the point. Null when the shape or the item is missing.
std::unique_ptr<CInstance> NewInstanceFromItem(int32_t id, double x, double y, bool isShape,
                                               const CMovieModel* movie = nullptr);
// Of the text with that id at (x, y), with its box as bounds and the path origin (ox, oy).
std::unique_ptr<CInstance> NewTextInstance(int32_t textId, double x, double y, double ox, double oy);

// Placement.
// An instance of the library item into the current layer's displayed frame (or the keyframe that governs
// it), which becomes a keyframe; null when there is none (message 233 when no keyframe governs it).
CInstance* PlaceElementInCurrentFrame(int32_t itemId, double x, double y, bool keyframe);
// A library item dropped at a stage pixel: by its element kind index (id: the element's own id for a
// shape, a sound and a picture; the library item's id for symbols and texts), with the source movie's
// pending placement settings, selected, the views refreshed and one undo step recorded (252 picture, 253
// sound, 193 the others). Its result; the warning's for a symbol refused inside itself; 0 when nothing was
// placed.
int PlaceLibraryItemOnStage(int32_t id, int32_t kind, double stageX, double stageY, CMovieModel* source);
// The sound onto a sound layer with an empty layer above it, after the sounds an empty first layer heads
// already; the layer becomes current and the only one selected. False without a current timeline or when
// no layer could be made.
bool PlaceSoundOnNewLayer(int32_t soundId);

// Texts from the in-place editor (its runs move into the element).
// A new element, not added, with the editor's format, options and box; a Dynamic or HTML text takes the
// text pane's options.
std::unique_ptr<CTextElement> TextElementFromEditor(ITextEditorSource& editor);
// The element the editor edits with the editor's box and runs; null when it edits none.
CTextElement* UpdateTextElementFromEditor(ITextEditorSource& editor);
// A new text with its library item, placed on a layer of its own at the editor's position.
CInstance* CreateTextFromEditor(ITextEditorSource& editor);
