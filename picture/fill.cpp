// Areas are found by runs: a run of the area's colour is taken whole, from
// its left end to its right end (filled, or marked in the mask), and the rows
// above and below it are then searched under its length (one pixel further
// each way when corners join) for more of the area.
#include "picture/fill.h"

#include <cmath>
#include <cstring>

#include "picture/dither.h"
#include "platform/platform.h"

FillKind CurrentFill = FillKind::Fill;

namespace {

// A run of the area whose neighbouring rows are still to be searched.
struct Run {
  uint16_t left, right;
  uint8_t y;
};

// A run is taken at the moment its first pixel is found, and it is taken
// whole, up to pixels of other colours: so each run of the area's colour in
// the plane is stored at most once. A row of 320 pixels holds at most 160
// runs of one colour, and the plane 200 such rows.
constexpr int MaxRuns = ScreenHeight * (ScreenWidth / 2);
Run runs[MaxRuns];

// The first x from `from` to `to` whose pixel is `colour`, or to + 1. A few
// pixels are looked at one by one, more through memchr.
int FirstOfColour(const uint8_t* row, int from, int to, uint8_t colour) {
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

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

// The largest whole root: r * r <= v < (r + 1) * (r + 1).
int64_t Root(int64_t v) {
  if (v <= 0) return 0;
  int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (r * r > v) --r;
  while ((r + 1) * (r + 1) <= v) ++r;
  return r;
}

// Ramp points beyond this distance from the plane are taken to it, so the
// products below stay within 64 bits.
constexpr int RampReach = 4096;
int Reach(int v) { return v < -RampReach ? -RampReach : (v > RampReach ? RampReach : v); }

// A copy of the plane for FindArea to take its runs on.
uint8_t work[PlaneSize];

// The area of the colour of (x, y), within the top-left width by height
// pixels (both within the plane, (x, y) inside), takes `colour`, run by
// run; with a mask each run is also marked in it and `bounds` grows to hold
// it. `colour` differs from the area's.
void TakeRuns(uint8_t* plane, int width, int height, int x, int y, bool corners, uint8_t colour, uint8_t* mask,
              AreaBounds& bounds) {
  const uint8_t area = plane[y * ScreenWidth + x];
  int count = 0;
  uint8_t* row = plane + y * ScreenWidth;
  int left = RunStart(row, x, area);
  int right = SkipColour(row, x, width - 1, area) - 1;
  FillRun(row, left, right, colour);
  if (mask != nullptr) {
    std::memset(mask + y * ScreenWidth + left, 1, static_cast<size_t>(right - left + 1));
    bounds = AreaBounds{left, y, right, y};
  }
  runs[count++] = Run{static_cast<uint16_t>(left), static_cast<uint16_t>(right), static_cast<uint8_t>(y)};

  while (count > 0) {
    const Run run = runs[--count];
    const int from = corners ? Max(run.left - 1, 0) : run.left;
    const int to = corners ? Min(run.right + 1, width - 1) : run.right;
    for (int next = run.y - 1; next <= run.y + 1; next += 2) {
      if (next < 0 || next >= height) continue;
      row = plane + next * ScreenWidth;
      for (int at = FirstOfColour(row, from, to, area); at <= to; at = FirstOfColour(row, right + 2, to, area)) {
        left = RunStart(row, at, area);
        right = SkipColour(row, at, width - 1, area) - 1;
        FillRun(row, left, right, colour);
        if (mask != nullptr) {
          std::memset(mask + next * ScreenWidth + left, 1, static_cast<size_t>(right - left + 1));
          bounds.x0 = Min(bounds.x0, left);
          bounds.x1 = Max(bounds.x1, right);
          bounds.y0 = Min(bounds.y0, next);
          bounds.y1 = Max(bounds.y1, next);
        }
        // Never more runs than the store holds (see MaxRuns); the test only
        // keeps a broken promise from writing past it.
        if (count < MaxRuns)
          runs[count++] = Run{static_cast<uint16_t>(left), static_cast<uint16_t>(right), static_cast<uint8_t>(next)};
      }
    }
  }
}

}  // namespace

const char* FillKindName(FillKind kind) {
  static const char* const names[FillKindCount] = {"FILL", "FILL 8", "FILL ALL", "GRADIENT", "RADIAL"};
  const int k = static_cast<int>(kind);
  return names[k >= 0 && k < FillKindCount ? k : 0];
}

bool FindArea(const uint8_t* plane, int width, int height, int x, int y, bool corners, uint8_t* mask,
              AreaBounds& bounds) {
  std::memset(mask, 0, PlaneSize);
  bounds = AreaBounds{0, 0, -1, -1};
  if (width > ScreenWidth) width = ScreenWidth;
  if (height > ScreenHeight) height = ScreenHeight;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  // The runs are taken on a copy of the picture's rows, in a colour other
  // than the area's, so that the search passes over them at once.
  std::memcpy(work, plane, static_cast<size_t>(height) * ScreenWidth);
  const uint8_t area = work[y * ScreenWidth + x];
  TakeRuns(work, width, height, x, y, corners, static_cast<uint8_t>(area + 1), mask, bounds);
  return true;
}

bool FindColour(const uint8_t* plane, int x0, int y0, int x1, int y1, uint8_t colour, uint8_t* mask,
                AreaBounds& bounds) {
  std::memset(mask, 0, PlaneSize);
  bounds = AreaBounds{Max(Min(x0, x1), 0), Max(Min(y0, y1), 0), Min(Max(x0, x1), ScreenWidth - 1),
                      Min(Max(y0, y1), ScreenHeight - 1)};
  bool any = false;
  for (int y = bounds.y0; y <= bounds.y1; ++y) {
    const uint8_t* row = plane + y * ScreenWidth;
    uint8_t* marks = mask + y * ScreenWidth;
    for (int x = bounds.x0; x <= bounds.x1; ++x) {
      const bool in = row[x] == colour;
      marks[x] = in;
      any = any || in;
    }
  }
  if (!any) bounds = AreaBounds{0, 0, -1, -1};
  return any;
}

void PaintArea(uint8_t* plane, const uint8_t* mask, const AreaBounds& bounds, uint8_t colour, uint8_t level) {
  const int x0 = Max(bounds.x0, 0), x1 = Min(bounds.x1, ScreenWidth - 1);
  const int y0 = Max(bounds.y0, 0), y1 = Min(bounds.y1, ScreenHeight - 1);
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth;
    const uint8_t* marks = mask + y * ScreenWidth;
    if (level == 0) {
      // The mask's runs, each set at once.
      for (int x = FirstOfColour(marks, x0, x1, 1); x <= x1; x = FirstOfColour(marks, x, x1, 1)) {
        const int end = SkipColour(marks, x, x1, 1);
        std::memset(row + x, colour, static_cast<size_t>(end - x));
        x = end;
      }
    } else {
      for (int x = x0; x <= x1; ++x)
        if (marks[x] && DitherOnAt(level, x, y)) row[x] = colour;
    }
  }
}

