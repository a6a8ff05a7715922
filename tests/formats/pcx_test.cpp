// Importing 256-colour PCX pictures: files written by other programs (made
// here with ImageMagick, netpbm and Pillow and checked against what each
// program reads back from them), and small files laid out byte by byte.
#include "formats/pcx.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Checks LoadPcx by what it leaves behind: pixels in the plane, the size in PicWidth and
// PicHeight, the DAC colours and the line it prints on a refusal. PcxTest fills that shared state
// with known values before each test, Load runs the loader with its output captured, and
// ExpectNothingChanged compares the state after a failure. PcxFile lays out small files from a
// Header, while MakeIndexedFile has an installed program write T.PCX and read it back as the
// reference. Tests whose program is not installed are skipped.
constexpr uint16_t SentinelWidth = 77;
constexpr uint8_t SentinelHeight = 55;
// No small file here holds a pixel of this value, 238, so finding it in the plane means that the
// byte was not written.
constexpr uint8_t Background = 0xEE;

// The text as printed, line feed included; PcxMessage gives it without the line feed, which is why
// PcxRefusal adds one before comparing.
const char Not256Line[] = "Not a 256 color PCX File.\n";
const char NoPaletteLine[] = "Error reading palette.\n";

std::vector<uint8_t> Dac() { return std::vector<uint8_t>(&DacTable[0][0], &DacTable[0][0] + 768); }

class PcxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    // Both resets come before the values below, so that nothing they put back can replace the
    // sentinels.
    ResetShared();
    PictureBuffer = AllocatePlane();
    std::memset(PictureBuffer, Background, PlaneSize);
    PicWidth = SentinelWidth;
    PicHeight = SentinelHeight;
    // Each entry gets a known colour that differs from the small files' palette: entry 5 is 5, 58,
    // 1 and entry 69 is 5, 58, 17. A palette set by mistake then shows against dacBefore, which
    // has to be taken after this loop.
    for (int i = 0; i < 256; ++i)
      SetDacEntry(static_cast<uint8_t>(i), static_cast<uint8_t>(i & 63), static_cast<uint8_t>(63 - (i & 63)),
                  static_cast<uint8_t>((i >> 2) & 63));
    dacBefore = Dac();
  }
  // Frees the plane allocated in SetUp, so PictureBuffer must still point to it when a test ends.
  void TearDown() override { FreePlane(PictureBuffer); }

  // LoadPcx with standard output captured into `out`.
  int Load(const std::string& name, uint8_t mode) {
    testing::internal::CaptureStdout();
    const int result = LoadPcx(name, mode, PictureBuffer);
    // Each call replaces `out`, so a check on it sees the text of the latest load only. The
    // capture is ended here because GoogleTest allows just one at a time for a stream.
    out = testing::internal::GetCapturedStdout();
    return result;
  }

  void ExpectNothingChanged() {
    // ASSERT_EQ leaves this helper at the first differing byte, so a spoiled plane gives one
    // failure instead of thousands; the calling test goes on.
    for (int i = 0; i < PlaneSize; ++i) ASSERT_EQ(PictureBuffer[i], Background) << "byte " << i;
    EXPECT_EQ(PicWidth, SentinelWidth);
    EXPECT_EQ(PicHeight, SentinelHeight);
    EXPECT_EQ(Dac(), dacBefore);
  }

  // Rows lie ScreenWidth bytes apart whatever the picture's width, so an x beyond the picture
  // reads what surrounds it. Neither coordinate is checked against the plane.
  uint8_t At(int x, int y) const { return PictureBuffer[y * ScreenWidth + x]; }

  TempDir dir;
  std::string out;
  std::vector<uint8_t> dacBefore;
};

// ---------------------------------------------------------------- small files

struct Header {
  // The defaults describe a header that LoadPcx accepts, so a refusal case can spoil one field and
  // leave the rest valid.
  uint8_t maker = 10, version = 5, encoding = 1, bits = 8;
  // The corners are inclusive: all zeros mean a picture of 1 by 1, not an empty one.
  uint16_t xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  uint8_t planes = 1;
  uint16_t bytesPerLine = 0;
};

// Places the window at the origin. The far corner is the last pixel, hence the minus one: 4 by 2
// gives xmax 3 and ymax 1. bytesPerLine is passed separately so that a case can make it larger or
// smaller than the width.
Header Sized(int width, int height, int bytesPerLine) {
  Header h;
  h.xmax = static_cast<uint16_t>(width - 1);
  h.ymax = static_cast<uint16_t>(height - 1);
  h.bytesPerLine = static_cast<uint16_t>(bytesPerLine);
  return h;
}

// Palette entry i of the small files: components that show how 8 bits become
// the DAC's 6 (the low two bits are 3 for most, so rounding would show).
uint8_t PaletteByte(int k) { return static_cast<uint8_t>(255 - k % 256); }

