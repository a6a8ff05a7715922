// Drawing the menu bar: the bevel in shades of MenuBarColour, the upper band
// with its two logos and the "R2" mark, the menu titles over their shadow,
// and the desktop below the bar.
#include "desktop/menubar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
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
  // Read a sprite file, to draw the delivered logos into the expected plane.
  static Sprite FromFile(const std::string& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    Sprite s;
    if (bytes.size() < 4) return s;
    auto word = [&](size_t i) { return static_cast<uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8); };
    s.width = static_cast<int16_t>(word(0)) + 1;
    s.height = static_cast<int16_t>(word(1)) + 1;
    for (size_t i = 2; 2 * i + 1 < bytes.size(); ++i) s.words.push_back(word(i));
    return s;
  }
};

// A sprite of one colour everywhere.
Sprite Solid(int width, int height, uint16_t word) {
  return Sprite{width, height, std::vector<uint16_t>(static_cast<size_t>(width * height), word)};
}

// The plane a drawing should leave, painted by the test itself.
struct Expected : ExpectedPlane {
  Expected() : ExpectedPlane(Before) {}
  void ShadowText(int x, int y, const std::string& text, uint16_t colour) {
    const uint16_t shadow = static_cast<uint16_t>(colour == 150 ? colour - 12 : colour - 8);
    Text(x, y + 1, text, shadow);
    Text(x, y, text, colour);
  }
  // A sprite centred on (x, y), the left and top halves rounded down; words
  // of 0 are transparent, the others give their low byte.
  void Centred(int x, int y, const Sprite& s) {
    const int left = x - s.width / 2, top = y - s.height / 2;
    for (int r = 0; r < s.height; ++r)
      for (int c = 0; c < s.width; ++c) {
        const uint16_t w = s.words[static_cast<size_t>(r * s.width + c)];
        if (w != 0) Set(left + c, top + r, static_cast<uint8_t>(w & 0xFF));
      }
  }
};

// The menu bar as the current settings should give it, in drawing order.
void ExpectMenuBar(Expected& e, const Sprite& wordmark, const Sprite& icon) {
  auto bar = [](int minus) { return static_cast<uint8_t>(MenuBarColour - minus); };
  e.Box(1, 1, 318, 14, MenuBandColour);
  e.Box(0, 0, 319, 0, bar(1));
  e.Box(1, 14, 318, 25, bar(6));
  e.Box(0, 1, 0, 25, bar(9));
  e.Box(319, 1, 319, 25, bar(3));
  e.Box(0, 25, 319, 25, bar(10));
  e.Set(0, 0, bar(6));
  e.Set(0, 25, bar(11));
  e.Set(319, 25, bar(6));
  if (MenuBarColour == static_cast<uint8_t>(MenuBandColour + 3)) e.Box(0, 14, 319, 14, bar(10));
  e.Box(0, 26, 319, 199, DesktopColour);
  e.Centred(65, 7, wordmark);
  e.Centred(7, 7, icon);
  e.Text(111, 3, "R2", 450);
  e.ShadowText(4, 15, " File  Edit  Tools  Filters  Palette  Options  Help", MenuTitleColour);
}

class MenuBarDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    UseStartUpSettings();
    savedDataDirectory = DataDirectory;
    ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
    ASSERT_EQ(FontWidth, 6);
    ASSERT_EQ(FontHeight, 8);
    DataDirectory = DataDir();
    wordmark = Sprite::FromFile(DataDir() + "/PMA2.DPX");
    icon = Sprite::FromFile(DataDir() + "/PI4.DPX");
    ASSERT_GT(wordmark.width, 0);
    ASSERT_GT(icon.width, 0);
  }

  void TearDown() override { DataDirectory = savedDataDirectory; }

  // The bar drawn from the delivered logos, in an empty working directory so
  // that the data directory's files are the ones found.
  void DrawWithDeliveredLogos() {
    TempDir here;
    DrawMenuBar(plane.data());
  }
  void ExpectDeliveredBar() {
    Expected e;
    ExpectMenuBar(e, wordmark, icon);
    EXPECT_TRUE(SamePlane(plane, e));
  }

  GuardedPlane plane{Before};
  std::string savedDataDirectory;
  Sprite wordmark;
  Sprite icon;
};

