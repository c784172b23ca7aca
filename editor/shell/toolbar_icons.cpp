/*
 * Paints the editor's toolbar, shape variant and program icons in code instead of loading
 * pictures. A command id selects a painter, a function that draws with vector shapes in a square
 * of 24 units, and Draw scales that square to the wanted pixel size and turns it into a bitmap.
 * The painters share a small palette and a few helpers that set the pen and the brush or draw
 * recurring shapes. Pen and brush stay set in the graphics context until they are changed, and
 * later shapes cover earlier ones, so the order of the calls in a painter matters.
 */
#include "editor/shell/toolbar_icons.h"

#include "editor/shell/command_ids.h"

#include <wx/brush.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Painter = std::function<void(wxGraphicsContext&)>;

const wxColour kInk(40, 40, 48);
const wxColour kPaper(250, 250, 246);
const wxColour kBlue(46, 104, 184);
const wxColour kGreen(52, 140, 72);
const wxColour kOrange(222, 128, 32);
const wxColour kYellow(238, 196, 60);

// Draws in a 24-unit square scaled to the size, on a transparent ground.
wxBitmap Draw(int size, const Painter& paint) {
    wxImage image(size, size);
    // The new image is black and InitAlpha makes it opaque, so the alpha is set to zero next;
    // otherwise each icon would stand on a black square.
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), size * size, 0);
    {
        // The context writes its drawing back to the image when it is destroyed, so this block has
        // to end before the bitmap is made from the image.
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        // Line widths scale too: at 16 pixels the factor is 0.667, and a pen of 1.5 units gives a
        // line one pixel wide. The divisor must be a floating-point number, as 16 / 24 in integers
        // is 0.
        gc->Scale(size / 24.0, size / 24.0);
        paint(*gc);
    }
    return wxBitmap(image);
}

// The width is in units of the 24-unit square, not in pixels.
void Stroke(wxGraphicsContext& gc, const wxColour& colour, double width = 1.5) {
    gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour).Width(width)));
}

void Fill(wxGraphicsContext& gc, const wxColour& colour) {
    gc.SetBrush(wxBrush(colour));
}

// Strokes with the current pen and fills with the current brush, so both must be set before. With
// close set to false the last edge is not stroked, but the area is still filled.
void Polygon(wxGraphicsContext& gc, std::initializer_list<wxPoint2DDouble> points, bool close = true) {
    wxGraphicsPath path = gc.CreatePath();
    bool first = true;
    for (const wxPoint2DDouble& p : points) {
        if (first)
            path.MoveToPoint(p);
        else
            path.AddLineToPoint(p);
        first = false;
    }
    if (close)
        path.CloseSubpath();
    gc.DrawPath(path);
}

// The sheet is 13 units wide and 17 high with x, y as its upper left corner, so x may be at most
// 11 and y at most 7 before it leaves the square.
void Page(wxGraphicsContext& gc, double x, double y) {
    Stroke(gc, kInk, 1.2);
    Fill(gc, kPaper);
    Polygon(gc, {{x, y}, {x + 9, y}, {x + 13, y + 4}, {x + 13, y + 17}, {x, y + 17}});
    // The folded corner is left open because its slanted edge is already part of the sheet's
    // outline.
    Polygon(gc, {{x + 9, y}, {x + 9, y + 4}, {x + 13, y + 4}}, false);
}

void Disk(wxGraphicsContext& gc, double x, double y, double s) {
    Stroke(gc, kInk, 1.2);
    Fill(gc, kBlue);
    gc.DrawRectangle(x, y, s, s);
    Fill(gc, kPaper);
    // The fractions centre the panel: 0.22 + 0.56 + 0.22 = 1. With s = 16 it starts 3.52 units in
    // and is 8.96 wide.
    gc.DrawRectangle(x + s * 0.22, y + 1, s * 0.56, s * 0.38);
    Fill(gc, kInk);
    // Centred as well, by 0.3 + 0.4 + 0.3. One unit less in height keeps it off the lower outline.
    gc.DrawRectangle(x + s * 0.3, y + s * 0.6, s * 0.4, s * 0.4 - 1);
}

void Arrow(wxGraphicsContext& gc, bool hollow) {
    Stroke(gc, kInk, 1.2);
    Fill(gc, hollow ? kPaper : kInk);
    Polygon(gc, {{6, 3}, {6, 20}, {10, 16}, {13, 22}, {15.5, 21}, {12.5, 15}, {18, 15}});
}

