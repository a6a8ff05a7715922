// Bevelled panels: a filled rectangle in a one-pixel frame of lighter and
// darker shades of one base colour B, so that it looks raised. The shades are
// fixed offsets in the palette, in 8-bit arithmetic: top edge B - 1, right
// edge B - 3, face B - 6, left edge B - 9, bottom edge B - 10.
#pragma once

#include <cstdint>

// Draw the panel from (x1, y1) to (x2, y2), both corners included. groove 1
// adds a sunken frame two pixels inside; closeButton 1 registers and draws a
// close button (a cross, up) at (x2 - 10, y1 + 2) in ButtonTable[slot]; a
// fill other than base paints the inside, three pixels in from the frame.
// Pixels off the plane are dropped.
void DrawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t groove, uint16_t closeButton,
               uint16_t slot, uint8_t base, uint8_t fill, uint8_t* plane);
