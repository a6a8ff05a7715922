// Tool 0, FX/Fill: a click fills the area of one colour under the pointer
// (the planned program; the classic one leaves the tool inert). Its kinds:
// FILL (the area joined side by side and up and down), FILL 8 (across
// corners too), FILL ALL (every pixel of the pressed colour in the
// selection, else the picture), GRADIENT and RADIAL (press at the start,
// drag, release at the end: FILL's area takes a ramp along the palette).
#pragma once

// The tool's name with its kind, as the tool-name box shows it:
// "FX/FILL: FILL", "FX/FILL: FILL 8" and so on.
const char* FillToolName();
// The next kind, after RADIAL the plain FILL again.
void NextFillKind();
// The key "0" while FX/Fill is already the tool steps to the next kind.
// Called before the number keys choose the tool.
void FillKindKey();

// The kind back to FILL and no drag: the state at the start of the program.
void ResetFiller();

// The fill's part of a pass. A fresh press on a window's view fills, in the
// button's colour through the marks' pattern, the area the kind takes, as
// one undo step; an area that would not change keeps no undo step, and a
// held button fills once. With GRADIENT and RADIAL the press starts a drag:
// a line from the press to the pointer shows on the screen only, and the
// release ramps the area from the button's colour (at the press) to the
// other button's colour (at the release, along the line or around the
// press), as one undo step; the other button, Esc (which then asks nothing
// more), another tool or kind cancels it. A fresh press on the tool box or
// the tool-name box steps to the next kind.
void FillStep();

// A ramp's drag is going on, or was cancelled and its buttons are still
// down: the menu bar, the palette strip and the two-button tool step leave
// those buttons alone.
bool FillHoldsButtons();
