#include "picture/filters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"

namespace {

// A copy of the area's pixels for the filters that read what they
// overwrite; one plane, for the whole run.
uint8_t source[PlaneSize];

// The nearest-colour memo: a 64x64x64 cube of 6-bit colours, each cell the
// nearest index once looked up in the run of the generation it is stamped
// with. A filter run starts a new generation, so a DAC changed since is
// never answered from an old cell, and only the colours met are searched.
uint8_t nearestIndex[64 * 64 * 64];
uint16_t nearestStamp[64 * 64 * 64];
uint16_t generation = 0;

void NewGeneration() {
  if (++generation == 0) {
    std::memset(nearestStamp, 0, sizeof nearestStamp);
    generation = 1;
  }
}

uint8_t SearchNearest(const uint8_t* dac, int r, int g, int b) {
  int best = 0;
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const int dr = (dac[i * 3] & 63) - r;
    const int dg = (dac[i * 3 + 1] & 63) - g;
    const int db = (dac[i * 3 + 2] & 63) - b;
    const int d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      if (d == 0) break;
    }
  }
  return static_cast<uint8_t>(best);
}

uint8_t Nearest(const uint8_t* dac, int r, int g, int b) {
  const int cell = (r << 12) | (g << 6) | b;
  if (nearestStamp[cell] != generation) {
    nearestStamp[cell] = generation;
    nearestIndex[cell] = SearchNearest(dac, r, g, b);
  }
  return nearestIndex[cell];
}

void CopyArea(const uint8_t* plane, FilterArea a) {
  for (int y = a.y0; y <= a.y1; ++y)
    std::memcpy(source + y * ScreenWidth + a.x0, plane + y * ScreenWidth + a.x0, a.x1 - a.x0 + 1);
}

// Which colours the area holds: present[v] becomes 1 for each, 0 for the
// rest. Eight pixels a load; a word the same as the one before it marks
// nothing new, and the scan ends once every colour has been seen.
void MarkPresent(const uint8_t* plane, FilterArea a, uint8_t (&present)[256]) {
  std::memset(present, 0, sizeof present);
  const int width = a.x1 - a.x0 + 1;
  uint64_t last = 0;
  bool marked = false;
  for (int y = a.y0; y <= a.y1; ++y) {
    const uint8_t* row = plane + y * ScreenWidth + a.x0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      uint64_t in;
      std::memcpy(&in, row + x, 8);
      if (marked && in == last) continue;
      last = in;
      marked = true;
      for (int k = 0; k < 64; k += 8) present[(in >> k) & 0xFF] = 1;
    }
    for (; x < width; ++x) present[row[x]] = 1;
    uint64_t all = ~uint64_t{0};
    for (int i = 0; i < 256; i += 8) {
      uint64_t w;
      std::memcpy(&w, present + i, 8);
      all &= w;
    }
    if (all == 0x0101010101010101ull) return;
  }
}

}  // namespace

uint32_t FilterRandom(uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 16;
}

void MapArea(uint8_t* plane, FilterArea a, const uint8_t (&map)[256]) {
  // A copy of the map, which no store into the plane can change, and eight
  // pixels loaded before any of them is stored, so that the lookups of a
  // group overlap.
  uint8_t m[256];
  std::memcpy(m, map, sizeof m);
  const int width = a.x1 - a.x0 + 1;
  for (int y = a.y0; y <= a.y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth + a.x0;
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const uint8_t v0 = row[x], v1 = row[x + 1], v2 = row[x + 2], v3 = row[x + 3];
      const uint8_t v4 = row[x + 4], v5 = row[x + 5], v6 = row[x + 6], v7 = row[x + 7];
      row[x] = m[v0];
      row[x + 1] = m[v1];
      row[x + 2] = m[v2];
      row[x + 3] = m[v3];
      row[x + 4] = m[v4];
      row[x + 5] = m[v5];
      row[x + 6] = m[v6];
      row[x + 7] = m[v7];
    }
    for (; x < width; ++x) row[x] = m[row[x]];
  }
}

void InvertArea(uint8_t* plane, FilterArea a) {
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(255 - i);
  MapArea(plane, a, map);
}

void TransColorArea(uint8_t* plane, FilterArea a, uint8_t from, uint8_t to) {
  for (int y = a.y0; y <= a.y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth;
    for (int x = a.x0; x <= a.x1; ++x)
      if (row[x] == from) row[x] = to;
  }
}

void MagicColorArea(uint8_t* plane, FilterArea a, const uint8_t* dac, uint8_t left, uint8_t right) {
  const int span = std::abs(right - left);
  const int step = right >= left ? 1 : -1;
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) {
    const int brightness = 30 * (dac[i * 3] & 63) + 59 * (dac[i * 3 + 1] & 63) + 11 * (dac[i * 3 + 2] & 63);
    map[i] = static_cast<uint8_t>(left + step * ((span * brightness + 3150) / 6300));
  }
  MapArea(plane, a, map);
}

