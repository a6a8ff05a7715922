// The picture operations: resize with centring, mirror, flip, invert and the
// quarter turn read back from the undo file.
#include "picture/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// What the plane holds outside the picture before each operation: an
// operation that reads outside the picture brings this into it.
constexpr uint8_t Outside = '#';

// A small picture as text, one string per row: "." is colour 0, any other
// character is the colour of its code.
using Map = std::vector<std::string>;

// The cast matters for characters above 127, since plain char may be signed: '\xBE' gives 190
// either way. Colour 46, the code of '.' itself, cannot be written in a map.
uint8_t Colour(char c) { return c == '.' ? 0 : static_cast<uint8_t>(c); }

// Used for failure messages. Colour 46 prints as '.' just like colour 0, and values outside 33 to
// 126 share '?', so two different pictures can look alike in the text; the comparisons use the
// pixel values instead.
char Glyph(uint8_t v) { return v == 0 ? '.' : (v >= 33 && v <= 126) ? static_cast<char>(v) : '?'; }

// A colour for every position, non-zero and irregular, so that a picture
// moved to a wrong place or turned the wrong way does not match.
uint8_t Pattern(int x, int y) {
  // Unsigned products wrap at 32 bits by definition, so the pattern is the same on any platform.
  // The remainder is 0 to 254 and the added 1 makes it 1 to 255, which keeps pattern pixels apart
  // from a border cleared to 0. Pattern(0, 0): 2654435761 ^ 40503 is 2654463878, shifted right by
  // 13 is 324031, % 255 is 181, so the colour is 182.
  const uint32_t v = static_cast<uint32_t>(x + 1) * 2654435761u ^ static_cast<uint32_t>(y + 1) * 40503u;
  return static_cast<uint8_t>(1 + (v >> 13) % 255);
}

// Rows lie ScreenWidth bytes apart however narrow the picture is, so a change of PicWidth does not
// move (x, y). There is no range check; the caller must stay within the plane. With rows of 320,
// (46, 35) is byte 11246.
uint8_t& Pixel(int x, int y) { return PictureBuffer[y * ScreenWidth + x]; }

// GoogleTest builds a new fixture object for each test, so the plane starts filled with Outside
// and no test sees pixels left by another. A test sets up the picture or the undo file, runs the
// operation, which takes its input from shared state rather than arguments, and compares
// PictureBuffer, PicWidth and PicHeight with what it expects.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    // Set after both resets, so that nothing they do to the shared state can replace it. The plane
    // is a member and therefore already built when SetUp runs.
    PictureBuffer = plane.data();
  }
  // GoogleTest calls this even when an ASSERT has ended the test early, so the guards are checked
  // after a failed test too. The pointer is cleared because the plane is destroyed with the
  // fixture, and PictureBuffer would be left dangling.
  void TearDown() override {
    EXPECT_TRUE(plane.GuardsIntact()) << "a write went past the plane";
    PictureBuffer = nullptr;
  }

  // The map as the picture, in the top-left corner of a plane of Outside.
  void PutMap(const Map& map) {
    // The first row gives the width, so a map needs at least one row, and rows of equal length. A
    // shorter row would leave '#' inside the picture.
    PicWidth = static_cast<uint16_t>(map[0].size());
    PicHeight = static_cast<uint8_t>(map.size());
    for (size_t y = 0; y < map.size(); ++y)
      for (size_t x = 0; x < map[y].size(); ++x)
        Pixel(static_cast<int>(x), static_cast<int>(y)) = Colour(map[y][x]);
  }

  // The size must fit the plane, 320 by 200 at most. Bytes beyond the picture keep what they held.
  void PutPattern(int width, int height) {
    PicWidth = static_cast<uint16_t>(width);
    PicHeight = static_cast<uint8_t>(height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) Pixel(x, y) = Pattern(x, y);
  }

  TempDir dir;
  GuardedPlane plane{Outside};
};

