// Bevelled panels: the frame's shades, the groove, the fill and the close
// button, checked pixel by pixel against pictures painted in the test.
#include "ui/panel.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/shared.h"
#include "platform/platform.h"
#include "support/plane_support.h"
#include "support/test_support.h"
#include "ui/glyph.h"

namespace {

constexpr uint8_t Background = 7;

using Picture = std::vector<uint8_t>;
using Map = std::vector<std::string>;
using Legend = std::map<char, uint8_t>;

// Paint `map` with its first character at (x, y); '.' leaves a pixel as it is.
void Paint(Picture& picture, int x, int y, const Map& map, const Legend& legend) {
  for (size_t r = 0; r < map.size(); ++r)
    for (size_t c = 0; c < map[r].size(); ++c) {
      if (map[r][c] == '.') continue;
      const int px = x + static_cast<int>(c);
      const int py = y + static_cast<int>(r);
      picture[static_cast<size_t>(py * ScreenWidth + px)] = legend.at(map[r][c]);
    }
}

void FillRect(Picture& picture, int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) picture[static_cast<size_t>(y * ScreenWidth + x)] = colour;
}

// The shades of base colour B: T top, R right, F face, L left, B bottom; X is
// the fill colour.
Legend Shades(uint8_t base, uint8_t fill) {
  return {{'T', static_cast<uint8_t>(base - 1)}, {'R', static_cast<uint8_t>(base - 3)},
          {'F', static_cast<uint8_t>(base - 6)}, {'L', static_cast<uint8_t>(base - 9)},
          {'B', static_cast<uint8_t>(base - 10)}, {'X', fill}};
}

// The finished plain panel of w by h pixels (w, h >= 2): the top row light
// from the second column on, its first pixel face; the bottom row dark up to
// the last column, whose pixel is face; left and right columns between.
Map PlainPanel(int w, int h) {
  Map map;
  map.push_back("F" + std::string(static_cast<size_t>(w - 1), 'T'));
  for (int r = 1; r < h - 1; ++r) map.push_back("L" + std::string(static_cast<size_t>(w - 2), 'F') + "R");
  map.push_back(std::string(static_cast<size_t>(w - 1), 'B') + "F");
  return map;
}

// The raised close button: a cross on the up frame.
const Map UpCross = {
    "flllllllm",
    "bfffffffl",
    "bf#fff#fl",
    "bff#f#ffl",
    "bfff#fffl",
    "bff#f#ffl",
    "bf#fff#fl",
    "bfffffffl",
    "abbbbbbbf",
};
const Legend GlyphColours = {{'a', 133}, {'b', 135}, {'f', 138}, {'l', 141}, {'m', 142}, {'#', 10}};

// A table entry as text, so that a mismatch shows every field.
std::string Describe(const ScreenButton& b) {
  std::ostringstream os;
  os << "{" << b.X << ", " << int{b.Y} << ", " << int{b.State} << ", " << int{b.Symbol} << "}";
  return os.str();
}

const ScreenButton Untouched = {999, 99, 9, 9};

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShared();
    for (ScreenButton& b : ButtonTable) b = Untouched;
  }
};

TEST_F(PanelTest, PlainPanelEveryPixel) {
  GuardedPlane plane(Background);
  DrawPanel(10, 20, 16, 25, 0, 0, 0, 144, 144, plane.data());

  // The default panel colour's shades, written out.
  const Legend shades = {{'T', 143}, {'R', 141}, {'F', 138}, {'L', 135}, {'B', 134}};
  Picture expected(PlaneSize, Background);
  Paint(expected, 10, 20,
        {
            "FTTTTTT",
            "LFFFFFR",
            "LFFFFFR",
            "LFFFFFR",
            "LFFFFFR",
            "BBBBBBF",
        },
        shades);
  EXPECT_TRUE(SamePlane(plane, expected));
  EXPECT_EQ(ButtonCount, 0);
}

