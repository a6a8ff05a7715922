// The block of a DPC picture or DPX sprite that falls inside an area, read
// for a store that keeps it in memory (the cursor sprites, the menu-bar
// logos). The file layout: a header of two signed 16-bit little-endian words
// W = width - 1 and H = height - 1, then one word per pixel, rows from the
// top down, each row left to right; a pixel's colour is the word's low byte,
// and a word of 0 is transparent.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

// How a picture is placed at (x, y): its top-left pixel there, or centred on
// it with the left half rounded down (a 20-pixel sprite centred on x covers
// x - 10 to x + 9).
constexpr uint8_t PlaceTopLeft = 0;
constexpr uint8_t PlaceCentred = 1;

// A DPC file's header, read from `file` opened with records of one word and
// checked against the file's size, and where the picture lands when placed
// at (x, y): `columns` by `rows` pixels (0 for a negative W or H) from
// (`left`, `top`). Returns 0 or the DOS error number, 100 for a file too
// short for its header or its pixels. The file is left at the first pixel.
struct DpcLayout {
  int16_t w = 0;  // the header's words: width - 1 and height - 1
  int16_t h = 0;
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t left = 0;
  int32_t top = 0;
};
int ReadDpcLayout(DosFile& file, int16_t x, int16_t y, uint8_t placementMode, DpcLayout& layout);

// The block of a picture that falls inside an area of areaWidth by
// areaHeight pixels (at most 320 by 200) when the picture is placed in it at
// (x, y): its top-left pixel in the area and its size, 0 by 0 when no pixel
// falls inside.
struct DpcBlock {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Reads the named file: it is checked as a whole picture load checks it (too
// short for its header or its pixels gives 100), but only the pixel words of
// the block are read, row by row into `words` (`block.width` words a row),
// which must hold areaWidth * areaHeight words. A file of any size thus
// costs no more than its block. Returns 0 or the DOS error number; on a
// failure `block` is 0 by 0.
int ReadDpcBlock(const std::string& name, int16_t x, int16_t y, uint8_t placementMode, int32_t areaWidth,
                 int32_t areaHeight, uint16_t* words, DpcBlock& block);
