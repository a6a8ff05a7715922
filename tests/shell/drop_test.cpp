// Files dropped on the window, in whole scripted runs (the script's `drop`
// is the window's drop of a file): a picture opens as F2 opens it, a palette
// file loads as "[" loads it, anything else is refused with a box. The
// classic program takes no drops.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

struct Scratch {
  Scratch() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~Scratch() { unsetenv("PELMORA_DRIVE_C"); }
  TempDir dir;
};

// A palette file whose entry i is (i mod 64, 63 - i mod 64, 7).
std::vector<uint8_t> TestPalette() {
  std::vector<uint8_t> pal;
  for (int i = 0; i < 256; ++i) {
    pal.push_back(static_cast<uint8_t>(i % 64));
    pal.push_back(static_cast<uint8_t>(63 - i % 64));
    pal.push_back(7);
  }
  return pal;
}

std::vector<uint8_t> InterfacePalette() { return ReadFileBytes(DataDir() + "/PELM2.PAL"); }

// The DAC entry `index` of a `dump dac` file.
std::vector<uint8_t> DacEntry(const std::vector<uint8_t>& dac, int index) {
  return {dac.at(static_cast<size_t>(3 * index)), dac.at(static_cast<size_t>(3 * index + 1)),
          dac.at(static_cast<size_t>(3 * index + 2))};
}

void WriteTestFiles() {
  fs::create_directory("My Pics");
  // 3 by 2: 1 2 3 / 4 5 6.
  WriteFileBytes("My Pics/CAT.DPC", DpcBytes(2, 1, {1, 2, 3, 4, 5, 6}));
  WriteFileBytes("dog.krx", {2, 0, 1, 40, 41});
  WriteFileBytes("TINY.PCX", TinyPcx());
  WriteFileBytes("MY.PAL", TestPalette());
  WriteFileBytes("low.krn", std::vector<uint8_t>(768, 9));
  WriteFileText("NOTES.TXT", "not a picture");
}

TEST(PlannedDroppedFile, APictureOpensAsF2OpensIt) {
  PlannedProgram planned;
  Scratch s;
  WriteTestFiles();
  const std::string cat = (fs::current_path() / "My Pics" / "CAT.DPC").string();
  struct Case {
    const char* what;
    std::string drop;  // as the window gives it
    std::string width, height, fileName, title;
    std::vector<std::pair<int, int>> pixels;  // (x, y) in order of `colours`
    std::vector<uint8_t> colours;
  };
  const std::vector<Case> cases = {
      {"a DPC by its full path, a blank in a folder's name", cat, "3", "2", cat, "CAT.DPC",
       {{0, 0}, {2, 0}, {0, 1}, {2, 1}, {3, 0}}, {1, 3, 4, 6, 0}},
      {"a KRX by a path from the working folder", "dog.krx", "2", "1", "./dog.krx", "dog.krx", {{0, 0}, {1, 0}},
       {40, 41}},
      {"a PCX", "TINY.PCX", "2", "2", "./TINY.PCX", "TINY.PCX", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {5, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A palette of its own first: a DPC or KRX opens, as after F2's
    // dialog, in the interface palette. The picture has changed with it, so
    // the drop asks first whether to save it: n.
    const PassRun run = RunPasses({"drop MY.PAL", "wait 50\ndump dac loaded.bin", "drop " + c.drop, "key n",
                                   "wait 300\ndump screen screen.bin\ndump dac dac.bin"});
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(ReadFileBytes("loaded.bin"), TestPalette());
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("screen.bin"))) << BoxText(ReadFileBytes("screen.bin"));
    EXPECT_EQ(run.state.at("PicWidth"), c.width);
    EXPECT_EQ(run.state.at("PicHeight"), c.height);
    EXPECT_EQ(run.state.at("PicFileName"), c.fileName);
    EXPECT_EQ(run.state.at("Window1.Title"), c.title);
    EXPECT_EQ(run.state.at("PrevFileName"), "NONAME.DPC");
    for (size_t i = 0; i < c.pixels.size(); ++i)
      EXPECT_EQ(At(run.picture, c.pixels[i].first, c.pixels[i].second), c.colours[i])
          << "at " << c.pixels[i].first << ", " << c.pixels[i].second;
    const std::vector<uint8_t> dac = ReadFileBytes("dac.bin");
    if (c.title == "TINY.PCX") {
      // The PCX's own palette: entry i (i, 255 - i, 4 i) in 6 bits.
      EXPECT_EQ(DacEntry(dac, 5), std::vector<uint8_t>({1, 62, 5}));
      EXPECT_EQ(DacEntry(dac, 100), std::vector<uint8_t>({25, 38, 36}));
    } else {
      EXPECT_EQ(dac, InterfacePalette());
    }
  }
}

