// Loading and saving PAL and KRN palette files.
#include "formats/pal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/video.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Checks that a palette file and DacTable carry the same 768 bytes in both directions: LoadPal
// fills the table from the file and SavePal writes the table out. The tests make palettes with
// PatternBytes, put them in a file or, through SetDac, straight into the table, and compare the
// outcome with Dac() or the saved bytes. DacTable is shared state, so SetUp resets the platform
// before each test.
class PalTest : public ::testing::Test {
 protected:
  void SetUp() override { PlatformReset(); }
  TempDir dir;
};

// 768 bytes with a different colour for every entry, all components 0..63.
std::vector<uint8_t> PatternBytes(int seed) {
  std::vector<uint8_t> bytes(768);
  for (int i = 0; i < 256; ++i) {
    bytes[3 * i] = static_cast<uint8_t>((i + seed) & 63);
    // Red and blue repeat after 64 entries, so green carries the block number: with seed 1, entry
    // 0 is 1, 4, 1 and entry 64 is 1, 5, 1.
    bytes[3 * i + 1] = static_cast<uint8_t>(((i >> 6) + 4 * seed) & 63);
    bytes[3 * i + 2] = static_cast<uint8_t>((i * 5 + seed) & 63);
  }
  return bytes;
}

// Returns a copy, so a result taken earlier keeps its values when the table changes afterwards.
std::vector<uint8_t> Dac() {
  return std::vector<uint8_t>(&DacTable[0][0], &DacTable[0][0] + 768);
}

