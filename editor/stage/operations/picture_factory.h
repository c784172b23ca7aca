#pragma once

#include "platform/image_codec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CBitmapElement;
class CMovieModel;
class CTimeline;

// Pictures from files for the element factory: a picture added to the movie, the frames of an animated
// GIF as pictures of their own with their delays, a movie clip that plays a sequence of pictures, and the
// frames of a picture written as PNG files. The format is told by the file's first bytes, not its name.

// The picture at folder/name added to the current movie: its image id; 0, after "Failed to create image!"
// when the file gives no picture, or without a current movie.
int32_t AddImageFileToMovie(const std::string& folder, const std::string& name);
// Appends the pictures of the file to the list: a GIF one per frame, named "<base name> <n>" from 1 (and,
// with more than one frame, each frame's delay in hundredths of a second into delays); any other picture
// one, unnamed, holding the file as it is. How many were appended; 0 when the file gives no picture.
int LoadPictureFile(const std::string& path, std::vector<std::unique_ptr<CBitmapElement>>& list,
                    std::vector<int32_t>& delays);
// One picture per frame of the decoded image, named "<base> <n>" from 1; how many were appended.
int AddImageFramesToList(const quarnel::DecodedImage& image, std::vector<std::unique_ptr<CBitmapElement>>& list,
                         const std::string& baseName);
// A new movie clip of the movie that shows the pictures (already in the movie) one per keyframe, each for
// its delay at the movie's frame rate (one frame when its delay is missing); null when none can be made.
CTimeline* BuildImageSequenceClip(const std::vector<const CBitmapElement*>& pictures, CMovieModel& movie,
                                  const std::vector<int32_t>& delays);
// Writes every frame of the picture as "<prefix> <n>.png" from 1; the names written, without ".png";
// empty when the file gives no picture.
std::vector<std::string> ExtractImageFramesAsPng(const std::string& path, const std::string& prefix);
// The encoder for the MIME type ("image/bmp", "image/jpeg", "image/png"): its index, and its format in
// the out value; -1 for a type without an encoder.
int FindImageEncoder(std::string_view mimeType, quarnel::ImageFormat& format);
