// DOS files on the host: names, records and the DOS error numbers.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// Drive C: as a scratch folder for one test, so that DOS paths do not hang on
// the names of other folders in the host's /tmp.
struct DriveCMapped {
  // The mapping lasts as long as the object. Declared after the TempDir, it is destroyed first, so
  // the variable is gone before the folder's own clean-up.
  explicit DriveCMapped(const std::string& folder) { setenv("PELMORA_DRIVE_C", folder.c_str(), 1); }
  ~DriveCMapped() { unsetenv("PELMORA_DRIVE_C"); }
};

TEST(DosNames, MatchHostFilesWithoutRegardToCase) {
  TempDir dir;
  WriteFileText("cat.dpc", "lower");
  WriteFileText("Mixed.Pal", "mixed");
  std::string host;
  for (const char* name : {"CAT.DPC", "cat.dpc", "Cat.Dpc"}) {
    ASSERT_TRUE(DosHostPath(name, host));
    // Whatever the case asked for, the answer carries the spelling on the disk.
    EXPECT_EQ(host, dir.path + "/cat.dpc") << name;
  }
  ASSERT_TRUE(DosHostPath("MIXED.PAL", host));
  EXPECT_EQ(host, dir.path + "/Mixed.Pal");
}

TEST(DosNames, NewNamesKeepTheirSpellingAndPathsResolve) {
  TempDir dir;
  DriveCMapped c(dir.path);
  std::filesystem::create_directory("art");
  WriteFileText("art/pic.dpc", "x");
  std::string host;
  ASSERT_TRUE(DosHostPath("NEW.DPC", host));
  EXPECT_EQ(host, dir.path + "/NEW.DPC");
  // NEW.DPC still does not exist here: had the first lookup created it, this one would match it
  // and return the upper-case spelling.
  ASSERT_TRUE(DosHostPath("new.dpc", host));
  EXPECT_EQ(host, dir.path + "/new.dpc");
  ASSERT_TRUE(DosHostPath("ART\\PIC.DPC", host));
  EXPECT_EQ(host, dir.path + "/art/pic.dpc");
  // The dot parts are resolved away and do not reach the host path, and each folder name is
  // matched without regard to case, as the file name is.
  ASSERT_TRUE(DosHostPath("ART\\..\\ART\\.\\PIC.DPC", host));
  EXPECT_EQ(host, dir.path + "/art/pic.dpc");
  // The full DOS path of the same file, from drive C:'s root.
  EXPECT_EQ(DosCurrentDir(), "C:\\");
  ASSERT_TRUE(DosHostPath("C:\\ART\\PIC.DPC", host));
  EXPECT_EQ(host, dir.path + "/art/pic.dpc");
  // A name with a slash is a host path as it stands.
  ASSERT_TRUE(DosHostPath("art/pic.dpc", host));
  EXPECT_EQ(host, "art/pic.dpc");
  EXPECT_FALSE(DosHostPath("A:\\PIC.DPC", host));
}

TEST(DosFiles, RecordsRoundTripAndSizeCountsWholeRecords) {
  TempDir dir;
  DosFile f;
  // The 2 is the record size in bytes; reads, writes, seeks and sizes then count records, so three
  // records make 6 bytes on the disk.
  ASSERT_EQ(DosCreate(f, "WORDS.DAT", 2), 0);
  const uint16_t words[3] = {1, 0x1234, 0xFFFF};
  ASSERT_EQ(DosWrite(f, words, 3), 0);
  ASSERT_EQ(DosClose(f), 0);
  EXPECT_EQ(ReadFileBytes("WORDS.DAT").size(), 6u);

  ASSERT_EQ(DosOpen(f, "words.dat", 2), 0);
  uint32_t records = 0;
  ASSERT_EQ(DosFileSize(f, records), 0);
  EXPECT_EQ(records, 3u);
  uint16_t back[3] = {};
  // Records count from 0: seeking to 1 skips two bytes, and reading two records then ends exactly
  // at the end of the file.
  ASSERT_EQ(DosSeek(f, 1), 0);
  ASSERT_EQ(DosRead(f, back, 2), 0);
  EXPECT_EQ(back[0], 0x1234);
  EXPECT_EQ(back[1], 0xFFFF);
  EXPECT_EQ(DosRead(f, back, 1), DosError::DiskRead);  // past the end
  EXPECT_EQ(DosWrite(f, words, 1), DosError::AccessDenied);  // opened for reading
  ASSERT_EQ(DosClose(f), 0);
  // A close leaves the DosFile marked as not open, so later calls on it report that.
  EXPECT_EQ(DosClose(f), DosError::FileNotOpen);
  EXPECT_EQ(DosRead(f, back, 1), DosError::FileNotOpen);
}

