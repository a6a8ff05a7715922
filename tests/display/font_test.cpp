// Loading PMF fonts and drawing text with them.
#include "display/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using GlyphFn = std::function<uint8_t(int code, int column, int row)>;

// A PMF file: W, H, then per code 32..127 the bytes column by column, each
// column from the top row down.
std::vector<uint8_t> PmfBytes(int w, int h, const GlyphFn& glyph) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(w), static_cast<uint8_t>(h)};
  for (int code = 32; code < 128; ++code)
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r) bytes.push_back(glyph(code, c, r));
  return bytes;
}

// Put a font straight into the store, independent of the loader.
void UseFont(int w, int h, const GlyphFn& glyph) {
  FontWidth = static_cast<uint8_t>(w);
  FontHeight = static_cast<uint8_t>(h);
  std::memset(FontTable, 0, sizeof FontTable);
  for (int code = 32; code < 128; ++code)
    for (int c = 0; c < w; ++c)
      for (int r = 0; r < h; ++r) FontTable[code - 32][c][r] = glyph(code, c, r) == 1 ? 1 : 0;
}

uint8_t Solid(int, int, int) { return 1; }
// Every glyph solid except the blank space.
uint8_t SolidButSpace(int code, int, int) { return code == 32 ? 0 : 1; }

// A plane with guard bytes on both sides, so that a write off either end
// shows even without a sanitizer.
struct Plane : GuardedPlane {
  using GuardedPlane::GuardedPlane;
  int Count(uint8_t value) {
    int n = 0;
    for (int i = 0; i < PlaneSize; ++i) n += data()[i] == value;
    return n;
  }
};

// The store's whole content, to see that a failed load leaves it alone.
struct FontSnapshot {
  uint8_t width = FontWidth;
  uint8_t height = FontHeight;
  std::vector<uint8_t> table = std::vector<uint8_t>(
      reinterpret_cast<const uint8_t*>(FontTable), reinterpret_cast<const uint8_t*>(FontTable) + sizeof FontTable);
  bool Same() const {
    return width == FontWidth && height == FontHeight &&
           std::memcmp(table.data(), FontTable, sizeof FontTable) == 0;
  }
};

class FontLoad : public ::testing::Test {
 protected:
  void SetUp() override { PlatformReset(); }
  // A recognisable 4 by 5 font loaded from a file, so that failed loads have
  // something to keep.
  void LoadKnownFont() {
    WriteFileBytes("KNOWN.PMF", PmfBytes(4, 5, [](int code, int c, int r) {
                     return static_cast<uint8_t>((code + c + r) % 3 == 0);
                   }));
    ASSERT_EQ(LoadFont("KNOWN.PMF"), 0);
  }
  TempDir dir;
};

TEST_F(FontLoad, ReadsCellsColumnByColumn) {
  // Glyph "!" of a 3 by 2 font: ink at column 0 row 0 and column 2 row 1.
  // Read row by row instead, the second ink byte would land at column 1.
  // Bytes other than 1 are blank, codes 126 and 127 are stored too.
  WriteFileBytes("T.PMF", PmfBytes(3, 2, [](int code, int c, int r) -> uint8_t {
                   if (code == '!') return (c == 0 && r == 0) || (c == 2 && r == 1) ? 1 : 0;
                   if (code == '"') return c == 1 ? 2 : 255;
                   if (code == 127) return c == 2 && r == 0;
                   return 0;
                 }));
  ASSERT_EQ(LoadFont("T.PMF"), 0);
  EXPECT_EQ(FontWidth, 3);
  EXPECT_EQ(FontHeight, 2);
  const int bang = '!' - 32;
  const uint8_t expected[3][2] = {{1, 0}, {0, 0}, {0, 1}};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(FontTable[bang][c][r], expected[c][r]) << c << "," << r;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 2; ++r) EXPECT_EQ(FontTable['"' - 32][c][r], 0);
  EXPECT_EQ(FontTable[127 - 32][2][0], 1);

  Plane plane;
  DrawText(10, 20, "!", 5, plane.data());
  EXPECT_EQ(plane.at(10, 20), 5);
  EXPECT_EQ(plane.at(12, 21), 5);
  EXPECT_EQ(plane.Count(5), 2);
}