// The 128-byte header, the image data, and, unless `marker` is negative, the
// marker byte and a palette of PaletteByte(0..767).
std::vector<uint8_t> PcxFile(const Header& h, const std::vector<uint8_t>& data, int marker = 12) {
  std::vector<uint8_t> bytes(128, 0);
  // Stores a 16-bit field low byte first: 330 at offset 66 becomes 0x4A in byte 66 and 0x01 in
  // byte 67.
  auto word = [&](size_t at, uint16_t v) {
    bytes[at] = static_cast<uint8_t>(v & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
  };
  bytes[0] = h.maker;
  bytes[1] = h.version;
  bytes[2] = h.encoding;
  bytes[3] = h.bits;
  word(4, h.xmin);
  word(6, h.ymin);
  word(8, h.xmax);
  word(10, h.ymax);
  bytes[65] = h.planes;
  word(66, h.bytesPerLine);
  for (uint8_t b : data) bytes.push_back(b);
  // Marker and palette form a trailer of 1 + 768 bytes at the very end, so the marker sits 769
  // bytes before the end however long the image data is.
  if (marker >= 0) {
    bytes.push_back(static_cast<uint8_t>(marker));
    for (int k = 0; k < 768; ++k) bytes.push_back(PaletteByte(k));
  }
  return bytes;
}

struct DecodeCase {
  const char* what;
  Header header;
  std::vector<uint8_t> data;
  uint16_t picWidth;
  uint8_t picHeight;
  std::vector<std::vector<int>> rows;  // the top-left of the plane; -1 keeps the background
};

class PcxDecode : public PcxTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(PcxDecode, DecodesRowsFromTheirOwnOffsets) {
  const DecodeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  WriteFileBytes("T.PCX", PcxFile(c.header, c.data));
  ASSERT_EQ(Load("T.PCX", 0), 0);
  EXPECT_EQ(out, "");
  EXPECT_EQ(PicWidth, c.picWidth);
  EXPECT_EQ(PicHeight, c.picHeight);
  // Compares just the listed cells. The -1 cells beyond a row or below the picture prove that
  // decoding wrote nothing there.
  for (size_t y = 0; y < c.rows.size(); ++y)
    for (size_t x = 0; x < c.rows[y].size(); ++x) {
      const int want = c.rows[y][x] < 0 ? Background : c.rows[y][x];
      EXPECT_EQ(At(static_cast<int>(x), static_cast<int>(y)), want) << "at (" << x << ", " << y << ")";
    }
}

Header WithOrigin(Header h, uint16_t x, uint16_t y) {
  // The far corner is moved first, while xmin and ymin still hold the old origin. Moving a 3 by 2
  // picture to (100, 50) gives xmax 2 - 0 + 100 = 102 and ymax 51, so the size stays the same.
  h.xmax = static_cast<uint16_t>(h.xmax - h.xmin + x);
  h.ymax = static_cast<uint16_t>(h.ymax - h.ymin + y);
  h.xmin = x;
  h.ymin = y;
  return h;
}

// A byte of 192 or more is a run: its low six bits are the count and the next byte is the value,
// so 194, 7 means two sevens. Smaller bytes stand for themselves, which is why the pixel 200 needs
// a run of one. In the crossing case, 1, 2, 195, 9 yields five pixels for a row of four: the third
// 9 lands in column 4, and the next row still starts at column 0 with 5. Surplus pixels are not
// carried over.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcxDecode,
    ::testing::Values(
        DecodeCase{"runs of two, then single bytes",
                   Sized(4, 2, 4),
                   {194, 7, 194, 9, 9, 9, 7, 7},
                   4,
                   2,
                   {{7, 7, 9, 9, -1}, {9, 9, 7, 7, -1}, {-1, -1, -1, -1, -1}}},
        DecodeCase{"a high value as a run of one", Sized(2, 1, 2), {193, 200, 193, 255}, 2, 1, {{200, 255, -1}}},
        DecodeCase{"a run byte of 192 writes nothing", Sized(2, 1, 2), {192, 55, 3, 192, 66, 4}, 2, 1,
                   {{3, 4, -1}}},
        DecodeCase{"a run crossing the row end is written whole",
                   Sized(4, 2, 4),
                   {1, 2, 195, 9, 5, 6, 7, 8},
                   4,
                   2,
                   {{1, 2, 9, 9, 9, -1}, {5, 6, 7, 8, -1, -1}}},
        DecodeCase{"padding lands right of the picture", Sized(3, 2, 4), {1, 2, 3, 0, 4, 5, 6, 0}, 3, 2,
                   {{1, 2, 3, 0, -1}, {4, 5, 6, 0, -1}}},
        DecodeCase{"a long run: count 63", Sized(63, 1, 63), {255, 17}, 63, 1,
                   {std::vector<int>(63, 17)}},
        DecodeCase{"bytes per line shorter than the width", Sized(4, 2, 2), {1, 2, 3, 4}, 4, 2,
                   {{1, 2, -1, -1}, {3, 4, -1, -1}}},
        DecodeCase{"bytes per line 0 decodes nothing", Sized(4, 2, 0), {}, 4, 2, {{-1, -1, -1, -1}}},
        DecodeCase{"the size from a window not at the origin", WithOrigin(Sized(3, 2, 3), 100, 50),
                   {1, 2, 3, 4, 5, 6}, 3, 2, {{1, 2, 3}, {4, 5, 6}}},
        DecodeCase{"1 by 1", Sized(1, 1, 1), {42}, 1, 1, {{42, -1}, {-1, -1}}}));

