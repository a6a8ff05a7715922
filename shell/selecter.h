// Tool 9, the Selecter: a rectangle of the picture, the clipboard that Copy
// and Cut fill, and the brush that Paste makes of it (the planned program;
// the classic one leaves the tool inert).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// The selection in picture pixels, corners inclusive, while `active`; it
// always lies inside the picture, x0 <= x1 and y0 <= y1.
struct PictureSelection {
  bool active = false;
  int16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
extern PictureSelection Selection;

// The clipboard: ClipboardWidth by ClipboardHeight pixels, row by row; 0 by
// 0 when it is empty. It lasts for the whole run, across new pictures and
// loads.
extern uint16_t ClipboardWidth;
extern uint8_t ClipboardHeight;
extern uint8_t ClipboardPixels[PlaneSize];

// 1 while a pasted brush follows the pointer: BrushWidth by BrushHeight
// pixels, row by row, a copy of the clipboard that F, D and S may have
// turned (a quarter turn can make it up to 320 pixels tall).
extern uint8_t BrushHeld;
extern uint16_t BrushWidth;
extern uint16_t BrushHeight;
extern uint8_t BrushPixels[PlaneSize];

// For the state: "X0 Y0 X1 Y1" or empty; "WxH" or empty.
std::string SelectionText();
std::string ClipboardText();

// No selection, and no drag making one.
void DropSelection();
// At the start of a run: no selection, an empty clipboard, no brush, and
// nothing of the tool's on the screen.
void ResetSelecter();

// The main loop's steps of the tool; each does nothing in the classic
// program.
//
// Before the frame is presented: first let go of what no longer applies
// (the brush and a drag when another tool is current, the selection when
// the picture has changed size), then draw the selection's outline, in
// CycleColour, over the windows' views and the held brush at the pointer,
// into the ScreenBuffer only. Nothing is drawn while a menu is open.
void ShowSelecter();
// After the mouse is read: put back the ScreenBuffer pixels that
// ShowSelecter drew over.
void HideSelecter();
// Once the pass's key and buttons are read, with the Selecter current: notes
// the click as it came (a press is a button going down, not one still held
// after a menu used its click); a secondary press anywhere drops the brush
// or cancels a drag; Esc drops the brush, or else clears the selection
// (ending a drag), and is then used up, so it asks nothing.
void SelecterInput();
// Every pass: a primary press on a view starts a selection, the drag
// stretches it (clipped to the picture), and the release keeps it, or
// clears it when the pointer never left the first pixel. With a brush held
// a primary press on a view stamps it (one undo step; holding the button
// stamps nothing more), leaving out its pixels of the transparent colour
// (shell/options.h), or of RightColour when none is named.
void SelecterTool();
// The key commands, either case: C copies the selection to the clipboard, X
// cuts it (one undo step; the hole takes RightColour), V makes the
// clipboard a brush and the Selecter the tool. A key taken becomes "~".
void SelecterKeys();
// F, D or S (upper case), from its key or Edit's menu: with a brush held
// flips, mirrors or turns the brush instead of the picture, and gives true.
// S without a brush drops the selection, since the picture turns.
bool SelecterTurns(char command);
