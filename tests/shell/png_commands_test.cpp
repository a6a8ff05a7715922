// PNG pictures in the file commands, and Print (F9), in whole scripted runs
// in a scratch folder that is drive C: and the working folder at once. The
// planned program loads indexed PNG pictures with their palette, saves them
// with the DAC's, and prints the picture as a PNG beside its file; the
// classic program knows no PNG: its type button has its old types, a PNG
// name is a PCX name, and F9 does nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/png_support.h"
#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Scratch {
  Scratch() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~Scratch() { unsetenv("PELMORA_DRIVE_C"); }
  TempDir dir;  // made first: the drive is the test's own folder
};

std::string Keys(const std::vector<std::string>& keys) {
  std::string out;
  for (const std::string& k : keys) out += "key " + k + "\nwait 50\n";
  return out;
}
// Empty the name field (it opens with "*.DPC" or "*.PAL") and type `name`.
std::string Typed(const std::string& name) {
  std::string out = Keys({"Backspace", "Backspace", "Backspace", "Backspace", "Backspace"});
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out;
}
const std::string Enter = "key Enter\nwait 50";

// Entry i of a 256-entry palette: (i, 255 - i, 4 i mod 256).
Bytes RampPalette(int entries) {
  Bytes p;
  for (int i = 0; i < entries; ++i)
    p.insert(p.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(4 * i)});
  return p;
}

// A palette file whose entry i is (i mod 64, 3 i mod 64, 63 - i mod 64).
Bytes PalFile() {
  Bytes p;
  for (int i = 0; i < 256; ++i)
    p.insert(p.end(), {static_cast<uint8_t>(i % 64), static_cast<uint8_t>(3 * i % 64), static_cast<uint8_t>(63 - i % 64)});
  return p;
}

// The DAC entry i of a dump, as three numbers.
std::vector<int> Entry(const Bytes& dac, int i) {
  if (dac.size() != 768) return {};
  return {dac[3 * i], dac[3 * i + 1], dac[3 * i + 2]};
}

struct Pixel {
  int x, y, colour;
};

// The load dialog, and PIC.PNG opened from it by its name (TypedAndOpened),
// in the program that runs when it is called. The passes before it dump the
// DAC (the interface palette, which the dialog shows too).
std::vector<std::string> LoadPic() {
  const std::vector<std::string> opened = TypedAndOpened(Typed("PIC.PNG"));
  return {"dump dac before.bin\nkey F2\nwait 300", opened[0],
          opened[1] + "\nwait 100\ndump dac after.bin\ndump screen box.bin", "key q"};
}

