#pragma once

#include <cstdint>
#include <string>

// Turns a block of AVM1 action bytes into ActionScript text for the import.
enum ActionBlockKind {
    kFrameActions = 0,         // DoAction, and DoInitAction after its sprite id
    kButtonActions = 1,        // the BUTTONCONDACTION list of a button
    kClipActions = 2,          // the CLIPACTIONS record of PlaceObject2 and PlaceObject3
    kButtonReleaseActions = 3, // the plain action list of a DefineButton, run on release
};

// The text of one action block, empty when none can be produced. The decompiler library is not loaded
// yet: until the file reader installs it, every text is empty and the bytes stay with their tags.
std::string DecompileActions(const uint8_t* code, uint32_t length, int kind, int version, int mode = 0);

// Installs the routine behind DecompileActions (null: none) and returns the previous one.
using ActionDecompiler = std::string (*)(const uint8_t* code, uint32_t length, int kind, int version, int mode);
ActionDecompiler SetActionDecompiler(ActionDecompiler decompiler);