TEST_F(PcxTest, RowsWiderThanThePlaneAreClippedAndConsumed) {
  // 330 bytes a row: the ten past column 319 are read and dropped, and the
  // next row still starts at column 0 with its own bytes.
  std::vector<uint8_t> data;
  // Kept pixels stay below 190 and dropped ones are 191, so a dropped byte that reaches the plane
  // is recognisable. All are below 192 and so none is taken for a run.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 330; ++x) data.push_back(static_cast<uint8_t>(x < 320 ? (x + y) % 190 : 191));
  WriteFileBytes("W.PCX", PcxFile(Sized(330, 3, 330), data));
  ASSERT_EQ(Load("W.PCX", 0), 0);
  EXPECT_EQ(PicWidth, 320);
  EXPECT_EQ(PicHeight, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(At(x, y), (x + y) % 190) << "at (" << x << ", " << y << ")";
  // Rows adjoin in the plane, so the ten surplus bytes of row 2 would land here if they were
  // written.
  EXPECT_EQ(At(0, 3), Background);
}

TEST_F(PcxTest, RowsPastTheLastOfThePlaneAreConsumed) {
  // 210 rows of 2 bytes: rows 200 to 209 are read and dropped.
  std::vector<uint8_t> data;
  // A row is one literal pixel and a run of two fives. The remainder by 190 keeps the literal
  // below 192, where it would turn into a run byte; row 195 starts with 5, for example.
  for (int y = 0; y < 210; ++y) data.insert(data.end(), {static_cast<uint8_t>(y % 190), 194, 5});
  WriteFileBytes("T.PCX", PcxFile(Sized(3, 210, 3), data));
  ASSERT_EQ(Load("T.PCX", 0), 0);
  EXPECT_EQ(PicWidth, 3);
  EXPECT_EQ(PicHeight, 200);
  for (int y = 0; y < 200; ++y) {
    ASSERT_EQ(At(0, y), y % 190);
    ASSERT_EQ(At(2, y), 5);
    ASSERT_EQ(At(3, y), Background);
  }

  // The same file one byte short: the dropped rows must still be there.
  data.pop_back();
  WriteFileBytes("SHORT.PCX", PcxFile(Sized(3, 210, 3), data));
  // The first load left its own pixels and size, so the starting state is put back for
  // ExpectNothingChanged. The DAC needs no repair, since that load used mode 0.
  std::memset(PictureBuffer, Background, PlaneSize);
  PicWidth = SentinelWidth;
  PicHeight = SentinelHeight;
  EXPECT_EQ(Load("SHORT.PCX", 1), DosError::DiskRead);
  ExpectNothingChanged();
}

TEST_F(PcxTest, HugeSizesAreLimitedToThePlane) {
  // Xmax 65535: 65536 columns of which 320 count; one row of runs.
  Header h = Sized(1, 1, 0);
  // The width is 65535 - 0 + 1 = 65536, one more than 16 bits can hold; cut to 16 bits it would be
  // 0 and the file would be refused.
  h.xmax = 65535;
  h.bytesPerLine = 65535;
  std::vector<uint8_t> data;
  // 65535 is 1040 * 63 + 15, so the row consists of 1040 full runs and a last one of 15. Each run
  // has its own length as its value, so the short one would show as 15.
  for (int left = 65535; left > 0; left -= 63) {
    const int n = left < 63 ? left : 63;
    data.insert(data.end(), {static_cast<uint8_t>(192 + n), static_cast<uint8_t>(n)});
  }
  WriteFileBytes("H.PCX", PcxFile(h, data));
  ASSERT_EQ(Load("H.PCX", 0), 0);
  EXPECT_EQ(PicWidth, 320);
  EXPECT_EQ(PicHeight, 1);
  EXPECT_EQ(At(0, 0), 63);
  // Column 319 lies in the sixth run, far ahead of the short one at the end of the row.
  EXPECT_EQ(At(319, 0), 63);
  EXPECT_EQ(At(0, 1), Background);
}

TEST_F(PcxTest, ModeOneSetsTheDacToTheTopSixBitsOfEachComponent) {
  WriteFileBytes("T.PCX", PcxFile(Sized(1, 1, 1), {1}));
  ASSERT_EQ(Load("T.PCX", 1), 0);
  // PaletteByte(k) = 255 - k modulo 256: entry 0 is 255, 254, 253; entry 1
  // is 252, 251, 250; entry 42 is 129, 128, 127; entry 85 is 0, 255, 254;
  // entry 255 is 2, 1, 0. The top six bits, not the nearest: 251 gives 62
  // and 127 gives 31.
  struct Entry {
    int index;
    uint8_t red, green, blue;
  } const want[] = {{0, 63, 63, 63}, {1, 63, 62, 62}, {2, 62, 62, 61}, {42, 32, 32, 31},
                    {43, 31, 31, 31}, {85, 0, 63, 63}, {255, 0, 0, 0}};
  for (const Entry& e : want) {
    EXPECT_EQ(DacTable[e.index][0], e.red) << "entry " << e.index;
    EXPECT_EQ(DacTable[e.index][1], e.green) << "entry " << e.index;
    EXPECT_EQ(DacTable[e.index][2], e.blue) << "entry " << e.index;
  }
  // The table above pins values worked out by hand; this loop applies the same rule to all 256
  // entries.
  for (int k = 0; k < 768; ++k) ASSERT_EQ(DacTable[k / 3][k % 3], PaletteByte(k) / 4) << "byte " << k;
}

TEST_F(PcxTest, ModeZeroLeavesTheDacAndAnyModeAboveZeroSetsIt) {
  WriteFileBytes("T.PCX", PcxFile(Sized(1, 1, 1), {1}));
  ASSERT_EQ(Load("T.PCX", 0), 0);
  EXPECT_EQ(Dac(), dacBefore);
  // Any value above one would do here: it shows that the mode is not compared with 1 alone.
  ASSERT_EQ(Load("T.PCX", 7), 0);
  // These two components were 0 and 63 before the load, so neither check can pass on the old DAC.
  EXPECT_EQ(DacTable[0][0], 63);
  EXPECT_EQ(DacTable[255][2], 0);
}

struct RefusalCase {
  const char* what;
  std::vector<uint8_t> bytes;
  int result;
  const char* line;  // on standard output
};

class PcxRefusal : public PcxTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(PcxRefusal, SaysWhyAndChangesNothing) {
  const RefusalCase& c = GetParam();
  SCOPED_TRACE(c.what);
  WriteFileBytes("BAD.PCX", c.bytes);
  // Mode 1 asks for the palette too, so a DAC set before the file was found bad would be caught.
  EXPECT_EQ(Load("BAD.PCX", 1), c.result);
  EXPECT_EQ(out, c.line);
  // The line feed is added only when a line is expected. For the DOS errors the expected line is
  // empty, so PcxMessage has to return an empty string for them.
  EXPECT_EQ(PcxMessage(c.result) + (*c.line ? "\n" : ""), c.line);
  ExpectNothingChanged();
}

// Takes the field as a pointer to member, so one helper can spoil any of the one-byte fields. The
// header comes by value and the caller's stays as it was.
Header Changed(Header h, uint8_t Header::*field, uint8_t value) {
  h.*field = value;
  return h;
}

// Sets the corners as given, even when the far one lies before the near one: xmin 5 and xmax 4
// give a width of 0, and xmin 65535 with xmax 0 gives -65534.
Header Spanning(uint16_t xmin, uint16_t xmax, uint16_t ymin, uint16_t ymax) {
  Header h = Sized(1, 1, 2);
  h.xmin = xmin, h.xmax = xmax, h.ymin = ymin, h.ymax = ymax;
  return h;
}

// Exactly the one row that Sized(2, 1, 2) needs, so that in the header cases the data gives no
// second reason to fail.
const std::vector<uint8_t> TwoPixels = {1, 2};

// The cases also fix the order of the checks. A bad header is reported as such even when the file
// is too short for a palette. The 769 bytes of 5 make the file just long enough for a trailer, and
// the byte in the marker's place is then 5, not 12. With 65536 rows the expected error is the
// missing data, not the header, so the height must not wrap to 0. "A row short" needs 6 bytes and
// has 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, PcxRefusal,
    ::testing::Values(
        RefusalCase{"maker 9", PcxFile(Changed(Sized(2, 1, 2), &Header::maker, 9), TwoPixels), PcxNot256Colours,
                    Not256Line},
        RefusalCase{"version 3 with the palette marker",
                    PcxFile(Changed(Sized(2, 1, 2), &Header::version, 3), TwoPixels), PcxNot256Colours, Not256Line},
        RefusalCase{"4 bits per pixel", PcxFile(Changed(Sized(2, 1, 2), &Header::bits, 4), TwoPixels),
                    PcxNot256Colours, Not256Line},
        RefusalCase{"3 planes", PcxFile(Changed(Sized(2, 1, 2), &Header::planes, 3), TwoPixels), PcxNot256Colours,
                    Not256Line},
        RefusalCase{"width 0", PcxFile(Spanning(5, 4, 0, 0), TwoPixels), PcxNot256Colours, Not256Line},
        RefusalCase{"height 0", PcxFile(Spanning(0, 1, 9, 8), TwoPixels), PcxNot256Colours, Not256Line},
        RefusalCase{"negative width", PcxFile(Spanning(65535, 0, 0, 0), TwoPixels), PcxNot256Colours, Not256Line},
        RefusalCase{"negative height", PcxFile(Spanning(0, 1, 300, 100), TwoPixels), PcxNot256Colours, Not256Line},
        RefusalCase{"a bad header in a file too short for a palette",
                    std::vector<uint8_t>(PcxFile(Changed(Sized(2, 1, 2), &Header::version, 2), TwoPixels, -1)),
                    PcxNot256Colours, Not256Line},
        RefusalCase{"marker 11", PcxFile(Sized(2, 1, 2), TwoPixels, 11), PcxNoPalette, NoPaletteLine},
        RefusalCase{"no trailer, 769 bytes of image data",
                    PcxFile(Sized(769, 1, 769), std::vector<uint8_t>(769, 5), -1), PcxNoPalette, NoPaletteLine},
        RefusalCase{"shorter than a header", std::vector<uint8_t>(127, 10), DosError::DiskRead, ""},
        RefusalCase{"empty", {}, DosError::DiskRead, ""},
        RefusalCase{"a header alone", PcxFile(Sized(2, 1, 2), {}, -1), DosError::DiskRead, ""},
        RefusalCase{"a row short", PcxFile(Sized(2, 3, 2), {1, 2, 3, 4, 5}), DosError::DiskRead, ""},
        RefusalCase{"a run without its value", PcxFile(Sized(4, 1, 4), {1, 2, 194}), DosError::DiskRead, ""},
        RefusalCase{"no image data", PcxFile(Sized(2, 1, 2), {}), DosError::DiskRead, ""},
        RefusalCase{"65536 rows and no data", PcxFile(Spanning(0, 319, 0, 65535), {}), DosError::DiskRead, ""}));

