#pragma once

#include <cstdint>

// The exported interface of the Scriptlens library (Scriptlens.so beside the program): AVM1 action bytes
// of one action block in, ActionScript text out. Callers load the library by path and look the two
// functions up by name; nothing else is exported.

// The kind argument of ReadAS.
enum ActionBlockKind : uint32_t {
    kActionBlockFrame = 0,            // DoAction body, DoInitAction body after its sprite id; any other value
    kActionBlockButtonConditions = 1, // the BUTTONCONDACTION records of a DefineButton2
    kActionBlockClipActions = 2,      // the CLIPACTIONS of a PlaceObject2 or PlaceObject3
    kActionBlockButtonRelease = 3,    // the action list of a DefineButton, run on release
};

// The mode argument of ReadAS: 0 formatted source, 1 the action listing, any other value the source as
// decompiled, not formatted.
enum ActionTextMode : uint32_t {
    kActionTextFormatted = 0,
    kActionTextListing = 1,
    kActionTextRaw = 2,
};

extern "C" {
// Returns a NUL-terminated UTF-8 text, zero-filled for at least 10 bytes after it, that the caller hands
// back to FreeAS; null only when memory ran out. `code` may be null when `length` is 0. Safe to call from
// several threads at once.
char* ReadAS(const unsigned char* code, uint32_t length, uint32_t kind, uint32_t swfVersion, uint32_t mode);
// Releases a text of ReadAS; null is ignored.
void FreeAS(char* text);
}

using ReadASFunction = char* (*)(const unsigned char*, uint32_t, uint32_t, uint32_t, uint32_t);
using FreeASFunction = void (*)(char*);
