// Saving through a scratch file: what the file being replaced keeps (its
// permissions, its owner, the link that leads to it), the files the save
// must never touch, and the files it must refuse.
#include "formats/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "formats/krx.h"
#include "formats/pal.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::vector<uint8_t> NewBytes = {'n', 'e', 'w'};
const std::vector<uint8_t> OldBytes = {'o', 'l', 'd', '!'};

int WriteNew(const std::string& scratch) {
  DosFile file;
  const int created = DosCreate(file, scratch, 1);
  if (created != DosError::None) return created;
  const int written = DosWrite(file, NewBytes.data(), static_cast<uint32_t>(NewBytes.size()));
  const int closed = DosClose(file);
  return written != DosError::None ? written : closed;
}

mode_t ModeOf(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The entries of the current folder, in name order.
std::vector<std::string> Entries() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct DriveCHere {
  DriveCHere() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DriveCHere() { unsetenv("PELMORA_DRIVE_C"); }
};

struct SaveTest : ::testing::Test {
  TempDir dir;
  DriveCHere drive;
};

TEST_F(SaveTest, TheReplacedFileKeepsItsPermissions) {
  for (const mode_t mode : {0600, 0640, 0664, 0755}) {
    WriteFileBytes("OLD.DAT", OldBytes);
    chmod("OLD.DAT", mode);
    ASSERT_EQ(SaveReplacing("OLD.DAT", WriteNew), 0) << std::oct << mode;
    EXPECT_EQ(ReadFileBytes("OLD.DAT"), NewBytes);
    EXPECT_EQ(ModeOf("OLD.DAT"), mode) << std::oct << mode;
    EXPECT_EQ(Entries(), std::vector<std::string>{"OLD.DAT"});
  }
}

TEST_F(SaveTest, TheReplacedFileKeepsItsOwnerAndGroupWhereTheUserMayGiveThem) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  WriteFileBytes("OLD.DAT", OldBytes);
  ASSERT_EQ(chown("OLD.DAT", 65534, 65534), 0);
  ASSERT_EQ(SaveReplacing("OLD.DAT", WriteNew), 0);
  struct stat info;
  ASSERT_EQ(stat("OLD.DAT", &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  EXPECT_EQ(ReadFileBytes("OLD.DAT"), NewBytes);
}

TEST_F(SaveTest, ALinkIsFollowedItsTargetReplacedAndTheLinkKept) {
  fs::create_directory("REAL");
  WriteFileBytes("REAL/PIC.DAT", OldBytes);
  chmod("REAL/PIC.DAT", 0600);
  fs::create_symlink("REAL/PIC.DAT", "LINK.DAT");
  // A chain of two links, and a link to a file that is not there yet.
  fs::create_symlink("LINK.DAT", "CHAIN.DAT");
  struct Case {
    const char* saved;
    const char* link;
    const char* target;
  };
  for (const Case& c : {Case{"LINK.DAT", "LINK.DAT", "REAL/PIC.DAT"}, Case{"CHAIN.DAT", "CHAIN.DAT", "REAL/PIC.DAT"}}) {
    WriteFileBytes("REAL/PIC.DAT", OldBytes);
    ASSERT_EQ(SaveReplacing(c.saved, WriteNew), 0) << c.saved;
    EXPECT_TRUE(fs::is_symlink(c.link)) << c.saved;
    EXPECT_EQ(ReadFileBytes(c.target), NewBytes) << c.saved;
  }
  EXPECT_EQ(ModeOf("REAL/PIC.DAT"), 0600u);
  EXPECT_TRUE(fs::is_symlink("LINK.DAT"));
  EXPECT_EQ(fs::read_symlink("CHAIN.DAT"), "LINK.DAT");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"CHAIN.DAT", "LINK.DAT", "REAL"}));
}

