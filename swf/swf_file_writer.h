#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CProgressJob;
namespace SWFMovieData {
class CMovie;
class CMovieClip;
} // namespace SWFMovieData

// The SWF writer. The file is assembled in memory (the header, the frame RECT, rate and count, then
// SetBackgroundColor, the video streams the scenes use, the definitions of exported symbols with their
// ExportAssets and of clips with init actions that nothing may place, and every scene's frames with the definitions each frame first needs) and written to a
// temporary file beside the output, plain or zlib-compressed, which replaces the output only once it
// is complete: a failed or cancelled build leaves an existing output as it was.
//
// Results: 1 written; -1 the output cannot be created or writing it failed. A cancel through the job
// leaves as CWorkCancel (thrown by the job); an invalid symbol index in the movie as std::out_of_range.
extern "C" {
// mode 0 gives every written symbol a new id from 1 on; non-zero keeps the ids of imported symbols and
// writes those that carry their definition tag unchanged. The movie must have its property.
int BuildSWF(SWFMovieData::CMovie* movie, const char* outPath, CProgressJob* progress, int mode);
// One clip as the main timeline, in keep mode, without video pass or progress; the frame count comes
// from the clip's stored DefineSprite (the clip's own frame count without one).
int BuildScene(SWFMovieData::CMovie* movie, SWFMovieData::CMovieClip* clip, const char* outPath,
               CProgressJob* progress);
}

// Compresses length bytes into the file as one zlib stream at the level (-1 the default, 6): 0, -1 when
// a write fell short or the file reports an error, or Z_MEM_ERROR when there is no memory to compress in.
int DeflateToFile(const uint8_t* data, size_t length, std::FILE* file, int level);