TEST_F(MenuBarDrawing, StartUpColoursPaintTheBevelAndTheWholeDesktop) {
  DrawWithDeliveredLogos();
  ExpectDeliveredBar();

  // The start-up shades, as the user sees them.
  EXPECT_EQ(plane.at(0, 0), 138);
  for (int x = 1; x <= 319; ++x) EXPECT_EQ(plane.at(x, 0), 143) << "top line at x " << x;
  for (int y = 1; y <= 24; ++y) {
    EXPECT_EQ(plane.at(0, y), 135) << "left edge at y " << y;
    EXPECT_EQ(plane.at(319, y), 141) << "right edge at y " << y;
  }
  EXPECT_EQ(plane.at(0, 25), 133);
  for (int x = 1; x <= 318; ++x) EXPECT_EQ(plane.at(x, 25), 134) << "bottom line at x " << x;
  EXPECT_EQ(plane.at(319, 25), 138);
  // No dark line under the band with the start-up colours.
  for (int x = 1; x <= 318; ++x) EXPECT_EQ(plane.at(x, 14), 138) << "row 14 at x " << x;
  // The band keeps colour 0 between the logos and the mark, the lower band
  // 138 between the titles.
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
  int icon1 = 0, wordmark1 = 0;
  for (int y = 1; y <= 13; ++y) {
    for (int x = 1; x <= 13; ++x) icon1 += plane.at(x, y) != 0;
    for (int x = 23; x <= 106; ++x) wordmark1 += plane.at(x, y) != 0;
  }
  EXPECT_GT(icon1, 0);
  EXPECT_GT(wordmark1, 0);
}

struct DarkLineCase {
  uint8_t bar;
  uint8_t band;
  bool line;
};

TEST_F(MenuBarDrawing, DarkLineUnderTheBandOnlyWhenBarIsBandPlusThree) {
  const DarkLineCase cases[] = {
      {3, 0, true},      // the usual example
      {144, 141, true},  //
      {1, 254, true},    // band + 3 wraps past 255
      {144, 0, false},   // start-up colours
      {4, 0, false},     // band + 4
      {2, 0, false},     // band + 2
      {0, 3, false},     // bar - 3, the wrong way round
  };
  for (const DarkLineCase& c : cases) {
    SCOPED_TRACE("MenuBarColour " + std::to_string(c.bar) + ", MenuBandColour " + std::to_string(c.band));
    MenuBarColour = c.bar;
    MenuBandColour = c.band;
    plane = GuardedPlane(Before);
    DrawWithDeliveredLogos();
    ExpectDeliveredBar();
    const uint8_t dark = static_cast<uint8_t>(c.bar - 10);
    if (c.line) {
      for (int x = 0; x <= 319; ++x) EXPECT_EQ(plane.at(x, 14), dark) << "row 14 at x " << x;
    } else {
      EXPECT_EQ(plane.at(0, 14), static_cast<uint8_t>(c.bar - 9));
      EXPECT_EQ(plane.at(160, 14), static_cast<uint8_t>(c.bar - 6));
      EXPECT_EQ(plane.at(319, 14), static_cast<uint8_t>(c.bar - 3));
    }
  }
}

TEST_F(MenuBarDrawing, SmallBarColourWrapsItsShades) {
  MenuBarColour = 4;
  DrawWithDeliveredLogos();
  ExpectDeliveredBar();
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
  DesktopColour = 0;
  plane = GuardedPlane(200);
  DrawWithDeliveredLogos();
  ExpectDeliveredBar();
  EXPECT_EQ(plane.at(0, 26), 0);
  EXPECT_EQ(plane.at(319, 199), 0);
}

struct TitleColourCase {
  uint8_t title;
  uint8_t shadowTopRow;  // the shadow's colour on the row below the glyphs' top row
};

TEST_F(MenuBarDrawing, TitlesStandOverTheirShadow) {
  const TitleColourCase cases[] = {
      {144, 136},  // start-up: shadow 8 darker
      {150, 138},  // 150 has a shadow 12 darker
      {5, 209},    // the shadow code wraps to 65533, a gradient from 209 down
      {0, 204},
  };
  for (const TitleColourCase& c : cases) {
    SCOPED_TRACE("MenuTitleColour " + std::to_string(c.title));
    MenuTitleColour = c.title;
    plane = GuardedPlane(Before);
    DrawWithDeliveredLogos();
    ExpectDeliveredBar();
    // "F" of File: its top bar on row 15, the bar's shadow showing below it
    // on row 16 where the glyph's second row is blank (x 11 to 14).
    EXPECT_EQ(plane.at(10, 15), c.title);
    for (int x = 11; x <= 14; ++x) {
      EXPECT_EQ(plane.at(x, 15), c.title) << "x " << x;
      EXPECT_EQ(plane.at(x, 16), c.shadowTopRow) << "x " << x;
    }
  }
}

TEST_F(MenuBarDrawing, MarkIsDrawnInTheGradientFrom150) {
  MenuBandColour = 20;
  DrawWithDeliveredLogos();
  ExpectDeliveredBar();

  // The same text drawn alone on the band colour.
  GuardedPlane alone(20);
  DrawText(111, 3, "R2", 450, alone.data());
  int ink = 0;
  for (int y = 1; y <= 13; ++y)
    for (int x = 108; x <= 130; ++x) {
      EXPECT_EQ(plane.at(x, y), alone.at(x, y)) << "(" << x << "," << y << ")";
      if (plane.at(x, y) != 20) {
        ++ink;
        EXPECT_EQ(plane.at(x, y), 150 - (y - 3)) << "glyph row " << y - 3 << " at x " << x;
      }
    }
  EXPECT_GT(ink, 0);
  // "R" has ink on its top row (150) and on its bottom row 6 (144).
  EXPECT_EQ(plane.at(111, 3), 150);
  EXPECT_EQ(plane.at(111, 9), 144);
}

