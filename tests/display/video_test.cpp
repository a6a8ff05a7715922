// The planes, the whole-plane operations and the DAC entries.
#include "display/video.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace {

// Checks the plane functions and the DAC calls against memory a test can read directly. Each test
// starts from a platform reset and two newly allocated planes in the shared ScreenBuffer and
// PictureBuffer, which are freed when it ends. The plane tests put known bytes in the destination,
// run one operation and compare whole planes. The DAC tests write entries, then read them back
// through GetDacEntry or from DacTable.
class VideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // EachDacCallAddressesItsOwnEntry expects zero from entries it never writes, so colours from
    // an earlier test must not survive to here.
    PlatformReset();
    ScreenBuffer = AllocatePlane();
    PictureBuffer = AllocatePlane();
  }
  void TearDown() override {
    FreePlane(ScreenBuffer);
    FreePlane(PictureBuffer);
  }
};

// The sum is cut to its low 8 bits: byte 320 with seed 4 is 9920 + 1 + 4 = 9925, stored as 197.
// Neighbouring bytes differ, and so do bytes 320 apart, so a shifted copy shows up. Two seeds that
// differ by 1 give planes that differ at every byte.
void FillPattern(uint8_t* plane, int seed) {
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 31 + i / 320 + seed);
}

bool AllEqual(const uint8_t* plane, uint8_t value) {
  for (int i = 0; i < PlaneSize; ++i)
    if (plane[i] != value) return false;
  return true;
}

TEST_F(VideoTest, PlanesComeClearedAndGoBackAsNull) {
  EXPECT_TRUE(AllEqual(ScreenBuffer, 0));
  EXPECT_TRUE(AllEqual(PictureBuffer, 0));
  uint8_t* plane = AllocatePlane();
  FreePlane(plane);
  // FreePlane takes the pointer by reference and nulls the caller's variable.
  EXPECT_EQ(plane, nullptr);
}

TEST_F(VideoTest, SetVideoMode13SwitchesTheModeAndClearsTheScreen) {
  std::memset(VideoMemory, 9, PlaneSize);
  SetVideoMode13();
  EXPECT_EQ(BiosVideoMode(), VideoMode13);
  EXPECT_TRUE(AllEqual(VideoMemory, 0));
}

TEST_F(VideoTest, ClearBufferZeroesTheWholePlane) {
  for (uint8_t* plane : {PictureBuffer, ScreenBuffer, static_cast<uint8_t*>(VideoMemory)}) {
    FillPattern(plane, 1);
    // Both end bytes are nonzero whatever the pattern gives, so a clear that stops one byte short
    // at either end fails.
    plane[0] = plane[PlaneSize - 1] = 0xFF;
    ClearBuffer(plane);
    EXPECT_TRUE(AllEqual(plane, 0));
  }
}

TEST_F(VideoTest, ClearBufferTouchesOnlyItsPlane) {
  FillPattern(ScreenBuffer, 2);
  // A snapshot, since the plane itself is what a stray clear would change.
  const std::vector<uint8_t> screen(ScreenBuffer, ScreenBuffer + PlaneSize);
  FillPattern(PictureBuffer, 3);
  ClearBuffer(PictureBuffer);
  EXPECT_TRUE(AllEqual(PictureBuffer, 0));
  EXPECT_EQ(std::memcmp(ScreenBuffer, screen.data(), PlaneSize), 0);
}

TEST_F(VideoTest, CopyBufferMakesTheScreenByteIdentical) {
  FillPattern(ScreenBuffer, 4);
  std::memset(VideoMemory, 0xCC, PlaneSize);
  CopyBuffer(ScreenBuffer, VideoMemory, 0);
  EXPECT_EQ(std::memcmp(VideoMemory, ScreenBuffer, PlaneSize), 0);

  FillPattern(PictureBuffer, 5);
  CopyBuffer(PictureBuffer, ScreenBuffer, 0);
  EXPECT_EQ(std::memcmp(ScreenBuffer, PictureBuffer, PlaneSize), 0);
}

