// KRX pictures: three header bytes, then one palette index per pixel, rows
// from the top down, each row left to right; no palette. The header holds the
// width as two parts WA and WB (WA = width - 70 and WB = 70 for a width of 71
// or more, WA = width and WB = 0 otherwise), then the height. A file is
// 3 + width * height bytes: 64,003 for a 320 by 200 picture.
#pragma once

#include <cstdint>
#include <string>

// LoadKrx's refusal of a file that is not a KRX picture as SaveKrx writes
// them: a width outside 1..320, a height outside 1..200, a width split other
// than as above, or a size other than 3 + width * height. Above every DOS
// error number.
constexpr int KrxNotAPicture = 1003;

// Writes the top-left PicWidth by PicHeight pixels of the PictureBuffer to
// the named file. A size beyond the plane is limited to 320 by 200. The old
// file of that name is replaced only once the new one is whole (through a
// scratch file in the same folder, see save.h): a failed save leaves it as it
// was. Returns 0 or the DOS error number.
int SaveKrx(const std::string& name);
// The same file written straight under `name`, created or truncated: the
// writer SaveKrx hands to the save through a scratch file, for saves that
// write it together with another file (save.h). Returns 0 or the DOS error
// number.
int WriteKrx(const std::string& name);

// Reads the named KRX file into the top-left corner of `target` (a 320 by
// 200 plane); the rest of the target keeps its pixels. Into the PictureBuffer
// it also sets PicWidth and PicHeight. Returns 0, the DOS error number of the
// open or a read, or KrxNotAPicture. On any failure the target, PicWidth and
// PicHeight stay as they were.
int LoadKrx(const std::string& name, uint8_t* target);