TEST(PlannedDroppedFile, APaletteFileLoadsAsTheBracketKeyLoadsIt) {
  PlannedProgram planned;
  Scratch s;
  WriteTestFiles();
  struct Case {
    std::string drop;
    std::vector<uint8_t> dac;
  };
  for (const Case& c : std::vector<Case>{{"MY.PAL", TestPalette()}, {"low.krn", std::vector<uint8_t>(768, 9)}}) {
    SCOPED_TRACE(c.drop);
    const PassRun run = RunPasses({"drop " + c.drop, "wait 50\ndump screen screen.bin\ndump dac dac.bin"});
    EXPECT_EQ(ReadFileBytes("dac.bin"), c.dac);
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("screen.bin")));
    // The picture and its names stay.
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC");
  }
}

TEST(PlannedDroppedFile, WhatCannotBeOpenedGivesABoxAndChangesNothing) {
  PlannedProgram planned;
  Scratch s;
  WriteTestFiles();
  WriteFileBytes("CUT.DPC", DpcBytes(9, 9, {1, 2, 3}));
  WriteFileBytes("SHORT.PAL", std::vector<uint8_t>(100, 1));
  struct Case {
    std::string drop;
    const char* box;
    bool asks;  // a picture's name: "Save changes to NONAME.DPC?" first, answered n
  };
  const std::vector<Case> cases = {
      {"NOTES.TXT", "Can't load NOTES.TXT / Not DPC/PCX/KRX/PNG.", false},
      {"MISSING.DPC", "Can't load MISSING.DPC / File not found.", true},
      {"CUT.DPC", "Can't load CUT.DPC / File is cut short.", true},
      {"NOPE.PAL", "Can't load NOPE.PAL / File not found.", false},
      {"SHORT.PAL", "Can't load SHORT.PAL / File is cut short.", false},
      {"My Pics", "Can't load My Pics / Not DPC/PCX/KRX/PNG.", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    // Painted on and in a palette of its own first: both stay. A picture's
    // open fades to the interface palette first, as F2 does.
    const PassRun run = RunPasses({"drop MY.PAL", "key 3\nmove 10 50", "down left", "up left",
                                   "drop " + c.drop + "\nwait 250", c.asks ? "dump screen asked.bin\nkey n\nwait 250" : "",
                                   "dump screen box.bin\nkey Enter", "wait 100\ndump dac dac.bin"});
    if (c.asks) {
      EXPECT_EQ(BoxText(ReadFileBytes("asked.bin")), "Save changes to / NONAME.DPC?");
    }
    EXPECT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box);
    std::vector<uint8_t> expected = StartPicture();
    Put(expected, 3, 5, 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "");
    EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
    EXPECT_EQ(run.state.at("Window1.Title"), "NONAME.DPC");
    EXPECT_EQ(run.state.at("PicWidth"), "31");
    EXPECT_EQ(ReadFileBytes("dac.bin"), TestPalette());
  }
}

TEST(PlannedDroppedFile, OfFilesDroppedTogetherTheFirstOpens) {
  PlannedProgram planned;
  Scratch s;
  WriteTestFiles();
  const PassRun run = RunPasses({"drop dog.krx\ndrop TINY.PCX\ndrop MY.PAL", "wait 300"});
  EXPECT_EQ(run.state.at("Window1.Title"), "dog.krx");
  EXPECT_EQ(run.state.at("PicWidth"), "2");
  EXPECT_EQ(run.state.at("PicHeight"), "1");
  // Once it has opened, the next drop opens too.
  const PassRun next = RunPasses({"drop dog.krx", "wait 300\ndrop TINY.PCX", "wait 300"});
  EXPECT_EQ(next.state.at("Window1.Title"), "TINY.PCX");
}

TEST(ClassicDroppedFile, TheClassicProgramTakesNoDrops) {
  ClassicProgram classic;
  Scratch s;
  WriteTestFiles();
  const PassRun run = RunPasses({"dump dac before.bin\ndrop dog.krx", "wait 300\ndrop MY.PAL", "wait 300",
                                 "drop NOTES.TXT", "wait 300\ndump screen screen.bin\ndump dac after.bin"});
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("screen.bin")));
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
  EXPECT_EQ(run.state.at("PicWidth"), "31");
  EXPECT_EQ(ReadFileBytes("after.bin"), ReadFileBytes("before.bin"));
}

TEST(DroppedFile, TheScriptsDropNeedsAFile) {
  for (const char* line : {"drop", "drop "}) {
    SCOPED_TRACE(line);
    const RunResult r = RunPelmora(std::string(line) + "\n");
    EXPECT_EQ(r.exitCode, 64);
    EXPECT_NE(r.err.find("script line 1: drop needs a file"), std::string::npos) << r.err;
  }
}

}  // namespace
