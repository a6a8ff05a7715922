// A PNG picture written to its file: the encoded file, through the atomic
// save and the DOS file calls. Both builds' encoders (png.cpp, web/png.cpp)
// fill PngFile.
#include <algorithm>

#include "display/shared.h"
#include "display/video.h"
#include "formats/png.h"
#include "formats/save.h"
#include "platform/platform.h"

uint8_t PngFile[PngFileCapacity];
uint32_t PngFileLength = 0;
uint16_t PngPaletteEntries = 0;
int PngTransparentEntry = PngNoTransparent;

namespace {

int WritePngFile(const std::string& scratch) { return WriteWholeFile(scratch, PngFile, PngFileLength); }

}  // namespace

int SavePng(const std::string& name, const uint8_t (&palette)[PngPaletteBytes], int transparent) {
  const uint16_t width = std::min<uint16_t>(PicWidth, ScreenWidth);
  const uint8_t height = std::min<uint8_t>(PicHeight, ScreenHeight);
  const int encoded = EncodePng(PictureBuffer, width, height, palette, transparent);
  if (encoded != DosError::None) return encoded;
  return SaveReplacing(name, WritePngFile);
}
