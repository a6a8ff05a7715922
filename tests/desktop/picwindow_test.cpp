// Drawing the picture windows: the bevelled frame, the title band with its
// texts, the inner frame, the zoomed and scrolled picture view, the close
// button, and the automatic size of a picture window.
#include "desktop/picwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/plane_support.h"
#include "support/test_support.h"
#include "ui/glyph.h"

namespace {

using PixelFn = std::function<uint8_t(int x, int y)>;

constexpr uint8_t Desktop = 7;       // what the target holds before drawing
constexpr uint8_t OutsideColour = 238;  // the PictureBuffer beyond the picture

// The pixel colours of the start-up picture, a 31 by 31 gradient.
uint8_t StartPicture(int x, int y) { return static_cast<uint8_t>(31 + 2 * (x + y)); }
// A pattern whose neighbours all differ, so that a shift by one shows.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>(1 + (x * 5 + y * 11) % 160); }

// The raised close button: a cross on the up frame (a 133, b 135, f 138,
// l 141, m 142, # 10).
const std::vector<std::string> UpCross = {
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

// The plane a drawing should leave, written out by the test.
struct Expected : ExpectedPlane {
  Expected() : ExpectedPlane(Desktop) {}
  void CloseButton(int x, int y) {
    const std::map<char, uint8_t> colours = {{'a', 133}, {'b', 135}, {'f', 138}, {'l', 141}, {'m', 142}, {'#', 10}};
    for (size_t r = 0; r < UpCross.size(); ++r)
      for (size_t c = 0; c < UpCross[r].size(); ++c)
        Set(x + static_cast<int>(c), y + static_cast<int>(r), colours.at(UpCross[r][c]));
  }
};

// A finished window over `e`, from its record as it stands after the drawing
// (Right and Bottom cut to 319 and PanelY - 1), laid out as a window is: row
// T the light edge (frame - 1), row B the darkest (frame - 10), column L dark
// (frame - 9), column R mid (frame - 3); the title band rows T + 1 to T + 11
// in the title bar colour, the band (frame - 6) from row T + 12 down, or a
// dark separator on row T + 12 when the frame is the title bar + 3; the
// title and overlay from (L + 3, T + 2); the inner frame: column L + 2 from
// row T + 14 and column R - 2 from row T + 13, both to B - 3, in frame - 3
// and frame - 9, row T + 13 from L + 3 to R - 2 in frame - 10, row B - 2 from
// L + 2 to R - 3 in frame - 1; the view from (L + 3, T + 14) to (R - 3,
// B - 3) in the client colour, each picture pixel a Zoom by Zoom block from
// (ScrollX, ScrollY) on; the close button at (R - 10, T + 2). The title's
// cells are `titleCells` when given (a title too long for its band), else
// the whole title's.
void ExpectWindow(Expected& e, const PicWindow& w, const uint8_t* picture, const GlyphMap& glyph = TestGlyph,
                  const char* titleCells = nullptr) {
  const int L = w.Left, T = w.Top, Z = w.Zoom;
  const int R = std::min<int>(w.Right, 319);
  const int B = std::min<int>(w.Bottom, PanelY - 1);
  auto shade = [&](int minus) { return static_cast<uint8_t>(w.FrameColour - minus); };

  e.Box(L, T, R, T, shade(1));
  e.Box(L, B, R, B, shade(10));
  e.Box(L, T + 1, L, B - 1, shade(9));
  e.Box(R, T + 1, R, B - 1, shade(3));
  e.Box(L + 1, T + 1, R - 1, std::min(T + 11, B - 1), w.TitleBarColour);
  e.Box(L + 1, T + 12, R - 1, B - 1, shade(6));
  if (w.FrameColour == static_cast<uint8_t>(w.TitleBarColour + 3)) e.Box(L, T + 12, R, T + 12, shade(10));
  e.Cells(L + 3, T + 2, titleCells ? titleCells : CellsOf(w.Title), {w.TitleColour}, glyph);
  e.Cells(L + 3, T + 2, CellsOf(w.Overlay), {w.OverlayColour}, glyph);
  if (w.Kind > 0) {
    e.Box(L + 2, T + 14, L + 2, B - 3, shade(3));
    e.Box(R - 2, T + 13, R - 2, B - 3, shade(9));
    e.Box(L + 3, T + 13, R - 2, T + 13, shade(10));
    e.Box(L + 2, B - 2, R - 3, B - 2, shade(1));
  }
  if (w.ClientColour != w.FrameColour) e.Box(L + 3, T + 14, R - 3, B - 3, w.ClientColour);
  if (w.Kind == 2 && Z > 0)
    for (int y = T + 14; y <= B - 3; ++y)
      for (int x = L + 3; x <= R - 3; ++x) {
        const int sourceX = w.ScrollX + (x - L - 3) / Z, sourceY = w.ScrollY + (y - T - 14) / Z;
        if (sourceX >= 0 && sourceX < PicWidth && sourceY >= 0 && sourceY < PicHeight)
          e.Set(x, y, picture[sourceY * ScreenWidth + sourceX]);
      }
  if (w.HasCloseButton == 1) e.CloseButton(R - 10, T + 2);
}

// Columns `from` to `to` of a row, all in one colour.
struct Span {
  int from;
  int to;
  uint8_t colour;
};

// Row y of the plane: the runs in their colours, every other column `rest`.
::testing::AssertionResult RowIs(GuardedPlane& plane, int y, std::vector<Span> runs, uint8_t rest = Desktop) {
  std::vector<uint8_t> want(ScreenWidth, rest);
  for (const Span& r : runs)
    for (int x = r.from; x <= r.to; ++x) want[x] = r.colour;
  for (int x = 0; x < ScreenWidth; ++x)
    if (plane.at(x, y) != want[x])
      return ::testing::AssertionFailure() << "row " << y << " column " << x << ": expected " << int{want[x]}
                                           << " got " << int{plane.at(x, y)};
  return ::testing::AssertionSuccess();
}

// Whether every pixel of rows y1 to y2 is `colour`.
bool RowsAre(GuardedPlane& plane, int y1, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (plane.at(x, y) != colour) return false;
  return true;
}

class PicWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetShared();
    PanelY = 164;
    PanelColour = 144;
    WindowCount = 1;
    ButtonCount = 1;  // the exit button
    for (ScreenButton& b : ButtonTable) b = ScreenButton{};
    for (PicWindow& w : PicWindows) w = PicWindow{};
    UseTestFont();
    PictureBuffer = picture.data();
  }
  void TearDown() override { PictureBuffer = nullptr; }

