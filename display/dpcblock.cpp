// Reading the block of a DPC picture or DPX sprite that falls inside an area.
#include "display/dpcblock.h"

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t WordSize = 2;
constexpr uint32_t HeaderWords = 2;
// One row of a block at most: the pixel words on their way in.
uint8_t rowBytes[ScreenWidth * WordSize];

// The low byte comes first; going through uint16_t keeps the sign, so bytes FF FF give -1.
int16_t WordAt(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

}  // namespace

// Sizes and positions are counted in words, the record size the file was opened with. `layout` is
// written only on success, so a failed call leaves the caller's copy as it was.
int ReadDpcLayout(DosFile& file, int16_t x, int16_t y, uint8_t placementMode, DpcLayout& layout) {
  uint32_t fileWords = 0;
  int error = DosFileSize(file, fileWords);
  if (error != DosError::None) return error;
  if (fileWords < HeaderWords) return DosError::DiskRead;
  uint8_t header[HeaderWords * WordSize];
  error = DosRead(file, header, HeaderWords);
  if (error != DosError::None) return error;
  DpcLayout read;
  read.w = WordAt(header);
  read.h = WordAt(header + WordSize);
  read.columns = read.w >= 0 ? int32_t{read.w} + 1 : 0;
  read.rows = read.h >= 0 ? int32_t{read.h} + 1 : 0;
  // The largest header, 32767 by 32767, gives 32768 * 32768 = 2^30 pixels, which fits 32 bits. The
  // subtraction below cannot wrap, since a file shorter than its header has already been refused.
  const uint32_t pixels = static_cast<uint32_t>(read.columns) * static_cast<uint32_t>(read.rows);
  if (fileWords - HeaderWords < pixels) return DosError::DiskRead;
  read.left = x;
  read.top = y;
  if (placementMode == PlaceCentred) {
    // w is the width less 1, so a 20-pixel picture halves 19 to 9.5, rounds to 10 and starts at x
    // - 10.
    read.left -= Nearest(read.w / 2.0);
    read.top -= Nearest(read.h / 2.0);
  }
  layout = read;
  return DosError::None;
}

namespace {

int32_t Larger(int32_t a, int32_t b) { return a > b ? a : b; }
int32_t Smaller(int32_t a, int32_t b) { return a < b ? a : b; }

// Everything of ReadDpcBlock but the open and the close.
int ReadBlock(DosFile& file, int16_t x, int16_t y, uint8_t placementMode, int32_t areaWidth, int32_t areaHeight,
              uint16_t* words, DpcBlock& out) {
  DpcLayout layout;
  int error = ReadDpcLayout(file, x, y, placementMode, layout);
  if (error != DosError::None) return error;
  const int32_t columns = layout.columns;
  const int32_t rows = layout.rows;
  const int32_t x0 = layout.left;
  const int32_t y0 = layout.top;
  // The file's columns and rows that fall inside the area.
  const int32_t firstColumn = Larger(0, -x0);
  // With 20 columns, x0 = -5 and an area 10 wide, firstColumn is 5 and lastColumn is the smaller
  // of 20 and 15, less 1: columns 5 to 14 land on 0 to 9.
  const int32_t lastColumn = Smaller(columns, areaWidth - x0) - 1;
  const int32_t firstRow = Larger(0, -y0);
  const int32_t lastRow = Smaller(rows, areaHeight - y0) - 1;
  // A picture wholly outside is no error: `out` keeps its 0 by 0 size and `words` is not written.
  if (firstColumn > lastColumn || firstRow > lastRow) return DosError::None;

  const int32_t width = lastColumn - firstColumn + 1;
  for (int32_t r = firstRow; r <= lastRow; ++r) {
    // The seek counts words: with 20 columns, row 3 from column 5 starts at 2 + 60 + 5 = 67.
    const uint32_t at = HeaderWords + static_cast<uint32_t>(r) * static_cast<uint32_t>(columns) +
                        static_cast<uint32_t>(firstColumn);
    error = DosSeek(file, at);
    if (error == DosError::None) error = DosRead(file, rowBytes, static_cast<uint32_t>(width));
    if (error != DosError::None) return error;
    // Rows are packed by the block's own width, not areaWidth, so readers must step by
    // block.width.
    uint16_t* row = words + (r - firstRow) * width;
    for (int32_t k = 0; k < width; ++k)
      row[k] = static_cast<uint16_t>(rowBytes[k * WordSize] | rowBytes[k * WordSize + 1] << 8);
  }
  out.left = x0 + firstColumn;
  out.top = y0 + firstRow;
  out.width = width;
  out.height = lastRow - firstRow + 1;
  return DosError::None;
}

}  // namespace

int ReadDpcBlock(const std::string& name, int16_t x, int16_t y, uint8_t placementMode, int32_t areaWidth,
                 int32_t areaHeight, uint16_t* words, DpcBlock& result) {
  result = DpcBlock{};
  // These limits keep a row within rowBytes, which holds ScreenWidth words.
  if (areaWidth > ScreenWidth) areaWidth = ScreenWidth;
  if (areaHeight > ScreenHeight) areaHeight = ScreenHeight;
  DosFile file;
  const int opened = DosOpen(file, name, WordSize);
  if (opened != DosError::None) return opened;
  DpcBlock read;
  const int error = ReadBlock(file, x, y, placementMode, areaWidth, areaHeight, words, read);
  // The file is closed even after a failed read, and the read's error is reported before the
  // close's. `result` is set only when both succeed, though `words` may already hold some rows
  // after a failure.
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;
  result = read;
  return DosError::None;
}