TEST(PlannedPngLoad, IndexedPicturesLoadWithTheirPaletteAndOthersAreRefused) {
  PlannedProgram planned;
  Bytes full;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) full.push_back(static_cast<uint8_t>(x + y));
  const Bytes eight = PngBytes(3, 2, 8, 3, {7, 100, 255, 0, 1, 254}, RampPalette(256));
  Bytes damaged = eight;
  damaged[damaged.size() - 20] ^= 0x55;  // inside the image data: its checksum no longer holds
  struct Case {
    const char* what;
    Bytes file;
    const char* box;  // nullptr: loaded, no box
    int width, height;
    std::vector<Pixel> pixels;
    std::vector<std::pair<int, std::vector<int>>> entries;  // DAC entries afterwards, 6 bits
  };
  const std::vector<std::pair<int, std::vector<int>>> ramp = {{0, {0, 63, 0}}, {1, {0, 63, 1}}, {100, {25, 38, 36}}};
  const Case cases[] = {
      {"8-bit indexed", eight, nullptr, 3, 2,
       {{0, 0, 7}, {1, 0, 100}, {2, 0, 255}, {0, 1, 0}, {1, 1, 1}, {2, 1, 254}, {3, 0, 0}, {0, 2, 0}},
       {{0, {0, 63, 0}}, {100, {25, 38, 36}}, {255, {63, 0, 63}}}},
      {"4-bit indexed", PngBytes(3, 2, 4, 3, {1, 15, 7, 0, 8, 3}, RampPalette(16)), nullptr, 3, 2,
       {{0, 0, 1}, {1, 0, 15}, {2, 0, 7}, {0, 1, 0}, {1, 1, 8}, {2, 1, 3}},
       // Past the file's palette the interface palette's, which the dialog's fade left.
       {{15, {3, 60, 15}}, {16, {6, 3, 0}}, {255, {3, 3, 5}}}},
      {"2-bit indexed", PngBytes(5, 1, 2, 3, {0, 1, 2, 3, 1}, RampPalette(4)), nullptr, 5, 1,
       {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}, {4, 0, 1}, {5, 0, 0}}, {{3, {0, 63, 3}}, {4, {40, 0, 0}}}},
      {"1-bit indexed, nine wide", PngBytes(9, 1, 1, 3, {1, 0, 1, 1, 0, 0, 0, 1, 1}, RampPalette(2)), nullptr, 9, 1,
       {{0, 0, 1}, {1, 0, 0}, {2, 0, 1}, {3, 0, 1}, {6, 0, 0}, {7, 0, 1}, {8, 0, 1}, {9, 0, 0}},
       {{1, {0, 63, 1}}, {2, {0, 40, 0}}}},
      {"320 by 200", PngBytes(320, 200, 8, 3, full, RampPalette(256)), nullptr, 320, 200,
       {{0, 0, 0}, {100, 50, 150}, {319, 0, 63}, {0, 199, 199}, {319, 199, 6}}, ramp},
      {"true colour", PngBytes(2, 2, 8, 2, {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9}),
       "Can't load PIC.PNG / Not an indexed PNG.", 0, 0, {}, {}},
      {"grey", PngBytes(2, 2, 8, 0, {0, 80, 160, 255}), "Can't load PIC.PNG / Not an indexed PNG.", 0, 0, {}, {}},
      {"321 by 1", PngBytes(321, 1, 8, 3, Bytes(321, 1), RampPalette(2)), "Can't load PIC.PNG / Larger than 320x200.", 0, 0, {}, {}},
      {"1 by 201", PngBytes(1, 201, 8, 3, Bytes(201, 1), RampPalette(2)), "Can't load PIC.PNG / Larger than 320x200.", 0, 0, {}, {}},
      {"damaged", damaged, "Can't load PIC.PNG / Damaged PNG file.", 0, 0, {}, {}},
      {"cut short", Bytes(eight.begin(), eight.begin() + static_cast<long>(eight.size() / 2)),
       "Can't load PIC.PNG / File is cut short.", 0, 0, {}, {}},
      {"not a PNG", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "Can't load PIC.PNG / Not a PNG file.", 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    Scratch s;
    ASSERT_FALSE(c.file.empty()) << c.what;
    WriteFileBytes("PIC.PNG", c.file);
    const PassRun run = RunPasses(LoadPic());
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const Bytes box = ReadFileBytes("box.bin"), before = ReadFileBytes("before.bin"), after = ReadFileBytes("after.bin");
    if (c.box) {
      EXPECT_EQ(BoxText(box), c.box) << c.what;
      EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
      EXPECT_EQ(run.state.at("PicWidth"), "31") << c.what;
      EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC") << c.what;
      EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC") << c.what;
      EXPECT_EQ(after, before) << c.what << ": the palette changed";
      continue;
    }
    EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
    EXPECT_EQ(run.state.at("PicWidth"), std::to_string(c.width)) << c.what;
    EXPECT_EQ(run.state.at("PicHeight"), std::to_string(c.height)) << c.what;
    EXPECT_EQ(run.state.at("PicFileName"), "C:\\PIC.PNG") << c.what;
    EXPECT_EQ(run.state.at("Window1.Title"), "PIC.PNG") << c.what;
    for (const Pixel& p : c.pixels)
      EXPECT_EQ(At(run.picture, p.x, p.y), p.colour) << c.what << " at (" << p.x << ", " << p.y << ")";
    for (const auto& [index, rgb] : c.entries) EXPECT_EQ(Entry(after, index), rgb) << c.what << " entry " << index;
  }
}