// A link given as a host path (a picture named on the command line) is
// followed to a file that is not there yet, which the save makes; a DOS name
// does not reach a link that leads nowhere, since it cannot be told to stay
// on its drive.
TEST_F(SaveTest, ALinkThatLeadsNowhereIsFollowedOnlyByAHostPath) {
  fs::create_directory("REAL");
  fs::create_symlink("REAL/NEW.DAT", "DANGLE.DAT");
  EXPECT_EQ(SaveReplacing("DANGLE.DAT", WriteNew), DosError::PathNotFound);
  EXPECT_FALSE(fs::exists("REAL/NEW.DAT"));
  ASSERT_EQ(SaveReplacing("./DANGLE.DAT", WriteNew), 0);
  EXPECT_TRUE(fs::is_symlink("DANGLE.DAT"));
  EXPECT_EQ(ReadFileBytes("REAL/NEW.DAT"), NewBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DANGLE.DAT", "REAL"}));
}

// The scratch file is made under a name that nothing in the folder has, so
// a file or folder of the user's that bears a scratch name is never opened.
TEST_F(SaveTest, TheUsersFilesOfScratchNamesAreNeverTouched) {
  const std::vector<uint8_t> users = {'m', 'i', 'n', 'e'};
  WriteFileBytes("PELMSAVE.TMP", users);
  fs::create_directory("PELMS001.TMP");
  fs::create_symlink("ELSEWHERE.DAT", "PELMS002.TMP");
  WriteFileBytes("OLD.DAT", OldBytes);
  ASSERT_EQ(SaveReplacing("OLD.DAT", WriteNew), 0);
  EXPECT_EQ(ReadFileBytes("OLD.DAT"), NewBytes);
  EXPECT_EQ(ReadFileBytes("PELMSAVE.TMP"), users);
  EXPECT_TRUE(fs::is_directory("PELMS001.TMP"));
  EXPECT_TRUE(fs::is_symlink("PELMS002.TMP"));
  EXPECT_FALSE(fs::exists("ELSEWHERE.DAT")) << "the save wrote through a link of the user's";
  EXPECT_EQ(Entries(), (std::vector<std::string>{"OLD.DAT", "PELMS001.TMP", "PELMS002.TMP", "PELMSAVE.TMP"}));
}

TEST_F(SaveTest, TheScratchNamesRunOutWithAccessDeniedAndNothingChanges) {
  WriteFileBytes("OLD.DAT", OldBytes);
  WriteFileBytes("PELMSAVE.TMP", {});
  for (int attempt = 1; attempt < ScratchAttempts; ++attempt) WriteFileBytes(ScratchName("OLD.DAT", attempt), {});
  EXPECT_EQ(SaveReplacing("OLD.DAT", WriteNew), DosError::AccessDenied);
  EXPECT_EQ(ReadFileBytes("OLD.DAT"), OldBytes);
  EXPECT_EQ(Entries().size(), 1u + ScratchAttempts);
}

// A file that may not be written is refused with 5 and stays as it was,
// and no scratch file is left: by its read-only bit (for root too), and by
// its permissions for a user who is not its owner.
int SaveRootsFile() { return SaveReplacing("ROOTS.DAT", WriteNew); }

TEST_F(SaveTest, AFileThatMayNotBeWrittenIsRefused) {
  for (const mode_t mode : {0444, 0400, 0555}) {
    WriteFileBytes("RO.DAT", OldBytes);
    chmod("RO.DAT", mode);
    EXPECT_EQ(SaveReplacing("RO.DAT", WriteNew), DosError::AccessDenied) << std::oct << mode;
    EXPECT_EQ(ReadFileBytes("RO.DAT"), OldBytes);
    EXPECT_EQ(ModeOf("RO.DAT"), mode);
    EXPECT_EQ(Entries(), std::vector<std::string>{"RO.DAT"});
    chmod("RO.DAT", 0644);
    fs::remove("RO.DAT");
  }
  // Another user's file in a folder that anyone may write.
  chmod(".", 0777);
  WriteFileBytes("ROOTS.DAT", OldBytes);
  chmod("ROOTS.DAT", 0644);
  if (geteuid() != 0) GTEST_SKIP() << "the other user's file needs root to make";
  EXPECT_EQ(AsUnprivileged(SaveRootsFile), DosError::AccessDenied);
  EXPECT_EQ(ReadFileBytes("ROOTS.DAT"), OldBytes);
  EXPECT_EQ(Entries(), std::vector<std::string>{"ROOTS.DAT"});
  chmod(".", 0755);
}

}  // namespace

