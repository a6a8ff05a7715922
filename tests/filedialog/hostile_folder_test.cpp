// The file dialog on folders that fight back, in whole runs with drive C:
// mapped to a scratch folder: thousands of files or folders, names of 255
// bytes, names that are not UTF-8 or hold "\" or ":" or control characters,
// links that loop or lead out of the drive, a folder that cannot be read or
// entered, and an entry that vanishes between the listing and the open.
// The dialog lists what it can and the program runs on; a chosen entry
// loads, or a save replaces, exactly the file its alias names. Each picture
// file holds pixels of its own, so the picture loaded tells which file was
// opened.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <sstream>

#include "desktop/picwindow.h"
#include "filedialog/listing.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

struct DriveC {
  explicit DriveC(const std::string& folder) { setenv("PELMORA_DRIVE_C", folder.c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

// File number n as a 3 by 1 DPC picture: its pixels spell n.
std::vector<uint8_t> PictureOf(int n) {
  return DpcBytes(2, 0, {static_cast<uint16_t>(1 + n % 250), static_cast<uint16_t>(1 + n / 250), 77});
}
// The number of the file whose pixels the picture holds; -1 for none.
int NumberOf(const std::vector<uint8_t>& picture) {
  if (picture.size() != 64000 || At(picture, 2, 0) != 77) return -1;
  return (At(picture, 0, 0) - 1) + 250 * (At(picture, 1, 0) - 1);
}

// Whether permission bits hold for the program's runs: for root only in a
// run as the user nobody (RunPasses' unprivileged), which needs a child
// that can become it.
bool PermissionsHold() {
  if (geteuid() != 0) return true;
  const pid_t child = fork();
  if (child == 0) _exit(setgroups(0, nullptr) == 0 && setgid(65534) == 0 && setuid(65534) == 0 ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
constexpr const char* NoPermissions =
    "running as root, and no child can become the user nobody: permission bits would not hold";

std::string Keys(const std::string& key, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += "key " + key + "\nwait 50\n";
  return out;
}
std::string Typed(const std::string& text) {
  std::string out = Keys("Backspace", 5);
  for (char c : text) out += std::string("key ") + c + "\nwait 50\n";
  return out;
}

// The host path that a DOS name stands for, by the program's name layer.
std::string HostOf(const std::string& dosName) {
  std::string host;
  DosResetDirs();
  if (DosResolveName(dosName, host) != DosError::None) return "(none)";
  return fs::path(host).lexically_normal().string();
}

TEST(HostileFolder, ThousandsOfEntriesListTheFirstThousandAndOpenTheChosenOne) {
  TempDir dir;
  DriveC c(dir.path);
  // Names too long for 8.3: number n is listed as PICTUR~(n+1) (up to 9),
  // PICTU~(n+1) (up to 99) and so on, which in DOS order ("~" after the
  // letters) keeps the numbers in order. Z.DPC comes after them all.
  char name[64];
  for (int n = 0; n < 3000; ++n) {
    std::snprintf(name, sizeof name, "picture number %04d.dpc", n);
    WriteFileBytes(name, PictureOf(n));
  }
  WriteFileBytes("Z.DPC", PictureOf(3000));
  struct Case {
    const char* what;
    std::string keys;
    int selected;  // -1: not checked
    int number;
    const char* title;
  };
  const Case cases[] = {
      {"the arrows: 30 columns right and 3 down", Keys("Right", 30) + Keys("Down", 3), 304, 304, "PICT~305.DPC"},
      {"past the end of the list", Keys("Right", 120), 1023, 1023, "PIC~1024.DPC"},
      // The classic program takes the typed name as a mask and picks the
      // one file it lists; the planned one opens the file at the first Enter.
      {"a file beyond the list, by its name", Typed("Z.DPC") + "key Enter\nwait 300\n", HostClassic ? 0 : -1, 3000,
       "Z.DPC"},
  };
  for (const Case& k : cases) {
    const PassRun run = RunPasses({"key F2\nwait 300", k.keys + "state chosen.txt", "key Enter\nwait 300"});
    ASSERT_EQ(run.result.exitCode, 0) << k.what << run.result.err;
    const auto chosen = ReadState("chosen.txt");
    if (k.selected > 0) {
      EXPECT_EQ(chosen.at("EntryCount"), "1024") << k.what;
    }
    if (k.selected >= 0) EXPECT_EQ(chosen.at("SelectedEntry"), std::to_string(k.selected)) << k.what;
    EXPECT_EQ(run.state.at("Window1.Title"), k.title) << k.what;
    EXPECT_EQ(NumberOf(run.picture), k.number) << k.what;
    fs::remove("chosen.txt");
  }
}

// A folder reached through the dialog holding more folders than the list
// has room for: the list fills with the first of them in DOS order, and the
// one chosen is the one entered.
TEST(HostileFolder, ThousandsOfFoldersInADialogFolderEachEnterTheirOwn) {
  TempDir dir;
  DriveC c(dir.path);
  // Folder n is listed as <FOLDER~(n+1)> (up to 9), <FOLDE~(n+1)> (up to
  // 99) and so on, in the order of n; each holds its own picture.
  char name[64];
  for (int n = 0; n < 1200; ++n) {
    std::snprintf(name, sizeof name, "BIG/folder number %04d", n);
    fs::create_directories(name);
    WriteFileBytes(std::string(name) + "/IN.DPC", PictureOf(n));
  }
  WriteFileBytes("BIG/A.DPC", PictureOf(2000));
  struct Case {
    const char* what;
    std::string keys;  // in BIG, from entry 1 (..); the root lists only <BIG>
    int number;
    const char* dir;
  };
  const Case cases[] = {
      {"the first folder", Keys("Down", 1), 0, "C:\\BIG\\FOLDER~1\\"},
      {"30 columns right", Keys("Right", 30), 299, "C:\\BIG\\FOLD~300\\"},
      {"past the end of the list", Keys("Right", 120), 1021, "C:\\BIG\\FOL~1022\\"},
  };
  for (const Case& k : cases) {
    const PassRun run =
        RunPasses({"key F2\nwait 300", "key Enter\nwait 300\nstate big.txt",
                   k.keys + "key Enter\nwait 300\nstate in.txt", "key Down\nwait 50\nkey Enter\nwait 300"});
    ASSERT_EQ(run.result.exitCode, 0) << k.what << run.result.err;
    const auto big = ReadState("big.txt");
    EXPECT_EQ(big.at("CurrentDir"), "C:\\BIG\\") << k.what;
    EXPECT_EQ(big.at("EntryCount"), "1024") << k.what;
    const auto in = ReadState("in.txt");
    EXPECT_EQ(in.at("CurrentDir"), k.dir) << k.what;
    EXPECT_EQ(in.at("EntryCount"), "3") << k.what;
    EXPECT_EQ(NumberOf(run.picture), k.number) << k.what;
    EXPECT_EQ(run.state.at("PicFileName"), std::string(k.dir) + "IN.DPC") << k.what;
    fs::remove("big.txt");
    fs::remove("in.txt");
  }
}

// Each entry of a folder of awkward names, chosen in turn by the arrows,
// loads its own file; together they reach every file once.
TEST(HostileFolder, AwkwardNamesEachOpenTheirOwnFile) {
  TempDir dir;
  DriveC c(dir.path);
  // Files of the same spelling one folder up, that a name holding "\" must
  // not reach.
  WriteFileBytes("UP.DPC", PictureOf(900));
  WriteFileBytes("ROOT.DPC", PictureOf(901));
  fs::create_directory("SUB");
  const std::vector<std::string> names = {
      std::string(251, 'n') + ".dpc",  // 255 bytes
      std::string(120, 'q') + "." + std::string(130, 'r') + ".dpc",
      "caf\xe9.dpc",                   // Latin-1, not UTF-8
      "\xff\xfe\xfd.dpc",
      "\xc3\x28 broken.dpc",
      "a\\b.dpc",
      "c:d.dpc",
      "\\..\\up.dpc",
      "C:\\root.dpc",
      "x\\..\\..\\y.dpc",
      "with space.dpc",
      "lower.dpc",
      "PLAIN.DPC",
      "plain.dpc",  // the upper-case spelling is taken
      "new\nline.dpc",
      "tab\there.dpc",
      "\x01\x1f\x7f.dpc",
      " .dpc",
      "WITHSP~1.DPC",  // the alias "with space.dpc" would take first
      "~1.dpc",
  };
  std::map<std::string, int> numberOf;
  for (size_t i = 0; i < names.size(); ++i) {
    WriteFileBytes("SUB/" + names[i], PictureOf(static_cast<int>(i)));
    numberOf[fs::absolute("SUB/" + names[i]).lexically_normal().string()] = static_cast<int>(i);
  }
  // A 255-byte folder with a file in it.
  const std::string longFolder = std::string(255, 'f');
  fs::create_directory("SUB/" + longFolder);
  WriteFileBytes("SUB/" + longFolder + "/IN.DPC", PictureOf(902));

  fs::current_path("SUB");
  std::vector<int> reached;
  std::map<std::string, int> titles;
  // In a folder below the root the list starts ".", "..", then the folder,
  // then the files; the selection starts on entry 1.
  for (size_t entry = 3; entry < 3 + names.size(); ++entry) {
    const PassRun run = RunPasses({"key F2\nwait 300", Keys("Down", static_cast<int>(entry) - 1) + "state ../chosen.txt",
                                   "key Enter\nwait 300"},
                                  {}, false, "..");
    ASSERT_EQ(run.result.exitCode, 0) << entry << run.result.err;
    const auto chosen = ReadState("../chosen.txt");
    ASSERT_EQ(chosen.at("SelectedEntry"), std::to_string(entry));
    EXPECT_EQ(chosen.at("EntryCount"), std::to_string(3 + names.size()));
    const std::string title = run.state.at("Window1.Title");
    const int number = NumberOf(run.picture);
    ASSERT_GE(number, 0) << "entry " << entry << " " << title << " loaded no file of the folder";
    EXPECT_LT(number, static_cast<int>(names.size())) << title << " opened a file outside its folder";
    // The alias shown names, through the name layer, the file loaded.
    EXPECT_EQ(numberOf[HostOf("C:\\SUB\\" + title)], number) << title;
    EXPECT_EQ(run.state.at("PicFileName"), "C:\\SUB\\" + title);
    reached.push_back(number);
    titles[title] = number;
  }
  std::sort(reached.begin(), reached.end());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(reached[i], static_cast<int>(i)) << "file " << i;
  EXPECT_EQ(titles.size(), names.size()) << "two entries share an alias";
  EXPECT_EQ(titles.count("PLAIN.DPC"), 1u);
  EXPECT_EQ(titles.count("LOWER.DPC"), 1u);
  // An 8.3 name is its file's own, even when an alias would have taken it.
  const auto own = std::find(names.begin(), names.end(), "WITHSP~1.DPC") - names.begin();
  EXPECT_EQ(titles["WITHSP~1.DPC"], own);
  for (const auto& [title, number] : titles) {
    EXPECT_LE(title.size(), 12u) << title;
    EXPECT_EQ(title.find_first_of("\\:/"), std::string::npos) << title;
  }

  // Into the 255-byte folder (entry 2) and its file.
  const PassRun run = RunPasses({"key F2\nwait 300", "key Down\nwait 50\nkey Enter\nwait 300",
                                 "state ../deep.txt\nkey Down\nwait 50\nkey Enter\nwait 300"},
                                {}, false, "..");
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ReadState("../deep.txt").at("EntryCount"), "3");
  EXPECT_EQ(NumberOf(run.picture), 902);
  fs::current_path(dir.path);
}

// A save onto an entry chosen in the save dialog replaces that host file,
// under its own name, and no other.
TEST(HostileFolder, ASaveOntoAChosenAliasReplacesThatFile) {
  const std::vector<std::string> names = {"my long a.dpc", "my long b.dpc", "caf\xe9.dpc", "a\\b.dpc", "c:d.dpc",
                                          std::string(251, 'n') + ".dpc"};
  for (size_t chosen = 0; chosen < names.size(); ++chosen) {
    TempDir dir;
    DriveC c(dir.path);
    for (size_t i = 0; i < names.size(); ++i) WriteFileBytes(names[i], PictureOf(static_cast<int>(i)));
    // The save dialog lists the files only, in the order of their aliases;
    // the entry of host file `chosen` is found by the name layer.
    const PassRun list = RunPasses({"key F3\nwait 300", "state list.txt\nkey Esc\nwait 100"});
    ASSERT_EQ(list.result.exitCode, 0) << list.result.err;
    ASSERT_EQ(ReadState("list.txt").at("EntryCount"), std::to_string(names.size()));
    // Esc saved the picture as NONAME.DPC; the entries are the six files
    // and it, in DOS order, which the arrows walk from entry 1.
    fs::remove("NONAME.DPC");
    std::vector<std::string> aliases;
    {
      DosSearch search;
      DosResetDirs();
      for (int e = DosFindFirst("C:\\*.DPC", DosAttribute::AnyEntry, search); e == DosError::None;
           e = DosFindNext(search))
        aliases.push_back(search.name);
    }
    ASSERT_EQ(aliases.size(), names.size());
    int entry = -1;
    for (size_t a = 0; a < aliases.size(); ++a)
      if (HostOf("C:\\" + aliases[a]) == fs::path(dir.path + "/" + names[chosen]).lexically_normal().string())
        entry = static_cast<int>(a);
    ASSERT_GE(entry, 0) << names[chosen];
    const std::string keys = entry == 0 ? "key Up\nwait 50\n" : Keys("Down", entry - 1);
    const PassRun run = RunPasses({"key F3\nwait 300", keys + "key Enter\nwait 300"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.state.at("Window1.Title"), aliases[static_cast<size_t>(entry)]);
    for (size_t i = 0; i < names.size(); ++i) {
      const size_t size = ReadFileBytes(names[i]).size();
      if (i == chosen) {
        EXPECT_EQ(size, 4u + 31 * 31 * 2) << names[chosen] << " was not written";
      } else {
        EXPECT_EQ(ReadFileBytes(names[i]), PictureOf(static_cast<int>(i))) << names[i] << " written for " << names[chosen];
      }
    }
    size_t count = 0;
    for (const auto& e : fs::directory_iterator(".")) count += e.path().extension() == ".dpc" || e.path().extension() == ".DPC";
    EXPECT_EQ(count, names.size()) << "a file was made beside them for " << names[chosen];
  }
}

TEST(HostileFolder, LinksThatLoopOrLeaveTheDriveAreNotListedAndNotWritten) {
  TempDir dir;
  fs::create_directories("c");
  fs::create_directories("outside");
  WriteFileBytes("outside/OUT.DPC", PictureOf(50));
  WriteFileBytes("c/A.DPC", PictureOf(1));
  fs::create_symlink("LOOP", "c/LOOP");
  fs::create_symlink("LOOP2.DPC", "c/LOOP1.DPC");
  fs::create_symlink("LOOP1.DPC", "c/LOOP2.DPC");
  fs::create_symlink("../outside/OUT.DPC", "c/OUT.DPC");
  fs::create_directory_symlink("../outside", "c/OUTDIR");
  const fs::path outsideFile = fs::absolute("outside/OUT.DPC");
  fs::create_symlink(outsideFile, "c/ABS.DPC");
  fs::create_symlink("A.DPC", "c/IN.DPC");
  fs::create_directory_symlink(".", "c/SELF");
  fs::current_path("c");
  DriveC c(fs::current_path().string());

  // The root lists <SELF>, A.DPC and IN.DPC. <SELF> leads into itself, ten
  // times over; from the deepest, IN.DPC (entry 4) loads A.DPC's pixels.
  std::string deeper;
  for (int i = 0; i < 10; ++i) deeper += (i == 0 ? "key Up" : "key Down") + std::string("\nwait 50\nkey Enter\nwait 300\n");
  const PassRun run = RunPasses({"key F2\nwait 300", "state ../root.txt\n" + deeper + "state ../deep.txt",
                                 Keys("Down", 3) + "key Enter\nwait 300", "key F3\nwait 300",
                                 Typed("OUT.DPC") + "key Enter\nwait 300\ndump screen ../box.bin\nkey Enter\nwait 100",
                                 "key F3\nwait 300", Typed("ABS.DPC") + "key Enter\nwait 300\nkey Enter\nwait 100",
                                 // Into the linked folder outside by its typed name, and a save there.
                                 "key F3\nwait 300", Typed("<OUTDIR>") + "key Enter\nwait 300\nstate ../outdir.txt",
                                 Typed("X.DPC") + "key Enter\nwait 300\ndump screen ../box2.bin\nkey Enter\nwait 100"},
                                {}, false, "..");
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ReadState("../root.txt").at("EntryCount"), "3");
  const auto deep = ReadState("../deep.txt");
  const std::string deepest = "C:\\SELF\\SELF\\SELF\\SELF\\SELF\\SELF\\SELF\\SELF\\SELF\\SELF\\";
  EXPECT_EQ(deep.at("CurrentDir"), deepest);
  EXPECT_EQ(deep.at("EntryCount"), "5");
  EXPECT_EQ(NumberOf(run.picture), 1);
  EXPECT_EQ(run.state.at("Window1.Title"), "IN.DPC");
  // Saves onto the links that lead out fail, with a box, and leave the file
  // outside as it was.
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("../box.bin")));
  EXPECT_EQ(ReadFileBytes("../outside/OUT.DPC"), PictureOf(50));
  EXPECT_EQ(fs::read_symlink("OUT.DPC"), "../outside/OUT.DPC");
  EXPECT_EQ(fs::read_symlink("ABS.DPC"), outsideFile);
  // The folder outside is gone to by name but lists nothing and takes no
  // file.
  const auto outdir = ReadState("../outdir.txt");
  EXPECT_EQ(outdir.at("CurrentDir"), deepest + "OUTDIR\\");
  EXPECT_EQ(outdir.at("EntryCount"), "0");
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("../box2.bin")));
  EXPECT_FALSE(FileExists("../outside/X.DPC"));
  EXPECT_EQ(run.state.at("PicFileName"), deepest + "IN.DPC");
  EXPECT_EQ(ScratchEntries("../outside"), std::vector<std::string>{});
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  fs::current_path(dir.path);
}

