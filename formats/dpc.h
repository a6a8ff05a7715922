// DPC pictures and DPX sprites (also the undo files): a header of two signed
// 16-bit little-endian words W = width - 1 and H = height - 1, then one word
// per pixel, rows from the top down, each row left to right. A pixel's colour
// is the word's low byte; a word of 0 is transparent when read.
#pragma once

#include <cstdint>
#include <string>

// Where LoadDpc puts the picture: its top-left pixel at (x, y), or centred on
// (x, y) with the left half rounded down (a 20-pixel sprite centred on x
// covers x - 10 to x + 9).
constexpr uint8_t PlaceTopLeft = 0;
constexpr uint8_t PlaceCentred = 1;

// Reads the named file into `target` (a 320 by 200 plane), clipping at the
// plane's edges. Into the PictureBuffer it also sets PicWidth and PicHeight
// to the file's size, limited to 0..320 and 0..200. Returns 0 or the DOS
// error number: the open's, or 100 for a file too short for its header. On
// any failure the target, PicWidth and PicHeight stay as they were.
int LoadDpc(int16_t x, int16_t y, uint8_t placementMode, const std::string& name, uint8_t* target);

// The block of a DPC/DPX picture that falls inside an area of areaWidth by
// areaHeight pixels (at most 320 by 200) when the picture is placed in it at
// (x, y) as LoadDpc places it: its top-left pixel in the area and its size,
// 0 by 0 when no pixel falls inside.
struct DpcBlock {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// Reads the named file for a store that keeps it in memory: the file is
// checked as LoadDpc checks it (too short for its header or its pixels gives
// 100), but only the pixel words of the block are read, row by row into
// `words` (`block.width` words a row), which must hold areaWidth * areaHeight
// words. A file of any size thus costs no more than its block. Returns 0 or
// the DOS error number; on a failure `block` is 0 by 0.
int ReadDpcBlock(const std::string& name, int16_t x, int16_t y, uint8_t placementMode, int32_t areaWidth,
                 int32_t areaHeight, uint16_t* words, DpcBlock& block);

// Writes the top-left PicWidth by PicHeight pixels of the PictureBuffer to
// the named file, created or truncated. A position off the plane repeats the
// pixel written before it. Returns 0 or the DOS error number.
int SaveDpc(const std::string& name);
