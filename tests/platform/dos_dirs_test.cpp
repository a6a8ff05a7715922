// DOS drives, names, aliases and directory searches on host folders.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

// A drive mapped to a host folder for one test; unmapped again at its end.
struct DriveMapped {
  DriveMapped(char drive, const std::string& folder) : variable(std::string("PELMORA_DRIVE_") + drive) {
    setenv(variable.c_str(), folder.c_str(), 1);
    DosResetDirs();
  }
  ~DriveMapped() {
    unsetenv(variable.c_str());
    DosResetDirs();
  }
  std::string variable;
};

// A scratch folder as drive C:, and the test working in it.
struct ScratchDrive {
  TempDir dir;
  DriveMapped c{'C', dir.path};
};

struct Found {
  std::string name;
  int attribute;
  bool operator==(const Found& o) const { return name == o.name && attribute == o.attribute; }
};

std::ostream& operator<<(std::ostream& out, const Found& f) { return out << f.name << "/" << f.attribute; }

std::vector<Found> FindAll(const std::string& mask, uint8_t attributes) {
  std::vector<Found> all;
  DosSearch s;
  for (int e = DosFindFirst(mask, attributes, s); e == 0; e = DosFindNext(s)) all.push_back({s.name, s.attribute});
  return all;
}

std::vector<std::string> Names(const std::string& mask, uint8_t attributes = DosAttribute::AnyEntry) {
  std::vector<std::string> names;
  for (const Found& f : FindAll(mask, attributes)) names.push_back(f.name);
  return names;
}

// What the file of a DOS name holds, through DosOpen; "(error N)" otherwise.
std::string ReadThrough(const std::string& name) {
  DosFile f;
  if (int e = DosOpen(f, name, 1)) return "(error " + std::to_string(e) + ")";
  uint32_t size = 0;
  DosFileSize(f, size);
  std::string text(size, '\0');
  DosRead(f, text.data(), size);
  DosClose(f);
  return text;
}