void CurvedArrow(wxGraphicsContext& gc, bool forward) {
    // Mirrors the drawing about x = 12. With dir = 1 the curve runs from x = 19 to x = 6 and the
    // head points left; with -1 it runs from 5 to 18 and the head points right.
    const double dir = forward ? -1 : 1;
    Stroke(gc, kBlue, 2.2);
    gc.SetBrush(*wxTRANSPARENT_BRUSH);
    wxGraphicsPath path = gc.CreatePath();
    path.MoveToPoint(12 + dir * 7, 18);
    path.AddCurveToPoint(12 + dir * 8, 8, 12 - dir * 2, 5, 12 - dir * 6, 10);
    gc.StrokePath(path);
    // A thinner pen for the head, since the wide one of the curve would blunt its corners.
    Stroke(gc, kBlue, 1);
    Fill(gc, kBlue);
    Polygon(gc, {{12 - dir * 9, 6}, {12 - dir * 3, 13}, {12 - dir * 10, 13}});
}

// The painters capture nothing, so the returned function may be kept and called at any time. An id
// without a case still gets a painter, so Draw never calls an empty function, which would throw.
Painter PainterFor(int id) {
    using namespace CommandIds;
    switch (id) {
    case kNew:
        return [](wxGraphicsContext& gc) { Page(gc, 5, 3); };
    case kOpen:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kYellow);
            Polygon(gc, {{2, 6}, {9, 6}, {11, 8}, {20, 8}, {20, 19}, {2, 19}});
            Fill(gc, wxColour(250, 220, 110));
            // The front of the folder is drawn over the back and shares its lower edge, from 2 to
            // 20 at y = 19.
            Polygon(gc, {{5, 11}, {23, 11}, {20, 19}, {2, 19}});
        };
    case kSave:
        return [](wxGraphicsContext& gc) { Disk(gc, 4, 4, 16); };
    case kSaveAll:
        return [](wxGraphicsContext& gc) {
            // The rear disk comes first, so that the front one covers the overlap.
            Disk(gc, 7, 2, 14);
            Disk(gc, 3, 8, 14);
        };
    case kImport:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kPaper);
            gc.DrawRectangle(3, 12, 18, 9);
            Stroke(gc, kGreen, 1);
            Fill(gc, kGreen);
            // The tip at y = 15 reaches three units into the tray, whose top is at 12.
            Polygon(gc, {{10, 2}, {14, 2}, {14, 9}, {17, 9}, {12, 15}, {7, 9}, {10, 9}});
        };
    case kCut:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.6);
            gc.SetBrush(*wxTRANSPARENT_BRUSH);
            gc.StrokeLine(8, 3, 15, 15);
            gc.StrokeLine(16, 3, 9, 15);
            gc.DrawEllipse(4, 14, 6, 6);
            gc.DrawEllipse(14, 14, 6, 6);
        };
    case kCopy:
        return [](wxGraphicsContext& gc) {
            Page(gc, 3, 2);
            Page(gc, 9, 6);
        };
    case kPaste:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, wxColour(190, 140, 80));
            gc.DrawRectangle(4, 4, 14, 17);
            Fill(gc, kInk);
            gc.DrawRectangle(8, 2, 6, 4);
            Page(gc, 10, 7);
        };
    case kUndo:
        return [](wxGraphicsContext& gc) { CurvedArrow(gc, false); };
    case kRedo:
        return [](wxGraphicsContext& gc) { CurvedArrow(gc, true); };
    case kToolTransform:
        return [](wxGraphicsContext& gc) { Arrow(gc, false); };
    case kToolReshape:
        return [](wxGraphicsContext& gc) { Arrow(gc, true); };
    case kToolLine:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 2);
            gc.StrokeLine(4, 20, 20, 4);
        };
    case kToolPencil:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kOrange);
            Polygon(gc, {{16, 3}, {21, 8}, {9, 20}, {4, 15}});
            Fill(gc, kPaper);
            // The tip shares the edge from (4, 15) to (9, 20) with the body, so the two parts meet
            // without a gap.
            Polygon(gc, {{4, 15}, {9, 20}, {3, 21}});
        };
    case kToolOval:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.5);
            Fill(gc, kBlue);
            gc.DrawEllipse(3, 6, 18, 12);
        };
    case kToolRectangle:
    // Both rectangle commands show the same picture.
    case kToolRectangleItem:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.5);
            Fill(gc, kBlue);
            gc.DrawRectangle(3, 6, 18, 12);
        };
    case kToolRoundRectangle:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.5);
            Fill(gc, kBlue);
            gc.DrawRoundedRectangle(3, 6, 18, 12, 4);
        };
    case kToolPolygon:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.5);
            Fill(gc, kBlue);
            Polygon(gc, {{12, 3}, {21, 10}, {17, 21}, {7, 21}, {3, 10}});
        };
    case kToolStar:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kYellow);
            // Ten points, outer and inner in turn, clockwise from the top. Each pair left and
            // right adds up to 24 in x, such as 14.6 and 9.4, which keeps the star symmetric.
            Polygon(gc, {{12, 2},
                         {14.6, 9},
                         {22, 9},
                         {16, 13.6},
                         {18.2, 21},
                         {12, 16.6},
                         {5.8, 21},
                         {8, 13.6},
                         {2, 9},
                         {9.4, 9}});
        };
    case kToolPen:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kInk);
            Polygon(gc, {{12, 2}, {18, 12}, {14, 20}, {10, 20}, {6, 12}});
            Fill(gc, kPaper);
            gc.DrawEllipse(10.5, 10, 3, 3);
        };
    case kToolText:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1);
            Fill(gc, kInk);
            // The letter is an outline of its own, so it looks the same whatever fonts are
            // installed.
            Polygon(gc, {{4, 3},
                         {20, 3},
                         {20, 8},
                         {18, 8},
                         {17, 6},
                         {13.5, 6},
                         {13.5, 19},
                         {16, 20},
                         {16, 21},
                         {8, 21},
                         {8, 20},
                         {10.5, 19},
                         {10.5, 6},
                         {7, 6},
                         {6, 8},
                         {4, 8}});
        };
    case kTestMovie:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kGreen, 1);
            Fill(gc, kGreen);
            Polygon(gc, {{6, 3}, {20, 12}, {6, 21}});
        };
    case kPreview:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kPaper);
            gc.DrawRectangle(2, 4, 20, 13);
            Fill(gc, kInk);
            gc.DrawRectangle(8, 18, 8, 3);
            Stroke(gc, kGreen, 1);
            Fill(gc, kGreen);
            Polygon(gc, {{9, 7}, {16, 10.5}, {9, 14}});
        };
    case kExport:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kPaper);
            gc.DrawRectangle(3, 9, 13, 12);
            Stroke(gc, kOrange, 1);
            Fill(gc, kOrange);
            // The arrow starts inside the box at (9, 13) and crosses its upper right corner, so it
            // must be drawn after the box.
            Polygon(gc, {{9, 13}, {16, 6}, {13, 3}, {22, 2}, {21, 11}, {18, 8}, {11, 15}});
        };
    case kPublish:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kBlue, 1.4);
            Fill(gc, wxColour(200, 224, 250));
            gc.DrawEllipse(3, 3, 18, 18);
            gc.SetBrush(*wxTRANSPARENT_BRUSH);
            gc.DrawEllipse(8, 3, 8, 18);
            gc.StrokeLine(3, 12, 21, 12);
        };
    case kAbout:
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kBlue, 1);
            Fill(gc, kBlue);
            gc.DrawEllipse(3, 3, 18, 18);
            Fill(gc, *wxWHITE);
            // Without a pen the white dot and bar keep their exact size; the blue pen would eat
            // into their edges.
            gc.SetPen(*wxTRANSPARENT_PEN);
            gc.DrawEllipse(10.5, 6, 3, 3);
            gc.DrawRectangle(10.5, 10.5, 3, 7.5);
        };
    default:
        // A blank sheet marks a command that has no picture of its own.
        return [](wxGraphicsContext& gc) {
            Stroke(gc, kInk, 1.2);
            Fill(gc, kPaper);
            gc.DrawRectangle(4, 4, 16, 16);
        };
    }
}

} // namespace

