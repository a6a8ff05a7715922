// LoadFont on any file, then, after a load that succeeds, DrawText (or
// DrawShadowText) of a text taken from the input at a position taken from it.
// Input: x, y, colour and the text's length (16-bit little-endian each; the
// length taken modulo 512, so that texts beyond the 255 drawn characters
// come up), a byte whose bit 0 chooses the shadowed drawing, the text, then
// the file.
#include <cstring>

#include "display/font.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t* plane = nullptr;
uint8_t tableBefore[sizeof FontTable];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  plane = AllocatePlane();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const uint16_t x = Take16(in);
  const uint16_t y = Take16(in);
  const uint16_t colour = Take16(in);
  size_t length = Take16(in) % 512;
  const bool shadow = (Take8(in) & 1) != 0;
  if (length > in.size) length = in.size;
  const std::string text(reinterpret_cast<const char*>(in.data), length);
  in.data += length;
  in.size -= length;
  const std::string& path = WriteFuzzFile(in.data, in.size);

  std::memcpy(tableBefore, FontTable, sizeof FontTable);
  const uint8_t width = FontWidth;
  const uint8_t height = FontHeight;
  const int error = LoadFont(path);
  if (error != DosError::None) {
    if (error != DosError::DiskRead && error != FontCellTooLarge)
      FuzzFail("an existing file failed with an error other than 100 or too large");
    if (FontWidth != width || FontHeight != height ||
        std::memcmp(tableBefore, FontTable, sizeof FontTable) != 0)
      FuzzFail("a failed load changed the font");
    return 0;
  }
  if (FontWidth > FontMaxWidth || FontHeight > FontMaxHeight) FuzzFail("a loaded cell is too large");

  if (shadow)
    DrawShadowText(x, y, text, colour, plane);
  else
    DrawText(x, y, text, colour, plane);
  return 0;
}
