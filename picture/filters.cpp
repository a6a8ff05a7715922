#include "picture/filters.h"

#include <algorithm>
#include <cstddef>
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
      const uint8_t* p = row + x;
      present[p[0]] = 1;
      present[p[1]] = 1;
      present[p[2]] = 1;
      present[p[3]] = 1;
      present[p[4]] = 1;
      present[p[5]] = 1;
      present[p[6]] = 1;
      present[p[7]] = 1;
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

// The generator's step, and its steps taken two and four at a time, so
// that four values can be drawn at once.
constexpr uint32_t RandomMul = 1664525u, RandomAdd = 1013904223u;
constexpr uint32_t RandomMul2 = RandomMul * RandomMul, RandomAdd2 = RandomMul * RandomAdd + RandomAdd;
constexpr uint32_t RandomMul4 = RandomMul2 * RandomMul2, RandomAdd4 = RandomMul2 * RandomAdd2 + RandomAdd2;

// The next `count` of FilterRandom's values from `state`, each taken
// modulo Choices, into `out`; `state` ends as count calls would leave it.
template <uint32_t Choices>
void DrawDistances(uint32_t& state, int count, uint8_t* out) {
  uint32_t before = state;  // the state before the next four
  uint32_t s0 = before * RandomMul + RandomAdd;
  uint32_t s1 = before * RandomMul2 + RandomAdd2;
  uint32_t s2 = s0 * RandomMul2 + RandomAdd2;
  uint32_t s3 = before * RandomMul4 + RandomAdd4;
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = static_cast<uint8_t>((s0 >> 16) % Choices);
    out[i + 1] = static_cast<uint8_t>((s1 >> 16) % Choices);
    out[i + 2] = static_cast<uint8_t>((s2 >> 16) % Choices);
    out[i + 3] = static_cast<uint8_t>((s3 >> 16) % Choices);
    before = s3;
    s0 = s0 * RandomMul4 + RandomAdd4;
    s1 = s1 * RandomMul4 + RandomAdd4;
    s2 = s2 * RandomMul4 + RandomAdd4;
    s3 = s3 * RandomMul4 + RandomAdd4;
  }
  const uint32_t next[3] = {s0, s1, s2};
  for (int k = 0; i + k < count; ++k) out[i + k] = static_cast<uint8_t>((next[k] >> 16) % Choices);
  const int left = count - i;
  state = left == 0 ? before : next[left - 1];
}

// ceil(2^20 / L) for L from 1 to 319 (0 for 0): for 0 <= b <= L and
// 0 <= d <= 8, b * d / L rounded down is (b * Reciprocal[L] * d) >> 20,
// exactly, and the product fits in 32 bits.
struct ReciprocalTable {
  uint32_t of[ScreenWidth];
};
constexpr ReciprocalTable MakeReciprocals() {
  ReciprocalTable t{};
  for (uint32_t l = 1; l < ScreenWidth; ++l) t.of[l] = ((1u << 20) + l - 1) / l;
  return t;
}
constexpr ReciprocalTable Reciprocal = MakeReciprocals();

// The Explosion's landings on an area of one size: for each pixel of the
// area, in scan order from its top-left, how far the last pixel to land on
// it came (the x part in the low four bits, the y part in the high four, each
// toward the centre), or NoLanding. They follow from the area's size alone,
// so a run on an area of the size of the run before it finds them made.
constexpr uint8_t NoLanding = 0xFF;
uint8_t landings[PlaneSize];
int landingsWidth = 0, landingsHeight = 0;

// Pixels first to last of a row of the area from where their landings
// came, through `back` (which leaves a pixel no other landed on as it was);
// eight at a time, each group's reads before its writes.
void GatherLandings(const uint8_t* land, const uint8_t* from, uint8_t* to, int first, int last,
                    const std::ptrdiff_t* back) {
  int x = first;
  for (; x + 8 <= last; x += 8) {
    const uint8_t* f = from + x;
    const uint8_t m0 = land[x], m1 = land[x + 1], m2 = land[x + 2], m3 = land[x + 3];
    const uint8_t m4 = land[x + 4], m5 = land[x + 5], m6 = land[x + 6], m7 = land[x + 7];
    const uint8_t v0 = f[back[m0]], v1 = f[1 + back[m1]], v2 = f[2 + back[m2]], v3 = f[3 + back[m3]];
    const uint8_t v4 = f[4 + back[m4]], v5 = f[5 + back[m5]], v6 = f[6 + back[m6]], v7 = f[7 + back[m7]];
    uint8_t* t = to + x;
    t[0] = v0;
    t[1] = v1;
    t[2] = v2;
    t[3] = v3;
    t[4] = v4;
    t[5] = v5;
    t[6] = v6;
    t[7] = v7;
  }
  for (; x < last; ++x) to[x] = from[x + back[land[x]]];
}

// The fill on each pixel of a row of the area that no pixel landed on,
// sixteen at a time.
void FillHoles(const uint8_t* land, uint8_t* to, int width, uint8_t fill) {
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    uint8_t m[16], v[16];
    std::memcpy(m, land + x, 16);
    std::memcpy(v, to + x, 16);
    for (int k = 0; k < 16; ++k) v[k] = m[k] == NoLanding ? fill : v[k];
    std::memcpy(to + x, v, 16);
  }
  for (; x < width; ++x)
    if (land[x] == NoLanding) to[x] = fill;
}

