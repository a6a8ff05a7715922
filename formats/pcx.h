// Importing 256-colour PCX pictures: version 5, 8 bits per pixel, one plane,
// run-length encoded image data from byte 128 on, and a palette trailer of a
// marker byte 12 and 768 bytes of red, green and blue (0 to 255) as the last
// 769 bytes of the file.
#pragma once

#include <cstdint>
#include <string>

// LoadPcx's results besides 0 (success) and the DOS error numbers of the open
// and of reads (100 for a file that ends early: shorter than its header and
// palette trailer, or image data that stops before the header's rows are
// complete). Both lie above every DOS error number.
//   PcxNot256Colours: the header is not that of a 256-colour picture (maker
//     not 10, version not 5, bits per pixel not 8, planes not 1, or a width
//     or height that is not positive). "Not a 256 color PCX File." has been
//     written to standard output.
//   PcxNoPalette: the byte 769 from the end is not 12. "Error reading
//     palette." has been written to standard output.
constexpr int PcxNot256Colours = 1001;
constexpr int PcxNoPalette = 1002;

// The line LoadPcx writes to standard output for one of its two refusals, so
// that a box can say the same; empty for any other result.
std::string PcxMessage(int result);

// Decodes the named file into `target` (the PictureBuffer) from its top-left
// corner, each row r starting at byte r * 320, and sets PicWidth and
// PicHeight to the picture's size (width Xmax - Xmin + 1, height Ymax - Ymin
// + 1, the four header words taken as unsigned), limited to 320 and 200. Rows
// past 200 and bytes past column 319 are read and dropped; a row ends once
// its bytes per line are produced, a run that crosses that point being
// written whole; a run byte of 192 repeats its value no times. Pixels of the
// target outside the decoded rows and columns keep their values. With mode 1
// (any value above 0) the DAC's 256 entries are also set from the palette,
// each component divided by 4; with mode 0 the DAC is untouched, though the
// palette must still be there.
//
// Returns 0, a DOS error number, PcxNot256Colours or PcxNoPalette. On any
// failure the target, PicWidth, PicHeight and the DAC stay as they were.
int LoadPcx(const std::string& name, uint8_t mode, uint8_t* target);

// Only the palette of the named PCX file into the DAC, each component
// divided by 4; the picture is not read. Returns 0, a DOS error number,
// PcxNot256Colours or PcxNoPalette (no line is written); on a failure the DAC
// is untouched.
int LoadPcxPalette(const std::string& name);