// The picture's size and every pixel of it against the map; the picture as
// it stands when they differ.
::testing::AssertionResult PictureIs(const Map& want) {
  // The text is drawn before any comparison and at the picture's actual size, so a picture of the
  // wrong size is shown with its pixels as well.
  std::ostringstream shown;
  for (int y = 0; y < PicHeight; ++y) {
    shown << "\n  ";
    for (int x = 0; x < PicWidth; ++x) shown << Glyph(Pixel(x, y));
  }
  const size_t height = want.size(), width = want[0].size();
  // The size is settled before the pixels, because the loops below run over the wanted size. The
  // braces turn the uint8_t height into an int; streamed as it is, a height of 65 would print as
  // the letter A.
  if (PicWidth != width || PicHeight != height)
    return ::testing::AssertionFailure() << "size " << PicWidth << " by " << int{PicHeight} << ", want "
                                         << width << " by " << height << shown.str();
  for (size_t y = 0; y < height; ++y)
    for (size_t x = 0; x < width; ++x)
      if (Pixel(static_cast<int>(x), static_cast<int>(y)) != Colour(want[y][x]))
        return ::testing::AssertionFailure()
               << "first difference at (" << x << ", " << y << "):" << shown.str();
  return ::testing::AssertionSuccess();
}

// The picture's size and every pixel of it against `want`.
::testing::AssertionResult PictureMatches(int width, int height,
                                          const std::function<uint8_t(int, int)>& want) {
  if (PicWidth != width || PicHeight != height)
    return ::testing::AssertionFailure()
           << "size " << PicWidth << " by " << int{PicHeight} << ", want " << width << " by " << height;
  // Counts all differing pixels but describes five. The increment stands to the right of &&, so it
  // runs for a mismatch alone: the fifth mismatch sees 4 and is listed, the sixth sees 5 and is
  // merely counted.
  int wrong = 0;
  std::ostringstream first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (Pixel(x, y) != want(x, y) && wrong++ < 5)
        first << " (" << x << ", " << y << ") is " << int{Pixel(x, y)} << " not " << int{want(x, y)} << ";";
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << wrong << " pixels differ:" << first.str();
}

// ---------------------------------------------------------------- resize

struct ResizeMapCase {
  const char* what;
  Map before;
  uint16_t width;
  uint8_t height;
  Map after;
};
// GoogleTest finds this overload by the argument's namespace and prints the case's description in
// its messages; without it the struct would appear as a dump of bytes.
void PrintTo(const ResizeMapCase& c, std::ostream* os) { *os << c.what; }

class PictureResizeMap : public PictureTest, public ::testing::WithParamInterface<ResizeMapCase> {};

// The plane around the picture holds '#', so a border the resize forgot to clear shows up as '#'
// where the map wants '.'.
TEST_P(PictureResizeMap, KeepsTheOldPictureCentred) {
  const ResizeMapCase& c = GetParam();
  PutMap(c.before);
  ResizePictureTo(c.width, c.height);
  EXPECT_TRUE(PictureIs(c.after));
}

// Every picture has a distinct colour per pixel, so a copy that runs the
// wrong way along an axis repeats pixels it has already overwritten.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureResizeMap,
    ::testing::Values(
        ResizeMapCase{"larger both ways, odd differences: the extra border goes right and below",
                      {"ABC", "DEF"},
                      6,
                      5,
                      {"......", ".ABC..", ".DEF..", "......", "......"}},
        ResizeMapCase{"wider only: the columns move right",
                      {"ABCD", "EFGH", "IJKL"},
                      6,
                      3,
                      {".ABCD.", ".EFGH.", ".IJKL."}},
        ResizeMapCase{"taller only: the rows move down",
                      {"ABC", "DEF", "GHI"},
                      3,
                      5,
                      {"...", "ABC", "DEF", "GHI", "..."}},
        ResizeMapCase{"narrower only: -3 halves to -1, cutting one column left and two right",
                      {"ABCDEF", "GHIJKL"},
                      3,
                      2,
                      {"BCD", "HIJ"}},
        ResizeMapCase{"shorter only: one row cut at the top, two at the bottom",
                      {"AB", "CD", "EF", "GH", "IJ"},
                      2,
                      2,
                      {"CD", "EF"}},
        ResizeMapCase{
            "wider and shorter", {"ABCD", "EFGH", "IJKL", "MNOP", "QRST"}, 6, 2, {".EFGH.", ".IJKL."}},
        ResizeMapCase{"narrower and taller", {"ABCDE", "FGHIJ"}, 3, 4, {"...", "BCD", "GHI", "..."}},
        ResizeMapCase{
            "smaller both ways", {"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"}, 2, 3, {"GH", "LM", "QR"}},
        ResizeMapCase{"one smaller both ways: the last column and row go",
                      {"ABCD", "EFGH", "IJKL"},
                      3,
                      2,
                      {"ABC", "EFG"}},
        ResizeMapCase{
            "one larger both ways: a border right and below", {"AB", "CD"}, 3, 3, {"AB.", "CD.", "..."}},
        ResizeMapCase{"one pixel grows", {"A"}, 4, 3, {"....", ".A..", "...."}},
        ResizeMapCase{"same size changes nothing", {"ABC", "DEF", "GHI"}, 3, 3, {"ABC", "DEF", "GHI"}},
        ResizeMapCase{"colour 0 inside the picture stays", {"A.", ".B"}, 4, 2, {".A..", "..B."}}));

