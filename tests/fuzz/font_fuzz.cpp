// LoadFont on any file, then, after a load that succeeds, DrawText (or
// DrawShadowText) of a text taken from the input at a position taken from it.
// Input: x, y, colour and the text's length (16-bit little-endian each; the
// length taken modulo 512, so that texts beyond the 255 drawn characters
// come up), a byte whose bit 0 chooses the shadowed drawing and bit 1 the
// "~" drawn with its own glyph, the text, then the file. The drawing may change only pixels of the cells it draws (and the
// row below them for the shadow), and colour 300 without a shadow none.
#include <cstring>

#include "display/font.h"
#include "display/mode.h"
#include "display/video.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

uint8_t* plane = nullptr;
uint8_t planeBefore[PlaneSize];
uint8_t tableBefore[sizeof FontTable];
bool mayChange[PlaneSize];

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
  const uint8_t flags = Take8(in);
  const bool shadow = (flags & 1) != 0;
  ProgramMode = (flags & 2) != 0 ? Mode::Planned : Mode::Classic;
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

  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 13 + size);
  std::memcpy(planeBefore, plane, PlaneSize);
  if (shadow)
    DrawShadowText(x, y, text, colour, plane);
  else
    DrawText(x, y, text, colour, plane);

  // The cells: one a character, at most 255, the pen kept to 16 bits; the
  // shadow's cells start on row y + 1, kept to 16 bits too (so the shadow of
  // a text at y 65535 lies on row 0).
  std::memset(mayChange, 0, sizeof mayChange);
  const size_t cells = text.size() < 255 ? text.size() : 255;
  auto allow = [&](int top) {
    for (size_t c = 0; c < cells; ++c) {
      const int left = static_cast<uint16_t>(x + c * FontWidth);
      for (int col = left; col < left + FontWidth && col < 320; ++col)
        for (int row = top; row < top + FontHeight && row < 200; ++row) mayChange[row * 320 + col] = true;
    }
  };
  if (colour != 300) allow(y);
  if (shadow) allow(static_cast<uint16_t>(y + 1));
  for (int i = 0; i < PlaneSize; ++i)
    if (plane[i] != planeBefore[i] && !mayChange[i]) FuzzFail("the text changed a pixel outside its cells");
  return 0;
}
