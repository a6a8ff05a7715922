// Tool 8, the Shaper: a line, box, filled box, oval or filled oval dragged
// out on the picture (the planned program; the classic one leaves the tool
// inert).
#pragma once

#include <cstdint>

enum class ShapeKind : uint8_t { Line, Box, FilledBox, Oval, FilledOval };
constexpr int ShapeKindCount = 5;
extern ShapeKind CurrentShape;

// "LINE", "BOX", "FILLED BOX", "OVAL" or "FILLED OVAL".
const char* ShapeKindName();
// The tool's name with its kind, as the tool-name box shows it:
// "SHAPER: LINE" and so on.
const char* ShaperToolName();
// The next kind, after FILLED OVAL the line again.
void NextShapeKind();

// The kind back to LINE and no drag: the state at the start of the program.
void ResetShaper();

// The key "8" while the Shaper is already the tool steps to the next kind.
// Called before the number keys choose the tool.
void ShaperKey();

// The Shaper's part of a pass, after the key commands and before the exit
// question. A fresh press on a window's view starts a drag there; while the
// button is held the shape follows the pointer on the screen only, drawn
// over the window's view; the release puts it into the picture in the
// button's colour, BrushSize thick, kept to the picture, as one undo step.
// The other button, Esc (which then asks nothing more) or another tool
// cancels it. A fresh press on the tool box or the tool-name box steps to
// the next kind.
void ShaperStep();

// A drag is going on, or was cancelled and its buttons are still down: the
// menu bar and the two-button tool step leave those buttons alone.
bool ShaperHoldsButtons();
