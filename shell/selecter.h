// Tool 9, the Selecter: a rectangle of the picture, the clipboard that Copy
// and Cut fill, and the brush that Paste makes of it (the planned program;
// the classic one leaves the tool inert).
#pragma once

#include <cstdint>
#include <string>

// The selection in picture pixels, corners inclusive, while `active`.
struct PictureSelection {
  bool active = false;
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
extern PictureSelection Selection;

// The clipboard's size; 0 by 0 when it is empty.
extern uint16_t ClipboardWidth;
extern uint8_t ClipboardHeight;

// 1 while a pasted brush follows the pointer.
extern uint8_t BrushHeld;

// For the state: "X0 Y0 X1 Y1" or empty; "WxH" or empty.
std::string SelectionText();
std::string ClipboardText();
