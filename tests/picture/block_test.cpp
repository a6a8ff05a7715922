// Blocks of pixels: taken out of a plane, drawn back at a zoom with a
// transparent colour and cut to a rectangle, and turned.
#include "picture/block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Pixels as text, one string per row: "." is colour 0, any other character
// is the colour of its code.
using Map = std::vector<std::string>;

uint8_t Colour(char c) { return c == '.' ? 0 : static_cast<uint8_t>(c); }
char Glyph(uint8_t v) { return v == 0 ? '.' : (v >= 33 && v <= 126) ? static_cast<char>(v) : '?'; }

// The block of a map, row by row.
void PutBlock(GuardedPlane& block, const Map& map) {
  for (size_t y = 0; y < map.size(); ++y)
    for (size_t x = 0; x < map[y].size(); ++x) block.data()[y * map[y].size() + x] = Colour(map[y][x]);
}

Map BlockMap(const GuardedPlane& block, int width, int height) {
  Map map(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) map[y][x] = Glyph(block.data()[y * width + x]);
  return map;
}

// The plane's pixels from (x, y), `width` by `height`, as a map.
Map PlaneMap(GuardedPlane& plane, int x, int y, int width, int height) {
  Map map(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.'));
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) map[r][c] = Glyph(plane.at(x + c, y + r));
  return map;
}

// The number of plane pixels that are not `fill` outside the rectangle
// from (x, y), `width` by `height`.
int ChangedOutside(GuardedPlane& plane, uint8_t fill, int x, int y, int width, int height) {
  int changed = 0;
  for (int py = 0; py < ScreenHeight; ++py)
    for (int px = 0; px < ScreenWidth; ++px) {
      const bool inside = px >= x && px < x + width && py >= y && py < y + height;
      if (!inside && plane.at(px, py) != fill) ++changed;
    }
  return changed;
}

// An asymmetric 3 by 2 block: no turn or reflection of it looks the same.
const Map Block3x2 = {"abc", "de."};

TEST(TakeBlock, CopiesTheRectangleRowByRowAndOnlyWhenItLiesOnThePlane) {
  GuardedPlane plane;
  for (int i = 0; i < PlaneSize; ++i) plane.data()[i] = static_cast<uint8_t>('A' + (i % 320 + i / 320) % 26);
  struct Case {
    const char* what;
    int x, y, width, height;
    bool taken;
    Map block;
  };
  const Case cases[] = {
      {"the top-left corner", 0, 0, 3, 2, true, {"ABC", "BCD"}},
      {"the bottom-right corner", 317, 198, 3, 2, true, {"VWX", "WXY"}},
      {"one column past the right edge", 318, 198, 3, 2, false, {"...", "..."}},
      {"one row past the bottom", 317, 199, 3, 2, false, {"...", "..."}},
      {"left of the plane", -1, 0, 3, 2, false, {"...", "..."}},
      {"above the plane", 0, -1, 3, 2, false, {"...", "..."}},
      {"no width", 5, 5, 0, 2, false, {}},
      {"no height", 5, 5, 3, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane block;
    EXPECT_EQ(TakeBlock(plane.data(), c.x, c.y, c.width, c.height, block.data()), c.taken);
    if (!c.block.empty()) {
      EXPECT_EQ(BlockMap(block, c.width, c.height), c.block);
    }
    EXPECT_TRUE(block.GuardsIntact());
  }
  // The whole plane is one block of 64000 pixels.
  GuardedPlane whole;
  EXPECT_TRUE(TakeBlock(plane.data(), 0, 0, 320, 200, whole.data()));
  EXPECT_EQ(whole.bytes, plane.bytes);
}

struct DrawCase {
  const char* what;
  int zoom, x, y;
  PlaneArea clip;
  uint8_t transparent;
  int mapX, mapY;  // where the expected map starts on the plane
  Map expected;    // the plane there; everywhere else it stays '-'
};

TEST(DrawBlock, PutsEachPixelAsASquareCutToTheClipAndLeavesTheTransparentColourOut) {
  const PlaneArea all = {0, 0, 319, 199};
  const DrawCase cases[] = {
      {"zoom 1, colour 0 transparent", 1, 10, 20, all, 0, 9, 19, {"-----", "-abc-", "-de--", "-----"}},
      {"zoom 1, 'b' transparent, so colour 0 is drawn", 1, 10, 20, all, 'b', 9, 19,
       {"-----", "-a-c-", "-de.-", "-----"}},
      {"zoom 2", 2, 10, 20, all, 0, 10, 20, {"aabbcc", "aabbcc", "ddee--", "ddee--"}},
      {"zoom 3", 3, 0, 0, all, 0, 0, 0,
       {"aaabbbccc-", "aaabbbccc-", "aaabbbccc-", "dddeee----", "dddeee----", "dddeee----", "----------"}},
      {"zoom 2 cut through the middle of a square", 2, 10, 20, {11, 21, 14, 22}, 0, 10, 20,
       {"------", "-abbc-", "-dee--", "------"}},
      {"a clip that misses the block", 2, 10, 20, {30, 30, 40, 40}, 0, 10, 20,
       {"------", "------", "------", "------"}},
      {"zoom 1 cut to a 2 by 1 picture", 1, 0, 0, {0, 0, 1, 0}, 0, 0, 0, {"ab--", "----"}},
      {"left of and above the plane", 2, -3, -1, all, 0, 0, 0, {"bcc--", "e----", "e----", "-----"}},
      {"past the plane's bottom-right corner", 2, 316, 197, all, 0, 314, 196,
       {"------", "--aabb", "--aabb", "--ddee"}},
      {"a clip reaching off the plane is cut to it", 1, 318, 199, {300, 190, 400, 300}, 0, 316, 198,
       {"----", "--ab"}},
  };
  GuardedPlane block;
  PutBlock(block, Block3x2);
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane plane('-');
    DrawBlock(block.data(), 3, 2, c.zoom, plane.data(), c.x, c.y, c.clip, c.transparent);
    const int width = static_cast<int>(c.expected[0].size());
    const int height = static_cast<int>(c.expected.size());
    EXPECT_EQ(PlaneMap(plane, c.mapX, c.mapY, width, height), c.expected);
    EXPECT_EQ(ChangedOutside(plane, '-', c.mapX, c.mapY, width, height), 0);
    EXPECT_TRUE(plane.GuardsIntact());
  }
}

