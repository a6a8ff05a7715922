// The Filters: operations on a rectangle of a 320-wide plane, in palette
// indices. Each takes the area (corners inclusive, inside the plane) and
// the colours it needs as arguments; those that look at colours take the
// 256 DAC entries (6-bit red, green, blue each) as 768 bytes. The seeded
// ones draw from FilterRandom, started from FilterSeed at every use, so two
// runs on the same pixels give the same bytes.
#pragma once

#include <cstdint>

struct FilterArea {
  int16_t x0, y0, x1, y1;
};

constexpr uint32_t FilterSeed = 0x2545F491u;
// A small linear congruential generator: the next value of `state`, of
// which the high 16 bits are returned.
uint32_t FilterRandom(uint32_t& state);

// Every pixel v becomes 255 - v.
void InvertArea(uint8_t* plane, FilterArea area);
// Every pixel of colour `from` takes colour `to`.
void TransColorArea(uint8_t* plane, FilterArea area, uint8_t from, uint8_t to);
// A gradient map: a pixel's brightness, 30R + 59G + 11B of its DAC colour
// (0 to 6300), picks the index that far along from `left` to `right`
// (either way round, both inclusive), rounded to the nearest index.
void MagicColorArea(uint8_t* plane, FilterArea area, const uint8_t* dac, uint8_t left, uint8_t right);
// The distinct colours present are given to one another by a seeded
// permutation.
void FreakColorArea(uint8_t* plane, FilterArea area);
// Each column slides down by its own seeded 0 to MeltMost pixels (at most
// half the area's height); the rows uncovered at its top take `fill`.
constexpr int MeltMost = 8;
void MeltImageArea(uint8_t* plane, FilterArea area, uint8_t fill);
// Each pixel takes the palette index nearest (squared distance in 6-bit
// colours, the lowest index on a tie) to the rounded mean colour of its 3x3
// neighbours inside the area, itself included.
void SmudgeArea(uint8_t* plane, FilterArea area, const uint8_t* dac);
// Each pixel moves outward from the area's centre, along its direction
// from it, by a seeded 0 to ExplosionMost pixels (at most half the area's
// shorter side), the step scaled so the longer of its x and y parts is the
// distance (pixels in scan order, a
// later one landing over an earlier); what lands outside the area is lost,
// what no pixel lands on takes `fill`. Where the pixels land follows from
// the area's size alone and is kept, so a run on an area of the size of the
// run before costs a gather of the area.
constexpr int ExplosionMost = 8;
void ExplosionArea(uint8_t* plane, FilterArea area, uint8_t fill);
// For each index of `from`, the index of `to` nearest to its colour (as
// Smudge measures nearness).
void NearestIndices(const uint8_t* from, const uint8_t* to, uint8_t (&map)[256]);
// Every pixel v becomes map[v].
void MapArea(uint8_t* plane, FilterArea area, const uint8_t (&map)[256]);
