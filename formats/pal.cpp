// Loading and saving palette files.
#include "formats/pal.h"

#include <cstdint>

#include "display/mode.h"
#include "display/palette.h"
#include "display/video.h"
#include "formats/save.h"
#include "platform/platform.h"

int ReadPal(const std::string& name, uint8_t (&rgb)[PaletteBytes]) {
  if (!ShortPalettesSetTheirEntries()) return ReadPaletteFile(name, rgb);
  GetPalette(rgb);
  return ReadPaletteEntries(name, rgb);
}

int LoadPal(const std::string& name) {
  // The whole file is read before the DAC changes, so a short one changes
  // nothing.
  uint8_t rgb[PaletteBytes];
  const int error = ReadPal(name, rgb);
  if (error != DosError::None) return error;
  SetPalette(rgb);
  return DosError::None;
}

int WritePal(const std::string& name) {
  uint8_t rgb[PaletteBytes];
  GetPalette(rgb);
  return WriteWholeFile(name, rgb, PaletteBytes);
}

int SavePal(const std::string& name) { return SaveReplacing(name, WritePal); }