TEST(HostileFolder, AFolderWithoutReadPermissionListsNothingAndTheProgramRunsOn) {
  if (!PermissionsHold()) GTEST_SKIP() << NoPermissions;
  TempDir dir;
  fs::create_directories("c/LOCKED");
  fs::create_directories("out");
  WriteFileBytes("c/A.DPC", PictureOf(3));
  WriteFileBytes("c/LOCKED/SECRET.DPC", PictureOf(4));
  chmod("c/LOCKED", 0333);  // entered and written, not read
  chmod("c", 0777);
  chmod("out", 0777);
  chmod(".", 0755);
  fs::current_path("c");
  DriveC c(fs::current_path().string());

  // Into <LOCKED>: only "." and ".."; ".." back up; then A.DPC.
  const PassRun run = RunPasses({"key F2\nwait 300", "key Up\nwait 50\nkey Enter\nwait 300\nstate ../out/locked.txt",
                                 "key Enter\nwait 300\nstate ../out/back.txt", "key Enter\nwait 300"},
                                {}, true, "../out");
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  const auto locked = ReadState("../out/locked.txt");
  EXPECT_EQ(locked.at("CurrentDir"), "C:\\LOCKED\\");
  EXPECT_EQ(locked.at("EntryCount"), "2");
  EXPECT_EQ(ReadState("../out/back.txt").at("CurrentDir"), "C:\\");
  EXPECT_EQ(NumberOf(run.picture), 3);

  // The working folder itself unreadable: the dialog lists nothing, and a
  // save by a typed name still lands in it.
  fs::current_path("LOCKED");
  const PassRun inLocked = RunPasses({"key F2\nwait 300", "state ../../out/list.txt\nkey Esc\nwait 100", "key F3\nwait 300",
                                      Typed("NEW.DPC") + "key Enter\nwait 300"},
                                     {}, true, "../../out");
  EXPECT_EQ(inLocked.result.exitCode, 0) << inLocked.result.err;
  EXPECT_EQ(ReadState("../../out/list.txt").at("EntryCount"), "2");
  EXPECT_EQ(inLocked.state.at("PicFileName"), "C:\\LOCKED\\NEW.DPC");
  fs::current_path(dir.path);
  chmod("c/LOCKED", 0755);
  EXPECT_EQ(ReadFileBytes("c/LOCKED/NEW.DPC").size(), 4u + 31 * 31 * 2);
  EXPECT_EQ(ReadFileBytes("c/LOCKED/SECRET.DPC"), PictureOf(4));
}

