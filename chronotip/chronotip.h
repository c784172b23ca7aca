#pragma once

#if defined(__GNUC__)
#define CHRONOTIP_EXPORT __attribute__((visibility("default")))
#else
#define CHRONOTIP_EXPORT
#endif

extern "C" {

// Writes the caption of an undo step for the operation id into the buffer: at most bufferSize - 1 bytes,
// cut at a UTF-8 character boundary, always followed by a zero byte (nothing is written when bufferSize is
// 0 or the buffer is null). An id without a caption of its own gets a general one. Returns the number of
// bytes written before the zero.
CHRONOTIP_EXPORT int GetChronotip(int operationId, char* buffer, int bufferSize);
}
