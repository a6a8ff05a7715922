// Saving through a scratch file: what the file being replaced keeps (its
// permissions, its owner, the link that leads to it), the files the save
// must never touch, and the files it must refuse.
#include "formats/save.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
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

// Files of the user's under the names scratch files once had take no name
// a save needs: however many there are, the save goes ahead beside them.
TEST_F(SaveTest, FilesNamedAsScratchFilesOnceWereNeverStopASave) {
  WriteFileBytes("OLD.DAT", OldBytes);
  WriteFileBytes("PELMSAVE.TMP", {});
  WriteFileBytes("PELMSAV2.TMP", {});
  for (int n = 1; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "PELMS%03d.TMP", n);
    WriteFileBytes(name, {});
  }
  ASSERT_EQ(SaveReplacing("OLD.DAT", WriteNew), 0);
  EXPECT_EQ(ReadFileBytes("OLD.DAT"), NewBytes);
  EXPECT_EQ(Entries().size(), 1u + 2 + 999);
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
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
// as they were, or both new (a failed second rename is made again at once,
// and a failure after the renames changes nothing of them); no scratch file
// or record is left.
TEST_F(SaveTest, TwoFilesSavedTogetherAreBothNewOrBothOld) {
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
  int bothNew = 0, bothOld = 0;
  for (uint32_t n = 1; n <= calls; ++n) {
    prepare();
    DosArmFault(DosFaultPlan{n, 5, false, ""});
    replaced = false;
    const int result = SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
    const std::string failed = DosFirstFault();
    DosDisarmFault();
    const bool isNew = ReadFileBytes("A.DPC") == NewBytes && ReadFileBytes("A.PAL") == OtherNewBytes;
    const bool isOld = ReadFileBytes("A.DPC") == OldBytes && ReadFileBytes("A.PAL") == OldBytes;
    EXPECT_TRUE(isNew || isOld) << failed;
    EXPECT_EQ(result == 0, isNew) << failed;
    EXPECT_EQ(replaced, isNew) << failed;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"})) << failed;
    bothNew += isNew;
    bothOld += isOld;
  }
  // A failed look for stopped saves, the second rename failed once, and the
  // flushes and erases after the renames leave both new; the rest both old.
  EXPECT_GT(bothNew, 0);
  EXPECT_GT(bothOld, 0);
  // A second file that may not be written, or is a folder, is refused before
  // anything is made.
  prepare();
  chmod("A.PAL", 0444);
  EXPECT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), DosError::AccessDenied);
  EXPECT_FALSE(replaced);
  EXPECT_EQ(ReadFileBytes("A.DPC"), OldBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"}));
  prepare();
  fs::remove("A.PAL");
  fs::create_directory("A.PAL");
  EXPECT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), DosError::AccessDenied);
  EXPECT_EQ(ReadFileBytes("A.DPC"), OldBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"}));
}

// When the second rename fails for good, the first file is new and the
// record stays with the second scratch file: the next save in the folder
// makes the rename, and both are new.
TEST_F(SaveTest, ASecondRenameThatFailsIsMadeByTheNextSave) {
  WriteFileBytes("A.DPC", OldBytes);
  WriteFileBytes("A.PAL", OldBytes);
  bool replaced = false;
  DosArmFault(DosFaultPlan{999999, 5, false, ""});
  ASSERT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), 0);
  const uint32_t calls = DosFileCalls();
  // Every call from the second rename on fails: the first rename is the
  // last call that goes through.
  uint32_t secondRename = 0;
  for (uint32_t n = 1; n <= calls && secondRename == 0; ++n) {
    WriteFileBytes("A.DPC", OldBytes);
    WriteFileBytes("A.PAL", OldBytes);
    DosArmFault(DosFaultPlan{n, 5, true, ""});
    SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
    DosDisarmFault();
    if (replaced) secondRename = n;
    else FinishSavesIn(fs::current_path().string());
  }
  ASSERT_NE(secondRename, 0u);
  EXPECT_EQ(ReadFileBytes("A.DPC"), NewBytes);
  EXPECT_EQ(ReadFileBytes("A.PAL"), OldBytes);
  EXPECT_EQ(ScratchEntries(".").size(), 2u) << "the record and the palette's scratch file";
  WriteFileBytes("B.DAT", OldBytes);
  ASSERT_EQ(SaveReplacing("B.DAT", WriteNew), 0);
  EXPECT_EQ(ReadFileBytes("A.DPC"), NewBytes);
  EXPECT_EQ(ReadFileBytes("A.PAL"), OtherNewBytes);
  EXPECT_EQ(ReadFileBytes("B.DAT"), NewBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL", "B.DAT"}));
}

