// The mouse and the program's own cursor. The driver's position and buttons
// give the pointer's place on the screen in MouseX, MouseY; the cursor is a
// 20 by 20 sprite of the current tool, drawn into the ScreenBuffer last in
// every pass and taken out again, from a saved copy of what it covered,
// before the pass draws anything else.
#pragma once

#include <cstdint>

#include "display/shared.h"

// The pointer in screen pixels: x 0 to 320, y 0 to 199. The cursor's hot
// spot is its top-left pixel.
extern uint16_t MouseX;
extern uint8_t MouseY;

// Calls of the mouse driver.
bool MouseReset();
uint16_t MouseRawX();
uint16_t MouseRawY();
uint16_t MouseLeftDown();   // 1 while the left button is down
uint16_t MouseRightDown();  // 2 while the right button is down
// The buttons that went up since the last pass's reads (1 left, 2 right),
// and where the last of them went up, in screen pixels as MouseX and MouseY
// hold the pointer; 0 when none did (the driver keeps them only with clicks
// latched).
uint16_t MouseReleases(uint16_t& x, uint8_t& y);

// The cursor's stores: 20 rows of 20 palette indices, byte row * 20 + column.
// CursorSprite[1] is shown with no button down, [2] for the primary button,
// [3] for the secondary; a byte of 0 is transparent. CursorBackground holds
// the pixels that the cursor covers, taken at CursorSavedX, CursorSavedY.
constexpr int CursorSize = 20;
constexpr int CursorBytes = CursorSize * CursorSize;
extern uint8_t CursorSprite[4][CursorBytes];
extern uint8_t CursorBackground[CursorBytes];
extern uint16_t CursorSavedX;
extern uint8_t CursorSavedY;

// Sprite values 196 to 210 of the tint tools (3 to 7, and those of
// NewToolSprites) are drawn relative to the colour the tool is about to use:
// 205 shows that colour itself.
constexpr uint8_t TintLow = 196;
constexpr uint8_t TintBase = 205;
constexpr uint8_t TintHigh = 210;

// While set, tools 0, 8 and 9 (fill, shaper, selecter) show sprites of
// their own, tinted like the painting tools' sprites; else they show the
// plain arrow, untinted. Set before LoadCursorSpriteFiles; start-up of the
// program clears it.
extern bool NewToolSprites;

// The tools whose sprite values 196 to 210 are drawn in the colour they use.
bool TintTool(ToolId tool);

// Fill the three sprite slots and the background with 0.
void ClearCursorStores();
// The pointer and the cursor as at the start of the program: at (0, 0), its
// stores cleared, the plain sprites.
void ResetMouse();

// The bare name of the sprite file of `tool` for slot 1, 2 or 3.
const char* CursorFileName(ToolId tool, int slot);

// Read every sprite file that the tools 0 to 10 name now (each file once) and
// keep in memory what a 20 by 20 slot can use of it. Called once at
// start-up: a file that cannot be opened or is too short ends the program
// with the run-time report naming it, before anything of the user's exists
// that could be lost.
void LoadCursorSpriteFiles();

// Fill the three slots from the tool's sprite files, as kept in memory: the
// disk is not touched. A file larger than 20 by 20 pixels is cut to the
// slot; bytes outside a smaller file's area keep what they held. Before
// LoadCursorSpriteFiles has run nothing is copied.
void LoadCursorSprites(ToolId tool);

// Copy the 20 by 20 block at (x, y) of the plane into CursorBackground, and
// back again, the pixels' roles with them (video.h); pixels off the plane
// are left out.
void SaveCursorBackground(int x, int y, const uint8_t* plane);
void RestoreCursorBackground(int x, int y, uint8_t* plane);

// Draw the current tool's sprite for click state 1, 2 or 3 with its top-left
// corner at (x, y), clipped at the plane's edges; other states draw nothing.
// While the hosts move the cursor between passes, the drawing leaves them
// what it drew and what it covered (platform/pointer.h).
void DrawCursor(int x, int y, uint8_t clickState, uint8_t* plane);

// Read the pointer's position into MouseX and MouseY (the driver's x runs 0
// to 639 in mode 13h: halved, halves rounded up, so 639 gives 320), then take
// the cursor out of the ScreenBuffer at the place it was saved.
void PollMouse();
// Remember the block under the cursor's place in the ScreenBuffer.
void SaveUnderCursor();
// Draw the cursor at the mouse for this pass's ClickState.
void DrawCursorAtMouse();
// A modal window's pass: the cursor drawn into the ScreenBuffer at the
// mouse (the block under it kept), and the ScreenBuffer shown.
void PresentWithCursor();
