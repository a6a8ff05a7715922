// Reading and writing DPC pictures and DPX sprites.
#include "formats/dpc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "formats/picture_files_fixture.h"
#include "support/test_support.h"

namespace {

// Runs LoadDpc and SaveDpc and compares planes, picture size and saved bytes with values worked
// out here. In a typical load, Pixels makes the words, DpcBytes puts a header before them, LoadDpc
// draws them into a plane and At reads the plane back. PicWidth and PicHeight are shared state:
// loads into PictureBuffer set them, SaveDpc takes its size from them, and sentinel values show
// when a load left them alone. A save test therefore sets the size before it calls SaveDpc.
class DpcTest : public PictureFilesTest {};

// A distinct non-zero colour for every pixel of a picture, high byte set on
// some words to show that only the low byte counts.
uint16_t PixelWord(int column, int row) {
  // The remainder runs from 0 to 254, so the colour is 1 to 255 and no word is 0, which LoadDpc
  // would take as transparent. Pixel (0, 0) gives 0xAB01 and (1, 0) gives 8.
  const int colour = 1 + (column * 7 + row * 13) % 255;
  return static_cast<uint16_t>(colour | ((column + row) % 3 == 0 ? 0xAB00 : 0));
}

std::vector<uint16_t> Pixels(int width, int height) {
  std::vector<uint16_t> words;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) words.push_back(PixelWord(c, r));
  return words;
}

// The header holds the last column and row, not the counts, so a 20 by 20 picture is written with
// 19 and 19.
void WritePicture(const std::string& name, int width, int height) {
  WriteFileBytes(name, DpcBytes(static_cast<int16_t>(width - 1), static_cast<int16_t>(height - 1),
                                Pixels(width, height)));
}

void Fill(uint8_t* plane, uint8_t value) { std::memset(plane, value, PlaneSize); }


// x and y go to the load; x0 and y0 are the expected corner. With PlaceCentred the corner is the
// point less half the size, rounded down: 21 wide at 7 gives 7 - 10 = -3, and 2 wide at 50 gives
// 49.
struct PlacementCase {
  const char* what;
  int width, height;
  int16_t x, y;
  uint8_t mode;
  int x0, y0;  // where the picture's top-left pixel lands
};

class DpcPlacement : public DpcTest, public ::testing::WithParamInterface<PlacementCase> {};

// Walks over the whole plane and not just the picture, so a pixel that wraps into the next row at
// an edge is caught as well as a wrong one inside.
TEST_P(DpcPlacement, DrawsAtTheOriginAndClipsToThePlane) {
  const PlacementCase& c = GetParam();
  SCOPED_TRACE(c.what);
  WritePicture("PIC.DPX", c.width, c.height);
  const uint8_t background = 0xEE;
  Fill(ScreenBuffer, background);

  ASSERT_EQ(LoadDpc(c.x, c.y, c.mode, "PIC.DPX", ScreenBuffer), 0);

  int drawn = 0;
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const int column = x - c.x0, row = y - c.y0;
      const bool inside = column >= 0 && column < c.width && row >= 0 && row < c.height;
      const uint8_t want = inside ? static_cast<uint8_t>(PixelWord(column, row) & 0xFF) : background;
      ASSERT_EQ(At(ScreenBuffer, x, y), want) << "at (" << x << ", " << y << ")";
      drawn += inside;
    }
  // A picture lying wholly off the plane would pass the loop by comparing background only.
  EXPECT_GT(drawn, 0);
  // Only the PictureBuffer's loads give the picture its size.
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DpcPlacement,
    ::testing::Values(
        PlacementCase{"one pixel at the origin", 1, 1, 0, 0, PlaceTopLeft, 0, 0},
        PlacementCase{"top-left at a point", 30, 12, 100, 50, PlaceTopLeft, 100, 50},
        PlacementCase{"off the top-left corner", 30, 12, -5, -7, PlaceTopLeft, -5, -7},
        PlacementCase{"past the bottom-right corner", 30, 12, 310, 195, PlaceTopLeft, 310, 195},
        PlacementCase{"20 by 20 centred on (7, 7)", 20, 20, 7, 7, PlaceCentred, -3, -3},
        PlacementCase{"21 by 21 centred on (7, 7)", 21, 21, 7, 7, PlaceCentred, -3, -3},
        PlacementCase{"2 by 1 centred rounds the half up", 2, 1, 50, 50, PlaceCentred, 49, 50},
        PlacementCase{"3 by 4 centred", 3, 4, 50, 50, PlaceCentred, 49, 48},
        PlacementCase{"full plane centred on (160, 100)", 320, 200, 160, 100, PlaceCentred, 0, 0},
        PlacementCase{"logo centred on (65, 7)", 40, 15, 65, 7, PlaceCentred, 45, 0}));

