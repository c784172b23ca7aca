/*
 * Finds a panel text by its number in a table fixed at compile time. Some texts are shown as they
 * stand, others are printf-style patterns such as "Frame %d" that the caller has to fill in.
 */
#include "editor/panels/panel_strings.h"

#include <utility>

namespace PanelStrings {

std::string_view Text(int id) {
    // The views point at string literals, so a returned text stays valid for the whole run and
    // needs no freeing.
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
        {kExplorerFrame, "Frame %d"},
        {kFilterTip, "Filter"},
        {kFindTip, "Find"},
        {kFindEmpty, "Please input one name!"},
        {kFindNothing, "Can not find this item!"},
        {3070, "Align Left"},
        {3071, "Align Center"},
        {3072, "Align Right"},
        {3073, "Align Top"},
        {3074, "Align Middle"},
        {3075, "Align Bottom"},
        {3076, "Make Same Width"},
        {3077, "Make Same Height"},
        {3078, "Make Same Size"},
        {3079, "Make Horizontal Spacing Equal"},
        {3080, "Make Vertical Spacing Equal"},
        {3081, "Bring Forward"},
        {3082, "Send Backward"},
        {3083, "Bring to Front"},
        {3084, "Send to back"},
        {kNoSound, "None"},
        {kSceneNameUsed, "The new name you have input has been used!"},
        {kCustomSoundEffect, "Custom Sound Effect"},
        {kAddSceneTip, "Add"},
        {kDeleteSceneTip, "Delete"},
    };
    // The scan stops at the first match, so of two rows with the same id the later one would never
    // be reached.
    for (const auto& [key, text] : kTable)
        if (key == id)
            return text;
    return {};
}

} // namespace PanelStrings