// Saved as PNG under a typed name: the DAC's palette widened to 8 bits, the
// picture's own pixels; loaded back, both as they were.
TEST(PlannedPngSave, ATypedPngNameWritesAnIndexedPngThatLoadsBack) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("A.DPC", DpcBytes(2, 1, {5, 6, 7, 200, 201, 255}));
  WriteFileBytes("MY.PAL", PalFile());
  const PassRun run = RunPasses({"key [", Typed("MY.PAL") + Enter, "key F3", Typed("OUT.PNG") + Enter, "wait 200"},
                                {"A.DPC"});
  EXPECT_EQ(run.state.at("PicFileName"), "C:\\OUT.PNG");
  EXPECT_EQ(run.state.at("Window1.Title"), "OUT.PNG");
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
  const DecodedPng png = DecodePngFile("OUT.PNG");
  ASSERT_TRUE(png.ok);
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.colourType, 3);
  EXPECT_EQ(png.depth, 8);
  EXPECT_EQ(png.pixels, (Bytes{5, 6, 7, 200, 201, 255}));
  ASSERT_EQ(png.palette.size(), 768u);
  // Entry 5 is (5, 15, 58), entry 200 (8, 24, 55), entry 255 (63, 61, 0),
  // entry 0 (0, 0, 63): v becomes 4 v + v / 16.
  EXPECT_EQ(Bytes(png.palette.begin() + 15, png.palette.begin() + 18), (Bytes{20, 60, 235}));
  EXPECT_EQ(Bytes(png.palette.begin() + 600, png.palette.begin() + 603), (Bytes{32, 97, 223}));
  EXPECT_EQ(Bytes(png.palette.begin() + 765, png.palette.begin() + 768), (Bytes{255, 247, 0}));
  EXPECT_EQ(Bytes(png.palette.begin(), png.palette.begin() + 3), (Bytes{0, 0, 255}));

  // Read back from the command line: the same pixels and palette.
  const PassRun back = RunPasses({"dump dac dac.bin"}, {"OUT.PNG"});
  EXPECT_EQ(back.state.at("PicWidth"), "3");
  EXPECT_EQ(back.state.at("PicHeight"), "2");
  EXPECT_EQ(At(back.picture, 0, 0), 5);
  EXPECT_EQ(At(back.picture, 2, 0), 7);
  EXPECT_EQ(At(back.picture, 0, 1), 200);
  EXPECT_EQ(At(back.picture, 2, 1), 255);
  EXPECT_EQ(At(back.picture, 3, 0), 0);
  const Bytes dac = ReadFileBytes("dac.bin");
  EXPECT_EQ(Entry(dac, 5), (std::vector<int>{5, 15, 58}));
  EXPECT_EQ(Entry(dac, 200), (std::vector<int>{8, 24, 55}));
  EXPECT_EQ(Entry(dac, 255), (std::vector<int>{63, 61, 0}));
}

// A PNG picture whose transparency chunk makes one entry wholly
// transparent and leaves the others opaque names that entry the transparent
// colour, from the command line or the load dialog; any other leaves the
// settings' (9). The settings file is not written.
TEST(PlannedPngTransparency, ALoadWithOneTransparentEntryNamesIt) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    Bytes alphas;
    const char* transparent;
  };
  const Case cases[] = {
      {"entry 2 transparent, the rest opaque", {255, 255, 0}, "2"},
      {"entry 0, a chunk of one", {0}, "0"},
      {"entry 3, the last", {255, 255, 255, 0}, "3"},
      {"no chunk", {}, "9"},
      {"two entries transparent", {0, 255, 0}, "9"},
      {"one partly transparent", {255, 128}, "9"},
      {"one transparent, one partly", {0, 128}, "9"},
      {"none transparent", {255, 255, 255, 255}, "9"},
  };
  for (const Case& c : cases) {
    for (const bool dialog : {false, true}) {
      Scratch s;
      WriteFileText("S.CFG", "transparent = 9\n");
      WriteFileBytes("PIC.PNG", PngBytes(3, 1, 8, 3, {1, 2, 3}, RampPalette(4), c.alphas));
      const PassRun run = dialog ? RunPasses(LoadPic(), {"--settings", "S.CFG"})
                                 : RunPasses({}, {"--settings", "S.CFG", "PIC.PNG"});
      ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
      EXPECT_EQ(run.state.at("PicFileName"), dialog ? "C:\\PIC.PNG" : "PIC.PNG") << c.what;
      EXPECT_EQ(At(run.picture, 2, 0), 3) << c.what;
      EXPECT_EQ(run.state.at("Transparent"), c.transparent) << c.what << (dialog ? ", the dialog" : "");
      EXPECT_EQ(ReadFileText("S.CFG"), "transparent = 9\n") << c.what;
    }
  }
}