struct OffsetCase {
  uint16_t offset;
  int copied;  // bytes that arrive at the start of the destination
};

class VideoCopyOffset : public VideoTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(VideoCopyOffset, CopiesFromTheOffsetAndNeverPastTheSource) {
  const OffsetCase& c = GetParam();
  FillPattern(ScreenBuffer, 6);
  std::memset(PictureBuffer, 0xCC, PlaneSize);
  CopyBuffer(ScreenBuffer, PictureBuffer, c.offset);
  // The source is indexed only while i < copied, so offset + i stays inside the plane. Beyond that
  // the 0xCC fill must survive: the tail is neither zeroed nor wrapped round to the source's
  // start.
  for (int i = 0; i < PlaneSize; ++i)
    ASSERT_EQ(PictureBuffer[i], i < c.copied ? ScreenBuffer[c.offset + i] : 0xCC) << "byte " << i;
}

// Copied is PlaneSize minus the offset, and 0 once the offset reaches the end, up to the largest
// uint16_t.
INSTANTIATE_TEST_SUITE_P(Cases, VideoCopyOffset,
                         ::testing::Values(OffsetCase{320, PlaneSize - 320},
                                           OffsetCase{PlaneSize - 1, 1},
                                           OffsetCase{PlaneSize, 0},
                                           OffsetCase{65535, 0}));

struct DacCase {
  uint8_t index;
  uint8_t in[3];
  uint8_t out[3];
};

class VideoDac : public VideoTest, public ::testing::WithParamInterface<DacCase> {};

TEST_P(VideoDac, EntryComesBackWithItsLowSixBits) {
  const DacCase& c = GetParam();
  SetDacEntry(c.index, c.in[0], c.in[1], c.in[2]);
  // 0xEE is above 63, so a component left unwritten cannot match an expected value.
  uint8_t r = 0xEE, g = 0xEE, b = 0xEE;
  GetDacEntry(c.index, r, g, b);
  EXPECT_EQ(r, c.out[0]);
  EXPECT_EQ(g, c.out[1]);
  EXPECT_EQ(b, c.out[2]);
  // The entry lands at its index, red first.
  EXPECT_EQ(DacTable[c.index][0], c.out[0]);
  EXPECT_EQ(DacTable[c.index][1], c.out[1]);
  EXPECT_EQ(DacTable[c.index][2], c.out[2]);
}

// Values above 63 keep value & 63: 64 gives 0, 127 and 255 give 63, 0x8A gives 0x0A.
INSTANTIATE_TEST_SUITE_P(Cases, VideoDac,
                         ::testing::Values(DacCase{5, {63, 0, 0}, {63, 0, 0}},
                                           DacCase{0, {1, 2, 3}, {1, 2, 3}},
                                           DacCase{255, {0, 63, 32}, {0, 63, 32}},
                                           DacCase{7, {64, 127, 255}, {0, 63, 63}},
                                           DacCase{128, {0x8A, 0x41, 0xC0}, {0x0A, 0x01, 0x00}}));

TEST_F(VideoTest, EachDacCallAddressesItsOwnEntry) {
  // Interleaved calls: no call may rely on where the previous one left the
  // DAC's index.
  SetDacEntry(10, 1, 2, 3);
  uint8_t r, g, b;
  GetDacEntry(3, r, g, b);
  // The bytes are added as int, so the sum is 0 only if all three are.
  EXPECT_EQ(r + g + b, 0);
  SetDacEntry(11, 4, 5, 6);
  GetDacEntry(10, r, g, b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 2);
  EXPECT_EQ(b, 3);
  // The same entry again: an index left advanced by the last read would return entry 11's 6 here.
  GetDacEntry(10, r, g, b);
  EXPECT_EQ(b, 3);
  GetDacEntry(11, r, g, b);
  EXPECT_EQ(r, 4);
  EXPECT_EQ(b, 6);
  // Neighbours stay as they were.
  GetDacEntry(9, r, g, b);
  EXPECT_EQ(r + g + b, 0);
  GetDacEntry(12, r, g, b);
  EXPECT_EQ(r + g + b, 0);
}

