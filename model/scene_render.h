#pragma once

#include "platform/pixel_buffer.h"

class CMovieModel;

// Renders frame n (from 1) of the movie's scene (index from 0) as a stage snapshot at 100 %: an image of
// the stage's size filled with the background colour, the frame's layers drawn over it (effect layers
// left out). The movie is made current for the render and the scene its current timeline; the movie that
// was current before is current again afterwards, and the scene keeps its view. With more than one thread
// the image is drawn in tiles. An empty image when there is no such scene.
quarnel::PixelBuffer RenderSceneFrame(CMovieModel& movie, int sceneIndex, int frame, int threads = 1);