  // A w by h picture in the top-left corner of the PictureBuffer; the rest of
  // the buffer holds a colour that no picture pixel has.
  void UsePicture(int w, int h, const PixelFn& colour) {
    PicWidth = static_cast<uint16_t>(w);
    PicHeight = static_cast<uint8_t>(h);
    std::memset(picture.data(), OutsideColour, PlaneSize);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) picture.data()[y * ScreenWidth + x] = colour(x, y);
  }

  // Window 1 as the program starts, over the 31 by 31 start-up picture.
  PicWindow& StartWindow() {
    UsePicture(31, 31, StartPicture);
    SetStartWindow("NONAME.DPC");
    return PicWindows[1];
  }

  // Draw window `index` and compare the whole target with the window as its
  // record then stands; the tests state the record's size themselves.
  void DrawAndCompare(int index, const GlyphMap& glyph = TestGlyph, const char* titleCells = nullptr) {
    DrawPicWindow(index, screen.data());
    Expected e;
    ExpectWindow(e, PicWindows[index], picture.data(), glyph, titleCells);
    EXPECT_TRUE(SamePlane(screen, e));
    EXPECT_TRUE(screen.GuardsIntact());
  }

  void CheckScrolled(const struct ScrollCase& c);

  GuardedPlane screen{Desktop};
  GuardedPlane picture{OutsideColour};
};

// --------------------------------------------------------- start-up window

