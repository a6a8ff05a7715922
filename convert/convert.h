// One conversion of the converter: a picture read with the readers of
// formats/ (PNG among them) into the PictureBuffer, its palette chosen, and
// the result written with their writers, never half-written.
#pragma once

#include <string>

// What the converter reads and writes, told by a name's extension without
// regard to case: .DPC, .KRX, .PCX, .PNG, and .PAL or .KRN (a palette, one
// layout under two extensions).
enum class FileKind { Unknown, Dpc, Krx, Pcx, Png, Pal };

FileKind KindOfName(const std::string& name);
// The kind of a format named on the command line ("png", "DPC", ...).
FileKind KindOfFormat(const std::string& format);
// Pictures are read from DPC, KRX, PCX and PNG; DPC, KRX, PAL and PNG are
// written.
bool ReadableKind(FileKind kind);
bool WritableKind(FileKind kind);

struct Conversion {
  std::string input;        // the names as the user gave them: host paths
  std::string output;
  FileKind inputKind = FileKind::Unknown;
  FileKind outputKind = FileKind::Unknown;
  std::string paletteFile;  // a PAL or KRN file; empty for none
};

// `file` under the extension `format`: its old extension replaced (or,
// without one, appended), upper case unless the old extension (or, without
// one, the file's own name) has a lower-case letter: a.dpc and PAL give
// a.pal, A.DPC gives A.PAL.
std::string Renamed(const std::string& file, const std::string& format);

// Converts `c.input` into `c.output`. The palette of the picture is the
// palette file's when one is given, else the input's own: a PCX's or a PNG's,
// or for a DPC or KRX the PAL beside it (Renamed(input, "PAL"), when that is
// a file); else the interface palette (PELM2.PAL, found as the program finds
// it). A PNG or PAL output is written in that palette. A DPC or KRX output
// holds no palette, so the PAL beside it (Renamed(output, "PAL")) is written
// too, atomically, after the picture, unless the palette is the interface
// palette (nothing to keep) or that file already holds these 768 bytes. A 6-bit palette (the DAC's, a palette file's) is widened to 8 bits as
// (v << 2) | (v >> 4), and an 8-bit one narrowed to the DAC as v >> 2, so
// that indices and 6-bit palettes come back unchanged from a PNG.
//
// Needs the PictureBuffer. True on success; false with one line in `message`
// that names the file at fault and why. An input that is refused or cannot
// be read writes nothing; an output that cannot be written is left as it was
// (the old file, or none), so that an output named as the input never loses
// the input.
bool ConvertPicture(const Conversion& c, std::string& message);

// The thumbnail of the picture `input` (its kind told by its extension) as
// an 8-bit indexed PNG `output` in the picture's palette, chosen as for a
// conversion without a palette file. A picture larger than `size` pixels
// either way is scaled down, keeping its aspect ratio, until its longer side
// is `size` (the shorter one rounded, at least 1): each pixel of the
// thumbnail takes the index of the picture's pixel under its centre (nearest
// neighbour), so the thumbnail keeps the picture's colours exactly. A
// picture that fits is written at its own size, never scaled up. Needs the
// PictureBuffer; true on success, false with one line in `message`, and then
// `output` is as it was.
bool MakeThumbnail(const std::string& input, const std::string& output, int size, std::string& message);