TEST(DosFind, MasksAndAttributeMasks) {
  ScratchDrive drive;
  fs::create_directories("ART/PICS");
  for (const char* name : {"B.DPC", "A.DPC", "C.PCX", "ABC.TXT", "AC.TXT", "ABCD.TXT", "README"})
    WriteFileText(std::string("ART/") + name, name);

  struct Case {
    const char* mask;
    uint8_t attributes;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"C:\\ART\\*.DPC", 63, {"A.DPC", "B.DPC"}},
      {"C:\\ART\\*.*", 0, {"A.DPC", "ABC.TXT", "ABCD.TXT", "AC.TXT", "B.DPC", "C.PCX", "README"}},
      {"C:\\ART\\*.*", 16, {".", "..", "A.DPC", "ABC.TXT", "ABCD.TXT", "AC.TXT", "B.DPC", "C.PCX", "PICS", "README"}},
      {"C:\\ART\\A?C.*", 63, {"ABC.TXT"}},
      {"C:\\ART\\A?.*", 63, {"A.DPC", "AC.TXT"}},
      {"C:\\ART\\?.DPC", 63, {"A.DPC", "B.DPC"}},
      {"C:\\ART\\*", 63, {".", "..", "PICS", "README"}},
      {"c:\\art\\*.dpc", 63, {"A.DPC", "B.DPC"}},
      {"C:\\ART\\B.DPC", 63, {"B.DPC"}},
      {"C:\\ART\\NONE.*", 63, {}},
      {"C:\\ART\\PICS\\*.*", 63, {".", ".."}},
      // The root has no "." or "..".
      {"C:\\*.*", 63, {"ART"}},
      {"C:*.*", 63, {"ART"}},
      {"*.*", 63, {"ART"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Names(c.mask, c.attributes), c.names) << c.mask;

  DosSearch s;
  EXPECT_EQ(DosFindFirst("C:\\ART\\NONE.*", 63, s), DosError::NoMoreFiles);
  EXPECT_EQ(DosFindNext(s), DosError::NoMoreFiles);
  EXPECT_EQ(DosFindFirst("C:\\MISSING\\*.*", 63, s), DosError::PathNotFound);
  EXPECT_EQ(DosFindFirst("C:\\ART\\README\\*.*", 63, s), DosError::PathNotFound);
  EXPECT_EQ(DosFindFirst("C:\\ART\\<PICS>", 63, s), DosError::PathNotFound);
  EXPECT_EQ(DosFindNext(s), DosError::NoMoreFiles);
}

TEST(DosFind, AttributeBytesSizesAndDates) {
  ScratchDrive drive;
  fs::create_directory("SUB");
  WriteFileText("SUB/DATA.BIN", std::string(1234, 'x'));
  WriteFileText("SUB/LOCKED.TXT", "r");
  chmod("SUB/LOCKED.TXT", 0444);
  fs::create_directory("SUB/KEEP");
  chmod("SUB/KEEP", 0555);
  const std::vector<Found> expected = {
      {".", 16}, {"..", 16}, {"DATA.BIN", 32}, {"KEEP", 17}, {"LOCKED.TXT", 33}};
  EXPECT_EQ(FindAll("C:\\SUB\\*.*", 63), expected);

  DosSearch s;
  ASSERT_EQ(DosFindFirst("C:\\SUB\\DATA.BIN", 63, s), 0);
  EXPECT_EQ(s.size, 1234u);
  // Written just now: a date after 2020 (year field 40 or more).
  EXPECT_GE(s.date >> 9, 40);
  EXPECT_GE((s.date >> 5) & 15, 1);
  EXPECT_LE((s.date >> 5) & 15, 12);
  ASSERT_EQ(DosFindFirst("C:\\SUB\\KEEP", 16, s), 0);
  EXPECT_EQ(s.size, 0u);
  chmod("SUB/KEEP", 0755);
}

TEST(DosFind, InterleavedSearchesEachRunToTheirEnd) {
  ScratchDrive drive;
  fs::create_directory("ONE");
  fs::create_directory("TWO");
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) {
    WriteFileText(std::string("ONE/") + name, "1");
    WriteFileText(std::string("TWO/") + name, "2");
  }
  DosSearch one, two;
  std::vector<std::string> a, b;
  ASSERT_EQ(DosFindFirst("C:\\ONE\\*.TXT", 0, one), 0);
  a.push_back(one.name);
  ASSERT_EQ(DosFindFirst("C:\\TWO\\*.TXT", 0, two), 0);
  b.push_back(two.name);
  while (DosFindNext(one) == 0) {
    a.push_back(one.name);
    if (DosFindNext(two) == 0) b.push_back(two.name);
  }
  while (DosFindNext(two) == 0) b.push_back(two.name);
  const std::vector<std::string> all = {"A.TXT", "B.TXT", "C.TXT"};
  EXPECT_EQ(a, all);
  EXPECT_EQ(b, all);
}

