// Palette rotation and the fades, observed in the DAC at every step's wait.
#include "display/palette.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

using Palette = std::vector<uint8_t>;

// Copies 256 entries of red, green and blue, so component c of entry i sits at 3 * i + c and later
// DAC writes leave the copy unchanged.
Palette Dac() { return Palette(&DacTable[0][0], &DacTable[0][0] + 768); }

// Expects at least 768 bytes in the layout Dac returns, since p is indexed unchecked.
void SetDac(const Palette& p) {
  for (int i = 0; i < 256; ++i)
    SetDacEntry(static_cast<uint8_t>(i), p[3 * i], p[3 * i + 1], p[3 * i + 2]);
}

// A different colour for every entry, all components 0..63.
Palette Pattern(int seed) {
  Palette p(768);
  for (int i = 0; i < 256; ++i) {
    // Red carries the low six bits of the index and green the upper two, which keeps entries
    // distinct. With seed 1, entries 0 and 64 are (1, 7, 1) and (1, 8, 1).
    p[3 * i] = static_cast<uint8_t>((i + seed) & 63);
    p[3 * i + 1] = static_cast<uint8_t>(((i >> 6) + 7 * seed) & 63);
    p[3 * i + 2] = static_cast<uint8_t>((i * 3 + seed) & 63);
  }
  return p;
}

// One value in all 768 components lets a single number describe a whole fade frame.
Palette Uniform(uint8_t value) { return Palette(768, value); }

Palette InterfaceColours() { return Palette(&InterfaceDac[0][0], &InterfaceDac[0][0] + 768); }

// Every wait the program makes, with the DAC and the interface's own
// colours as they stood then.
std::vector<uint32_t> waits;
std::vector<Palette> frames;
std::vector<Palette> interfaceFrames;
void (*scriptWait)(uint32_t) = nullptr;

void RecordingWait(uint32_t ms) {
  waits.push_back(ms);
  frames.push_back(Dac());
  interfaceFrames.push_back(InterfaceColours());
  scriptWait(ms);
}

class PaletteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    StartScript("");
    scriptWait = ActiveHost.wait;
    ActiveHost.wait = RecordingWait;
    waits.clear();
    frames.clear();
    interfaceFrames.clear();
  }
  void TearDown() override { PlatformReset(); }
  TempDir dir;
};

class PaletteRotate : public PaletteTest, public ::testing::WithParamInterface<int16_t> {};

TEST_P(PaletteRotate, EntryTakesTheColourNStepsAhead) {
  const int16_t n = GetParam();
  const Palette before = Pattern(1);
  SetDac(before);
  RotatePalette(n);
  const Palette after = Dac();
  for (int i = 0; i < 256; ++i) {
    // The remainder of a negative number is negative in C++, so 256 is added before the second
    // reduction. For entry 0 and n = -3 that gives -3, then 253.
    const int from = ((i + n) % 256 + 256) % 256;
    for (int c = 0; c < 3; ++c) ASSERT_EQ(after[3 * i + c], before[3 * from + c]) << "entry " << i;
  }
  EXPECT_TRUE(waits.empty());
}

// Whole multiples of 256, -32768 among them, leave the palette as it was; 257 acts like 1, and
// 32767 = 127 * 256 + 255 acts like -1.
INSTANTIATE_TEST_SUITE_P(Steps, PaletteRotate,
                         ::testing::Values<int16_t>(0, 1, -1, 2, -3, 255, -255, 256, -256, 257, 32767,
                                                    -32768));

TEST_F(PaletteTest, RotateForwardThenBackRestores) {
  const Palette before = Pattern(2);
  SetDac(before);
  RotatePalette(1);
  // Without this check a rotation that did nothing would pass the test.
  ASSERT_NE(Dac(), before);
  RotatePalette(-1);
  EXPECT_EQ(Dac(), before);
  RotatePalette(-5);
  RotatePalette(5);
  EXPECT_EQ(Dac(), before);
}

// One component followed through a fade: the value written at each step.
struct FadeCase {
  const char* what;
  bool out;  // FadeOut; else FadeIn to `target`
  uint8_t start, target;
  int16_t steps;
  // One value per expected wait, so its length also fixes the number of steps made.
  std::vector<uint8_t> shown;
};

class PaletteFade : public PaletteTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(PaletteFade, EachStepShowsTheRoundedValueThenWaits) {
  const FadeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  SetDac(Uniform(c.start));
  if (c.out) {
    FadeOut(c.steps);
  } else {
    WriteFileBytes("T.PAL", Uniform(c.target));
    ASSERT_EQ(FadeIn("T.PAL", c.steps), 0);
  }
  // Stops here on a wrong count, because the loop indexes shown by frame number.
  ASSERT_EQ(frames.size(), c.shown.size());
  for (size_t k = 0; k < frames.size(); ++k) {
    EXPECT_EQ(waits[k], 10u);
    EXPECT_EQ(frames[k], Uniform(c.shown[k])) << "after step " << k + 1;
  }
  EXPECT_EQ(Dac(), Uniform(c.out ? 0 : c.target));
}

