// The shapes painted with a brush: the pixels of each kind at several
// thicknesses, written out as maps; their cut at the picture's edges and at
// the plane's; the view's zoomed blocks; the points of a line; polygons,
// filled polygons and curves.
#include "picture/shapes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "display/shared.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

constexpr uint8_t Ink = 7;
constexpr uint8_t Ground = 3;

// The top-left corner of a plane: '#' is Ink, '.' Ground. Every pixel of the
// plane outside the map is Ground too.
using Map = std::vector<std::string>;

std::string Shown(const GuardedPlane& plane, int width, int height) {
  std::ostringstream out;
  for (int y = 0; y < height; ++y) {
    out << "\n  \"";
    for (int x = 0; x < width; ++x) {
      const uint8_t v = plane.data()[y * ScreenWidth + x];
      out << (v == Ink ? '#' : v == Ground ? '.' : '?');
    }
    out << "\",";
  }
  return out.str();
}

::testing::AssertionResult PlaneIs(const GuardedPlane& plane, const Map& map) {
  if (!plane.GuardsIntact()) return ::testing::AssertionFailure() << "a guard byte was written";
  const int height = static_cast<int>(map.size());
  const int width = height > 0 ? static_cast<int>(map[0].size()) : 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inMap = y < height && x < width;
      const uint8_t want = inMap && map[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#' ? Ink : Ground;
      if (plane.data()[y * ScreenWidth + x] != want)
        return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs; the corner is"
                                             << Shown(plane, width > 0 ? width : 12, height > 0 ? height : 8);
    }
  return ::testing::AssertionSuccess();
}

enum class Kind { Line, Box, FilledBox, Oval, FilledOval };

void Draw(Kind kind, const ShapeTarget& t, int x0, int y0, int x1, int y1, int size) {
  const Brush b = SquareBrush(size);
  switch (kind) {
    case Kind::Line: ShapeLine(t, x0, y0, x1, y1, b, Ink); break;
    case Kind::Box: ShapeBox(t, x0, y0, x1, y1, b, Ink); break;
    case Kind::FilledBox: ShapeFilledBox(t, x0, y0, x1, y1, b, Ink); break;
    case Kind::Oval: ShapeOval(t, x0, y0, x1, y1, b, Ink); break;
    case Kind::FilledOval: ShapeFilledOval(t, x0, y0, x1, y1, b, Ink); break;
  }
}

class ShapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShared();
    PicWidth = 40;
    PicHeight = 30;
  }
  GuardedPlane plane{Ground};
};

struct ShapeCase {
  const char* what;
  Kind kind;
  int x0, y0, x1, y1, size;
  Map map;
};