TEST_F(DpcTest, CentredSpriteEdgesLandWhereExpected) {
  // Columns and rows -3 to 16: sprite pixel (3, 3) is the plane's (0, 0).
  WritePicture("MOUSE.DPX", 20, 20);
  ASSERT_EQ(LoadDpc(7, 7, PlaceCentred, "MOUSE.DPX", ScreenBuffer), 0);
  EXPECT_EQ(At(ScreenBuffer, 0, 0), PixelWord(3, 3) & 0xFF);
  // The last sprite pixel, 19, lands on -3 + 19 = 16, so column 17 and row 17 must keep the 0 they
  // held before the load.
  EXPECT_EQ(At(ScreenBuffer, 16, 16), PixelWord(19, 19) & 0xFF);
  EXPECT_EQ(At(ScreenBuffer, 17, 16), 0);
  EXPECT_EQ(At(ScreenBuffer, 16, 17), 0);
}

TEST_F(DpcTest, ZeroWordsAreTransparentAndOnlyTheLowByteIsDrawn) {
  // A word of 0 keeps the target; 0x0100 is not transparent and draws 0.
  WriteFileBytes("T.DPC", DpcBytes(3, 0, {0x0000, 0x0005, 0x0100, 0x1234}));
  Fill(PictureBuffer, 7);
  ASSERT_EQ(LoadDpc(0, 0, PlaceTopLeft, "T.DPC", PictureBuffer), 0);
  EXPECT_EQ(At(PictureBuffer, 0, 0), 7);
  EXPECT_EQ(At(PictureBuffer, 1, 0), 5);
  EXPECT_EQ(At(PictureBuffer, 2, 0), 0);
  EXPECT_EQ(At(PictureBuffer, 3, 0), 0x34);
  EXPECT_EQ(At(PictureBuffer, 4, 0), 7);
  EXPECT_EQ(At(PictureBuffer, 0, 1), 7);
}

TEST_F(DpcTest, OverlayKeepsTheTargetWhereThePictureIsZero) {
  std::vector<uint16_t> words = Pixels(10, 10);
  // A row has 10 words, so this clears the even columns of each row. The colours left reach at
  // most 1 + 9 * 7 + 9 * 13 = 181 and cannot be mistaken for the 200 beneath.
  for (size_t k = 0; k < words.size(); k += 2) words[k] = 0;
  WriteFileBytes("O.DPC", DpcBytes(9, 9, words));
  Fill(ScreenBuffer, 200);
  ASSERT_EQ(LoadDpc(5, 5, PlaceTopLeft, "O.DPC", ScreenBuffer), 0);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 10; ++c) {
      const uint16_t word = words[r * 10 + c];
      EXPECT_EQ(At(ScreenBuffer, 5 + c, 5 + r), word == 0 ? 200 : (word & 0xFF));
    }
}

// w and h are raw header values, one less than the counts. The size a load must leave is each
// count on its own, held between 0 and 320 or 200: a header of -5 and 3 gives 0 by 4, and 320 and
// 200, one past the plane, give 320 by 200.
struct SizeCase {
  int16_t w, h;  // the header
  int16_t x, y;
  uint8_t mode;
  uint16_t picWidth;
  uint8_t picHeight;
};

