#include "editor/panels/panel_strings.h"

#include <utility>

namespace PanelStrings {

std::string_view Text(int id) {
    static constexpr std::pair<int, std::string_view> kTable[] = {
        {kSoundFilter, "All Sound Files (*.mp3;*.wav)|*.mp3;*.wav|MP3 Sound (*.mp3)|*.mp3|Wave Sound "
                       "(*.wav)|*.wav||"},
        {kMotionPath, "Motion Path"},
        {kSelectEffect, "Select..."},
        {kTipStart, "Start: %d (%.1fs)"},
        {kTipDuration, "Duration: %d (%.1fs)"},
        {kOval, "Oval"},
        {kPen, "Pen"},
        {kLine, "Line"},
        {kPencil, "Pencil"},
    };
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

} // namespace PanelStrings