TEST(DosDrives, MappedAndEmptyDrives) {
  TempDir dir;
  fs::create_directories("c/WORK");
  fs::create_directories("a");
  fs::create_directories("d/Sub");
  WriteFileText("a/FLOPPY.TXT", "on a");
  WriteFileText("d/Sub/deep.txt", "on d");
  WriteFileText("c/WORK/HERE.TXT", "on c");
  DriveMapped c('C', dir.path + "/c");
  DriveMapped d('D', dir.path + "/d");
  {
    // Unmapped drives and letters past D: lead nowhere.
    DosSearch s;
    for (const char* mask : {"A:\\*.*", "B:\\*.*", "E:\\*.*", "Z:*.*"})
      EXPECT_EQ(DosFindFirst(mask, 63, s), DosError::PathNotFound) << mask;
    EXPECT_EQ(ReadThrough("A:\\FLOPPY.TXT"), "(error 3)");
    EXPECT_EQ(DosCurrentDirOf('A'), "");
    EXPECT_EQ(DosCurrentDirOf('E'), "");
    EXPECT_EQ(DosSetCurrentDir("B:\\"), DosError::PathNotFound);
  }
  DriveMapped a('A', dir.path + "/a");
  EXPECT_EQ(Names("A:\\*.*"), std::vector<std::string>{"FLOPPY.TXT"});
  EXPECT_EQ(ReadThrough("a:\\floppy.txt"), "on a");
  EXPECT_EQ(ReadThrough("C:\\WORK\\HERE.TXT"), "on c");
  EXPECT_EQ(Names("C:\\*.*"), std::vector<std::string>{"WORK"});

  // Each drive keeps its own current directory; a name with a drive and no
  // backslash starts there.
  EXPECT_EQ(DosCurrentDirOf('d'), "D:\\");
  ASSERT_EQ(DosSetCurrentDir("D:\\SUB"), 0);
  EXPECT_EQ(DosCurrentDirOf('D'), "D:\\SUB");
  EXPECT_EQ(ReadThrough("D:DEEP.TXT"), "on d");
  EXPECT_EQ(Names("D:*.TXT"), std::vector<std::string>{"DEEP.TXT"});
  EXPECT_EQ(DosCurrentDirOf('A'), "A:\\");
  EXPECT_EQ(DosSetCurrentDir("D:\\SUB\\DEEP.TXT"), DosError::PathNotFound);
  EXPECT_EQ(DosSetCurrentDir("D:\\NONE"), DosError::PathNotFound);
  DosResetDirs();
  EXPECT_EQ(DosCurrentDirOf('D'), "D:\\");

  // C:'s current directory is the host's working directory inside C:'s
  // folder, and setting it moves the working directory.
  EXPECT_EQ(DosCurrentDir(), "C:\\");  // the working folder lies outside C:
  ASSERT_EQ(DosSetCurrentDir("C:\\WORK"), 0);
  EXPECT_EQ(DosCurrentDir(), "C:\\WORK");
  EXPECT_EQ(ReadThrough("HERE.TXT"), "on c");
  EXPECT_EQ(fs::current_path(), fs::path(dir.path + "/c/WORK"));

  // A mapped folder that is not there is an empty drive.
  DriveMapped b('B', dir.path + "/missing");
  EXPECT_EQ(DosCurrentDirOf('B'), "");
  EXPECT_EQ(Names("B:\\*.*"), std::vector<std::string>{});
}

// The shipped palettes as drive P:, the folder PALETTES of the data
// directory, while mapped: listed with the read-only bit, read as any
// drive, and never written: create, open for writing, erase and rename, to
// it or from it, are refused with error 5 and change nothing there.
TEST(DosDrives, TheShippedPalettesAreAReadOnlyDriveP) {
  TempDir dir;
  fs::create_directories("data/PALETTES");
  fs::create_directories("c");
  WriteFileText("data/PALETTES/EGA16.PAL", "ega");
  WriteFileText("c/MINE.PAL", "mine");
  DriveMapped c('C', dir.path + "/c");
  const std::string dataBefore = DataDirectory;
  DataDirectory = dir.path + "/data";
  DosSearch s;
  DosMapShippedPalettes(false);
  EXPECT_EQ(DosFindFirst("P:\\*.*", 63, s), DosError::PathNotFound);
  EXPECT_EQ(DosCurrentDirOf('P'), "");
  DosMapShippedPalettes(true);
  EXPECT_EQ(FindAll("P:\\*.*", 63),
            (std::vector<Found>{{"EGA16.PAL", DosAttribute::Archive | DosAttribute::ReadOnly}}));
  EXPECT_EQ(FindAll("C:\\*.*", 63), (std::vector<Found>{{"MINE.PAL", DosAttribute::Archive}}));
  EXPECT_EQ(DosCurrentDirOf('p'), "P:\\");
  EXPECT_EQ(ReadThrough("p:\\ega16.pal"), "ega");
  EXPECT_TRUE(DosReadOnly("P:\\EGA16.PAL"));
  EXPECT_FALSE(DosReadOnly("C:\\MINE.PAL"));
  DosFile file;
  EXPECT_EQ(DosCreate(file, "P:\\NEW.PAL", 1), DosError::AccessDenied);
  EXPECT_EQ(DosCreate(file, "P:\\EGA16.PAL", 1), DosError::AccessDenied);
  EXPECT_EQ(DosCreateNew(file, "P:\\NEW.PAL", 1), DosError::AccessDenied);
  EXPECT_EQ(DosErase("P:\\EGA16.PAL"), DosError::AccessDenied);
  EXPECT_EQ(DosRename("P:\\EGA16.PAL", "P:\\OTHER.PAL"), DosError::AccessDenied);
  EXPECT_EQ(DosRename("P:\\EGA16.PAL", "C:\\TAKEN.PAL"), DosError::AccessDenied);
  EXPECT_EQ(DosRename("C:\\MINE.PAL", "P:\\MINE.PAL"), DosError::AccessDenied);
  EXPECT_EQ(DosRenameReplacing("C:\\MINE.PAL", "P:\\EGA16.PAL"), DosError::AccessDenied);
  EXPECT_EQ(ReadFileText("data/PALETTES/EGA16.PAL"), "ega");
  EXPECT_EQ(ReadFileText("c/MINE.PAL"), "mine");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator("data/PALETTES")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"EGA16.PAL"});
  EXPECT_FALSE(FileExists("c/TAKEN.PAL"));
  // Without a data directory, or without its folder of palettes, there is
  // no drive P:.
  DataDirectory = dir.path + "/c";
  EXPECT_EQ(DosFindFirst("P:\\*.*", 63, s), DosError::PathNotFound);
  DataDirectory = dataBefore;
  DosMapShippedPalettes(false);
}

