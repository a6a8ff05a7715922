// The 9 by 9 push-button glyphs: raised and pressed frames, the eight
// symbols, and their place in the plane, checked pixel by pixel against
// pictures painted in the test.
#include "ui/glyph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/shared.h"
#include "platform/platform.h"
#include "support/plane_support.h"
#include "support/test_support.h"

namespace {

using Picture = std::vector<uint8_t>;
using Map = std::vector<std::string>;
using Legend = std::map<char, uint8_t>;

// a 133, b 135, f 138, l 141, m 142; # the symbol colour 10.
const Legend Colours = {{'a', 133}, {'b', 135}, {'f', 138}, {'l', 141}, {'m', 142}, {'#', 10}};

const Map UpFrame = {
    "flllllllm",
    "bfffffffl",
    "bfffffffl",
    "bfffffffl",
    "bfffffffl",
    "bfffffffl",
    "bfffffffl",
    "bfffffffl",
    "abbbbbbbf",
};

const Map PressedFrame = {
    "aaaaaaaaa",
    "bbbbbbbbb",
    "ffffffffb",
    "ffffffffb",
    "ffffffffb",
    "ffffffffb",
    "ffffffffb",
    "ffffffffb",
    "ffffffffb",
};

// The symbols as they stand on a raised button; rows 7 and 8 are empty in
// all of them.
const std::map<int, Map> Symbols = {
    {1, {".........", ".........", "..#...#..", "...#.#...", "....#....", "...#.#...", "..#...#.."}},
    {2, {".........", ".........", "..#####..", "..#...#..", "..#...#..", "..#...#..", "..#####.."}},
    {3, {".........", ".........", ".........", "...###...", "...#.#...", "...###..."}},
    {5, {".........", ".........", "...#.....", "...##....", "...###...", "...##....", "...#....."}},
    {6, {".........", ".........", ".....#...", "....##...", "...###...", "....##...", ".....#..."}},
    {7, {".........", ".........", ".........", "..#####..", "...###...", "....#...."}},
    {8, {".........", ".........", ".........", "....#....", "...###...", "..#####.."}},
};

// Paint `map` with its first character at (x, y), dropping what falls off the
// plane; '.' leaves a pixel as it is.
void Paint(Picture& picture, int x, int y, const Map& map) {
  for (size_t r = 0; r < map.size(); ++r)
    for (size_t c = 0; c < map[r].size(); ++c) {
      const int px = x + static_cast<int>(c);
      const int py = y + static_cast<int>(r);
      if (map[r][c] == '.' || px < 0 || px >= ScreenWidth || py < 0 || py >= ScreenHeight) continue;
      picture[static_cast<size_t>(py * ScreenWidth + px)] = Colours.at(map[r][c]);
    }
}

// A busy background that holds none of the glyphs' colours.
uint8_t PatternAt(int x, int y) { return static_cast<uint8_t>(20 + (x * 3 + y * 7) % 90); }

Picture Pattern() {
  Picture picture(PlaneSize);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) picture[static_cast<size_t>(y * ScreenWidth + x)] = PatternAt(x, y);
  return picture;
}

// A guarded plane holding `picture`.
struct Plane : GuardedPlane {
  explicit Plane(const Picture& picture) { std::copy(picture.begin(), picture.end(), data()); }
};

// The question mark's ink with the test font, on a button that is up or
// has no frame: the text "?" at (x + 3, y + 1), its glyph's last ink on the
// row below the block.
const Map QuestionInk = {
    ".........",
    "...##....",
    "...#.....",
    ".........",
    ".........",
    ".........",
    ".........",
    ".........",
    "....#....",
};

// The glyph painted from the maps over `picture`: the frame for states 1 and
// 2, then the symbol, one row lower on the pressed frame.
Picture WithGlyph(Picture picture, int x, int y, int symbol, int state) {
  if (state == 1) Paint(picture, x, y, UpFrame);
  if (state == 2) Paint(picture, x, y, PressedFrame);
  const int d = state == 2 ? 1 : 0;
  if (symbol == 4) Paint(picture, x, y + d, QuestionInk);
  if (Symbols.count(symbol) != 0) Paint(picture, x, y + d, Symbols.at(symbol));
  return picture;
}

// The whole block with the question mark, up, pressed (the text a row
// lower, its last ink two rows below the block's top eight) and without a
// frame.
const std::map<int, Map> QuestionMarks = {
    {1,
     {
         "flllllllm",
         "bff##fffl",
         "bff#ffffl",
         "bfffffffl",
         "bfffffffl",
         "bfffffffl",
         "bfffffffl",
         "bfffffffl",
         "abbb#bbbf",
     }},
    {2,
     {
         "aaaaaaaaa",
         "bbbbbbbbb",
         "fff##fffb",
         "fff#ffffb",
         "ffffffffb",
         "ffffffffb",
         "ffffffffb",
         "ffffffffb",
         "ffffffffb",
         "....#....",
     }},
    {0, QuestionInk},
};

class GlyphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShared();
    UseTestFont();
  }
};

