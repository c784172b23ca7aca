#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInstance;
class CLayer;
class CMovieModel;

// Symbols of the current movie: opened for editing, created, renamed, made from placed elements (grouped
// about the symbol centre (2000, 2000)), converted, and taken apart again onto layers of their own. Kind
// indices: 2 group, 3 button, 4 movie clip, 8 graphic; 5 sound, 6 picture and 7 text where items are
// renamed. Without a current movie or timeline each changes nothing (giving -1, 0 or null).

// Undo step of a rename.
inline constexpr int kRenameItemUndoStep = 236;
// The point symbol contents are centred on.
inline constexpr double kSymbolCentre = 2000.0;

// Opens the symbol of a library item of kind 2, 3, 4 or 8: the edit path becomes [head, symbol].
void EditSymbolByItem(int32_t itemId, int32_t kindIndex);
// An empty symbol with its library item (in the folder), opened for editing.
void CreateNewSymbol(const std::string& name, int32_t folderId, int32_t kindIndex);
// The item joins the library with the next item id and a free "Symbol %d" name when its own is empty or
// taken; its id, or -1 (the item dropped) without a current movie.
int32_t AddSymbolToMovie(std::unique_ptr<CInstance> item);
// The item (and a symbol's timeline and every keyframe instance that shows it), a sound or a picture
// takes the name; undo step 236.
void RenameLibraryItem(int32_t itemId, int32_t kindIndex, const std::string& name);

// Copies of the elements named by layers[i], frames[i] and one of the ids into frame 1 of a new symbol,
// centred on (2000, 2000); the centre of their common box goes out. A group equal to one the movie has
// gives that group's item instead. The item id, or -1. The elements come from the movie's current
// timeline (null movie: the current movie).
int32_t MakeSymbolFromElements(int32_t kindIndex, const std::string& name, const int32_t* layerIds,
                               const int32_t* frames, const int32_t* instanceIds, int count, double& centreX,
                               double& centreY, CMovieModel* movie = nullptr);
// The same over the current timeline's selection (effect layers left out), top layer first.
int32_t GroupSelection(int32_t kindIndex, const std::string& name, double& centreX, double& centreY);
// An instance of the item at (x, y) on a new layer just above the selection's topmost layer, in its mask
// when that layer is masked; the old elements stay.
CInstance* PlaceItemAboveSelection(int32_t itemId, double x, double y);
// The first selected instance of a symbol becomes an instance of a copy of that symbol of kind 3, 4 or 8
// with the name; the old symbol stays. A shape or a text (no library item) is left as it is.
void ConvertSelectionToSymbol(int32_t kindIndex, const std::string& name);

// Break Apart: the group or text on each selected layer onto new layers above the topmost selected one,
// their layer ids, frames and instance ids appended to the vectors; 1, or 0 at the first failure.
// Removing the broken-apart elements is the caller's.
int BreakApartSelection(std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                        std::vector<int32_t>& instanceIds);
int BreakApartGroup(CInstance* element, CLayer* reference, std::vector<int32_t>& layerIds,
                    std::vector<int32_t>& frames, std::vector<int32_t>& instanceIds);
// Needs the stage: every character with an outline becomes a shape on a layer of its own.
int BreakApartText(CInstance* element, CLayer* reference, std::vector<int32_t>& layerIds,
                   std::vector<int32_t>& frames, std::vector<int32_t>& instanceIds);
// One new layer per instance just above the reference layer (the first instance ends on top), each with
// a new instance of the same element at the instance's position plus (centre − (2000, 2000)).
int PlaceInstancesOnNewLayers(const std::vector<CInstance*>& instances, double centreX, double centreY,
                              CLayer* reference, std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                              std::vector<int32_t>& instanceIds);
// The same with a copy of each instance, its effects left out.
int PlaceClonesOnNewLayers(const std::vector<CInstance*>& instances, CLayer* reference,
                           std::vector<int32_t>& layerIds, std::vector<int32_t>& frames,
                           std::vector<int32_t>& instanceIds);
