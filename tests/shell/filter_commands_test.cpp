// The Filters menu's commands through whole scripted runs: the keys and the
// menu's entries in the planned program, on the selection or the whole
// picture, one undo step each; and the classic program, in which the
// entries are labels and the keys do nothing. The runs open FIX.DPC, an 8
// by 6 picture, in window 1 at zoom 2: the pointer at (4 + 2p, 40 + 2q) is
// on picture pixel (p, q).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<int>>;

// Colour 10 (q + 1) + p, with colour 150 (LeftColour at start) at (1, 1)
// and (2, 2).
const Rows Fixture = {
    {10, 11, 12, 13, 14, 15, 16, 17}, {20, 150, 22, 23, 24, 25, 26, 27}, {30, 31, 150, 33, 34, 35, 36, 37},
    {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67},
};

std::vector<uint8_t> DpcOf(const Rows& rows) {
  std::vector<uint16_t> words;
  for (const auto& row : rows)
    for (int v : row) words.push_back(static_cast<uint16_t>(v));
  return DpcBytes(static_cast<int16_t>(rows[0].size() - 1), static_cast<int16_t>(rows.size() - 1), words);
}

std::vector<uint8_t> PlaneOf(const Rows& rows) {
  std::vector<uint8_t> plane(64000, 0);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      Put(plane, static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(rows[y][x]));
  return plane;
}

std::string On(int p, int q) { return "move " + std::to_string(4 + 2 * p) + " " + std::to_string(40 + 2 * q); }

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::vector<std::string> Select(int p0, int q0, int p1, int q1) {
  return {"key 9\n" + On(p0, q0), "down left", On(p1, q1), "up left"};
}

// A click at (x, y) on the screen over two passes.
std::vector<std::string> Click(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "up left"};
}

// Filters' item k, from the bar: item k covers rows 30 + 10 (k - 1) to 39 +
// 10 (k - 1).
std::vector<std::string> FiltersItem(int item) { return Join({Click(140, 20), Click(150, 25 + 10 * item)}); }

PassRun RunOnFixture(const std::vector<std::string>& groups) {
  WriteFileBytes("FIX.DPC", DpcOf(Fixture));
  return RunPasses(groups, {"FIX.DPC"});
}

// RightColour 2 (LeftColour stays 150): TransColor turns the 150s into 2s.
const std::vector<std::string> RightTwo = {"key F8", "key F8"};

TEST(PlannedFilterCommands, TransColorAndInvertOnThePictureOrTheSelection) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    Rows expected;
  };
  const Case cases[] = {
      {"key T, the whole picture",
       Join({RightTwo, {"key t"}}),
       {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 2, 22, 23, 24, 25, 26, 27}, {30, 31, 2, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67}}},
      {"the TransColor entry, the whole picture",
       Join({RightTwo, FiltersItem(2)}),
       {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 2, 22, 23, 24, 25, 26, 27}, {30, 31, 2, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67}}},
      {"key T, the selection (2, 2) to (4, 3)",
       Join({RightTwo, Select(2, 2, 4, 3), {"key T"}}),
       {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 150, 22, 23, 24, 25, 26, 27}, {30, 31, 2, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67}}},
      {"key I, the selection (5, 4) to (7, 5)",
       Join({Select(5, 4, 7, 5), {"key i"}}),
       {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 150, 22, 23, 24, 25, 26, 27}, {30, 31, 150, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 200, 199, 198}, {60, 61, 62, 63, 64, 190, 189, 188}}},
      {"the Invert entry, the selection (5, 4) to (7, 5)",
       Join({Select(5, 4, 7, 5), FiltersItem(1)}),
       {{10, 11, 12, 13, 14, 15, 16, 17}, {20, 150, 22, 23, 24, 25, 26, 27}, {30, 31, 150, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 200, 199, 198}, {60, 61, 62, 63, 64, 190, 189, 188}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({c.groups, {"move 200 150"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.expected)), "") << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
  }
}