// A stop of the program at any call of a save of two files, as a kill: from
// that call on nothing reaches the disk (every call fails, and a file whose
// close fails keeps half of its bytes). What comes next in the folders
// finishes the save or clears it away: the two files are both old or both
// new, and new whenever the first had been replaced; no scratch file or
// record is left. The picture is a file in the folder, or a link into
// another folder, whose scratch file and record then lie there; the folder
// of the palette is cleared first, so that its copy of the record and its
// scratch file may go before the other folder's copy is read.
TEST_F(SaveTest, ASaveOfTwoFilesStoppedAtAnyCallIsFinishedOrClearedByWhatComesNext) {
  struct Layout {
    const char* what;
    bool linked;
  };
  struct Next {
    const char* what;
    void (*run)(const std::string& here, const std::string& there);
  };
  const Next nexts[] = {
      {"the next start or load in the folders",
       [](const std::string& here, const std::string& there) {
         FinishSavesIn(here);
         FinishSavesIn(there);
       }},
      {"the next save in each folder",
       [](const std::string&, const std::string&) {
         WriteFileBytes("B.DAT", OldBytes);
         WriteFileBytes("OTHER/C.DAT", OldBytes);
         EXPECT_EQ(SaveReplacing("B.DAT", WriteNew), 0);
         EXPECT_EQ(SaveReplacing("OTHER\\C.DAT", WriteNew), 0);
         fs::remove("B.DAT");
         fs::remove("OTHER/C.DAT");
       }},
  };
  const std::string here = fs::current_path().string(), there = here + "/OTHER";
  for (const Layout layout : {Layout{"in the folder", false}, Layout{"a link into another folder", true}}) {
    const std::string picture = layout.linked ? "OTHER/A.DPC" : "A.DPC";
    const auto prepare = [&] {
      for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
      fs::create_directory("OTHER");
      WriteFileBytes(picture, OldBytes);
      if (layout.linked) fs::create_symlink("OTHER/A.DPC", "A.DPC");
      WriteFileBytes("A.PAL", OldBytes);
    };
    prepare();
    bool replaced = false;
    DosArmFault(DosFaultPlan{999999, 5, false, ""});
    ASSERT_EQ(SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced), 0);
    const uint32_t calls = DosFileCalls();
    DosDisarmFault();
    for (const Next& next : nexts)
      for (uint32_t n = 1; n <= calls; ++n) {
        prepare();
        DosArmFault(DosFaultPlan{n, 5, true, ""});
        replaced = false;
        SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
        const std::string at = std::string(layout.what) + ", " + next.what + ", stopped at " + DosFirstFault();
        DosDisarmFault();
        next.run(here, there);
        const bool isNew = ReadFileBytes(picture) == NewBytes && ReadFileBytes("A.PAL") == OtherNewBytes;
        const bool isOld = ReadFileBytes(picture) == OldBytes && ReadFileBytes("A.PAL") == OldBytes;
        EXPECT_TRUE(isNew || isOld) << at;
        if (replaced) EXPECT_TRUE(isNew) << at;
        EXPECT_EQ(layout.linked, fs::is_symlink("A.DPC")) << at;
        EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{}) << at;
        EXPECT_EQ(ScratchEntries("OTHER"), std::vector<std::string>{}) << at;
      }
  }
}

// The state of a save of two files stopped just before its first rename:
// both scratch files and the record written whole. Its entries, by name.
std::map<std::string, std::vector<uint8_t>> StoppedBeforeTheRenames() {
  WriteFileBytes("A.DPC", OldBytes);
  WriteFileBytes("A.PAL", OldBytes);
  bool replaced = false;
  DosArmFault(DosFaultPlan{999999, 5, false, ""});
  SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
  const uint32_t calls = DosFileCalls();
  std::map<std::string, std::vector<uint8_t>> left;
  for (uint32_t n = 1; n <= calls; ++n) {
    WriteFileBytes("A.DPC", OldBytes);
    WriteFileBytes("A.PAL", OldBytes);
    DosArmFault(DosFaultPlan{n, 5, true, ""});
    SaveReplacingBoth("A.DPC", WriteNew, "A.PAL", WriteOtherNew, replaced);
    const std::string failed = DosFirstFault();
    DosDisarmFault();
    if (failed == std::to_string(n) + " DosRenameReplacing") {
      for (const std::string& name : ScratchEntries(".")) left[name] = ReadFileBytes(name);
      return left;
    }
    FinishSavesIn(fs::current_path().string());
  }
  ADD_FAILURE() << "no rename among the save's calls";
  return left;
}