// Where the pixels from first to last of row y of a width by height area
// land, each `distance` from where it stands: in landings, over what landed
// before. Only a pixel within the largest distance of an edge can land
// outside the area, so only those ranges of the area are checked for it.
template <bool Check>
void LandRange(int y, int first, int last, int width, int height, const uint8_t* distance) {
  const int dy = 2 * y - (height - 1);
  const uint32_t ay = static_cast<uint32_t>(std::abs(dy));
  for (int x = first; x < last; ++x) {
    // Directions in half pixels from the centre, so an even side has one.
    const int dx = 2 * x - (width - 1);
    const uint32_t ax = static_cast<uint32_t>(std::abs(dx));
    const uint32_t r = Reciprocal.of[std::max(ax, ay)];
    const uint32_t d = distance[x];
    const uint32_t qx = (ax * r * d) >> 20;
    const uint32_t qy = (ay * r * d) >> 20;
    const int nx = dx < 0 ? x - static_cast<int>(qx) : x + static_cast<int>(qx);
    const int ny = dy < 0 ? y - static_cast<int>(qy) : y + static_cast<int>(qy);
    if (Check && (nx < 0 || nx >= width || ny < 0 || ny >= height)) continue;
    landings[ny * width + nx] = static_cast<uint8_t>(qx | qy << 4);
  }
}

// The landings for a largest distance of Choices - 1 (so that the
// distances' modulo is by a constant): each pixel in scan order, so a later
// one landing over an earlier wins.
template <uint32_t Choices>
void FindLandings(int width, int height) {
  constexpr int most = static_cast<int>(Choices) - 1;
  std::memset(landings, NoLanding, static_cast<size_t>(width * height));
  uint32_t state = FilterSeed;
  uint8_t distance[ScreenWidth];
  for (int y = 0; y < height; ++y) {
    DrawDistances<Choices>(state, width, distance);
    if (y < most || y >= height - most || width < 2 * most) {
      LandRange<true>(y, 0, width, width, height, distance);
    } else {
      LandRange<true>(y, 0, most, width, height, distance);
      LandRange<false>(y, most, width - most, width, height, distance);
      LandRange<true>(y, width - most, width, width, height, distance);
    }
  }
}

}  // namespace

uint32_t FilterRandom(uint32_t& state) {
  state = state * RandomMul + RandomAdd;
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
  // 255 - v is v with every bit flipped: sixteen pixels at a time.
  const int width = a.x1 - a.x0 + 1;
  for (int y = a.y0; y <= a.y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth + a.x0;
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      uint8_t v[16];
      std::memcpy(v, row + x, 16);
      for (int k = 0; k < 16; ++k) v[k] = static_cast<uint8_t>(v[k] ^ 0xFF);
      std::memcpy(row + x, v, 16);
    }
    for (; x < width; ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
  }
}

void TransColorArea(uint8_t* plane, FilterArea a, uint8_t from, uint8_t to) {
  const int width = a.x1 - a.x0 + 1;
  for (int y = a.y0; y <= a.y1; ++y) {
    uint8_t* row = plane + y * ScreenWidth + a.x0;
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      uint8_t v[16];
      std::memcpy(v, row + x, 16);
      for (int k = 0; k < 16; ++k) v[k] = v[k] == from ? to : v[k];
      std::memcpy(row + x, v, 16);
    }
    for (; x < width; ++x)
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
  const int width = a.x1 - a.x0 + 1;
  const int height = a.y1 - a.y0 + 1;
  const int most = std::min(ExplosionMost, std::min(width, height) / 2);
  if (most == 0) return;  // every pixel lands where it was
  if (width != landingsWidth || height != landingsHeight) {
    switch (most) {
      case 1: FindLandings<2>(width, height); break;
      case 2: FindLandings<3>(width, height); break;
      case 3: FindLandings<4>(width, height); break;
      case 4: FindLandings<5>(width, height); break;
      case 5: FindLandings<6>(width, height); break;
      case 6: FindLandings<7>(width, height); break;
      case 7: FindLandings<8>(width, height); break;
      default: FindLandings<9>(width, height); break;
    }
    landingsWidth = width;
    landingsHeight = height;
  }
  CopyArea(plane, a);
  // Where a landing came from, as an offset in the plane from where it
  // landed, in each quarter of the area (left or right of the centre, above
  // or below it): the way back is toward the centre.
  std::ptrdiff_t back[2][2][256];
  for (int m = 0; m < 256; ++m) {
    const std::ptrdiff_t qx = m & 15, qy = m >> 4;
    back[0][0][m] = qy * ScreenWidth + qx;
    back[0][1][m] = qy * ScreenWidth - qx;
    back[1][0][m] = -qy * ScreenWidth + qx;
    back[1][1][m] = -qy * ScreenWidth - qx;
  }
  back[0][0][NoLanding] = back[0][1][NoLanding] = back[1][0][NoLanding] = back[1][1][NoLanding] = 0;
  const int half = width / 2;  // the columns left of the centre
  for (int y = 0; y < height; ++y) {
    const int below = 2 * y >= height - 1;
    const std::ptrdiff_t* left = back[below][0];
    const std::ptrdiff_t* right = back[below][1];
    const uint8_t* land = landings + y * width;
    const uint8_t* from = source + (a.y0 + y) * ScreenWidth + a.x0;
    uint8_t* to = plane + (a.y0 + y) * ScreenWidth + a.x0;
    GatherLandings(land, from, to, 0, half, left);
    GatherLandings(land, from, to, half, width, right);
    FillHoles(land, to, width, fill);
  }
}

void NearestIndices(const uint8_t* from, const uint8_t* to, uint8_t (&map)[256]) {
  for (int i = 0; i < 256; ++i) map[i] = SearchNearest(to, from[i * 3] & 63, from[i * 3 + 1] & 63, from[i * 3 + 2] & 63);
}