struct ResizeBlockCase {
  const char* what;
  int oldWidth, oldHeight;
  uint16_t width;
  uint8_t height;
  // Half the size difference, rounded towards zero as C++ division does. From 31 to 64 columns, 33
  // / 2 gives 16; from 31 to 20, -11 / 2 gives -5 and not -6, so five columns are cut on the left
  // and six on the right.
  int x0, y0;  // where the old picture's top-left pixel lands (may be off the new picture)
};
void PrintTo(const ResizeBlockCase& c, std::ostream* os) { *os << c.what; }

class PictureResizeBlock : public PictureTest, public ::testing::WithParamInterface<ResizeBlockCase> {};

TEST_P(PictureResizeBlock, PlacesTheOldPictureAndClearsTheBorder) {
  const ResizeBlockCase& c = GetParam();
  PutPattern(c.oldWidth, c.oldHeight);
  ResizePictureTo(c.width, c.height);
  // Works backwards from each new pixel to the old one it should show. In the case 31 by 31 to 20
  // by 31, x0 is -5, so new column 0 is old column 5. Positions with no old pixel must be 0, a
  // value Pattern does not produce, so leftovers cannot pass for border.
  EXPECT_TRUE(PictureMatches(c.width, c.height, [&](int x, int y) -> uint8_t {
    const int ox = x - c.x0, oy = y - c.y0;
    return ox >= 0 && ox < c.oldWidth && oy >= 0 && oy < c.oldHeight ? Pattern(ox, oy) : 0;
  }));
}

// The last two cases grow along one axis while shrinking along the other. For the tall strip, the
// single new row is old row 99 at columns 155 to 164; for the full-width row, old column 159
// survives as one pixel at row 99.
INSTANTIATE_TEST_SUITE_P(Cases, PictureResizeBlock,
                         ::testing::Values(
                             // Columns 16 to 46 and rows 4 to 34; the rest is colour 0.
                             ResizeBlockCase{"31 by 31 to 64 by 40", 31, 31, 64, 40, 16, 4},
                             // The new picture holds old columns 5 to 24.
                             ResizeBlockCase{"31 by 31 to 20 by 31", 31, 31, 20, 31, -5, 0},
                             ResizeBlockCase{"31 by 31 to 31 by 20", 31, 31, 31, 20, 0, -5},
                             ResizeBlockCase{"one pixel to the whole plane", 1, 1, 320, 200, 159, 99},
                             ResizeBlockCase{"the whole plane to one pixel", 320, 200, 1, 1, -159, -99},
                             ResizeBlockCase{"up to the plane's last pixel", 318, 198, 320, 200, 1, 1},
                             ResizeBlockCase{"the whole plane to 100 by 50", 320, 200, 100, 50, -110, -75},
                             ResizeBlockCase{"a tall strip to a full-width row", 10, 200, 320, 1, 155, -99},
                             ResizeBlockCase{"a full-width row to a tall strip", 320, 1, 1, 200, -159, 99}));

// The old 31 by 31 picture must fill columns 16 to 46 and rows 4 to 34, as 16 + 30 is 46 and 4 +
// 30 is 34. The zeros tested just left of, above, right of and below those corners catch a copy
// that is one pixel too large.
TEST_F(PictureTest, ResizeTo64By40PutsTheCornersOnTheBorder) {
  PutPattern(31, 31);
  ResizePictureTo(64, 40);
  EXPECT_EQ(Pixel(16, 4), Pattern(0, 0));
  EXPECT_EQ(Pixel(46, 34), Pattern(30, 30));
  EXPECT_EQ(Pixel(15, 4), 0);
  EXPECT_EQ(Pixel(16, 3), 0);
  EXPECT_EQ(Pixel(47, 34), 0);
  EXPECT_EQ(Pixel(46, 35), 0);
  EXPECT_EQ(Pixel(63, 39), 0);
}

