// Reading and writing DPC pictures and DPX sprites.
#include "formats/dpc.h"

#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/save.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t WordSize = 2;
constexpr uint32_t HeaderWords = 2;
// Pixel words move through this buffer, a block at a time.
constexpr uint32_t BlockWords = 4096;
uint8_t block[BlockWords * WordSize];

// A load draws here, on a copy of its target, and the copy goes back only
// when the whole file has been read: a load that fails changes nothing.
uint8_t staging[PlaneSize];

void PutWord(uint8_t* bytes, int16_t value) {
  const uint16_t word = static_cast<uint16_t>(value);
  bytes[0] = static_cast<uint8_t>(word & 0xFF);
  bytes[1] = static_cast<uint8_t>(word >> 8);
}

uint16_t Limit(int32_t value, int32_t high) {
  return static_cast<uint16_t>(value < 0 ? 0 : value > high ? high : value);
}

// Everything of a load but the open and the close: draws into `staging`.
int ReadPicture(DosFile& file, int16_t x, int16_t y, uint8_t placementMode, int16_t& w,
                int16_t& h) {
  DpcLayout layout;
  int error = ReadDpcLayout(file, x, y, placementMode, layout);
  if (error != DosError::None) return error;
  w = layout.w;
  h = layout.h;
  const int32_t columns = layout.columns;
  const uint32_t pixels = static_cast<uint32_t>(columns) * static_cast<uint32_t>(layout.rows);
  const int32_t x0 = layout.left;
  const int32_t y0 = layout.top;

  // Every pixel word is read in order; those off the plane are dropped.
  int32_t row = 0;
  int32_t column = 0;
  for (uint32_t left = pixels; left > 0;) {
    const uint32_t count = left < BlockWords ? left : BlockWords;
    error = DosRead(file, block, count);
    if (error != DosError::None) return error;
    for (uint32_t k = 0; k < count; ++k) {
      const uint8_t colour = block[k * WordSize];
      const bool transparent = colour == 0 && block[k * WordSize + 1] == 0;
      const int32_t i = y0 + row;
      const int32_t j = x0 + column;
      if (!transparent && i >= 0 && i < ScreenHeight && j >= 0 && j < ScreenWidth)
        staging[i * ScreenWidth + j] = colour;
      if (++column == columns) {
        column = 0;
        ++row;
      }
    }
    left -= count;
  }
  return DosError::None;
}

}  // namespace

int LoadDpc(int16_t x, int16_t y, uint8_t placementMode, const std::string& name, uint8_t* target) {
  DosFile file;
  const int opened = DosOpen(file, name, WordSize);
  if (opened != DosError::None) return opened;
  std::memcpy(staging, target, PlaneSize);
  int16_t w = 0;
  int16_t h = 0;
  const int error = ReadPicture(file, x, y, placementMode, w, h);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;

  std::memcpy(target, staging, PlaneSize);
  if (target == PictureBuffer) {
    PicWidth = Limit(int32_t{w} + 1, ScreenWidth);
    PicHeight = static_cast<uint8_t>(Limit(int32_t{h} + 1, ScreenHeight));
  }
  return DosError::None;
}

namespace {

int WritePicture(DosFile& file) {
  const int16_t w = static_cast<int16_t>(PicWidth - 1);
  const int16_t h = static_cast<int16_t>(PicHeight - 1);
  uint8_t header[HeaderWords * WordSize];
  PutWord(header, w);
  PutWord(header + WordSize, h);
  int error = DosWrite(file, header, HeaderWords);
  if (error != DosError::None) return error;

  // The loops follow the header as written, so the file always matches it.
  const int32_t columns = w >= 0 ? int32_t{w} + 1 : 0;
  const int32_t rows = h >= 0 ? int32_t{h} + 1 : 0;
  uint8_t previous = 0;
  uint32_t filled = 0;
  for (int32_t i = 0; i < rows; ++i) {
    for (int32_t j = 0; j < columns; ++j) {
      // A position off the plane (only when the sizes exceed their limits)
      // is not read: it repeats the pixel before it.
      if (i < ScreenHeight && j < ScreenWidth) previous = PictureBuffer[i * ScreenWidth + j];
      block[filled * WordSize] = previous;
      block[filled * WordSize + 1] = 0;
      if (++filled == BlockWords) {
        error = DosWrite(file, block, filled);
        if (error != DosError::None) return error;
        filled = 0;
      }
    }
  }
  return DosWrite(file, block, filled);
}

}  // namespace

int WriteDpc(const std::string& name) {
  DosFile file;
  const int created = DosCreate(file, name, WordSize);
  if (created != DosError::None) return created;
  const int error = WritePicture(file);
  const int closed = DosClose(file);
  return error != DosError::None ? error : closed;
}

int SaveDpc(const std::string& name) { return SaveReplacing(name, WriteDpc); }
