#pragma once

// The FSCommands of a movie played in a preview or the projector launcher.
#include <string>
#include <string_view>

// What the FSCommands of a previewed movie change.
class IPreviewCommandTarget {
public:
    virtual ~IPreviewCommandTarget() = default;
    // Shows the output panel and appends the text to it (when the panel exists).
    virtual void ShowOutput(const std::string& text) = 0;
    virtual void SetFullScreen(bool on) = 0;
    virtual void SetScaleMode(int mode) = 0;
    virtual void SetMenu(bool on) = 0;
};

// The truth of an FSCommand's argument: false for "false" in any letter case and for a text that is
// wholly a number (read as the C library reads a double, in the C locale) whose integer part is 0; true
// for anything else, the empty text included.
bool IsFSCommandArgumentTrue(std::string_view argument);

// One FSCommand of the previewed movie; commands are compared exactly. A trace's text gets its own line.
void DispatchFSCommand(IPreviewCommandTarget& target, const std::string& command, const std::string& argument);

// Scale modes of the player.
inline constexpr int kScaleShowAll = 0;
inline constexpr int kScaleNoScale = 3;

