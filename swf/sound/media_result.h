#pragma once

#include <cstdint>

// Results of the audio filters and graphs, kept in the numbering the sound code has always passed on:
// 0 success, negative failures.
namespace media_result {
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kFail = int32_t(0x80004005);
inline constexpr int32_t kUnexpected = int32_t(0x8000FFFF);
inline constexpr int32_t kOutOfMemory = int32_t(0x8007000E);
inline constexpr int32_t kNoInterface = int32_t(0x80004002);
inline constexpr int32_t kInvalidArg = int32_t(0x80070057);
inline constexpr int32_t kNotConnected = int32_t(0x80040209);
} // namespace media_result