TEST_F(PcxTest, MissingFileOrAFolderFailsSilentlyAndChangesNothing) {
  // A folder with a file's name: it exists, so the load must fail with AccessDenied and not as a
  // missing file.
  fs::create_directory("DIR.PCX");
  EXPECT_EQ(Load("NONE.PCX", 1), DosError::FileNotFound);
  // The backslash separates folders as in DOS, and a missing folder has its own error, distinct
  // from a missing file in an existing one.
  EXPECT_EQ(Load("NODIR\\NONE.PCX", 1), DosError::PathNotFound);
  EXPECT_EQ(Load("DIR.PCX", 1), DosError::AccessDenied);
  EXPECT_EQ(out, "");
  ExpectNothingChanged();
}

TEST_F(PcxTest, ImageDataNeverRunsIntoThePaletteTrailer) {
  // Without the limit the decoder would take the marker and the palette's
  // first byte as the missing run.
  WriteFileBytes("T.PCX", PcxFile(Sized(3, 1, 3), {1, 2}));
  EXPECT_EQ(Load("T.PCX", 1), DosError::DiskRead);
  ExpectNothingChanged();
}

// ---------------------------------------------------------------- other programs

int RunQuietly(const std::string& command) { return std::system(("{ " + command + "; } >/dev/null 2>&1").c_str()); }