// The roles beside VideoMemory and the ScreenBuffer: every drawing writes
// the interface's, MarkRoles the picture's, a whole-plane copy takes them
// along; the PictureBuffer has none. Each case starts with every pixel of
// both planes the picture's.
TEST_F(VideoTest, DrawingGivesItsPixelsTheInterfacesRoleAndCopiesTakeThemAlong) {
  struct Case {
    const char* what;
    void (*draw)();
    int x, y;          // a pixel of the ScreenBuffer, or of VideoMemory with `screen`
    bool screen;
    uint8_t role;
  };
  const Case cases[] = {
      {"FillBox's rectangle", [] { FillBox(ScreenBuffer, 10, 20, 12, 22, 5); }, 12, 22, false, ColourRole::Interface},
      {"beside FillBox's rectangle", [] { FillBox(ScreenBuffer, 10, 20, 12, 22, 5); }, 13, 22, false,
       ColourRole::Picture},
      {"FillBox on VideoMemory", [] { FillBox(VideoMemory, 0, 0, 319, 199, 5); }, 319, 199, true,
       ColourRole::Interface},
      {"PutPixel", [] { PutPixel(ScreenBuffer, 7, 8, 1); }, 7, 8, false, ColourRole::Interface},
      {"PutPixel off the plane changes nothing", [] { PutPixel(ScreenBuffer, 320, 8, 1); }, 0, 9, false,
       ColourRole::Picture},
      {"MarkRoles after FillBox", [] {
         FillBox(ScreenBuffer, 0, 0, 50, 50, 3);
         MarkRoles(ScreenBuffer, 5, 5, 6, 6, ColourRole::Picture);
       }, 6, 6, false, ColourRole::Picture},
      {"MarkRoles cut to the plane", [] { MarkRoles(ScreenBuffer, 300, 190, 400, 300, ColourRole::Interface); },
       319, 199, false, ColourRole::Interface},
      {"ClearBuffer", [] { ClearBuffer(ScreenBuffer); }, 100, 100, false, ColourRole::Interface},
      {"CopyBuffer to the screen takes the ScreenBuffer's", [] {
         FillBox(ScreenBuffer, 0, 0, 319, 199, 2);
         MarkRoles(ScreenBuffer, 40, 40, 40, 40, ColourRole::Picture);
         CopyBuffer(ScreenBuffer, VideoMemory, 0);
       }, 41, 40, true, ColourRole::Interface},
      {"CopyBuffer to the screen, a picture pixel", [] {
         FillBox(ScreenBuffer, 0, 0, 319, 199, 2);
         MarkRoles(ScreenBuffer, 40, 40, 40, 40, ColourRole::Picture);
         CopyBuffer(ScreenBuffer, VideoMemory, 0);
       }, 40, 40, true, ColourRole::Picture},
      {"CopyBuffer from a plane without roles gives the interface's",
       [] { CopyBuffer(PictureBuffer, VideoMemory, 0); }, 5, 5, true, ColourRole::Interface},
      {"drawing into the PictureBuffer leaves the screen's roles", [] {
         FillBox(PictureBuffer, 0, 0, 319, 199, 4);
         MarkRoles(PictureBuffer, 0, 0, 319, 199, ColourRole::Interface);
       }, 5, 5, false, ColourRole::Picture},
  };
  EXPECT_EQ(RolesOf(PictureBuffer), nullptr);
  EXPECT_EQ(RolesOf(VideoMemory), VideoRoles);
  ASSERT_NE(RolesOf(ScreenBuffer), nullptr);
  for (const Case& c : cases) {
    std::memset(RolesOf(ScreenBuffer), ColourRole::Picture, PlaneSize);
    std::memset(VideoRoles, ColourRole::Picture, PlaneSize);
    c.draw();
    const uint8_t* roles = c.screen ? VideoRoles : RolesOf(ScreenBuffer);
    EXPECT_EQ(roles[c.y * ScreenWidth + c.x], c.role) << c.what;
  }
}

}  // namespace
