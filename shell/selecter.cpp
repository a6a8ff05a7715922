// The Selecter tool, the clipboard and the pasted brush.
#include "shell/selecter.h"

PictureSelection Selection;
uint16_t ClipboardWidth;
uint8_t ClipboardHeight;
uint8_t BrushHeld;

std::string SelectionText() {
  if (!Selection.active) return "";
  return std::to_string(Selection.x0) + " " + std::to_string(Selection.y0) + " " + std::to_string(Selection.x1) +
         " " + std::to_string(Selection.y1);
}

std::string ClipboardText() {
  if (ClipboardWidth == 0 || ClipboardHeight == 0) return "";
  return std::to_string(ClipboardWidth) + "x" + std::to_string(ClipboardHeight);
}