// The first of `candidates` for which `probe` (with the candidate in front)
// succeeds; empty when none does.
std::string FindTool(const std::vector<std::string>& candidates, const std::string& probe) {
  // The order of the candidates is their preference. Candidate and probe become one shell command,
  // so a probe may contain a pipe, and the status is then that of its last command: for convert it
  // is grep that decides.
  for (const std::string& c : candidates)
    if (RunQuietly(c + " " + probe) == 0) return c;
  return std::string();
}

// ImageMagick's convert (not a stand-in of the same name), netpbm, and a
// Python that has Pillow.
const std::string& Convert() {
  // The static makes the probing run once for the whole program; later calls return the same
  // string, which stays valid until the program ends.
  static const std::string tool =
      FindTool({"/usr/bin/convert", "convert"}, "-version | grep -q ImageMagick");
  return tool;
}
bool HaveNetpbm() {
  // Both programs are needed, one to write the file and one to read it back, so finding only one
  // counts as not installed.
  static const bool have = RunQuietly("command -v ppmtopcx && command -v pcxtoppm") == 0;
  return have;
}
const std::string& PillowPython() {
  static const std::string tool = FindTool({"/usr/bin/python3", "python3"}, "-c 'import PIL'");
  return tool;
}

// The picture made for the other programs: pixel (x, y) has colour
// Colour(Index(x, y)), 200 colours, each distinct in its top six bits and
// with low bits that differ, so that the DAC's values show how they were
// made.
int Index(int x, int y) { return (x * 7 + y * 13 + (x * y) % 5) % 200; }
// Writes three bytes at rgb, so it can fill a small array as well as an entry inside a palette
// vector. Red and green repeat after 64 colours and blue tells the blocks apart: colour 6 is 26,
// 123, 1 and colour 70 is 26, 123, 5, which become 6, 30, 0 and 6, 30, 1 in the DAC.
void Colour(int k, uint8_t rgb[3]) {
  rgb[0] = static_cast<uint8_t>(4 * (k & 63) + (k & 3));
  rgb[1] = static_cast<uint8_t>(4 * ((k * 5) & 63) + 3);
  rgb[2] = static_cast<uint8_t>(4 * (k >> 6) + ((k >> 2) & 3));
}