// A PNG printed (F9) or saved (F3) with a transparent colour named has a
// transparency chunk right after its palette (which ends at byte 813): that
// entry's alpha 0 and those before it 255; and loaded back it names that
// entry. Without one the image data follows the palette, as before.
TEST(PlannedPngTransparency, ASaveMarksTheTransparentColour) {
  PlannedProgram planned;
  // Length 4, "tRNS", 255 255 255 0, its checksum.
  const Bytes chunk = {0, 0, 0, 4, 't', 'R', 'N', 'S', 255, 255, 255, 0, 0x40, 0x2A, 0xA9, 0xF4};
  struct Case {
    const char* what;
    const char* settings;
    Bytes after;  // the bytes from 813, up to the image data's type
    Bytes alphas;
  };
  const Bytes idat = {'I', 'D', 'A', 'T'};
  const Case cases[] = {
      {"entry 3", "transparent = 3\n", chunk, {255, 255, 255, 0}},
      {"none", "transparent = none\n", {}, {}},
  };
  for (const Case& c : cases) {
    Scratch s;
    WriteFileText("S.CFG", c.settings);
    WriteFileBytes("A.DPC", DpcBytes(2, 1, {5, 6, 7, 200, 201, 3}));
    const PassRun run =
        RunPasses({"key F9", "key q", "key F3", Typed("OUT.PNG") + Enter, "wait 200"}, {"--settings", "S.CFG", "A.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    for (const char* name : {"A.PNG", "OUT.PNG"}) {
      const Bytes file = ReadFileBytes(name);
      ASSERT_GT(file.size(), 813 + c.after.size() + 8) << c.what << " " << name;
      EXPECT_EQ(Bytes(file.begin() + 813, file.begin() + 813 + static_cast<long>(c.after.size())), c.after)
          << c.what << " " << name;
      const long idatType = 813 + static_cast<long>(c.after.size()) + 4;
      EXPECT_EQ(Bytes(file.begin() + idatType, file.begin() + idatType + 4), idat) << c.what << " " << name;
      const DecodedPng png = DecodePngFile(name);
      ASSERT_TRUE(png.ok) << c.what;
      EXPECT_EQ(png.pixels, (Bytes{5, 6, 7, 200, 201, 3})) << c.what;
      EXPECT_EQ(png.alphas, c.alphas) << c.what;
    }
    const PassRun back = RunPasses({}, {"OUT.PNG"});
    EXPECT_EQ(back.state.at("Transparent"), c.alphas.empty() ? "" : "3") << c.what;
  }
}

// The load dialog is shown in the interface's palette; left with Esc while
// a PNG picture is open, the picture's palette comes back as it was.
TEST(PlannedPngLoad, LeavingTheLoadDialogGivesAPngPictureItsPaletteBack) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("PIC.PNG", PngBytes(3, 2, 8, 3, {7, 100, 255, 0, 1, 254}, RampPalette(256)));
  const PassRun run = RunPasses({"dump dac before.bin\nkey F2\nwait 300\ndump dac dialog.bin", "key Esc\nwait 100\ndump dac after.bin"},
                                {"PIC.PNG"});
  const Bytes before = ReadFileBytes("before.bin");
  EXPECT_EQ(Entry(before, 100), (std::vector<int>{25, 38, 36}));
  EXPECT_NE(ReadFileBytes("dialog.bin"), before);
  EXPECT_EQ(ReadFileBytes("after.bin"), before);
  EXPECT_EQ(run.state.at("PicFileName"), "PIC.PNG");
  EXPECT_EQ(At(run.picture, 1, 0), 100);
}

// The type button of the picture dialogs: the planned program steps to PNG
// after PCX (load) and after KRX (save); the classic program has its own
// three types in the load dialog and two in the save dialog.
TEST(PngDialog, TheTypeButtonStepsToPngInThePlannedProgramOnly) {
  const std::string press = "move 167 154\ndown left\nwait 50";
  struct Case {
    const char* what;
    bool classic;
    const char* key;
    std::vector<std::pair<std::string, std::string>> steps;  // label and mask after each press
  };
  const Case cases[] = {
      {"planned load", false, "F2\nwait 300",
       {{"All Files", "*.*"}, {"KRX Pelmora File", "*.KRX"}, {"PCX ZSoft Paintbrush", "*.PCX"},
        {"PNG Indexed Picture", "*.PNG"}, {"DPC PLM Data Picture", "*.DPC"}}},
      {"planned save", false, "F3",
       {{"KRX Pelmora File", "*.KRX"}, {"PNG Indexed Picture", "*.PNG"}, {"DPC PLM Data Picture", "*.DPC"}}},
      {"classic load", true, "F2\nwait 300",
       {{"All Files", "*.*"}, {"KRX Pelmora File", "*.KRX"}, {"PCX ZSoft Paintbrush", "*.PCX"},
        {"DPC PLM Data Picture", "*.DPC"}}},
      {"classic save", true, "F3", {{"KRX Pelmora File", "*.KRX"}, {"DPC PLM Data Picture", "*.DPC"}}},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    std::vector<std::string> passes = {std::string("key ") + c.key};
    for (size_t i = 0; i < c.steps.size(); ++i)
      passes.insert(passes.end(), {press, "up left\nstate step" + std::to_string(i) + ".txt"});
    passes.push_back("key Esc\nwait 100");
    RunPasses(passes);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const auto state = ReadState("step" + std::to_string(i) + ".txt");
      EXPECT_EQ(state.at("TypeLabel"), c.steps[i].first) << c.what << " step " << i;
      EXPECT_EQ(state.at("DialogFileName"), c.steps[i].second) << c.what << " step " << i;
    }
  }
}

