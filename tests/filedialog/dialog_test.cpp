// The file dialog in whole scripted runs, with drive C: a scratch folder:
// what Enter does with a name typed into the name field, and the palettes
// that ship with the program, reached as drive P: from the palette dialogs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

struct DriveC {
  DriveC() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

struct Scratch {
  TempDir dir;
  DriveC drive;
};

// Empty the name field (it opens with the mask: five Backspaces rub out
// "*.DPC" or "*.PAL" a character at a time, or the first clears it where
// typing replaces the mask) and type `text`, each key in its own pass.
std::string Typed(const std::string& text) {
  std::string out;
  for (int i = 0; i < 5; ++i) out += "key Backspace\nwait 50\n";
  for (char c : text) out += std::string("key ") + c + "\nwait 50\n";
  return out;
}
const std::string Enter = "key Enter\nwait 50";

// The text of `cells` character cells drawn from (x, y) of a dumped plane in
// `colour`, read back with the glyphs of the program's font: a blank cell
// reads as " ", a cell no glyph explains as "?".
std::string TextAt(const std::vector<uint8_t>& plane, int x, int y, uint8_t colour, int cells) {
  const std::vector<uint8_t> font = ReadFileBytes(DataDir() + "/PELM.PMF");
  if (font.size() < 2 || plane.size() != 64000) return "?";
  const int w = font[0], h = font[1];
  std::string text;
  for (int k = 0; k < cells; ++k) {
    char found = '?';
    for (int code = 32; code <= 126 && found == '?'; ++code) {
      bool same = true;
      for (int c = 0; c < w && same; ++c)
        for (int r = 0; r < h && same; ++r) {
          const bool ink = plane[static_cast<size_t>((y + r) * 320 + x + k * w + c)] == colour;
          same = ink == (font[static_cast<size_t>(2 + (code - 32) * w * h + c * h + r)] == 1);
        }
      if (same) found = static_cast<char>(code);
    }
    text += found;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The names the dialog's list shows in its first column, from the top: rows
// 8 pixels apart from y 65 at x 44, in colour 150, the highlighted one in
// colour 0 on its bar (the black cells past the bar read as "?"); up to the
// first empty row.
std::vector<std::string> ListedNames(const std::vector<uint8_t>& buffer) {
  std::vector<std::string> names;
  for (int row = 0; row < 10; ++row) {
    std::string name = TextAt(buffer, 44, 65 + 8 * row, 150, 12);
    if (name.find('?') != std::string::npos) {
      name = TextAt(buffer, 44, 65 + 8 * row, 0, 12);
      while (!name.empty() && name.back() == '?') name.pop_back();
    }
    if (name.empty()) break;
    names.push_back(name);
  }
  return names;
}

// A DPC picture of one row of pixels.
std::vector<uint8_t> Row(const std::vector<uint16_t>& pixels) {
  return DpcBytes(static_cast<int16_t>(pixels.size() - 1), 0, pixels);
}

// ---------------------------------------------------------------- a typed name

// Enter on a typed name in the planned program acts on what the name is: a
// file's name opens it (in the list's spelling), a folder's enters it, a
// text with "*" or "?" filters the list, "." stays, a name of nothing is
// handed to the load, which says so; an emptied field confirms the
// highlighted entry. The classic program takes every typed text as a mask
// (and "?" cannot be typed there).
TEST(TypedNames, EnterActsOnWhatTheNameIs) {
  struct Case {
    const char* what;
    bool classic;
    const char* typed;
    // Once the Enter has been taken: the dialog's folder and mask, and the
    // picture's file (a load has happened when it is not NONAME.DPC).
    const char* dir;
    const char* mask;
    const char* loaded;
    const char* box;    // the box on the screen then, or nullptr
    const char* close;  // what ends the dialog or the box
    // At the end: window 1's title and the picture's first pixel.
    const char* title;
    int pixel;
  };
  const Case cases[] = {
      {"a file's name opens it", false, "SUN.DPC", "C:\\", "*.DPC", "C:\\SUN.DPC", nullptr, "", "SUN.DPC", 9},
      {"a file's name in small letters opens it as the list names it", false, "sun.dpc", "C:\\", "*.DPC",
       "C:\\SUN.DPC", nullptr, "", "SUN.DPC", 9},
      {"a folder's name enters it", false, "art", "C:\\ART\\", "*.DPC", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC",
       31},
      {"a text with * filters", false, "S*.DPC", "C:\\", "S*.DPC", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC", 31},
      {"a text with ? filters", false, "?UN.DPC", "C:\\", "?UN.DPC", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC",
       31},
      {"\".\" stays", false, ".", "C:\\", "*.DPC", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC", 31},
      {"a name of no file is refused by the load", false, "NOPE.DPC", "C:\\", "*.DPC", "NONAME.DPC",
       "Can't load NOPE.DPC / File not found.", "key x", "NONAME.DPC", 31},
      {"a file of no picture type is refused by the load", false, "NOTE.TXT", "C:\\", "*.DPC", "NONAME.DPC",
       "Can't load NOTE.TXT / Not DPC/PCX/KRX/PNG.", "key x", "NONAME.DPC", 31},
      // The root lists <ART>, MOON.DPC and SUN.DPC; entry 1 is highlighted.
      {"the field emptied confirms the highlighted entry", false, "", "C:\\", "*.DPC", "C:\\MOON.DPC", nullptr, "",
       "MOON.DPC", 5},
      {"classic: a file's name is a mask", true, "SUN.DPC", "C:\\", "SUN.DPC", "NONAME.DPC", nullptr, "key Esc",
       "NONAME.DPC", 31},
      {"classic: a folder's name is a mask", true, "art", "C:\\", "art", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC",
       31},
      {"classic: a name of no file is a mask", true, "NOPE.DPC", "C:\\", "NOPE.DPC", "NONAME.DPC", nullptr, "key Esc",
       "NONAME.DPC", 31},
      {"classic: \"?\" is not typed", true, "?UN.DPC", "C:\\", "UN.DPC", "NONAME.DPC", nullptr, "key Esc", "NONAME.DPC",
       31},
      {"classic: the field emptied is an empty mask", true, "", "C:\\", "", "NONAME.DPC", nullptr, "key Esc",
       "NONAME.DPC", 31},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    fs::create_directory("ART");
    WriteFileBytes("ART/IN.DPC", Row({33}));
    WriteFileBytes("SUN.DPC", Row({9}));
    WriteFileBytes("MOON.DPC", Row({5}));
    WriteFileText("NOTE.TXT", "not a picture");
    const PassRun run = RunPasses({"key F2\nwait 300", Typed(c.typed) + Enter + "\nwait 200\nstate in.txt\ndump screen box.bin",
                                   std::string(c.close) + "\nwait 100"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const auto in = ReadState("in.txt");
    EXPECT_EQ(in.at("CurrentDir"), c.dir) << c.what;
    EXPECT_EQ(in.at("FileMask"), c.mask) << c.what;
    EXPECT_EQ(in.at("PicFileName"), c.loaded) << c.what;
    const std::vector<uint8_t> box = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(box), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
    EXPECT_EQ(run.state.at("Window1.Title"), c.title) << c.what;
    EXPECT_EQ(At(run.picture, 0, 0), c.pixel) << c.what;
  }
}

// A folder's name typed in a folder below the root, then a file's name typed
// there: the second Enter opens the file of that folder.
TEST(TypedNames, AFolderThenAFileByTheirNames) {
  PlannedProgram planned;
  Scratch s;
  fs::create_directories("ART/OLD");
  WriteFileBytes("ART/OLD/CAT.DPC", Row({44, 45}));
  const PassRun run = RunPasses({"key F2\nwait 300", Typed("ART") + Enter, Typed("OLD") + Enter + "\nwait 200\nstate in.txt",
                                 Typed("CAT.DPC") + Enter, "wait 200"});
  EXPECT_EQ(ReadState("in.txt").at("CurrentDir"), "C:\\ART\\OLD\\");
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\ART\\OLD\\CAT.DPC");
  EXPECT_EQ(run.state.at("Window1.Title"), "CAT.DPC");
  EXPECT_EQ(At(run.picture, 1, 0), 45);
}

// ---------------------------------------------------------------- the palettes that ship with the program

// The palette dialog lists the way to the shipped palettes, "<P:>", after
// ".."; P: typed (or that entry) lists them, and on P: the first entry is
// the way back, "<C:>", to the folder the dialog came from. The picture
// dialogs list no "<P:>", but on P: they show the way back too.
TEST(ShippedPalettes, ThePaletteDialogReachesThemOnDriveP) {
  PlannedProgram planned;
  Scratch s;
  fs::create_directory("WORK");
  WriteFileBytes("WORK/MY.PAL", std::vector<uint8_t>(768, 1));
  const PassRun run = RunPasses({"key [", Typed("WORK") + Enter + "\nwait 200\ndump buffer work.bin",
                                 Typed("P:") + Enter + "\nwait 200\ndump buffer drive.bin\nstate drive.txt",
                                 "key Up\nwait 50\n" + Enter + "\nwait 200\nstate back.txt",
                                 "key Down\nwait 50\n" + Enter + "\nwait 200\nstate entry.txt", "key Esc\nwait 100",
                                 "key F2\nwait 300\ndump buffer load.bin", Enter + "\nwait 200\nstate loadback.txt",
                                 "key Esc\nwait 100"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ListedNames(ReadFileBytes("work.bin")), (std::vector<std::string>{"..", "<P:>", "MY.PAL"}));
  EXPECT_EQ(ListedNames(ReadFileBytes("drive.bin")),
            (std::vector<std::string>{"<C:>", "CGA.PAL", "CUBE666.PAL", "EGA16.PAL", "GREY16.PAL", "GREY64.PAL",
                                      "PELM2.PAL", "VGA.PAL"}));
  EXPECT_EQ(ReadState("drive.txt").at("CurrentDir"), "P:\\");
  EXPECT_EQ(ReadState("drive.txt").at("EntryCount"), "8");
  // Up to "<C:>" and Enter: back in C:\WORK\, where Down and Enter on
  // "<P:>" go to P: again; Esc leaves the dialog there.
  EXPECT_EQ(ReadState("back.txt").at("CurrentDir"), "C:\\WORK\\");
  EXPECT_EQ(ReadState("entry.txt").at("CurrentDir"), "P:\\");
  // F2 opens on P:, which holds no pictures: its list is the way back, the
  // one entry Enter confirms.
  EXPECT_EQ(ListedNames(ReadFileBytes("load.bin")), std::vector<std::string>{"<C:>"});
  EXPECT_EQ(ReadState("loadback.txt").at("CurrentDir"), "C:\\WORK\\");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
}

// The picture dialogs off P: list no "<P:>", nor does the classic
// program's palette dialog, where "P:" is no drive: the name is loaded and
// refused.
TEST(ShippedPalettes, NoWayToThemFromThePictureDialogsNorInTheClassicProgram) {
  struct Case {
    const char* what;
    bool classic;
    const char* key;
    std::vector<std::string> listed;
    const char* dir;  // after P: is typed
  };
  const Case cases[] = {
      {"F2", false, "key F2\nwait 300", {"..", "A.DPC"}, "P:\\"},
      {"F3", false, "key F3", {"..", "A.DPC"}, "P:\\"},
      {"classic [", true, "key [", {"..", "MY.PAL"}, "C:\\WORK\\"},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    fs::create_directory("WORK");
    WriteFileBytes("WORK/MY.PAL", std::vector<uint8_t>(768, 1));
    WriteFileBytes("WORK/A.DPC", Row({1}));
    RunPasses({c.key, Typed("<WORK>") + Enter + "\nwait 200\ndump buffer list.bin",
               Typed("P:") + Enter + "\nwait 200\nstate typed.txt", "key x\nwait 50\nkey Esc\nwait 100"});
    EXPECT_EQ(ListedNames(ReadFileBytes("list.bin")), c.listed) << c.what;
    EXPECT_EQ(ReadState("typed.txt").at("CurrentDir"), c.dir) << c.what;
  }
}

// ColorMatch (J) with EGA16.PAL from P:: the DAC holds EGA16.PAL and each
// pixel takes the EGA colour nearest to its interface colour: 20 (33, 18,
// 0) brown 6 (42, 21, 0); 40 (48, 7, 8) red 4 (42, 0, 0); 70 (39, 7, 48)
// magenta 5 (42, 0, 42); 150 (63, 63, 63) white 15; 230 (0, 57, 63) light
// cyan 11 (21, 63, 63); 9 (20, 20, 63) light blue 9 (21, 21, 63); 0 black 0.
TEST(ShippedPalettes, ColorMatchWithOneOfThemRemapsThePicture) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("PIC.DPC", Row({20, 40, 70, 150, 230, 9, 0}));
  const PassRun run = RunPasses({"key F2\nwait 300", Typed("PIC.DPC") + Enter + "\nwait 200", "key j",
                                 Typed("P:") + Enter + "\nwait 200", Typed("EGA16.PAL") + Enter + "\nwait 200",
                                 "dump dac after.dac"},
                                {});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::vector<int> expected = {6, 4, 5, 15, 11, 9, 0};
  for (size_t x = 0; x < expected.size(); ++x) EXPECT_EQ(At(run.picture, static_cast<int>(x), 0), expected[x]) << x;
  EXPECT_EQ(ReadFileBytes("after.dac"), ReadFileBytes(DataDir() + "/PALETTES/EGA16.PAL"));
}

// P: cannot be written: a palette saved there is refused with a box, and
// nothing is made in the folder of palettes.
TEST(ShippedPalettes, APaletteSavedOnPIsRefused) {
  PlannedProgram planned;
  Scratch s;
  const PassRun run = RunPasses({"key ]", Typed("P:") + Enter + "\nwait 200",
                                 Typed("MINE.PAL") + Enter + "\nwait 200\ndump screen box.bin", "key x\nwait 100"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Can't save MINE.PAL / Access denied.");
  EXPECT_FALSE(FileExists(DataDir() + "/PALETTES/MINE.PAL"));
  for (const auto& entry : fs::directory_iterator(DataDir() + "/PALETTES"))
    EXPECT_EQ(entry.path().extension(), ".PAL") << entry.path();
}

}  // namespace