// Each filter changes the picture as one undo step, which Z takes back.
TEST(PlannedFilterCommands, EachKeyAndEntryIsOneUndoStep) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"T", {"key T"}},         {"G", {"key g"}},          {"H", {"key H"}},
      {"M", {"key m"}},         {"<", {"key <"}},          {">", {"key >"}},
      {"MagicColor entry", FiltersItem(3)}, {"FreakColor entry", FiltersItem(4)},
      {"MeltImage entry", FiltersItem(6)},  {"Smudge entry", FiltersItem(7)},
      {"Explosion entry", FiltersItem(8)},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({RightTwo, c.groups, {"dump picture done.bin\nstate done.txt", "key z"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_NE(PlaneDifference(ReadFileBytes("done.bin"), PlaneOf(Fixture)), "") << c.what;
    EXPECT_EQ(ReadState("done.txt").at("UndoSteps"), "1") << c.what;
    EXPECT_EQ(ReadState("done.txt").at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "") << c.what;
  }
}

// Each key in its own dialog pass: clear the name field ("*.PAL") and type
// `name`, then Enter.
std::string Typed(const std::string& name) {
  std::string out;
  for (int i = 0; i < 5; ++i) out += "key Backspace\nwait 50\n";
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out + "key Enter\nwait 50";
}

struct DriveC {
  DriveC() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

// OLD.PAL gives entry i the red i % 64 alone; NEW.PAL is black at 0, full
// red at 1 and full blue elsewhere, so a red up to 31 is nearest black and
// one from 32 nearest red.
void WritePalettes() {
  std::vector<uint8_t> old(768, 0), chosen(768, 0);
  for (int i = 0; i < 256; ++i) {
    old[i * 3] = static_cast<uint8_t>(i % 64);
    chosen[i * 3 + 2] = 63;
  }
  chosen[2] = 0;
  chosen[3] = 63;
  chosen[5] = 0;
  WriteFileBytes("OLD.PAL", old);
  WriteFileBytes("NEW.PAL", chosen);
}

TEST(PlannedFilterCommands, ColorMatchTakesThePaletteAndTheNearestColours) {
  PlannedProgram planned;
  const Rows matched = {
      {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 0, 0},
  };
  struct Case {
    const char* what;
    std::vector<std::string> choose;
    bool changes;
  };
  const Case cases[] = {
      {"key J and NEW.PAL", {"key J", Typed("NEW.PAL"), "wait 200"}, true},
      {"the entry and NEW.PAL", Join({FiltersItem(5), {Typed("NEW.PAL"), "wait 200"}}), true},
      {"key J cancelled", {"key J", "key Esc", "wait 100"}, false},
      {"key J and a file not there", {"key J", Typed("NONE.PAL"), "wait 100", "key Enter", "wait 100"}, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    DriveC drive;
    WritePalettes();
    const PassRun run = RunOnFixture(Join({{"key [", Typed("OLD.PAL"), "wait 200"}, c.choose,
                                           {"move 200 150\ndump dac after.dac"}}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.changes ? matched : Fixture)), "") << c.what;
    EXPECT_EQ(ReadFileBytes("after.dac"), ReadFileBytes(c.changes ? "NEW.PAL" : "OLD.PAL")) << c.what;
  }
}

// ColorMatch's step keeps the palette: Z puts back the picture and the
// palette as they were before it, Ctrl+Y both as they were after it. A
// palette loaded with "[" is a step of its own, which Z takes back alone;
// a stroke after it is a step that keeps no palette.
TEST(PlannedFilterCommands, ZAndCtrlYTakeColorMatchBackAndForthWithItsPalette) {
  PlannedProgram planned;
  const Rows matched = {
      {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 1, 1, 1, 1, 1},
      {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 0, 0},
  };
  // The fixture with the marker's dot of colour 150 at (0, 0).
  Rows dotted = Fixture;
  dotted[0][0] = 150;
  TempDir dir;
  DriveC drive;
  WritePalettes();
  const std::vector<uint8_t> interface = ReadFileBytes(DataDir() + "/PELM2.PAL");
  const auto look = [](const std::string& name) { return "dump picture " + name + ".bin\ndump dac " + name + ".dac"; };
  const PassRun run = RunOnFixture(Join({{"key [", Typed("OLD.PAL"), "wait 200", look("old")},
                                         {"key J", Typed("NEW.PAL"), "wait 200", look("matched")},
                                         {"key z", look("back1"), "key z", look("back2")},
                                         {"key Ctrl-Y", look("forward1"), "key Ctrl-Y", look("forward2")},
                                         {"key z", "key z", "key 3\n" + On(0, 0), "down left", "up left",
                                          look("dotted"), "key z", look("back3")},
                                         {"move 200 150"}}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  struct Step {
    const char* name;
    const Rows& picture;
    const char* palette;  // a file's name; "" for the interface palette
  };
  const Step steps[] = {
      {"old", Fixture, "OLD.PAL"},    {"matched", matched, "NEW.PAL"},  {"back1", Fixture, "OLD.PAL"},
      {"back2", Fixture, ""},         {"forward1", Fixture, "OLD.PAL"}, {"forward2", matched, "NEW.PAL"},
      {"dotted", dotted, ""},         {"back3", Fixture, ""},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(PlaneDifference(ReadFileBytes(std::string(step.name) + ".bin"), PlaneOf(step.picture)), "")
        << step.name;
    EXPECT_EQ(ReadFileBytes(std::string(step.name) + ".dac"),
              *step.palette ? ReadFileBytes(step.palette) : interface)
        << step.name;
  }
}

// The classic program: the keys have no command, and a click on a Filters
// entry leaves the menu open and the picture as it was.
TEST(ClassicFilterCommands, TheClassicProgramLeavesKeysAndEntriesInert) {
  ClassicProgram classic;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* menu;
  };
  const Case cases[] = {
      {"keys", {"key T", "key G", "key H", "key J", "key M", "key <", "key >"}, "0"},
      {"TransColor entry", FiltersItem(2), "4"},
      {"ColorMatch entry", FiltersItem(5), "4"},
      {"Explosion entry", FiltersItem(8), "4"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({RightTwo, c.groups}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "") << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), c.menu) << c.what;
  }
}

}  // namespace
