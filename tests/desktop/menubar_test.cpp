// Drawing the menu bar: the bevel in shades of MenuBarColour, the upper band
// with its two logos and the "R2" mark, the menu titles over their shadow,
// and the desktop below the bar. The logos are read once, at start-up, and
// drawn from memory.
#include "desktop/menubar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/shared.h"
#include "platform/platform.h"
#include "support/plane_support.h"
#include "support/test_support.h"

namespace {

constexpr uint8_t Before = 77;  // what the target holds before drawing

// A DPX sprite: its size and one word per pixel, rows from the top down.
struct Sprite {
  int width = 0;
  int height = 0;
  std::vector<uint16_t> words;

  std::vector<uint8_t> Bytes() const {
    return DpcBytes(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), words);
  }
};

Sprite Solid(int width, int height, uint16_t word) {
  return Sprite{width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), word)};
}

// The logos of most tests. The wordmark, 6 by 4, centred on (65, 7) covers x
// 62 to 67, y 5 to 8; its second word is 0 (transparent), its third 0x0100
// (not transparent: colour 0), its fourth 0x01C8 (colour 200). The icon, 5 by
// 3, centred on (7, 7) covers x 5 to 9, y 6 to 8, with two words of 0.
Sprite Wordmark() {
  Sprite s{6, 4, {}};
  for (int i = 0; i < 24; ++i) s.words.push_back(static_cast<uint16_t>(30 + i));
  s.words[1] = 0;
  s.words[2] = 0x0100;
  s.words[3] = 0x01C8;
  return s;
}
Sprite Icon() { return Sprite{5, 3, {60, 61, 62, 63, 64, 0, 66, 0, 68, 69, 70, 71, 72, 73, 74}}; }

// Where those logos land: one row of colours from a first column, -1 where
// the band shows through.
struct LogoRow {
  int x;
  int y;
  std::vector<int> colours;
};
const std::vector<LogoRow> WordmarkPixels = {
    {62, 5, {30, -1, 0, 200, 34, 35}},
    {62, 6, {36, 37, 38, 39, 40, 41}},
    {62, 7, {42, 43, 44, 45, 46, 47}},
    {62, 8, {48, 49, 50, 51, 52, 53}},
};
const std::vector<LogoRow> IconPixels = {
    {5, 6, {60, 61, 62, 63, 64}},
    {5, 7, {-1, 66, -1, 68, 69}},
    {5, 8, {70, 71, 72, 73, 74}},
};

// The shades of one bar colour, as the bar's parts show them.
struct BarShades {
  uint8_t topLeft;      // (0, 0): bar - 6
  uint8_t top;          // row 0 from x 1: bar - 1
  uint8_t left;         // column 0, rows 1 to 24: bar - 9
  uint8_t right;        // column 319, rows 1 to 24: bar - 3
  uint8_t band;         // rows 1 to 13, x 1 to 318: MenuBandColour
  uint8_t lower;        // rows 14 to 24, x 1 to 318: bar - 6
  uint8_t bottomLeft;   // (0, 25): bar - 11
  uint8_t bottom;       // row 25, x 1 to 318: bar - 10
  uint8_t bottomRight;  // (319, 25): bar - 6
  bool darkLine;        // row 14 across in bar - 10
};
const BarShades StartUpShades = {138, 143, 135, 141, 0, 138, 133, 134, 138, false};

// The titles " File  Edit  Tools  Filters  Palette  Options  Help" in the
// test font's cells from (4, 15): File in x 10 to 33, Edit 46 to 69, Tools
// 82 to 111, Filters 124 to 165, Palette 178 to 219, Options 232 to 273 and
// Help 286 to 309.
const char* const TitleCells = ".XXXX..XXXX..XXXXX..XXXXXXX..XXXXXXX..XXXXXXX..XXXX";

