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

// Fill the rectangle from (x1, y1) to (x2, y2), both corners included, with
// `colour`; empty when a start lies beyond its end. Only the part that lies
// on the plane is painted, so no caller can write outside it.
void FillBox(uint8_t* plane, int x1, int y1, int x2, int y2, uint8_t colour);
// One pixel, dropped when (x, y) lies off the plane.
inline void PutPixel(uint8_t* plane, int x, int y, uint8_t colour) {
  if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) plane[y * ScreenWidth + x] = colour;
}
// Copy the 64000 bytes from `offset` of `source` on to the start of
// `destination`; the copy never reads past the source plane.
void CopyBuffer(const uint8_t* source, uint8_t* destination, uint16_t offset);

// One DAC entry, components 0 to 63 (the DAC keeps the low 6 bits).
void SetDacEntry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacEntry(uint8_t index, uint8_t& red, uint8_t& green, uint8_t& blue);