TEST_F(FontLoad, IgnoresBytesAfterTheGlyphs) {
  std::vector<uint8_t> bytes = PmfBytes(2, 2, SolidButSpace);
  bytes.insert(bytes.end(), 50, 1);
  WriteFileBytes("LONG.PMF", bytes);
  EXPECT_EQ(LoadFont("LONG.PMF"), 0);
  EXPECT_EQ(FontWidth, 2);
  EXPECT_EQ(FontTable[0][0][0], 0);
  EXPECT_EQ(FontTable[95][1][1], 1);
}

TEST_F(FontLoad, LargestCellLoads) {
  WriteFileBytes("BIG.PMF", PmfBytes(10, 12, Solid));
  EXPECT_EQ(LoadFont("BIG.PMF"), 0);
  EXPECT_EQ(FontWidth, 10);
  EXPECT_EQ(FontHeight, 12);
  EXPECT_EQ(FontTable[95][9][11], 1);
}

TEST_F(FontLoad, FailuresKeepTheStore) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int error;
  };
  std::vector<uint8_t> oneShort = PmfBytes(6, 8, Solid);
  oneShort.pop_back();
  const std::vector<Case> cases = {
      {"empty file", {}, DosError::DiskRead},
      {"width only", {6}, DosError::DiskRead},
      {"header only", {6, 8}, DosError::DiskRead},
      {"one glyph byte short", oneShort, DosError::DiskRead},
      {"too wide", PmfBytes(11, 8, Solid), FontCellTooLarge},
      {"too tall", PmfBytes(6, 13, Solid), FontCellTooLarge},
      {"too wide, short", {255, 255, 1, 1, 1}, FontCellTooLarge},
  };
  LoadKnownFont();
  const FontSnapshot before;
  for (const Case& c : cases) {
    WriteFileBytes("BAD.PMF", c.bytes);
    EXPECT_EQ(LoadFont("BAD.PMF"), c.error) << c.what;
    EXPECT_TRUE(before.Same()) << c.what;
  }
  EXPECT_EQ(LoadFont("MISSING.PMF"), DosError::FileNotFound);
  EXPECT_TRUE(before.Same());
}

TEST_F(FontLoad, EmptyCellsLoadAndDrawNothing) {
  for (const auto& [w, h] : {std::pair{0, 8}, std::pair{6, 0}, std::pair{0, 0}}) {
    LoadKnownFont();
    WriteFileBytes("ZERO.PMF", PmfBytes(w, h, Solid));
    ASSERT_EQ(LoadFont("ZERO.PMF"), 0) << w << "x" << h;
    EXPECT_EQ(FontWidth, w);
    EXPECT_EQ(FontHeight, h);
    Plane plane;
    DrawText(0, 0, "Hello, world", 7, plane.data());
    DrawShadowText(100, 100, "Hello", 7, plane.data());
    EXPECT_EQ(plane.Count(0), PlaneSize) << w << "x" << h;
  }
}

// ------------------------------------------------------------------ drawing

TEST(DrawText, EmptyStringDrawsNothing) {
  UseFont(6, 8, Solid);
  Plane plane(9);
  DrawText(10, 10, "", 7, plane.data());
  DrawShadowText(10, 10, "", 7, plane.data());
  EXPECT_EQ(plane.Count(9), PlaneSize);
}

TEST(DrawText, InkIsTransparentAndCellsAdvance) {
  // A glyph with one ink pixel at column 1 row 2: each character leaves the
  // rest of its cell as it was.
  UseFont(6, 8, [](int code, int c, int r) -> uint8_t { return code == 'x' && c == 1 && r == 2; });
  Plane plane(9);
  DrawText(20, 30, "xxx", 4, plane.data());
  EXPECT_EQ(plane.at(21, 32), 4);
  EXPECT_EQ(plane.at(27, 32), 4);
  EXPECT_EQ(plane.at(33, 32), 4);
  EXPECT_EQ(plane.Count(4), 3);
  EXPECT_EQ(plane.Count(9), PlaneSize - 3);
}