TEST(HostileFolder, AFolderThatCannotBeEnteredListsItsDotsAndTakesNoFile) {
  if (!PermissionsHold()) GTEST_SKIP() << NoPermissions;
  TempDir dir;
  fs::create_directories("c/SHUT");
  fs::create_directories("out");
  WriteFileBytes("c/A.DPC", PictureOf(3));
  WriteFileBytes("c/SHUT/SECRET.DPC", PictureOf(4));
  chmod("c/SHUT", 0);  // neither read, nor entered, nor written
  chmod("c", 0777);
  chmod("out", 0777);
  chmod(".", 0755);
  fs::current_path("c");
  DriveC c(fs::current_path().string());

  // The root lists <SHUT> and A.DPC. Into <SHUT>, which lists its dots
  // and, with the mask of its file typed, still only them; then a save
  // there fails with a box.
  const PassRun run = RunPasses({"key F2\nwait 300", "key Up\nwait 50\nkey Enter\nwait 300\nstate ../out/shut.txt",
                                 Typed("SECRET.DPC") + "key Enter\nwait 300\nstate ../out/masked.txt\nkey Esc\nwait 100",
                                 "key F3\nwait 300",
                                 Typed("NEW.DPC") + "key Enter\nwait 300\ndump screen ../out/save.bin\nkey Enter\nwait 100"},
                                {}, true, "../out");
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  const auto shut = ReadState("../out/shut.txt");
  EXPECT_EQ(shut.at("CurrentDir"), "C:\\SHUT\\");
  EXPECT_EQ(shut.at("EntryCount"), "2");
  EXPECT_EQ(ReadState("../out/masked.txt").at("EntryCount"), "2");
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("../out/save.bin")));
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  fs::current_path(dir.path);
  chmod("c/SHUT", 0755);
  EXPECT_FALSE(FileExists("c/SHUT/NEW.DPC"));
  EXPECT_EQ(ScratchEntries("c/SHUT"), std::vector<std::string>{});
  EXPECT_EQ(ReadFileBytes("c/SHUT/SECRET.DPC"), PictureOf(4));
}

