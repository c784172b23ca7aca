#pragma once

#include <string>
#include <vector>

class CFrame;
class CLayer;

// Frame steps the album's layer builders share.

// The ints of a "|"-separated text, in order.
std::vector<int> SplitFields(const std::string& text);
// Frame f made a blank keyframe (frames added up to it); its script stays.
CFrame* EmptyKeyframe(CLayer* layer, int f);
// Frame f made a keyframe that keeps what it shows (frames added up to it).
CFrame* KeepKeyframe(CLayer* layer, int f);
// The layer reaches frame f.
void EnsureFrame(CLayer* layer, int f);