class DpcSize : public DpcTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(DpcSize, PictureBufferLoadsSetTheLimitedSize) {
  const SizeCase& c = GetParam();
  const int columns = c.w >= 0 ? c.w + 1 : 0, rows = c.h >= 0 ? c.h + 1 : 0;
  WriteFileBytes("S.DPC", DpcBytes(c.w, c.h, Pixels(columns, rows)));
  ASSERT_EQ(LoadDpc(c.x, c.y, c.mode, "S.DPC", PictureBuffer), 0);
  EXPECT_EQ(PicWidth, c.picWidth);
  EXPECT_EQ(PicHeight, c.picHeight);
}

INSTANTIATE_TEST_SUITE_P(Cases, DpcSize,
                         ::testing::Values(SizeCase{0, 0, 0, 0, PlaceTopLeft, 1, 1},
                                           SizeCase{99, 49, 0, 0, PlaceTopLeft, 100, 50},
                                           SizeCase{319, 199, 0, 0, PlaceTopLeft, 320, 200},
                                           SizeCase{9, 9, 300, 190, PlaceTopLeft, 10, 10},
                                           SizeCase{9, 9, 160, 100, PlaceCentred, 10, 10},
                                           SizeCase{-1, -1, 0, 0, PlaceTopLeft, 0, 0},
                                           SizeCase{-5, 3, 0, 0, PlaceTopLeft, 0, 4},
                                           SizeCase{3, -7, 0, 0, PlaceTopLeft, 4, 0},
                                           SizeCase{-32768, -32768, 0, 0, PlaceCentred, 0, 0},
                                           SizeCase{399, 249, 0, 0, PlaceTopLeft, 320, 200},
                                           SizeCase{320, 200, 0, 0, PlaceTopLeft, 320, 200}));

TEST_F(DpcTest, NegativeHeaderReadsNoPixels) {
  // W and H of -3 would make a product of 4 if taken as a count.
  WriteFileBytes("N.DPC", DpcBytes(-3, -3, {9, 9, 9, 9}));
  ASSERT_EQ(LoadDpc(0, 0, PlaceTopLeft, "N.DPC", PictureBuffer), 0);
  // The file has enough words for a wrong count of 4, so such a read would succeed and show up as
  // 9s in a plane that must stay 0.
  for (int i = 0; i < PlaneSize; ++i) ASSERT_EQ(PictureBuffer[i], 0);
  EXPECT_EQ(PicWidth, 0);
  EXPECT_EQ(PicHeight, 0);
}

// Each file row has 400 words, and the last 80 must be skipped before the next row starts. Plane
// pixel (0, 1) comes from word 400; going on from word 320 would shift the later rows.
TEST_F(DpcTest, OversizedPictureIsClippedRowByRow) {
  WritePicture("BIG.DPC", 400, 250);
  ASSERT_EQ(LoadDpc(0, 0, PlaceTopLeft, "BIG.DPC", PictureBuffer), 0);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      ASSERT_EQ(At(PictureBuffer, x, y), PixelWord(x, y) & 0xFF) << "at (" << x << ", " << y << ")";
  EXPECT_EQ(PicWidth, 320);
  EXPECT_EQ(PicHeight, 200);
}

TEST_F(DpcTest, BytesAfterThePixelsAreIgnored) {
  std::vector<uint8_t> bytes = DpcBytes(1, 0, {3, 4});
  bytes.insert(bytes.end(), {9, 0, 9, 0, 9});
  WriteFileBytes("L.DPC", bytes);
  ASSERT_EQ(LoadDpc(0, 0, PlaceTopLeft, "L.DPC", PictureBuffer), 0);
  EXPECT_EQ(At(PictureBuffer, 0, 0), 3);
  EXPECT_EQ(At(PictureBuffer, 1, 0), 4);
  EXPECT_EQ(At(PictureBuffer, 2, 0), 0);
  EXPECT_EQ(At(PictureBuffer, 0, 1), 0);
}

struct ShortCase {
  const char* what;
  std::vector<uint8_t> bytes;
};