std::string RecordOf(const std::map<std::string, std::vector<uint8_t>>& left) {
  for (const auto& [name, bytes] : left)
    if (name.size() > 4 && name.substr(name.size() - 4) == ".rec") return name;
  return "";
}

// A record that is whole is carried out; one cut short anywhere, or with a
// byte changed, is not a record: it goes with its scratch files, and both
// files stay old.
TEST_F(SaveTest, AWholeRecordIsCarriedOutAndOneCutShortOrChangedIsNot) {
  const auto left = StoppedBeforeTheRenames();
  const std::string record = RecordOf(left);
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(left.size(), 3u) << "two scratch files and the record";
  const std::vector<uint8_t> whole = left.at(record);
  const auto restore = [&](const std::vector<uint8_t>& recordBytes) {
    WriteFileBytes("A.DPC", OldBytes);
    WriteFileBytes("A.PAL", OldBytes);
    for (const auto& [name, bytes] : left) WriteFileBytes(name, name == record ? recordBytes : bytes);
  };
  restore(whole);
  FinishSavesIn(fs::current_path().string());
  EXPECT_EQ(ReadFileBytes("A.DPC"), NewBytes);
  EXPECT_EQ(ReadFileBytes("A.PAL"), OtherNewBytes);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"}));
  std::vector<std::vector<uint8_t>> spoilt;
  for (size_t length = 0; length < whole.size(); ++length)
    spoilt.emplace_back(whole.begin(), whole.begin() + static_cast<long>(length));
  for (size_t at : {size_t{0}, whole.size() / 2, whole.size() - 2}) {
    spoilt.push_back(whole);
    spoilt.back()[at] ^= 0x20;
  }
  spoilt.push_back(whole);
  spoilt.back().push_back('\n');
  for (const std::vector<uint8_t>& bytes : spoilt) {
    restore(bytes);
    FinishSavesIn(fs::current_path().string());
    EXPECT_EQ(ReadFileBytes("A.DPC"), OldBytes) << bytes.size() << " bytes";
    EXPECT_EQ(ReadFileBytes("A.PAL"), OldBytes) << bytes.size() << " bytes";
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.DPC", "A.PAL"})) << bytes.size() << " bytes";
  }
}

// A record renames nothing but the scratch files of its own save, plain
// files of the user's that lie in the folder of the file they replace: a
// scratch file that is now a link to another file, or one whose file has
// since become a link into another folder, stays where it is, and the file
// it leads to is not touched.
TEST_F(SaveTest, ARecordRenamesOnlyItsOwnScratchFiles) {
  const auto left = StoppedBeforeTheRenames();
  const std::string record = RecordOf(left);
  ASSERT_EQ(left.size(), 3u);
  std::string pictureScratch;
  for (const auto& [name, bytes] : left)
    if (name != record && bytes == NewBytes) pictureScratch = name;
  ASSERT_FALSE(pictureScratch.empty());
  const std::vector<uint8_t> mine = {'m', 'i', 'n', 'e'};

  // The picture's scratch file a link to a file of the user's.
  WriteFileBytes("MINE.DAT", mine);
  fs::remove(pictureScratch);
  fs::create_symlink("MINE.DAT", pictureScratch);
  FinishSavesIn(fs::current_path().string());
  EXPECT_EQ(ReadFileBytes("MINE.DAT"), mine);
  EXPECT_FALSE(fs::is_symlink("A.DPC"));
  EXPECT_EQ(ReadFileBytes("A.DPC"), OldBytes);

  // The picture now a link into another folder: its scratch file is not in
  // the folder of the file it would replace.
  for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
  for (const auto& [name, bytes] : left) WriteFileBytes(name, bytes);
  fs::create_directory("OTHER");
  WriteFileBytes("OTHER/A.DPC", mine);
  fs::create_symlink("OTHER/A.DPC", "A.DPC");
  WriteFileBytes("A.PAL", OldBytes);
  FinishSavesIn(fs::current_path().string());
  EXPECT_EQ(ReadFileBytes("OTHER/A.DPC"), mine);
  EXPECT_TRUE(fs::is_symlink("A.DPC"));
}