TEST(DosDrives, CurrentDirShowsShortNamesFromCsRoot) {
  ScratchDrive drive;
  fs::create_directories("My Pictures/art");
  fs::current_path("My Pictures/art");
  EXPECT_EQ(DosCurrentDir(), "C:\\MYPICT~1\\ART");
  EXPECT_EQ(DosCurrentDirOf('C'), "C:\\MYPICT~1\\ART");
  WriteFileText("x.dpc", "here");
  EXPECT_EQ(ReadThrough(DosCurrentDir() + "\\X.DPC"), "here");
}

// The host names of one folder and the DOS names they are shown under.
const std::vector<std::pair<std::string, std::string>> AliasCases = {
    {"CAT.DPC", "CAT.DPC"},                         // upper-case 8.3: its own name
    {"cat.dpc", "CAT~1.DPC"},                       // its upper-case form is taken
    {"Mixed.Pal", "MIXED.PAL"},                     // 8.3 in mixed case: upper-cased
    {"LONGNA~1.JPE", "LONGNA~1.JPE"},               // a real name in alias form comes first
    {"longname.jpeg", "LONGNA~2.JPE"},              // extension cut to three
    {"longname2.jpeg", "LONGNA~3.JPE"},             // the next free number
    {"my file.txt", "MYFILE~1.TXT"},                // spaces dropped
    {"a.b.c", "AB~1.C"},                            // the last dot starts the extension
    {"toolongbase", "TOOLON~1"},                    // no extension
    {"x\\y:z.tx t", "X_Y_Z~1.TXT"},                 // "\" and ":" become "_"
    {"\xff\xfe\x80.dpc", "___~1.DPC"},              // bytes that are not 8.3 characters
    {"caf\xc3\xa9.pcx", "CAF__~1.PCX"},             // UTF-8 beyond ASCII
    {std::string(251, 'q') + ".txt", "QQQQQQ~1.TXT"},  // 255 bytes
    {"name.", "NAME~1"},                            // a trailing dot
    {"[list].dpc", "_LIST_~1.DPC"},
};

void MakeAliasFolder(const std::string& folder, bool reverse) {
  fs::create_directory(folder);
  std::vector<std::pair<std::string, std::string>> cases = AliasCases;
  if (reverse) std::reverse(cases.begin(), cases.end());
  for (const auto& c : cases) WriteFileText(folder + "/" + c.first, c.first);
  WriteFileText(folder + "/.hidden", "hidden");
  fs::create_directory(folder + "/.git");
}

TEST(DosAliases, ShortNamesUniqueStableAndOpening) {
  ScratchDrive drive;
  MakeAliasFolder("one", false);
  std::vector<std::string> expected;
  for (const auto& c : AliasCases) expected.push_back(c.second);
  std::sort(expected.begin(), expected.end());
  // Listed in the order of their DOS names; no entry beginning with ".".
  const std::vector<std::string> listed = Names("C:\\ONE\\*.*", 0);
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(Names("C:\\ONE\\*.*", 0), listed);  // the same again
  // The same content made in the reverse order gets the same names.
  MakeAliasFolder("two", true);
  EXPECT_EQ(Names("C:\\TWO\\*.*", 0), listed);

  for (const auto& c : AliasCases) {
    EXPECT_EQ(ReadThrough("C:\\ONE\\" + c.second), c.first) << c.second;
    std::string host;
    ASSERT_EQ(DosResolveName("c:\\one\\" + c.second, host), 0) << c.second;
    EXPECT_EQ(host, drive.dir.path + "/one/" + c.first);
  }
  // A hidden entry is not listed but opens by its own name.
  EXPECT_EQ(ReadThrough("C:\\ONE\\.hidden"), "hidden");
}