TEST(DrawBlock, AWholePlaneBlockAtAnyPlaceAndZoomStaysOnThePlane) {
  GuardedPlane block('x');
  GuardedPlane plane('-');
  const int places[] = {-400, -1, 0, 1, 159, 319, 320, 700};
  for (const int zoom : {1, 2, 8})
    for (const int x : places)
      for (const int y : places) {
        DrawBlock(block.data(), 320, 200, zoom, plane.data(), x, y, {-1000, -1000, 1000, 1000}, 0);
        DrawBlock(block.data(), 200, 320, zoom, plane.data(), x, y, {-1000, -1000, 1000, 1000}, 0);
      }
  EXPECT_TRUE(plane.GuardsIntact());
  // A block claiming more pixels than a plane holds, or a zoom of 0, draws
  // nothing.
  GuardedPlane untouched('-');
  DrawBlock(block.data(), 321, 200, 1, untouched.data(), 0, 0, {0, 0, 319, 199}, 0);
  DrawBlock(block.data(), 3, 2, 0, untouched.data(), 0, 0, {0, 0, 319, 199}, 0);
  EXPECT_EQ(ChangedOutside(untouched, '-', 0, 0, 0, 0), 0);
}

struct TurnCase {
  const char* what;
  std::vector<char> turns;  // 'F' flip, 'D' mirror, 'S' quarter turn
  Map expected;
};

TEST(BlockTurns, FlipMirrorAndTheQuarterTurnOfAnAsymmetricBlock) {
  const TurnCase cases[] = {
      {"flip: top to bottom", {'F'}, {"de.", "abc"}},
      {"mirror: left to right", {'D'}, {"cba", ".ed"}},
      {"a quarter turn clockwise", {'S'}, {"da", "eb", ".c"}},
      {"two quarter turns", {'S', 'S'}, {".ed", "cba"}},
      {"three quarter turns", {'S', 'S', 'S'}, {"c.", "be", "ad"}},
      {"four quarter turns", {'S', 'S', 'S', 'S'}, {"abc", "de."}},
      {"flip and mirror are two quarter turns", {'F', 'D'}, {".ed", "cba"}},
      {"flip twice", {'F', 'F'}, {"abc", "de."}},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.what);
    GuardedPlane block;
    GuardedPlane scratch;
    PutBlock(block, Block3x2);
    uint16_t width = 3, height = 2;
    for (const char turn : c.turns) {
      if (turn == 'F') FlipBlock(block.data(), width, height);
      if (turn == 'D') MirrorBlock(block.data(), width, height);
      if (turn == 'S') TurnBlock(block.data(), width, height, scratch.data());
    }
    ASSERT_EQ(height, c.expected.size());
    ASSERT_EQ(width, c.expected[0].size());
    EXPECT_EQ(BlockMap(block, width, height), c.expected);
    EXPECT_TRUE(block.GuardsIntact());
    EXPECT_TRUE(scratch.GuardsIntact());
  }
}

TEST(BlockTurns, TheOddMiddleStaysAndAWholePlaneTurnsIntoOneTallerThanThePlane) {
  GuardedPlane block;
  PutBlock(block, {"abc", "def", "ghi"});
  FlipBlock(block.data(), 3, 3);
  EXPECT_EQ(BlockMap(block, 3, 3), (Map{"ghi", "def", "abc"}));
  MirrorBlock(block.data(), 3, 3);
  EXPECT_EQ(BlockMap(block, 3, 3), (Map{"ihg", "fed", "cba"}));

  // 320 by 200 turns into 200 by 320: old (319, 0) is new (199, 319).
  GuardedPlane whole;
  GuardedPlane scratch;
  whole.data()[319] = 'z';
  whole.data()[199 * 320] = 'y';
  uint16_t width = 320, height = 200;
  TurnBlock(whole.data(), width, height, scratch.data());
  EXPECT_EQ(width, 200);
  EXPECT_EQ(height, 320);
  EXPECT_EQ(whole.data()[319 * 200 + 199], 'z');
  EXPECT_EQ(whole.data()[0], 'y');
  EXPECT_TRUE(whole.GuardsIntact());
  EXPECT_TRUE(scratch.GuardsIntact());

  // More pixels than a plane holds: left as it is.
  uint16_t tooWide = 321, tall = 200;
  TurnBlock(whole.data(), tooWide, tall, scratch.data());
  EXPECT_EQ(tooWide, 321);
  EXPECT_EQ(tall, 200);
  EXPECT_TRUE(scratch.GuardsIntact());
}

}  // namespace
