// The page's PNG pictures, without libpng: written with stored deflate
// blocks (platform/png_stored.h), the same pixels as the native build's
// file; none is read.
#include <cstring>

#include "formats/png.h"
#include "platform/platform.h"
#include "platform/png_stored.h"

namespace {

constexpr uint32_t RowBytes = 1 + ScreenWidth;  // filter byte, then the indices
uint8_t raw[RowBytes * ScreenHeight];

}  // namespace

std::string PngMessage(int result) {
  switch (result) {
    case PngNoReader: return "PNG files are not read here";
    case PngNoPixels: return "a picture without pixels";
    default: return DosErrorText(result);
  }
}

int LoadPng(const std::string&, uint8_t*, uint8_t (&)[PngPaletteBytes]) { return PngNoReader; }

uint32_t PngBytesDecoded() { return 0; }

int EncodePng(const uint8_t* plane, uint16_t width, uint8_t height, const uint8_t (&palette)[PngPaletteBytes],
              int transparent) {
  PngFileLength = 0;
  if (width == 0 || height == 0) return PngNoPixels;
  const uint32_t w = width < ScreenWidth ? width : ScreenWidth;
  const uint32_t h = height < ScreenHeight ? height : ScreenHeight;
  const uint32_t rowBytes = 1 + w;
  for (uint32_t y = 0; y < h; ++y) {
    raw[y * rowBytes] = 0;
    std::memcpy(raw + y * rowBytes + 1, plane + y * ScreenWidth, w);
  }
  PngFileLength = StoredPng(w, h, 3, palette, 256, raw, rowBytes * h, PngFile, PngFileCapacity, transparent);
  return PngFileLength > 0 ? DosError::None : DosError::DiskWrite;
}