// Halves round up in both directions: 10 fading out in four steps passes 7.5, 5, 2.5 and 0, shown
// as 8, 5, 3, 0, while 63 to 0 in two steps passes 31.5, shown as 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaletteFade,
    ::testing::Values(FadeCase{"out in one step", true, 63, 0, 1, {0}},
                      FadeCase{"out, 63 in two steps", true, 63, 0, 2, {32, 0}},
                      FadeCase{"out, 10 in four steps", true, 10, 0, 4, {8, 5, 3, 0}},
                      FadeCase{"out, 1 in two steps", true, 1, 0, 2, {1, 0}},
                      FadeCase{"out, 3 in three steps", true, 3, 0, 3, {2, 1, 0}},
                      FadeCase{"out of black", true, 0, 0, 3, {0, 0, 0}},
                      FadeCase{"out, no steps counts as one", true, 63, 0, 0, {0}},
                      FadeCase{"out, negative steps count as one", true, 63, 0, -4, {0}},
                      FadeCase{"in, 0 to 63 in two steps", false, 0, 63, 2, {32, 63}},
                      FadeCase{"in, 63 to 0 in two steps", false, 63, 0, 2, {32, 0}},
                      FadeCase{"in, 10 to 20 in four steps", false, 10, 20, 4, {13, 15, 18, 20}},
                      FadeCase{"in, 0 to 1 in three steps", false, 0, 1, 3, {0, 1, 1}},
                      FadeCase{"in, no steps counts as one", false, 5, 40, 0, {40}}));

TEST_F(PaletteTest, FadeOutTreatsEveryEntryAndComponentApart) {
  const Palette before = Pattern(3);
  SetDac(before);
  FadeOut(2);
  ASSERT_EQ(frames.size(), 2u);
  // Half the start value, rounded up: 63 gives 32 and 10 gives 5.
  for (int k = 0; k < 768; ++k) ASSERT_EQ(frames[0][k], (before[k] + 1) / 2) << "component " << k;
  EXPECT_EQ(frames[1], Uniform(0));
  EXPECT_EQ(Dac(), Uniform(0));
}

// Components move both ways within one fade. Red of entry 55 falls from 59 to 0 and shows 30 after
// the first step, while red of entry 1 rises from 5 to 10 and shows 8.
TEST_F(PaletteTest, FadeInGoesFromEachEntryToItsTarget) {
  const Palette start = Pattern(4);
  Palette target = Pattern(9);
  target[0] = 0;  // red of entry 0 goes from 4 to 0: 2 after the first step
  SetDac(start);
  WriteFileBytes("TARGET.KRN", target);
  ASSERT_EQ(FadeIn("TARGET.KRN", 2), 0);
  ASSERT_EQ(frames.size(), 2u);
  for (int k = 0; k < 768; ++k)
    ASSERT_EQ(frames[0][k], (start[k] + target[k] + 1) / 2) << "component " << k;
  EXPECT_EQ(frames[1], target);
  EXPECT_EQ(Dac(), target);
}

// Start and target agree, yet all five waits are still expected: a fade without visible change
// takes its full time.
TEST_F(PaletteTest, FadeInToThePaletteAlreadyShownWritesItEveryStep) {
  const Palette p = Pattern(6);
  SetDac(p);
  WriteFileBytes("SAME.PAL", p);
  ASSERT_EQ(FadeIn("SAME.PAL", 5), 0);
  ASSERT_EQ(frames.size(), 5u);
  for (const Palette& frame : frames) EXPECT_EQ(frame, p);
  EXPECT_EQ(Dac(), p);
}

TEST_F(PaletteTest, FadeInEndsWithTheFileLoadedAsItStands) {
  // Bytes above 63 reach the DAC, which keeps their low 6 bits.
  Palette file = Pattern(7);
  file.resize(800, 1);  // bytes past the palette are not read
  // Byte 3 is the red of entry 1; 70 keeps 6 after masking.
  file[3] = 70;
  WriteFileBytes("HIGH.PAL", file);
  ASSERT_EQ(FadeIn("HIGH.PAL", 3), 0);
  EXPECT_EQ(DacTable[1][0], 70 & 63);
  EXPECT_EQ(DacTable[255][2], file[767]);
}

