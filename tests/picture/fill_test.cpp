// The flood fill: which pixels join the area (sideways and up and down,
// never across a corner), the picture's edges, and the largest numbers of
// runs a 320 by 200 plane can hold.
#include "picture/fill.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/shared.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// A corner of the plane: '.' colour 0, '#' 1, 'o' 2, '*' 9 (the colour the
// tests fill with). The plane outside the map holds 0.
using Map = std::vector<std::string>;
constexpr uint8_t Filled = 9;

uint8_t ColourOf(char c) {
  switch (c) {
    case '#': return 1;
    case 'o': return 2;
    case '*': return Filled;
    default: return 0;
  }
}

char CharOf(uint8_t v) {
  switch (v) {
    case 0: return '.';
    case 1: return '#';
    case 2: return 'o';
    case Filled: return '*';
    default: return '?';
  }
}

void PutMap(GuardedPlane& plane, const Map& map) {
  for (size_t y = 0; y < map.size(); ++y)
    for (size_t x = 0; x < map[y].size(); ++x)
      plane.data()[y * ScreenWidth + x] = ColourOf(map[y][x]);
}

::testing::AssertionResult PlaneIs(const GuardedPlane& plane, const Map& map) {
  if (!plane.GuardsIntact()) return ::testing::AssertionFailure() << "a guard byte was written";
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inMap = static_cast<size_t>(y) < map.size() && static_cast<size_t>(x) < map[0].size();
      const uint8_t want = inMap ? ColourOf(map[static_cast<size_t>(y)][static_cast<size_t>(x)]) : 0;
      if (plane.data()[y * ScreenWidth + x] != want) {
        std::ostringstream shown;
        for (size_t r = 0; r < map.size(); ++r) {
          shown << "\n  \"";
          for (size_t k = 0; k < map[0].size(); ++k) shown << CharOf(plane.data()[r * ScreenWidth + k]);
          shown << "\",";
        }
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs; the corner is"
                                             << shown.str();
      }
    }
  return ::testing::AssertionSuccess();
}

struct FillCase {
  const char* what;
  Map before;
  int width, height;  // the picture
  int x, y;
  uint8_t colour;
  bool changed;
  Map after;
};

TEST(FloodFill, FillsTheAreaJoinedSidewaysAndUpAndDown) {
  const FillCase cases[] = {
      {"a ring with a hole: the hole is not reached",
       {"#######.", "#.....#.", "#.###.#.", "#.#.#.#.", "#.###.#.", "#.....#.", "#######."}, 8, 7, 2, 1, Filled, true,
       {"#######.", "#*****#.", "#*###*#.", "#*#.#*#.", "#*###*#.", "#*****#.", "#######."}},
      {"the hole alone", {"#######", "#.....#", "#.###.#", "#.#.#.#", "#.###.#", "#.....#", "#######"}, 7, 7, 3, 3,
       Filled, true, {"#######", "#.....#", "#.###.#", "#.#*#.#", "#.###.#", "#.....#", "#######"}},
      {"a diagonal gap does not join", {"..##", "..##", "##..", "##.."}, 4, 4, 0, 1, Filled, true,
       {"**##", "**##", "##..", "##.."}},
      {"the walls themselves fill as one area", {"..##", "..##", "##..", "##.."}, 4, 4, 3, 0, Filled, true,
       {"..**", "..**", "##..", "##.."}},
      {"a comb's teeth join through its back, and runs reach back left",
       {"o.o.o.o", "o.o.o.o", "ooooooo", "o.o.o.o"}, 7, 4, 6, 0, Filled, true, {"*.*.*.*", "*.*.*.*", "*******", "*.*.*.*"}},
      {"a spiral, reached along its whole corridor",
       {"......#", "#####.#", "#...#.#", "#.#.#.#", "#.###.#", "#.....#", "#######"}, 7, 7, 0, 0, Filled, true,
       {"******#", "#####*#", "#***#*#", "#*#*#*#", "#*###*#", "#*****#", "#######"}},
      {"the colour it already has: nothing", {"..#", "..#"}, 3, 2, 0, 0, 0, false, {"..#", "..#"}},
      {"a point outside the picture: nothing", {"...", "..."}, 2, 2, 2, 0, Filled, false, {"...", "..."}},
      {"a point before the picture: nothing", {"...", "..."}, 2, 2, 0, -1, Filled, false, {"...", "..."}},
      {"the plane beyond the picture's width and height stays", {"....", "....", "...."}, 3, 2, 1, 1, Filled, true,
       {"***.", "***.", "...."}},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane plane{0};
    PutMap(plane, c.before);
    EXPECT_EQ(FloodFill(plane.data(), c.width, c.height, c.x, c.y, c.colour), c.changed);
    EXPECT_TRUE(PlaneIs(plane, c.after));
  }
}

TEST(FloodFill, AWholePlaneOfOneColour) {
  GuardedPlane plane{4};
  EXPECT_TRUE(FloodFill(plane.data(), 320, 200, 160, 100, 5));
  EXPECT_EQ(plane.bytes, GuardedPlane{5}.bytes);
  // A picture larger than the plane is taken as the plane.
  EXPECT_TRUE(FloodFill(plane.data(), 1000, 1000, 319, 199, 6));
  EXPECT_EQ(plane.bytes, GuardedPlane{6}.bytes);
}

TEST(FloodFill, TheMostRunsAPlaneCanHold) {
  // Teeth in every other column, joined by the top row: 160 runs in each of
  // 199 rows, all of one area. Pixel (x, y) is filled where x is even or y
  // is 0, and only there.
  GuardedPlane comb{1};
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (x % 2 == 0 || y == 0) comb.data()[y * ScreenWidth + x] = 0;
  EXPECT_TRUE(FloodFill(comb.data(), 320, 200, 318, 199, Filled));
  ASSERT_TRUE(comb.GuardsIntact());
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) wrong += comb.at(x, y) != ((x % 2 == 0 || y == 0) ? Filled : 1);
  EXPECT_EQ(wrong, 0);

  // A checkerboard: no two pixels of a colour touch, so the fill takes one.
  GuardedPlane board{0};
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) board.data()[y * ScreenWidth + x] = static_cast<uint8_t>((x + y) % 2);
  EXPECT_TRUE(FloodFill(board.data(), 320, 200, 5, 5, Filled));
  int filled = 0;
  for (int i = 0; i < PlaneSize; ++i) filled += board.data()[i] == Filled;
  EXPECT_EQ(filled, 1);
  EXPECT_EQ(board.at(5, 5), Filled);
  EXPECT_TRUE(board.GuardsIntact());
}

}  // namespace