TEST_F(ShapeTest, EachKindAndThicknessPaintsItsPixels) {
  const ShapeCase cases[] = {
      {"a line, one step down every few columns", Kind::Line, 0, 0, 9, 3, 1,
       {"##.........", "..###......", ".....###...", "........##.", "..........."}},
      {"the same line drawn the other way", Kind::Line, 9, 3, 0, 0, 1,
       {"##.........", "..###......", ".....###...", "........##.", "..........."}},
      {"a line mirrored", Kind::Line, 9, 0, 0, 3, 1,
       {"........##.", ".....###...", "..###......", "##.........", "..........."}},
      {"a steep line", Kind::Line, 1, 0, 3, 5, 1,
       {".#...", ".#...", "..#..", "..#..", "...#.", "...#.", "....."}},
      {"a line of thickness 2: a 2 by 2 square reaching one pixel before each point", Kind::Line, 1, 1, 6, 4, 2,
       {"##......", "####....", ".#####..", "...####.", ".....##.", "........"}},
      {"a line of thickness 3 along a row", Kind::Line, 2, 2, 6, 2, 3,
       {".........", ".#######.", ".#######.", ".#######.", "........."}},
      {"a line of one point", Kind::Line, 3, 3, 3, 3, 1, {".....", ".....", ".....", "...#.", "....."}},
      // Where the error term ties (the ideal line passes midway between two
      // pixels), both axes step at once at the first of them.
      {"a steep line through a tie", Kind::Line, 0, 0, 1, 2, 1, {"#..", ".#.", ".#.", "..."}},
      {"the same line from its other end", Kind::Line, 1, 2, 0, 0, 1, {"#..", "#..", ".#.", "..."}},
      {"a flat line through a tie", Kind::Line, 0, 0, 2, 1, 1, {"#...", ".##.", "...."}},
      {"the flat line from its other end", Kind::Line, 2, 1, 0, 0, 1, {"##..", "..#.", "...."}},
      {"a long steep line through ties", Kind::Line, 0, 0, 2, 4, 1, {"#...", ".#..", ".#..", "..#.", "..#.", "...."}},
      {"a box", Kind::Box, 1, 1, 6, 4, 1, {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}},
      {"a box from its other corners", Kind::Box, 6, 1, 1, 4, 1,
       {"........", ".######.", ".#....#.", ".#....#.", ".######.", "........"}},
      {"a box of thickness 3", Kind::Box, 2, 2, 8, 6, 3,
       {"...........", ".#########.", ".#########.", ".#########.", ".###...###.", ".#########.", ".#########.",
        ".#########.", "..........."}},
      {"a box of thickness 2: its sides reach one pixel before the corners", Kind::Box, 2, 2, 8, 7, 2,
       {"..........", ".########.", ".########.", ".##....##.", ".##....##.", ".##....##.", ".########.",
        ".########.", ".........."}},
      {"a filled box", Kind::FilledBox, 1, 1, 6, 4, 1,
       {"........", ".######.", ".######.", ".######.", ".######.", "........"}},
      {"a filled box of thickness 2", Kind::FilledBox, 1, 1, 6, 4, 2,
       {"#######.", "#######.", "#######.", "#######.", "#######.", "........"}},
      {"a round oval of 11 by 11", Kind::Oval, 0, 0, 10, 10, 1,
       {"...#####....", "..#.....#...", ".#.......#..", "#.........#.", "#.........#.", "#.........#.",
        "#.........#.", "#.........#.", ".#.......#..", "..#.....#...", "...#####....", "............"}},
      {"a round oval of 10 by 10, its centre between pixels", Kind::Oval, 0, 0, 9, 9, 1,
       {"...####....", "..#....#...", ".#......#..", "#........#.", "#........#.", "#........#.", "#........#.",
        ".#......#..", "..#....#...", "...####....", "..........."}},
      {"a wide oval", Kind::Oval, 0, 0, 12, 6, 1,
       {"...#######....", ".##.......##..", "#...........#.", "#...........#.", "#...........#.",
        ".##.......##..", "...#######....", ".............."}},
      {"a flat oval reaches its sides on its middle rows", Kind::Oval, 0, 0, 20, 3, 1,
       {"...###############....", "###...............###.", "###...............###.",
        "...###############....", "......................"}},
      {"an oval of 3 by 3", Kind::Oval, 0, 0, 2, 2, 1, {".#..", "#.#.", ".#..", "...."}},
      {"an oval of 4 by 4", Kind::Oval, 0, 0, 3, 3, 1, {".##..", "#..#.", "#..#.", ".##..", "....."}},
      {"an oval of 2 by 2", Kind::Oval, 0, 0, 1, 1, 1, {"##.", "##.", "..."}},
      {"an oval one column wide", Kind::Oval, 1, 1, 1, 5, 1, {"...", ".#.", ".#.", ".#.", ".#.", ".#.", "..."}},
      {"an oval one row tall", Kind::Oval, 1, 1, 5, 1, 1, {".......", ".#####.", "......."}},
      {"an oval of thickness 3", Kind::Oval, 2, 2, 12, 8, 3,
       {"...............", "....#######....", "..###########..", ".#############.", ".#####...#####.",
        ".###.......###.", ".#####...#####.", ".#############.", "..###########..", "....#######....",
        "..............."}},
      {"a filled oval", Kind::FilledOval, 0, 0, 9, 6, 1,
       {"...####....", ".########..", "##########.", "##########.", "##########.", ".########..", "...####....",
        "..........."}},
      {"a filled oval of thickness 2", Kind::FilledOval, 1, 1, 8, 6, 2,
       {"..#####...", ".#######..", "#########.", "#########.", "#########.", ".#######..", "..#####...",
        ".........."}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(plane.data(), Ground, PlaneSize);
    Draw(c.kind, PictureTarget(plane.data()), c.x0, c.y0, c.x1, c.y1, c.size);
    EXPECT_TRUE(PlaneIs(plane, c.map));
  }
}

TEST_F(ShapeTest, OvalsOfSeveralBoxesPaintTheirExactOutlines) {
  // Worked out step by step in half pixels from the centre: a point (u, v)
  // lies outside when b^2 u^2 + a^2 v^2 > a^2 b^2 (a, b the box's width and
  // height less one); from the top, u steps while b^2 u < a^2 v, v following
  // the midpoint (u, v - 1), then v steps, u following the midpoint
  // (u + 1, v); a midpoint on the curve itself is inside.
  PicWidth = 60;
  PicHeight = 40;
  const ShapeCase cases[] = {
      {"a circle of 8 by 8", Kind::Oval, 0, 0, 7, 7, 1,
       {"..####...", ".#....#..", "#......#.", "#......#.", "#......#.", "#......#.", ".#....#..", "..####...",
        "........."}},
      {"a circle of 22 by 22", Kind::Oval, 0, 0, 21, 21, 1,
       {"........######.........", "......##......##.......", "....##..........##.....",
        "...#..............#....", "..#................#...", "..#................#...",
        ".#..................#..", ".#..................#..", "#....................#.",
        "#....................#.", "#....................#.", "#....................#.",
        "#....................#.", "#....................#.", ".#..................#..",
        ".#..................#..", "..#................#...", "..#................#...",
        "...#..............#....", "....##..........##.....", "......##......##.......",
        "........######.........", "......................."}},
      {"a narrow oval of 3 by 9", Kind::Oval, 0, 0, 2, 8, 1,
       {".#..", "#.#.", "#.#.", "#.#.", "#.#.", "#.#.", "#.#.", "#.#.", ".#..", "...."}},
      {"a wide oval of 44 by 22", Kind::Oval, 0, 0, 43, 21, 1,
       {"...............##############................", "...........####..............####............",
        "........###......................###.........", "......##............................##.......",
        "....##................................##.....", "...#....................................#....",
        "..#......................................#...", ".#........................................#..",
        ".#........................................#..", "#..........................................#.",
        "#..........................................#.", "#..........................................#.",
        "#..........................................#.", ".#........................................#..",
        ".#........................................#..", "..#......................................#...",
        "...#....................................#....", "....##................................##.....",
        "......##............................##.......", "........###......................###.........",
        "...........####..............####............", "...............##############................",
        "............................................."}},
      // Corners 8, 22, (3, 9) and (44, 22) apart: the walk comes to the
      // 45-degree point exactly (b^2 u = a^2 v) and turns there, v stepping
      // next; the 4 by 10 one at its very first point.
      {"a circle of 9 by 9, turning at its 45-degree point", Kind::Oval, 0, 0, 8, 8, 1,
       {"...###....", ".##...##..", ".#.....#..", "#.......#.", "#.......#.", "#.......#.", ".#.....#..",
        ".##...##..", "...###....", ".........."}},
      {"a circle of 23 by 23, turning at its 45-degree point", Kind::Oval, 0, 0, 22, 22, 1,
       {"........#######.........", "......##.......##.......", ".....#...........#......",
        "...##.............##....", "...#...............#....", "..#.................#...",
        ".#...................#..", ".#...................#..", "#.....................#.",
        "#.....................#.", "#.....................#.", "#.....................#.",
        "#.....................#.", "#.....................#.", "#.....................#.",
        ".#...................#..", ".#...................#..", "..#.................#...",
        "...#...............#....", "...##.............##....", ".....#...........#......",
        "......##.......##.......", "........#######.........", "........................"}},
      {"a narrow oval of 4 by 10, turning at its top", Kind::Oval, 0, 0, 3, 9, 1,
       {".##..", ".##..", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", "#..#.", ".##..", ".##..", "....."}},
      {"a wide oval of 45 by 23, turning at its 45-degree point", Kind::Oval, 0, 0, 44, 22, 1,
       {"................#############.................", "...........#####.............#####............",
        ".........##.......................##..........", "......###...........................###.......",
        ".....#.................................#......", "...##...................................##....",
        "..#.......................................#...", "..#.......................................#...",
        ".#.........................................#..", "#...........................................#.",
        "#...........................................#.", "#...........................................#.",
        "#...........................................#.", "#...........................................#.",
        ".#.........................................#..", "..#.......................................#...",
        "..#.......................................#...", "...##...................................##....",
        ".....#.................................#......", "......###...........................###.......",
        ".........##.......................##..........", "...........#####.............#####............",
        "................#############.................", ".............................................."}},
      // A midpoint that lies on the ellipse itself (3^2 + 4^2 = 5^2) counts
      // as inside: the top row keeps its four pixels.
      {"a circle of 6 by 6, a midpoint on the curve", Kind::Oval, 0, 0, 5, 5, 1,
       {".####..", "#....#.", "#....#.", "#....#.", "#....#.", ".####..", "......."}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(plane.data(), Ground, PlaneSize);
    Draw(c.kind, PictureTarget(plane.data()), c.x0, c.y0, c.x1, c.y1, c.size);
    EXPECT_TRUE(PlaneIs(plane, c.map));
  }
}

TEST_F(ShapeTest, AFilledShapeIsItsOutlineAndAllInsideIt) {
  // Every row of the filled kind runs from the outline's first pixel to its
  // last, for shapes of several sizes and thicknesses.
  struct Pair {
    Kind outline, filled;
  };
  const Pair pairs[] = {{Kind::Box, Kind::FilledBox}, {Kind::Oval, Kind::FilledOval}};
  for (const Pair& p : pairs)
    for (int size : {1, 2, 5})
      for (int w : {0, 1, 6, 13, 30})
        for (int h : {0, 3, 8, 17}) {
          SCOPED_TRACE("size " + std::to_string(size) + ", " + std::to_string(w) + " by " + std::to_string(h));
          GuardedPlane outline{Ground}, filled{Ground};
          Draw(p.outline, PictureTarget(outline.data()), 4, 4, 4 + w, 4 + h, size);
          Draw(p.filled, PictureTarget(filled.data()), 4, 4, 4 + w, 4 + h, size);
          for (int y = 0; y < 30; ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < 40; ++x)
              if (outline.at(x, y) == Ink) {
                if (first < 0) first = x;
                last = x;
              }
            for (int x = 0; x < 40; ++x)
              ASSERT_EQ(filled.at(x, y), first >= 0 && x >= first && x <= last ? Ink : Ground)
                  << "(" << x << ", " << y << ")";
          }
        }
}

TEST_F(ShapeTest, OvalsTouchTheFourSidesOfTheirBoxAndAreSymmetric) {
  for (int w = 0; w <= 24; ++w)
    for (int h = 0; h <= 18; ++h) {
      SCOPED_TRACE(std::to_string(w + 1) + " by " + std::to_string(h + 1));
      std::memset(plane.data(), Ground, PlaneSize);
      ShapeOval(PictureTarget(plane.data()), 2, 3, 2 + w, 3 + h, SquareBrush(1), Ink);
      int left = 99, right = -1, top = 99, bottom = -1;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
          if (plane.at(x, y) == Ink) {
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            ASSERT_EQ(plane.at(2 + w - (x - 2), y), Ink) << "not mirrored left to right at " << x << ", " << y;
            ASSERT_EQ(plane.at(x, 3 + h - (y - 3)), Ink) << "not mirrored top to bottom at " << x << ", " << y;
          }
      EXPECT_EQ(left, 2);
      EXPECT_EQ(right, 2 + w);
      EXPECT_EQ(top, 3);
      EXPECT_EQ(bottom, 3 + h);
      // Each row of the outline joins the next: no gap on the way round.
      for (int y = top; y < bottom; ++y) {
        int a1 = 99, a2 = -1, b1 = 99, b2 = -1;
        for (int x = 0; x < 40; ++x) {
          if (plane.at(x, y) == Ink) a1 = std::min(a1, x), a2 = std::max(a2, x);
          if (plane.at(x, y + 1) == Ink) b1 = std::min(b1, x), b2 = std::max(b2, x);
        }
        EXPECT_LE(std::abs(a1 - b1), std::max(1, std::max(a2 - a1, b2 - b1))) << "row " << y;
      }
    }
}

TEST_F(ShapeTest, ShapesAreCutAtThePicturesEdgesAndNothingBeyondIt) {
  // A 5 by 4 picture: the plane's other pixels are not the picture's and
  // stay as they are.
  PicWidth = 5;
  PicHeight = 4;
  const ShapeCase cases[] = {
      {"a box reaching past every edge", Kind::Box, -1, 1, 7, 6, 1, {"......", "#####.", ".....", "....."}},
      {"a line across the right edge", Kind::Line, 2, 0, 12, 0, 3, {".####.", ".####.", "......", "......"}},
      {"a filled oval far larger than the picture", Kind::FilledOval, -100, -100, 100, 100, 1,
       {"#####.", "#####.", "#####.", "#####.", "......"}},
      {"a filled box wholly outside", Kind::FilledBox, 6, 0, 9, 3, 1, {"......"}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(plane.data(), Ground, PlaneSize);
    Draw(c.kind, PictureTarget(plane.data()), c.x0, c.y0, c.x1, c.y1, c.size);
    EXPECT_TRUE(PlaneIs(plane, c.map));
  }
}

TEST_F(ShapeTest, CornersFarOffThePlaneEndQuicklyAndWriteNothingOutsideIt) {
  PicWidth = 320;
  PicHeight = 200;
  const int far = 2000000000;
  for (Kind kind : {Kind::Line, Kind::Box, Kind::FilledBox, Kind::Oval, Kind::FilledOval}) {
    std::memset(plane.data(), Ground, PlaneSize);
    Draw(kind, PictureTarget(plane.data()), -far, -far, far, far, 127);
    EXPECT_TRUE(plane.GuardsIntact());
  }
  // The line from far top-left to far bottom-right crosses the whole plane.
  std::memset(plane.data(), Ground, PlaneSize);
  ShapeLine(PictureTarget(plane.data()), -far, -far, far, far, SquareBrush(1), Ink);
  EXPECT_EQ(plane.at(0, 0), Ink);
  EXPECT_EQ(plane.at(199, 199), Ink);
  EXPECT_EQ(plane.at(200, 199), Ground);
}

TEST_F(ShapeTest, AViewTargetPaintsZoomedBlocksWithinItsClip) {
  // Picture pixel (x, y) as the block of 2 by 2 at (3 + 2x, 5 + 2y), the
  // view cut at column 10 and row 12 (both not included) and starting at
  // column 4: pixel 0's block shows only its right column.
  PicWidth = 40;
  PicHeight = 30;
  const ShapeTarget view{plane.data(), PicWidth, PicHeight, 3, 5, 2, 4, 6, 10, 12};
  ShapeLine(view, 0, 0, 5, 0, SquareBrush(1), Ink);
  ShapeLine(view, 0, 3, 0, 9, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"...........", "...........", "...........", "...........", "...........",
                              "...........", "....######.", "...........", "...........", "...........",
                              "...........", "....#......", "...........", "..........."}));
}

TEST_F(ShapeTest, ATargetCutsAtThePlaneWhateverItsClipSays) {
  PicWidth = 320;
  PicHeight = 200;
  const ShapeTarget loose{plane.data(), 320, 200, -50, -50, 8, -1000, -1000, 5000, 5000};
  ShapeFilledBox(loose, -10, -10, 300, 300, SquareBrush(1), Ink);
  EXPECT_TRUE(plane.GuardsIntact());
  EXPECT_EQ(plane.at(0, 0), Ink);
  EXPECT_EQ(plane.at(319, 199), Ink);
  const ShapeTarget none{plane.data(), 320, 200, 0, 0, 0, 0, 0, 320, 200};
  std::memset(plane.data(), Ground, PlaneSize);
  ShapeFilledBox(none, 0, 0, 10, 10, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"."})) << "a zoom of 0 shows nothing";
}

