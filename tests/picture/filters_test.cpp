// The Filters' pixel work on a 4 by 3 fixture at the plane's top-left, with
// a known palette: each filter on the whole fixture and on a 2 by 2 area
// inside it, the pixels outside the area (and the rest of the plane) left
// as they were.
#include "picture/filters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

const uint8_t Fixture[3][4] = {{1, 2, 3, 4}, {2, 2, 5, 1}, {6, 1, 2, 3}};

// Entries 1 to 6 as below; every other entry black.
std::vector<uint8_t> FixtureDac() {
  std::vector<uint8_t> dac(768, 0);
  const uint8_t colours[7][3] = {{0, 0, 0},    {63, 0, 0},   {0, 63, 0},  {0, 0, 63},
                                 {63, 63, 63}, {21, 21, 21}, {42, 42, 42}};
  for (int i = 1; i <= 6; ++i) std::memcpy(&dac[i * 3], colours[i], 3);
  return dac;
}

std::vector<uint8_t> FixturePlane() {
  std::vector<uint8_t> plane(PlaneSize, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) plane[y * ScreenWidth + x] = Fixture[y][x];
  return plane;
}

// The fixture's 4 by 3 pixels as rows of numbers, and a mark when anything
// else of the plane is not 0.
std::string Pixels(const std::vector<uint8_t>& plane) {
  std::string text;
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) text += std::to_string(plane[y * ScreenWidth + x]) + (x < 3 ? " " : "");
    text += "/";
  }
  for (int i = 0; i < PlaneSize; ++i)
    if ((i % ScreenWidth >= 4 || i / ScreenWidth >= 3) && plane[i] != 0) return text + " and more";
  return text;
}

const FilterArea Whole{0, 0, 3, 2};
const FilterArea Inner{1, 1, 2, 2};

struct Case {
  const char* what;
  std::function<void(uint8_t*, FilterArea, const uint8_t*)> run;
  FilterArea area;
  const char* expected;
};

