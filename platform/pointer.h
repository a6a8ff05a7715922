// The cursor between passes. The program draws its 20 by 20 cursor into a
// plane once a pass, at the place it read from the mouse driver, and the
// frame is on the screen until the next pass. The hosts with a screen show
// it at the pointer's newest place as soon as the pointer moves: the drawing
// leaves a record here (the sprite as drawn, tint and all, the pixels it
// covered, its place), and a presentation after the pointer has moved shows
// VideoMemory with the cursor's block put back and the sprite drawn at the
// pointer. The program's own planes are never touched: VideoMemory stays
// the frame the program drew, as screenshots and dumps give it.
#pragma once

#include <cstdint>

#include "platform/frame.h"

constexpr int DrawnCursorSide = 20;
constexpr int DrawnCursorPixels = DrawnCursorSide * DrawnCursorSide;

// The cursor as the program last drew it. Pixel (k, r) of the sprite is at
// index r * 20 + k.
struct DrawnCursor {
  bool drawn = false;
  int x = 0, y = 0;  // the sprite's top-left corner on the screen
  // The driver's raw position, as the host had set it, when it was drawn.
  uint16_t pointerX = 0, pointerY = 0;
  uint8_t sprite[DrawnCursorPixels] = {};  // each pixel's colour as drawn, on the plane or off it
  uint8_t opaque[DrawnCursorPixels] = {};  // 1 where the sprite has a pixel, 0 where it is transparent
  uint8_t under[DrawnCursorPixels] = {};   // what the plane held under each pixel drawn
  uint8_t underRoles[DrawnCursorPixels] = {};  // and the role of each of those pixels (ColourRole)
};
extern DrawnCursor LastCursor;

// True while the hosts are to move the cursor between passes
// (HostDrawPointerBetweenPasses): only then is the record kept.
extern bool CursorMovedBetweenPasses;

// The frame a host presents for VideoMemory: VideoMemory itself, or, once
// the pointer has moved since the cursor was drawn and VideoMemory still
// shows that cursor as drawn, a copy of VideoMemory with the cursor taken
// out and drawn again at the pointer (x = (raw + 1) / 2, as the program
// maps the driver's x; y = raw). `moved` receives the blocks where the
// cursor stood in the frame given before and stands in this one, when they
// differ (`movedCount` 2, else 0), for FindChangesApart. `roles`, when
// given, receives the frame's roles: VideoRoles, or those of the copy, where
// the cursor's old place has the roles it covered and its new place the
// interface's.
const uint8_t* FrameWithPointer(ScreenRect moved[2], int& movedCount, const uint8_t** roles = nullptr);

// Forget the record and the frame given before (a reset of the machine).
void ResetDrawnCursor();