// The limit has to come before the centring. With the width cut to 320 the left border is (320 -
// 300) / 2 = 10; worked out from the requested 400 it would be 50. The height gives (200 - 190) /
// 2 = 5 in the same way.
TEST_F(PictureTest, ResizeBeyondThePlaneIsLimitedToIt) {
  PutPattern(300, 190);
  ResizePictureTo(400, 255);
  EXPECT_TRUE(PictureMatches(320, 200, [](int x, int y) -> uint8_t {
    return x >= 10 && x < 310 && y >= 5 && y < 195 ? Pattern(x - 10, y - 5) : 0;
  }));
}

// ---------------------------------------------------------------- mirror, flip

struct TransformCase {
  const char* what;
  // Mirror, flip and invert take no arguments and act on the shared picture, so one pointer type
  // serves the three and a single test body can run them.
  void (*operation)();
  Map before;
  Map after;
};
void PrintTo(const TransformCase& c, std::ostream* os) { *os << c.what; }

class PictureTransform : public PictureTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(PictureTransform, TurnsThePictureOver) {
  const TransformCase& c = GetParam();
  PutMap(c.before);
  c.operation();
  EXPECT_TRUE(PictureIs(c.after));
}

// Odd sizes have a middle column or row that must stay in place; a width or height of one must
// come through unchanged. The invert row is worked out from the character codes: 'A' is 65 and 255
// - 65 is 190, written \xBE; '~' is 126 and becomes 129, \x81.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureTransform,
    ::testing::Values(
        TransformCase{"mirror, five wide", MirrorPicture, {"ABCDE"}, {"EDCBA"}},
        TransformCase{"mirror, four wide, two rows", MirrorPicture, {"ABCD", "EFGH"}, {"DCBA", "HGFE"}},
        TransformCase{
            "mirror, three wide, three rows", MirrorPicture, {"ABC", "DEF", "GHI"}, {"CBA", "FED", "IHG"}},
        TransformCase{"mirror, two wide", MirrorPicture, {"AB"}, {"BA"}},
        TransformCase{"mirror, one wide", MirrorPicture, {"A", "B"}, {"A", "B"}},
        TransformCase{"flip, one row", FlipPicture, {"ABCDE"}, {"ABCDE"}},
        TransformCase{"flip, two rows", FlipPicture, {"AB", "CD"}, {"CD", "AB"}},
        TransformCase{"flip, three rows", FlipPicture, {"ABC", "DEF", "GHI"}, {"GHI", "DEF", "ABC"}},
        TransformCase{"flip, four rows", FlipPicture, {"A", "B", "C", "D"}, {"D", "C", "B", "A"}},
        TransformCase{"invert", InvertPicture, {"A~", "!z"}, {"\xBE\x81", "\xDE\x85"}}));

// Covers values a text map cannot hold, among them both ends of the range and the middle pair 127
// and 128, which change places. Index k fills the picture row by row: k = 4 is pixel (1, 1).
TEST_F(PictureTest, InvertTakesEachValueFrom255) {
  const uint8_t before[] = {0, 150, 255, 1, 128, 127};
  const uint8_t after[] = {255, 105, 0, 254, 127, 128};
  PicWidth = 3;
  PicHeight = 2;
  for (int k = 0; k < 6; ++k) Pixel(k % 3, k / 3) = before[k];
  InvertPicture();
  for (int k = 0; k < 6; ++k) EXPECT_EQ(Pixel(k % 3, k / 3), after[k]) << "value " << int{before[k]};
}

// Columns 159 and 160 are the middle pair of 320, where a loop that stops too early or too late
// would show. The flip works on the mirrored picture, so (160, 100) comes from column 319 - 160 =
// 159 and row 199 - 100 = 99.
TEST_F(PictureTest, MirrorAndFlipOfTheWholePlaneReachTheFarEdges) {
  PutPattern(320, 200);
  MirrorPicture();
  EXPECT_EQ(Pixel(0, 0), Pattern(319, 0));
  EXPECT_EQ(Pixel(319, 199), Pattern(0, 199));
  EXPECT_EQ(Pixel(160, 7), Pattern(159, 7));
  FlipPicture();
  EXPECT_EQ(Pixel(0, 0), Pattern(319, 199));
  EXPECT_EQ(Pixel(319, 199), Pattern(0, 0));
  EXPECT_EQ(Pixel(160, 100), Pattern(159, 99));
}

