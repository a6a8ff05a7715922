// Writing and reading KRX pictures, and saving through a scratch file.
#include "formats/krx.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "formats/save.h"
#include "platform/platform.h"
#include "formats/picture_files_fixture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// Tests KRX saving and loading. SaveKrx writes PictureBuffer at the size in PicWidth and
// PicHeight; LoadKrx draws a file into a plane and sets that size when the plane is PictureBuffer.
// Save tests fill the buffer and size first, then compare the file's bytes. Saving goes through a
// scratch file in the target's folder, so tests of failed saves check that the old file is
// unchanged and no scratch file is left. Two small writers exercise SaveReplacing apart from the
// format.
class KrxTest : public PictureFilesTest {};


// A different colour at nearly every position of the plane.
void Pattern(uint8_t* plane, int seed) {
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>(i * 7 + i / 320 + seed);
}

std::vector<uint8_t> Plane(const uint8_t* plane) { return std::vector<uint8_t>(plane, plane + PlaneSize); }

// A KRX file: the three header bytes, then `pixels` bytes counting up from 1.
std::vector<uint8_t> KrxBytes(uint8_t wa, uint8_t wb, uint8_t h, size_t pixels) {
  // The number of pixels does not depend on the header, so a file can be made too short or too
  // long for it.
  std::vector<uint8_t> bytes = {wa, wb, h};
  for (size_t k = 0; k < pixels; ++k) bytes.push_back(static_cast<uint8_t>(1 + k % 251));
  return bytes;
}

bool NoScratchIn(const std::string& folder) { return ScratchEntries(folder).empty(); }

// wa and wb hold the width in two parts, each small enough for a byte. Up to 70 it is all in wa
// and wb is 0; above that wb is 70 and wa the rest, so 71 gives 1 and 70, and 320 gives 250 and
// 70. fileSize is 3 + width * height.
struct HeaderCase {
  uint16_t width;
  uint8_t height;
  uint8_t wa, wb, h;
  size_t fileSize;
};

class KrxHeader : public KrxTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(KrxHeader, SaveWritesTheSplitWidthTheHeightAndOneBytePerPixel) {
  const HeaderCase& c = GetParam();
  Pattern(PictureBuffer, 3);
  PicWidth = c.width;
  PicHeight = c.height;
  ASSERT_EQ(SaveKrx("PIC.KRX"), 0);
  const std::vector<uint8_t> bytes = ReadFileBytes("PIC.KRX");
  ASSERT_EQ(bytes.size(), c.fileSize);
  EXPECT_EQ(bytes[0], c.wa);
  EXPECT_EQ(bytes[1], c.wb);
  EXPECT_EQ(bytes[2], c.h);
  // The last pixel of the file is the picture's bottom-right one.
  EXPECT_EQ(bytes.back(), At(PictureBuffer, c.width - 1, c.height - 1));
  EXPECT_TRUE(NoScratchIn("."));
}

INSTANTIATE_TEST_SUITE_P(Cases, KrxHeader,
                         ::testing::Values(HeaderCase{320, 200, 250, 70, 200, 64003},
                                           HeaderCase{70, 10, 70, 0, 10, 703},
                                           HeaderCase{71, 10, 1, 70, 10, 713},
                                           HeaderCase{1, 1, 1, 0, 1, 4},
                                           HeaderCase{320, 1, 250, 70, 1, 323},
                                           HeaderCase{1, 200, 1, 0, 200, 203}));

TEST_F(KrxTest, SaveWritesThePixelsRowByRowAndNothingBeyondThePicture) {
  const uint8_t rows[2][3] = {{0, 255, 17}, {128, 1, 0}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) PictureBuffer[r * ScreenWidth + c] = rows[r][c];
  // One pixel right of the picture and, next, one below it; neither value may turn up in the file.
  PictureBuffer[3] = 99;
  PictureBuffer[2 * ScreenWidth] = 98;
  PicWidth = 3;
  PicHeight = 2;
  ASSERT_EQ(SaveKrx("S.KRX"), 0);
  EXPECT_EQ(ReadFileBytes("S.KRX"), (std::vector<uint8_t>{3, 0, 2, 0, 255, 17, 128, 1, 0}));
}

