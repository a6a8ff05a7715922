// The ordered pattern of dithered marks: a 4 by 4 matrix laid over the
// picture from its top-left pixel, so that two marks that cross agree on
// every pixel. At level k (1 to 7, "k/8") the cells whose rank is below 2k
// are on: exactly 2k of the 16. Level 0 is solid: every cell on.
#pragma once

#include <cstdint>

constexpr uint8_t DitherLevels = 8;  // SOLID, then 1/8 to 7/8
// The pattern marks are made with now, 0 (SOLID) to 7.
extern uint8_t Dither;

// The rank of each cell, row by row: cells are turned on in this order, so
// that each level is spread as evenly as the matrix allows.
extern const uint8_t DitherRank[4][4];

// Whether a mark at `level` writes the picture pixel (x, y); x and y are
// picture coordinates (never negative where a mark lands).
inline bool DitherOnAt(uint8_t level, int x, int y) {
  return level == 0 || DitherRank[y & 3][x & 3] < 2 * level;
}
// The same with the pattern in use.
inline bool DitherOn(int x, int y) { return DitherOnAt(Dither, x, y); }

// "SOLID", "1/8" ... "7/8": the pattern's name, as the state and the
// control panel show it.
const char* DitherName(uint8_t level);