TEST(LineWalk, GivesEveryPointFromTheFirstToTheLast) {
  struct Case {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> points;
  };
  const Case cases[] = {
      {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {3, 1, 0, 0, {{3, 1}, {2, 1}, {1, 0}, {0, 0}}},
      {5, 5, 5, 5, {{5, 5}}},
      // Ties of the error term: both axes step at the first point of the two.
      {0, 0, 1, 2, {{0, 0}, {1, 1}, {1, 2}}},
      {1, 2, 0, 0, {{1, 2}, {0, 1}, {0, 0}}},
      {0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
      {2, 1, 0, 0, {{2, 1}, {1, 0}, {0, 0}}},
      {2, 0, 2, -3, {{2, 0}, {2, -1}, {2, -2}, {2, -3}}},
      {0, 0, -2, 2, {{0, 0}, {-1, 1}, {-2, 2}}},
  };
  for (const Case& c : cases) {
    LineWalk walk;
    StartLine(walk, c.x0, c.y0, c.x1, c.y1);
    std::vector<std::pair<int, int>> got = {{walk.x, walk.y}};
    while (NextPoint(walk)) got.emplace_back(walk.x, walk.y);
    EXPECT_EQ(got, c.points) << c.x0 << "," << c.y0 << " to " << c.x1 << "," << c.y1;
    EXPECT_FALSE(NextPoint(walk));
  }
}

TEST_F(ShapeTest, TheRollersBrushesAreAColumnAndARow) {
  Stamp(PictureTarget(plane.data()), 2, 3, ColumnBrush(5), Ink);
  Stamp(PictureTarget(plane.data()), 7, 2, RowBrush(4), Ink);
  // The column from row 3 - 2 to 3 + 2; the row from column 7 - 2 to 7 + 1.
  EXPECT_TRUE(PlaneIs(plane, {"..........", "..#.......", "..#..####.", "..#.......", "..#.......", "..#.......",
                              ".........."}));
}

struct PolygonCase {
  const char* what;
  bool filled;
  std::vector<ShapePoint> corners;
  int size;
  Map map;
};

TEST_F(ShapeTest, PolygonsPaintTheirOutlineAndFilledOnesTheirInside) {
  // The outline is the line from each corner to the next and from the last
  // back to the first. Inside, by the non-zero winding rule, are the pixels
  // whose centres lie between an edge's crossing of their row and the next
  // one's while the edges crossed so far do not cancel out.
  const PolygonCase cases[] = {
      {"a triangle", false, {{1, 1}, {9, 1}, {5, 7}}, 1,
       {"...........", ".#########.", "..#.....#..", "..#.....#..", "...#...#...", "....#.#....", "....#.#....",
        ".....#.....", "..........."}},
      {"a filled triangle", true, {{1, 1}, {9, 1}, {5, 7}}, 1,
       {"...........", ".#########.", "..#######..", "..#######..", "...#####...", "....###....", "....###....",
        ".....#.....", "..........."}},
      {"the same triangle from another corner, the other way round", true, {{5, 7}, {9, 1}, {1, 1}}, 1,
       {"...........", ".#########.", "..#######..", "..#######..", "...#####...", "....###....", "....###....",
        ".....#.....", "..........."}},
      {"a concave arrow", false, {{0, 2}, {5, 2}, {5, 0}, {9, 4}, {5, 8}, {5, 6}, {0, 6}}, 1,
       {".....#.....", ".....##....", "######.#...", "#.......#..", "#........#.", "#.......#..", "######.#...",
        ".....##....", ".....#.....", "..........."}},
      {"a filled concave arrow: nothing beside its neck", true,
       {{0, 2}, {5, 2}, {5, 0}, {9, 4}, {5, 8}, {5, 6}, {0, 6}}, 1,
       {".....#.....", ".....##....", "########...", "#########..", "##########.", "#########..", "########...",
        ".....##....", ".....#.....", "..........."}},
      {"a bow tie crossing itself", false, {{0, 0}, {8, 6}, {8, 0}, {0, 6}}, 1,
       {"#.......#.", "##.....##.", "#.##.##.#.", "#...#...#.", "#..#.#..#.", "###...###.", "#.......#.",
        ".........."}},
      {"a filled bow tie: both its halves", true, {{0, 0}, {8, 6}, {8, 0}, {0, 6}}, 1,
       {"#.......#.", "##.....##.", "####.####.", "#########.", "####.####.", "###...###.", "#.......#.",
        ".........."}},
      // The path goes round the square from (3, 3) to (6, 6) twice, the same
      // way: non-zero fills it, where the even-odd rule would leave it empty.
      {"a path going twice round its middle fills the middle too", true,
       {{0, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 9}, {0, 9}}, 1,
       {"#######....", "#######....", "#######....", "##########.", "##########.", "##########.", "##########.",
        "##########.", "##########.", "##########.", "..........."}},
      {"its outline", false, {{0, 0}, {6, 0}, {6, 6}, {3, 6}, {3, 3}, {9, 3}, {9, 9}, {0, 9}}, 1,
       {"#######....", "#.....#....", "#.....#....", "#..#######.", "#..#..#..#.", "#..#..#..#.", "#..####..#.",
        "#........#.", "#........#.", "##########.", "..........."}},
      {"a triangle of thickness 2: a square of 2 at each point", false, {{2, 2}, {6, 2}, {2, 6}}, 2,
       {"........", ".######.", ".######.", ".#####..", ".####...", ".###....", ".##.....", "........"}},
      {"one corner: the brush there", true, {{3, 2}}, 1, {".....", ".....", "...#.", "....."}},
      {"two corners: the line between them", true, {{1, 1}, {5, 1}}, 1, {".......", ".#####.", "......."}},
      {"no corners: nothing", true, {}, 1, {"."}},
  };
  for (const PolygonCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(plane.data(), Ground, PlaneSize);
    const int count = static_cast<int>(c.corners.size());
    if (c.filled)
      ShapeFilledPolygon(PictureTarget(plane.data()), c.corners.data(), count, SquareBrush(c.size), Ink);
    else
      ShapePolygon(PictureTarget(plane.data()), c.corners.data(), count, SquareBrush(c.size), Ink);
    EXPECT_TRUE(PlaneIs(plane, c.map));
  }
}

TEST_F(ShapeTest, APolylineLeavesItsPathOpen) {
  const ShapePoint corners[] = {{1, 1}, {9, 1}, {5, 7}};
  ShapePolyline(PictureTarget(plane.data()), corners, 3, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"...........", ".#########.", "........#..", "........#..", ".......#...",
                              "......#....", "......#....", ".....#.....", "..........."}));
}

