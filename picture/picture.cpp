// Resize, mirror, flip, invert and rotate, in place in the PictureBuffer.
#include "picture/picture.h"

#include <utility>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

namespace {

// The picture's size, kept inside the plane whatever the two fields hold.
int Width() { return PicWidth < ScreenWidth ? PicWidth : ScreenWidth; }
int Height() { return PicHeight < ScreenHeight ? PicHeight : ScreenHeight; }

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// Moves old pixel (x - dx, y - dy) to (x, y) for every x from left to
// right - 1 and y from top to bottom - 1. The move is in place, so along an
// axis on which the picture moves to higher coordinates it must run
// backwards, from the far end, or it would read pixels it has already
// overwritten.
void MoveKeptPixels(int dx, int dy, int left, int right, int top, int bottom, bool rowsBackwards,
                    bool columnsBackwards) {
  const int rows = bottom - top;
  const int columns = right - left;
  for (int i = 0; i < rows; ++i) {
    const int y = rowsBackwards ? bottom - 1 - i : top + i;
    const int to = y * ScreenWidth;
    const int from = (y - dy) * ScreenWidth - dx;
    for (int j = 0; j < columns; ++j) {
      const int x = columnsBackwards ? right - 1 - j : left + j;
      PictureBuffer[to + x] = PictureBuffer[from + x];
    }
  }
}

// Colour 0 over columns x1 to x2 - 1 of rows y1 to y2 - 1; nothing when
// either range is empty.
void ClearBand(int x1, int x2, int y1, int y2) {
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) PictureBuffer[y * ScreenWidth + x] = 0;
}

}  // namespace

void ResizePictureTo(uint16_t newWidth, uint8_t newHeight) {
  const int oldW = Width();
  const int oldH = Height();
  const int newW = Min(newWidth, ScreenWidth);
  const int newH = Min(newHeight, ScreenHeight);
  // Half the differences, truncated toward zero (33 gives 16, -11 gives -5):
  // an odd extra pixel of border goes to the right or the bottom, and an odd
  // cut takes the extra column or row from there too.
  const int dx = (newW - oldW) / 2;
  const int dy = (newH - oldH) / 2;

  // The new pixels whose old pixel lies inside the old picture.
  const int left = Max(0, dx);
  const int right = Max(left, Min(newW, oldW + dx));
  const int top = Max(0, dy);
  const int bottom = Max(top, Min(newH, oldH + dy));

  // Same place: the kept pixels are where they belong already.
  const bool moves = dx != 0 || dy != 0;
  if (dx >= 0 && dy >= 0) {
    // Growing (or cutting by one) on both axes: backwards in both, then a
    // border all round.
    if (moves) MoveKeptPixels(dx, dy, left, right, top, bottom, true, true);
    ClearBand(0, newW, 0, top);
    ClearBand(0, newW, bottom, newH);
    ClearBand(0, left, top, bottom);
    ClearBand(right, newW, top, bottom);
  } else if (dx >= 0) {
    // Wider, shorter: rows forwards, columns backwards; a border left and
    // right.
    MoveKeptPixels(dx, dy, left, right, top, bottom, false, true);
    ClearBand(0, left, top, bottom);
    ClearBand(right, newW, top, bottom);
  } else if (dy >= 0) {
    // Narrower, taller: rows backwards, columns forwards; a border at the
    // top and the bottom.
    MoveKeptPixels(dx, dy, left, right, top, bottom, true, false);
    ClearBand(0, newW, 0, top);
    ClearBand(0, newW, bottom, newH);
  } else {
    // Smaller on both axes: forwards in both, no border.
    MoveKeptPixels(dx, dy, left, right, top, bottom, false, false);
  }

  PicWidth = static_cast<uint16_t>(newW);
  PicHeight = static_cast<uint8_t>(newH);
}

