// PNG pictures in the program: loaded and saved through the file commands
// (shell/files.cpp) where the build reads PNG files, and by Print (F9,
// shell/print.cpp), which writes the picture as a PNG beside its file in
// every build.
#pragma once

#include <cstdint>
#include <string>

// An indexed PNG of at most 320 by 200 into the PictureBuffer, PicWidth and
// PicHeight; with `mode` above 0 its palette also goes to the DAC, each
// component divided by 4 (the DAC's 6 bits), as a PCX picture's does: where
// short palettes set only their entries, the file's entries, the rest of
// the DAC as it was; otherwise all 256, black past the file's. A file with
// one wholly transparent entry makes it the transparent colour
// (shell/options.h). 0 or what failed (formats/png.h); on a failure nothing
// changes.
int LoadPngPicture(const std::string& name, uint8_t mode);

// The picture as an indexed PNG with the DAC's palette, each 6-bit
// component widened to 8 bits as the screenshots do, the transparent
// colour (when one is named) marked transparent, through the atomic save. 0
// or what failed.
int SavePngPicture(const std::string& name);

