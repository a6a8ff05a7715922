// The directory listing: the table, its sort, and its drawing in columns
// with scrolling and the highlight.
#include "filedialog/listing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/shared.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uint8_t Background = 5;
constexpr uint8_t ListColour = 150;

// The test font: 6 by 8 cells. A glyph has ink in its first column only: at
// rows 0 to 6 the bits of its code - 32, and at row 7 always, so that a text
// can be read back from the plane. The space is blank.
void UseReadableFont() {
  FontWidth = 6;
  FontHeight = 8;
  std::memset(FontTable, 0, sizeof FontTable);
  for (int code = 33; code < 128; ++code) {
    for (int row = 0; row < 7; ++row) FontTable[code - 32][0][row] = ((code - 32) >> row) & 1;
    FontTable[code - 32][0][7] = 1;
  }
}

// The text drawn at (x, y) in ink `ink`, read cell by cell until a cell
// without its row-7 mark.
std::string TextAt(GuardedPlane& plane, int x, int y, uint8_t ink) {
  std::string text;
  for (int cx = x; cx < ScreenWidth && plane.at(cx, y + 7) == ink; cx += 6) {
    int code = 0;
    for (int row = 0; row < 7; ++row) code |= (plane.at(cx, y + row) == ink) << row;
    text += static_cast<char>(code + 32);
  }
  return text;
}

// C: as a scratch folder that the test works in.
struct Listing : ::testing::Test {
  TempDir dir;
  void SetUp() override {
    setenv("PELMORA_DRIVE_C", dir.path.c_str(), 1);
    DosResetDirs();
    UseReadableFont();
    for (FileListEntry& e : FileList) e = FileListEntry{};
    DirCount = EntryCount = 0;
  }
  void TearDown() override { unsetenv("PELMORA_DRIVE_C"); }

  std::vector<std::string> Table() {
    std::vector<std::string> names;
    for (int i = 0; i < EntryCount; ++i) names.push_back(FileListName(i));
    return names;
  }
};

// The fixture of the tests of the classic program alone, which run in its
// pass only (tests/CMakeLists.txt).
using ClassicListing = Listing;

// An entry expected on the plane: its text at (x, y), highlighted or not.
struct Shown {
  int x, y;
  std::string text;
  bool highlighted;
};

// Every expected entry is there, and nothing else is drawn: each pixel
// outside the expected cells (and bars) still holds the background.
void ExpectShown(GuardedPlane& plane, const std::vector<Shown>& shown) {
  std::vector<bool> covered(PlaneSize, false);
  for (const Shown& s : shown) {
    const uint8_t ink = s.highlighted ? 0 : ListColour;
    EXPECT_EQ(TextAt(plane, s.x, s.y, ink), s.text) << "at " << s.x << ", " << s.y;
    const int x0 = s.highlighted ? s.x - 1 : s.x;
    const int x1 = s.x + 6 * static_cast<int>(s.text.size()) - 1;
    for (int y = s.y; y <= s.y + 7; ++y)
      for (int x = x0; x <= x1; ++x) {
        covered[y * ScreenWidth + x] = true;
        if (s.highlighted && (x == x0 || (x - s.x) % 6 != 0)) {
          EXPECT_EQ(plane.at(x, y), ListColour) << "bar at " << x << ", " << y;
        }
      }
  }
  int stray = 0;
  for (int i = 0; i < PlaneSize; ++i) stray += !covered[i] && plane.data()[i] != Background;
  EXPECT_EQ(stray, 0);
  EXPECT_TRUE(plane.GuardsIntact());
}

void MakeArt() {
  fs::create_directories("ART/PICS");
  fs::create_directories("ART/OLD");
  for (const char* name : {"B.DPC", "A.DPC", "C.PCX"}) WriteFileText(std::string("ART/") + name, "x");
}

