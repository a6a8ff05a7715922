// FX/Fill, tool 0, through whole scripted runs: the area it fills on a
// picture with a hole and a diagonal gap, the button's colour, one undo step,
// a held button, its name and its menu entry, and the classic program's
// inert tool. The picture is 9 by 8 pixels in window 1 at zoom 2: the
// pointer at (2p + 4, 2q + 40) maps to picture pixel (p, q).
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

std::string MoveTo(int p, int q) { return "move " + std::to_string(2 * p + 4) + " " + std::to_string(2 * q + 40); }

// '#' colour 1, '.' colour 0, '*' the left colour 150, 'o' colour 7: a ring
// around a hole, its bottom-right corner pixel missing, so that inside and
// outside touch there only across a corner.
const std::vector<std::string> Ring = {
    "#######..", "#.....#..", "#.###.#..", "#.#.#.#..", "#.###.#..", "#.....#..", "######...", ".........",
};

uint8_t ColourOf(char c) {
  switch (c) {
    case '#': return 1;
    case '*': return 150;
    case 'o': return 7;
    default: return 0;
  }
}

// The plane the map loads into: the map in the corner, 0 elsewhere.
std::vector<uint8_t> PlaneOf(const std::vector<std::string>& map) {
  std::vector<uint8_t> plane(64000, 0);
  for (size_t y = 0; y < map.size(); ++y)
    for (size_t x = 0; x < map[y].size(); ++x)
      Put(plane, static_cast<int>(x), static_cast<int>(y), ColourOf(map[y][x]));
  return plane;
}

PassRun RunOnRing(const std::vector<std::string>& groups) {
  std::vector<uint16_t> words;
  for (const std::string& row : Ring)
    for (char c : row) words.push_back(ColourOf(c));
  WriteFileBytes("RING.DPC", DpcBytes(8, 7, words));
  return RunPasses(groups, {"RING.DPC"});
}

struct FillRun {
  const char* what;
  std::vector<std::string> groups;
  std::vector<std::string> map;
  bool snapshot;  // UNDO.DAT was written
};

TEST(PlannedFill, FillsTheAreaUnderThePointerWithTheButtonsColour) {
  PlannedProgram planned;
  const FillRun cases[] = {
      {"inside the ring: neither the hole nor, across the corner, the outside",
       {"key 0", MoveTo(2, 1) + "\ndown left", "up left"},
       {"#######..", "#*****#..", "#*###*#..", "#*#.#*#..", "#*###*#..", "#*****#..", "######...", "........."}, true},
      {"outside the ring: the plane beyond the picture stays as it was",
       {"key 0", MoveTo(8, 0) + "\ndown left", "up left"},
       {"#######**", "#.....#**", "#.###.#**", "#.#.#.#**", "#.###.#**", "#.....#**", "######***", "*********"}, true},
      {"the hole alone", {"key 0", MoveTo(3, 3) + "\ndown left", "up left"},
       {"#######..", "#.....#..", "#.###.#..", "#.#*#.#..", "#.###.#..", "#.....#..", "######...", "........."}, true},
      {"the right button fills with the right colour, raised to 7",
       {"key 0", "key F8", "key F8", "key F8", "key F8", "key F8", "key F8", "key F8",
        MoveTo(0, 0) + "\ndown right", "up right"},
       {"ooooooo..", "o.....o..", "o.###.o..", "o.#.#.o..", "o.###.o..", "o.....o..", "oooooo...", "........."}, true},
      {"an area of the button's colour already: nothing, and nothing kept",
       {"key 0", MoveTo(2, 1) + "\ndown right", "up right"}, Ring, false},
      {"a held button fills once, where it went down",
       {"key 0", MoveTo(2, 1) + "\ndown left", MoveTo(8, 7), "", "up left"},
       {"#######..", "#*****#..", "#*###*#..", "#*#.#*#..", "#*###*#..", "#*****#..", "######...", "........."}, true},
      {"off the view, on the window's frame: nothing", {"key 0", "move 1 60\ndown left", "up left"}, Ring, false},
  };
  for (const FillRun& c : cases) {
    TempDir dir;
    const PassRun run = RunOnRing(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.map)), "") << c.what;
    EXPECT_EQ(FileExists("UNDO.DAT"), c.snapshot) << c.what;
  }
}

TEST(PlannedFill, IsOneUndoStep) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnRing({"key 0", MoveTo(2, 1) + "\ndown left", "up left", "dump picture filled.bin",
                                 "key z"});
  EXPECT_EQ(At(ReadFileBytes("filled.bin"), 2, 1), 150);
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Ring)), "");
}

TEST(PlannedFill, ItsNameShowsAtOnceAndTheMenuChoosesIt) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* tool;
    const char* name;
  };
  const Case cases[] = {
      {"the key 0, in the pass it is read", {"key 0"}, "0", "FX/FILL"},
      {"the Tools menu's FX/Fill", {"move 90 20\ndown left", "up left", "move 100 125\ndown left", "up left"}, "0",
       "FX/FILL"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnRing(c.groups);
    EXPECT_EQ(run.state.at("CurrentTool"), c.tool) << c.what;
    EXPECT_EQ(run.state.at("ToolName"), c.name) << c.what;
  }
}

TEST(ClassicFill, TheClassicProgramLeavesTheToolInert) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunOnRing({"key 0", MoveTo(2, 1) + "\ndown left", "up left"});
  EXPECT_EQ(run.state.at("CurrentTool"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Ring)), "");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

}  // namespace