// Reads bytes 0 to 767, so the vector must hold a whole palette.
void SetDac(const std::vector<uint8_t>& bytes) {
  for (int i = 0; i < 256; ++i)
    SetDacEntry(static_cast<uint8_t>(i), bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
}

TEST_F(PalTest, LoadSetsEveryEntryFromItsThreeBytes) {
  std::vector<uint8_t> bytes = PatternBytes(1);
  bytes[0] = 1, bytes[1] = 2, bytes[2] = 3;
  // Byte 765 is 3 * 255, the red of the last entry; unequal components make a swapped order
  // visible.
  bytes[765] = 61, bytes[766] = 62, bytes[767] = 63;
  WriteFileBytes("A.PAL", bytes);
  ASSERT_EQ(LoadPal("A.PAL"), 0);
  EXPECT_EQ(Dac(), bytes);
  EXPECT_EQ(DacTable[0][0], 1);
  EXPECT_EQ(DacTable[0][2], 3);
  EXPECT_EQ(DacTable[255][0], 61);
  EXPECT_EQ(DacTable[255][2], 63);
}

TEST_F(PalTest, LoadIgnoresBytesAfterTheLast) {
  std::vector<uint8_t> bytes = PatternBytes(2);
  const std::vector<uint8_t> palette = bytes;
  bytes.insert(bytes.end(), 300, 33);
  WriteFileBytes("LONG.KRN", bytes);
  ASSERT_EQ(LoadPal("LONG.KRN"), 0);
  EXPECT_EQ(Dac(), palette);
}

TEST_F(PalTest, ComponentsAboveSixBitsKeepTheirLowBitsAndSaveBack) {
  std::vector<uint8_t> bytes = PatternBytes(0);
  // Only bits 0 to 5 survive: 64 becomes 0, 255 becomes 63 and 0x8A becomes 0x0A. The saved file
  // therefore differs from the loaded one in these three bytes.
  bytes[0] = 64, bytes[1] = 255, bytes[2] = 0x8A;
  WriteFileBytes("HIGH.PAL", bytes);
  ASSERT_EQ(LoadPal("HIGH.PAL"), 0);
  EXPECT_EQ(DacTable[0][0], 0);
  EXPECT_EQ(DacTable[0][1], 63);
  EXPECT_EQ(DacTable[0][2], 0x0A);
  ASSERT_EQ(SavePal("BACK.PAL"), 0);
  std::vector<uint8_t> expected = bytes;
  expected[0] = 0, expected[1] = 63, expected[2] = 0x0A;
  EXPECT_EQ(ReadFileBytes("BACK.PAL"), expected);
}

struct FailedLoadCase {
  const char* what;
  size_t size;  // bytes in the file; 0 with `create` false: no file at all
  bool create;
  int error;
};

class PalFailedLoad : public PalTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(PalFailedLoad, LeavesTheDacUntouched) {
  const FailedLoadCase& c = GetParam();
  SCOPED_TRACE(c.what);
  const std::vector<uint8_t> before = PatternBytes(5);
  SetDac(before);
  if (c.create) {
    // Another seed than `before`, so even a single entry copied ahead of the failing read would
    // show: entry 0 would turn from 5, 20, 5 into 9, 36, 9.
    std::vector<uint8_t> bytes = PatternBytes(9);
    bytes.resize(c.size);
    WriteFileBytes("BAD.PAL", bytes);
  }
  EXPECT_EQ(LoadPal("BAD.PAL"), c.error);
  EXPECT_EQ(Dac(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, PalFailedLoad,
                         ::testing::Values(FailedLoadCase{"missing", 0, false, DosError::FileNotFound},
                                           FailedLoadCase{"empty", 0, true, DosError::DiskRead},
                                           FailedLoadCase{"one entry and a byte", 4, true, DosError::DiskRead},
                                           FailedLoadCase{"one byte short", 767, true, DosError::DiskRead}));

// A file of fewer than 256 whole entries: the classic program refuses it as
// cut short; the planned one sets the entries it holds and leaves the rest
// of the DAC as it was. A file that ends inside an entry is cut short in both.
TEST_F(PalTest, AFileOfFewerEntriesSetsOnlyThoseInThePlannedProgram) {
  struct Case {
    const char* what;
    bool classic;
    size_t size;
    int error;
    int entries;  // the entries taken from the file, 0 when the DAC stays as it was
  };
  const Case cases[] = {
      {"classic: one entry", true, 3, DosError::DiskRead, 0},
      {"classic: sixteen entries", true, 48, DosError::DiskRead, 0},
      {"planned: one entry", false, 3, DosError::None, 1},
      {"planned: sixteen entries", false, 48, DosError::None, 16},
      {"planned: 255 entries", false, 765, DosError::None, 255},
      {"planned: sixteen entries and two bytes", false, 50, DosError::DiskRead, 0},
      {"planned: two bytes", false, 2, DosError::DiskRead, 0},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    const std::vector<uint8_t> before = PatternBytes(5);
    SetDac(before);
    std::vector<uint8_t> bytes = PatternBytes(9);
    bytes.resize(c.size);
    WriteFileBytes("FEW.PAL", bytes);
    EXPECT_EQ(LoadPal("FEW.PAL"), c.error) << c.what;
    std::vector<uint8_t> want = before;
    for (int k = 0; k < 3 * c.entries; ++k) want[k] = bytes[k];
    EXPECT_EQ(Dac(), want) << c.what;
  }
  // Entry 15 of the sixteen, entry 16 as it was: written out.
  ProgramFor planned(false);
  SetDac(PatternBytes(5));
  std::vector<uint8_t> sixteen = PatternBytes(9);
  sixteen.resize(48);
  WriteFileBytes("FEW.PAL", sixteen);
  ASSERT_EQ(LoadPal("FEW.PAL"), 0);
  EXPECT_EQ(DacTable[15][0], 24);
  EXPECT_EQ(DacTable[15][1], 36);
  EXPECT_EQ(DacTable[15][2], 20);
  EXPECT_EQ(DacTable[16][0], 21);
  EXPECT_EQ(DacTable[16][1], 20);
  EXPECT_EQ(DacTable[16][2], 21);
}

TEST_F(PalTest, SaveWritesTheDacAndLoadRestoresIt) {
  // The extension plays no part: a KRN file loads like a PAL one.
  const std::vector<uint8_t> palette = PatternBytes(3);
  SetDac(palette);
  ASSERT_EQ(SavePal("SAVED.KRN"), 0);
  EXPECT_EQ(ReadFileBytes("SAVED.KRN"), palette);

  WriteFileBytes("SAVED.PAL", ReadFileBytes("SAVED.KRN"));
  // A different palette goes in between, so the final comparison can't pass on values left from
  // the save.
  SetDac(PatternBytes(20));
  ASSERT_EQ(LoadPal("SAVED.PAL"), 0);
  EXPECT_EQ(Dac(), palette);
}

TEST_F(PalTest, SaveRightAfterLoadIsByteIdentical) {
  const std::vector<uint8_t> bytes = PatternBytes(11);
  WriteFileBytes("IN.PAL", bytes);
  ASSERT_EQ(LoadPal("IN.PAL"), 0);
  ASSERT_EQ(SavePal("OUT.PAL"), 0);
  EXPECT_EQ(ReadFileBytes("OUT.PAL"), bytes);
}

TEST_F(PalTest, SaveTruncatesAnExistingFile) {
  // Longer than a palette: without truncation, 1232 old bytes would remain after the new 768.
  WriteFileBytes("OLD.PAL", std::vector<uint8_t>(2000, 7));
  SetDac(PatternBytes(4));
  ASSERT_EQ(SavePal("OLD.PAL"), 0);
  EXPECT_EQ(ReadFileBytes("OLD.PAL"), PatternBytes(4));
}

TEST_F(PalTest, WriteReportsCreateAndWriteFailures) {
  EXPECT_EQ(WritePal("NODIR\\X.PAL"), DosError::PathNotFound);
  EXPECT_EQ(WritePal("/dev/full"), DosError::DiskWrite);
  EXPECT_EQ(SavePal("NODIR\\X.PAL"), DosError::PathNotFound);
}

}  // namespace