void FreakColorArea(uint8_t* plane, FilterArea a) {
  uint8_t present[256];
  MarkPresent(plane, a, present);
  uint8_t colours[256];
  int count = 0;
  for (int i = 0; i < 256; ++i)
    if (present[i]) colours[count++] = static_cast<uint8_t>(i);
  uint8_t shuffled[256];
  std::memcpy(shuffled, colours, count);
  uint32_t state = FilterSeed;
  for (int i = count - 1; i > 0; --i) {
    const int j = static_cast<int>(FilterRandom(state) % (i + 1));
    const uint8_t t = shuffled[i];
    shuffled[i] = shuffled[j];
    shuffled[j] = t;
  }
  uint8_t map[256];
  for (int i = 0; i < 256; ++i) map[i] = static_cast<uint8_t>(i);
  for (int i = 0; i < count; ++i) map[colours[i]] = shuffled[i];
  MapArea(plane, a, map);
}

void MeltImageArea(uint8_t* plane, FilterArea a, uint8_t fill) {
  const int most = std::min(MeltMost, (a.y1 - a.y0 + 1) / 2);
  uint8_t shift[ScreenWidth];
  uint32_t state = FilterSeed;
  for (int x = a.x0; x <= a.x1; ++x) shift[x] = static_cast<uint8_t>(FilterRandom(state) % (most + 1));
  if (most == 0) return;  // no column moves
  const int width = a.x1 - a.x0 + 1;
  // For each slide s, a mask of the columns that slide by s; and a row of
  // the fill, read where a column's pixel would come from above the area.
  static uint8_t masks[MeltMost + 1][ScreenWidth];
  static uint8_t fillRow[ScreenWidth];
  for (int s = 0; s <= most; ++s)
    for (int i = 0; i < width; ++i) masks[s][i] = shift[a.x0 + i] == s ? 0xFF : 0;
  std::memset(fillRow, fill, sizeof fillRow);
  // Row by row from the bottom, so each row reads rows above it that have
  // not moved yet: a row is the rows up to `most` above it, each through its
  // mask, sixteen pixels at a time.
  const uint8_t* from[MeltMost + 1];
  for (int y = a.y1; y >= a.y0; --y) {
    uint8_t* row = plane + y * ScreenWidth + a.x0;
    for (int s = 0; s <= most; ++s) from[s] = y - s >= a.y0 ? plane + (y - s) * ScreenWidth + a.x0 : fillRow;
    int i = 0;
    for (; i + 16 <= width; i += 16) {
      uint8_t out[16], in[16], mask[16];
      std::memcpy(out, row + i, 16);
      std::memcpy(mask, masks[0] + i, 16);
      for (int k = 0; k < 16; ++k) out[k] &= mask[k];
      for (int s = 1; s <= most; ++s) {
        std::memcpy(in, from[s] + i, 16);
        std::memcpy(mask, masks[s] + i, 16);
        for (int k = 0; k < 16; ++k) out[k] |= in[k] & mask[k];
      }
      std::memcpy(row + i, out, 16);
    }
    for (; i < width; ++i) row[i] = from[shift[a.x0 + i]][i];
  }
}

void SmudgeArea(uint8_t* plane, FilterArea a, const uint8_t* dac) {
  CopyArea(plane, a);
  NewGeneration();
  for (int y = a.y0; y <= a.y1; ++y) {
    const int top = y > a.y0 ? y - 1 : y;
    const int bottom = y < a.y1 ? y + 1 : y;
    for (int x = a.x0; x <= a.x1; ++x) {
      const int left = x > a.x0 ? x - 1 : x;
      const int right = x < a.x1 ? x + 1 : x;
      int r = 0, g = 0, b = 0;
      for (int ny = top; ny <= bottom; ++ny)
        for (int nx = left; nx <= right; ++nx) {
          const uint8_t* c = dac + source[ny * ScreenWidth + nx] * 3;
          r += c[0] & 63;
          g += c[1] & 63;
          b += c[2] & 63;
        }
      const int n = (bottom - top + 1) * (right - left + 1);
      plane[y * ScreenWidth + x] = Nearest(dac, (r + n / 2) / n, (g + n / 2) / n, (b + n / 2) / n);
    }
  }
}

void ExplosionArea(uint8_t* plane, FilterArea a, uint8_t fill) {
  CopyArea(plane, a);
  for (int y = a.y0; y <= a.y1; ++y) std::memset(plane + y * ScreenWidth + a.x0, fill, a.x1 - a.x0 + 1);
  // Directions in half pixels from the centre, so an even side has one.
  const int cx2 = a.x0 + a.x1;
  const int cy2 = a.y0 + a.y1;
  const int most = std::min(ExplosionMost, std::min(a.x1 - a.x0 + 1, a.y1 - a.y0 + 1) / 2);
  uint32_t state = FilterSeed;
  for (int y = a.y0; y <= a.y1; ++y)
    for (int x = a.x0; x <= a.x1; ++x) {
      const int distance = static_cast<int>(FilterRandom(state) % (most + 1));
      const int dx = 2 * x - cx2;
      const int dy = 2 * y - cy2;
      const int length = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
      int nx = x, ny = y;
      if (length > 0) {
        nx = x + dx * distance / length;
        ny = y + dy * distance / length;
      }
      if (nx < a.x0 || nx > a.x1 || ny < a.y0 || ny > a.y1) continue;
      plane[ny * ScreenWidth + nx] = source[y * ScreenWidth + x];
    }
}

void NearestIndices(const uint8_t* from, const uint8_t* to, uint8_t (&map)[256]) {
  for (int i = 0; i < 256; ++i) map[i] = SearchNearest(to, from[i * 3] & 63, from[i * 3 + 1] & 63, from[i * 3 + 2] & 63);
}
