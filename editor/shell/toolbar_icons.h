#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

// The editor's own icons, drawn in code: the main toolbar's buttons (24 by 24), the Rectangle drop-down's
// four items (16 by 16, by their picture ids 578, 575, 579, 580) and the program's icon.
wxBitmap ToolbarIcon(int commandId, int size = 24);
// The picture of one of the Rectangle drop-down's items, by its picture id.
wxBitmap ShapeVariantIcon(int pictureId);
wxIcon ProgramIcon();