TEST_F(PicWindowTest, StartWindowFitsTheStartPicture) {
  PicWindow& w = StartWindow();
  DrawAndCompare(1);
  EXPECT_EQ(w.Right, 67);
  EXPECT_EQ(w.Bottom, 104);
  EXPECT_EQ(w.Left, 0);
  EXPECT_EQ(w.Top, 26);

  // The layout, written out with the shades of 144: 143 light, 141 mid, 138
  // band, 135 dark, 134 darkest.
  EXPECT_TRUE(RowIs(screen, 26, {{0, 67, 143}}));
  EXPECT_TRUE(RowIs(screen, 27, {{0, 0, 135}, {1, 66, 0}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 37, {{0, 0, 135}, {1, 66, 0}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 38, {{0, 0, 135}, {1, 66, 138}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 39, {{0, 0, 135}, {1, 2, 138}, {3, 65, 134}, {66, 66, 138}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 102, {{0, 0, 135}, {1, 1, 138}, {2, 64, 143}, {65, 66, 138}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 103, {{0, 0, 135}, {1, 66, 138}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 104, {{0, 67, 134}}));
  EXPECT_TRUE(RowsAre(screen, 105, 199, Desktop));
  for (int y = 40; y <= 101; ++y) {
    std::vector<Span> runs = {{0, 0, 135}, {1, 1, 138}, {2, 2, 141}, {65, 65, 135}, {66, 66, 138}, {67, 67, 141}};
    for (int x = 3; x <= 64; ++x) runs.push_back({x, x, StartPicture((x - 3) / 2, (y - 40) / 2)});
    EXPECT_TRUE(RowIs(screen, y, runs));
  }
  // The title in 150 from (3, 28); its first letter reaches the band.
  bool titleInk = false;
  for (int y = 28; y < 36; ++y)
    for (int x = 3; x < 9; ++x) titleInk = titleInk || screen.at(x, y) == 150;
  EXPECT_TRUE(titleInk);

  // The close button: slot 2, up, the cross.
  EXPECT_EQ(ButtonCount, 2);
  EXPECT_EQ(ButtonTable[2].X, 57);
  EXPECT_EQ(ButtonTable[2].Y, 28);
  EXPECT_EQ(ButtonTable[2].State, 1);
  EXPECT_EQ(ButtonTable[2].Symbol, 1);
  EXPECT_EQ(screen.at(57, 28), 138);
  EXPECT_EQ(screen.at(65, 28), 142);
  EXPECT_EQ(screen.at(57, 36), 133);
  EXPECT_EQ(screen.at(61, 32), 10);
  EXPECT_EQ(screen.at(59, 34), 10);
  EXPECT_EQ(ButtonTable[1].X, 0);  // no other slot touched
  EXPECT_EQ(ButtonTable[3].X, 0);
}

TEST_F(PicWindowTest, RedrawShowsTheCloseButtonUpAgain) {
  StartWindow();
  DrawPicWindow(1, screen.data());
  ButtonTable[2].State = 2;
  DrawGlyph(57, 28, SymbolCross, GlyphPressed, screen.data());
  DrawAndCompare(1);
  EXPECT_EQ(ButtonTable[2].State, 1);
}

TEST_F(PicWindowTest, CloseButtonOnlyWhenFlagIsOne) {
  struct Case {
    uint8_t has;
    uint8_t slot;
    uint8_t countBefore;
    uint8_t countAfter;
    bool registered;
  };
  const Case cases[] = {
      {1, 2, 1, 2, true},  {1, 2, 0, 2, true},  {1, 2, 4, 4, true},   // never lowered
      {1, 3, 1, 3, true},  {0, 2, 1, 1, false}, {2, 2, 1, 1, false},
      {255, 2, 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "has " << int{c.has} << " slot " << int{c.slot} << " count "
                                      << int{c.countBefore});
    SetUp();
    screen = GuardedPlane(Desktop);
    PicWindow& w = StartWindow();
    w.HasCloseButton = c.has;
    w.CloseButtonSlot = c.slot;
    ButtonCount = c.countBefore;
    const ScreenButton marker{77, 88, 2, 5};
    ButtonTable[c.slot] = marker;
    DrawAndCompare(1);
    EXPECT_EQ(ButtonCount, c.countAfter);
    const ScreenButton& b = ButtonTable[c.slot];
    if (c.registered) {
      EXPECT_EQ(b.X, 57);
      EXPECT_EQ(b.Y, 28);
      EXPECT_EQ(b.State, 1);
      EXPECT_EQ(b.Symbol, 1);
      EXPECT_EQ(screen.at(65, 28), 142);
    } else {
      EXPECT_EQ(b.X, marker.X);
      EXPECT_EQ(b.Y, marker.Y);
      EXPECT_EQ(b.State, marker.State);
      EXPECT_EQ(b.Symbol, marker.Symbol);
      EXPECT_EQ(screen.at(65, 28), 0);  // the title band, no glyph
    }
  }
}

// ------------------------------------------------------- size and clipping

TEST_F(PicWindowTest, FullPictureIsCutAtTheEdgeAndAboveThePanel) {
  UsePicture(320, 200, [](int x, int y) { return static_cast<uint8_t>(1 + (x + 3 * y) % 150); });
  PicWindow& w = PicWindows[1];
  SetStartWindow("BIG.DPC");
  DrawAndCompare(1);
  EXPECT_EQ(w.Right, 319);
  EXPECT_EQ(w.Bottom, 163);
  EXPECT_EQ(ButtonTable[2].X, 309);
  EXPECT_EQ(ButtonTable[2].Y, 28);
  EXPECT_EQ(screen.at(317, 28), 142);  // the glyph's top-right corner

  // Picture columns 0 to 156 (the last one half) in screen columns 3 to 316,
  // picture rows 0 to 60 (the last one half) in rows 40 to 160.
  for (int y = 40; y <= 160; ++y) {
    std::vector<Span> runs = {{0, 0, 135}, {1, 1, 138}, {2, 2, 141}, {317, 317, 135}, {318, 318, 138},
                             {319, 319, 141}};
    for (int x = 3; x <= 316; ++x) runs.push_back({x, x, static_cast<uint8_t>(1 + ((x - 3) / 2 + 3 * ((y - 40) / 2)) % 150)});
    EXPECT_TRUE(RowIs(screen, y, runs));
  }
  EXPECT_TRUE(RowIs(screen, 39, {{0, 0, 135}, {1, 2, 138}, {3, 317, 134}, {318, 318, 138}, {319, 319, 141}}));
  EXPECT_TRUE(RowIs(screen, 161, {{0, 0, 135}, {1, 1, 138}, {2, 316, 143}, {317, 318, 138}, {319, 319, 141}}));
  EXPECT_TRUE(RowIs(screen, 162, {{0, 0, 135}, {1, 318, 138}, {319, 319, 141}}));
  EXPECT_TRUE(RowIs(screen, 163, {{0, 319, 134}}));
  EXPECT_TRUE(RowsAre(screen, 164, 199, Desktop));
  EXPECT_TRUE(RowsAre(screen, 0, 25, Desktop));
}

TEST_F(PicWindowTest, RightPastTheEdgeIsStoredButDrawnAt319) {
  struct Case {
    int left;
    int zoom;
    int width;
    int stored;
  };
  // L + W * Z + 3: 318 and 319 keep the computed Right, 317 fits, 320 is cut.
  const Case cases[] = {
      {0, 1, 315, 320}, {0, 1, 316, 321}, {5, 2, 155, 320}, {6, 2, 155, 321}, {0, 1, 314, 319}, {0, 1, 317, 319},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "left " << c.left << " zoom " << c.zoom << " width " << c.width);
    screen = GuardedPlane(Desktop);
    UsePicture(c.width, 20, Pattern);
    SetStartWindow("EDGE");
    PicWindow& w = PicWindows[1];
    w.Left = static_cast<int16_t>(c.left);
    w.Zoom = static_cast<uint8_t>(c.zoom);
    DrawAndCompare(1);
    EXPECT_EQ(w.Right, c.stored);
    // Cut at 319: the right frame edge there, the inner edge at 317 and the
    // view's last column at 316.
    const int row = 26 + 14 + 5;
    EXPECT_EQ(screen.at(319, row), 141);
    EXPECT_EQ(screen.at(318, row), 138);
    EXPECT_EQ(screen.at(317, row), 135);
    const int px = (316 - c.left - 3) / c.zoom;
    EXPECT_EQ(screen.at(316, row), px < c.width ? Pattern(px, 5 / c.zoom) : 127);
    EXPECT_EQ(ButtonTable[2].X, 309);
  }
}

TEST_F(PicWindowTest, StaysOnThePlaneAtTheEdgeAndAtHugeZoom) {
  struct Case {
    int left;
    int top;
    int zoom;
    const char* titleCells;  // NONAME.DPC in the band from left + 3 to 318
  };
  const Case cases[] = {{300, 26, 2, "XX"},          {310, 26, 1, "X"},   {319, 26, 2, ""},
                        {0, 26, 255, "XXXXXXXXXX"}, {300, 150, 255, "XX"}, {250, 100, 8, "XXXXXXXXXX"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "left " << c.left << " top " << c.top << " zoom " << c.zoom);
    screen = GuardedPlane(Desktop);
    PicWindow& w = StartWindow();
    w.Left = static_cast<int16_t>(c.left);
    w.Top = static_cast<uint8_t>(c.top);
    w.Zoom = static_cast<uint8_t>(c.zoom);
    DrawAndCompare(1, TestGlyph, c.titleCells);
    EXPECT_EQ(w.Right, 319);
    EXPECT_TRUE(RowsAre(screen, 164, 199, Desktop));
    EXPECT_EQ(ButtonTable[2].X, 309);
  }
}

// ------------------------------------------------------------------ scroll

// The start-up window scrolled to (scrollX, scrollY); the view columns and
// rows (3 to 64, 40 to 101) that should show the picture.
struct ScrollCase {
  int scrollX;
  int scrollY;
  int firstCol;  // 65 when no column shows the picture
  int lastCol;
  int firstRow;  // 102 when no row does
  int lastRow;
};

void PicWindowTest::CheckScrolled(const ScrollCase& c) {
  SCOPED_TRACE(::testing::Message() << "scroll " << c.scrollX << "," << c.scrollY);
  screen = GuardedPlane(Desktop);
  PicWindow& w = StartWindow();
  w.ScrollX = static_cast<int16_t>(c.scrollX);
  w.ScrollY = static_cast<int16_t>(c.scrollY);
  DrawAndCompare(1);
  // The picture where the case says, ClientColour in the rest of the view.
  for (int y = 40; y <= 101; ++y)
    for (int x = 3; x <= 64; ++x) {
      const bool shown = x >= c.firstCol && x <= c.lastCol && y >= c.firstRow && y <= c.lastRow;
      const uint8_t want = shown ? StartPicture(c.scrollX + (x - 3) / 2, c.scrollY + (y - 40) / 2) : uint8_t{127};
      ASSERT_EQ(screen.at(x, y), want) << x << "," << y;
    }
  // The inner frame right of and below the view, and the desktop beyond the
  // window, stay as they are.
  for (int y = 40; y <= 101; ++y) ASSERT_EQ(screen.at(65, y), 135) << "column 65 row " << y;
  EXPECT_TRUE(RowIs(screen, 102, {{0, 0, 135}, {1, 1, 138}, {2, 64, 143}, {65, 66, 138}, {67, 67, 141}}));
  for (int y = 26; y <= 104; ++y)
    for (int x = 68; x < ScreenWidth; ++x) ASSERT_EQ(screen.at(x, y), Desktop) << x << "," << y;
  EXPECT_TRUE(RowsAre(screen, 105, 199, Desktop));
}

TEST_F(PicWindowTest, ScrollPastThePictureEndLeavesClientColour) {
  const ScrollCase cases[] = {
      {10, 0, 3, 44, 40, 101}, {0, 7, 3, 64, 40, 87},    {30, 30, 3, 4, 40, 41},     {31, 0, 65, 0, 40, 101},
      {0, 31, 3, 64, 102, 0},  {100, 100, 65, 0, 102, 0}, {32767, 32767, 65, 0, 102, 0},
  };
  for (const ScrollCase& c : cases) CheckScrolled(c);
}

// FAILS (product fault): with a negative scroll DrawView in
// desktop/picwindow.cpp runs its picture loops while the source column/row
// is inside the picture, not while px < PicWidth and py < PicHeight, so the
// picture goes on past the view's right and bottom edges over the inner
// frame, the frame and the desktop (scroll -5,0: (65,40) should stay the
// inner frame's 135 but gets picture pixel (26,0) = 83).
TEST_F(PicWindowTest, NegativeScrollLeavesLeadingViewInClientColour) {
  const ScrollCase cases[] = {
      {-5, 0, 13, 64, 40, 101},      {0, -4, 3, 64, 48, 101},  {-3, -6, 9, 64, 52, 101},
      {-30, -30, 63, 64, 100, 101},  {-31, 0, 65, 0, 40, 101}, {0, -31, 3, 64, 102, 0},
      {-32768, -32768, 65, 0, 102, 0}, {-1, 30, 5, 64, 40, 41},
  };
  for (const ScrollCase& c : cases) CheckScrolled(c);
}

TEST_F(PicWindowTest, ClientColourEqualToFrameLeavesTheBand) {
  PicWindow& w = StartWindow();
  w.ClientColour = 144;
  w.ScrollX = 20;
  w.ScrollY = 25;
  DrawAndCompare(1);
  // Picture columns 20 to 30 in view columns 3 to 24, rows 25 to 30 in 40 to
  // 51; the rest of the view shows the band, 138.
  EXPECT_EQ(screen.at(3, 40), StartPicture(20, 25));
  EXPECT_EQ(screen.at(24, 51), StartPicture(30, 30));
  for (int y = 40; y <= 101; ++y)
    for (int x = 3; x <= 64; ++x)
      if (x > 24 || y > 51) {
        ASSERT_EQ(screen.at(x, y), 138) << x << "," << y;
      }

  // Without a picture view the whole view is the band.
  screen = GuardedPlane(Desktop);
  w.Kind = 1;
  w.Right = 100;
  w.Bottom = 120;
  DrawAndCompare(1);
  for (int y = 40; y <= 117; ++y)
    for (int x = 3; x <= 97; ++x) ASSERT_EQ(screen.at(x, y), 138) << x << "," << y;
}

// ------------------------------------------------------------------ colours

TEST_F(PicWindowTest, SeparatorOnlyWhenFrameIsTitleBarPlusThree) {
  struct Case {
    uint8_t frame;
    uint8_t titleBar;
    bool separator;
  };
  const Case cases[] = {
      {144, 141, true}, {144, 0, false}, {144, 140, false}, {144, 142, false},
      {3, 0, true},     {2, 255, true},  {1, 254, true},    {60, 57, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << int{c.frame} << " title bar " << int{c.titleBar});
    screen = GuardedPlane(Desktop);
    PicWindow& w = StartWindow();
    w.FrameColour = c.frame;
    w.TitleBarColour = c.titleBar;
    DrawAndCompare(1);
    auto shade = [&](int minus) { return static_cast<uint8_t>(c.frame - minus); };
    if (c.separator)
      EXPECT_TRUE(RowIs(screen, 38, {{0, 67, shade(10)}}));
    else
      EXPECT_TRUE(RowIs(screen, 38, {{0, 0, shade(9)}, {1, 66, shade(6)}, {67, 67, shade(3)}}));
  }
}

TEST_F(PicWindowTest, FrameShadesWrapBelowTen) {
  struct Case {
    uint8_t frame;
    uint8_t light, mid, band, dark, darkest;
  };
  const Case cases[] = {{4, 3, 1, 254, 251, 250}, {0, 255, 253, 250, 247, 246}, {9, 8, 6, 3, 0, 255},
                        {10, 9, 7, 4, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "frame " << int{c.frame});
    screen = GuardedPlane(Desktop);
    PicWindow& w = StartWindow();
    w.FrameColour = c.frame;
    w.TitleBarColour = 100;
    DrawAndCompare(1);
    EXPECT_TRUE(RowIs(screen, 26, {{0, 67, c.light}}));
    EXPECT_TRUE(RowIs(screen, 38, {{0, 0, c.dark}, {1, 66, c.band}, {67, 67, c.mid}}));
    EXPECT_TRUE(RowIs(screen, 39, {{0, 0, c.dark}, {1, 2, c.band}, {3, 65, c.darkest}, {66, 66, c.band},
                                   {67, 67, c.mid}}));
    EXPECT_TRUE(RowIs(screen, 102, {{0, 0, c.dark}, {1, 1, c.band}, {2, 64, c.light}, {65, 66, c.band},
                                    {67, 67, c.mid}}));
    EXPECT_TRUE(RowIs(screen, 104, {{0, 67, c.darkest}}));
    EXPECT_EQ(screen.at(2, 50), c.mid);
    EXPECT_EQ(screen.at(65, 50), c.dark);
  }
}

// -------------------------------------------------------------------- kinds

TEST_F(PicWindowTest, KindsBelowTwoKeepTheirSizeAndShowNoPicture) {
  struct Case {
    const char* what;
    int index;
    int8_t kind;
    int left, top, right, bottom;
    uint8_t client;
    uint8_t belowTitle;  // (L + 5, T + 13): the band, or the inner frame's dark edge
  };
  const Case cases[] = {
      {"frame only", 2, 0, 20, 40, 150, 120, 90, 138},
      {"negative kind", 3, -1, 20, 40, 150, 120, 90, 138},
      {"inner frame", 5, 1, 20, 40, 150, 120, 90, 134},
      {"frame only past the panel", 1, 0, 10, 30, 200, 198, 90, 138},
      {"inner frame past the panel", 1, 1, 10, 30, 200, 198, 90, 134},
      {"inner frame past the edge", 4, 1, 200, 30, 321, 100, 90, 134},
      {"inner frame, client as frame", 1, 1, 20, 40, 150, 120, 144, 134},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen = GuardedPlane(Desktop);
    UsePicture(31, 31, StartPicture);
    PicWindow& w = PicWindows[c.index];
    w = PicWindow{static_cast<int16_t>(c.left), static_cast<int16_t>(c.right), static_cast<uint8_t>(c.top),
                  static_cast<uint8_t>(c.bottom), 0, 0, c.kind, 1, 3, 144, 0, c.client, 150, 150, 2,
                  "PANEL", " "};
    DrawAndCompare(c.index);
    EXPECT_EQ(w.Right, c.right);
    EXPECT_EQ(w.Bottom, c.bottom);
    EXPECT_EQ(screen.at(c.left + 5, c.top + 13), c.belowTitle);
    const int r = std::min(c.right, 319);
    const int b = std::min(c.bottom, 163);
    const uint8_t view = c.client == 144 ? 138 : c.client;
    for (int y = c.top + 14; y <= b - 3; ++y)
      for (int x = c.left + 3; x <= r - 3; ++x) ASSERT_EQ(screen.at(x, y), view) << x << "," << y;
    EXPECT_TRUE(RowsAre(screen, 164, 199, Desktop));
    EXPECT_EQ(ButtonTable[3].X, r - 10);
    EXPECT_EQ(ButtonTable[3].Y, c.top + 2);
    EXPECT_EQ(ButtonCount, 3);
  }
}

// ------------------------------------------------------------------- titles

TEST_F(PicWindowTest, OverlayIsDrawnOverTheTitle) {
  PicWindow& w = StartWindow();
  w.Title = "ABCD";
  w.TitleColour = 150;
  w.Overlay = "  XY";
  w.OverlayColour = 20;
  DrawAndCompare(1);
  // The first two cells in the title colour only; in the last two the
  // overlay's ink covers the title's.
  int title = 0, overlay = 0;
  for (int y = 28; y < 36; ++y)
    for (int x = 3; x < 27; ++x) {
      title += screen.at(x, y) == 150;
      overlay += screen.at(x, y) == 20;
      if (x < 15) {
        EXPECT_NE(screen.at(x, y), 20) << x << "," << y;
      }
    }
  EXPECT_GT(title, 0);
  EXPECT_GT(overlay, 0);
}

TEST_F(PicWindowTest, TallTitleIsCoveredByTheInnerFrame) {
  // A 12 row font reaches row T + 13: over the band at T + 12, under the
  // inner frame's top edge at T + 13.
  const GlyphMap tall(12, "######");
  UseFontOf(6, tall);
  PicWindow& w = StartWindow();
  w.Title = "MMMM";
  w.HasCloseButton = 0;
  DrawAndCompare(1, tall);
  EXPECT_TRUE(RowIs(screen, 38, {{0, 0, 135}, {1, 2, 138}, {3, 26, 150}, {27, 66, 138}, {67, 67, 141}}));
  EXPECT_TRUE(RowIs(screen, 39, {{0, 0, 135}, {1, 2, 138}, {3, 65, 134}, {66, 66, 138}, {67, 67, 141}}));
}

TEST_F(PicWindowTest, ALongTitleStaysInsideItsBand) {
  const GlyphMap full(8, "######");
  UseFontOf(6, full);
  PicWindow& w = PicWindows[1];
  w = PicWindow{20, 80, 40, 100, 0, 0, 0, 1, 2, 144, 0, 127, 150, 150, 2, std::string(60, 'M'), " "};
  // The band's columns 23 to 79 hold 9 cells: "MMM...MMM".
  DrawAndCompare(1, full, "XXXXXXXXX");
  // The title covers columns 23 to 76; the close button (columns 70 to 78,
  // rows 42 to 50) is drawn over it; column 80 keeps the frame's edge and the
  // desktop beyond it is untouched.
  const int cross[9][2] = {{2, 2}, {6, 2}, {3, 3}, {5, 3}, {4, 4}, {3, 5}, {5, 5}, {2, 6}, {6, 6}};
  for (int y = 42; y <= 49; ++y) {
    std::vector<Span> runs = {{20, 20, 135}, {21, 22, 0}, {23, 76, 150}, {77, 79, 0}, {80, 80, 141}};
    if (y == 42)
      runs.insert(runs.end(), {{70, 70, 138}, {71, 77, 141}, {78, 78, 142}});
    else
      runs.insert(runs.end(), {{70, 70, 135}, {71, 77, 138}, {78, 78, 141}});
    for (const auto& p : cross)
      if (42 + p[1] == y) runs.push_back({70 + p[0], 70 + p[0], 10});
    EXPECT_TRUE(RowIs(screen, y, runs));
  }
  EXPECT_TRUE(RowIs(screen, 41, {{20, 20, 135}, {21, 79, 0}, {80, 80, 141}}));
  EXPECT_TRUE(RowIs(screen, 51, {{20, 20, 135}, {21, 79, 0}, {80, 80, 141}}));
  // The record keeps the whole title.
  EXPECT_EQ(w.Title, std::string(60, 'M'));
}

// The title as the program's own font shows it in the band: whole when it
// fits, else the file's own name shortened in its middle, never the end of
// a name cut from its front. Read back cell by cell with the glyphs of the
// font file; the window has no close button, so no cell is covered.
TEST_F(PicWindowTest, ALongTitleShowsTheNameShortenedInItsMiddle) {
  const std::vector<uint8_t> font = ReadFileBytes(DataDir() + "/PELM.PMF");
  ASSERT_GE(font.size(), 2u + 96u * 6u * 8u);
  ASSERT_EQ(font[0], 6);
  ASSERT_EQ(font[1], 8);
  ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
  // The character whose glyph stands in the cell at (x, y), '?' for none.
  auto cellAt = [&](int x, int y) {
    for (int code = 32; code <= 126; ++code) {
      bool same = true;
      for (int c = 0; c < 6 && same; ++c)
        for (int r = 0; r < 8 && same; ++r)
          same = (font[2 + (code - 32) * 48 + c * 8 + r] == 1) == (screen.at(x + c, y + r) == 150);
      if (same) return static_cast<char>(code);
    }
    return '?';
  };
  struct Case {
    const char* title;
    int right;  // the band's columns 23 to right - 1
    const char* shown;
  };
  const Case cases[] = {
      {"SHORTDATA.PNG", 101, "SHORTDATA.PNG"},
      {"SHORTDATA.PNG", 100, "SHO...TA.PNG"},
      {"C:\\WORK\\SHORTDATA.PNG", 149, "C:\\WORK\\SHORTDATA.PNG"},
      {"C:\\WORK\\SHORTDATA.PNG", 148, "SHORTDATA.PNG"},
      {"/tmp/pics/averyverylongpicturename.dpc", 100, "ave...me.dpc"},
      // The classic program draws the tilde as a blank.
      {"MYLONG~1.DPC", 92, TestsInClassic() ? "MY... 1.DPC" : "MY...~1.DPC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    screen = GuardedPlane(Desktop);
    PicWindow& w = PicWindows[1];
    w = PicWindow{20, static_cast<int16_t>(c.right), 40, 100, 0, 0, 0, 0, 2, 144, 0, 127, 150, 150, 2, c.title, " "};
    DrawPicWindow(1, screen.data());
    std::string shown;
    for (int x = 23; x + 6 <= c.right; x += 6) shown += cellAt(x, 42);
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    EXPECT_EQ(shown, c.shown);
    // Nothing of the title beyond the band: the frame's edge, then the desktop.
    for (int y = 41; y <= 51; ++y) {
      EXPECT_EQ(screen.at(c.right, y), 141) << y;
      for (int x = c.right + 1; x < ScreenWidth; ++x) ASSERT_EQ(screen.at(x, y), Desktop) << x << "," << y;
    }
  }
}

// -------------------------------------------------------------------- zoom

TEST_F(PicWindowTest, ZoomShowsEachPixelAsABlock) {
  struct Case {
    int zoom;
    int right, bottom;
  };
  // A 60 by 40 picture at (0, 26): wider than the screen from zoom 6, taller
  // than the space above the panel from zoom 4.
  const Case cases[] = {{1, 65, 82},   {2, 125, 122}, {3, 185, 162}, {4, 245, 163},
                        {5, 305, 163}, {6, 319, 163}, {7, 319, 163}, {8, 319, 163}};
  for (const Case& c : cases)
    for (const auto& [scrollX, scrollY] : {std::pair{0, 0}, std::pair{3, 2}}) {
      SCOPED_TRACE(::testing::Message() << "zoom " << c.zoom << " scroll " << scrollX << "," << scrollY);
      screen = GuardedPlane(Desktop);
      UsePicture(60, 40, Pattern);
      SetStartWindow("ZOOM");
      PicWindow& w = PicWindows[1];
      w.Zoom = static_cast<uint8_t>(c.zoom);
      w.ScrollX = static_cast<int16_t>(scrollX);
      w.ScrollY = static_cast<int16_t>(scrollY);
      DrawAndCompare(1);
      EXPECT_EQ(w.Right, c.right);
      EXPECT_EQ(w.Bottom, c.bottom);
      // The view up to column 316 and row 160: block (px, py) of Z by Z
      // pixels holds picture pixel (ScrollX + px, ScrollY + py).
      const int lastX = std::min(c.right - 3, 316), lastY = std::min(c.bottom - 3, 160);
      for (int y = 40; y <= lastY; ++y)
        for (int x = 3; x <= lastX; ++x) {
          const int sx = scrollX + (x - 3) / c.zoom, sy = scrollY + (y - 40) / c.zoom;
          const uint8_t want = sx < 60 && sy < 40 ? Pattern(sx, sy) : uint8_t{127};
          ASSERT_EQ(screen.at(x, y), want) << x << "," << y;
        }
      EXPECT_EQ(screen.at(lastX + 1, 50), 135);
      EXPECT_EQ(screen.at(50, lastY + 1), 143);
    }
}

// ------------------------------------------------------------- all windows

TEST_F(PicWindowTest, AllWindowsDrawInOrderUpToWindowCount) {
  UsePicture(31, 31, StartPicture);
  SetStartWindow("ONE");
  PicWindows[2] = PicWindow{40, 200, 50, 140, 0, 0, 1, 0, 3, 100, 20, 90, 150, 150, 1, "TWO", " "};
  PicWindows[3] = PicWindow{30, 120, 80, 150, 0, 0, 1, 1, 3, 60, 57, 50, 15, 15, 1, "THREE", "!"};
  PicWindows[4] = PicWindow{0, 319, 26, 163, 0, 0, 0, 1, 4, 200, 200, 200, 200, 200, 1, "FOUR", " "};
  WindowCount = 3;

  DrawAllWindows(screen.data());
  Expected e;
  for (int i = 1; i <= 3; ++i) ExpectWindow(e, PicWindows[i], picture.data());
  EXPECT_TRUE(SamePlane(screen, e));
  EXPECT_TRUE(screen.GuardsIntact());
  EXPECT_EQ(PicWindows[1].Right, 67);
  EXPECT_EQ(PicWindows[1].Bottom, 104);
  // Where all three overlap, the third window's view shows; its close button
  // took slot 3, window 4 never registered its slot.
  EXPECT_EQ(screen.at(50, 100), 50);
  EXPECT_EQ(screen.at(45, 70), 90);
  EXPECT_EQ(ButtonCount, 3);
  EXPECT_EQ(ButtonTable[3].X, 110);
  EXPECT_EQ(ButtonTable[4].X, 0);

  // No window open: nothing drawn.
  screen = GuardedPlane(Desktop);
  WindowCount = 0;
  DrawAllWindows(screen.data());
  EXPECT_TRUE(RowsAre(screen, 0, 199, Desktop));
}

// ------------------------------------------------ where a picture shows

// A picture window at (left, top) with the zoom and scroll given, Right and
// Bottom as the drawing sizes it.
PicWindow& PlacedWindow(int left, int top, int zoom, int scrollX = 0, int scrollY = 0) {
  SetStartWindow("W");
  PicWindow& w = PicWindows[1];
  w.Left = static_cast<int16_t>(left);
  w.Top = static_cast<uint8_t>(top);
  w.Zoom = static_cast<uint8_t>(zoom);
  w.ScrollX = static_cast<int16_t>(scrollX);
  w.ScrollY = static_cast<int16_t>(scrollY);
  return w;
}

TEST_F(PicWindowTest, APictureOpensAtZoomTwoWhenItShowsWholeThereElseAtOne) {
  // At (0, 26) the view has room for 314 columns (3 to 316) and 121 rows
  // (40 to 160).
  struct Case {
    int width, height, left, top;
    int zoom;
  };
  const Case cases[] = {
      {320, 200, 0, 26, 1}, {160, 100, 0, 26, 1}, {100, 60, 0, 26, 2}, {31, 31, 0, 26, 2},
      {1, 1, 0, 26, 2},     {320, 1, 0, 26, 1},   {1, 200, 0, 26, 1},  {157, 60, 0, 26, 2},
      {158, 60, 0, 26, 1},  {157, 61, 0, 26, 1},  {200, 100, 0, 26, 1},
      // A window that stands elsewhere has the room left from its place:
      // at column 100, 214 columns; at row 70, 77 rows.
      {100, 60, 100, 26, 2}, {100, 60, 120, 26, 1}, {31, 38, 0, 70, 2}, {31, 39, 0, 70, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + " at (" + std::to_string(c.left) +
                 ", " + std::to_string(c.top) + ")");
    UsePicture(c.width, c.height, Pattern);
    PicWindow& w = PlacedWindow(c.left, c.top, 5);
    EXPECT_EQ(OpeningZoom(w), c.zoom);
  }
}

TEST_F(PicWindowTest, TheScrollStopsWhereThePicturesLastPixelShowsWhole) {
  struct Case {
    int width, height, left, top, zoom;
    int maxX, maxY;
  };
  const Case cases[] = {
      // 314 columns show 314 at zoom 1, 157 at 2, 104 at 3 (312 pixels), 39
      // at 8; 121 rows show 121, 60, 40 and 15.
      {320, 200, 0, 26, 1, 6, 79},
      {320, 200, 0, 26, 2, 163, 140},
      {320, 200, 0, 26, 3, 216, 160},
      {320, 200, 0, 26, 8, 281, 185},
      // A picture the view shows whole has nothing to scroll.
      {31, 31, 0, 26, 3, 0, 0},
      {31, 31, 0, 26, 8, 0, 16},
      {158, 4, 0, 26, 2, 1, 0},
      {157, 4, 0, 26, 2, 0, 0},
      {1, 1, 0, 26, 8, 0, 0},
      // A window moved right or down shows less.
      {100, 100, 150, 60, 2, 18, 57},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + " at zoom " + std::to_string(c.zoom));
    UsePicture(c.width, c.height, Pattern);
    PicWindow& w = PlacedWindow(c.left, c.top, c.zoom);
    EXPECT_EQ(MaxScrollX(w), c.maxX);
    EXPECT_EQ(MaxScrollY(w), c.maxY);
  }
}

TEST_F(PicWindowTest, ThePointerIsOverThePixelAClickThereActsOn) {
  // The pointer maps as the marker maps it: a zoomed pixel's first screen
  // column belongs to the pixel to its left.
  struct Case {
    const char* what;
    int zoom, scrollX, scrollY;
    int x, y;
    bool on;
    int px, py;
  };
  const Case cases[] = {
      {"zoom 2 at (10, 50)", 2, 0, 0, 10, 50, true, 3, 5},
      {"zoom 2 at the view's first pixel", 2, 0, 0, 4, 40, true, 0, 0},
      {"zoom 2 at the first column of pixel 0", 2, 0, 0, 3, 41, false, 0, 0},
      {"zoom 2 on the inner frame's left column", 2, 0, 0, 2, 50, false, 0, 0},
      {"zoom 2 at the last picture column", 2, 0, 0, 65, 50, true, 30, 5},
      {"zoom 2 right of the picture", 2, 0, 0, 66, 50, false, 0, 0},
      {"zoom 2 at the last row", 2, 0, 0, 10, 101, true, 3, 30},
      {"zoom 2 on the title band", 2, 0, 0, 10, 30, false, 0, 0},
      {"zoom 2 on the row above the view", 2, 0, 0, 10, 39, false, 0, 0},
      {"zoom 2 on the desktop", 2, 0, 0, 200, 60, false, 0, 0},
      {"zoom 1 at (10, 50)", 1, 0, 0, 10, 50, true, 6, 10},
      // At zoom 8 a zoomed pixel's last screen row belongs to the pixel below.
      {"zoom 8 on the last row of pixel (0, 0)", 8, 0, 0, 10, 47, true, 0, 1},
      {"zoom 8 on the row above it", 8, 0, 0, 10, 46, true, 0, 0},
      {"zoom 8 scrolled to row 16", 8, 0, 16, 250, 150, true, 30, 29},
      {"zoom 8 on the view's last row, past the last whole row", 8, 0, 16, 250, 160, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UsePicture(31, 31, Pattern);
    PlacedWindow(0, 26, c.zoom, c.scrollX, c.scrollY);
    DrawPicWindow(1, screen.data());
    MouseX = static_cast<uint16_t>(c.x);
    MouseY = static_cast<uint8_t>(c.y);
    int32_t px = -7, py = -7;
    ASSERT_EQ(PointerPicturePixel(px, py), c.on);
    if (c.on) {
      EXPECT_EQ(px, c.px);
      EXPECT_EQ(py, c.py);
    }
  }
}

TEST_F(PicWindowTest, ThePointerIsOverThePictureOfTheTopmostViewAndNoneUnderAMenu) {
  UsePicture(31, 31, Pattern);
  PlacedWindow(0, 26, 2);
  DrawPicWindow(1, screen.data());
  // Window 2 over window 1 at zoom 1 from (5, 30): its view from (8, 44).
  PicWindows[2] = PicWindows[1];
  PicWindows[2].Left = 5;
  PicWindows[2].Top = 30;
  PicWindows[2].Zoom = 1;
  PicWindows[2].CloseButtonSlot = 3;
  DrawPicWindow(2, screen.data());
  MouseX = 20;
  MouseY = 60;
  int32_t px = 0, py = 0;
  WindowCount = 1;
  ASSERT_TRUE(PointerPicturePixel(px, py));
  EXPECT_EQ(px, 8);
  EXPECT_EQ(py, 10);
  WindowCount = 2;
  ASSERT_TRUE(PointerPicturePixel(px, py));
  EXPECT_EQ(px, 11);
  EXPECT_EQ(py, 16);
  // A window that is not a picture window shows no picture.
  PicWindows[2].Kind = 1;
  ASSERT_TRUE(PointerPicturePixel(px, py));
  EXPECT_EQ(px, 8);
  // An open menu is over the picture.
  MenuNumber = 2;
  EXPECT_FALSE(PointerPicturePixel(px, py));
  MenuNumber = 0;
  // No picture in memory, no pixel.
  PictureBuffer = nullptr;
  EXPECT_FALSE(PointerPicturePixel(px, py));
}

}  // namespace