// The classic program tells a picture by the first letter of its
// extension: a PNG file's name is a PCX name, and the PCX reader refuses it.
TEST(ClassicPngDialog, TheClassicProgramReadsAPngNameAsPcx) {
  ClassicProgram classic;
  Scratch s;
  WriteFileBytes("PIC.PNG", PngBytes(3, 2, 8, 3, {7, 100, 255, 0, 1, 254}, RampPalette(256)));
  const PassRun run = RunPasses(LoadPic());
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Can't load PIC.PNG / Not a 256 color PCX.");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
}

// Print: the picture as an indexed PNG with the DAC's palette, beside its
// file under its base name, and a box that says where.
TEST(Print, F9WritesThePictureBesideItsFileAndSaysWhere) {
  const Bytes a = DpcBytes(2, 1, {5, 6, 7, 200, 201, 255});
  const Bytes old = {'o', 'l', 'd'};
  const std::string look = "dump screen box.bin";
  const std::vector<std::string> fileMenuPrint = {"move 20 18\ndown left", "up left", "move 40 72\ndown left",
                                                  "up left\nwait 50"};
  struct Case {
    const char* what;
    bool classic;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, Bytes>> files;
    std::vector<std::string> passes;
    const char* box;      // on the screen after the passes; nullptr: none
    const char* printed;  // the file that holds the print afterwards; nullptr: none was written
    std::vector<uint8_t> pixels;
  };
  auto with = [](std::vector<std::string> passes, const std::vector<std::string>& more) {
    passes.insert(passes.end(), more.begin(), more.end());
    return passes;
  };
  const Bytes inverted = {250, 249, 248, 55, 54, 0};
  const Case cases[] = {
      {"a DPC picture", false, {"A.DPC"}, {{"A.DPC", a}}, {"key F9", look}, "Printed to / C:\\A.PNG", "A.PNG",
       {5, 6, 7, 200, 201, 255}},
      {"File's Print entry", false, {"A.DPC"}, {{"A.DPC", a}}, with(fileMenuPrint, {look}), "Printed to / C:\\A.PNG",
       "A.PNG", {5, 6, 7, 200, 201, 255}},
      {"over a file of its own, answered n", false, {"A.DPC"}, {{"A.DPC", a}, {"A.PNG", old}}, {"key F9", look, "key n"},
       "Replace A.PNG?", nullptr, {}},
      {"over a file of its own, answered y", false, {"A.DPC"}, {{"A.DPC", a}, {"A.PNG", old}},
       {"key F9", look, "key y"}, "Replace A.PNG?", "A.PNG", {5, 6, 7, 200, 201, 255}},
      {"again over this run's print: no question", false, {"A.DPC"}, {{"A.DPC", a}},
       {"key F9", "key q", "key i", "key F9", look}, "Printed to / C:\\A.PNG", "A.PNG", inverted},
      {"in a folder", false, {"ART\\CAT.KRX"}, {{"ART/CAT.KRX", {3, 0, 2, 5, 6, 7, 200, 201, 255}}}, {"key F9", look},
       "Printed to / C:\\ART\\CAT.PNG", "ART/CAT.PNG", {5, 6, 7, 200, 201, 255}},
      {"a whole name too long for one line", false, {"LONGFOLD\\DEEPER12\\PICTURE1.DPC"},
       {{"LONGFOLD/DEEPER12/PICTURE1.DPC", a}}, {"key F9", look}, "C:\\LONGFOLD\\DEEPER12\\ / PICTURE1.PNG",
       "LONGFOLD/DEEPER12/PICTURE1.PNG", {5, 6, 7, 200, 201, 255}},
      {"a long host name: the folder and the name each shortened in the middle", false,
       {"averyverylongfoldername/averyverylongpicturename.dpc"},
       {{"averyverylongfoldername/averyverylongpicturename.dpc", a}}, {"key F9", look},
       "C:\\averyve...oldername/ / averyver...turename.PNG",
       "averyverylongfoldername/averyverylongpicturename.PNG", {5, 6, 7, 200, 201, 255}},
      {"over a file of its own with a long name", false, {"averyverylongpicturename.dpc"},
       {{"averyverylongpicturename.dpc", a}, {"averyverylongpicturename.PNG", old}}, {"key F9", look, "key n"},
       "Replace aver...ame.PNG?", nullptr, {}},
      {"no name of its own yet", false, {}, {}, {"key F9", look}, "Save the picture first: / it has no name yet.",
       nullptr, {}},
      {"classic: F9 does nothing", true, {"A.DPC"}, {{"A.DPC", a}}, {"key F9", look}, nullptr, nullptr, {}},
      {"classic: File's Print entry does nothing", true, {"A.DPC"}, {{"A.DPC", a}}, with(fileMenuPrint, {look}),
       nullptr, nullptr, {}},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    Scratch s;
    for (const auto& [name, bytes] : c.files) {
      fs::create_directories(fs::path(name).parent_path().empty() ? "." : fs::path(name).parent_path());
      WriteFileBytes(name, bytes);
    }
    std::vector<std::string> passes = with({"dump dac dac.bin"}, c.passes);
    passes.push_back("key q\nwait 100");
    const PassRun run = RunPasses(passes, c.args);
    EXPECT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const Bytes box = ReadFileBytes("box.bin");
    if (c.box)
      EXPECT_EQ(BoxText(box), c.box) << c.what;
    else
      EXPECT_FALSE(ShowsYesNoBox(box)) << c.what << ": " << BoxText(box);
    // The picture keeps its name.
    EXPECT_EQ(run.state.at("PicFileName"), c.args.empty() ? "NONAME.DPC" : c.args[0]) << c.what;
    for (const auto& [name, bytes] : c.files)
      if (!c.printed || name != c.printed) {
        EXPECT_EQ(ReadFileBytes(name), bytes) << c.what << ": " << name;
      }
    std::size_t pngs = 0;
    for (const auto& entry : fs::recursive_directory_iterator("."))
      if (entry.path().extension() == ".PNG") ++pngs;
    EXPECT_EQ(pngs, c.printed || c.files.size() > 1 ? 1u : 0u) << c.what;
    if (!c.printed) continue;
    const DecodedPng png = DecodePngFile(c.printed);
    ASSERT_TRUE(png.ok) << c.what;
    EXPECT_EQ(png.width, 3u) << c.what;
    EXPECT_EQ(png.height, 2u) << c.what;
    EXPECT_EQ(png.colourType, 3) << c.what;
    EXPECT_EQ(png.pixels, c.pixels) << c.what;
    // The DAC's palette, each component v as 4 v + v / 16.
    const Bytes dac = ReadFileBytes("dac.bin");
    ASSERT_EQ(dac.size(), 768u);
    ASSERT_EQ(png.palette.size(), 768u) << c.what;
    for (int i : {0, 7, 200, 255})
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(png.palette[3 * i + k], (dac[3 * i + k] << 2) | (dac[3 * i + k] >> 4)) << c.what << " entry " << i;
  }
}

// "Can't print " leaves 11 characters of the line: a 12-character short
// name such as MYLONG~1.PNG is shortened in its middle rather than pushed
// past the box's frame. The print's name is taken by a folder, so that the
// print fails once it is allowed to replace it.
TEST(Print, ACantPrintBoxShortensAFullLengthNameInItsMiddle) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("MYLONG~1.DPC", DpcBytes(2, 1, {5, 6, 7, 200, 201, 255}));
  fs::create_directory("MYLONG~1.PNG");
  RunPasses({"key F9", "dump screen question.bin", "key y", "dump screen box.bin", "key q"}, {"MYLONG~1.DPC"});
  EXPECT_EQ(BoxText(ReadFileBytes("question.bin")), "Replace MYLONG~1.PNG?");
  const std::vector<uint8_t> box = ReadFileBytes("box.bin");
  EXPECT_EQ(BoxText(box), "Can't print MY...~1.PNG / Access denied.");
  // Nothing of the line on the frame's left edge (column 89) or left of it.
  for (int y = 85; y <= 115; ++y) EXPECT_EQ(box.at(y * 320 + 89), 146) << y;
  EXPECT_TRUE(fs::is_directory("MYLONG~1.PNG"));
}

}  // namespace