TEST(DosFiles, HalfARecordAtTheEndIsAReadError) {
  TempDir dir;
  // Three bytes are one whole record of two and half of the next, so a request for two records
  // cannot be filled.
  WriteFileBytes("ODD.DAT", {1, 2, 3});
  DosFile f;
  ASSERT_EQ(DosOpen(f, "ODD.DAT", 2), 0);
  uint16_t w[2];
  EXPECT_EQ(DosRead(f, w, 2), DosError::DiskRead);
  DosClose(f);
}

TEST(DosFiles, FailuresGiveTheirDosErrorNumbers) {
  TempDir dir;
  std::filesystem::create_directory("FOLDER");
  WriteFileText("LOCKED.DAT", "x");
  chmod("LOCKED.DAT", 0);
  DosFile f;
  struct Case {
    const char* name;
    int error;
  };
  const bool root = geteuid() == 0;  // root opens a file whatever its mode
  const Case cases[] = {
      {"MISSING.DAT", DosError::FileNotFound},
      {"NODIR\\FILE.DAT", DosError::PathNotFound},
      {"FOLDER", DosError::AccessDenied},
      {"B:\\FILE.DAT", DosError::PathNotFound},
      {"LOCKED.DAT", root ? DosError::None : DosError::AccessDenied},
  };
  // All cases share f, so an open that succeeds, as LOCKED.DAT does for root, must be closed
  // before the next case.
  for (const Case& c : cases) {
    EXPECT_EQ(DosOpen(f, c.name, 1), c.error) << c.name;
    if (f.handle) DosClose(f);
  }
  EXPECT_EQ(DosCreate(f, "NODIR\\NEW.DAT", 1), DosError::PathNotFound);
  EXPECT_EQ(DosCreate(f, "FOLDER", 1), DosError::AccessDenied);
}

// A new file is made only where no entry of its name is: a file, a folder
// or a link, even one that leads nowhere, is never opened.
TEST(DosFiles, CreateNewTakesOnlyAFreeName) {
  TempDir dir;
  WriteFileText("TAKEN.DAT", "mine");
  std::filesystem::create_directory("FOLDER.DAT");
  std::filesystem::create_symlink("NOWHERE.DAT", "LINK.DAT");
  DosFile f;
  for (const char* name : {"TAKEN.DAT", "taken.dat", "FOLDER.DAT", "LINK.DAT"}) {
    EXPECT_EQ(DosCreateNew(f, name, 1), DosError::FileExists) << name;
    EXPECT_EQ(f.handle, nullptr) << name;
  }
  EXPECT_EQ(ReadFileText("TAKEN.DAT"), "mine");
  EXPECT_FALSE(std::filesystem::exists("NOWHERE.DAT"));
  EXPECT_EQ(DosCreateNew(f, "NODIR\\NEW.DAT", 1), DosError::PathNotFound);
  ASSERT_EQ(DosCreateNew(f, "NEW.DAT", 2), 0);
  const uint16_t word = 0x0102;
  ASSERT_EQ(DosWrite(f, &word, 1), 0);
  ASSERT_EQ(DosClose(f), 0);
  EXPECT_EQ(ReadFileBytes("NEW.DAT"), (std::vector<uint8_t>{2, 1}));
}

