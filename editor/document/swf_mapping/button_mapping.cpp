/*
 * Translates a button timeline's frame numbers and sound sync modes into the state bits and the
 * no-multiple flag of SWF buttons and back, with small functions that keep no state.
 */
#include "editor/document/swf_mapping/button_mapping.h"

#include "model/frame_sound.h"
#include "swf/model/button.h"

using SWFMovieData::ButtonRecord;

uint8_t ToSwfButtonStates(int32_t frameNumber, bool fillsLater) {
    switch (frameNumber) {
    case 1:
        // 15 sets bits 0 to 3; 14 and 12 drop the bits of the states before the frame.
        return fillsLater ? 15 : ButtonRecord::kUp;
    case 2:
        return fillsLater ? 14 : ButtonRecord::kOver;
    case 3:
        return fillsLater ? 12 : ButtonRecord::kDown;
    case 4:
        return ButtonRecord::kHitTest;
    default:
        return 0;
    }
}

bool FromSwfButtonShowsFrame(uint8_t stateFlags, int32_t frameNumber) {
    // The range test comes first, so the shift stays within 0 to 3.
    return frameNumber >= 1 && frameNumber <= 4 && (stateFlags & (1u << (frameNumber - 1)));
}

bool IsButtonSoundSync(int32_t syncMode) {
    return syncMode == CFrameSound::Event || syncMode == CFrameSound::Start;
}

uint8_t ToSwfNoMultiple(int32_t syncMode) {
    return syncMode == CFrameSound::Start ? 1 : 0;
}

int32_t FromSwfNoMultiple(uint8_t noMultiple) {
    return noMultiple ? CFrameSound::Start : CFrameSound::Event;
}