TEST_F(Listing, FoldersFirstInBracketsThenTheMatchingFiles) {
  MakeArt();
  CurrentDir = "C:\\ART\\";
  ScanDirectory("C:\\ART\\*.DPC");
  EXPECT_EQ(Table(), (std::vector<std::string>{".", "..", "<OLD>", "<PICS>", "A.DPC", "B.DPC"}));
  EXPECT_EQ(DirCount, 4);
  EXPECT_EQ(EntryCount, 6);

  ScanDirectory("C:\\ART\\*.*");
  EXPECT_EQ(Table(), (std::vector<std::string>{".", "..", "<OLD>", "<PICS>", "A.DPC", "B.DPC", "C.PCX"}));
  ScanDirectory("C:\\ART\\NONE.*");
  EXPECT_EQ(Table(), (std::vector<std::string>{".", "..", "<OLD>", "<PICS>"}));
  // A folder that is not there lists nothing.
  CurrentDir = "C:\\NOWHERE\\";
  ScanDirectory("C:\\NOWHERE\\*.*");
  EXPECT_EQ(EntryCount, 0);
  EXPECT_EQ(DirCount, 0);
}

TEST_F(ClassicListing, LongFolderNamesLoseTheirClosingBracket) {
  ClassicProgram classic;  // the planned program lists them whole
  fs::create_directories("PICTURES.OLD");
  fs::create_directories("ABCDEFGH.IJ");
  fs::create_directories("ABCDEFG.I");
  fs::create_directories("A Long Folder Name");
  WriteFileText("LONGEST1.DPC", "x");
  CurrentDir = "C:\\";
  ScanDirectory("C:\\*.*");
  EXPECT_EQ(Table(), (std::vector<std::string>{"<ABCDEFG.I>", "<ABCDEFGH.IJ", "<ALONGF~1>", "<PICTURES.OL",
                                               "LONGEST1.DPC"}));
  EXPECT_EQ(DirCount, 4);
}

// The planned program keeps a folder's whole name between the brackets, so
// that a folder of 11 or 12 characters can be entered; the classic program
// cuts every entry to 12 characters.
TEST_F(Listing, LongFolderNamesAreKeptWholeInThePlannedProgram) {
  fs::create_directories("PICTURES.OLD");
  fs::create_directories("ABCDEFGH.IJ");
  fs::create_directories("ABCDEFG.I");
  fs::create_directories("A Long Folder Name");
  WriteFileText("LONGEST1.DPC", "x");
  struct Case {
    bool classic;
    std::vector<std::string> table;
  };
  const Case cases[] = {
      {false, {"<ABCDEFG.I>", "<ABCDEFGH.IJ>", "<ALONGF~1>", "<PICTURES.OLD>", "LONGEST1.DPC"}},
      {true, {"<ABCDEFG.I>", "<ABCDEFGH.IJ", "<ALONGF~1>", "<PICTURES.OL", "LONGEST1.DPC"}},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    CurrentDir = "C:\\";
    ScanDirectory("C:\\*.*");
    EXPECT_EQ(Table(), c.table) << (c.classic ? "classic" : "planned");
    EXPECT_EQ(DirCount, 4);
  }
  // An entry holds at most 14 characters, whatever it is asked to hold.
  SetFileListName(5, "<ABCDEFGHIJKLMNOP>", 99);
  EXPECT_EQ(FileListName(5), "<ABCDEFGHIJKLM");
  SetFileListName(5, "<ABCDEFGHIJKLMNOP>", -3);
  EXPECT_EQ(FileListName(5), "");
}

