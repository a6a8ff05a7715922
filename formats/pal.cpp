// Loading and saving palette files.
#include "formats/pal.h"

#include <cstdint>

#include "display/palette.h"
#include "display/video.h"
#include "formats/save.h"
#include "platform/platform.h"

int LoadPal(const std::string& name) {
  // The whole file is read before the DAC changes, so a short one changes
  // nothing.
  uint8_t rgb[PaletteBytes];
  const int error = ReadPaletteFile(name, rgb);
  if (error != DosError::None) return error;
  SetPalette(rgb);
  return DosError::None;
}

int WritePal(const std::string& name) {
  uint8_t rgb[PaletteBytes];
  for (int i = 0; i < PaletteEntries; ++i)
    GetDacEntry(static_cast<uint8_t>(i), rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
  return WriteWholeFile(name, rgb, PaletteBytes);
}

int SavePal(const std::string& name) { return SaveReplacing(name, WritePal); }
