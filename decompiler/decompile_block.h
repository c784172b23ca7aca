#pragma once

#include <cstdint>
#include <string>

namespace scriptlens {

// The text ReadAS returns for one action block (kind and mode as ReadAS takes them), with all state local
// to the call.
std::string DecompileBlock(const uint8_t* code, uint32_t length, uint32_t kind, uint32_t swfVersion, uint32_t mode);

} // namespace scriptlens
