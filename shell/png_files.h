// PNG pictures in the program: loaded and saved through the file commands
// (shell/files.cpp) where the build reads PNG files, and Print (F9), which
// writes the picture as a PNG beside its file in every build.
#pragma once

#include <cstdint>
#include <string>

// Whether the file's own name (after its folders) has the extension PNG,
// in either case.
bool IsPngName(const std::string& name);

// An indexed PNG of at most 320 by 200 into the PictureBuffer, PicWidth and
// PicHeight; with `mode` above 0 its palette also goes to the DAC, each
// component divided by 4 (the DAC's 6 bits), as a PCX picture's does. 0 or
// what failed (formats/png.h); on a failure nothing changes.
int LoadPngPicture(const std::string& name, uint8_t mode);

// The picture as an indexed PNG with the DAC's palette, each 6-bit
// component widened to 8 bits as the screenshots do, through the atomic
// save. 0 or what failed.
int SavePngPicture(const std::string& name);

// The name Print writes for a picture called `picture`: the same folder and
// base name, the extension PNG ("C:\ART\CAT.DPC" gives "C:\ART\CAT.PNG").
std::string PrintName(const std::string& picture);

// Print (F9, File's Print): the picture as a PNG under PrintName of its own
// name. A picture with no name of its own yet is not printed: a box says
// to save it first. A file of that name that no Print of this run wrote is
// replaced only after "Replace NAME?" is answered yes. A box then says
// where the file went, by its whole DOS name, or what failed.
void PrintPicture();
// Forget the names Print has written, as at the program's start (for runs
// of the program one after another in one process).
void ForgetPrinted();