TEST_F(GlyphTest, BlankRaisedButtonEveryPixel) {
  Plane plane(Pattern());
  DrawGlyph(40, 30, 0, GlyphUp, plane.data());
  Picture expected = Pattern();
  Paint(expected, 40, 30, UpFrame);
  EXPECT_TRUE(SamePlane(plane, expected));
}

TEST_F(GlyphTest, BlankPressedButtonEveryPixel) {
  Plane plane(Pattern());
  DrawGlyph(40, 30, 0, GlyphPressed, plane.data());
  Picture expected = Pattern();
  Paint(expected, 40, 30, PressedFrame);
  EXPECT_TRUE(SamePlane(plane, expected));
}

TEST_F(GlyphTest, PressedCrossSinksOneRow) {
  Plane plane(Pattern());
  DrawGlyph(100, 50, SymbolCross, GlyphPressed, plane.data());
  Picture expected = Pattern();
  Paint(expected, 100, 50,
        {
            "aaaaaaaaa",
            "bbbbbbbbb",
            "ffffffffb",
            "ff#fff#fb",
            "fff#f#ffb",
            "ffff#fffb",
            "fff#f#ffb",
            "ff#fff#fb",
            "ffffffffb",
        });
  EXPECT_TRUE(SamePlane(plane, expected));
}

TEST_F(GlyphTest, EachSymbolOnEachFrame) {
  // States other than 1 and 2 draw no frame; 257 and 258 share their low
  // byte with 1 and 2, so a state read as 8 bits would show.
  for (int state : {1, 2, 0, 3, -1, 257, 258}) {
    for (const auto& [symbol, map] : Symbols) {
      SCOPED_TRACE(::testing::Message() << "symbol " << symbol << ", state " << state);
      Plane plane(Pattern());
      DrawGlyph(120, 80, static_cast<int16_t>(symbol), static_cast<int16_t>(state), plane.data());
      EXPECT_TRUE(SamePlane(plane, WithGlyph(Pattern(), 120, 80, symbol, state)));
    }
  }
}

TEST_F(GlyphTest, DownTriangleWithoutFrameChangesOnlyItsNinePixels) {
  Plane plane(Pattern());
  DrawGlyph(60, 60, SymbolDown, 0, plane.data());
  int changed = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (plane.at(x, y) != PatternAt(x, y)) {
        ++changed;
        EXPECT_EQ(plane.at(x, y), 10) << x << "," << y;
      }
  EXPECT_EQ(changed, 9);
  EXPECT_EQ(plane.at(62, 63), 10);
  EXPECT_EQ(plane.at(66, 63), 10);
  EXPECT_EQ(plane.at(64, 65), 10);
}

TEST_F(GlyphTest, SymbolsOutsideTheTableDrawOnlyTheFrame) {
  // 257 shares its low byte with the cross.
  for (int symbol : {0, 9, -1, 100, 257, -32768}) {
    for (int state : {1, 2, 0}) {
      SCOPED_TRACE(::testing::Message() << "symbol " << symbol << ", state " << state);
      Plane plane(Pattern());
      DrawGlyph(10, 10, static_cast<int16_t>(symbol), static_cast<int16_t>(state), plane.data());
      Picture expected = Pattern();
      if (state == 1) Paint(expected, 10, 10, UpFrame);
      if (state == 2) Paint(expected, 10, 10, PressedFrame);
      EXPECT_TRUE(SamePlane(plane, expected));
    }
  }
}

TEST_F(GlyphTest, QuestionMarkIsTheFontsText) {
  for (const auto& [state, map] : QuestionMarks) {
    SCOPED_TRACE(::testing::Message() << "state " << state);
    Plane plane(Pattern());
    DrawGlyph(200, 100, SymbolQuestion, static_cast<int16_t>(state), plane.data());
    Picture expected = Pattern();
    Paint(expected, 200, 100, map);
    EXPECT_TRUE(SamePlane(plane, expected));
  }
}

TEST_F(GlyphTest, QuestionMarkOfTheDeliveredFont) {
  ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
  for (int state : {1, 2, 0}) {
    SCOPED_TRACE(::testing::Message() << "state " << state);
    Plane plane(Pattern());
    DrawGlyph(200, 100, SymbolQuestion, static_cast<int16_t>(state), plane.data());
    // Its ink in colour 10, within the cell from (203, 101), a row lower
    // when pressed; the frame's pixels elsewhere.
    const int top = state == 2 ? 102 : 101;
    int ink = 0;
    for (int y = 100; y <= 110; ++y)
      for (int x = 200; x <= 208; ++x)
        if (plane.at(x, y) == 10) {
          ++ink;
          EXPECT_GE(x, 203);
          EXPECT_LE(x, 208);
          EXPECT_GE(y, top);
          EXPECT_LE(y, top + 7);
        }
    EXPECT_GT(ink, 3);
    EXPECT_TRUE(plane.GuardsIntact());
  }
}