TEST(DosAliases, ManyCollisionsShortenTheFirstLetters) {
  ScratchDrive drive;
  fs::create_directory("many");
  for (int i = 1; i <= 12; ++i) WriteFileText("many/picture " + std::to_string(100 + i) + ".dpc", std::to_string(i));
  const std::vector<std::string> expected = {"PICTUR~1.DPC", "PICTUR~2.DPC", "PICTUR~3.DPC", "PICTUR~4.DPC",
                                             "PICTUR~5.DPC", "PICTUR~6.DPC", "PICTUR~7.DPC", "PICTUR~8.DPC",
                                             "PICTUR~9.DPC", "PICTU~10.DPC", "PICTU~11.DPC", "PICTU~12.DPC"};
  EXPECT_EQ(Names("C:\\MANY\\*.DPC"), expected);
  EXPECT_EQ(ReadThrough("C:\\MANY\\PICTUR~1.DPC"), "1");
  EXPECT_EQ(ReadThrough("C:\\MANY\\PICTU~12.DPC"), "12");
}

TEST(DosAliases, ThousandsOfEntries) {
  ScratchDrive drive;
  fs::create_directory("big");
  const int count = 3000;
  for (int i = 0; i < count; ++i) WriteFileText("big/a long picture name " + std::to_string(i) + ".dpc", "");
  const std::vector<std::string> names = Names("C:\\BIG\\*.*", 0);
  ASSERT_EQ(names.size(), static_cast<size_t>(count));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  EXPECT_EQ(names.front(), "ALONGP~1.DPC");
  EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n.size() > 12; }), 0);
}

TEST(DosAliases, FileOperationsGoThroughAliasesAndNewNamesKeepTheirSpelling) {
  ScratchDrive drive;
  WriteFileText("long name.txt", "long");
  WriteFileText("other long.txt", "other");
  // A new file is created under the name as given.
  DosFile f;
  ASSERT_EQ(DosCreate(f, "C:\\new.dpc", 1), 0);
  DosClose(f);
  EXPECT_TRUE(fs::exists("new.dpc"));
  EXPECT_FALSE(fs::exists("NEW.DPC"));
  EXPECT_EQ(Names("C:\\*.DPC"), std::vector<std::string>{"NEW.DPC"});
  // and opens under its DOS name.
  ASSERT_EQ(DosOpen(f, "C:\\NEW.DPC", 1), 0);
  DosClose(f);
  // Creating through an alias replaces the host file it stands for.
  ASSERT_EQ(DosCreate(f, "C:\\LONGNA~1.TXT", 1), 0);
  ASSERT_EQ(DosWrite(f, "new", 3), 0);
  DosClose(f);
  EXPECT_EQ(ReadFileText("long name.txt"), "new");
  // Rename and erase through aliases.
  ASSERT_EQ(DosRename("C:\\OTHERL~1.TXT", "C:\\Short.txt"), 0);
  EXPECT_EQ(ReadFileText("Short.txt"), "other");
  ASSERT_EQ(DosErase("C:\\LONGNA~1.TXT"), 0);
  EXPECT_FALSE(fs::exists("long name.txt"));
  EXPECT_EQ(Names("C:\\*.TXT"), std::vector<std::string>{"SHORT.TXT"});
  // A file gone between the listing and the open.
  DosSearch s;
  ASSERT_EQ(DosFindFirst("C:\\*.TXT", 0, s), 0);
  fs::remove("Short.txt");
  EXPECT_EQ(ReadThrough("C:\\" + s.name), "(error 2)");
}

