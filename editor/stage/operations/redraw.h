#pragma once

#include <utility>

struct DrawTarget;

// Redraw and refresh after a change: there is no update broadcast, so the code that changed the data calls
// the views and panes that show it. After a change of elements the order is: outlines marked stale where
// transforms changed (InvalidateCurrentContours), layer list, timeline, stage with its element cache
// rebuilt. Each does nothing where its view or pane is missing; what reaches the panes, the main frame or
// the seams also without a current movie (no document open).
//
// The rule for what a change refreshes:
// - a change of the displayed frame's elements (a tool, a pane's edit, the end of a text edit): the stage with
//   its element cache rebuilt (RedrawStage(true)), the layer list and the timeline; the library too when
//   library items came or went (a text or a symbol is one);
// - a change of the whole movie or of items throughout it (a history step, a dialog's OK such as the
//   content replacement, a template's movie): RefreshAllViews or, for a history step, the same through
//   UndoHistoryStep/RedoHistoryStep: every view and pane, the rows and trees that point into the movie built
//   again, the stage last;
// - another timeline or frame shown (a scene, a symbol opened or left): the layer list, the timeline and the
//   stage fitted and rendered afresh.
// The timeline takes its extent from the layers at every repaint (RedrawTimeline, RefreshTimelineScroll).

// Views.
// Repaints the stage now, its elements re-collected first when asked; the repaint's result, 0 without a
// stage.
int RedrawStage(bool rebuild);
// The same with the background repainted too.
int RedrawStageFull(bool rebuild);
void MarkStageForFullRepaint();
int RedrawTimeline();
void RedrawLayerList();
// Layer list, timeline, then the stage with its elements re-collected.
void RedrawAllViews();
// The timeline view's scroll bars from its grid, then a repaint.
void RefreshTimelineScroll();
// Draws the current timeline's frame (every layer but the effect layers) into the target; false without a
// timeline.
bool DrawCurrentTimeline(const DrawTarget& target);

// Panes.
void RefreshScenePanel();
// The library pane shows the current movie; its result.
int RefreshLibraryPanel();
// The movie pane's sound list; while the properties pane shows the frame page, the frame pane shows the
// current layer's displayed frame again.
void RefreshPropertiesPanel();
// Rebuilt from the current movie with the same folders open.
void RefreshMovieExplorer();
// Shows the pages of the properties pane unless they are shown already; whether the main frame was told.
bool ShowPropertiesPages(std::pair<int, int> pages);
// Deletes the scene at the head of the edit path (when the movie has another), then redraws the layer list,
// the timeline and the stage; whether a scene was deleted.
bool RemoveCurrentScene();

// The stage's clipboard commands.
void CutSelection();
void CopySelection();
// 1 in place, 0 centred on the stage view.
void PasteSelection(int flag);
void DeleteSelection();
