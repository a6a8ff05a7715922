// Blocks of pixels out of a plane and back into one, and their turns.
#include "picture/block.h"

#include <cstring>
#include <utility>

#include "platform/platform.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// a / b rounded down, for b above 0: a square that starts left of the clip
// still reaches into it.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool Fits(int width, int height) {
  return width > 0 && height > 0 && static_cast<long>(width) * height <= PlaneSize;
}

}  // namespace

bool TakeBlock(const uint8_t* plane, int x, int y, int width, int height, uint8_t* block) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > ScreenWidth || y + height > ScreenHeight) return false;
  for (int j = 0; j < height; ++j)
    std::memcpy(block + j * width, plane + (y + j) * ScreenWidth + x, static_cast<size_t>(width));
  return true;
}

void DrawBlock(const uint8_t* block, int width, int height, int zoom, uint8_t* plane, int x, int y, PlaneArea clip,
               uint8_t transparent) {
  if (!Fits(width, height) || zoom <= 0) return;
  const int cx0 = Max(clip.x0, 0);
  const int cy0 = Max(clip.y0, 0);
  const int cx1 = Min(clip.x1, ScreenWidth - 1);
  const int cy1 = Min(clip.y1, ScreenHeight - 1);
  if (cx0 > cx1 || cy0 > cy1) return;
  // Only the block's pixels whose squares reach into the clip are visited.
  const int i0 = Max(0, FloorDiv(cx0 - x, zoom));
  const int i1 = Min(width - 1, FloorDiv(cx1 - x, zoom));
  const int j0 = Max(0, FloorDiv(cy0 - y, zoom));
  const int j1 = Min(height - 1, FloorDiv(cy1 - y, zoom));
  if (i0 > i1 || j0 > j1) return;
  if (zoom == 1) {
    for (int j = j0; j <= j1; ++j) {
      const uint8_t* from = block + j * width;
      uint8_t* to = plane + (y + j) * ScreenWidth;
      for (int i = i0; i <= i1; ++i)
        if (from[i] != transparent) to[x + i] = from[i];
    }
    return;
  }
  for (int j = j0; j <= j1; ++j) {
    const uint8_t* from = block + j * width;
    const int top = Max(y + j * zoom, cy0);
    const int bottom = Min(y + j * zoom + zoom - 1, cy1);
    for (int i = i0; i <= i1; ++i) {
      const uint8_t colour = from[i];
      if (colour == transparent) continue;
      const int left = Max(x + i * zoom, cx0);
      const int right = Min(x + i * zoom + zoom - 1, cx1);
      for (int row = top; row <= bottom; ++row)
        std::memset(plane + row * ScreenWidth + left, colour, static_cast<size_t>(right - left + 1));
    }
  }
}

void FlipBlock(uint8_t* block, int width, int height) {
  if (!Fits(width, height)) return;
  for (int j = 0; j < height / 2; ++j) {
    uint8_t* upper = block + j * width;
    uint8_t* lower = block + (height - 1 - j) * width;
    for (int i = 0; i < width; ++i) std::swap(upper[i], lower[i]);
  }
}

void MirrorBlock(uint8_t* block, int width, int height) {
  if (!Fits(width, height)) return;
  for (int j = 0; j < height; ++j) {
    uint8_t* row = block + j * width;
    for (int i = 0; i < width / 2; ++i) std::swap(row[i], row[width - 1 - i]);
  }
}

void TurnBlock(uint8_t* block, uint16_t& width, uint16_t& height, uint8_t* scratch) {
  const int w = width;
  const int h = height;
  if (!Fits(w, h)) return;
  // Old row y becomes new column h - 1 - y; old column x becomes new row x.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) scratch[x * h + (h - 1 - y)] = block[y * w + x];
  std::memcpy(block, scratch, static_cast<size_t>(w * h));
  width = static_cast<uint16_t>(h);
  height = static_cast<uint16_t>(w);
}
