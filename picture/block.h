// Rectangular blocks of pixels: taken out of a plane, drawn back into one
// (at a zoom, with one colour that lets the plane show through), and turned.
// A block is stored row by row, `width` pixels to a row, in a buffer of
// PlaneSize bytes; width times height never exceeds PlaneSize, though a
// turned block may be up to 320 pixels tall.
#pragma once

#include <cstdint>

// A rectangle of a plane, both corners included; empty when a start lies
// beyond its end.
struct PlaneArea {
  int x0, y0, x1, y1;
};

// Copy the `width` by `height` pixels whose top-left is (x, y) out of
// `plane` into `block`. False, and nothing copied, unless the rectangle has
// pixels and lies wholly on the plane.
bool TakeBlock(const uint8_t* plane, int x, int y, int width, int height, uint8_t* block);

// Draw the block into `plane` with each pixel a `zoom` by `zoom` square:
// block pixel (i, j) covers the square whose top-left is (x + i * zoom,
// y + j * zoom). Only what lies inside `clip` and on the plane is drawn, and
// pixels of colour `transparent` are left out. At zoom 1 with the picture as
// the clip this is a stamp into the picture.
void DrawBlock(const uint8_t* block, int width, int height, int zoom, uint8_t* plane, int x, int y, PlaneArea clip,
               uint8_t transparent);

// In place: top to bottom, and left to right.
void FlipBlock(uint8_t* block, int width, int height);
void MirrorBlock(uint8_t* block, int width, int height);
// A quarter turn clockwise through `scratch` (PlaneSize bytes): old pixel
// (x, y) goes to (height - 1 - y, x), and the width and height change
// places. A block of more than PlaneSize pixels is left as it is.
void TurnBlock(uint8_t* block, uint16_t& width, uint16_t& height, uint8_t* scratch);