namespace {

const std::vector<uint8_t> OtherNewBytes = {'N', 'E', 'W', '2'};

int WriteOtherNew(const std::string& scratch) {
  DosFile file;
  const int created = DosCreate(file, scratch, 1);
  if (created != DosError::None) return created;
  const int written = DosWrite(file, OtherNewBytes.data(), static_cast<uint32_t>(OtherNewBytes.size()));
  const int closed = DosClose(file);
  return written != DosError::None ? written : closed;
}

// Two files saved together, each call of the save failed in turn: both are
// as they were unless only the second rename failed, which leaves the first
// new and says so; no scratch file is left.
TEST_F(SaveTest, TwoFilesSavedTogetherAreBothNewOrBothOldButForTheLastRename) {
  const auto prepare = [] {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    WriteFileBytes("A.DPC", OldBytes);
    WriteFileBytes("A.PAL", OldBytes);
  };
  prepare();
  bool replaced = true;
  DosArmFault(DosFaultPlan{999999, 5, false, ""});
  ASSERT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), 0);
  const uint32_t calls = DosFileCalls();
  DosDisarmFault();
  EXPECT_TRUE(replaced);
  EXPECT_EQ(ReadFileBytes("A.DPC"), NewBytes);
  EXPECT_EQ(ReadFileBytes("A.PAL"), OtherNewBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"}));
  int halfDone = 0;
  for (uint32_t n = 1; n <= calls; ++n) {
    prepare();
    DosArmFault(DosFaultPlan{n, 5, false, ""});
    replaced = false;
    const int result = SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
    const std::string failed = DosFirstFault();
    DosDisarmFault();
    EXPECT_NE(result, 0) << failed;
    EXPECT_EQ(ReadFileBytes("A.PAL"), OldBytes) << failed;
    EXPECT_EQ(ReadFileBytes("A.DPC"), replaced ? NewBytes : OldBytes) << failed;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"})) << failed;
    if (replaced) {
      ++halfDone;
      EXPECT_EQ(failed, std::to_string(n) + " DosRenameReplacing") << "only the last rename leaves one file new";
    }
  }
  EXPECT_EQ(halfDone, 1);
  // A second file that may not be written is refused before anything is made.
  prepare();
  chmod("A.PAL", 0444);
  EXPECT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), DosError::AccessDenied);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFileBytes("A.DPC"), OldBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"}));
}

// Each picture and palette save of the formats goes through the scratch
// file: whichever of its file calls fails, the old file stays as it was and
// no scratch file is left; without a failure the new file replaces it.
TEST_F(SaveTest, EveryFormatsSaveReplacesTheOldFileOnlyWhenWhole) {
  struct Case {
    const char* name;
    int (*save)(const std::string& name);
    size_t newSize;  // of a 10 by 10 picture or the whole palette
  };
  const Case cases[] = {
      {"OLD.DPC", SaveDpc, 4 + 2 * 100},
      {"OLD.KRX", SaveKrx, 3 + 100},
      {"OLD.PAL", SavePal, 768},
  };
  PictureBuffer = AllocatePlane();
  PicWidth = 10;
  PicHeight = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFileBytes(c.name, OldBytes);
    DosArmFault(DosFaultPlan{});
    ASSERT_EQ(c.save(c.name), 0);
    const uint32_t calls = DosFileCalls();
    DosDisarmFault();
    EXPECT_EQ(ReadFileBytes(c.name).size(), c.newSize);
    EXPECT_EQ(Entries(), std::vector<std::string>{c.name});
    for (uint32_t n = 1; n <= calls; ++n) {
      WriteFileBytes(c.name, OldBytes);
      DosArmFault(DosFaultPlan{n, 5, false, ""});
      const int result = c.save(c.name);
      const std::string failed = DosFirstFault();
      DosDisarmFault();
      if (failed.empty()) continue;  // an erase after the rename, say: nothing to fail
      EXPECT_NE(result, 0) << failed;
      EXPECT_EQ(ReadFileBytes(c.name), OldBytes) << failed;
      EXPECT_EQ(Entries(), std::vector<std::string>{c.name}) << failed;
    }
    fs::remove(c.name);
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

}  // namespace
