#pragma once

#include <cstdint>

// The state frames and the sounds of a button timeline in the SWF library's buttons, both ways: the
// builder writes with ToSwf*, the import reads with FromSwf*.

// States: frames 1 to 4 of a button timeline are its Up, Over, Down and Hit states, the record's state
// bits 0 to 3. Written, a frame that stands for the states after it too (the last frame of a layer in a
// button without a Hit frame) carries their bits as well; frames past 4 carry none.
uint8_t ToSwfButtonStates(int32_t frameNumber, bool fillsLaterStates);
// Whether a record with those state bits shows in the frame.
bool FromSwfButtonShowsFrame(uint8_t stateFlags, int32_t frameNumber);

// Sounds: frame n's sound plays on the n-th transition of the button's sound list; an event sound plays
// over itself, a start sound ("no multiple") does not. Other sync modes have no button sound.
bool IsButtonSoundSync(int32_t syncMode);
uint8_t ToSwfNoMultiple(int32_t syncMode);
int32_t FromSwfNoMultiple(uint8_t noMultiple);