void WriteSourcePpm(const std::string& name, int width, int height, int colours) {
  std::vector<uint8_t> bytes;
  const std::string head = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  bytes.assign(head.begin(), head.end());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t rgb[3];
      // The remainder limits how many colours appear: 200 leaves Index as it is, while 16 folds it
      // onto the first 16 colours.
      Colour(Index(x, y) % colours, rgb);
      bytes.insert(bytes.end(), rgb, rgb + 3);
    }
  WriteFileBytes(name, bytes);
}

// The pixels of a binary PPM (P6, maxval 255) as red, green, blue bytes.
std::vector<uint8_t> PpmPixels(const std::vector<uint8_t>& bytes, int width, int height) {
  // Three header fields after the magic, each ended by one blank.
  size_t at = 2;
  for (int field = 0; field < 3; ++field) {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    while (at < bytes.size() && !std::isspace(bytes[at])) ++at;
  }
  // Skips exactly one blank after the last field. The pixels start right there, and a pixel byte
  // may itself have the value of a blank.
  ++at;
  const size_t want = static_cast<size_t>(width) * height * 3;
  // The length is tested first, so the two magic bytes exist when they are read. An empty result
  // means an unusable file, which MakeIndexedFile reports as a failure.
  if (bytes.size() < at + want || bytes[0] != 'P' || bytes[1] != '6') return {};
  return std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.begin() + static_cast<long>(at + want));
}

// A Pillow script: "write W H MODE" makes T.PCX from SRC.IDX and SRC.PAL (a
// picture of palette indices and its palette) in mode P, RGB or 1; "read"
// writes what Pillow reads from T.PCX: REF.IDX, the indices, and REF.PAL,
// its 768-byte palette.
const char PillowScript[] = R"(import sys
from PIL import Image
if sys.argv[1] == 'write':
    w, h, mode = int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    im = Image.new('P', (w, h))
    im.putpalette(list(open('SRC.PAL', 'rb').read()))
    im.putdata(list(open('SRC.IDX', 'rb').read()))
    if mode != 'P':
        im = im.convert(mode)
    im.save('T.PCX', format='PCX')
else:
    im = Image.open('T.PCX')
    assert im.mode == 'P', im.mode
    open('REF.IDX', 'wb').write(bytes(im.getdata()))
    pal = im.getpalette()
    open('REF.PAL', 'wb').write(bytes(pal + [0] * (768 - len(pal))))
)";

enum class Maker { ImageMagick, Netpbm, Pillow };

// These names become parts of GoogleTest test names, so they may hold only letters, digits and
// underscores.
const char* MakerName(Maker m) {
  switch (m) {
    case Maker::ImageMagick: return "ImageMagick";
    case Maker::Netpbm: return "netpbm";
    case Maker::Pillow: return "Pillow";
  }
  return "";
}

// Why `maker` cannot be used here; empty when it can.
std::string Missing(Maker m) {
  switch (m) {
    case Maker::ImageMagick:
      return Convert().empty() ? "ImageMagick's convert is not installed (Debian: imagemagick)" : "";
    case Maker::Netpbm:
      return HaveNetpbm() ? "" : "netpbm's ppmtopcx and pcxtoppm are not installed (Debian: netpbm)";
    case Maker::Pillow:
      return PillowPython().empty() ? "no python3 with Pillow (Debian: python3-pil)" : "";
  }
  return "";
}

// What a file came with: what its program read back from it.
struct Reference {
  std::vector<uint8_t> rgb;      // every pixel's colour
  std::vector<uint8_t> indices;  // Pillow only: every pixel's index
  std::vector<uint8_t> palette;  // Pillow only: the 768-byte palette
};