// ---------------------------------------------------------------- a file that vanishes

// The script host's own sync, and what a test does at its first call at or
// after a moment of the script.
void (*scriptSync)(PlatformCall) = nullptr;
uint32_t vanishAt = 0;
std::vector<std::string> vanishing, appearing;
std::string highlighted;  // the entry highlighted at that moment

void SyncThenVanish(PlatformCall call) {
  if (!vanishing.empty() && ScriptClock() >= vanishAt) {
    highlighted = SelectedEntry >= 0 && SelectedEntry < EntryCount ? FileListName(SelectedEntry) : "(none)";
    for (const std::string& path : vanishing) fs::remove(path);
    for (const std::string& path : appearing) fs::create_directory(path);
    vanishing.clear();
    appearing.clear();
  }
  scriptSync(call);
}

// The whole program in this process on `script`, with `paths` removed (in
// their order) and then the folders `folders` made just before the script's
// moment `at` is delivered; the exit code.
int RunWithVanishing(const std::string& script, uint32_t at, const std::vector<std::string>& paths,
                     const std::vector<std::string>& folders) {
  StartScript(script);
  scriptSync = ActiveHost.sync;
  ActiveHost.sync = SyncThenVanish;
  vanishAt = at;
  vanishing = paths;
  appearing = folders;
  const std::string savedDataDirectory = DataDirectory;
  DataDirectory = DataDir();
  int exitCode = -1;
  testing::internal::CaptureStdout();
  try {
    RunProgram();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  testing::internal::GetCapturedStdout();
  // A run ended by its script keeps its planes, as the program does to its
  // last moment; give them back.
  if (ScreenBuffer) FreePlane(ScreenBuffer);
  if (PictureBuffer) FreePlane(PictureBuffer);
  DataDirectory = savedDataDirectory;
  DosResetDirs();
  return exitCode;
}

TEST(HostileFolder, AnEntryThatVanishesBeforeItsOpenIsNotFoundAndNoOtherIsOpened) {
  struct Case {
    const char* what;
    std::vector<std::string> files;  // file i holds picture 10 + i
    std::string keys;                // to the entry chosen
    std::vector<std::string> vanish;
    std::vector<std::string> folders;  // made where the vanished ones were
    const char* chosenName;            // the entry highlighted when Enter is pressed
    const char* dirAfter;
  };
  const Case cases[] = {
      {"a plain name", {"A.DPC", "B.DPC"}, "key Up\nwait 50\n", {"A.DPC"}, {}, "A.DPC", "C:\\"},
      // The alias of a file that sorts before another of the same start:
      // once it is gone, the other must not answer to it.
      {"an alias", {"my long a.dpc", "my long b.dpc"}, "key Up\nwait 50\n", {"my long a.dpc"}, {}, "MYLONG~1.DPC",
       "C:\\"},
      {"an alias, two files gone and the third taking the first one's alias",
       {"my long a.dpc", "my long c.dpc", "my long b.dpc"},
       "key Up\nwait 50\n",
       {"my long a.dpc", "my long b.dpc"},
       {},
       "MYLONG~1.DPC",
       "C:\\"},
      // "a.dpc" is listed as A~1.DPC beside A.DPC; once A.DPC is gone,
      // neither its name nor the search without regard to case may lead
      // to "a.dpc".
      {"a name whose other-case twin stays", {"A.DPC", "a.dpc"}, "key Up\nwait 50\n", {"A.DPC"}, {}, "A.DPC",
       "C:\\"},
      {"a file that became a folder", {"A.DPC", "B.DPC"}, "key Up\nwait 50\n", {"A.DPC"}, {"A.DPC"}, "A.DPC",
       "C:\\"},
      // A folder gone before it is entered: the dialog goes to its name and
      // lists nothing there.
      {"a folder", {"SUB/IN.DPC"}, "", {"SUB/IN.DPC", "SUB"}, {}, "<SUB>", "C:\\SUB\\"},
  };
  for (const Case& k : cases) {
    TempDir dir;
    DriveC c(dir.path);
    for (size_t i = 0; i < k.files.size(); ++i) {
      fs::create_directories(fs::path(k.files[i]).parent_path().empty() ? "." : fs::path(k.files[i]).parent_path());
      WriteFileBytes(k.files[i], PictureOf(static_cast<int>(10 + i)));
    }
    // The dialog opens at 1300 ms and has listed the folder by 1600; the
    // choice is confirmed at 1700, its failure box answered at 2100.
    const std::string script = std::string(PastStartScreen) + "wait 100\nkey F2\nwait 300\n" + k.keys +
                               "state chosen.txt\nwait 50\nkey Enter\nwait 400\nkey Enter\nwait 100\n"
                               "state after.txt\ndump picture picture.bin\n";
    uint32_t enterAt = 0;
    {
      // The moment of "key Enter": the script's waits before it.
      uint32_t t = 0;
      std::string line;
      std::istringstream in(script);
      while (std::getline(in, line)) {
        if (line.rfind("wait ", 0) == 0) t += static_cast<uint32_t>(std::stoul(line.substr(5)));
        if (line == "key Enter" && t > 1300) {
          enterAt = t;
          break;
        }
      }
    }
    const int exitCode = RunWithVanishing(script, enterAt, k.vanish, k.folders);
    EXPECT_EQ(exitCode, 0) << k.what;
    const auto chosen = ReadState("chosen.txt");
    EXPECT_EQ(chosen.at("SelectedEntry"), "0") << k.what;
    EXPECT_EQ(highlighted, k.chosenName) << k.what;
    const auto after = ReadState("after.txt");
    // Nothing was loaded: the start picture and its name stay.
    EXPECT_EQ(after.at("PicFileName"), "NONAME.DPC") << k.what;
    EXPECT_EQ(after.at("Window1.Title"), "NONAME.DPC") << k.what;
    EXPECT_EQ(after.at("CurrentDir"), k.dirAfter) << k.what;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("picture.bin"), StartPicture()), "") << k.what;
    // No file of the folder was touched but the ones removed.
    for (size_t i = 0; i < k.files.size(); ++i)
      if (std::find(k.vanish.begin(), k.vanish.end(), k.files[i]) == k.vanish.end()) {
        EXPECT_EQ(ReadFileBytes(k.files[i]), PictureOf(static_cast<int>(10 + i))) << k.what << ": " << k.files[i];
      }
    EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{}) << k.what;
  }
}

}  // namespace
