// The generated data files: their formats, and what the interface relies on
// them for: a legible font, cursors with their hot spots and tints, logos that
// fit the menu bar, a notice that fits the screen, and an interface palette
// whose fixed colours stay apart and whose texts can be read. Also the
// generator's refusal of broken sources.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// A missing file only records a failure and comes back as an empty vector, because EXPECT_TRUE
// does not stop the test. Callers therefore check the size before they index the bytes.
std::vector<uint8_t> DataBytes(const std::string& name) {
  std::ifstream in(DataDir() + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name << " is missing";
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A DPX picture: width and height (header words + 1) and its pixel words.
struct Dpx {
  int width = 0;
  int height = 0;
  std::vector<int> pixels;
  // Pixels lie row by row, so (3, 2) in a picture 20 wide is element 43. Nothing checks the range:
  // callers first assert the size that ReadDpx gave.
  int At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// Little-endian and signed: the bytes 0x13 0x00 give 19, and 0xff 0xff give -1. Both bytes must
// exist, which ReadDpx makes sure of before it reads the header.
int WordAt(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<int16_t>(static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8));
}

// Reads a DPX data file; fails the test unless its size is exactly that of
// its header and every pixel word is a palette index (high byte 0).
Dpx ReadDpx(const std::string& name) {
  Dpx dpx;
  const std::vector<uint8_t> bytes = DataBytes(name);
  if (bytes.size() < 4) {
    ADD_FAILURE() << name << " has no header";
    return dpx;
  }
  dpx.width = WordAt(bytes, 0) + 1;
  dpx.height = WordAt(bytes, 2) + 1;
  EXPECT_GE(dpx.width, 1) << name;
  EXPECT_GE(dpx.height, 1) << name;
  // A header word may be negative, and a negative size turned into size_t would be huge, so both
  // factors are held at 0 or more. A 20 by 20 cursor must have 4 + 2 * 20 * 20 = 804 bytes.
  const size_t expected = 4 + 2 * static_cast<size_t>(std::max(dpx.width, 0)) * std::max(dpx.height, 0);
  if (bytes.size() != expected) {
    ADD_FAILURE() << name << " is " << bytes.size() << " bytes, its header asks for " << expected;
    // The size goes back to 0 by 0 to agree with the empty pixel list. Callers that assert a width
    // then stop before At could index nothing.
    dpx.width = dpx.height = 0;
    return dpx;
  }
  for (size_t i = 4; i < bytes.size(); i += 2) {
    // A wrong high byte is reported but does not end the read. The low byte is kept regardless, so
    // the picture still gets its full count of pixels.
    EXPECT_EQ(bytes[i + 1], 0) << name << " pixel word " << (i - 4) / 2;
    dpx.pixels.push_back(bytes[i]);
  }
  return dpx;
}

const char* const CursorFiles[] = {"MOUSE.DPX",   "CLICK.DPX",   "MAG.DPX",  "MAGC.DPX",
                                   "MAGB.DPX",    "MARKER.DPX",  "ROLLER1.DPX", "ROLLER2.DPX",
                                   "TEXT.DPX",    "DROP.DPX",    "DROPC.DPX", "SHAPER.DPX",
                                   "SELECT.DPX",  "FILL.DPX"};

TEST(GeneratedData, EachFileHasTheSizeOfItsFormat) {
  const std::vector<uint8_t> font = DataBytes("PELM.PMF");
  // 96 glyphs for codes 32 to 127, each 6 * 8 bytes, after the two bytes of width and height: 4610
  // in all. It is an ASSERT because the next lines index the header.
  ASSERT_EQ(font.size(), 2u + 96 * 6 * 8);
  EXPECT_EQ(font[0], 6);
  EXPECT_EQ(font[1], 8);
  EXPECT_EQ(DataBytes("PELM2.PAL").size(), 768u);
  EXPECT_EQ(DataBytes("PMNOTICE.PAL").size(), 768u);
  for (const char* name : CursorFiles) {
    const Dpx sprite = ReadDpx(name);
    EXPECT_EQ(sprite.width, 20) << name;
    EXPECT_EQ(sprite.height, 20) << name;
  }
  // Called only for the checks inside ReadDpx. The sizes of these pictures are judged by where
  // they are drawn, in the test of the logos and the notice.
  for (const char* name : {"PI4.DPX", "PMA2.DPX", "PMNOTICE.DPX"}) ReadDpx(name);
}

// The font: cell (code, column, row), the file's bytes running column by
// column.
class FontFile : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps googletest from running the test body, so Ink can index the
  // bytes without a check of its own.
  void SetUp() override {
    bytes = DataBytes("PELM.PMF");
    ASSERT_EQ(bytes.size(), 2u + 96 * 6 * 8);
  }
  // A glyph takes 48 bytes, a column 8. 'A' (65) at column 2, row 3 is byte 2 + 33 * 48 + 2 * 8 +
  // 3 = 1605. The code must lie in 32..127. A byte other than 1 counts as blank here, which is why
  // a test also checks that no byte is above 1.
  bool Ink(int code, int column, int row) const {
    return bytes[2 + static_cast<size_t>((code - 32) * 48 + column * 8 + row)] == 1;
  }
  bool AnyInk(int code) const {
    for (int c = 0; c < 6; ++c)
      for (int r = 0; r < 8; ++r)
        if (Ink(code, c, r)) return true;
    return false;
  }
  std::vector<uint8_t> bytes;
};

// The glyph of code a runs from (a - 32) * 48 up to (a - 31) * 48, past the two header bytes.
// Codes 126 and 127 are left out of both the ink and the look-alike checks.
TEST_F(FontFile, EveryShownCharacterHasItsOwnGlyphAndSpaceIsBlank) {
  EXPECT_FALSE(AnyInk(' '));
  for (int code = 33; code <= 125; ++code) EXPECT_TRUE(AnyInk(code)) << "code " << code;
  // Two characters with one glyph would be a slip in the sheet.
  for (int a = 33; a <= 125; ++a)
    for (int b = a + 1; b <= 125; ++b)
      EXPECT_FALSE(std::equal(bytes.begin() + 2 + (a - 32) * 48, bytes.begin() + 2 + (a - 31) * 48,
                              bytes.begin() + 2 + (b - 32) * 48))
          << "'" << char(a) << "' and '" << char(b) << "' look alike";
  // Only 0 and 1 are written.
  for (size_t i = 2; i < bytes.size(); ++i) ASSERT_LE(bytes[i], 1) << "byte " << i;
}

// The tilde, which the short names of long file names show (MYLONG~1.DPC):
// its own glyph, centred on the hyphen's row 3, unlike every other glyph.
TEST_F(FontFile, TheTildeHasAGlyphOfItsOwn) {
  const char* const tilde[8] = {
      "......", "......", ".#....", "#.#.#.", "...#..", "......", "......", "......",
  };
  for (int row = 0; row < 8; ++row) {
    std::string shown;
    for (int column = 0; column < 6; ++column) shown += Ink('~', column, row) ? '#' : '.';
    EXPECT_EQ(shown, tilde[row]) << "row " << row;
  }
  for (int code = 32; code <= 125; ++code)
    EXPECT_FALSE(std::equal(bytes.begin() + 2 + ('~' - 32) * 48, bytes.begin() + 2 + ('~' - 31) * 48,
                            bytes.begin() + 2 + (code - 32) * 48))
        << "'~' and '" << char(code) << "' look alike";
}

// The blank column 5 is the gap between neighbouring letters, as a cell is 6 pixels wide. Row 7 is
// compared both ways: a listed descender that does not reach it fails just as another character
// that does. Codes 126 and 127 are included here.
TEST_F(FontFile, TheLastColumnAndAllButDescendersTheLastRowStayBlank) {
  const std::string descenders = ",;_gjpqy";
  for (int code = 32; code <= 127; ++code) {
    for (int row = 0; row < 8; ++row) EXPECT_FALSE(Ink(code, 5, row)) << "code " << code << " row " << row;
    bool lastRow = false;
    for (int column = 0; column < 6; ++column) lastRow = lastRow || Ink(code, column, 7);
    const bool descends = descenders.find(static_cast<char>(code)) != std::string::npos;
    EXPECT_EQ(lastRow, descends) << "'" << char(code) << "'";
  }
}

TEST(GeneratedData, CursorsShowTheirHotSpotAndTheToolsColour) {
  struct Case {
    const char* name;
    // Tools 3 to 7, and 0, 8 and 9 with sprites of their own, paint their
    // colour into values 196..210.
    bool tinted;
  };
  const Case cases[] = {
      {"MOUSE.DPX", false},  {"CLICK.DPX", false},  {"MAG.DPX", false},   {"MAGC.DPX", false},
      {"MAGB.DPX", false},   {"MARKER.DPX", true},  {"ROLLER1.DPX", true}, {"ROLLER2.DPX", true},
      {"TEXT.DPX", true},    {"DROP.DPX", true},    {"DROPC.DPX", true},   {"SHAPER.DPX", true},
      {"SELECT.DPX", true},  {"FILL.DPX", true},
  };
  for (const Case& c : cases) {
    const Dpx sprite = ReadDpx(c.name);
    ASSERT_EQ(sprite.width, 20) << c.name;
    ASSERT_EQ(sprite.height, 20) << c.name;
    int tints = 0, ownColour = 0, ink = 0, nearHotSpot = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const int p = sprite.At(x, y);
        tints += p >= 196 && p <= 210;
        ownColour += p == 205;
        ink += p != 0;
        nearHotSpot += p != 0 && x + y <= 4;
      }
    EXPECT_GT(ink, 20) << c.name;
    EXPECT_GT(nearHotSpot, 0) << c.name << ": nothing marks the hot spot at the top-left";
    if (c.tinted) {
      EXPECT_GT(ownColour, 3) << c.name << " does not show the tool's colour itself";
    } else {
      EXPECT_EQ(tints, 0) << c.name << " is drawn untinted";
    }
  }
  // The arrows point with their top-left pixel.
  EXPECT_NE(ReadDpx("MOUSE.DPX").At(0, 0), 0);
  EXPECT_NE(ReadDpx("CLICK.DPX").At(0, 0), 0);
}