// Drawn, a folder listed whole shows 13 cells: the 12 of a column and the
// blank cell before the next column, which the right-edge test leaves out;
// a 14th would reach into the next column and is not drawn. The third
// column's entries end on the box's last column, 277, bar and all.
TEST_F(Listing, LongFolderNamesFillTheirColumnToItsLastCell) {
  for (int i = 0; i < 20; ++i) fs::create_directories("A" + std::string(i < 10 ? "0" : "") + std::to_string(i));
  fs::create_directories("ABCDEFGH.IJ");
  fs::create_directories("PICTURES.OLD");
  struct Case {
    bool classic;
    const char* eleven;  // the entries at the top of the third column
    const char* twelve;
  };
  const Case cases[] = {{false, "<ABCDEFGH.IJ>", "<PICTURES.OLD"}, {true, "<ABCDEFGH.IJ", "<PICTURES.OL"}};
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    SCOPED_TRACE(c.classic ? "classic" : "planned");
    CurrentDir = "C:\\";
    GuardedPlane plane(Background);
    ListFolder("C:\\*.*");
    DrawFileList(44, 55, 277, 144, 21, ListColour, plane.data());
    // The root shows entry 0 first: A00 to A09, A10 to A19, then the two.
    std::vector<Shown> shown;
    for (int i = 0; i < 20; ++i) {
      char name[8];
      std::snprintf(name, sizeof name, "<A%02d>", i);
      shown.push_back({i < 10 ? 44 : 122, 65 + 8 * (i % 10), name, false});
    }
    shown.push_back({200, 65, c.eleven, false});
    shown.push_back({200, 73, c.twelve, true});
    ExpectShown(plane, shown);
  }
}

TEST_F(Listing, SortByByteCodesWithPrefixesFirst) {
  struct Case {
    std::vector<std::string> entries;
    int lo, hi;
    std::vector<std::string> sorted;
  };
  const Case cases[] = {
      {{"B.DPC", "A.DPC", "C.DPC"}, 0, 2, {"A.DPC", "B.DPC", "C.DPC"}},
      {{"<PICS>", "..", "<OLD>", "."}, 0, 3, {".", "..", "<OLD>", "<PICS>"}},
      {{"AB", "A", "ABC", "A"}, 0, 3, {"A", "A", "AB", "ABC"}},
      {{"~1", "_", "Z", "0", "!"}, 0, 4, {"!", "0", "Z", "_", "~1"}},
      {{"C", "B", "A", "Z", "Y"}, 1, 3, {"C", "A", "B", "Z", "Y"}},
      {{"B", "A"}, 1, 1, {"B", "A"}},
      {{"B", "A"}, 1, 0, {"B", "A"}},
      {{"5", "3", "9", "1", "7", "2", "8", "4", "6", "0"}, 0, 9, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.entries.size(); ++i) SetFileListName(static_cast<int>(i), c.entries[i]);
    SortEntries(static_cast<int16_t>(c.lo), static_cast<int16_t>(c.hi));
    std::vector<std::string> got;
    for (size_t i = 0; i < c.entries.size(); ++i) got.push_back(FileListName(static_cast<int>(i)));
    EXPECT_EQ(got, c.sorted) << c.entries[0] << " " << c.lo << ".." << c.hi;
  }
  // Texts are cut to 12 characters; indices outside the table are empty.
  SetFileListName(5, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(FileListName(5), "ABCDEFGHIJKL");
  SetFileListName(1024, "X");
  SetFileListName(-1, "X");
  EXPECT_EQ(FileListName(1024), "");
  EXPECT_EQ(FileListName(-1), "");
}

TEST_F(Listing, TheDrawReadsNoFolderAndShowsTheListAsLastRead) {
  MakeArt();
  CurrentDir = "C:\\ART\\";
  ListFolder("C:\\ART\\*.DPC");
  // A file that comes after the read is not drawn until the next read.
  WriteFileBytes("ART/C.DPC", {0, 0, 0, 0});
  GuardedPlane plane(Background);
  DosArmFault(DosFaultPlan{});
  DrawFileList(44, 55, 277, 144, 1, ListColour, plane.data());
  EXPECT_EQ(DosFileCalls(), 0u);
  DosDisarmFault();
  ExpectShown(plane, {{44, 65, "..", true},
                      {44, 73, "<OLD>", false},
                      {44, 81, "<PICS>", false},
                      {44, 89, "A.DPC", false},
                      {44, 97, "B.DPC", false}});
  ListFolder("C:\\ART\\*.DPC");
  GuardedPlane again(Background);
  DrawFileList(44, 55, 277, 144, 1, ListColour, again.data());
  ExpectShown(again, {{44, 65, "..", true},
                      {44, 73, "<OLD>", false},
                      {44, 81, "<PICS>", false},
                      {44, 89, "A.DPC", false},
                      {44, 97, "B.DPC", false},
                      {44, 105, "C.DPC", false}});
}

TEST_F(Listing, DrawsOutsideARootFromDotDotWithTheHighlight) {
  MakeArt();
  CurrentDir = "C:\\ART\\";
  GuardedPlane plane(Background);
  ListFolder("C:\\ART\\*.DPC");
  DrawFileList(44, 55, 277, 144, 1, ListColour, plane.data());
  ExpectShown(plane, {{44, 65, "..", true},
                      {44, 73, "<OLD>", false},
                      {44, 81, "<PICS>", false},
                      {44, 89, "A.DPC", false},
                      {44, 97, "B.DPC", false}});
  // The bar: rows 65 to 72, columns 43 to 55, under the text in colour 0.
  EXPECT_EQ(plane.at(43, 65), ListColour);
  EXPECT_EQ(plane.at(55, 72), ListColour);
  EXPECT_EQ(plane.at(56, 65), Background);
  EXPECT_EQ(plane.at(43, 73), Background);
  EXPECT_EQ(plane.at(44, 72), 0);  // the row-7 mark of "."

  GuardedPlane none(Background);
  ListFolder("C:\\ART\\*.DPC");
  DrawFileList(44, 55, 277, 144, -3, ListColour, none.data());
  ExpectShown(none, {{44, 65, "..", false},
                     {44, 73, "<OLD>", false},
                     {44, 81, "<PICS>", false},
                     {44, 89, "A.DPC", false},
                     {44, 97, "B.DPC", false}});
}

TEST_F(Listing, DrawsARootFromItsFirstEntry) {
  fs::create_directory("ART");
  WriteFileText("X.DPC", "x");
  WriteFileText("y.dpc", "y");
  CurrentDir = "C:\\";
  GuardedPlane plane(Background);
  ListFolder("C:\\*.DPC");
  DrawFileList(44, 55, 277, 144, 0, ListColour, plane.data());
  ExpectShown(plane, {{44, 65, "<ART>", true}, {44, 73, "X.DPC", false}, {44, 81, "Y.DPC", false}});
}

// A folder of `files` files F00.DPC, F01.DPC, ... below C:\MANY.
void MakeMany(int files) {
  fs::create_directory("MANY");
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "MANY/F%02d.DPC", i);
    WriteFileText(name, "x");
  }
}