// A file whose read-only bit is set (no write permission for its owner) is
// refused for writing with 5, as DOS refuses it, also where the user could
// write it all the same (root); its bytes stay.
TEST(DosFiles, AReadOnlyFileIsNotCreatedOverNorReplaced) {
  TempDir dir;
  WriteFileText("RO.DAT", "old");
  chmod("RO.DAT", 0444);
  WriteFileText("NEW.DAT", "new");
  DosFile f;
  EXPECT_EQ(DosCreate(f, "RO.DAT", 1), DosError::AccessDenied);
  EXPECT_EQ(f.handle, nullptr);
  EXPECT_EQ(DosRenameReplacing("NEW.DAT", "RO.DAT"), DosError::AccessDenied);
  EXPECT_EQ(ReadFileText("RO.DAT"), "old");
  EXPECT_EQ(ReadFileText("NEW.DAT"), "new");
  EXPECT_TRUE(DosReadOnly("RO.DAT"));
  EXPECT_FALSE(DosReadOnly("NEW.DAT"));
  EXPECT_FALSE(DosReadOnly("MISSING.DAT"));
  // Reading it is as before.
  ASSERT_EQ(DosOpen(f, "RO.DAT", 1), 0);
  DosClose(f);
}

TEST(DosFiles, FoldersAreToldApart) {
  TempDir dir;
  std::filesystem::create_directory("PICS");
  WriteFileText("A.DPC", "x");
  EXPECT_TRUE(DosIsFolder("PICS"));
  EXPECT_TRUE(DosIsFolder("pics"));
  EXPECT_FALSE(DosIsFolder("A.DPC"));
  EXPECT_FALSE(DosIsFolder("MISSING"));
}

TEST(DosFiles, EraseAndRename) {
  TempDir dir;
  WriteFileText("OLD.DAT", "x");
  WriteFileText("TAKEN.DAT", "y");
  // A rename does not replace an existing file. The source survives the refusal, as the next
  // rename needs it.
  EXPECT_EQ(DosRename("old.dat", "TAKEN.DAT"), DosError::AccessDenied);
  EXPECT_EQ(DosRename("OLD.DAT", "NEW.DAT"), 0);
  EXPECT_TRUE(FileExists("NEW.DAT"));
  EXPECT_FALSE(FileExists("OLD.DAT"));
  EXPECT_EQ(DosRename("OLD.DAT", "OTHER.DAT"), DosError::FileNotFound);
  EXPECT_EQ(DosErase("new.dat"), 0);
  EXPECT_EQ(DosErase("NEW.DAT"), DosError::FileNotFound);
}

// A rename replacing a file on another file system (the cache's folder on
// another disk than the pictures): the file is copied beside its new name
// and renamed over it, with the permissions of the file it replaces, and
// the old name goes. /dev/shm is a memory file system where the host has
// one.
TEST(DosFiles, ARenameReachesAnotherFileSystem) {
  TempDir dir;
  struct stat here, there;
  if (stat(".", &here) != 0 || stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev)
    GTEST_SKIP() << "no second file system at /dev/shm";
  char pattern[] = "/dev/shm/pelmora-move-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string other = pattern;
  WriteFileText(other + "/STEP.DAT", "the step");
  chmod((other + "/STEP.DAT").c_str(), 0640);
  WriteFileText("UNDO.DAT", "old");
  chmod("UNDO.DAT", 0604);
  EXPECT_EQ(DosRenameReplacing(other + "/STEP.DAT", "UNDO.DAT"), 0);
  EXPECT_EQ(ReadFileText("UNDO.DAT"), "the step");
  struct stat moved;
  ASSERT_EQ(stat("UNDO.DAT", &moved), 0);
  EXPECT_EQ(moved.st_mode & 0777, 0604u);
  EXPECT_FALSE(FileExists(other + "/STEP.DAT"));
  // And back, to a name that is not there yet.
  EXPECT_EQ(DosRenameReplacing(dir.path + "/UNDO.DAT", other + "/UNDO01.DAT"), 0);
  EXPECT_EQ(ReadFileText(other + "/UNDO01.DAT"), "the step");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
  // No scratch file is left on either side.
  size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(other)) entries += entry.path().filename() != "UNDO01.DAT";
  for (const auto& entry : std::filesystem::directory_iterator(".")) entries += entry.is_regular_file();
  EXPECT_EQ(entries, 0u);
  std::filesystem::remove_all(other);
}

