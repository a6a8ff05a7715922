// The operations that change the picture as a whole: resize with centring,
// mirror, flip, invert and a quarter turn. Each works in place on the top-left
// PicWidth by PicHeight pixels of the PictureBuffer, with no second
// picture-sized buffer; the bytes of the plane outside the picture are never
// relied on. The caller writes the picture to "UNDO.DAT" before each of them
// and redraws afterwards.
#pragma once

#include <cstdint>

// Left to right: pixel (x, y) and (PicWidth - 1 - x, y) change places.
void MirrorPicture();
// Top to bottom: pixel (x, y) and (x, PicHeight - 1 - y) change places.
void FlipPicture();
// Every pixel v becomes 255 - v.
void InvertPicture();
// How many of the picture's pixels use each palette index: counts[v] for
// index v. Only reads the picture.
void CountColourUse(uint32_t (&counts)[256]);

// A quarter turn clockwise, read back from "UNDO.DAT" (bare name, working
// directory), which must hold the current picture as a DPC file. The new
// PicWidth is the old height and the new PicHeight the old width limited to
// 200: the old columns from 200 on are read and dropped. Old pixel (x, y)
// goes to new pixel (PicWidth - 1 - y, x).
// Returns 0 or a DOS error number. A file that cannot be opened, that is
// shorter than its header says, or whose header is not a picture of 1 to 320
// by 1 to 200 pixels changes nothing (the picture, PicWidth and PicHeight
// stay) and gives the open's error, or 100 for a short or bad file.
int RotatePicture();

// Resize in place to newWidth by newHeight (1 to 320 by 1 to 200; the caller
// checks them, larger values are limited to the plane). The old picture stays
// centred: new pixel (x, y) takes old pixel (x - dx, y - dy), where dx and dy
// are half the differences in size truncated toward zero, and colour 0 where
// that lies outside the old picture. Sets PicWidth and PicHeight.
void ResizePictureTo(uint16_t newWidth, uint8_t newHeight);