// Entry e of C:\MANY: "." and "..", then file e - 2.
std::string ManyEntry(int e) {
  char name[32];
  std::snprintf(name, sizeof name, "F%02d.DPC", e - 2);
  return name;
}

TEST_F(Listing, ColumnsOfTenAndScrollingByColumns) {
  MakeMany(60);
  CurrentDir = "C:\\MANY\\";
  struct Case {
    int selected;
    int firstShown;  // entry in the top left corner
  };
  // Up to 30 the list starts at entry 1; beyond, at (selected div 10) * 10 - 9.
  const Case cases[] = {{1, 1}, {30, 1}, {31, 21}, {35, 21}, {39, 21}, {40, 31}, {55, 41}, {61, 51}};
  for (const Case& c : cases) {
    GuardedPlane plane(Background);
    ListFolder("C:\\MANY\\*.DPC");
    DrawFileList(44, 55, 277, 144, static_cast<int16_t>(c.selected), ListColour, plane.data());
    std::vector<Shown> shown;
    const int columnX[3] = {44, 122, 200};
    for (int column = 0; column < 3; ++column)
      for (int row = 0; row < 10; ++row) {
        const int e = c.firstShown + column * 10 + row;
        if (e > 61) continue;  // the last entry is 61
        shown.push_back({columnX[column], 65 + 8 * row, e == 1 ? ".." : ManyEntry(e), e == c.selected});
      }
    SCOPED_TRACE("selected " + std::to_string(c.selected));
    ExpectShown(plane, shown);
  }
  EXPECT_EQ(EntryCount, 62);
}