struct TwiceCase {
  const char* what;
  void (*operation)();
  int width, height;
};
void PrintTo(const TwiceCase& c, std::ostream* os) { *os << c.what; }

class PictureTwice : public PictureTest, public ::testing::WithParamInterface<TwiceCase> {};

TEST_P(PictureTwice, RestoresThePicture) {
  const TwiceCase& c = GetParam();
  PutPattern(c.width, c.height);
  c.operation();
  // Something changed in between (every pattern here has two different pixels
  // that the operation exchanges or alters).
  EXPECT_FALSE(PictureMatches(c.width, c.height, Pattern));
  // Each operation is its own inverse: column x goes to width - 1 - x and back, and value v to 255
  // - v and back. No byte equals 255 minus itself, so inverting changes even the one-pixel
  // picture, here from 182 to 73.
  c.operation();
  EXPECT_TRUE(PictureMatches(c.width, c.height, Pattern));
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureTwice,
                         ::testing::Values(TwiceCase{"mirror, whole plane", MirrorPicture, 320, 200},
                                           TwiceCase{"mirror, odd width", MirrorPicture, 31, 7},
                                           TwiceCase{"flip, whole plane", FlipPicture, 320, 200},
                                           TwiceCase{"flip, odd height", FlipPicture, 5, 31},
                                           TwiceCase{"invert, whole plane", InvertPicture, 320, 200},
                                           TwiceCase{"invert, one pixel", InvertPicture, 1, 1}));

// ---------------------------------------------------------------- rotate

// The picture as a DPC file, some words with a high byte that must not count.
std::vector<uint8_t> MapFile(const Map& map) {
  // The number of words so far is the index of the next one, so words 1, 3, 5 and so on get the
  // high byte 0x5A: 'B' at index 1 is stored as 0x5A42 and must still load as 0x42.
  std::vector<uint16_t> words;
  for (const std::string& row : map)
    for (char c : row) words.push_back(static_cast<uint16_t>(Colour(c) | (words.size() % 2 ? 0x5A00 : 0)));
  // The header holds width and height less one, so a 3 by 2 map is written with 2 and 1.
  return DpcBytes(static_cast<int16_t>(map[0].size() - 1), static_cast<int16_t>(map.size() - 1), words);
}

// The high byte 0xAB falls on every third diagonal, so it reaches different columns from row to
// row. Pixel (0, 0) is 182, or 0xB6, and is stored as 0xABB6.
std::vector<uint8_t> PatternFile(int width, int height) {
  std::vector<uint16_t> words;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      words.push_back(static_cast<uint16_t>(Pattern(x, y) | ((x + y) % 3 == 0 ? 0xAB00 : 0)));
  return DpcBytes(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1), words);
}

struct RotateMapCase {
  const char* what;
  Map before;
  Map after;
};
void PrintTo(const RotateMapCase& c, std::ostream* os) { *os << c.what; }

class PictureRotateMap : public PictureTest, public ::testing::WithParamInterface<RotateMapCase> {};

TEST_P(PictureRotateMap, TurnsAQuarterClockwise) {
  const RotateMapCase& c = GetParam();
  // The turn comes from the file: the plane holds nothing of the picture.
  WriteFileBytes("UNDO.DAT", MapFile(c.before));
  // The size is set to agree with the file while the pixels stay '#', so a turn that took its
  // pixels from the plane would fail the comparison.
  PicWidth = static_cast<uint16_t>(c.before[0].size());
  PicHeight = static_cast<uint8_t>(c.before.size());
  ASSERT_EQ(RotatePicture(), DosError::None);
  EXPECT_TRUE(PictureIs(c.after));
}