// Makes T.PCX, a 256-colour file of `width` by `height` with `maker`, and
// reads it back with the same program.
bool MakeIndexedFile(Maker m, int width, int height, Reference& ref) {
  // Pillow is given indices and a palette and returns both, so its files can be compared index by
  // index. The other two start from plain colours and may number them in their own way, so for
  // them only the colours serve as a reference.
  if (m == Maker::Pillow) {
    std::vector<uint8_t> indices, palette(768, 0);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) indices.push_back(static_cast<uint8_t>(Index(x, y)));
    // Fills the 200 entries that Index can yield; the remaining 56 stay black.
    for (int k = 0; k < 200; ++k) Colour(k, &palette[3 * k]);
    WriteFileBytes("SRC.IDX", indices);
    WriteFileBytes("SRC.PAL", palette);
    WriteFileText("pcx.py", PillowScript);
    const std::string py = PillowPython() + " pcx.py ";
    if (RunQuietly(py + "write " + std::to_string(width) + " " + std::to_string(height) + " P") != 0) return false;
    if (RunQuietly(py + "read") != 0) return false;
    ref.indices = ReadFileBytes("REF.IDX");
    ref.palette = ReadFileBytes("REF.PAL");
    ref.rgb.clear();
    for (uint8_t i : ref.indices) ref.rgb.insert(ref.rgb.end(), &ref.palette[3 * i], &ref.palette[3 * i] + 3);
    return ref.indices.size() == static_cast<size_t>(width) * height && ref.palette.size() == 768;
  }
  WriteSourcePpm("SRC.PPM", width, height, 200);
  if (m == Maker::ImageMagick) {
    if (RunQuietly(Convert() + " SRC.PPM -type Palette T.PCX") != 0) return false;
    // The depth of 8 makes the maximum value in the PPM 255, the one byte per component that
    // PpmPixels expects.
    if (RunQuietly(Convert() + " T.PCX -depth 8 REF.PPM") != 0) return false;
  } else {
    // The redirection inside the command takes effect over the one RunQuietly wraps around it, so
    // the picture reaches the file and only messages are discarded.
    if (RunQuietly("ppmtopcx -8bit SRC.PPM > T.PCX") != 0) return false;
    if (RunQuietly("pcxtoppm T.PCX > REF.PPM") != 0) return false;
  }
  ref.rgb = PpmPixels(ReadFileBytes("REF.PPM"), width, height);
  return !ref.rgb.empty();
}

struct MadeCase {
  Maker maker;
  int width, height;
};

// Builds a name from maker and size, such as netpbm_321x201. GoogleTest requires unique names, so
// no maker may have the same size twice.
std::string MadeCaseName(const testing::TestParamInfo<MadeCase>& info) {
  return std::string(MakerName(info.param.maker)) + "_" + std::to_string(info.param.width) + "x" +
         std::to_string(info.param.height);
}

class PcxMadeElsewhere : public PcxTest, public ::testing::WithParamInterface<MadeCase> {};

TEST_P(PcxMadeElsewhere, DecodesToWhatItsProgramReadsBack) {
  const MadeCase& c = GetParam();
  const std::string missing = Missing(c.maker);
  if (!missing.empty()) GTEST_SKIP() << missing;
  Reference ref;
  ASSERT_TRUE(MakeIndexedFile(c.maker, c.width, c.height, ref)) << MakerName(c.maker) << " failed";
  const std::vector<uint8_t> file = ReadFileBytes("T.PCX");
  ASSERT_GE(file.size(), 128u);
  // A program may pad its lines, so the reach of each decoded row is taken from the file's own
  // header, low byte first: 144 and 1 give 144 + 256 = 400.
  const int bytesPerLine = file[66] | file[67] << 8;

  ASSERT_EQ(Load("T.PCX", 1), 0);
  EXPECT_EQ(out, "");
  const int shownWidth = c.width < 320 ? c.width : 320, shownHeight = c.height < 200 ? c.height : 200;
  EXPECT_EQ(PicWidth, shownWidth);
  EXPECT_EQ(PicHeight, shownHeight);
  // Every pixel's colour through the DAC is its program's colour, top six
  // bits of each component.
  for (int y = 0; y < shownHeight; ++y)
    for (int x = 0; x < shownWidth; ++x) {
      const uint8_t index = At(x, y);
      // The reference keeps the full width even where the plane clips it: in a picture 400 wide,
      // pixel (0, 1) starts at byte 400 * 3 = 1200, not at 320 * 3.
      const uint8_t* want = &ref.rgb[(static_cast<size_t>(y) * c.width + x) * 3];
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(DacTable[index][k], want[k] >> 2)
            << "pixel (" << x << ", " << y << ") index " << int{index} << " component " << k;
    }
  if (c.maker == Maker::Pillow) {
    for (int y = 0; y < shownHeight; ++y)
      for (int x = 0; x < shownWidth; ++x)
        ASSERT_EQ(At(x, y), ref.indices[static_cast<size_t>(y) * c.width + x]) << "at (" << x << ", " << y << ")";
    // Covers entries that no pixel uses as well, which the comparison by pixel can't reach.
    for (int k = 0; k < 768; ++k) ASSERT_EQ(DacTable[k / 3][k % 3], ref.palette[k] >> 2) << "palette byte " << k;
  }
  // Past the padded lines and below the last row the plane keeps its pixels.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      if (x >= bytesPerLine || y >= c.height) {
        // Columns from the picture's width up to bytesPerLine are left unchecked, because padding
        // bytes are written there.
        ASSERT_EQ(At(x, y), Background) << "at (" << x << ", " << y << ")";
      }
}

