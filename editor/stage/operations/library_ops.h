#pragma once

#include <cstdint>
#include <memory>

class CLibraryFolder;

// The current movie's library as the library pane and the stage change it: deleting items with the checks
// that keep the movie whole, dropping shapes nothing shows, and the folder tree. Without a current movie
// each does nothing.

// Item types: 2 group, 3 button, 4 movie clip, 8 graphic, 7 text (by library item id), 5 sound, 6 image
// (by their own ids). A symbol or text still placed anywhere, and an image a shape fills with, stay after a
// warning; a deleted sound leaves the keyframes that played it with default sound settings.
void DeleteLibraryItem(int32_t itemId, int32_t itemType);
// Deletes every shape of the movie's list that no keyframe instance shows.
void DeleteUnusedShapes();
// The folder as the last child of the parent (null: the root); the library pane reloads. The added folder,
// or null (the folder dropped) without a current movie.
CLibraryFolder* AddLibraryFolder(std::unique_ptr<CLibraryFolder> folder, CLibraryFolder* parent = nullptr);
// The folder with its whole subtree; the library pane reloads.
void DeleteLibraryFolder(CLibraryFolder* folder);
// The folder to the end of the new parent's children (null: the root).
void MoveLibraryFolder(CLibraryFolder* folder, CLibraryFolder* newParent);