// In the first case, A at (0, 0) moves to (1, 0) and D at (0, 1) to (0, 0), which makes the top
// row DA. A turn the other way would start with CF.
INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRotateMap,
    ::testing::Values(
        RotateMapCase{"3 by 2: the left column becomes the top row", {"ABC", "DEF"}, {"DA", "EB", "FC"}},
        RotateMapCase{"2 by 3", {"AB", "CD", "EF"}, {"ECA", "FDB"}},
        RotateMapCase{"a column becomes a row read from the bottom", {"A", "B", "C", "D"}, {"DCBA"}},
        RotateMapCase{"a row becomes a column", {"ABCD"}, {"A", "B", "C", "D"}},
        RotateMapCase{"one pixel", {"A"}, {"A"}},
        RotateMapCase{"colour 0 is a colour, not transparent", {"A.", ".B"}, {".A", "B."}}));

TEST_F(PictureTest, Rotate31By31PutsTheCornersInPlace) {
  PutPattern(31, 31);
  ASSERT_EQ(WriteDpc("UNDO.DAT"), 0);
  ASSERT_EQ(RotatePicture(), DosError::None);
  ASSERT_EQ(PicWidth, 31);
  ASSERT_EQ(PicHeight, 31);
  EXPECT_EQ(Pixel(30, 0), Pattern(0, 0));
  EXPECT_EQ(Pixel(0, 0), Pattern(0, 30));
  EXPECT_EQ(Pixel(0, 30), Pattern(30, 30));
  EXPECT_EQ(Pixel(30, 30), Pattern(30, 0));
  EXPECT_EQ(Pixel(29, 0), Pattern(0, 1));
  EXPECT_EQ(Pixel(30, 1), Pattern(1, 0));
}

struct RotateSizeCase {
  const char* what;
  int width, height;
  // The expected size: the old height becomes the width, and the old width becomes the height,
  // limited to 200 because the plane has no more rows. A picture 320 by 200 thus loses old columns
  // 200 to 319.
  uint16_t picWidth;
  uint8_t picHeight;
};
void PrintTo(const RotateSizeCase& c, std::ostream* os) { *os << c.what; }

class PictureRotateSize : public PictureTest, public ::testing::WithParamInterface<RotateSizeCase> {};

TEST_P(PictureRotateSize, KeepsTheFirst200Columns) {
  const RotateSizeCase& c = GetParam();
  WriteFileBytes("UNDO.DAT", PatternFile(c.width, c.height));
  PicWidth = static_cast<uint16_t>(c.width);
  PicHeight = static_cast<uint8_t>(c.height);
  ASSERT_EQ(RotatePicture(), DosError::None);
  // Old pixel (x, y) is new pixel (height - 1 - y, x).
  EXPECT_TRUE(
      PictureMatches(c.picWidth, c.picHeight, [&](int x, int y) { return Pattern(y, c.height - 1 - x); }));
}

// Widths 200 and 201 stand on either side of the limit and both end as 3 by 200; the second loses
// its last column.
INSTANTIATE_TEST_SUITE_P(Cases, PictureRotateSize,
                         ::testing::Values(RotateSizeCase{"the whole plane", 320, 200, 200, 200},
                                           RotateSizeCase{"a wide strip", 250, 10, 10, 200},
                                           RotateSizeCase{"a full-width row", 320, 1, 1, 200},
                                           RotateSizeCase{"exactly 200 wide", 200, 3, 3, 200},
                                           RotateSizeCase{"201 wide", 201, 3, 3, 200},
                                           RotateSizeCase{"a full-height column", 1, 200, 200, 1}));

// Both sides must be 200 or less. A wider picture would lose columns in the first turn, and four
// turns could not bring them back.
struct FourTurnsCase {
  int width, height;
};
void PrintTo(const FourTurnsCase& c, std::ostream* os) { *os << c.width << " by " << c.height; }

class PictureFourTurns : public PictureTest, public ::testing::WithParamInterface<FourTurnsCase> {};

TEST_P(PictureFourTurns, RestoreThePicture) {
  const FourTurnsCase& c = GetParam();
  PutPattern(c.width, c.height);
  for (int turn = 1; turn <= 4; ++turn) {
    // As the caller does it: the snapshot first, then the turn.
    ASSERT_EQ(WriteDpc("UNDO.DAT"), 0);
    ASSERT_EQ(RotatePicture(), DosError::None) << "turn " << turn;
    EXPECT_EQ(PicWidth, turn % 2 ? c.height : c.width) << "turn " << turn;
    EXPECT_EQ(PicHeight, turn % 2 ? c.width : c.height) << "turn " << turn;
  }
  EXPECT_TRUE(PictureMatches(c.width, c.height, Pattern));
}

