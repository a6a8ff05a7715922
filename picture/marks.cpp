#include "picture/marks.h"

#include <cmath>
#include <cstdint>

MarkerKind CurrentMarker = MarkerKind::Square;

namespace {

// In half cells from the box's centre a cell (col, row) stands at
// (2 col - (size - 1), 2 row - (size - 1)); it lies in the disc when
// u² + v² <= size² - size / 2, that is 2 (u² + v²) <= 2 size² - size.
int64_t Limit(int size) { return 2 * int64_t{size} * size - size; }

// The largest whole root: r * r <= v < (r + 1) * (r + 1).
int64_t Root(int64_t v) {
  if (v <= 0) return 0;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

uint32_t Next(SprayWalk& walk) {
  // xorshift32: every state but 0 leads to all the others.
  uint32_t x = walk.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  walk.state = x;
  return x;
}

}  // namespace

const char* MarkerKindName(MarkerKind kind) {
  static const char* const names[MarkerKindCount] = {"SQUARE", "ROUND", "SPRAY"};
  const int k = static_cast<int>(kind);
  return names[k >= 0 && k < MarkerKindCount ? k : 0];
}

void DiscRow(int size, int row, int& from, int& to) {
  if (size < 1) size = 1;
  const int64_t v = 2 * row - (size - 1);
  // The widest u of the row's parity (that of size - 1) with 2 u² within
  // what v leaves; the centre row's cell is always in.
  int64_t u = Root((Limit(size) - 2 * v * v) / 2);
  if (((u + size - 1) & 1) != 0) --u;
  if (u < 0) u = (size - 1) & 1;
  to = static_cast<int>((u + size - 1) / 2);
  if (to > size - 1) to = size - 1;
  from = size - 1 - to;
}

bool InDisc(int size, int col, int row) {
  if (col < 0 || row < 0 || col >= size || row >= size) return false;
  const int64_t u = 2 * col - (size - 1), v = 2 * row - (size - 1);
  return 2 * (u * u + v * v) <= Limit(size);
}

int SprayDots(int size) { return 4 + size * size / 16; }

SprayWalk StartSpray(uint32_t pass) {
  // Spread the pass number over the word (the finaliser of a well-known
  // 32-bit hash), never to 0.
  uint32_t x = pass + 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  x *= 0xC2B2AE35u;
  x ^= x >> 16;
  return SprayWalk{x != 0 ? x : 1u};
}

void NextSprayDot(SprayWalk& walk, int size, int& col, int& row) {
  if (size < 1) size = 1;
  // A cell of the box, again until it lies in the disc (more than three
  // quarters of the box do); after a few misses the centre.
  for (int tries = 0; tries < 16; ++tries) {
    const uint32_t r = Next(walk);
    col = static_cast<int>(((r & 0xFFFFu) * static_cast<uint32_t>(size)) >> 16);
    row = static_cast<int>(((r >> 16) * static_cast<uint32_t>(size)) >> 16);
    if (InDisc(size, col, row)) return;
  }
  col = row = (size - 1) / 2;
}
