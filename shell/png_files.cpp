// PNG pictures: their load and save for the file commands.
#include "shell/png_files.h"

#include "display/mode.h"
#include "display/palette.h"
#include "display/shared.h"
#include "display/video.h"
#include "formats/png.h"
#include "platform/frame.h"
#include "platform/platform.h"
#include "shell/options.h"

namespace {

uint8_t filePalette[PngPaletteBytes];
uint8_t dacBlock[PaletteBytes];

}  // namespace

int LoadPngPicture(const std::string& name, uint8_t mode) {
  const int result = LoadPng(name, PictureBuffer, filePalette);
  if (result != DosError::None) return result;
  // A file that marks one entry transparent names the transparent colour.
  if (PngTransparentEntry != PngNoTransparent) SetTransparentColour(PngTransparentEntry);
  if (mode == 0) return result;
  // The file's components are 8-bit, the DAC's 6-bit: the top six bits. A
  // palette of fewer entries than the DAC's may set only its own.
  for (int i = 0; i < PaletteBytes; ++i) dacBlock[i] = static_cast<uint8_t>(filePalette[i] >> 2);
  BiosSetDacBlock(0, ShortPalettesSetTheirEntries() ? PngPaletteEntries : PaletteEntries, dacBlock);
  return DosError::None;
}

int SavePngPicture(const std::string& name) {
  for (int i = 0; i < PaletteEntries; ++i) {
    uint8_t red = 0, green = 0, blue = 0;
    GetDacEntry(static_cast<uint8_t>(i), red, green, blue);
    filePalette[3 * i] = Widen6To8(red);
    filePalette[3 * i + 1] = Widen6To8(green);
    filePalette[3 * i + 2] = Widen6To8(blue);
  }
  const int transparent = TransparentColour();
  return SavePng(name, filePalette, transparent == TransparentNone ? PngNoTransparent : transparent);
}