// Paints anew on each call and keeps nothing, so a caller that needs an icon often should hold on
// to the bitmap.
wxBitmap ToolbarIcon(int commandId, int size) {
    return Draw(size, PainterFor(commandId));
}

// Maps picture numbers to the icons of the matching tools, always at 16 pixels. A number without a
// case gives the plain rectangle.
wxBitmap ShapeVariantIcon(int pictureId) {
    switch (pictureId) {
    case 575:
        return ToolbarIcon(CommandIds::kToolRoundRectangle, 16);
    case 579:
        return ToolbarIcon(CommandIds::kToolPolygon, 16);
    case 580:
        return ToolbarIcon(CommandIds::kToolStar, 16);
    default:
        return ToolbarIcon(CommandIds::kToolRectangle, 16);
    }
}

wxIcon ProgramIcon() {
    wxIcon icon;
    // Passes its own painter to Draw, as no command id stands for the program. At 32 pixels a unit
    // is 1.33 pixels.
    icon.CopyFromBitmap(Draw(32, [](wxGraphicsContext& gc) {
        Stroke(gc, kInk, 1);
        Fill(gc, kOrange);
        gc.DrawRoundedRectangle(1, 1, 22, 22, 4);
        Fill(gc, *wxWHITE);
        // The ink pen of the frame is still set, so the white triangle gets a dark outline too.
        Polygon(gc, {{7, 6}, {18, 12}, {7, 18}});
    }));
    return icon;
}
