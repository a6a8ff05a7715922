// Tool 0, FX/Fill: a click fills the area of one colour under the pointer
// (the planned program; the classic one leaves the tool inert).
#pragma once

// The fill's part of a pass: a fresh press on a window's view fills the
// 4-connected area of the colour under the pointer with the button's colour,
// as one undo step. A colour that is already the button's changes nothing
// and keeps no undo step; a held button fills once.
void FillStep();