// Which columns of row `y` carry `colour`, as a string of '#' and '.'.
std::string RowInk(Plane& plane, int y, int from, int to, uint8_t colour) {
  std::string s;
  for (int x = from; x <= to; ++x) s += plane.at(x, y) == colour ? '#' : '.';
  return s;
}

TEST(DrawText, ClipsAtTheRightAndBottomEdges) {
  struct Case {
    const char* what;
    int w, h;
    uint16_t x, y;
    int length;
    int inked;  // pixels expected
  };
  const Case cases[] = {
      {"51 cells of 6 from x 4 end at 309", 6, 8, 4, 0, 51, 306 * 8},
      {"51 cells of 8 from x 4 clip at 319", 8, 8, 4, 0, 51, 316 * 8},
      {"a glyph straddling x 319", 8, 8, 316, 50, 1, 4 * 8},
      {"rows from y 195 on", 6, 8, 0, 195, 1, 6 * 5},
      {"the bottom-right pixel", 6, 8, 319, 199, 1, 1},
      {"x 320", 6, 8, 320, 0, 3, 0},
      {"y 200", 6, 8, 0, 200, 3, 0},
      {"y 65535 does not wrap to the top", 6, 8, 0, 65535, 3, 0},
      {"the largest cell in the corner", 10, 12, 315, 195, 2, 5 * 5},
  };
  for (const Case& c : cases) {
    UseFont(c.w, c.h, Solid);
    Plane plane;
    DrawText(c.x, c.y, std::string(static_cast<size_t>(c.length), 'M'), 7, plane.data());
    EXPECT_EQ(plane.Count(7), c.inked) << c.what;
    EXPECT_TRUE(plane.GuardsIntact()) << c.what;
    // Everything inked lies right of x and below y.
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x)
        if (plane.at(x, y) == 7) {
          ASSERT_GE(x, c.x) << c.what;
          ASSERT_GE(y, c.y) << c.what;
        }
  }
  UseFont(6, 8, Solid);
  Plane plane;
  DrawText(4, 0, std::string(51, 'M'), 7, plane.data());
  EXPECT_EQ(plane.at(309, 7), 7);
  EXPECT_EQ(plane.at(310, 0), 0);
}

TEST(ClassicDrawText, CodesOutside32To125UseTheSpaceGlyph) {
  ClassicProgram classic;  // the planned program draws "~" with its own glyph
  // The space glyph has one mark; 126 and 127 have glyphs of their own that
  // must not show.
  UseFont(4, 3, [](int code, int c, int r) -> uint8_t {
    if (code == 32) return c == 2 && r == 1;
    return 1;
  });
  const std::string codes = {'~', '\x7f', '\x1f', '\x1e', '\0', '\x01', static_cast<char>(200),
                             static_cast<char>(255)};
  for (char code : codes) {
    Plane plane;
    const std::string text = {'A', code, 'A'};
    DrawText(0, 0, text, 7, plane.data());
    EXPECT_EQ(RowInk(plane, 0, 0, 11, 7), "####....####") << int(static_cast<uint8_t>(code));
    EXPECT_EQ(RowInk(plane, 1, 0, 11, 7), "####..#.####") << int(static_cast<uint8_t>(code));
  }
  // 125 "}" is the last code with its own glyph.
  Plane plane;
  DrawText(0, 0, "}", 7, plane.data());
  EXPECT_EQ(plane.Count(7), 12);
}