TEST(DosNames, NamesThatWouldLeaveTheDriveAreRefused) {
  TempDir dir;
  fs::create_directories("drive/ART");
  fs::create_directories("outside");
  WriteFileText("outside/SECRET.TXT", "secret");
  DriveMapped c('C', dir.path + "/drive");
  fs::current_path("drive");
  const char* refused[] = {
      "C:\\..\\OUTSIDE\\SECRET.TXT", "C:\\ART\\..\\..\\OUTSIDE\\SECRET.TXT", "..\\OUTSIDE\\SECRET.TXT",
      "C:..", "C:\\..", "C:\\ART\\...\\X", "C:\\A*B.TXT", "C:\\A?B.TXT", "C:\\A<B", "C:\\A>B", "C:\\A|B",
      "C:\\A\"B", "C:\\A:B", "C:\\ART\\A\x01", "E:\\X.TXT", "1:\\X.TXT", "C:\\ART/../../outside/SECRET.TXT",
  };
  for (const char* name : refused) {
    std::string host;
    EXPECT_EQ(DosResolveName(name, host), DosError::PathNotFound) << name;
    DosFile f;
    EXPECT_NE(DosCreate(f, std::string(name) + "\\NEW.TXT", 1), 0) << name;
    if (f.handle) DosClose(f);
  }
  EXPECT_EQ(fs::directory_iterator("../outside")->path().filename(), "SECRET.TXT");
  EXPECT_EQ(std::distance(fs::directory_iterator("../outside"), fs::directory_iterator()), 1);
  DosSearch s;
  EXPECT_EQ(DosFindFirst("C:\\..\\*.*", 63, s), DosError::PathNotFound);
  EXPECT_EQ(DosSetCurrentDir("C:\\.."), DosError::PathNotFound);
  // ".." stays usable inside the drive, and "." anywhere.
  std::string host;
  ASSERT_EQ(DosResolveName("C:\\ART\\..\\.\\ART\\X.TXT", host), 0);
  EXPECT_EQ(host, dir.path + "/drive/ART/X.TXT");
  // A host path as the command line may give it is still taken as it stands
  // by the file operations, and never by the DOS-name resolution.
  EXPECT_EQ(ReadThrough("../outside/SECRET.TXT"), "secret");
  EXPECT_EQ(DosResolveName("../outside/SECRET.TXT", host), DosError::PathNotFound);
}

TEST(DosNames, AHostNameWithControlCharactersReachesItsOwnEntryOnly) {
  ScratchDrive drive;
  WriteFileText("A\nB.DPC", "newline");
  fs::create_directory("in\tfolder");
  WriteFileText("in\tfolder/IN.TXT", "tab");
  WriteFileText("A", "a");
  // The name as it stands, relative or from the root, and its alias.
  const std::pair<std::string, std::string> opened[] = {
      {"A\nB.DPC", "newline"},          {"C:\\A\nB.DPC", "newline"},     {"C:A\nB.DPC", "newline"},
      {"in\tfolder\\IN.TXT", "tab"},    {"C:\\IN_FOL~1\\IN.TXT", "tab"}, {"C:\\A_B~1.DPC", "newline"},
  };
  for (const auto& [name, text] : opened) EXPECT_EQ(ReadThrough(name), text) << name;
  EXPECT_EQ(Names("C:\\*.DPC"), std::vector<std::string>{"A_B~1.DPC"});
  std::string host;
  ASSERT_EQ(DosResolveName("A\nB.DPC", host), 0);
  EXPECT_EQ(host, drive.dir.path + "/A\nB.DPC");
  // No DOS name holds a control character: one that no entry has reaches
  // nothing and creates nothing; a NUL byte never reaches the entry its
  // first part names.
  const std::string refused[] = {"A\nC.DPC", "C:\\NEW\r.DPC", "in\tfolder\\NEW\n.TXT", std::string("A\0B.DPC", 7),
                                 std::string("C:\\A\0", 5)};
  for (const std::string& name : refused) {
    EXPECT_EQ(DosResolveName(name, host), DosError::PathNotFound) << name;
    DosFile f;
    EXPECT_EQ(DosCreate(f, name, 1), DosError::PathNotFound) << name;
    if (f.handle) DosClose(f);
  }
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(".")) entries.push_back(e.path().filename().string());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"A", "A\nB.DPC", "in\tfolder"}));
  EXPECT_EQ(ReadFileText("A"), "a");
}

