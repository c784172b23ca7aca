/*
 * Lists the toolbar's drawing commands in one table and translates the editor's tool state into
 * the number by which a button is marked. FindDrawingTool leads from a command id to its row;
 * ToolbarToolValue goes the other way, from tool and sub-tool to a current-tool value, which
 * DrawingToolButtonState compares with a row's toolValue.
 */
#include "editor/shell/drawing_tools.h"

#include "editor/shell/command_ids.h"
#include "editor/stage/operations/tools.h"

const std::vector<DrawingToolCommand>& DrawingToolCommands() {
    using namespace CommandIds;
    using Action = DrawingToolCommand::Action;
    static const std::vector<DrawingToolCommand> kTools = {
        {CommandIds::kToolTransform, "Transform", Action::Transform, 0, 1, 1088},
        {CommandIds::kToolReshape, "Reshape", Action::Reshape, 0, 2, 1089},
        {kToolLine, "Line", Action::ShapeMode, 1, 3, 1090},
        {kToolPencil, "Pencil", Action::ShapeMode, 2, 4, 1091},
        {kToolOval, "Oval", Action::ShapeMode, 3, 5, 1092},
        {kToolRectangle, "Rectangle", Action::ShapeMode, 4, 6, 1093},
        {kToolRectangleItem, "Rectangle", Action::ShapeMode, 4, 6, 0},
        {kToolRoundRectangle, "Round Rectangle", Action::ShapeMode, 5, 0, 0},
        {kToolPolygon, "Polygon", Action::ShapeMode, 6, 0, 0},
        {kToolStar, "Star", Action::ShapeMode, 7, 0, 0},
        {kToolPen, "Pen", Action::ShapeMode, 8, 7, 1094},
        {kToolText, "Text", Action::Text, 0, 8, 1095},
    };
    return kTools;
}

const DrawingToolCommand* FindDrawingTool(int command) {
    for (const DrawingToolCommand& tool : DrawingToolCommands())
        if (tool.command == command)
            return &tool;
    return nullptr;
}

int ToolbarToolValue(int32_t tool, int32_t subTool) {
    // The numbers returned here must agree with the toolValue column of kTools: Draw with the pen
    // sub-tool gives 7, the value in the Pen row.
    switch (tool) {
    case 0: // no tool behaves as Transform
    case ToolKind::kToolTransform:
        return 1;
    case ToolKind::kToolReshape:
        return 2;
    case ToolKind::kToolDraw:
        switch (subTool) {
        case kDrawLine:
            return 3;
        case kDrawPencil:
            return 4;
        case kDrawOval:
            return 5;
        // The drop-down's variants are marked through the Rectangle button: a star gives 6, while
        // the Star row itself holds 0.
        case kDrawRectangle:
        case kDrawRoundRectangle:
        case kDrawPolygon:
        case kDrawStar:
            return 6;
        case kDrawPen:
            return 7;
        case kDrawText:
            return 8;
        default:
            return 0;
        }
    default:
        return 0;
    }
}

// Without the test against 0, a current tool of 0 would mark Round Rectangle, Polygon and Star,
// whose toolValue is 0.
ToolButtonState DrawingToolButtonState(const DrawingToolCommand& tool, bool twinEnabled, int currentTool) {
    return {twinEnabled, tool.toolValue != 0 && currentTool == tool.toolValue};
}
