#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Turns a block of AVM1 action bytes into ActionScript text for the import.

// The text of one action block, empty when none can be produced. By default the decompiler library
// Scriptlens.so beside this library does the work: it is loaded for the block and unloaded again
// (nothing is cached); when it is missing, cannot be loaded or lacks ReadAS, the text is empty and the
// bytes stay with their tags.
std::string DecompileActions(const uint8_t* code, uint32_t length, int kind, int version, int mode = 0);

// Installs the routine behind DecompileActions (null: none, every text empty) and returns the previous
// one; tests install their own.
using ActionDecompiler = std::string (*)(const uint8_t* code, uint32_t length, int kind, int version, int mode);
ActionDecompiler SetActionDecompiler(ActionDecompiler decompiler);

// The default routine: Scriptlens.so from this library's folder.
std::string DecompileWithScriptlens(const uint8_t* code, uint32_t length, int kind, int version, int mode);
// Where the default routine looks for the decompiler.
std::filesystem::path ScriptlensPath();