TEST(DosNames, HostileLinksAndEntries) {
  TempDir dir;
  fs::create_directories("drive/inner");
  fs::create_directories("outside");
  WriteFileText("outside/SECRET.TXT", "secret");
  WriteFileText("drive/inner/IN.TXT", "in");
  fs::create_symlink("LOOPB", "drive/LOOPA");
  fs::create_symlink("LOOPA", "drive/LOOPB");
  fs::create_symlink("SELF", "drive/SELF");
  fs::create_symlink(dir.path + "/outside", "drive/OUTDIR");
  fs::create_symlink(dir.path + "/outside/SECRET.TXT", "drive/OUT.TXT");
  fs::create_symlink("nowhere", "drive/BROKEN");
  fs::create_symlink("inner", "drive/INLINK");
  fs::create_symlink("inner/IN.TXT", "drive/IN2.TXT");
  ASSERT_EQ(mkfifo("drive/PIPE", 0644), 0);
  WriteFileText("drive/pipe", "lower");
  DriveMapped c('C', dir.path + "/drive");

  // Only what stays in the drive is listed; a loop or a broken link is not.
  // The pipe keeps its name from the file whose upper-case form it is.
  EXPECT_EQ(Names("C:\\*.*"), (std::vector<std::string>{"IN2.TXT", "INLINK", "INNER", "PIPE~1"}));
  EXPECT_EQ(ReadThrough("C:\\PIPE~1"), "lower");
  EXPECT_EQ(ReadThrough("C:\\INLINK\\IN.TXT"), "in");
  EXPECT_EQ(ReadThrough("C:\\IN2.TXT"), "in");
  for (const char* name : {"C:\\OUT.TXT", "C:\\OUTDIR\\SECRET.TXT"}) {
    std::string host;
    EXPECT_EQ(DosResolveName(name, host), DosError::PathNotFound) << name;
    EXPECT_EQ(ReadThrough(name), "(error 3)") << name;
  }
  DosFile f;
  EXPECT_EQ(DosCreate(f, "C:\\OUTDIR\\NEW.TXT", 1), DosError::PathNotFound);
  EXPECT_EQ(DosCreate(f, "C:\\OUT.TXT", 1), DosError::PathNotFound);
  EXPECT_EQ(ReadFileText("outside/SECRET.TXT"), "secret");
  EXPECT_FALSE(fs::exists("outside/NEW.TXT"));
  EXPECT_NE(DosOpen(f, "C:\\LOOPA", 1), 0);
  EXPECT_NE(DosOpen(f, "C:\\SELF\\X", 1), 0);
  // A pipe is never opened (an open would wait for its writer).
  EXPECT_EQ(DosOpen(f, "C:\\PIPE", 1), DosError::AccessDenied);
  DosSearch s;
  EXPECT_EQ(DosFindFirst("C:\\LOOPA\\*.*", 63, s), DosError::PathNotFound);
}

int ListLockedFolders() {
  // A folder that may be entered but not read: only "." and ".."; its files
  // still open by name.
  if (Names("C:\\NOREAD\\*.*") != std::vector<std::string>{".", ".."}) return 1;
  if (ReadThrough("C:\\NOREAD\\FILE.TXT") != "kept") return 2;
  // A folder that may not even be entered lists the same.
  if (Names("C:\\NOENTRY\\*.*") != std::vector<std::string>{".", ".."}) return 3;
  if (ReadThrough("C:\\NOENTRY\\FILE.TXT") != "(error 5)") return 4;
  if (DosSetCurrentDir("C:\\NOENTRY") != DosError::AccessDenied) return 5;
  if (Names("C:\\*.*") != std::vector<std::string>{"NOENTRY", "NOREAD", "OPEN"}) return 6;
  return 0;
}

TEST(DosNames, FoldersWithoutPermissionListWhatTheyCan) {
  ScratchDrive drive;
  chmod(drive.dir.path.c_str(), 0755);  // the user nobody may enter the scratch folder
  fs::create_directory("NOREAD");
  fs::create_directory("NOENTRY");
  fs::create_directory("OPEN");
  WriteFileText("NOREAD/FILE.TXT", "kept");
  WriteFileText("NOENTRY/FILE.TXT", "kept");
  chmod("NOREAD/FILE.TXT", 0644);
  chmod("NOREAD", 0311);
  chmod("NOENTRY", 0);
  EXPECT_EQ(AsUnprivileged(ListLockedFolders), 0);
  chmod("NOREAD", 0755);
  chmod("NOENTRY", 0755);
}

}  // namespace
