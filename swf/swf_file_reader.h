#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

class CProgressJob;
namespace SWFMovieData {
class CMovie;
}

// The SWF and projector reader.
//
// Accepted: a SWF file ("FWS" plain or "CWS" zlib-compressed), or a projector: any bytes, a complete
// SWF file, then UI32 0xFA123456 and UI32 the SWF file's length as the file's last 8 bytes.
//
// Damaged files are read as far as they go: bytes a plain file lacks, or that a damaged compressed
// body does not give, read as zeros, which the tag stream takes as its End. Refused (-2): a file shorter
// than 8 bytes, a trailer naming more bytes than the file holds, a bad signature, a declared length
// below 8, compressed data that inflates past the declared length, and a file beyond the format's limits
// (a timeline of more than 65535 frames, a bitmap larger than the players show: swf_file_bytes.h), whose
// movie then says why in m_readProblem. The bytes are held as the file gives them, never sized by what
// the header declares.
extern "C" {
// *out receives a new movie first thing, whatever the result; the caller frees it (DeleteMovie), also
// when a cancel leaves as CWorkCancel.
// quiet 0 asks the user before importing content that the import cannot keep; nonzero never asks; a
// positive value also shows the decompressed file in the movie (m_rawFile). Results: 1 read; 0 the
// user declined; -1 the file cannot be opened; -2 no SWF or projector. A cancel through the job leaves
// as CWorkCancel.
int ParseSWF(SWFMovieData::CMovie** out, const char* path, CProgressJob* progress, int quiet);
}

// ParseSWF on the bytes of a file already in memory (the reader's fuzz target), which must outlive the call
// only: the movie keeps a copy. -1 only without `out`.
int ParseSwfBytes(SWFMovieData::CMovie** out, const uint8_t* data, size_t size, CProgressJob* progress, int quiet);
// ParseSWF with the display list's reading chosen apart from the question: mode 0 folds runs of moves at
// the same rate into motion tweens, any other mode keeps every move as a frame record of its own.
// ParseSWF reads with its quiet value as the mode.
int ParseSwfFile(SWFMovieData::CMovie** out, const char* path, CProgressJob* progress, int quiet, int32_t mode);

// Inflates the zlib stream at the file's position into the destination, at most `capacity` bytes; the
// result is an InflateResult (inflate.h): 1 the stream goes on beyond the capacity, -1 reading the file
// failed. `produced` tells how many bytes were inflated in every case.
int InflateFromFile(std::FILE* file, uint8_t* destination, size_t capacity, size_t& produced);