struct Expected : ExpectedPlane {
  Expected() : ExpectedPlane(Before) {}
  void Bar(const BarShades& s, uint8_t desktop) {
    Set(0, 0, s.topLeft);
    Box(1, 0, 319, 0, s.top);
    Box(0, 1, 0, 24, s.left);
    Box(319, 1, 319, 24, s.right);
    Box(1, 1, 318, 13, s.band);
    Box(1, 14, 318, 24, s.lower);
    if (s.darkLine) Box(0, 14, 319, 14, s.bottom);
    Set(0, 25, s.bottomLeft);
    Box(1, 25, 318, 25, s.bottom);
    Set(319, 25, s.bottomRight);
    Box(0, 26, 319, 199, desktop);
  }
  void Logo(const std::vector<LogoRow>& rows) {
    for (const LogoRow& r : rows)
      for (size_t i = 0; i < r.colours.size(); ++i)
        if (r.colours[i] >= 0) Set(r.x + static_cast<int>(i), r.y, static_cast<uint8_t>(r.colours[i]));
  }
  // "R2" in the gradient from 150: glyph row r in 150 - r.
  void Mark() { Cells(111, 3, "XX", {150, 149, 148, 147, 146, 145, 144, 143}); }
  // The titles over their shadow one row lower.
  void Titles(std::vector<uint8_t> shadow, uint8_t colour) {
    Cells(4, 16, TitleCells, shadow);
    Cells(4, 15, TitleCells, colour);
  }
  // The whole bar with the fixture's logos and the start-up title colour.
  void Standard(const BarShades& s, uint8_t desktop = 107) {
    Bar(s, desktop);
    Logo(WordmarkPixels);
    Logo(IconPixels);
    Mark();
    Titles({136}, 144);
  }
};

// Every test draws with the test font and the logos above, read from an
// empty working folder of its own.
class MenuBarDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    UseStartUpSettings();
    UseTestFont();
    savedDataDirectory = DataDirectory;
    DataDirectory = DataDir();
  }
  void TearDown() override { DataDirectory = savedDataDirectory; }

  void UseLogos(const Sprite& wordmark, const Sprite& icon) {
    WriteFileBytes("PMA2.DPX", wordmark.Bytes());
    WriteFileBytes("PI4.DPX", icon.Bytes());
    LoadMenuBarLogos();
  }
  void Draw() {
    plane = GuardedPlane(Before);
    DrawMenuBar(plane.data());
  }

  TempDir here;
  GuardedPlane plane{Before};
  std::string savedDataDirectory;
};

TEST_F(MenuBarDrawing, StartUpColoursEveryPixel) {
  UseLogos(Wordmark(), Icon());
  Draw();
  Expected e;
  e.Standard(StartUpShades);
  EXPECT_TRUE(SamePlane(plane, e));
}

struct DarkLineCase {
  uint8_t bar;
  uint8_t band;
  BarShades shades;
};

