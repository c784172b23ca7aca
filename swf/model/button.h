#pragma once

#include "swf/model/symbol.h"
#include "swf/model/timeline_records.h"
#include "swf/records.h"

#include <array>
#include <string>
#include <vector>

namespace SWFMovieData {

struct ButtonRecord {
    enum States : uint8_t { kUp = 0x01, kOver = 0x02, kDown = 0x04, kHitTest = 0x08 };

    uint8_t stateFlags = 0;
    uint16_t characterId = 0; // the symbol index to show (the character id after an import)
    uint16_t depth = 0;
    MatrixRecord matrix;
    ColorTransformRecord colorTransform;
};

class CBtn : public CSymbol {
public:
    // The state transitions in the order of DefineButtonSound.
    enum Transition { kOverUpToIdle = 0, kIdleToOverUp = 1, kOverUpToOverDown = 2, kOverDownToOverUp = 3 };

    explicit CBtn(std::unique_ptr<TagBase> definition = nullptr) : CSymbol(kButton, std::move(definition)) {}
    int32_t GetKind() const override { return kButton; }

    bool m_trackAsMenu = false;
    std::vector<ButtonRecord> m_records;
    std::string m_actionScript; // the condition actions as text (import)
    ActionBytes m_actions;      // the BUTTONCONDACTION list
    std::array<SoundInfo, 4> m_sounds;
};

} // namespace SWFMovieData