// The scratch files and records of saves that are over are cleared by the
// next save in their folder: those of this run, of a process that has
// ended, or older than an hour. Those of a save under way in a program that
// runs now stay, and so does every entry that is not exactly one of ours.
TEST_F(SaveTest, ScratchFilesOfSavesThatAreOverAreClearedByTheNextSave) {
  // A process that has ended, and one that runs for the test's length.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  const std::string gone = std::to_string(ended), live = std::to_string(running), self = std::to_string(getpid());
  const std::vector<std::string> cleared = {
      ".pelmora-save-" + gone + "-3.tmp",
      ".pelmora-save-" + gone + "-4.rec",  // cut short: not a record
      ".pelmora-save-" + self + "-900.tmp",
      ".pelmora-save-" + live + "-8.tmp",  // older than an hour
  };
  const std::vector<std::string> kept = {
      ".pelmora-save-" + live + "-1.tmp",
      ".pelmora-save-" + live + "-2.rec",
      ".pelmora-save-notes.txt",
      ".pelmora-save-" + gone + "-5.tmp.bak",
      ".pelmora-save-" + gone + "-x.tmp",
      "PELMSAVE.TMP",
      "PELMS001.TMP",
  };
  for (const std::string& name : cleared) WriteFileBytes(name, {'s'});
  for (const std::string& name : kept) WriteFileBytes(name, {'k'});
  // A folder and a link under names of ours are not files to erase.
  fs::create_directory(".pelmora-save-" + gone + "-6.tmp");
  fs::create_symlink("PELMSAVE.TMP", ".pelmora-save-" + gone + "-7.tmp");
  const auto twoHoursAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
  fs::last_write_time(".pelmora-save-" + live + "-8.tmp", twoHoursAgo);
  WriteFileBytes("OLD.DAT", OldBytes);

  ASSERT_EQ(SaveReplacing("OLD.DAT", WriteNew), 0);
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  EXPECT_EQ(ReadFileBytes("OLD.DAT"), NewBytes);
  for (const std::string& name : cleared) EXPECT_FALSE(fs::exists(fs::symlink_status(name))) << name;
  for (const std::string& name : kept) EXPECT_EQ(ReadFileBytes(name), std::vector<uint8_t>{'k'}) << name;
  EXPECT_TRUE(fs::is_directory(".pelmora-save-" + gone + "-6.tmp"));
  EXPECT_TRUE(fs::is_symlink(".pelmora-save-" + gone + "-7.tmp"));
}

// The scratch file of a file that a link leads to is made in the folder of
// that file, whatever folder the link is in, so that the rename stays on one
// file system; it is a hidden host name of this run's.
std::string lastScratch;
int WriteNewNoting(const std::string& scratch) {
  lastScratch = scratch;
  return WriteNew(scratch);
}

TEST_F(SaveTest, TheScratchFileLiesInTheFolderOfTheFileALinkLeadsTo) {
  const std::string here = fs::current_path().string();
  fs::create_directories("REAL/DEEP");
  fs::create_directory("LINKS");
  WriteFileBytes("REAL/DEEP/PIC.DAT", OldBytes);
  fs::create_symlink("../REAL/DEEP/PIC.DAT", "LINKS/PIC.DAT");
  fs::create_symlink("PIC.DAT", "LINKS/CHAIN.DAT");
  WriteFileBytes("LINKS/OWN.DAT", OldBytes);
  struct Case {
    std::string saved;
    std::string folder;
  };
  const Case cases[] = {
      {"LINKS\\PIC.DAT", here + "/REAL/DEEP"},
      {"LINKS\\CHAIN.DAT", here + "/REAL/DEEP"},
      {"LINKS\\OWN.DAT", here + "/LINKS"},
      {"LINKS/PIC.DAT", here + "/REAL/DEEP"},          // a host path, as the settings file's
      {here + "/LINKS/CHAIN.DAT", here + "/REAL/DEEP"},
  };
  const std::string pid = std::to_string(getpid());
  for (const Case& c : cases) {
    lastScratch.clear();
    ASSERT_EQ(SaveReplacing(c.saved, WriteNewNoting), 0) << c.saved;
    const size_t slash = lastScratch.find_last_of('/');
    ASSERT_NE(slash, std::string::npos) << lastScratch;
    EXPECT_EQ(lastScratch.substr(0, slash), c.folder) << c.saved;
    EXPECT_EQ(lastScratch.rfind(".pelmora-save-" + pid + "-", slash + 1), slash + 1) << lastScratch;
    EXPECT_EQ(lastScratch.substr(lastScratch.size() - 4), ".tmp") << lastScratch;
  }
  EXPECT_EQ(ReadFileBytes("REAL/DEEP/PIC.DAT"), NewBytes);
  EXPECT_TRUE(fs::is_symlink("LINKS/PIC.DAT"));
  EXPECT_TRUE(fs::is_symlink("LINKS/CHAIN.DAT"));
  EXPECT_EQ(ScratchEntries("REAL/DEEP"), std::vector<std::string>{});
  EXPECT_EQ(ScratchEntries("LINKS"), std::vector<std::string>{});
}

