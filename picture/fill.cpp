// Flood fill by runs: a run of the area's colour is filled whole, from its
// left end to its right end, and the rows above and below it are then
// searched under its length for more of the area.
#include "picture/fill.h"

#include <cstring>

#include "platform/platform.h"

namespace {

// A filled run whose neighbouring rows are still to be searched.
struct Run {
  uint16_t left, right;
  uint8_t y;
};

// A run is filled at the moment its first pixel is found, and it is filled
// whole, up to pixels of other colours: so each run of the area's colour in
// the plane is stored at most once. A row of 320 pixels holds at most 160
// runs of one colour, and the plane 200 such rows.
constexpr int MaxRuns = ScreenHeight * (ScreenWidth / 2);
Run runs[MaxRuns];

// The first x from `from` to `to` whose pixel is `colour`, or to + 1. A few
// pixels are looked at one by one, more through memchr.
int FindColour(const uint8_t* row, int from, int to, uint8_t colour) {
  if (to - from < 16) {
    while (from <= to && row[from] != colour) ++from;
    return from;
  }
  const void* found = std::memchr(row + from, colour, static_cast<size_t>(to - from + 1));
  return found ? static_cast<int>(static_cast<const uint8_t*>(found) - row) : to + 1;
}

// Pixels `left` to `right` take `colour`.
void FillRun(uint8_t* row, int left, int right, uint8_t colour) {
  if (right - left < 16) {
    for (int x = left; x <= right; ++x) row[x] = colour;
    return;
  }
  std::memset(row + left, colour, static_cast<size_t>(right - left + 1));
}

// The first x from `from` to `to` whose pixel is not `colour`, or to + 1;
// eight pixels at a time where the machine's byte order allows it.
int SkipColour(const uint8_t* row, int from, int to, uint8_t colour) {
  int x = from;
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  const uint64_t all = uint64_t{colour} * 0x0101010101010101ULL;
  for (; x + 8 <= to + 1; x += 8) {
    uint64_t eight;
    std::memcpy(&eight, row + x, sizeof eight);
    eight ^= all;
    if (eight != 0) return x + __builtin_ctzll(eight) / 8;
  }
#endif
  while (x <= to && row[x] == colour) ++x;
  return x;
}

// The left end of the run of `colour` that holds x.
int RunStart(const uint8_t* row, int x, uint8_t colour) {
  while (x > 0 && row[x - 1] == colour) --x;
  return x;
}

}  // namespace

bool FloodFill(uint8_t* plane, int width, int height, int x, int y, uint8_t colour) {
  if (width > ScreenWidth) width = ScreenWidth;
  if (height > ScreenHeight) height = ScreenHeight;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  const uint8_t area = plane[y * ScreenWidth + x];
  if (area == colour) return false;

  int count = 0;
  uint8_t* row = plane + y * ScreenWidth;
  int left = RunStart(row, x, area);
  int right = SkipColour(row, x, width - 1, area) - 1;
  FillRun(row, left, right, colour);
  runs[count++] = Run{static_cast<uint16_t>(left), static_cast<uint16_t>(right), static_cast<uint8_t>(y)};

  while (count > 0) {
    const Run run = runs[--count];
    for (int next = run.y - 1; next <= run.y + 1; next += 2) {
      if (next < 0 || next >= height) continue;
      row = plane + next * ScreenWidth;
      for (int at = FindColour(row, run.left, run.right, area); at <= run.right;
           at = FindColour(row, right + 2, run.right, area)) {
        left = RunStart(row, at, area);
        right = SkipColour(row, at, width - 1, area) - 1;
        FillRun(row, left, right, colour);
        // Never more runs than the store holds (see MaxRuns); the test only
        // keeps a broken promise from writing past it.
        if (count < MaxRuns)
          runs[count++] = Run{static_cast<uint16_t>(left), static_cast<uint16_t>(right), static_cast<uint8_t>(next)};
      }
    }
  }
  return true;
}