struct FailedFadeCase {
  const char* what;
  bool create;
  size_t size;
  int error;
};

class PaletteFadeInFails : public PaletteTest, public ::testing::WithParamInterface<FailedFadeCase> {};

TEST_P(PaletteFadeInFails, LeavesTheDacUntouchedAndDoesNotWait) {
  const FailedFadeCase& c = GetParam();
  SCOPED_TRACE(c.what);
  if (c.create) {
    Palette bytes = Pattern(8);
    // Cuts the 768-byte pattern to the wanted length; 767 lacks just the last blue byte.
    bytes.resize(c.size);
    WriteFileBytes("PELM2.PAL", bytes);
  }
  // A different seed from the file's, so that even a partly applied palette would show in the
  // comparison.
  const Palette before = Pattern(5);
  SetDac(before);
  EXPECT_EQ(FadeIn("PELM2.PAL", 25), c.error);
  EXPECT_EQ(Dac(), before);
  EXPECT_TRUE(waits.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteFadeInFails,
                         ::testing::Values(FailedFadeCase{"missing", false, 0, DosError::FileNotFound},
                                           FailedFadeCase{"empty", true, 0, DosError::DiskRead},
                                           FailedFadeCase{"short", true, 767, DosError::DiskRead}));

// Where the interface keeps its own colours, the fades take them along:
// out to black with the DAC, and in back to the interface palette from
// wherever they stand, whatever the DAC fades to; rotating and setting the
// palette leave them.
TEST_F(PaletteTest, TheInterfacesOwnColoursFadeOutAndBackWithTheDac) {
  uint8_t interfacePalette[PaletteBytes];
  std::memset(interfacePalette, 63, sizeof interfacePalette);
  interfacePalette[0] = 64 + 5;  // kept as the DAC keeps it: its low 6 bits
  SetDac(Uniform(20));
  KeepInterfaceColours(interfacePalette);
  ASSERT_TRUE(InterfaceColoursKept());
  Palette full = Uniform(63);
  full[0] = 5;
  EXPECT_EQ(InterfaceColours(), full);

  RotatePalette(3);
  uint8_t nine[PaletteBytes];
  std::memset(nine, 9, sizeof nine);
  SetPalette(nine);
  EXPECT_EQ(InterfaceColours(), full);

  SetDac(Uniform(20));
  FadeOut(2);
  ASSERT_EQ(interfaceFrames.size(), 2u);
  EXPECT_EQ(frames[0], Uniform(10));
  EXPECT_EQ(interfaceFrames[0][1], 32);  // 63 to 0 in two steps: 31.5 rounded away from 0
  EXPECT_EQ(interfaceFrames[0][0], 3);   // 5 to 0: 2.5
  EXPECT_EQ(interfaceFrames[1], Uniform(0));
  EXPECT_EQ(InterfaceColours(), Uniform(0));

  uint8_t target[PaletteBytes];
  std::memset(target, 40, sizeof target);
  FadeInTo(target, 2);
  ASSERT_EQ(interfaceFrames.size(), 4u);
  EXPECT_EQ(frames[2], Uniform(20));
  EXPECT_EQ(interfaceFrames[2][1], 32);
  EXPECT_EQ(interfaceFrames[2][0], 3);
  EXPECT_EQ(interfaceFrames[3], full);
  EXPECT_EQ(Dac(), Uniform(40));
  EXPECT_EQ(InterfaceColours(), full);

  // Already at the interface palette they stay there through a fade in.
  WriteFileBytes("T.PAL", Uniform(10));
  ASSERT_EQ(FadeIn("T.PAL", 2), 0);
  ASSERT_EQ(interfaceFrames.size(), 6u);
  EXPECT_EQ(interfaceFrames[4], full);
  EXPECT_EQ(interfaceFrames[5], full);
  EXPECT_EQ(Dac(), Uniform(10));
}

// Until the interface keeps its colours (the classic program, the start
// before its fade in) the fades leave them alone.
TEST_F(PaletteTest, WithoutTheInterfacesOwnColoursTheFadesMoveOnlyTheDac) {
  EXPECT_FALSE(InterfaceColoursKept());
  InterfaceDac[7][1] = 33;
  SetDac(Uniform(20));
  FadeOut(2);
  uint8_t target[PaletteBytes];
  std::memset(target, 40, sizeof target);
  FadeInTo(target, 2);
  ASSERT_EQ(interfaceFrames.size(), 4u);
  for (const Palette& frame : interfaceFrames) EXPECT_EQ(frame[7 * 3 + 1], 33);
  EXPECT_EQ(InterfaceDac[7][1], 33);
  EXPECT_EQ(Dac(), Uniform(40));
}

}  // namespace