void RampArea(uint8_t* plane, const uint8_t* mask, const AreaBounds& bounds, RampShape shape, int sx, int sy,
              int ex, int ey, uint8_t from, uint8_t to) {
  sx = Reach(sx);
  sy = Reach(sy);
  ex = Reach(ex);
  ey = Reach(ey);
  const int64_t dx = ex - sx, dy = ey - sy;
  const int64_t length2 = dx * dx + dy * dy;
  // The way from `from` to `to` in sixteenths of a step between neighbours.
  const int step = to >= from ? 1 : -1;
  const int64_t way = int64_t{to >= from ? to - from : from - to} * 16;
  const int x0 = Max(bounds.x0, 0), x1 = Min(bounds.x1, ScreenWidth - 1);
  const int y0 = Max(bounds.y0, 0), y1 = Min(bounds.y1, ScreenHeight - 1);
  for (int y = y0; y <= y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth;
    const uint8_t* marks = mask + y * ScreenWidth;
    const uint8_t* ranks = DitherRank[y & 3];
    const int64_t py = y - sy;
    for (int x = x0; x <= x1; ++x) {
      if (!marks[x]) continue;
      const int64_t px = x - sx;
      // How far along, in sixteenths: 0 at the start, `way` at the end.
      int64_t gone = 0;
      if (length2 > 0) {
        if (shape == RampShape::Linear) {
          const int64_t along = px * dx + py * dy;
          gone = along <= 0 ? 0 : along * way / length2;
        } else {
          gone = Root((px * px + py * py) * way * way / length2);
        }
      }
      if (gone > way) gone = way;
      const int whole = static_cast<int>(gone >> 4);
      const int further = ranks[x & 3] < (gone & 15) ? 1 : 0;
      row[x] = static_cast<uint8_t>(from + step * (whole + further));
    }
  }
}

bool FloodFill(uint8_t* plane, int width, int height, int x, int y, uint8_t colour) {
  if (width > ScreenWidth) width = ScreenWidth;
  if (height > ScreenHeight) height = ScreenHeight;
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  if (plane[y * ScreenWidth + x] == colour) return false;
  AreaBounds bounds{};
  TakeRuns(plane, width, height, x, y, false, colour, nullptr, bounds);
  return true;
}
