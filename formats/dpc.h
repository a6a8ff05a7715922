// DPC pictures and DPX sprites (also the undo files): a header of two signed
// 16-bit little-endian words W = width - 1 and H = height - 1, then one word
// per pixel, rows from the top down, each row left to right. A pixel's colour
// is the word's low byte; a word of 0 is transparent when read.
#pragma once

#include <cstdint>
#include <string>

#include "display/dpcblock.h"

// LoadDpc places the picture as PlaceTopLeft or PlaceCentred say.

// Reads the named file into `target` (a 320 by 200 plane), clipping at the
// plane's edges. Into the PictureBuffer it also sets PicWidth and PicHeight
// to the file's size, limited to 0..320 and 0..200. Returns 0 or the DOS
// error number: the open's, or 100 for a file too short for its header. On
// any failure the target, PicWidth and PicHeight stay as they were.
int LoadDpc(int16_t x, int16_t y, uint8_t placementMode, const std::string& name, uint8_t* target);

// Writes the top-left PicWidth by PicHeight pixels of the PictureBuffer to
// the named file. The old file of that name is replaced only once the new one
// is whole (through a scratch file in the same folder, see save.h): a failed
// save leaves it as it was. Returns 0 or the DOS error number.
int SaveDpc(const std::string& name);
// The same file written straight under `name`, created or truncated: the
// writer SaveDpc hands to the save through a scratch file, for saves that
// write it together with another file and for the undo files, which manage
// their own scratch file. A position off the plane repeats the pixel written
// before it. Returns 0 or the DOS error number.
int WriteDpc(const std::string& name);