TEST_F(PanelTest, ShapesFollowTheEdgeCornerGrooveAndFillRules) {
  struct Case {
    const char* what;
    int16_t x1, y1, x2, y2;
    uint16_t groove, closeButton;
    uint8_t base, fill;
    Map map;
  };
  const std::vector<Case> cases = {
      {"two columns wide: no face", 30, 40, 31, 44, 0, 0, 144, 144, {"FT", "LR", "LR", "LR", "BF"}},
      {"two rows high: no face, no sides", 30, 40, 35, 41, 0, 0, 144, 144, {"FTTTTT", "BBBBBF"}},
      {"one pixel: the top-left corner rule wins", 50, 60, 50, 60, 0, 0, 144, 144, {"F"}},
      // The right edge overwrites the left one; the bottom-right corner the
      // bottom-left one.
      {"one column", 50, 60, 50, 64, 0, 0, 144, 144, {"F", "R", "R", "R", "F"}},
      // The bottom edge overwrites the top one, then the corners.
      {"one row", 50, 60, 54, 60, 0, 0, 144, 144, {"BBBBF"}},
      {"base below 10 wraps", 60, 70, 63, 72, 0, 0, 4, 4, {"FTTT", "LFFR", "BBBF"}},
      {"other panel colour", 60, 70, 64, 73, 0, 0, 200, 200, {"FTTTT", "LFFFR", "LFFFR", "BBBBF"}},
      {"groove encloses face colour",
       100, 50, 109, 57, 1, 0, 144, 144,
       {
           "FTTTTTTTTT",
           "LFFFFFFFFR",
           "LFFBBBBBFR",  // groove top: columns x1+3 to x2-2, over the groove's right side
           "LFRFFFFLFR",  // groove left x1+2 from y1+3, groove right x2-2 from y1+2
           "LFRFFFFLFR",
           "LFTTTTTFFR",  // groove bottom: columns x1+2 to x2-3
           "LFFFFFFFFR",
           "BBBBBBBBBF",
       }},
      {"groove around a fill",
       100, 50, 109, 57, 1, 0, 144, 77,
       {
           "FTTTTTTTTT",
           "LFFFFFFFFR",
           "LFFBBBBBFR",
           "LFRXXXXLFR",
           "LFRXXXXLFR",
           "LFTTTTTFFR",
           "LFFFFFFFFR",
           "BBBBBBBBBF",
       }},
      {"fill three pixels in",
       100, 50, 109, 57, 0, 0, 144, 77,
       {
           "FTTTTTTTTT",
           "LFFFFFFFFR",
           "LFFFFFFFFR",
           "LFFXXXXFFR",
           "LFFXXXXFFR",
           "LFFFFFFFFR",
           "LFFFFFFFFR",
           "BBBBBBBBBF",
       }},
      // On a 6 by 6 panel the groove's sides are one pixel or empty, and the
      // fill is empty.
      {"groove and fill on a 6 by 6 panel",
       200, 150, 205, 155, 1, 0, 144, 77,
       {
           "FTTTTT",
           "LFFFFR",
           "LFFBFR",
           "LFTFFR",
           "LFFFFR",
           "BBBBBF",
       }},
      // Narrower still, the groove's top is empty and no longer hides the
      // first pixel of its right side, which starts a row above the left.
      {"groove on a 5 by 7 panel",
       200, 150, 204, 156, 1, 0, 144, 144,
       {
           "FTTTT",
           "LFFFR",
           "LFLFR",
           "LFLFR",
           "LFFFR",
           "LFFFR",
           "BBBBF",
       }},
      {"groove and close button values other than 1 add nothing",
       100, 50, 119, 69, 2, 2, 144, 144, PlainPanel(20, 20)},
      {"groove 0x101 adds nothing", 100, 50, 109, 57, 0x101, 0, 144, 144, PlainPanel(10, 8)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetShared();
    GuardedPlane plane(Background);
    DrawPanel(c.x1, c.y1, c.x2, c.y2, c.groove, c.closeButton, 3, c.base, c.fill, plane.data());
    Picture expected(PlaneSize, Background);
    Paint(expected, c.x1, c.y1, c.map, Shades(c.base, c.fill));
    EXPECT_TRUE(SamePlane(plane, expected));
    EXPECT_EQ(ButtonCount, 0);
    EXPECT_EQ(Describe(ButtonTable[3]), Describe(Untouched));
  }
}

TEST_F(PanelTest, LowBaseWrapsToHighShades) {
  GuardedPlane plane(Background);
  DrawPanel(60, 70, 63, 72, 0, 0, 0, 4, 4, plane.data());
  EXPECT_EQ(plane.at(60, 72), 250);  // bottom edge 4 - 10
  EXPECT_EQ(plane.at(60, 71), 251);  // left edge 4 - 9
  EXPECT_EQ(plane.at(61, 71), 254);  // face 4 - 6
  EXPECT_EQ(plane.at(63, 71), 1);    // right edge 4 - 3
  EXPECT_EQ(plane.at(61, 70), 3);    // top edge 4 - 1
}

TEST_F(PanelTest, CloseButtonRegistersAndRaisesTheCount) {
  struct Case {
    uint8_t countBefore;
    uint16_t slot;
    uint8_t countAfter;
  };
  const std::vector<Case> cases = {
      {2, 3, 3},
      {2, 1, 2},
      {0, 4, 4},
      {3, 3, 3},
      {4, 2, 4},
      {200, 2, 2},  // compared as signed: 200 is -56, below any slot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count " << int{c.countBefore} << ", slot " << c.slot);
    for (ScreenButton& b : ButtonTable) b = Untouched;
    ButtonCount = c.countBefore;
    GuardedPlane plane(Background);
    DrawPanel(150, 100, 163, 113, 0, 1, c.slot, 144, 144, plane.data());

    EXPECT_EQ(ButtonCount, c.countAfter);
    for (uint16_t slot = 0; slot <= ButtonSlots; ++slot)
      EXPECT_EQ(Describe(ButtonTable[slot]), Describe(slot == c.slot ? ScreenButton{153, 102, 1, 1} : Untouched))
          << "slot " << slot;

    Picture expected(PlaneSize, Background);
    Paint(expected, 150, 100, PlainPanel(14, 14), Shades(144, 144));
    Paint(expected, 153, 102, UpCross, GlyphColours);
    EXPECT_TRUE(SamePlane(plane, expected));
  }
}

TEST_F(PanelTest, FillIsPaintedOverTheCloseButton) {
  // The fill comes last: of the button it leaves only the top row and the
  // right column, which lie outside the fill.
  GuardedPlane plane(Background);
  DrawPanel(150, 100, 169, 119, 0, 1, 4, 144, 77, plane.data());
  Picture expected(PlaneSize, Background);
  Paint(expected, 150, 100, PlainPanel(20, 20), Shades(144, 77));
  Paint(expected, 159, 102, UpCross, GlyphColours);
  FillRect(expected, 153, 103, 166, 116, 77);
  EXPECT_TRUE(SamePlane(plane, expected));
  EXPECT_EQ(Describe(ButtonTable[4]), "{159, 102, 1, 1}");
}

TEST_F(PanelTest, WholePlanePanel) {
  GuardedPlane plane(Background);
  DrawPanel(0, 0, 319, 199, 0, 0, 0, 144, 144, plane.data());
  Picture expected(PlaneSize, Background);
  Paint(expected, 0, 0, PlainPanel(320, 200), Shades(144, 144));
  EXPECT_TRUE(SamePlane(plane, expected));

  // Every option at once, along the plane's very edges.
  GuardedPlane full(Background);
  DrawPanel(0, 0, 319, 199, 1, 1, 2, 144, 77, full.data());
  EXPECT_TRUE(full.GuardsIntact());
  EXPECT_EQ(full.at(0, 0), 138);
  EXPECT_EQ(full.at(319, 0), 143);
  EXPECT_EQ(full.at(0, 199), 134);
  EXPECT_EQ(full.at(319, 199), 138);
  EXPECT_EQ(full.at(317, 100), 135);  // groove right
  EXPECT_EQ(full.at(160, 100), 77);
  EXPECT_EQ(full.at(309, 2), 138);    // close button's top-left corner
  EXPECT_EQ(full.at(317, 2), 142);    // and its top-right one
}

TEST_F(PanelTest, PartlyOffThePlaneWritesOnlyInsideTheRectangle) {
  // Each rectangle is drawn with every option, and again where it lies wholly
  // on the plane at (100, 60): the pixels on the plane must match the
  // visible part of that copy, and nothing else may change (no wrap into the
  // neighbouring row, no write outside the plane).
  struct Rect {
    int16_t x1, y1, x2, y2;
  };
  const std::vector<Rect> rects = {
      {-5, -5, 14, 14},     {310, 190, 329, 209}, {-30, 50, 10, 80},   {300, -20, 339, 30},
      {100, 195, 130, 230}, {-50, -50, -20, -20}, {330, 10, 360, 40},  {5, -12, 30, 3},
      {312, 100, 325, 120}, {-3, 150, 16, 199},
  };
  for (const Rect& r : rects) {
    SCOPED_TRACE(::testing::Message() << "(" << r.x1 << "," << r.y1 << ")-(" << r.x2 << "," << r.y2 << ")");
    GuardedPlane plane(Background);
    DrawPanel(r.x1, r.y1, r.x2, r.y2, 1, 1, 4, 144, 77, plane.data());
    const int dx = 100 - r.x1, dy = 60 - r.y1;
    GuardedPlane copy(Background);
    DrawPanel(100, 60, static_cast<int16_t>(r.x2 + dx), static_cast<int16_t>(r.y2 + dy), 1, 1, 4, 144, 77,
              copy.data());

    Picture expected(PlaneSize, Background);
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (x >= r.x1 && x <= r.x2 && y >= r.y1 && y <= r.y2)
          expected[static_cast<size_t>(y * ScreenWidth + x)] = copy.at(x + dx, y + dy);
    EXPECT_TRUE(SamePlane(plane, expected));
  }
}

}  // namespace
