// Tool 8, the Shaper: a line, box, filled box, oval or filled oval dragged
// out on the picture, a polygon or filled polygon placed corner by corner,
// or a curve dragged and then bent (the planned program; the classic one
// leaves the tool inert).
#pragma once

#include <cstdint>

enum class ShapeKind : uint8_t { Line, Box, FilledBox, Oval, FilledOval, Polygon, FilledPolygon, Curve };
constexpr int ShapeKindCount = 8;
extern ShapeKind CurrentShape;

// "LINE", "BOX", "FILLED BOX", "OVAL", "FILLED OVAL", "POLYGON", "FILLED
// POLYGON" or "CURVE".
const char* ShapeKindName();
// The tool's name with its kind, as the tool-name box shows it:
// "SHAPER: LINE" and so on.
const char* ShaperToolName();
// The next kind, after CURVE the line again.
void NextShapeKind();

// The kind back to LINE and no drag: the state at the start of the program.
void ResetShaper();

// The key "8" while the Shaper is already the tool steps to the next kind.
// Called before the number keys choose the tool.
void ShaperKey();

// The Shaper's part of a pass, after the key commands and before the exit
// question. A fresh press on a window's view starts a shape there; while it
// is under way it is shown on the screen only, drawn over the window's
// view, and once done it is put into the picture, BrushSize thick, kept to
// the picture, as one undo step. Esc (which then asks nothing more) or
// another tool cancels it. A fresh press on the tool box or the tool-name
// box steps to the next kind, as 8 does; a shape under way follows the step
// where it can (a drag to any kind but the polygons, a polygon's corners to
// the other polygon) and is cancelled where it cannot.
// - Line, boxes and ovals: dragged while the button is held, put on its
//   release in the button's colour; the other button cancels.
// - Polygons, in the left colour: each fresh left press places a corner,
//   the band running from the last corner to the pointer; the right button,
//   or a left press on the first corner, closes and puts it.
// - Curve: its line dragged as the line's is; let go, the pointer bends it
//   (the pointer is the quadratic curve's control point) and a press of the
//   same button puts it; the other button cancels.
void ShaperStep();

// A shape is under way, or was put or cancelled and its buttons are still
// down: the menu bar, the palette strip and the two-button tool step leave
// the buttons alone.
bool ShaperHoldsButtons();