void MirrorPicture() {
  const int w = Width();
  const int h = Height();
  // Half the width, rounded half away from zero: an odd middle column is
  // exchanged with itself.
  const int m = (w + 1) / 2;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = PictureBuffer + y * ScreenWidth;
    for (int x = 0; x < m; ++x) std::swap(row[x], row[w - 1 - x]);
  }
}

void FlipPicture() {
  const int w = Width();
  const int h = Height();
  const int m = (h + 1) / 2;
  for (int y = 0; y < m; ++y) {
    uint8_t* upper = PictureBuffer + y * ScreenWidth;
    uint8_t* lower = PictureBuffer + (h - 1 - y) * ScreenWidth;
    for (int x = 0; x < w; ++x) std::swap(upper[x], lower[x]);
  }
}

void CountColourUse(uint32_t (&counts)[256]) {
  for (uint32_t& count : counts) count = 0;
  const int w = Width();
  const int h = Height();
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = PictureBuffer + y * ScreenWidth;
    for (int x = 0; x < w; ++x) ++counts[row[x]];
  }
}

void InvertPicture() {
  const int w = Width();
  const int h = Height();
  for (int y = 0; y < h; ++y) {
    uint8_t* row = PictureBuffer + y * ScreenWidth;
    for (int x = 0; x < w; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
}

namespace {

constexpr char UndoFileName[] = "UNDO.DAT";
constexpr uint16_t WordSize = 2;
constexpr uint32_t HeaderWords = 2;
// The tallest picture there is: old columns from here on would fall below
// the last row once turned.
constexpr int TurnLimit = ScreenHeight;

// One row of the file's pixel words at a time.
uint8_t rowWords[ScreenWidth * WordSize];

int16_t WordAt(const uint8_t* bytes) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | bytes[1] << 8));
}

// Checks the whole file against its header before the first pixel is
// written, then writes the turned picture. Gives the new size. Once the size
// has been checked a read can only fail if the file changes meanwhile; the
// picture is then part turned, and the caller keeps the old size.
int ReadTurnedPicture(DosFile& file, int& newWidth, int& newHeight) {
  uint32_t words = 0;
  int error = DosFileSize(file, words);
  if (error != DosError::None) return error;
  if (words < HeaderWords) return DosError::DiskRead;
  uint8_t header[HeaderWords * WordSize];
  error = DosRead(file, header, HeaderWords);
  if (error != DosError::None) return error;
  const int w = WordAt(header);
  const int h = WordAt(header + WordSize);
  // Every size SaveDpc writes: a header word of -1 is a picture of no width
  // or no height, which turns into one of no height or no width.
  if (w < -1 || w >= ScreenWidth || h < -1 || h >= ScreenHeight) return DosError::DiskRead;
  const int columns = w + 1;
  const int rows = h + 1;
  if (words - HeaderWords < static_cast<uint32_t>(columns * rows)) return DosError::DiskRead;

  newWidth = Min(rows, TurnLimit);
  newHeight = Min(columns, TurnLimit);
  // Old row y becomes new column newWidth - 1 - y, read from the top of the
  // new picture down; old column x becomes new row x.
  for (int y = 0; y < rows; ++y) {
    error = DosRead(file, rowWords, static_cast<uint32_t>(columns));
    if (error != DosError::None) return error;
    const int column = newWidth - 1 - y;
    for (int x = 0; x < newHeight; ++x) PictureBuffer[x * ScreenWidth + column] = rowWords[x * WordSize];
  }
  return DosError::None;
}

}  // namespace

int RotatePicture() {
  DosFile file;
  const int opened = DosOpen(file, UndoFileName, WordSize);
  if (opened != DosError::None) return opened;
  int newWidth = 0;
  int newHeight = 0;
  const int error = ReadTurnedPicture(file, newWidth, newHeight);
  const int closed = DosClose(file);
  if (error != DosError::None) return error;
  if (closed != DosError::None) return closed;
  PicWidth = static_cast<uint16_t>(newWidth);
  PicHeight = static_cast<uint8_t>(newHeight);
  return DosError::None;
}
