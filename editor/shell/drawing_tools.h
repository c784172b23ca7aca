#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The drawing tools of the main toolbar, which repeat those of the tools panel: what each command does, the
// current-tool value it leaves in the application (which only drives the buttons' radio marks) and the
// tools panel's button whose enabled state its button follows.
struct DrawingToolCommand {
    enum class Action { Transform, Reshape, ShapeMode, Text };
    int command;
    std::string_view tooltip;
    Action action;
    int mode;       // the shape tool's mode (1 Line ... 8 Pen) for ShapeMode
    int toolValue;  // the current-tool value it stores; 0: unchanged (the Rectangle drop-down's variants)
    int twinButton; // the tools panel's button; 0: none (the variants have no update handler)
};

const std::vector<DrawingToolCommand>& DrawingToolCommands();
// Null for a command that is no drawing tool.
const DrawingToolCommand* FindDrawingTool(int command);

// A button with a twin: enabled exactly when the twin is, pressed exactly when the current tool is its own.
struct ToolButtonState {
    bool enabled;
    bool checked;
};
ToolButtonState DrawingToolButtonState(const DrawingToolCommand& tool, bool twinEnabled, int currentTool);
// The current-tool value of the tool in use (the editor's tool and Draw's sub-tool), so that the pressed
// button follows the tool however it was chosen: 0 for a tool no toolbar button stands for.
int ToolbarToolValue(int32_t tool, int32_t subTool);

// The Text tool's Draw-tool kind and sub-tool.
inline constexpr int kTextToolKind = 3;
inline constexpr int kTextSubTool = 10;
