// Reading 256-colour PCX pictures.
#include "formats/pcx.h"

#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

constexpr uint32_t HeaderBytes = 128;
constexpr uint32_t PaletteBytes = 768;
constexpr uint32_t TrailerBytes = 1 + PaletteBytes;
constexpr uint8_t PaletteMarker = 12;
constexpr uint8_t RunFlags = 0xC0;  // both top bits set: a run
constexpr uint8_t RunCount = 0x3F;

const char Not256ColoursText[] = "Not a 256 color PCX File.";
const char NoPaletteText[] = "Error reading palette.";

// What the last call read: the header and the palette. A failed call may
// leave them half overwritten; only a successful one uses them.
uint8_t header[HeaderBytes];
uint8_t palette[PaletteBytes];
uint8_t dacBlock[PaletteBytes];

// A load decodes here, on a copy of its target, and the copy goes back only
// when the whole image has been decoded.
uint8_t staging[PlaneSize];

// The image data, read a block at a time; never past `end`, where the palette
// trailer begins.
constexpr uint32_t BlockBytes = 8192;
uint8_t block[BlockBytes];

struct DataReader {
  DosFile* file;
  uint32_t left;  // bytes of image data not yet read into the block
  uint32_t at;    // the next byte of the block
  uint32_t filled;
};

// The next byte of the image data; 100 once the data is used up.
int NextByte(DataReader& in, uint8_t& value) {
  if (in.at == in.filled) {
    if (in.left == 0) return DosError::DiskRead;
    const uint32_t count = in.left < BlockBytes ? in.left : BlockBytes;
    const int error = DosRead(*in.file, block, count);
    if (error != DosError::None) return error;
    in.left -= count;
    in.at = 0;
    in.filled = count;
  }
  value = block[in.at++];
  return DosError::None;
}

uint16_t WordAt(uint32_t offset) {
  return static_cast<uint16_t>(header[offset] | header[offset + 1] << 8);
}

// Writes `count` copies of `value` into row `row` of the staging plane from
// column `column` on, dropping what falls off the plane.
void Put(int32_t row, int32_t column, uint8_t value, int32_t count) {
  if (row >= ScreenHeight || column >= ScreenWidth) return;
  const int32_t end = column + count < ScreenWidth ? column + count : ScreenWidth;
  if (end > column)
    std::memset(staging + row * ScreenWidth + column, value, static_cast<size_t>(end - column));
}

// Everything of a load but the open and the close; decodes into `staging`.
int ReadPcx(DosFile& file, int32_t& width, int32_t& height) {
  uint32_t size = 0;
  int error = DosFileSize(file, size);
  if (error != DosError::None) return error;
  error = DosRead(file, header, HeaderBytes);
  if (error != DosError::None) return error;

  width = int32_t{WordAt(8)} - int32_t{WordAt(4)} + 1;
  height = int32_t{WordAt(10)} - int32_t{WordAt(6)} + 1;
  if (header[0] != 10 || header[1] != 5 || header[3] != 8 || header[65] != 1 || width <= 0 ||
      height <= 0) {
    WriteLine(Not256ColoursText);
    return PcxNot256Colours;
  }

  if (size < HeaderBytes + TrailerBytes) return DosError::DiskRead;
  error = DosSeek(file, size - TrailerBytes);
  if (error != DosError::None) return error;
  uint8_t marker = 0;
  error = DosRead(file, &marker, 1);
  if (error != DosError::None) return error;
  if (marker != PaletteMarker) {
    WriteLine(NoPaletteText);
    return PcxNoPalette;
  }
  error = DosRead(file, palette, PaletteBytes);
  if (error != DosError::None) return error;
  error = DosSeek(file, HeaderBytes);
  if (error != DosError::None) return error;

  const int32_t bytesPerLine = WordAt(66);
  DataReader in{&file, size - TrailerBytes - HeaderBytes, 0, 0};
  for (int32_t row = 0; row < height; ++row) {
    int32_t produced = 0;
    while (produced < bytesPerLine) {
      uint8_t b = 0;
      error = NextByte(in, b);
      if (error != DosError::None) return error;
      if ((b & RunFlags) == RunFlags) {
        const int32_t count = b & RunCount;
        uint8_t value = 0;
        error = NextByte(in, value);
        if (error != DosError::None) return error;
        Put(row, produced, value, count);
        produced += count;
      } else {
        if (row < ScreenHeight && produced < ScreenWidth) staging[row * ScreenWidth + produced] = b;
        ++produced;
      }
    }
  }
  return DosError::None;
}

}  // namespace

std::string PcxMessage(int result) {
  if (result == PcxNot256Colours) return Not256ColoursText;
  if (result == PcxNoPalette) return NoPaletteText;
  return std::string();
}

int LoadPcx(const std::string& name, uint8_t mode, uint8_t* target) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  std::memcpy(staging, target, PlaneSize);
  int32_t width = 0;
  int32_t height = 0;
  const int error = ReadPcx(file, width, height);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;

  std::memcpy(target, staging, PlaneSize);
  PicWidth = static_cast<uint16_t>(width < ScreenWidth ? width : ScreenWidth);
  PicHeight = static_cast<uint8_t>(height < ScreenHeight ? height : ScreenHeight);
  if (mode > 0) {
    // The file's components are 8-bit, the DAC's 6-bit: the top six bits.
    for (uint32_t i = 0; i < PaletteBytes; ++i) dacBlock[i] = static_cast<uint8_t>(palette[i] >> 2);
    BiosSetDacBlock(0, 256, dacBlock);
  }
  return DosError::None;
}

int LoadPcxPalette(const std::string& name) {
  DosFile file;
  const int opened = DosOpen(file, name, 1);
  if (opened != DosError::None) return opened;
  uint32_t size = 0;
  int error = DosFileSize(file, size);
  if (error == DosError::None) error = DosRead(file, header, HeaderBytes);
  if (error == DosError::None && (header[0] != 10 || header[1] != 5 || header[3] != 8 || header[65] != 1))
    error = PcxNot256Colours;
  if (error == DosError::None && size < HeaderBytes + TrailerBytes) error = DosError::DiskRead;
  if (error == DosError::None) error = DosSeek(file, size - TrailerBytes);
  uint8_t marker = 0;
  if (error == DosError::None) error = DosRead(file, &marker, 1);
  if (error == DosError::None && marker != PaletteMarker) error = PcxNoPalette;
  if (error == DosError::None) error = DosRead(file, palette, PaletteBytes);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;
  for (uint32_t i = 0; i < PaletteBytes; ++i) dacBlock[i] = static_cast<uint8_t>(palette[i] >> 2);
  BiosSetDacBlock(0, 256, dacBlock);
  return DosError::None;
}
