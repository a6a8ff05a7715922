#include "platform/screen_png.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdint>

#include "platform/frame.h"
#include "platform/platform.h"

namespace {

// libpng reports a failed write through its error callback; the errno of the
// write is kept for the report.
void PngWriteFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }

}  // namespace

bool WriteScreenPng(std::FILE* file, int& error) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngWriteFailed, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    error = ENOMEM;
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    error = errno;
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, ScreenWidth, ScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  static uint8_t row[ScreenWidth * 3];
  const ShownScreen screen = ScreenShown(VideoMemory, VideoRoles);
  for (int y = 0; y < ScreenHeight; ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const uint8_t* entry = ShownEntry(screen, y * ScreenWidth + x);
      for (int c = 0; c < 3; ++c) row[3 * x + c] = Widen6To8(entry[c]);
    }
    png_write_row(png, row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