class DpcShort : public DpcTest, public ::testing::WithParamInterface<ShortCase> {};

// A short file has to be noticed before the first pixel is drawn, or part of the picture would
// replace the 42s.
TEST_P(DpcShort, FailsWithReadErrorAndChangesNothing) {
  SCOPED_TRACE(GetParam().what);
  WriteFileBytes("SHORT.DPC", GetParam().bytes);
  Fill(PictureBuffer, 42);
  EXPECT_EQ(LoadDpc(0, 0, PlaceTopLeft, "SHORT.DPC", PictureBuffer), DosError::DiskRead);
  for (int i = 0; i < PlaneSize; ++i) ASSERT_EQ(PictureBuffer[i], 42) << "byte " << i;
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

// Works on a copy. drop must not exceed the size, since the unsigned subtraction would wrap round
// to a huge length.
std::vector<uint8_t> Truncated(std::vector<uint8_t> bytes, size_t drop) {
  bytes.resize(bytes.size() - drop);
  return bytes;
}

// A header of 1 and 1 needs 4 words, 12 bytes in all. The full plane lacks only its last pixel, so
// drawing while reading would have changed nearly everything. The huge header asks for 32768 *
// 32768 words, or 2147483648 bytes, one more than a signed 32-bit number can hold.
INSTANTIATE_TEST_SUITE_P(
    Cases, DpcShort,
    ::testing::Values(ShortCase{"empty", {}}, ShortCase{"half a header", {1, 0, 1}},
                      ShortCase{"header only", DpcBytes(1, 1, {})},
                      ShortCase{"one word missing", DpcBytes(1, 1, {5, 5, 5})},
                      ShortCase{"one byte missing", Truncated(DpcBytes(1, 1, {5, 5, 5, 5}), 1)},
                      ShortCase{"full plane one word short", Truncated(DpcBytes(319, 199, Pixels(320, 200)), 2)},
                      ShortCase{"huge header", DpcBytes(32767, 32767, {1, 2, 3})}));

TEST_F(DpcTest, MissingFileFailsAndChangesNothing) {
  Fill(ScreenBuffer, 9);
  Fill(PictureBuffer, 9);
  EXPECT_EQ(LoadDpc(0, 0, PlaceTopLeft, "NONE.DPC", PictureBuffer), DosError::FileNotFound);
  EXPECT_EQ(LoadDpc(0, 0, PlaceCentred, "NONE.DPX", ScreenBuffer), DosError::FileNotFound);
  for (int i = 0; i < PlaneSize; ++i) {
    ASSERT_EQ(PictureBuffer[i], 9);
    ASSERT_EQ(ScreenBuffer[i], 9);
  }
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

// fileSize is the 4 header bytes plus 2 for each pixel: 100 by 50 gives 4 + 2 * 5000 = 10004.
struct RoundTripCase {
  uint16_t width;
  uint8_t height;
  size_t fileSize;
};

class DpcRoundTrip : public DpcTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(DpcRoundTrip, SaveThenLoadReproducesPixelsAndSize) {
  const RoundTripCase& c = GetParam();
  for (int i = 0; i < PlaneSize; ++i) PictureBuffer[i] = static_cast<uint8_t>(i * 7 + i / 320);
  PicWidth = c.width;
  PicHeight = c.height;
  ASSERT_EQ(SaveDpc("ROUND.DPC"), 0);
  EXPECT_EQ(ReadFileBytes("ROUND.DPC").size(), c.fileSize);

  std::vector<uint8_t> saved(PictureBuffer, PictureBuffer + PlaneSize);
  // The pattern contains zeros, which are saved as zero words and are transparent on loading. They
  // come back as 0 only because the plane is cleared first.
  ClearBuffer(PictureBuffer);
  PicWidth = 0;
  PicHeight = 0;
  ASSERT_EQ(LoadDpc(0, 0, PlaceTopLeft, "ROUND.DPC", PictureBuffer), 0);
  EXPECT_EQ(PicWidth, c.width);
  EXPECT_EQ(PicHeight, c.height);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inside = x < c.width && y < c.height;
      ASSERT_EQ(At(PictureBuffer, x, y), inside ? saved[y * ScreenWidth + x] : 0)
          << "at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DpcRoundTrip,
                         ::testing::Values(RoundTripCase{320, 200, 128004},
                                           RoundTripCase{100, 50, 10004},
                                           RoundTripCase{1, 1, 6},
                                           RoundTripCase{320, 1, 644},
                                           RoundTripCase{1, 200, 404}));

TEST_F(DpcTest, SaveWritesTheHeaderAndOneWordPerPixel) {
  const uint8_t rows[2][3] = {{0, 255, 17}, {128, 1, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) PictureBuffer[r * ScreenWidth + c] = rows[r][c];
  PictureBuffer[3] = 99;  // beyond the picture: not written
  PicWidth = 3;
  PicHeight = 2;
  ASSERT_EQ(SaveDpc("S.DPC"), 0);
  EXPECT_EQ(ReadFileBytes("S.DPC"), DpcBytes(2, 1, {0, 255, 17, 128, 1, 0}));
}

// A width of 0 gives a header value of -1, which loads back as 0 columns. The height is still
// written, as 5 - 1 = 4.
TEST_F(DpcTest, SaveOfAnEmptyPictureWritesTheHeaderOnly) {
  PicWidth = 0;
  PicHeight = 5;
  ASSERT_EQ(SaveDpc("E.DPC"), 0);
  EXPECT_EQ(ReadFileBytes("E.DPC"), DpcBytes(-1, 4, {}));
}

TEST_F(DpcTest, SaveRepeatsThePreviousPixelOffThePlane) {
  // Neighbouring pixels differ: (319, 0) holds 1 + 319 % 250 = 70 and (0, 1) holds 71, so
  // repeating the edge pixel cannot be confused with running on into the next row.
  for (int i = 0; i < PlaneSize; ++i) PictureBuffer[i] = static_cast<uint8_t>(1 + i % 250);
  PicWidth = 325;
  PicHeight = 2;
  ASSERT_EQ(SaveDpc("WIDE.DPC"), 0);
  const std::vector<uint8_t> bytes = ReadFileBytes("WIDE.DPC");
  ASSERT_EQ(bytes.size(), 4u + 2u * 325u * 2u);
  // Reads a word of the 325-wide file, low byte first. Row 1 starts at byte 4 + 2 * 325 = 654.
  auto word = [&](int row, int column) {
    const size_t at = 4 + 2 * (static_cast<size_t>(row) * 325 + column);
    return bytes[at] | bytes[at + 1] << 8;
  };
  for (int j = 320; j < 325; ++j) EXPECT_EQ(word(0, j), At(PictureBuffer, 319, 0));
  EXPECT_EQ(word(1, 0), At(PictureBuffer, 0, 1));
  EXPECT_EQ(word(1, 324), At(PictureBuffer, 319, 1));

  PicWidth = 320;
  PicHeight = 255;
  ASSERT_EQ(SaveDpc("TALL.DPC"), 0);
  const std::vector<uint8_t> tall = ReadFileBytes("TALL.DPC");
  ASSERT_EQ(tall.size(), 4u + 2u * 320u * 255u);
  // Starts after the plane's 200 rows; the other 55 rows repeat its last pixel.
  for (size_t k = 4 + 2 * 320 * 200; k < tall.size(); k += 2) {
    ASSERT_EQ(tall[k], At(PictureBuffer, 319, 199));
    ASSERT_EQ(tall[k + 1], 0);
  }
}

TEST_F(DpcTest, WriteReportsCreateAndWriteFailures) {
  PicWidth = 320;
  PicHeight = 200;
  EXPECT_EQ(WriteDpc("NODIR\\X.DPC"), DosError::PathNotFound);
  EXPECT_EQ(WriteDpc("/dev/full"), DosError::DiskWrite);
  EXPECT_EQ(SaveDpc("NODIR\\X.DPC"), DosError::PathNotFound);
}

}  // namespace
