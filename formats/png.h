// 8-bit indexed PNG pictures. A picture is what the formats of formats/
// hold: the top-left PicWidth by PicHeight pixels of a 320 by 200 plane, one
// palette index each; its palette travels beside it as 256 entries of red,
// green and blue, 0 to 255 each (PNG's own range).
//
// The native build reads and writes them with libpng (png.cpp). The page has
// no libpng: it writes them with stored deflate blocks (web/png.cpp, through
// platform/png_stored.h), larger files of the same pixels, and reads none.
// Every file is read and written through the DOS file calls.
#pragma once

#include <cstdint>
#include <string>

constexpr int PngPaletteBytes = 256 * 3;

// LoadPng's refusals besides the DOS error numbers of the open, the reads
// and the close, all above every DOS error number:
//   PngNotPng: the file does not begin with the PNG signature.
//   PngNotIndexed: a greyscale or true-colour PNG (more than 256 colours, or
//     none of its own palette), which would need its colours reduced first.
//   PngTooLarge: the header gives a picture wider than 320 or taller than
//     200; found from the header, before any row is decoded.
//   PngDamaged: libpng stopped on the file (a bad chunk, a checksum, no
//     palette).
//   PngCutShort: the file ends before its image data or its end chunk.
//   PngNoReader: this build reads no PNG (the page).
// And of EncodePng and SavePng:
//   PngNoPixels: the picture is 0 pixels wide or high.
constexpr int PngNotPng = 1201;
constexpr int PngNotIndexed = 1202;
constexpr int PngTooLarge = 1203;
constexpr int PngDamaged = 1204;
constexpr int PngCutShort = 1205;
constexpr int PngNoReader = 1206;
constexpr int PngNoPixels = 1207;

// What a result of LoadPng or SavePng means, for a message after the file's
// name: the DOS error text, or the refusal with what the file held (its
// size, its colour type, libpng's own words). Only for the last call's result.
std::string PngMessage(int result);

// Decodes the named file into the top-left corner of `target` (a 320 by 200
// plane, rows 320 bytes apart) and sets PicWidth and PicHeight to its size.
// Pixels are the file's palette indices as they stand, at any bit depth (1,
// 2, 4 or 8), interlaced or not. `palette` gets the file's palette; entries
// past the file's last are 0, and PngPaletteEntries says how many the file
// holds (1 to 256). PngTransparentEntry gives the file's transparent entry:
// the one entry its transparency chunk makes wholly transparent when it
// leaves every other entry wholly opaque, else PngNoTransparent (no chunk,
// several transparent entries, any entry partly so). Returns 0, a DOS error
// number of the open, a read or the close, or one of the refusals above. On
// any failure the target, PicWidth, PicHeight, `palette`,
// PngPaletteEntries and PngTransparentEntry stay as they were.
//
// Only the chunks the picture is made of are decoded (the header, the
// palette, its transparency, the image data), and only up to the end of the
// rows; the rest of
// the file (texts, colour profiles, any data past the last row) is walked
// over to the end chunk without being read or inflated, so a load's work is
// bounded by the size of the file, not by what its chunks inflate to.
int LoadPng(const std::string& name, uint8_t* target, uint8_t (&palette)[PngPaletteBytes]);
extern uint16_t PngPaletteEntries;
constexpr int PngNoTransparent = -1;
extern int PngTransparentEntry;

// How many bytes of its file the last LoadPng gave the decoder.
uint32_t PngBytesDecoded();

// The most bytes a PNG file of a picture of at most 320 by 200 takes.
constexpr uint32_t PngFileCapacity = 80000;
// The file EncodePng made last, and its length.
extern uint8_t PngFile[PngFileCapacity];
extern uint32_t PngFileLength;

// The top-left `width` by `height` pixels of `plane` (rows 320 bytes apart;
// at most 320 by 200) as an 8-bit indexed PNG file with all 256 entries of
// `palette`, in PngFile. With a `transparent` entry (0 to 255) the file also
// has a transparency chunk after the palette: `transparent` + 1 alphas,
// that entry's 0 and those before it 255 (the entries after it are opaque
// without one); the rest of the file is as without it. Returns 0,
// PngNoPixels, or 101 when libpng failed.
int EncodePng(const uint8_t* plane, uint16_t width, uint8_t height, const uint8_t (&palette)[PngPaletteBytes],
              int transparent = PngNoTransparent);

// Writes the top-left PicWidth by PicHeight pixels of the PictureBuffer
// (at least 1 by 1, at most 320 by 200) as an 8-bit indexed PNG with all 256
// entries of `palette`: encoded whole first, then written with the DOS file
// calls. The old file of that name is replaced only once the new one is
// whole (through a scratch file, see formats/save.h). A `transparent` entry
// is marked as EncodePng marks it. Returns 0, PngNoPixels or the DOS error
// number of what failed.
int SavePng(const std::string& name, const uint8_t (&palette)[PngPaletteBytes], int transparent = PngNoTransparent);