struct TitleCell {
  const char* name;
  int first;
  int last;
};

TEST_F(MenuBarDrawing, TitleWordsFallInTheirSixPixelCells) {
  DrawWithDeliveredLogos();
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
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(MenuBarDrawing, LogosFromTheWorkingDirectoryAreCentredWithZeroTransparent) {
  MenuBandColour = 20;
  // 6 by 4: centred on (65, 7) it covers x 62 to 67, y 5 to 8. Word 0 is
  // transparent; 0x0100 is not, and draws its low byte 0; 0x01C8 draws 200.
  Sprite wordmarkHere{6, 4, {}};
  for (int i = 0; i < 24; ++i) wordmarkHere.words.push_back(static_cast<uint16_t>(30 + i));
  wordmarkHere.words[1] = 0;
  wordmarkHere.words[2] = 0x0100;
  wordmarkHere.words[3] = 0x01C8;
  // 5 by 3: centred on (7, 7) it covers x 5 to 9, y 6 to 8.
  Sprite iconHere{5, 3, {60, 61, 62, 63, 64, 0, 66, 0, 68, 69, 70, 71, 72, 73, 74}};
  {
    TempDir here;
    WriteFileBytes("PMA2.DPX", wordmarkHere.Bytes());
    WriteFileBytes("PI4.DPX", iconHere.Bytes());
    DrawMenuBar(plane.data());
  }
  Expected e;
  ExpectMenuBar(e, wordmarkHere, iconHere);
  EXPECT_TRUE(SamePlane(plane, e));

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
  const Sprite big = Solid(120, 30, 33);
  const Sprite tall = Solid(9, 41, 44);
  {
    TempDir here;
    WriteFileBytes("PMA2.DPX", big.Bytes());
    WriteFileBytes("PI4.DPX", tall.Bytes());
    DrawMenuBar(plane.data());
  }
  Expected e;
  ExpectMenuBar(e, big, tall);
  EXPECT_TRUE(SamePlane(plane, e));

  EXPECT_EQ(plane.at(7, 0), 44);    // the icon over the top line
  EXPECT_EQ(plane.at(7, 27), 44);   // and over the desktop
  EXPECT_EQ(plane.at(7, 28), 107);
  EXPECT_EQ(plane.at(5, 5), 44);    // the icon over the wordmark
  EXPECT_EQ(plane.at(12, 5), 33);   // the wordmark beside it
  EXPECT_EQ(plane.at(123, 21), 33);
  EXPECT_EQ(plane.at(125, 21), 138);  // right of the wordmark, in the "F" of Filters
  EXPECT_EQ(plane.at(111, 3), 150);  // "R2" over the wordmark
  EXPECT_EQ(plane.at(10, 15), 144);  // the "F" of File over the icon
  EXPECT_EQ(plane.at(11, 16), 136);  // its shadow over the icon
  EXPECT_EQ(plane.at(13, 16), 136);  // and over the wordmark
}

struct BrokenLogoCase {
  const char* what;
  bool wordmarkPresent;
  std::vector<uint8_t> wordmark;
  bool iconPresent;
  std::vector<uint8_t> icon;
  int exitCode;
};

TEST_F(MenuBarDrawing, MissingOrShortLogoEndsTheRunWithItsError) {
  const std::vector<uint8_t> good = Solid(3, 3, 9).Bytes();
  const std::vector<uint8_t> tooShortForHeader = {1};
  const std::vector<uint8_t> tooShortForPixels = DpcBytes(2, 2, {9, 9, 9, 9});
  const BrokenLogoCase cases[] = {
      {"no PMA2.DPX", false, {}, true, good, DosError::FileNotFound},
      {"no PI4.DPX", true, good, false, {}, DosError::FileNotFound},
      {"neither file", false, {}, false, {}, DosError::FileNotFound},
      {"PMA2.DPX without a whole header", true, tooShortForHeader, true, good, DosError::DiskRead},
      {"PI4.DPX ending before its pixels", true, good, true, tooShortForPixels, DosError::DiskRead},
  };
  for (const BrokenLogoCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir here;
    // Neither the working directory nor the data directory has the missing one.
    DataDirectory = here.path;
    if (c.wordmarkPresent) WriteFileBytes("PMA2.DPX", c.wordmark);
    if (c.iconPresent) WriteFileBytes("PI4.DPX", c.icon);
    GuardedPlane target(Before);
    int code = -1;
    try {
      DrawMenuBar(target.data());
    } catch (const ProgramEnd& end) {
      code = end.exitCode;
    }
    EXPECT_EQ(code, c.exitCode);
    EXPECT_TRUE(target.GuardsIntact());
  }
}

}  // namespace