TEST_F(KrxTest, SaveReplacesAnExistingFileWhole) {
  // Far longer than the 4 bytes saved over it, so overwriting in place without shortening the file
  // would leave a tail.
  WriteFileBytes("OLD.KRX", std::vector<uint8_t>(70000, 9));
  PictureBuffer[0] = 5;
  PicWidth = 1;
  PicHeight = 1;
  ASSERT_EQ(SaveKrx("OLD.KRX"), 0);
  EXPECT_EQ(ReadFileBytes("OLD.KRX"), (std::vector<uint8_t>{1, 0, 1, 5}));
  EXPECT_TRUE(NoScratchIn("."));
}

TEST_F(KrxTest, SaveReplacesTheHostFileThatTheNameMatchesWithoutRegardToCase) {
  WriteFileBytes("old.krx", {9, 9, 9});
  PictureBuffer[0] = 6;
  PicWidth = 1;
  PicHeight = 1;
  // Linux tells old.krx from OLD.KRX, so a save that took the name as given would make a second
  // file beside the old one.
  ASSERT_EQ(SaveKrx("OLD.KRX"), 0);
  EXPECT_EQ(ReadFileBytes("old.krx"), (std::vector<uint8_t>{1, 0, 1, 6}));
  EXPECT_FALSE(FileExists("OLD.KRX"));
  EXPECT_TRUE(NoScratchIn("."));
}

TEST_F(KrxTest, SaveUnderTheScratchFilesOwnNameWorks) {
  WriteFileBytes("PELMSAVE.TMP", {1, 2, 3});
  PictureBuffer[0] = 44;
  PicWidth = 1;
  PicHeight = 1;
  ASSERT_EQ(SaveKrx("PELMSAVE.TMP"), 0);
  EXPECT_EQ(ReadFileBytes("PELMSAVE.TMP"), (std::vector<uint8_t>{1, 0, 1, 44}));
  EXPECT_TRUE(NoScratchIn("."));
}

TEST_F(KrxTest, SaveIntoAnotherFolderUsesAScratchFileThere) {
  fs::create_directory("PICS");
  Pattern(PictureBuffer, 1);
  PicWidth = 10;
  PicHeight = 2;
  ASSERT_EQ(SaveKrx("PICS\\A.KRX"), 0);
  EXPECT_EQ(ReadFileBytes("PICS/A.KRX").size(), 23u);
  EXPECT_TRUE(NoScratchIn("."));
  EXPECT_TRUE(NoScratchIn("PICS"));
}

struct RoundTripCase {
  uint16_t width;
  uint8_t height;
};

class KrxRoundTrip : public KrxTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(KrxRoundTrip, SaveThenLoadReproducesPixelsAndSize) {
  const RoundTripCase& c = GetParam();
  Pattern(PictureBuffer, 11);
  PicWidth = c.width;
  PicHeight = c.height;
  ASSERT_EQ(SaveKrx("ROUND.KRX"), 0);
  // The copy has to be taken before the plane is cleared, as the loaded pixels are compared with
  // it. Zeroing the size too shows that the load sets it from the file.
  const std::vector<uint8_t> saved = Plane(PictureBuffer);

  ClearBuffer(PictureBuffer);
  PicWidth = 0;
  PicHeight = 0;
  ASSERT_EQ(LoadKrx("ROUND.KRX", PictureBuffer), 0);
  EXPECT_EQ(PicWidth, c.width);
  EXPECT_EQ(PicHeight, c.height);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      const bool inside = x < c.width && y < c.height;
      ASSERT_EQ(At(PictureBuffer, x, y), inside ? saved[y * ScreenWidth + x] : 0)
          << "at (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KrxRoundTrip,
                         ::testing::Values(RoundTripCase{320, 200}, RoundTripCase{1, 1}, RoundTripCase{70, 200},
                                           RoundTripCase{71, 3}, RoundTripCase{320, 1},
                                           RoundTripCase{33, 17}));