const Case Cases[] = {
    {"Invert whole", [](uint8_t* p, FilterArea a, const uint8_t*) { InvertArea(p, a); }, Whole,
     "254 253 252 251/253 253 250 254/249 254 253 252/"},
    {"Invert inner", [](uint8_t* p, FilterArea a, const uint8_t*) { InvertArea(p, a); }, Inner,
     "1 2 3 4/2 253 250 1/6 254 253 3/"},
    {"TransColor 2 to 9 whole", [](uint8_t* p, FilterArea a, const uint8_t*) { TransColorArea(p, a, 2, 9); },
     Whole, "1 9 3 4/9 9 5 1/6 1 9 3/"},
    {"TransColor 2 to 9 inner", [](uint8_t* p, FilterArea a, const uint8_t*) { TransColorArea(p, a, 2, 9); },
     Inner, "1 2 3 4/2 9 5 1/6 1 9 3/"},
    // Brightness 1890, 3717, 693, 6300, 2100, 4200 over 6300 picks 1, 2, 0,
    // 4, 1, 3 steps of the four from 10 to 14.
    {"MagicColor 10 to 14 whole",
     [](uint8_t* p, FilterArea a, const uint8_t* d) { MagicColorArea(p, a, d, 10, 14); }, Whole,
     "11 12 10 14/12 12 11 11/13 11 12 10/"},
    {"MagicColor 14 down to 10 whole",
     [](uint8_t* p, FilterArea a, const uint8_t* d) { MagicColorArea(p, a, d, 14, 10); }, Whole,
     "13 12 14 10/12 12 13 13/11 13 12 14/"},
    {"MagicColor 10 to 14 inner",
     [](uint8_t* p, FilterArea a, const uint8_t* d) { MagicColorArea(p, a, d, 10, 14); }, Inner,
     "1 2 3 4/2 12 11 1/6 11 12 3/"},
    // The colours present change places: 1 2 3 4 5 6 become 2 4 1 5 3 6;
    // inside, 1 2 5 become 2 1 5.
    {"FreakColor whole", [](uint8_t* p, FilterArea a, const uint8_t*) { FreakColorArea(p, a); }, Whole,
     "2 4 1 5/4 4 3 2/6 2 4 1/"},
    {"FreakColor inner", [](uint8_t* p, FilterArea a, const uint8_t*) { FreakColorArea(p, a); }, Inner,
     "1 2 3 4/2 1 5 1/6 2 1 3/"},
    // A 3-row area melts by 0 or 1: here the first column slides by 1 (the
    // inner area's first column too), the top taking 9.
    {"MeltImage whole", [](uint8_t* p, FilterArea a, const uint8_t*) { MeltImageArea(p, a, 9); }, Whole,
     "9 2 3 4/1 2 5 1/2 1 2 3/"},
    {"MeltImage inner", [](uint8_t* p, FilterArea a, const uint8_t*) { MeltImageArea(p, a, 9); }, Inner,
     "1 2 3 4/2 9 5 1/6 2 2 3/"},
    // Whole, (0, 0): the mean of 1, 2, 2, 2 is (16, 47, 0), nearest entry 2;
    // inner, (1, 1): the mean of 2, 5, 1, 2 is (21, 37, 5), nearest entry 5.
    {"Smudge whole", [](uint8_t* p, FilterArea a, const uint8_t* d) { SmudgeArea(p, a, d); }, Whole, "2 5 5 6/5 5 5 5/5 5 5 5/"},
    {"Smudge inner", [](uint8_t* p, FilterArea a, const uint8_t* d) { SmudgeArea(p, a, d); }, Inner, "1 2 3 4/2 5 5 1/6 5 5 3/"},
    // A 3-row area explodes by 0 or 1 pixel: (1, 1) lands on (0, 1), some
    // pixels fly out of the area, the rest stay; what nothing lands on is 9.
    {"Explosion whole", [](uint8_t* p, FilterArea a, const uint8_t*) { ExplosionArea(p, a, 9); }, Whole,
     "9 2 3 4/2 9 9 1/9 1 9 9/"},
    {"Explosion inner", [](uint8_t* p, FilterArea a, const uint8_t*) { ExplosionArea(p, a, 9); }, Inner,
     "1 2 3 4/2 9 5 1/6 1 2 3/"},
};

TEST(Filters, EachOnTheWholeFixtureAndOnAnAreaInsideIt) {
  const std::vector<uint8_t> dac = FixtureDac();
  for (const Case& c : Cases) {
    std::vector<uint8_t> plane = FixturePlane();
    c.run(plane.data(), c.area, dac.data());
    EXPECT_EQ(Pixels(plane), c.expected) << c.what;
  }
}

TEST(Filters, TwoRunsGiveTheSameBytes) {
  const std::vector<uint8_t> dac = FixtureDac();
  for (const Case& c : Cases) {
    std::vector<uint8_t> first = FixturePlane();
    std::vector<uint8_t> second = FixturePlane();
    c.run(first.data(), c.area, dac.data());
    c.run(second.data(), c.area, dac.data());
    EXPECT_EQ(first, second) << c.what;
  }
}

// ColorMatch's map: each old colour to the nearest of the new palette, the
// lowest index on a tie.
TEST(Filters, NearestIndicesMapsEachColourToTheNearestOfTheNewPalette) {
  const std::vector<uint8_t> from = FixtureDac();
  std::vector<uint8_t> to(768, 0);
  const uint8_t colours[4][3] = {{63, 63, 63}, {60, 2, 0}, {0, 0, 60}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i) std::memcpy(&to[i * 3], colours[i], 3);
  uint8_t map[256];
  NearestIndices(from.data(), to.data(), map);
  // Black goes to entry 3, the new palette's first black.
  const uint8_t expected[8] = {3, 1, 3, 2, 0, 3, 0, 3};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(map[i], expected[i]) << i;
  std::vector<uint8_t> plane = FixturePlane();
  MapArea(plane.data(), Inner, map);
  EXPECT_EQ(Pixels(plane), "1 2 3 4/2 3 3 1/6 1 3 3/");
}

}  // namespace