// The planned program draws "~" (126) with its own glyph when the font has
// ink in that cell; the classic program, and a font whose cell 126 is
// empty, draw it with the space's glyph. Code 127 takes the space's glyph in
// both. The space glyph here has one mark, so that its glyph tells from an
// empty cell.
TEST(DrawText, TheTildeTakesItsOwnGlyphInThePlannedProgram) {
  auto withTilde = [](int code, int c, int r) -> uint8_t {
    if (code == 32) return c == 2 && r == 1;
    if (code == '~') return (r == 0 && c == 1) || (r == 1 && (c == 0 || c == 2)) || (r == 2 && c == 3);
    return 1;
  };
  auto emptyTilde = [](int code, int c, int r) -> uint8_t {
    if (code == 32) return c == 2 && r == 1;
    return code == '~' ? 0 : 1;
  };
  struct Case {
    const char* what;
    bool classic;
    GlyphFn font;
    std::string text;
    std::vector<std::string> rows;  // columns 0 to 11 of rows 0 to 2 in colour 7
  };
  const Case cases[] = {
      {"planned, the font's tilde", false, withTilde, "A~A", {"####.#..####", "#####.#.####", "####...#####"}},
      {"classic, the space's glyph", true, withTilde, "A~A", {"####....####", "####..#.####", "####....####"}},
      {"planned, an empty cell 126", false, emptyTilde, "A~A", {"####....####", "####..#.####", "####....####"}},
      {"planned, 127", false, withTilde, "A\x7f" "A", {"####....####", "####..#.####", "####....####"}},
      {"planned, two tildes", false, withTilde, "~~", {".#...#......", "#.#.#.#.....", "...#...#...."}},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    UseFont(4, 3, c.font);
    Plane plane;
    DrawText(0, 0, c.text, 7, plane.data());
    for (int r = 0; r < 3; ++r)
      EXPECT_EQ(RowInk(plane, r, 0, 11, 7), c.rows[static_cast<size_t>(r)]) << c.what << " row " << r;
    EXPECT_EQ(plane.Count(7) + plane.Count(0), PlaneSize) << c.what;
  }
}

TEST(DrawText, ColourCodes) {
  struct Case {
    uint16_t colour;
    std::vector<int> rows;  // expected value per glyph row, -1 for untouched
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0}},
      {255, {255, 255, 255, 255}},
      {261, {5, 5, 5, 5}},  // low 8 bits
      {299, {43, 43, 43, 43}},
      {300, {-1, -1, -1, -1}},
      {301, {1, 0, 255, 254}},
      {450, {150, 149, 148, 147}},
      {556, {0, 255, 254, 253}},
      {65535, {211, 210, 209, 208}},
  };
  UseFont(2, 4, Solid);
  for (const Case& c : cases) {
    // Two characters on a row that is not the top of the screen: the
    // gradient follows the glyph rows, the same in every cell.
    Plane plane(77);
    DrawText(100, 50, "AB", c.colour, plane.data());
    for (int r = 0; r < 4; ++r)
      for (int x = 100; x < 104; ++x) {
        const int expected = c.rows[static_cast<size_t>(r)] < 0 ? 77 : c.rows[static_cast<size_t>(r)];
        EXPECT_EQ(plane.at(x, 50 + r), expected) << "colour " << c.colour << " row " << r << " x " << x;
      }
    EXPECT_EQ(plane.at(104, 50), 77);
  }
}