// A file system of its own, mounted for one test (root only), unmounted at
// its end.
struct MountedDisk {
  std::string path;
  bool mounted = false;
  MountedDisk(const std::string& at, const char* options) : path(at) {
    fs::create_directory(path);
    mounted = mount("tmpfs", path.c_str(), "tmpfs", 0, options) == 0;
  }
  ~MountedDisk() {
    if (mounted) umount2(path.c_str(), MNT_DETACH);
  }
};

// A link into another file system: the file it leads to is saved, alone and
// with a palette beside the link, and the link stays.
TEST_F(SaveTest, ALinkIntoAnotherFileSystemIsSaved) {
  MountedDisk disk(fs::current_path().string() + "/MOUNTED", "size=1m");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root and mount rights)";
  WriteFileBytes("MOUNTED/PIC.DPC", OldBytes);
  fs::create_symlink("MOUNTED/PIC.DPC", "PIC.DPC");
  WriteFileBytes("PIC.PAL", OldBytes);
  ASSERT_EQ(SaveReplacing("PIC.DPC", WriteNew), 0);
  EXPECT_EQ(ReadFileBytes("MOUNTED/PIC.DPC"), NewBytes);
  EXPECT_TRUE(fs::is_symlink("PIC.DPC"));
  WriteFileBytes("MOUNTED/PIC.DPC", OldBytes);
  bool replaced = false;
  ASSERT_EQ(SaveReplacingBoth("PIC.DPC", WriteNew, "PIC.PAL", WriteOtherNew, replaced), 0);
  EXPECT_EQ(ReadFileBytes("MOUNTED/PIC.DPC"), NewBytes);
  EXPECT_EQ(ReadFileBytes("PIC.PAL"), OtherNewBytes);
  EXPECT_TRUE(fs::is_symlink("PIC.DPC"));
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  EXPECT_EQ(ScratchEntries("MOUNTED"), std::vector<std::string>{});
}

// When no scratch file can be made the save says why: the folder may not be
// written (for a user who may not write it), or the disk is full (a file
// system with no room left for a new entry); the old file stays.
int SaveInShutFolder() { return SaveReplacing("SHUT\\OLD.DAT", WriteNew); }

TEST_F(SaveTest, AScratchFileThatCannotBeMadeSaysWhy) {
  fs::create_directory("SHUT");
  WriteFileBytes("SHUT/OLD.DAT", OldBytes);
  chmod("SHUT/OLD.DAT", 0666);
  chmod("SHUT", 0555);
  chmod(".", 0755);
  EXPECT_EQ(AsUnprivileged(SaveInShutFolder), SaveFolderNotWritable % 256);
  chmod("SHUT", 0755);
  EXPECT_EQ(ReadFileBytes("SHUT/OLD.DAT"), OldBytes);
  EXPECT_EQ(ScratchEntries("SHUT"), std::vector<std::string>{});
  EXPECT_STREQ(SaveErrorText(SaveFolderNotWritable), "the folder is not writable");
  EXPECT_STREQ(SaveErrorText(SaveDiskFull), "the disk is full");
  EXPECT_STREQ(SaveErrorText(DosError::AccessDenied), "access denied");

  // Room for the folder and one file, no more.
  MountedDisk disk(fs::current_path().string() + "/FULL", "size=1m,nr_inodes=2");
  if (!disk.mounted) GTEST_SKIP() << "cannot mount a tmpfs here (needs root and mount rights)";
  WriteFileBytes("FULL/OLD.DAT", OldBytes);
  EXPECT_EQ(SaveReplacing("FULL\\OLD.DAT", WriteNew), SaveDiskFull);
  EXPECT_EQ(ReadFileBytes("FULL/OLD.DAT"), OldBytes);
  EXPECT_EQ(ScratchEntries("FULL"), std::vector<std::string>{});
}

// Each picture and palette save of the formats goes through the scratch
// file: whichever of its file calls fails, the old file stays as it was and
// no scratch file is left; without a failure the new file replaces it. Only
// the first call, the look for what stopped saves left, may fail without
// failing the save.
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
      if (result == 0)
        EXPECT_EQ(ReadFileBytes(c.name).size(), c.newSize) << failed;
      else
        EXPECT_EQ(ReadFileBytes(c.name), OldBytes) << failed;
      EXPECT_EQ(result == 0, failed == "1 DosListHostEntries") << failed;
      EXPECT_EQ(Entries(), std::vector<std::string>{c.name}) << failed;
    }
    fs::remove(c.name);
  }
  FreePlane(PictureBuffer);
  PictureBuffer = nullptr;
}

}  // namespace
