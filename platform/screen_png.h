// The screen as a picture file: what the screen shows now, VideoMemory
// through the DAC (6-bit components widened to 8 bits), and where the
// interface keeps its own colours each pixel in the colours of its role
// (ScreenShown), as a 320 by 200 RGB PNG. The native build writes it with libpng (screen_png.cpp); the web
// build, which has no libpng, with stored deflate blocks
// (hosts/web/screen_png_stored.cpp, through png_stored.h). Decoded, both give the
// same pixels.
#pragma once

#include <cstdio>

// Write the PNG to `file`; false with the errno of the failed write in
// `error` (0 when the library gave none).
bool WriteScreenPng(std::FILE* file, int& error);
