// The three 320 by 200 planes of palette indices and the DAC entries.
// Pixel (x, y) of a plane is byte y * 320 + x.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// The off-screen planes, each one block of 64000 bytes taken at start-up.
// VideoMemory, the plane on the screen, is the platform's.
extern uint8_t* ScreenBuffer;
extern uint8_t* PictureBuffer;

// Switch the display to mode 13h, 320 by 200 in 256 colours.
void SetVideoMode13();

// Take one plane of 64000 bytes, cleared; give it back.
uint8_t* AllocatePlane();
void FreePlane(uint8_t*& plane);

void ClearBuffer(uint8_t* plane);

// The roles of the screen's pixels (ColourRole, platform.h): VideoMemory
// and the ScreenBuffer each have a plane of them beside them, so that a host
// can show the picture's pixels in the picture's colours and the rest in the
// interface's. Every drawing of this layer and the layers above gives the
// pixels it writes into those two planes the interface's role; the code that
// draws the picture's colours (the windows' views, the palette strip and
// the colour swatches, the palette editor's swatches) then marks its pixels
// as the picture's with MarkRoles. A copy of a plane (CopyBuffer, the
// cursor's background) takes the roles with it.
// The role plane beside `plane`, or nullptr for a plane that has none (the
// PictureBuffer, a scratch plane).
uint8_t* RolesOf(const uint8_t* plane);
// The roles of the rectangle from (x1, y1) to (x2, y2), cut to the plane,
// set to `role`; nothing for a plane without roles.
void MarkRoles(const uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t role);

// Fill the rectangle from (x1, y1) to (x2, y2), both corners included, with
// `colour`; empty when a start lies beyond its end. Only the part that lies
// on the plane is painted, so no caller can write outside it.
void FillBox(uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t colour);
// One pixel, dropped when (x, y) lies off the plane.
inline void PutPixel(uint8_t* plane, int x, int y, uint8_t colour) {
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= ScreenHeight) return;
  plane[y * ScreenWidth + x] = colour;
  if (uint8_t* roles = RolesOf(plane)) roles[y * ScreenWidth + x] = ColourRole::Interface;
}
// Copy the 64000 bytes from `offset` of `source` on to the start of
// `destination`; the copy never reads past the source plane. The roles go
// with them (a destination with roles and a source without takes the
// interface's).
void CopyBuffer(const uint8_t* source, uint8_t* destination, uint16_t offset);

// One DAC entry, components 0 to 63 (the DAC keeps the low 6 bits).
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
