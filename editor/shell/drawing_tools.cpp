#include "editor/shell/drawing_tools.h"

#include "editor/shell/command_ids.h"

const std::vector<DrawingToolCommand>& DrawingToolCommands() {
    using namespace CommandIds;
    using Action = DrawingToolCommand::Action;
    static const std::vector<DrawingToolCommand> kTools = {
        {kToolTransform, "Transform", Action::Transform, 0, 1, 1088},
        {kToolReshape, "Reshape", Action::Reshape, 0, 2, 1089},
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

ToolButtonState DrawingToolButtonState(const DrawingToolCommand& tool, bool twinEnabled, int currentTool) {
    return {twinEnabled, tool.toolValue != 0 && currentTool == tool.toolValue};
}