// The odd sizes can bring padded lines, 320 by 200 fills the plane exactly, 321 by 201 exceeds it
// by one in each direction, and 400 by 250 is clipped by a wide margin.
INSTANTIATE_TEST_SUITE_P(Cases, PcxMadeElsewhere,
                         ::testing::Values(MadeCase{Maker::ImageMagick, 33, 17}, MadeCase{Maker::ImageMagick, 64, 20},
                                           MadeCase{Maker::ImageMagick, 320, 200},
                                           MadeCase{Maker::ImageMagick, 400, 250},
                                           MadeCase{Maker::Netpbm, 33, 17}, MadeCase{Maker::Netpbm, 64, 20},
                                           MadeCase{Maker::Netpbm, 321, 201}, MadeCase{Maker::Pillow, 33, 17},
                                           MadeCase{Maker::Pillow, 64, 20}, MadeCase{Maker::Pillow, 319, 199},
                                           MadeCase{Maker::Pillow, 400, 250}),
                         MadeCaseName);

struct NotIndexedCase {
  const char* what;
  Maker maker;
  // The words CONVERT and PYTHON in it stand for the programs found on this machine and are
  // replaced before the command runs.
  const char* command;  // run in the test's folder; makes T.PCX
};

class PcxNotIndexed : public PcxTest, public ::testing::WithParamInterface<NotIndexedCase> {};

TEST_P(PcxNotIndexed, IsRefusedAsNot256Colours) {
  const NotIndexedCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const std::string missing = Missing(c.maker);
  if (!missing.empty()) GTEST_SKIP() << missing;
  WriteSourcePpm("SRC.PPM", 33, 17, 200);
  // Sixteen colours are few enough for ppmtopcx to choose a smaller pixel format when it is not
  // told to use 8 bits.
  WriteSourcePpm("SRC16.PPM", 33, 17, 16);
  std::vector<uint8_t> palette(768, 0);
  for (int k = 0; k < 200; ++k) Colour(k, &palette[3 * k]);
  std::vector<uint8_t> indices;
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33; ++x) indices.push_back(static_cast<uint8_t>(Index(x, y)));
  WriteFileBytes("SRC.PAL", palette);
  WriteFileBytes("SRC.IDX", indices);
  WriteFileText("pcx.py", PillowScript);
  std::string command = c.command;
  // Replaces until the key is no longer found, so a value must never contain its own key. The
  // search is case-sensitive, so a path such as /usr/bin/convert doesn't match CONVERT. A program
  // that is absent gives an empty value, which does no harm: a case that needs it has been skipped
  // above.
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"CONVERT", Convert()},
                                   std::pair<std::string, std::string>{"PYTHON", PillowPython()}})
    for (size_t at; (at = command.find(key)) != std::string::npos;) command.replace(at, key.size(), value);
  ASSERT_EQ(RunQuietly(command), 0) << command;

  EXPECT_EQ(Load("T.PCX", 1), PcxNot256Colours);
  EXPECT_EQ(out, Not256Line);
  ExpectNothingChanged();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PcxNotIndexed,
    ::testing::Values(NotIndexedCase{"16 colours, netpbm", Maker::Netpbm, "ppmtopcx SRC16.PPM > T.PCX"},
                      NotIndexedCase{"24-bit, netpbm", Maker::Netpbm, "ppmtopcx -24bit SRC.PPM > T.PCX"},
                      NotIndexedCase{"24-bit, ImageMagick", Maker::ImageMagick,
                                     "CONVERT SRC.PPM -type TrueColor T.PCX"},
                      NotIndexedCase{"24-bit, Pillow", Maker::Pillow, "PYTHON pcx.py write 33 17 RGB"},
                      NotIndexedCase{"two colours, Pillow", Maker::Pillow, "PYTHON pcx.py write 33 17 1"}));

class PcxMarkerless : public PcxTest, public ::testing::WithParamInterface<Maker> {};

TEST_P(PcxMarkerless, FileWithoutThePaletteMarkerIsRefused) {
  const Maker m = GetParam();
  const std::string missing = Missing(m);
  if (!missing.empty()) GTEST_SKIP() << missing;
  Reference ref;
  ASSERT_TRUE(MakeIndexedFile(m, 33, 17, ref));
  std::vector<uint8_t> file = ReadFileBytes("T.PCX");
  ASSERT_EQ(file[file.size() - 769], 12) << "the program wrote a palette trailer";
  // The marker is overwritten, not cut out, so the length and the palette bytes stay as the
  // program wrote them and the marker alone decides the result.
  file[file.size() - 769] = 0;
  WriteFileBytes("T.PCX", file);

  EXPECT_EQ(Load("T.PCX", 1), PcxNoPalette);
  EXPECT_EQ(out, NoPaletteLine);
  ExpectNothingChanged();
}

// The maker itself is the parameter, so its name alone is enough to tell the tests apart.
INSTANTIATE_TEST_SUITE_P(Cases, PcxMarkerless, ::testing::Values(Maker::ImageMagick, Maker::Netpbm, Maker::Pillow),
                         [](const testing::TestParamInfo<Maker>& made) { return MakerName(made.param); });

}  // namespace
