#pragma once

class CTimelineGrid;

// The timeline's own pictures, drawn in code: the seven span bitmap pairs and the layer list's icons, by
// the picture numbers the grid asks for. Both timeline views call it before painting; a grid gets them once.
void LoadTimelinePictures(CTimelineGrid& grid);

// The widths of an effect span's start cap (picture 549) and end cap (picture 550).
int TimelineStartCapWidth();
int TimelineEndCapWidth();