TEST_F(Listing, EntriesThatWouldReachTheRightEdgeAreLeftOut) {
  MakeMany(40);
  fs::create_directory("MANY/SUB");
  CurrentDir = "C:\\MANY\\";
  GuardedPlane plane(Background);
  // With the right edge at 241 the third column (x 200) has room for 6
  // characters (200 + 36 < 241) but not for 7 (242).
  ListFolder("C:\\MANY\\*.DPC");
  DrawFileList(44, 55, 241, 144, 25, ListColour, plane.data());
  // Entries: ".", "..", "<SUB>", then F00.DPC as entry 3.
  std::vector<Shown> shown = {{44, 65, "..", false}, {44, 73, "<SUB>", false}};
  for (int e = 3; e <= 20; ++e) {
    char name[32];
    std::snprintf(name, sizeof name, "F%02d.DPC", e - 3);
    shown.push_back({e <= 10 ? 44 : 122, 65 + 8 * ((e - 1) % 10), name, false});
  }
  ExpectShown(plane, shown);
}

TEST_F(Listing, BlanksThePreviousEntriesAndStopsAtTheTableSize) {
  MakeArt();
  CurrentDir = "C:\\ART\\";
  GuardedPlane plane(Background);
  ListFolder("C:\\ART\\*.*");
  DrawFileList(44, 55, 277, 144, 1, ListColour, plane.data());
  ASSERT_EQ(EntryCount, 7);
  SetFileListName(8, "KEEP");
  ListFolder("C:\\ART\\*.PCX");
  DrawFileList(44, 55, 277, 144, 1, ListColour, plane.data());
  EXPECT_EQ(EntryCount, 5);
  EXPECT_EQ(FileListName(4), "C.PCX");
  for (int i = 5; i <= 7; ++i) EXPECT_EQ(FileListName(i), " ") << i;
  EXPECT_EQ(FileListName(8), "KEEP");

  // More than 1024 files: the first 1022 after "." and "..".
  fs::create_directory("BIG");
  for (int i = 0; i < 1100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "BIG/F%04d.DPC", i);
    WriteFileText(name, "");
  }
  CurrentDir = "C:\\BIG\\";
  GuardedPlane big(Background);
  ListFolder("C:\\BIG\\*.DPC");
  DrawFileList(44, 55, 277, 144, 1023, ListColour, big.data());
  EXPECT_EQ(DirCount, 2);
  EXPECT_EQ(EntryCount, 1024);
  EXPECT_EQ(FileListName(2), "F0000.DPC");
  EXPECT_EQ(FileListName(1023), "F1021.DPC");
  // Scrolled to entries 1011 on; past 1023 nothing is drawn.
  std::vector<Shown> shown;
  for (int e = 1011; e <= 1023; ++e) {
    char name[32];
    std::snprintf(name, sizeof name, "F%04d.DPC", e - 2);
    shown.push_back({e <= 1020 ? 44 : 122, 65 + 8 * ((e - 1) % 10), name, e == 1023});
  }
  ExpectShown(big, shown);

  // More than 1024 folders: the table holds folders only.
  fs::create_directory("DIRS");
  for (int i = 0; i < 1030; ++i) fs::create_directory("DIRS/D" + std::to_string(i));
  WriteFileText("DIRS/FILE.DPC", "");
  CurrentDir = "C:\\DIRS\\";
  ScanDirectory("C:\\DIRS\\*.*");
  EXPECT_EQ(DirCount, 1024);
  EXPECT_EQ(EntryCount, 1024);
}

TEST_F(Listing, BoxesTooSmallForARowDrawNothing) {
  MakeArt();
  CurrentDir = "C:\\ART\\";
  GuardedPlane plane(Background);
  ListFolder("C:\\ART\\*.*");
  DrawFileList(44, 55, 277, 60, 1, ListColour, plane.data());
  ExpectShown(plane, {});
  // A box off the plane's right edge draws nothing past it.
  ListFolder("C:\\ART\\*.*");
  DrawFileList(300, 180, 32000, 199, 1, ListColour, plane.data());
  EXPECT_TRUE(plane.GuardsIntact());
}

}  // namespace
