// The flood fill: which pixels join the area (sideways and up and down,
// never across a corner), the picture's edges, and the largest numbers of
// runs a 320 by 200 plane can hold; the areas of the other fills (across
// corners, every pixel of a colour), painted through the marks' pattern,
// and the ramps along the palette.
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

// The area's mask as a map of its corner: '#' in the area, '.' not.
Map MaskOf(const std::vector<uint8_t>& mask, size_t width, size_t height) {
  Map rows;
  for (size_t y = 0; y < height; ++y) {
    std::string row;
    for (size_t x = 0; x < width; ++x) row += mask[y * ScreenWidth + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

struct AreaCase {
  const char* what;
  Map before;
  int width, height;
  int x, y;
  bool corners;
  bool found;
  Map area;
  AreaBounds bounds;
};

TEST(FindArea, JoinsSidewaysAndUpAndDownOrAcrossCornersToo) {
  const Map diagonal = {"#...#", ".#.#.", "..#..", "...#.", "....#"};
  const Map rings = {"......", ".####.", ".#..#.", ".#..##", ".####.", "......"};
  const AreaCase cases[] = {
      {"a diagonal line: a pixel alone without corners", diagonal, 5, 5, 2, 2, false, true,
       {".....", ".....", "..#..", ".....", "....."}, {2, 2, 2, 2}},
      {"a diagonal line: the whole V with them", diagonal, 5, 5, 2, 2, true, true,
       {"#...#", ".#.#.", "..#..", "...#.", "....#"}, {0, 0, 4, 4}},
      {"the ground between the strokes joins across corners", diagonal, 5, 5, 1, 0, true, true,
       {".###.", "#.#.#", "##.##", "###.#", "####."}, {0, 0, 4, 4}},
      {"without them it stays in its pocket", diagonal, 5, 5, 2, 0, false, true,
       {".###.", "..#..", ".....", ".....", "....."}, {1, 0, 3, 1}},
      {"a run found again from below is taken once", rings, 6, 6, 2, 2, true, true,
       {"......", "......", "..##..", "..##..", "......", "......"}, {2, 2, 3, 3}},
      {"the plane beyond the picture is not reached", {"......", "......"}, 3, 1, 0, 0, true, true,
       {"###...", "......"}, {0, 0, 2, 0}},
      {"a point outside the picture: no area", {"..", ".."}, 2, 2, 2, 0, true, false, {"..", ".."}, {0, 0, -1, -1}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane plane{0};
    PutMap(plane, c.before);
    std::vector<uint8_t> mask(PlaneSize, 7);
    AreaBounds bounds{};
    EXPECT_EQ(FindArea(plane.data(), c.width, c.height, c.x, c.y, c.corners, mask.data(), bounds), c.found);
    EXPECT_EQ(MaskOf(mask, c.area[0].size(), c.area.size()), c.area);
    EXPECT_EQ(bounds.x0, c.bounds.x0);
    EXPECT_EQ(bounds.y0, c.bounds.y0);
    EXPECT_EQ(bounds.x1, c.bounds.x1);
    EXPECT_EQ(bounds.y1, c.bounds.y1);
    // Nothing outside the map is in the area, and the plane is only read.
    int outside = 0;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (static_cast<size_t>(y) >= c.area.size() || static_cast<size_t>(x) >= c.area[0].size())
          outside += mask[static_cast<size_t>(y * ScreenWidth + x)] != 0;
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(PlaneIs(plane, c.before));
  }
}

TEST(FindArea, TheMostRunsAPlaneCanHoldAcrossCorners) {
  // A checkerboard joins whole across corners: every pixel of colour 0.
  GuardedPlane board{0};
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) board.data()[y * ScreenWidth + x] = static_cast<uint8_t>((x + y) % 2);
  std::vector<uint8_t> mask(PlaneSize, 0);
  AreaBounds bounds{};
  ASSERT_TRUE(FindArea(board.data(), 320, 200, 4, 6, true, mask.data(), bounds));
  int wrong = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) wrong += mask[static_cast<size_t>(y * ScreenWidth + x)] != ((x + y) % 2 == 0);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(bounds.x0, 0);
  EXPECT_EQ(bounds.y0, 0);
  EXPECT_EQ(bounds.x1, 319);
  EXPECT_EQ(bounds.y1, 199);
  EXPECT_TRUE(board.GuardsIntact());
}

TEST(FindColour, TakesEveryPixelOfTheColourInTheRectangle) {
  const Map before = {"#..#.", ".##..", "....#", "#...."};
  struct Case {
    const char* what;
    int x0, y0, x1, y1;
    uint8_t colour;
    bool found;
    Map area;
  };
  const Case cases[] = {
      {"the whole corner", 0, 0, 4, 3, 1, true, {"#..#.", ".##..", "....#", "#...."}},
      {"a rectangle of it, corners given in any order", 3, 2, 1, 0, 1, true, {"...#.", ".##..", ".....", "....."}},
      {"no pixel of the colour: nothing", 0, 0, 4, 3, 2, false, {".....", ".....", ".....", "....."}},
      {"a rectangle past the plane is kept to it", -5, -5, 2, 1, 1, true, {"#....", ".##..", ".....", "....."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane plane{0};
    PutMap(plane, before);
    std::vector<uint8_t> mask(PlaneSize, 7);
    AreaBounds bounds{};
    EXPECT_EQ(FindColour(plane.data(), c.x0, c.y0, c.x1, c.y1, c.colour, mask.data(), bounds), c.found);
    EXPECT_EQ(MaskOf(mask, 5, 4), c.area);
    int beyond = 0;
    for (int i = 0; i < PlaneSize; ++i) beyond += (i % ScreenWidth >= 5 || i / ScreenWidth >= 4) && mask[i] != 0;
    EXPECT_EQ(beyond, 0);
  }
}

TEST(PaintArea, PaintsTheAreaThroughThePattern) {
  // An area of 8 by 5 at (1, 1) in a plane of 0, with a hole at (4, 2).
  struct Case {
    uint8_t level;
    Map after;
  };
  const Case cases[] = {
      {0, {"..........", ".********.", ".***.****.", ".********.", ".********.", ".********.", ".........."}},
      // 2/8: the cells of ranks 0 to 3, (0, 0), (2, 0), (0, 2), (2, 2) of
      // each 4 by 4 from the plane's corner.
      {2, {"..........", "..........", "..*...*.*.", "..........", "..*.*.*.*.", "..........", ".........."}},
      // 4/8: every other cell on the even rows, the odd cells of the odd.
      {4, {"..........", ".*.*.*.*..", "..*...*.*.", ".*.*.*.*..", "..*.*.*.*.", ".*.*.*.*..", ".........."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    GuardedPlane plane{0};
    std::vector<uint8_t> mask(PlaneSize, 0);
    for (int y = 1; y <= 5; ++y)
      for (int x = 1; x <= 8; ++x)
        if (x != 4 || y != 2) mask[static_cast<size_t>(y * ScreenWidth + x)] = 1;
    // The bounds reach past the area: only the mask decides.
    PaintArea(plane.data(), mask.data(), AreaBounds{0, 0, 9, 6}, Filled, c.level);
    EXPECT_TRUE(PlaneIs(plane, c.after));
  }
}

// One row of a ramp's result: the indices from column 0 to `columns` - 1.
std::vector<int> RowOf(GuardedPlane& plane, int y, int columns) {
  std::vector<int> row;
  for (int x = 0; x < columns; ++x) row.push_back(plane.at(x, y));
  return row;
}

TEST(RampArea, GoesAlongThePaletteDitheredBetweenNeighbours) {
  struct Case {
    const char* what;
    RampShape shape;
    int sx, sy, ex, ey;
    uint8_t from, to;
    std::vector<std::vector<int>> rows;  // rows 0 to 3, columns 0 to 19
  };
  const Case cases[] = {
      {"linear from 10 at column 0 to 14 at column 16: a quarter step a column", RampShape::Linear, 0, 0, 16, 0, 10,
       14,
       {{10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14},
        {10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 14},
        {10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 14, 14},
        {10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 14}}},
      {"downwards along the indices, from 14 to 10", RampShape::Linear, 0, 0, 16, 0, 14, 10,
       {{14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 10, 10},
        {14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 10},
        {14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 10, 10},
        {14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 10}}},
      {"linear from right to left: before the start the start's colour", RampShape::Linear, 18, 0, 2, 0, 10, 14,
       {{14, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10},
        {14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10},
        {14, 14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10},
        {14, 14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10}}},
      {"a line downwards: a sixteenth of a step a row, the same in every column of a cell", RampShape::Linear, 5, 0, 5, 32, 0, 2,
       {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}},
      {"radial around (0, 0) out to (4, 0): a step a pixel of distance", RampShape::Radial, 0, 0, 4, 0, 0, 4,
       {{0, 1, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {1, 2, 2, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {2, 2, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4},
        {3, 3, 3, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4}}},
      {"the two points the same: the start's colour", RampShape::Radial, 3, 1, 3, 1, 40, 60,
       {{40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40},
        {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40},
        {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40},
        {40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane plane{99};
    std::vector<uint8_t> mask(PlaneSize, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 20; ++x) mask[static_cast<size_t>(y * ScreenWidth + x)] = 1;
    RampArea(plane.data(), mask.data(), AreaBounds{0, 0, 19, 3}, c.shape, c.sx, c.sy, c.ex, c.ey, c.from, c.to);
    for (int y = 0; y < 4; ++y) EXPECT_EQ(RowOf(plane, y, 20), c.rows[static_cast<size_t>(y)]) << "row " << y;
    EXPECT_EQ(plane.at(20, 0), 99);
    EXPECT_EQ(plane.at(0, 4), 99);
    EXPECT_TRUE(plane.GuardsIntact());
  }
}

TEST(RampArea, OnlyTheMaskTakesItAndFarPointsAreSafe) {
  GuardedPlane plane{99};
  std::vector<uint8_t> mask(PlaneSize, 0);
  mask[1] = mask[3] = 1;
  RampArea(plane.data(), mask.data(), AreaBounds{0, 0, 4, 0}, RampShape::Linear, 0, 0, 4, 0, 0, 4);
  EXPECT_EQ(RowOf(plane, 0, 5), (std::vector<int>{99, 1, 99, 3, 99}));
  // Points far off the plane: every pixel near the start's end.
  std::vector<uint8_t> all(PlaneSize, 1);
  for (RampShape shape : {RampShape::Linear, RampShape::Radial}) {
    RampArea(plane.data(), all.data(), AreaBounds{0, 0, 319, 199}, shape, -100000, -100000, 100000, 100000, 0,
             255);
    RampArea(plane.data(), all.data(), AreaBounds{-50, -50, 900, 900}, shape, 2000000000, 5, -2000000000, 5, 255,
             0);
  }
  EXPECT_TRUE(plane.GuardsIntact());
}

}  // namespace