TEST(DrawText, PenWrapsFromANegativeStart) {
  // At x 65530 (that is, -6) an 8-wide cell would show its last two columns
  // at x 0 and 1 if x were signed; it is drawn nowhere, and the pen wraps to 2.
  UseFont(8, 2, SolidButSpace);
  Plane plane;
  DrawText(65530, 10, "AB", 7, plane.data());
  EXPECT_EQ(RowInk(plane, 10, 0, 11, 7), "..########..");
  EXPECT_EQ(plane.Count(7), 16);
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST(DrawText, AtMost255Characters) {
  UseFont(1, 1, Solid);
  Plane plane;
  DrawText(0, 0, std::string(300, 'M'), 7, plane.data());
  EXPECT_EQ(plane.at(254, 0), 7);
  EXPECT_EQ(plane.at(255, 0), 0);
  EXPECT_EQ(plane.Count(7), 255);
}

TEST(DrawShadowText, ShadowOnePixelLower) {
  struct Case {
    uint16_t colour;
    int text;    // pixel of the glyph's ink at (x, y); -1 untouched
    int shadow;  // pixel at (x, y + 1)
  };
  const Case cases[] = {
      {150, 150, 138}, {144, 144, 136}, {158, 158, 150}, {8, 8, 0},
      {5, 5, 209},    // shadow code 65533: the gradient (5 - 52) mod 256
      {0, 0, 204},    // 65528
      {310, 10, 2},   // gradient text, gradient shadow
      {308, 8, -1},   // shadow code 300 draws nothing
      {300, -1, 36},  // no text, shadow code 292
  };
  UseFont(3, 3, [](int code, int c, int r) -> uint8_t { return code == 'o' && c == 0 && r == 0; });
  for (const Case& c : cases) {
    Plane plane(77);
    DrawShadowText(40, 60, "o", c.colour, plane.data());
    EXPECT_EQ(plane.at(40, 60), c.text < 0 ? 77 : c.text) << c.colour;
    EXPECT_EQ(plane.at(40, 61), c.shadow < 0 ? 77 : c.shadow) << c.colour;
    EXPECT_EQ(plane.Count(77), PlaneSize - (c.text >= 0) - (c.shadow >= 0)) << c.colour;
  }
}

TEST(DrawShadowText, TextCoversItsShadow) {
  // A solid 2 by 2 glyph: the shadow shows only on the row below it.
  UseFont(2, 2, Solid);
  Plane plane;
  DrawShadowText(0, 198, "A", 100, plane.data());
  EXPECT_EQ(RowInk(plane, 198, 0, 2, 100), "##.");
  EXPECT_EQ(RowInk(plane, 199, 0, 2, 100), "##.");
  EXPECT_EQ(plane.Count(92), 0);  // the shadow's last row falls off the plane
  EXPECT_TRUE(plane.GuardsIntact());
  Plane lower;
  DrawShadowText(0, 10, "A", 100, lower.data());
  EXPECT_EQ(RowInk(lower, 12, 0, 2, 92), "##.");
  EXPECT_EQ(lower.Count(92), 2);
}

}  // namespace

// A text too long for its place keeps its start and its end with "..."
// between, the end holding the extension of the file's own name whole; a
// text that fits is never touched.
TEST(FitText, ShortensInTheMiddleKeepingTheExtension) {
  struct Case {
    const char* text;
    size_t room;
    const char* shown;
  };
  const Case cases[] = {
      {"SHORT.DPC", 12, "SHORT.DPC"},
      {"ABCDEFGH.DPC", 12, "ABCDEFGH.DPC"},
      {"SHORTDATA.PNG", 12, "SHO...TA.PNG"},
      {"averyverylongpicturename.dpc", 12, "ave...me.dpc"},
      {"averyverylongpicturename.dpc", 14, "aver...ame.dpc"},
      {"MYLONG~1.PNG", 11, "MY...~1.PNG"},
      {"MYLONG~12.DPC", 12, "MYL...12.DPC"},
      // No room for a character on each side of the mark and the extension:
      // the end is as long as the start allows, the extension given up.
      {"LONGNAME.DPC", 8, "LON...PC"},
      {"averylongname.backup1", 12, "avery...kup1"},
      // A dot in a folder is no extension; nor a leading one.
      {"C:\\MY.PICS\\LONGNAME", 12, "C:\\MY...NAME"},
      {".averylongname", 10, ".ave...ame"},
      {"", 0, ""},
      {"ABCD", 3, "..."},
      {"ABCD", 2, ".."},
      {"ABCD", 0, ""},
      {"ABCDE", 4, "A..."},
  };
  for (const Case& c : cases) EXPECT_EQ(FitText(c.text, c.room), c.shown) << c.text << " in " << c.room;
}

// The same text written into a string kept by the caller, which keeps its
// storage once it is long enough.
TEST(FitText, IntoAKeptStringReusesItsStorage) {
  std::string kept;
  kept.reserve(64);
  const char* const before = kept.data();
  FitTextInto("averyverylongpicturename.dpc", 20, kept);
  EXPECT_EQ(kept, "averyve...rename.dpc");
  FitTextInto("SHORT.DPC", 20, kept);
  EXPECT_EQ(kept, "SHORT.DPC");
  EXPECT_EQ(kept.data(), before);
}