// A picture centred on (x, y) starts at x - (W + 1) div 2, W being its
// header word (width - 1).
TEST(GeneratedData, LogosFitTheMenuBarsBandAndTheNoticeTheScreen) {
  struct Case {
    const char* name;
    int x, y;                    // the centre it is drawn on
    int left, top, right, bottom;  // where it must stay
  };
  const Case cases[] = {
      {"PI4.DPX", 7, 7, 1, 1, 13, 13},         // the band, left of the wordmark
      {"PMA2.DPX", 65, 7, 16, 1, 109, 13},     // the band, up to the "R2" at x 111
      {"PMNOTICE.DPX", 160, 100, 0, 0, 319, 199},
  };
  for (const Case& c : cases) {
    const Dpx picture = ReadDpx(c.name);
    // ReadDpx leaves the width at 0 for a file it could not take, and the positions below would
    // mean nothing for it.
    ASSERT_GT(picture.width, 0) << c.name;
    // Integer division by 2 equals the header's (W + 1) div 2. A PI4.DPX 13 wide starts at 7 - 6 =
    // 1 and ends at 13, filling its limits exactly. PMA2.DPX may be 90 wide: it starts at 65 - 45
    // = 20 and ends at 109.
    const int x0 = c.x - picture.width / 2, y0 = c.y - picture.height / 2;
    EXPECT_GE(x0, c.left) << c.name;
    EXPECT_GE(y0, c.top) << c.name;
    EXPECT_LE(x0 + picture.width - 1, c.right) << c.name;
    EXPECT_LE(y0 + picture.height - 1, c.bottom) << c.name;
    EXPECT_GT(std::count_if(picture.pixels.begin(), picture.pixels.end(), [](int p) { return p != 0; }), 40)
        << c.name;
  }
}