TEST_F(GlyphTest, RedrawingRepaintsTheWholeBlock) {
  for (int symbol : {0, 1, 4, 7}) {
    SCOPED_TRACE(::testing::Message() << "symbol " << symbol);
    const auto s = static_cast<int16_t>(symbol);

    Plane released(Pattern());
    DrawGlyph(150, 120, s, GlyphPressed, released.data());
    DrawGlyph(150, 120, s, GlyphUp, released.data());
    Picture up = WithGlyph(Pattern(), 150, 120, symbol, 1);
    // The pressed question mark's last ink lies on the row below the block,
    // which no frame covers.
    if (symbol == 4) up[129 * ScreenWidth + 154] = 10;
    EXPECT_TRUE(SamePlane(released, up)) << "up over pressed";

    Plane pressed(Pattern());
    DrawGlyph(150, 120, s, GlyphUp, pressed.data());
    DrawGlyph(150, 120, s, GlyphPressed, pressed.data());
    EXPECT_TRUE(SamePlane(pressed, WithGlyph(Pattern(), 150, 120, symbol, 2))) << "pressed over up";
  }

  // A block wholly in the symbol colour keeps none of it under either frame.
  for (int16_t state : {GlyphUp, GlyphPressed}) {
    Picture inked = Pattern();
    for (int y = 120; y <= 128; ++y)
      for (int x = 150; x <= 158; ++x) inked[static_cast<size_t>(y * ScreenWidth + x)] = 10;
    Plane plane(inked);
    DrawGlyph(150, 120, 0, state, plane.data());
    EXPECT_TRUE(SamePlane(plane, WithGlyph(inked, 150, 120, 0, state))) << "state " << state;
  }
}

TEST_F(GlyphTest, RightmostButtonEndsAtColumn316) {
  for (int16_t state : {GlyphUp, GlyphPressed}) {
    SCOPED_TRACE(::testing::Message() << "state " << state);
    Plane plane(Pattern());
    DrawGlyph(308, 3, SymbolCross, state, plane.data());
    EXPECT_TRUE(SamePlane(plane, WithGlyph(Pattern(), 308, 3, 1, state)));
    EXPECT_EQ(plane.at(316, 3), state == GlyphUp ? 142 : 133);
    EXPECT_EQ(plane.at(316, 11), state == GlyphUp ? 138 : 135);
    for (int y = 0; y < ScreenHeight; ++y) EXPECT_EQ(plane.at(317, y), PatternAt(317, y)) << "row " << y;
  }
}

TEST_F(GlyphTest, GlyphsAtThePlaneCorners) {
  struct Corner {
    int16_t x, y;
  };
  for (const Corner& at : {Corner{0, 0}, Corner{311, 0}, Corner{0, 191}, Corner{311, 191}}) {
    for (int state : {1, 2, 0}) {
      for (int symbol = 0; symbol <= 8; ++symbol) {
        SCOPED_TRACE(::testing::Message() << "(" << at.x << "," << at.y << ") symbol " << symbol << ", state "
                                          << state);
        Plane plane(Pattern());
        DrawGlyph(at.x, at.y, static_cast<int16_t>(symbol), static_cast<int16_t>(state), plane.data());
        EXPECT_TRUE(SamePlane(plane, WithGlyph(Pattern(), at.x, at.y, symbol, state)));
      }
    }
  }
}

TEST_F(GlyphTest, PartlyOffThePlaneWritesOnlyInsideTheBlock) {
  // Off the plane's edges nothing may be written: not past either end of it,
  // not wrapped into a neighbouring row. What does show is the glyph's own
  // visible part (the question mark is left out of that: its text is placed
  // by the font, which starts no text left of or above the plane).
  struct Spot {
    int16_t x, y;
  };
  const std::vector<Spot> spots = {{-4, -4}, {315, 100}, {100, 195}, {315, 195}, {-8, 50},
                                   {-20, -20}, {400, 300}, {316, -3}, {-2, 196}};
  for (const Spot& at : spots) {
    for (int state : {1, 2, 0}) {
      for (int symbol = 0; symbol <= 8; ++symbol) {
        SCOPED_TRACE(::testing::Message() << "(" << at.x << "," << at.y << ") symbol " << symbol << ", state "
                                          << state);
        Plane plane(Pattern());
        DrawGlyph(at.x, at.y, static_cast<int16_t>(symbol), static_cast<int16_t>(state), plane.data());
        EXPECT_TRUE(plane.GuardsIntact());
        // Rows down to y + 9: the pressed question mark's cell reaches one
        // row below the block.
        int outside = 0;
        for (int y = 0; y < ScreenHeight; ++y)
          for (int x = 0; x < ScreenWidth; ++x) {
            const bool inBlock = x >= at.x && x <= at.x + 8 && y >= at.y && y <= at.y + 9;
            if (!inBlock && plane.at(x, y) != PatternAt(x, y)) ++outside;
          }
        EXPECT_EQ(outside, 0) << "pixels changed outside the block";
        if (symbol != 4) {
          EXPECT_TRUE(SamePlane(plane, WithGlyph(Pattern(), at.x, at.y, symbol, state)));
        }
      }
    }
  }
}

}  // namespace