TEST_F(KrxTest, LoadReadsRowsFromTheTopLeftAndKeepsTheRest) {
  WriteFileBytes("P.KRX", {2, 0, 3, 10, 11, 20, 21, 30, 31});
  // The 7s show what the load leaves alone. File rows of 2 pixels land 320 bytes apart, so column
  // 2 and row 3 keep their 7.
  std::memset(PictureBuffer, 7, PlaneSize);
  ASSERT_EQ(LoadKrx("P.KRX", PictureBuffer), 0);
  EXPECT_EQ(PicWidth, 2);
  EXPECT_EQ(PicHeight, 3);
  const uint8_t want[3][3] = {{10, 11, 7}, {20, 21, 7}, {30, 31, 7}};
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(At(PictureBuffer, x, y), want[y][x]) << x << ", " << y;
  EXPECT_EQ(At(PictureBuffer, 0, 3), 7);
}

TEST_F(KrxTest, LoadIntoAnotherPlaneLeavesThePictureSize) {
  WriteFileBytes("P.KRX", KrxBytes(250, 70, 200, 64000));
  ASSERT_EQ(LoadKrx("P.KRX", ScreenBuffer), 0);
  EXPECT_EQ(At(ScreenBuffer, 319, 199), 1 + 63999 % 251);
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

struct RefusalCase {
  const char* what;
  std::vector<uint8_t> bytes;
  int error;
};

class KrxRefusal : public KrxTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(KrxRefusal, FailsAndChangesNothing) {
  const RefusalCase& c = GetParam();
  SCOPED_TRACE(c.what);
  WriteFileBytes("BAD.KRX", c.bytes);
  Pattern(PictureBuffer, 5);
  const std::vector<uint8_t> before = Plane(PictureBuffer);
  EXPECT_EQ(LoadKrx("BAD.KRX", PictureBuffer), c.error);
  EXPECT_EQ(Plane(PictureBuffer), before);
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

// A valid file has exactly 3 + width * height bytes. The cases with a zero, a size too large or a
// wrong split hold just as many pixels as their header asks for, so length alone would let them
// pass. Widths 10 and 5 with 15 pixels must fail on the split, and 0 and 70 must fail because
// width 70 is stored as 70 and 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, KrxRefusal,
    ::testing::Values(RefusalCase{"empty", {}, KrxNotAPicture},
                      RefusalCase{"two header bytes", {5, 0}, KrxNotAPicture},
                      RefusalCase{"one pixel short", KrxBytes(10, 0, 4, 39), KrxNotAPicture},
                      RefusalCase{"one pixel long", KrxBytes(10, 0, 4, 41), KrxNotAPicture},
                      RefusalCase{"full plane one byte short", KrxBytes(250, 70, 200, 63999), KrxNotAPicture},
                      RefusalCase{"header only", KrxBytes(1, 0, 1, 0), KrxNotAPicture},
                      RefusalCase{"width 0", KrxBytes(0, 0, 5, 0), KrxNotAPicture},
                      RefusalCase{"width 0 in the split", KrxBytes(0, 70, 1, 70), KrxNotAPicture},
                      RefusalCase{"height 0", KrxBytes(9, 0, 0, 0), KrxNotAPicture},
                      RefusalCase{"height 201", KrxBytes(1, 0, 201, 201), KrxNotAPicture},
                      RefusalCase{"width 321", KrxBytes(251, 70, 1, 321), KrxNotAPicture},
                      RefusalCase{"width 71 without the split", KrxBytes(71, 0, 1, 71), KrxNotAPicture},
                      RefusalCase{"a split other than 70", KrxBytes(10, 5, 1, 15), KrxNotAPicture},
                      RefusalCase{"a PCX header", {10, 5, 1, 8, 0, 0, 0, 0}, KrxNotAPicture}));

TEST_F(KrxTest, MissingFileOrAFolderFailsAndChangesNothing) {
  fs::create_directory("DIR.KRX");
  Pattern(PictureBuffer, 2);
  const std::vector<uint8_t> before = Plane(PictureBuffer);
  EXPECT_EQ(LoadKrx("NONE.KRX", PictureBuffer), DosError::FileNotFound);
  // A missing folder is told apart from a missing file, and a name that is itself a folder gives a
  // third error.
  EXPECT_EQ(LoadKrx("NODIR\\NONE.KRX", PictureBuffer), DosError::PathNotFound);
  EXPECT_EQ(LoadKrx("DIR.KRX", PictureBuffer), DosError::AccessDenied);
  EXPECT_EQ(Plane(PictureBuffer), before);
  EXPECT_EQ(PicWidth, SentinelWidth);
  EXPECT_EQ(PicHeight, SentinelHeight);
}

struct FailedSaveCase {
  const char* what;
  const char* name;  // saved under this name
  const char* folder;  // where the old file and the scratch would be
  const char* targetFolder;  // a folder of the saved name's, or nullptr
  mode_t oldMode;  // the old file's permissions, 0 to leave them as written
  bool readOnlyFolder;
  int error;
};

class KrxFailedSave : public KrxTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(KrxFailedSave, LeavesTheOldFileAndNoScratch) {
  const FailedSaveCase& c = GetParam();
  SCOPED_TRACE(c.what);
  fs::create_directory(c.folder);
  const std::string old = std::string(c.folder) + "/OLD.KRX";
  const std::vector<uint8_t> oldBytes = KrxBytes(4, 0, 2, 8);
  WriteFileBytes(old, oldBytes);
  if (c.targetFolder) fs::create_directory(c.targetFolder);
  if (c.oldMode) chmod(old.c_str(), c.oldMode);
  if (c.readOnlyFolder) {
    // The unprivileged user must reach the folder, but not write in it.
    chmod(dir.path.c_str(), 0755);
    chmod(c.folder, 0555);
  }
  Pattern(PictureBuffer, 8);
  PicWidth = 320;
  PicHeight = 200;

  static std::string name;
  name = c.name;
  const int result = c.readOnlyFolder ? AsUnprivileged([] { return SaveKrx(name); }) : SaveKrx(name);
  chmod(c.folder, 0755);

  EXPECT_EQ(result, c.error);
  EXPECT_EQ(ReadFileBytes(old), oldBytes);
  EXPECT_TRUE(NoScratchIn(c.folder));
  if (c.oldMode) {
    struct stat info;
    ASSERT_EQ(stat(old.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.oldMode);
  }
  if (c.targetFolder) {
    EXPECT_TRUE(fs::is_directory(c.targetFolder)) << "the folder saved over";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KrxFailedSave,
    ::testing::Values(FailedSaveCase{"the name is a folder", "PICS\\SUB", "PICS", "PICS/SUB", 0, false,
                                     DosError::AccessDenied},
                      // The old file's read-only bit is set: refused as DOS
                      // refuses it, also for root.
                      FailedSaveCase{"a read-only old file", "PICS\\OLD.KRX", "PICS", nullptr, 0444, false,
                                     DosError::AccessDenied},
                      FailedSaveCase{"a read-only folder", "PICS\\OLD.KRX", "PICS", nullptr, 0,
                                     true,
                                     DosError::AccessDenied}));

// A small file system mounted for one test, unmounted at its end.
struct SmallDisk {
  std::string path;
  bool mounted = false;
  explicit SmallDisk(const std::string& at) : path(at) {
    fs::create_directory(path);
    // Where mounting is refused, mounted is false, nothing is unmounted later and the test skips
    // itself.
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, "size=40k") == 0;
  }
  // Runs when the test body ends, also after a failed ASSERT, so the file system is gone before
  // the fixture is destroyed.
  ~SmallDisk() {
    if (mounted) umount(path.c_str());
  }
};

TEST_F(KrxTest, SaveOnADiskThatFillsUpLeavesTheOldFileAndNoScratch) {
  SmallDisk disk(dir.path + "/FULL");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights)";
  const std::vector<uint8_t> oldBytes = KrxBytes(20, 0, 10, 200);
  WriteFileBytes("FULL/OLD.KRX", oldBytes);
  Pattern(PictureBuffer, 4);
  PicWidth = 320;
  PicHeight = 200;  // 64,003 bytes do not fit in 40 KiB
  EXPECT_EQ(SaveKrx("FULL\\OLD.KRX"), DosError::DiskWrite);
  EXPECT_EQ(ReadFileBytes("FULL/OLD.KRX"), oldBytes);
  EXPECT_TRUE(NoScratchIn("FULL"));

  // A picture that fits still replaces it.
  PicWidth = 100;
  PicHeight = 100;
  // Also shows that the failed save gave its space back, since a scratch file left behind would
  // still fill the disk.
  EXPECT_EQ(SaveKrx("FULL\\OLD.KRX"), 0);
  EXPECT_EQ(ReadFileBytes("FULL/OLD.KRX").size(), 10003u);
  EXPECT_TRUE(NoScratchIn("FULL"));
}

TEST_F(KrxTest, SaveIntoAFolderThatDoesNotExistFails) {
  PicWidth = 10;
  PicHeight = 10;
  EXPECT_EQ(SaveKrx("NODIR\\X.KRX"), DosError::PathNotFound);
  EXPECT_TRUE(NoScratchIn("."));
}

// The scratch file's writers for SaveReplacing, each leaving what its name
// says.
int WriteHalfThenFail(const std::string& scratch) {
  DosFile file;
  if (DosCreate(file, scratch, 1) != 0) return DosError::AccessDenied;
  // Puts real bytes in the scratch file before failing, so that SaveReplacing has something to
  // remove.
  const uint8_t half[4] = {1, 2, 3, 4};
  DosWrite(file, half, 4);
  DosClose(file);
  return DosError::DiskWrite;
}

int WriteWhole(const std::string& scratch) {
  DosFile file;
  if (DosCreate(file, scratch, 1) != 0) return DosError::AccessDenied;
  const uint8_t whole[3] = {7, 8, 9};
  const int error = DosWrite(file, whole, 3);
  // The file is closed even after a failed write, and the write's error comes first; an error on
  // closing is returned only when the write went well.
  const int closed = DosClose(file);
  return error ? error : closed;
}

TEST_F(KrxTest, SaveReplacingKeepsTheOldFileWhenTheWriterFails) {
  WriteFileBytes("KEEP.DPC", {5, 5, 5});
  // DiskWrite, and not the AccessDenied given when the scratch file cannot be created, shows that
  // the writer got past creating it.
  EXPECT_EQ(SaveReplacing("KEEP.DPC", WriteHalfThenFail), DosError::DiskWrite);
  EXPECT_EQ(ReadFileBytes("KEEP.DPC"), (std::vector<uint8_t>{5, 5, 5}));
  EXPECT_TRUE(NoScratchIn("."));

  EXPECT_EQ(SaveReplacing("KEEP.DPC", WriteWhole), 0);
  EXPECT_EQ(ReadFileBytes("KEEP.DPC"), (std::vector<uint8_t>{7, 8, 9}));
  EXPECT_TRUE(NoScratchIn("."));
}

// A hidden host name of the folder, with this run's process number and the
// save's own number.
TEST_F(KrxTest, ScratchNameIsAHiddenHostNameInTheFolder) {
  const std::string pid = std::to_string(getpid());
  struct Case {
    const char* folder;
    uint32_t number;
    std::string scratch;
  };
  const Case cases[] = {{"/tmp/x", 1, "/tmp/x/.pelmora-save-" + pid + "-1.tmp"},
                        {"/", 42, "/.pelmora-save-" + pid + "-42.tmp"},
                        {"/work/my pictures", 4000000000u, "/work/my pictures/.pelmora-save-" + pid + "-4000000000.tmp"}};
  for (const Case& c : cases) EXPECT_EQ(ScratchName(c.folder, c.number), c.scratch) << c.folder;
}

}  // namespace