TEST(DosFiles, DataFilesComeFromTheWorkingDirectoryFirst) {
  TempDir dir;
  // DataDirectory is shared by the whole process, so the test puts the old value back for those
  // that run after it.
  const std::string saved = DataDirectory;
  DataDirectory = "/opt/pelmora-data";
  EXPECT_EQ(DataFileName("PELM.PMF"), "/opt/pelmora-data/PELM.PMF");
  WriteFileText("pelm.pmf", "here");
  // The file is found as pelm.pmf, but the name comes back as it was asked for, without the data
  // folder and not in the disk's spelling.
  EXPECT_EQ(DataFileName("PELM.PMF"), "PELM.PMF");
  DataDirectory = saved;
}

// Where a save of a name makes its scratch file: the folder of the file at
// the end of the name's links, absolute, as the host knows it (links and
// ".." of the folder's own path followed).
TEST(DosFiles, TheSaveFolderIsThatOfTheFileTheLinksLeadTo) {
  TempDir dir;
  DriveCMapped c(dir.path);
  namespace fs = std::filesystem;
  fs::create_directories("REAL/DEEP");
  fs::create_directory("LINKS");
  WriteFileText("REAL/DEEP/PIC.DPC", "x");
  fs::create_symlink("../REAL/DEEP/PIC.DPC", "LINKS/PIC.DPC");
  fs::create_symlink("PIC.DPC", "LINKS/CHAIN.DPC");
  fs::create_symlink("REAL", "SHORTCUT");
  fs::create_symlink("../REAL/DEEP/NEW.DPC", "LINKS/DANGLING.DPC");
  struct Case {
    std::string name;
    std::string folder;
  };
  const Case cases[] = {
      {"A.DPC", dir.path},
      {"LINKS\\PIC.DPC", dir.path + "/REAL/DEEP"},
      {"LINKS\\CHAIN.DPC", dir.path + "/REAL/DEEP"},
      {"SHORTCUT\\DEEP\\PIC.DPC", dir.path + "/REAL/DEEP"},
      {"LINKS/CHAIN.DPC", dir.path + "/REAL/DEEP"},
      {"./LINKS/DANGLING.DPC", dir.path + "/REAL/DEEP"},
      {dir.path + "/LINKS/PIC.DPC", dir.path + "/REAL/DEEP"},
  };
  for (const Case& k : cases) {
    std::string folder;
    ASSERT_TRUE(DosSaveFolder(k.name, folder)) << k.name;
    EXPECT_EQ(folder, k.folder) << k.name;
  }
  std::string folder;
  EXPECT_FALSE(DosSaveFolder("B:\\A.DPC", folder));
  std::string full;
  ASSERT_TRUE(DosFullHostPath("./LINKS/PIC.DPC", full));
  EXPECT_EQ(full, dir.path + "/LINKS/PIC.DPC");
  ASSERT_TRUE(DosFullHostPath("LINKS\\PIC.DPC", full));
  EXPECT_EQ(full, dir.path + "/LINKS/PIC.DPC");
}

