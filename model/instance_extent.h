#pragma once

class CMovieModel;
class CInstance;

// An instance's extent in model units: a shape by its outline corners (the shape's box, scaled, while the
// instance has none yet); a symbol by the boxes of its frame-1 instances, each centred on its position,
// nested up to maxDepth symbols deep; a text by the right and bottom of its box.
void MeasureInstanceExtent(const CMovieModel& movie, const CInstance& instance, double& width, double& height,
                           int maxDepth, int depth = 0);
