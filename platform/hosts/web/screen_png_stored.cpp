// The screen as a PNG without a compression library (platform/png_stored.h):
// larger than libpng's file, the same pixels.
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/png_stored.h"
#include "platform/screen_png.h"

namespace {

constexpr uint32_t RowBytes = 1 + ScreenWidth * 3;  // filter byte, then RGB
constexpr uint32_t RawBytes = RowBytes * ScreenHeight;

uint8_t raw[RawBytes];
uint8_t file[RawBytes + 1024];

}  // namespace

bool WriteScreenPng(std::FILE* out, int& error) {
  const ShownScreen screen = ScreenShown(VideoMemory, VideoRoles);
  for (int y = 0; y < ScreenHeight; ++y) {
    uint8_t* row = raw + y * RowBytes;
    row[0] = 0;
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t* entry = ShownEntry(screen, y * ScreenWidth + x);
      for (int c = 0; c < 3; ++c) row[1 + 3 * x + c] = Widen6To8(entry[c]);
    }
  }
  const uint32_t size = StoredPng(ScreenWidth, ScreenHeight, 2, nullptr, 0, raw, RawBytes, file, sizeof file);
  errno = 0;
  if (size > 0 && std::fwrite(file, 1, size, out) == size) return true;
  error = errno;
  return false;
}