INSTANTIATE_TEST_SUITE_P(Cases, PictureFourTurns,
                         ::testing::Values(FourTurnsCase{7, 3}, FourTurnsCase{200, 137},
                                           FourTurnsCase{13, 200}, FourTurnsCase{200, 200},
                                           FourTurnsCase{1, 200}, FourTurnsCase{1, 1},
                                           FourTurnsCase{0, 5}, FourTurnsCase{5, 0}, FourTurnsCase{0, 0}));

struct RotateFailureCase {
  const char* what;
  // Separates a missing file from an empty one, which must give different errors: FileNotFound and
  // DiskRead.
  bool present;
  std::vector<uint8_t> bytes;
  int error;
};
void PrintTo(const RotateFailureCase& c, std::ostream* os) { *os << c.what; }

class PictureRotateFailure : public PictureTest, public ::testing::WithParamInterface<RotateFailureCase> {};

TEST_P(PictureRotateFailure, ChangesNothingAndReportsTheError) {
  const RotateFailureCase& c = GetParam();
  if (c.present) WriteFileBytes("UNDO.DAT", c.bytes);
  PutPattern(40, 30);
  // Copies the whole plane, border included, so a partial write anywhere in it is noticed. The 40
  // by 30 picture is not square, so a size exchanged before the failure shows too.
  const std::vector<uint8_t> before(plane.data(), plane.data() + PlaneSize);
  EXPECT_EQ(RotatePicture(), c.error);
  EXPECT_EQ(PicWidth, 40);
  EXPECT_EQ(PicHeight, 30);
  EXPECT_TRUE(std::vector<uint8_t>(plane.data(), plane.data() + PlaneSize) == before) << "the plane changed";
}

// The vector is taken by value, so the caller's bytes stay as they are. `less` must not exceed the
// size, or the unsigned subtraction wraps to a huge length.
std::vector<uint8_t> Cut(std::vector<uint8_t> bytes, size_t less) {
  bytes.resize(bytes.size() - less);
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PictureRotateFailure,
    ::testing::Values(
        RotateFailureCase{"no file", false, {}, DosError::FileNotFound},
        RotateFailureCase{"an empty file", true, {}, DosError::DiskRead},
        RotateFailureCase{"half a header", true, {5, 0, 3}, DosError::DiskRead},
        RotateFailureCase{"a header without pixels", true, DpcBytes(1, 1, {}), DosError::DiskRead},
        RotateFailureCase{"one pixel word short", true, Cut(PatternFile(40, 30), 2), DosError::DiskRead},
        RotateFailureCase{"one byte short", true, Cut(PatternFile(40, 30), 1), DosError::DiskRead},
        RotateFailureCase{"a whole plane one row short", true, Cut(PatternFile(320, 200), 640),
                          DosError::DiskRead},
        RotateFailureCase{"321 wide", true, DpcBytes(320, 0, std::vector<uint16_t>(321, 7)),
                          DosError::DiskRead},
        RotateFailureCase{"201 high", true, DpcBytes(0, 200, std::vector<uint16_t>(201, 7)),
                          DosError::DiskRead},
        RotateFailureCase{"a width below none", true, DpcBytes(-2, 0, {7, 7}), DosError::DiskRead},
        RotateFailureCase{"a height below none", true, DpcBytes(0, -2, {7, 7}), DosError::DiskRead},
        RotateFailureCase{"the most negative size", true, DpcBytes(-32768, -32768, {7, 7}),
                          DosError::DiskRead}));

// The header and two pixels take 8 bytes and five more follow, an odd number, so the rest is not
// even whole words. The header alone decides how much is read; a 'Z' in the picture would mean the
// extra bytes were used.
TEST_F(PictureTest, RotateIgnoresBytesAfterThePixels) {
  std::vector<uint8_t> bytes = MapFile({"AB"});
  bytes.insert(bytes.end(), {'Z', 0, 'Z', 0, 'Z'});
  WriteFileBytes("UNDO.DAT", bytes);
  PicWidth = 2;
  PicHeight = 1;
  ASSERT_EQ(RotatePicture(), DosError::None);
  EXPECT_TRUE(PictureIs({"A", "B"}));
}

}  // namespace