// Pixels come from single bytes, so 3 * p + 2 is at most 767 and stays within the asserted palette
// size. The three components must add up to more than 6: (2, 2, 2) fails, (2, 2, 3) passes. Index
// 0 is left out. ASSERT stops at the first bad pixel instead of reporting a whole area of them.
TEST(GeneratedData, TheNoticeInksOnlyColoursItsPaletteShows) {
  const Dpx notice = ReadDpx("PMNOTICE.DPX");
  const std::vector<uint8_t> pal = DataBytes("PMNOTICE.PAL");
  ASSERT_EQ(pal.size(), 768u);
  for (int p : notice.pixels)
    if (p != 0) {
      ASSERT_GT(pal[3 * p] + pal[3 * p + 1] + pal[3 * p + 2], 6) << "index " << p << " is black";
    }
}

// ---- the interface palette

struct Rgb {
  double r, g, b;
};

// SetUp asserts the full 768 bytes, so the helpers take any index from 0 to 255 unchecked.
// Distance tells whether two colours can be told apart; Contrast, built on Luminance, tells
// whether one can be read on the other.
class InterfacePalette : public ::testing::Test {
 protected:
  void SetUp() override {
    bytes = DataBytes("PELM2.PAL");
    ASSERT_EQ(bytes.size(), 768u);
  }
  Rgb Colour(int i) const {
    return {double(bytes[3 * i]), double(bytes[3 * i + 1]), double(bytes[3 * i + 2])};
  }
  // Distance in the DAC's 6-bit units.
  double Distance(int a, int b) const {
    const Rgb p = Colour(a), q = Colour(b);
    // Black to white is sqrt(3 * 63 * 63), about 109. Two entries that differ by (3, 4, 0) are
    // exactly 5 apart, the least that the test of fixed colours accepts.
    return std::sqrt((p.r - q.r) * (p.r - q.r) + (p.g - q.g) * (p.g - q.g) + (p.b - q.b) * (p.b - q.b));
  }
  // Relative luminance of the sRGB colour that the 6-bit entry shows.
  double Luminance(int i) const {
    // Scales a component from 0..63 to 0..1 and undoes the sRGB curve. Components 0 to 2 fall in
    // its straight part (2 / 63 is about 0.032), those from 3 up in the power part.
    auto linear = [](double v) {
      v /= 63.0;
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const Rgb c = Colour(i);
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
  }
  // The usual contrast ratio of two colours, 1 (none) to 21 (black on white).
  double Contrast(int a, int b) const {
    const double la = Luminance(a), lb = Luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The 0.05
    // keeps black from dividing by zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }
  std::vector<uint8_t> bytes;
};

TEST_F(InterfacePalette, ComponentsAreSixBitAndColourZeroIsBlack) {
  for (size_t i = 0; i < bytes.size(); ++i) ASSERT_LE(bytes[i], 63) << "PELM2.PAL byte " << i;
  const std::vector<uint8_t> notice = DataBytes("PMNOTICE.PAL");
  // If PMNOTICE.PAL is missing, this loop has nothing to check, but DataBytes has failed the test
  // by then.
  for (size_t i = 0; i < notice.size(); ++i) ASSERT_LE(notice[i], 63) << "PMNOTICE.PAL byte " << i;
  EXPECT_EQ(bytes[0] + bytes[1] + bytes[2], 0);
}

// The list and the ramp check complement each other: the ramp takes every index from 133 to 150,
// so shades absent from the list, such as 139, are still held to the rising order.
TEST_F(InterfacePalette, TheInterfacesFixedColoursAndDefaultsStayApart) {
  // Band, symbols, texts, highlight, desktop, view, the bevel shades in use,
  // typed text and LeftColour, and CycleColour's start, first and last.
  const int colours[] = {0,   10,  20,  40,  55,  70,  85,  107, 127, 133, 134, 135, 136,
                         137, 138, 140, 141, 142, 143, 144, 146, 148, 150, 214, 230, 244};
  // The list has no duplicates, so a < b picks each of its 325 pairs once and never compares a
  // colour with itself.
  for (int a : colours)
    for (int b : colours)
      if (a < b) {
        EXPECT_GE(Distance(a, b), 5.0) << a << " and " << b << " look alike";
      }
  // Each shade of the bevel ramp is lighter than the one below it.
  for (int i = 134; i <= 150; ++i) EXPECT_GT(Luminance(i), Luminance(i - 1)) << i;
}

TEST_F(InterfacePalette, TextsStandOutFromWhatTheyAreDrawnOn) {
  struct Case {
    int text, ground;
    const char* where;
  };
  // A vector rather than an array, because the two loops below append a row for each index of the
  // number and cycling colours.
  std::vector<Case> cases = {
      {10, 138, "glyph symbols"},
      {20, 143, "prompt text"},
      {40, 143, "prompt text"},
      {55, 143, "prompt text"},
      {70, 143, "prompt text"},
      {144, 138, "menu titles"},
      {144, 85, "menu items on the highlight"},
      {85, 138, "the open menu's title"},
      {0, 138, "tool name before any file dialog"},
      {150, 138, "tool name after a file dialog"},
      {150, 0, "typed text, window titles"},
      {143, 0, "foot of the R2 gradient"},
      {136, 138, "shadow of the menu titles"},
  };
  // The panel's numbers take their colour from the value shown, starting at 211. A cursor at x
  // 319, for example, is written in 319 div 11 + 211 = 240, so the whole range has to be readable
  // on the panel's face.
  for (int c = 211; c <= 244; ++c) cases.push_back({c, 138, "panel numbers"});
  for (int c = 214; c <= 244; ++c) cases.push_back({c, 107, "cycling colour on the desktop"});
  // The lower limit of 2.0 is chosen by the text index 136, the titles' shadow, so any row added
  // with that index gets it too.
  for (const Case& c : cases)
    EXPECT_GE(Contrast(c.text, c.ground), c.text == 136 ? 2.0 : 2.5)
        << c.text << " on " << c.ground << " (" << c.where << ")";
}

// ---- the palettes that ship with the program

// A palette's entry as the file holds it: red, green and blue, 0 to 63.
struct Entry {
  int r, g, b;
  bool operator==(const Entry& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& out, const Entry& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}
Entry EntryOf(const std::vector<uint8_t>& pal, int i) {
  return {pal[static_cast<size_t>(3 * i)], pal[static_cast<size_t>(3 * i + 1)], pal[static_cast<size_t>(3 * i + 2)]};
}

// Each shipped palette: 768 bytes of 6-bit values, its first entries as
// they are written here, some entries further on, and for a palette of
// fewer colours than 256 the rest repeating its colours from entry 0 on
// (entry i is entry i mod the count).
TEST(ShippedPalettes, EachHoldsItsColoursAndFillsTheRestWithThemAgain) {
  struct Case {
    const char* name;
    int colours;                              // the palette's own colours; 256 for a whole one
    std::vector<Entry> first;                   // entries 0 on
    std::vector<std::pair<int, Entry>> others;  // entries further on
  };
  const std::vector<Entry> textScreen = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                       {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                       {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                       {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
  std::vector<Entry> vgaFirst = textScreen;
  for (int grey : {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63}) vgaFirst.push_back({grey, grey, grey});
  std::vector<Entry> grey64;
  for (int k = 0; k < 64; ++k) grey64.push_back({k, k, k});
  const Case cases[] = {
      {"VGA.PAL", 256, vgaFirst,
       // The rings of hues: bright blue, magenta, red, yellow, green and cyan,
       // then the half and pale rings, the middle and dark ones; 8 blacks.
       {{32, {0, 0, 63}}, {33, {16, 0, 63}}, {36, {63, 0, 63}}, {40, {63, 0, 0}}, {44, {63, 63, 0}},
        {48, {0, 63, 0}}, {52, {0, 63, 63}}, {55, {0, 16, 63}}, {56, {31, 31, 63}}, {80, {45, 45, 63}},
        {104, {0, 0, 28}}, {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}}, {200, {8, 8, 16}},
        {224, {11, 11, 16}}, {247, {11, 12, 16}}, {248, {0, 0, 0}}, {255, {0, 0, 0}}}},
      {"EGA16.PAL", 16, textScreen, {{16, {0, 0, 0}}, {17, {0, 0, 42}}, {255, {63, 63, 63}}}},
      {"CGA.PAL", 4, {{0, 0, 0}, {21, 63, 63}, {63, 21, 63}, {63, 63, 63}}, {{5, {21, 63, 63}}, {254, {63, 21, 63}}}},
      {"CUBE666.PAL", 216,
       {{0, 0, 0}, {0, 0, 13}, {0, 0, 25}, {0, 0, 38}, {0, 0, 50}, {0, 0, 63}, {0, 13, 0}},
       {{36, {13, 0, 0}}, {43, {13, 13, 13}}, {129, {38, 38, 38}}, {215, {63, 63, 63}}, {216, {0, 0, 0}},
        {255, {13, 0, 38}}}},
      {"GREY16.PAL", 16,
       {{0, 0, 0}, {4, 4, 4}, {8, 8, 8}, {13, 13, 13}, {17, 17, 17}, {21, 21, 21}, {25, 25, 25}, {29, 29, 29},
        {34, 34, 34}, {38, 38, 38}, {42, 42, 42}, {46, 46, 46}, {50, 50, 50}, {55, 55, 55}, {59, 59, 59},
        {63, 63, 63}},
       {{31, {63, 63, 63}}}},
      {"GREY64.PAL", 64, grey64, {{64, {0, 0, 0}}, {255, {63, 63, 63}}}},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> pal = DataBytes(std::string("PALETTES/") + c.name);
    ASSERT_EQ(pal.size(), 768u) << c.name;
    for (size_t i = 0; i < pal.size(); ++i) ASSERT_LE(pal[i], 63) << c.name << " byte " << i;
    for (size_t i = 0; i < c.first.size(); ++i)
      EXPECT_EQ(EntryOf(pal, static_cast<int>(i)), c.first[i]) << c.name << " entry " << i;
    for (const auto& [i, rgb] : c.others) EXPECT_EQ(EntryOf(pal, i), rgb) << c.name << " entry " << i;
    for (int i = c.colours; i < 256; ++i) EXPECT_EQ(EntryOf(pal, i), EntryOf(pal, i % c.colours)) << c.name << " entry " << i;
  }
  // The interface palette among them is the program's own.
  EXPECT_EQ(DataBytes("PALETTES/PELM2.PAL"), DataBytes("PELM2.PAL"));
}

// ---- the generator

// The generator sits in the build beside the data folder.
std::string Generator() { return DataDir() + "/../datagen/pelmora_datagen"; }

// exitCode stays -1 when the pipe could not be opened and becomes -1 when the process did not exit
// normally. The tests expect 0 or 1, so neither can pass for a result.
struct GenResult {
  int exitCode = -1;
  std::string output;
};

// The command goes through the shell, which splits the arguments at spaces. Relative file names
// are looked up in the test's own working directory, which the child inherits.
GenResult RunGenerator(const std::string& arguments) {
  GenResult result;
  // popen with "r" captures standard output alone. Joining standard error to it lets the tests
  // find the generator's messages wherever they are printed.
  const std::string command = Generator() + " " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[256];
  // Reads to the end before pclose, so the generator is not cut off while writing. Appending the
  // pieces also rejoins a message that falls across two buffers.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Picture(const std::string& size, const std::string& keys, const std::string& rows) {
  return "# a test picture\nsize " + size + "\n" + keys + "pixels\n" + rows;
}

// Writes the same row twice for each code, so it fits only a cell of height 2. Both ends of the
// range are included: 33 to 33 gives one glyph.
std::string Glyphs(int first, int last, const std::string& row) {
  std::string text;
  for (int code = first; code <= last; ++code) {
    text += "char " + std::to_string(code) + "\n";
    for (int r = 0; r < 2; ++r) text += row + "\n";
  }
  return text;
}

TEST(Generator, WritesTheFormatsFromGoodSources) {
  if (!FileExists(Generator())) GTEST_SKIP() << "no generator at " << Generator();
  TempDir dir;
  WriteFileText("p.txt", Picture("3 2", "key . 0\nkey a 205 tint\nkey # 7\n", "a.#\n#a.\n"));
  ASSERT_EQ(RunGenerator("picture p.txt P.DPX --size 3 2 --tint").exitCode, 0);
  EXPECT_EQ(ReadFileBytes("P.DPX"), DpcBytes(2, 1, {205, 0, 7, 7, 205, 0}));

  WriteFileText("pal.txt", "# entries\n0 1 2 3  # first\n1-254 0 0 63\n255 63 62 61\n");
  ASSERT_EQ(RunGenerator("palette pal.txt P.PAL").exitCode, 0);
  const std::vector<uint8_t> pal = ReadFileBytes("P.PAL");
  ASSERT_EQ(pal.size(), 768u);
  EXPECT_EQ(std::vector<uint8_t>(pal.begin(), pal.begin() + 6), (std::vector<uint8_t>{1, 2, 3, 0, 0, 63}));
  EXPECT_EQ(std::vector<uint8_t>(pal.end() - 3, pal.end()), (std::vector<uint8_t>{63, 62, 61}));

  // Three colours, then entries 3 to 255 repeating them: entry i is entry
  // i mod 3.
  WriteFileText("few.txt", "0 1 2 3\n1 4 5 6\n2 7 8 9  # the last\n3-255 repeat  # the rest\n");
  ASSERT_EQ(RunGenerator("palette few.txt F.PAL").exitCode, 0);
  const std::vector<uint8_t> few = ReadFileBytes("F.PAL");
  ASSERT_EQ(few.size(), 768u);
  EXPECT_EQ(std::vector<uint8_t>(few.begin(), few.begin() + 15),
            (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(std::vector<uint8_t>(few.end() - 3, few.end()), (std::vector<uint8_t>{1, 2, 3}));

  // A 3 by 2 font: W, H, then each glyph column by column.
  WriteFileText("f.txt", "cell 3 2\n" + Glyphs(32, 127, "#.."));
  ASSERT_EQ(RunGenerator("font f.txt F.PMF").exitCode, 0);
  const std::vector<uint8_t> pmf = ReadFileBytes("F.PMF");
  ASSERT_EQ(pmf.size(), 2u + 96 * 6);
  EXPECT_EQ(std::vector<uint8_t>(pmf.begin(), pmf.begin() + 8), (std::vector<uint8_t>{3, 2, 1, 1, 0, 0, 0, 0}));
}

TEST(Generator, RefusesBrokenSourcesAndLeavesNoOutput) {
  if (!FileExists(Generator())) GTEST_SKIP() << "no generator at " << Generator();
  struct Case {
    const char* what;
    std::string source;
    std::string arguments;  // SOURCE and OUT are "s.txt" and "OUT"
    std::string message;
  };
  const std::string keys = "key . 0\nkey # 7\n";
  const std::string font = "cell 3 2\n";
  const Case cases[] = {
      {"a character without a key", Picture("2 1", keys, ".x\n"), "picture s.txt OUT",
       "s.txt:6: character 'x' at column 2 has no key"},
      {"a short row", Picture("3 1", keys, "..\n"), "picture s.txt OUT", "must be 3 characters long"},
      {"a missing row", Picture("2 2", keys, "..\n"), "picture s.txt OUT", "the picture has 1 rows, not 2"},
      {"a key twice", Picture("1 1", keys + "key . 1\n", ".\n"), "picture s.txt OUT", "key '.' given twice"},
      {"an index above 255", Picture("1 1", "key . 256\n", ".\n"), "picture s.txt OUT", "outside 0..255"},
      {"a cursor of the wrong size", Picture("2 1", keys, "..\n"), "picture s.txt OUT --size 20 20",
       "it must be 20 by 20"},
      {"a logo too tall", Picture("1 2", keys, ".\n.\n"), "picture s.txt OUT --max 13 1", "at most 13 by 1"},
      {"tint in an untinted cursor", Picture("1 1", "key a 200\n", "a\n"), "picture s.txt OUT --no-tint",
       "must not use indices 196..210"},
      {"no tint in a tinted cursor", Picture("1 1", keys, "#\n"), "picture s.txt OUT --tint", "needs pixels"},
      {"a component above 63", "0-254 0 0 0\n255 0 64 0\n", "palette s.txt OUT", "s.txt:2: green 64 is outside"},
      {"an entry missing", "0-254 0 0 0\n", "palette s.txt OUT", "needs entries 0 to 255"},
      {"entries out of order", "1-255 0 0 0\n0 0 0 0\n", "palette s.txt OUT", "entry 1 where entry 0 comes next"},
      {"a repeat of nothing", "0-255 repeat\n", "palette s.txt OUT", "s.txt:1: a repeat needs a run"},
      {"a repeat that is no run", "0 1 1 1\n1 repeat\n", "palette s.txt OUT", "s.txt:2: a repeat needs a run"},
      {"a repeat out of order", "0 1 1 1\n2-255 repeat\n", "palette s.txt OUT", "entry 2 where entry 1 comes next"},
      {"glyphs out of order", font + Glyphs(33, 33, "..."), "font s.txt OUT", "code 33 where code 32 comes next"},
      {"a glyph missing", font + Glyphs(32, 126, "..."), "font s.txt OUT", "code 127 is missing"},
      {"an unknown glyph character", font + Glyphs(32, 32, ".o."), "font s.txt OUT",
       "unknown glyph character 'o'"},
      {"a cell too wide for the font store", "cell 11 8\n", "font s.txt OUT", "cell width 11 is outside 1..10"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("s.txt", c.source);
    const GenResult run = RunGenerator(c.arguments);
    EXPECT_EQ(run.exitCode, 1) << c.what << "\n" << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.what << ": " << run.output;
    EXPECT_EQ(run.output.rfind("pelmora_datagen: ", 0), 0u) << c.what << ": " << run.output;
    EXPECT_FALSE(FileExists("OUT")) << c.what;
    EXPECT_FALSE(FileExists("OUT.part")) << c.what;
  }
}

TEST(Generator, LayoutsDrawTextAndPicturesAndStayInside) {
  if (!FileExists(Generator())) GTEST_SKIP() << "no generator at " << Generator();
  TempDir dir;
  WriteFileText("f.txt", "cell 3 2\n" + Glyphs(32, 127, "##."));
  WriteFileText("i.txt", Picture("2 1", "key . 0\nkey # 9\n", "#.\n"));
  WriteFileText("l.txt",
                "size 8 3\nfill 0 2 7 2 4\nimage 6 0 i.txt\ntext centre 0 1 20 20 \"AB\"\n");
  // The fill colours the bottom row 4, and the image puts 9 at (6, 0). Each glyph row "##." inks
  // two of three columns, so the text covers 1, 2, 4 and 5 in both upper rows.
  ASSERT_EQ(RunGenerator("notice l.txt f.txt N.DPX").exitCode, 0);
  // "AB": ink columns 0..1 and 3..4 of the 5 ink columns, centred in 8 from x 1.
  EXPECT_EQ(ReadFileBytes("N.DPX"), DpcBytes(7, 2, {0, 20, 20, 0, 20, 20, 9, 0,  //
                                                    0, 20, 20, 0, 20, 20, 0, 0,  //
                                                    4, 4,  4,  4, 4,  4,  4, 4}));
  WriteFileText("l.txt", "size 8 3\ntext 7 0 1 20 20 \"A\"\n");
  // At x 7 the glyph's first ink column is the last one inside the picture and its second falls on
  // 8, the position the message names. A new output name is needed because N.DPX already exists
  // from the good run.
  const GenResult run = RunGenerator("notice l.txt f.txt N2.DPX");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("draws outside the 8 by 3 picture, at (8, 0)"), std::string::npos) << run.output;
  EXPECT_FALSE(FileExists("N2.DPX"));
}

}  // namespace