TEST_F(ShapeTest, PolygonsAreCutAtThePicturesEdgesAndNothingBeyondIt) {
  PicWidth = 5;
  PicHeight = 4;
  const ShapePoint huge[] = {{-100, -100}, {100, -100}, {100, 100}, {-100, 100}};
  ShapeFilledPolygon(PictureTarget(plane.data()), huge, 4, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"#####.", "#####.", "#####.", "#####.", "......"}));
  // A triangle whose corners lie beyond the right and bottom edges.
  std::memset(plane.data(), Ground, PlaneSize);
  const ShapePoint across[] = {{1, 1}, {9, 1}, {1, 9}};
  ShapeFilledPolygon(PictureTarget(plane.data()), across, 3, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"......", ".####.", ".####.", ".####.", "......"}));
  // Corners far off the plane, a thick brush: nothing outside it.
  PicWidth = 320;
  PicHeight = 200;
  const int far = 2000000000;
  const ShapePoint wild[] = {{-far, -far}, {far, -far / 2}, {far, far}, {0, 50}, {-far, far}};
  std::memset(plane.data(), Ground, PlaneSize);
  ShapeFilledPolygon(PictureTarget(plane.data()), wild, 5, SquareBrush(127), Ink);
  EXPECT_TRUE(plane.GuardsIntact());
  ShapePolygon(PictureTarget(plane.data()), wild, 5, SquareBrush(127), Ink);
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(ShapeTest, APolygonOfMoreThanItsLimitOfCornersTakesTheFirstOnes) {
  // The first corners make a box; those past the limit would cross it.
  std::vector<ShapePoint> corners(PolygonMaxCorners + 2, ShapePoint{6, 5});
  corners[0] = {1, 1};
  corners[1] = {6, 1};
  corners[PolygonMaxCorners - 1] = {1, 5};
  corners[PolygonMaxCorners] = {9, 9};
  corners[PolygonMaxCorners + 1] = {0, 9};
  ShapePolygon(PictureTarget(plane.data()), corners.data(), static_cast<int>(corners.size()), SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"........", ".######.", ".#....#.", ".#....#.", ".#....#.", ".######.", "........"}));
}