TEST_F(MenuBarDrawing, ShadesWrapAndTheDarkLineComesOnlyWhenBarIsBandPlusThree) {
  const DarkLineCase cases[] = {
      {3, 0, {253, 2, 250, 0, 0, 253, 248, 249, 253, true}},           // the usual example
      {144, 141, {138, 143, 135, 141, 141, 138, 133, 134, 138, true}},  //
      {1, 254, {251, 0, 248, 254, 254, 251, 246, 247, 251, true}},      // band + 3 wraps past 255
      {144, 0, StartUpShades},                                          // start-up colours
      {4, 0, {254, 3, 251, 1, 0, 254, 249, 250, 254, false}},           // band + 4
      {2, 0, {252, 1, 249, 255, 0, 252, 247, 248, 252, false}},         // band + 2
      {0, 3, {250, 255, 247, 253, 3, 250, 245, 246, 250, false}},       // bar - 3, the wrong way round
  };
  UseLogos(Wordmark(), Icon());
  for (const DarkLineCase& c : cases) {
    SCOPED_TRACE("MenuBarColour " + std::to_string(c.bar) + ", MenuBandColour " + std::to_string(c.band));
    MenuBarColour = c.bar;
    MenuBandColour = c.band;
    Draw();
    Expected e;
    e.Standard(c.shades);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(MenuBarDrawing, SmallBarColourWrapsItsShades) {
  UseLogos(Wordmark(), Icon());
  MenuBarColour = 4;
  Draw();
  EXPECT_EQ(plane.at(0, 0), 254);     // 4 - 6
  EXPECT_EQ(plane.at(160, 0), 3);     // 4 - 1
  EXPECT_EQ(plane.at(0, 10), 251);    // 4 - 9
  EXPECT_EQ(plane.at(319, 10), 1);    // 4 - 3
  EXPECT_EQ(plane.at(160, 20), 254);  // 4 - 6
  EXPECT_EQ(plane.at(160, 25), 250);  // 4 - 10
  EXPECT_EQ(plane.at(0, 25), 249);    // 4 - 11
  EXPECT_EQ(plane.at(319, 25), 254);  // 4 - 6
}

TEST_F(MenuBarDrawing, DesktopColourFillsEveryRowBelowTheBar) {
  UseLogos(Wordmark(), Icon());
  DesktopColour = 0;
  Draw();
  Expected e;
  e.Standard(StartUpShades, 0);
  EXPECT_TRUE(SamePlane(plane, e));
}

struct TitleColourCase {
  uint8_t title;
  std::vector<uint8_t> shadow;  // glyph rows 0 to 7 of the shadow
};

TEST_F(MenuBarDrawing, TitlesStandOverTheirShadow) {
  const TitleColourCase cases[] = {
      {144, {136}},                                   // start-up: shadow 8 darker
      {150, {138}},                                   // 150 has a shadow 12 darker
      {5, {209, 208, 207, 206, 205, 204, 203, 202}},  // the code wraps to 65533: a gradient from 209
      {0, {204, 203, 202, 201, 200, 199, 198, 197}},  // 65528: from 204
  };
  UseLogos(Wordmark(), Icon());
  for (const TitleColourCase& c : cases) {
    SCOPED_TRACE("MenuTitleColour " + std::to_string(c.title));
    MenuTitleColour = c.title;
    Draw();
    Expected e;
    e.Bar(StartUpShades, 107);
    e.Logo(WordmarkPixels);
    e.Logo(IconPixels);
    e.Mark();
    e.Titles(c.shadow, c.title);
    EXPECT_TRUE(SamePlane(plane, e));
    // The "F" of File: its top row on row 15 at x 10 and 11, the shadow of
    // the second pixel below it at (11, 16).
    EXPECT_EQ(plane.at(10, 15), c.title);
    EXPECT_EQ(plane.at(11, 15), c.title);
    EXPECT_EQ(plane.at(11, 16), c.shadow[0]);
  }
}

TEST_F(MenuBarDrawing, MarkIsDrawnInTheGradientFrom150) {
  UseLogos(Wordmark(), Icon());
  MenuBandColour = 20;
  Draw();
  BarShades shades = StartUpShades;
  shades.band = 20;
  Expected e;
  e.Standard(shades);
  EXPECT_TRUE(SamePlane(plane, e));
  // "R" has ink on its top row (150), "2" on its bottom row 7 (143).
  EXPECT_EQ(plane.at(111, 3), 150);
  EXPECT_EQ(plane.at(111, 4), 149);
  EXPECT_EQ(plane.at(118, 10), 143);
  EXPECT_EQ(plane.at(113, 3), 20);
}

TEST_F(MenuBarDrawing, LogosAreCentredWithZeroTransparent) {
  UseLogos(Wordmark(), Icon());
  MenuBandColour = 20;
  Draw();
  EXPECT_EQ(plane.at(61, 5), 20);  // left of the wordmark
  EXPECT_EQ(plane.at(62, 5), 30);  // its top-left pixel
  EXPECT_EQ(plane.at(63, 5), 20);  // word 0: the band shows
  EXPECT_EQ(plane.at(64, 5), 0);   // word 0x0100
  EXPECT_EQ(plane.at(65, 5), 200);
  EXPECT_EQ(plane.at(67, 8), 53);  // its bottom-right pixel
  EXPECT_EQ(plane.at(68, 8), 20);
  EXPECT_EQ(plane.at(62, 9), 20);
  EXPECT_EQ(plane.at(5, 6), 60);  // the icon's top-left pixel
  EXPECT_EQ(plane.at(9, 8), 74);  // and its bottom-right one
  EXPECT_EQ(plane.at(5, 7), 20);  // its transparent words
  EXPECT_EQ(plane.at(7, 7), 20);
  EXPECT_EQ(plane.at(4, 7), 20);
  EXPECT_EQ(plane.at(10, 7), 20);
}

TEST_F(MenuBarDrawing, IconOverWordmarkOverDesktopUnderMarkAndTitles) {
  // A wordmark 120 by 30 (x 5 to 124, y -8 to 21) reaching over the icon's
  // place, the mark and the titles; an icon 9 by 41 (x 3 to 11, y -13 to 27)
  // reaching down into the desktop.
  UseLogos(Solid(120, 30, 33), Solid(9, 41, 44));
  Draw();
  Expected e;
  e.Bar(StartUpShades, 107);
  e.Box(5, 0, 124, 21, 33);
  e.Box(3, 0, 11, 27, 44);
  e.Mark();
  e.Titles({136}, 144);
  EXPECT_TRUE(SamePlane(plane, e));

  EXPECT_EQ(plane.at(7, 0), 44);    // the icon over the top line
  EXPECT_EQ(plane.at(7, 27), 44);   // and over the desktop
  EXPECT_EQ(plane.at(7, 28), 107);
  EXPECT_EQ(plane.at(12, 5), 33);   // the wordmark beside it
  EXPECT_EQ(plane.at(125, 21), 138);
  EXPECT_EQ(plane.at(111, 3), 150);  // "R2" over the wordmark
  EXPECT_EQ(plane.at(10, 15), 144);  // the "F" of File over the icon
}

TEST_F(MenuBarDrawing, LogoLargerThanTheScreenKeepsOnlyWhatLandsOnIt) {
  // 400 by 300 centred on (65, 7): its left half rounded, 200 columns and
  // 150 rows lie left of and above the centre, so file column 135 and row
  // 143 land on (0, 0), and the file's last column 399 on x 264, its last
  // row 299 on y 156.
  Sprite big{400, 300, {}};
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 400; ++c) big.words.push_back(static_cast<uint16_t>(1 + (c * 3 + r * 7) % 250));
  UseLogos(big, Icon());
  Draw();
  Expected e;
  e.Bar(StartUpShades, 107);
  for (int y = 0; y <= 156; ++y)
    for (int x = 0; x <= 264; ++x) e.Set(x, y, static_cast<uint8_t>(1 + ((x + 135) * 3 + (y + 143) * 7) % 250));
  e.Logo(IconPixels);
  e.Mark();
  e.Titles({136}, 144);
  EXPECT_TRUE(SamePlane(plane, e));
}

TEST_F(MenuBarDrawing, LogosAreDrawnFromMemoryOnceRead) {
  UseLogos(Wordmark(), Icon());
  // The files go, or turn into junk, after start-up: the bar stays the same,
  // and nothing ends the run.
  std::remove("PMA2.DPX");
  WriteFileBytes("PI4.DPX", {1});
  DataDirectory = here.path;
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE("drawing " + std::to_string(pass + 1));
    Draw();
    Expected e;
    e.Standard(StartUpShades);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

struct BrokenLogoCase {
  const char* what;
  bool wordmarkPresent;
  std::vector<uint8_t> wordmark;
  bool iconPresent;
  std::vector<uint8_t> icon;
  int exitCode;
  const char* report;
};

TEST_F(MenuBarDrawing, MissingOrShortLogoEndsTheStartWithItsReport) {
  const std::vector<uint8_t> good = Solid(3, 3, 9).Bytes();
  const std::vector<uint8_t> tooShortForHeader = {1};
  const std::vector<uint8_t> tooShortForPixels = DpcBytes(2, 2, {9, 9, 9, 9});
  // A header of 32768 by 32768 over a few words: refused from its size,
  // without a gigabyte taken for it.
  const std::vector<uint8_t> hugeHeader = DpcBytes(32767, 32767, {9, 9, 9, 9});
  const BrokenLogoCase cases[] = {
      {"no PMA2.DPX", false, {}, true, good, 2, "Runtime error 2: file not found: PMA2.DPX\n"},
      {"no PI4.DPX", true, good, false, {}, 2, "Runtime error 2: file not found: PI4.DPX\n"},
      {"neither file", false, {}, false, {}, 2, "Runtime error 2: file not found: PMA2.DPX\n"},
      {"PMA2.DPX without a whole header", true, tooShortForHeader, true, good, 100,
       "Runtime error 100: disk read error: PMA2.DPX\n"},
      {"PI4.DPX ending before its pixels", true, good, true, tooShortForPixels, 100,
       "Runtime error 100: disk read error: PI4.DPX\n"},
      {"PMA2.DPX with a huge header", true, hugeHeader, true, good, 100,
       "Runtime error 100: disk read error: PMA2.DPX\n"},
  };
  for (const BrokenLogoCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // Neither the working directory nor the data directory has the missing one.
    DataDirectory = dir.path;
    if (c.wordmarkPresent) WriteFileBytes("PMA2.DPX", c.wordmark);
    if (c.iconPresent) WriteFileBytes("PI4.DPX", c.icon);
    int code = -1;
    testing::internal::CaptureStdout();
    try {
      LoadMenuBarLogos();
    } catch (const ProgramEnd& end) {
      code = end.exitCode;
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.report);
    EXPECT_EQ(code, c.exitCode);
  }
}

// The delivered font and logos, from the data folder.
class DeliveredMenuBar : public MenuBarDrawing {
 protected:
  void SetUp() override {
    MenuBarDrawing::SetUp();
    ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
    ASSERT_EQ(FontWidth, 6);
    ASSERT_EQ(FontHeight, 8);
    LoadMenuBarLogos();
    Draw();
  }
};

TEST_F(DeliveredMenuBar, StartUpShadesLogosAndDesktop) {
  EXPECT_EQ(plane.at(0, 0), 138);
  for (int x = 1; x <= 319; ++x) EXPECT_EQ(plane.at(x, 0), 143) << "top line at x " << x;
  for (int y = 1; y <= 24; ++y) {
    EXPECT_EQ(plane.at(0, y), 135) << "left edge at y " << y;
    EXPECT_EQ(plane.at(319, y), 141) << "right edge at y " << y;
  }
  EXPECT_EQ(plane.at(0, 25), 133);
  for (int x = 1; x <= 318; ++x) EXPECT_EQ(plane.at(x, 25), 134) << "bottom line at x " << x;
  EXPECT_EQ(plane.at(319, 25), 138);
  for (int x = 1; x <= 318; ++x) EXPECT_EQ(plane.at(x, 14), 138) << "row 14 at x " << x;
  for (int y = 1; y <= 13; ++y) {
    EXPECT_EQ(plane.at(17, y), 0) << "band between the logos at y " << y;
    EXPECT_EQ(plane.at(200, y), 0) << "band right of the mark at y " << y;
  }
  for (int y = 15; y <= 24; ++y) EXPECT_EQ(plane.at(40, y), 138) << "lower band between titles at y " << y;
  int desktopWrong = 0;
  for (int y = 26; y <= 199; ++y)
    for (int x = 0; x <= 319; ++x) desktopWrong += plane.at(x, y) != 107;
  EXPECT_EQ(desktopWrong, 0) << "pixels of rows 26 to 199 not in DesktopColour";

  // The delivered logos did draw: each covers band pixels with colour.
  int icon = 0, wordmark = 0;
  for (int y = 1; y <= 13; ++y) {
    for (int x = 1; x <= 13; ++x) icon += plane.at(x, y) != 0;
    for (int x = 23; x <= 106; ++x) wordmark += plane.at(x, y) != 0;
  }
  EXPECT_GT(icon, 0);
  EXPECT_GT(wordmark, 0);
  EXPECT_TRUE(plane.GuardsIntact());
}

struct TitleCell {
  const char* name;
  int first;
  int last;
};

TEST_F(DeliveredMenuBar, TitleWordsFallInTheirSixPixelCells) {
  const TitleCell titles[] = {{"File", 10, 33},     {"Edit", 46, 69},     {"Tools", 82, 111},
                              {"Filters", 124, 165}, {"Palette", 178, 219}, {"Options", 232, 273},
                              {"Help", 286, 309}};
  auto inkInColumn = [&](int x) {
    for (int y = 15; y <= 23; ++y)
      if (plane.at(x, y) != 138) return true;
    return false;
  };
  std::vector<bool> covered(ScreenWidth, false);
  for (const TitleCell& t : titles) {
    SCOPED_TRACE(t.name);
    int minInk = -1, maxInk = -1;
    for (int x = t.first; x <= t.last; ++x) {
      covered[static_cast<size_t>(x)] = true;
      if (inkInColumn(x)) {
        if (minInk < 0) minInk = x;
        maxInk = x;
      }
    }
    // Every title starts with a capital whose left column has ink; the cell's
    // right-hand column stays blank.
    EXPECT_EQ(minInk, t.first);
    EXPECT_GE(maxInk, t.last - 2);
    EXPECT_LE(maxInk, t.last - 1);
  }
  for (int x = 1; x <= 318; ++x) {
    if (!covered[static_cast<size_t>(x)]) {
      EXPECT_FALSE(inkInColumn(x)) << "title ink between titles at x " << x;
    }
  }
}

TEST_F(DeliveredMenuBar, MarkIsInTheGradientFrom150) {
  int ink = 0;
  for (int y = 1; y <= 13; ++y)
    for (int x = 108; x <= 130; ++x)
      if (plane.at(x, y) != 0) {
        ++ink;
        EXPECT_EQ(plane.at(x, y), 150 - (y - 3)) << "glyph row " << y - 3 << " at x " << x;
      }
  EXPECT_GT(ink, 0);
}

}  // namespace