// The saves' own hidden entries are listed by their prefix, which no DOS
// listing shows; each says whether it is a plain file of this user's and
// how long ago it was written.
TEST(DosFiles, HostEntriesAreListedByTheirPrefixHiddenOnesToo) {
  TempDir dir;
  namespace fs = std::filesystem;
  WriteFileText(".keep-1", "a");
  WriteFileText(".keep-2", "b");
  fs::last_write_time(".keep-2", fs::file_time_type::clock::now() - std::chrono::minutes(10));
  fs::create_directory(".keep-folder");
  fs::create_symlink(".keep-1", ".keep-link");
  WriteFileText(".other", "c");
  WriteFileText("KEEP.DAT", "d");
  std::vector<DosHostEntry> entries;
  ASSERT_EQ(DosListHostEntries(dir.path, ".keep-", entries), 0);
  std::map<std::string, DosHostEntry> byName;
  for (const DosHostEntry& e : entries) byName[e.name] = e;
  ASSERT_EQ(byName.size(), 4u);
  EXPECT_TRUE(byName[".keep-1"].ownFile);
  EXPECT_LE(byName[".keep-1"].ageSeconds, 60u);
  EXPECT_TRUE(byName[".keep-2"].ownFile);
  EXPECT_GE(byName[".keep-2"].ageSeconds, 590u);
  EXPECT_FALSE(byName[".keep-folder"].ownFile);
  EXPECT_FALSE(byName[".keep-link"].ownFile);
  EXPECT_TRUE(DosOwnHostFile(dir.path + "/.keep-1"));
  EXPECT_FALSE(DosOwnHostFile(dir.path + "/.keep-link"));
  EXPECT_FALSE(DosOwnHostFile(dir.path + "/.keep-folder"));
  EXPECT_FALSE(DosOwnHostFile(dir.path + "/.gone"));
  EXPECT_EQ(DosListHostEntries(dir.path + "/NOFOLDER", ".keep-", entries), DosError::PathNotFound);
  EXPECT_TRUE(entries.empty());
  // A listing that fails gives its error and nothing.
  DosArmFault(DosFaultPlan{1, 5, false, ""});
  EXPECT_EQ(DosListHostEntries(dir.path, ".keep-", entries), 5);
  DosDisarmFault();
  EXPECT_TRUE(entries.empty());
}

TEST(DosFiles, ARunningProcessIsToldFromOneThatHasEnded) {
  EXPECT_EQ(HostProcessId(), static_cast<uint32_t>(getpid()));
  EXPECT_TRUE(HostProcessRunning(HostProcessId()));
  EXPECT_TRUE(HostProcessRunning(1));
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(HostProcessRunning(static_cast<uint32_t>(child)));
  EXPECT_FALSE(HostProcessRunning(0));
  EXPECT_FALSE(HostProcessRunning(0x80000000u));
}

// A file flushed and a folder flushed: nothing changes of what they hold;
// names that are not there are errors as for an open.
TEST(DosFiles, CommitFlushesAFileAndAFolder) {
  TempDir dir;
  WriteFileText("A.DAT", "a");
  EXPECT_EQ(DosCommit("A.DAT"), 0);
  EXPECT_EQ(ReadFileText("A.DAT"), "a");
  EXPECT_EQ(DosCommitFolder(dir.path), 0);
  EXPECT_EQ(DosCommit("MISSING.DAT"), DosError::FileNotFound);
  EXPECT_EQ(DosCommitFolder(dir.path + "/NOFOLDER"), DosError::PathNotFound);
}

// The host's errors as DOS numbers: no room on the disk is a failed write
// (101), not a refusal; a folder that may not be written refuses (5).
int CreateInShutFolder() {
  DosFile f;
  return DosCreateNew(f, "SHUT\\NEW.DAT", 1);
}

TEST(DosFiles, AFullDiskIsAWriteErrorAndAShutFolderARefusal) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::create_directory("SHUT");
  chmod("SHUT", 0555);
  EXPECT_EQ(AsUnprivileged(CreateInShutFolder), DosError::AccessDenied);
  chmod("SHUT", 0755);
  fs::create_directory("FULL");
  if (mount("tmpfs", "FULL", "tmpfs", 0, "size=1m,nr_inodes=2") != 0)
    GTEST_SKIP() << "cannot mount a tmpfs here (needs root and mount rights)";
  WriteFileText("FULL/ONE.DAT", "1");
  DosFile f;
  EXPECT_EQ(DosCreateNew(f, "FULL\\TWO.DAT", 1), DosError::DiskWrite);
  EXPECT_EQ(DosCreate(f, "FULL\\TWO.DAT", 1), DosError::DiskWrite);
  umount2("FULL", MNT_DETACH);
}

}  // namespace