struct CurveCase {
  const char* what;
  int x0, y0, cx, cy, x1, y1, size;
  Map map;
};

TEST_F(ShapeTest, CurvesRunFromEndToEndBentTowardsTheirControlPoint) {
  // Point k of 2M (M the longest distance along an axis from an end to the
  // control point) is ((2M - k)^2 P0 + 2k(2M - k) C + k^2 P1) / (2M)^2, to
  // the nearest pixel, a tie going towards the end its half is worked from.
  const CurveCase cases[] = {
      // M = 8: points (0,0) (0,1) (1,2) (2,3) (3,4) (4,4) and their mirror.
      {"an arch", 0, 0, 4, 8, 8, 0, 1,
       {"#.......#.", "#.......#.", ".#.....#..", "..#...#...", "...###....", ".........."}},
      {"the arch from its other end", 8, 0, 4, 8, 0, 0, 1,
       {"#.......#.", "#.......#.", ".#.....#..", "..#...#...", "...###....", ".........."}},
      {"the arch upside down", 0, 4, 4, -4, 8, 4, 1,
       {"...###....", "..#...#...", ".#.....#..", "#.......#.", "#.......#.", ".........."}},
      {"a bend to one side, mirrored about its other diagonal", 0, 0, 8, 0, 8, 8, 1,
       {"####......", "....##....", ".....##...", "......##..", ".......#..", "........#.", "........#.",
        "........#.", "........#.", ".........."}},
      {"a control point on the line: the straight line", 0, 0, 3, 1, 6, 2, 1,
       {"##......", "..###...", ".....##.", "........"}},
      {"the arch of thickness 3", 2, 2, 6, 10, 10, 2, 3,
       {".............", ".###.....###.", ".###.....###.", ".####...####.", ".#####.#####.", "..#########..",
        "...#######...", "....#####....", "............."}},
      {"all three points the same: one dot", 2, 1, 2, 1, 2, 1, 1, {"....", "..#.", "...."}},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(plane.data(), Ground, PlaneSize);
    ShapeCurve(PictureTarget(plane.data()), c.x0, c.y0, c.cx, c.cy, c.x1, c.y1, SquareBrush(c.size), Ink);
    EXPECT_TRUE(PlaneIs(plane, c.map));
  }
}

TEST_F(ShapeTest, CurvesAreCutAtThePicturesEdgesAndNothingBeyondIt) {
  PicWidth = 5;
  PicHeight = 4;
  // The arch with its middle below the picture: only its two legs.
  ShapeCurve(PictureTarget(plane.data()), 0, 0, 4, 8, 8, 0, SquareBrush(1), Ink);
  EXPECT_TRUE(PlaneIs(plane, {"#.....", "#.....", ".#....", "..#...", "......"}));
  PicWidth = 320;
  PicHeight = 200;
  const int far = 2000000000;
  std::memset(plane.data(), Ground, PlaneSize);
  ShapeCurve(PictureTarget(plane.data()), -far, far, far, -far, far, far, SquareBrush(127), Ink);
  EXPECT_TRUE(plane.GuardsIntact());
}

}  // namespace
