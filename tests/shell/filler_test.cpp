// FX/Fill, tool 0, through whole scripted runs: the area it fills on a
// picture with a hole and a diagonal gap, the button's colour, one undo step,
// a held button, its name and its menu entry, and the classic program's
// inert tool; its kinds (FILL 8, FILL ALL, GRADIENT, RADIAL), their names
// and steps, and the marks' pattern. The picture is 9 by 8 pixels in window
// 1 at zoom 2: the pointer at (2p + 4, 2q + 40) maps to picture pixel (p, q).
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
      {"the key 0, in the pass it is read", {"key 0"}, "0", "FX/FILL: FILL"},
      {"the Tools menu's FX/Fill", {"move 90 20\ndown left", "up left", "move 100 125\ndown left", "up left"}, "0",
       "FX/FILL: FILL"},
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

// Key 0 once, then `steps` more times: the kind that many after FILL.
std::vector<std::string> Kind(int steps) {
  std::vector<std::string> groups = {"key 0"};
  for (int i = 0; i < steps; ++i) groups.push_back("key 0");
  return groups;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(PlannedFill, TheKindStepsWithItsKeyAndTheToolBoxes) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* kind;
    const char* name;
  };
  const Case cases[] = {
      {"0 chooses the fill with FILL", Kind(0), "FILL", "FX/FILL: FILL"},
      {"0 again: FILL 8", Kind(1), "FILL 8", "FX/FILL: FILL 8"},
      {"then FILL ALL", Kind(2), "FILL ALL", "FX/FILL: FILL ALL"},
      {"then GRADIENT", Kind(3), "GRADIENT", "FX/FILL: GRADIENT"},
      {"then RADIAL", Kind(4), "RADIAL", "FX/FILL: RADIAL"},
      {"and round to FILL", Kind(5), "FILL", "FX/FILL: FILL"},
      {"another tool and back keeps the kind", Join(Kind(2), {"key 3", "key 0"}), "FILL ALL", "FX/FILL: FILL ALL"},
      {"a click on the tool box steps it", {"key 0", "move 30 195\ndown left", "up left"}, "FILL 8",
       "FX/FILL: FILL 8"},
      {"a click on the tool-name box steps it", {"key 0", "move 140 195\ndown right", "up right"}, "FILL 8",
       "FX/FILL: FILL 8"},
      {"beyond the tool-name box a click does not", {"key 0", "move 160 195\ndown left", "up left"}, "FILL",
       "FX/FILL: FILL"},
      {"with another tool the tool box does not step it", {"key 1", "move 30 195\ndown left", "up left"}, "FILL",
       "BASIC POINTER"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnRing(c.groups);
    EXPECT_EQ(run.state.at("FillKind"), c.kind) << c.what;
    EXPECT_EQ(run.state.at("ToolName"), c.name) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Ring)), "") << c.what;
  }
}

TEST(PlannedFill, EachKindFillsItsAreaAsOneUndoStep) {
  PlannedProgram planned;
  // The selection from (0, 0) to (4, 4), then the fill with FILL ALL.
  const std::vector<std::string> selected = {"key 9\n" + MoveTo(0, 0), "down left", MoveTo(4, 4), "up left"};
  const FillRun cases[] = {
      {"FILL 8 inside the ring: out through the missing corner, not into the hole",
       Join(Kind(1), {MoveTo(2, 1) + "\ndown left", "up left"}),
       {"#######**", "#*****#**", "#*###*#**", "#*#.#*#**", "#*###*#**", "#*****#**", "######***", "*********"}, true},
      {"FILL 8 on the ring itself: the ring alone", Join(Kind(1), {MoveTo(0, 0) + "\ndown left", "up left"}),
       {"*******..", "*.....*..", "*.###.*..", "*.#.#.*..", "*.###.*..", "*.....*..", "******...", "........."}, true},
      {"FILL ALL: every pixel of the colour, the hole too", Join(Kind(2), {MoveTo(3, 3) + "\ndown left", "up left"}),
       {"#######**", "#*****#**", "#*###*#**", "#*#*#*#**", "#*###*#**", "#*****#**", "######***", "*********"},
       true},
      {"FILL ALL in the selection, pressed outside it", Join(Join(selected, Kind(2)), {MoveTo(8, 0) + "\ndown left",
                                                                                     "up left"}),
       {"#######..", "#****.#..", "#*###.#..", "#*#*#.#..", "#*###.#..", "#.....#..", "######...", "........."}, true},
      {"FILL ALL with the button's colour already: nothing, and nothing kept",
       Join(Kind(2), {MoveTo(2, 1) + "\ndown right", "up right"}), Ring, false},
  };
  for (const FillRun& c : cases) {
    TempDir dir;
    const PassRun run = RunOnRing(Join(c.groups, {"dump picture filled.bin", "key z"}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("filled.bin"), PlaneOf(c.map)), "") << c.what;
    // Z takes the fill back, one step, when there was one.
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Ring)), "") << c.what;
    EXPECT_EQ(run.state.at("RedoSteps"), c.snapshot ? "1" : "0") << c.what;
    EXPECT_EQ(run.state.at("UndoSteps"), "0") << c.what;
  }
}

// A picture of 20 by 4 pixels of colour 5 with a wall of colour 1 down
// column 18: FILL's area is columns 0 to 17. The left colour is made 10
// and the right one 14 on the palette strip, then the kind chosen.
constexpr int RampWidth = 20;
std::vector<uint8_t> WalledPlane() {
  std::vector<uint8_t> plane(64000, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < RampWidth; ++x) Put(plane, x, y, x == 18 ? 1 : 5);
  return plane;
}

PassRun RunOnWall(int kindSteps, const std::vector<std::string>& groups) {
  std::vector<uint16_t> words;
  const std::vector<uint8_t> plane = WalledPlane();
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < RampWidth; ++x) words.push_back(At(plane, x, y));
  WriteFileBytes("WALL.DPC", DpcBytes(RampWidth - 1, 3, words));
  std::vector<std::string> all = {"move 69 175\ndown left", "up left", "move 73 175\ndown right", "up right"};
  all = Join(Join(all, Kind(kindSteps)), groups);
  return RunPasses(all, {"WALL.DPC"});
}

// Rows 0 to 3 of the picture, columns 0 to 19.
std::vector<std::vector<int>> RowsOf(const std::vector<uint8_t>& picture) {
  std::vector<std::vector<int>> rows(4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < RampWidth; ++x) rows[static_cast<size_t>(y)].push_back(At(picture, x, y));
  return rows;
}

TEST(PlannedFill, GradientAndRadialRampTheAreaFromTheButtonsColourToTheOther) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    int kindSteps;
    std::vector<std::string> groups;
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      {"GRADIENT from pixel (0, 0) to (16, 0): 10 to 14, a quarter step a column, the wall and beyond untouched", 3,
       {MoveTo(0, 0) + "\ndown left", MoveTo(8, 2), MoveTo(16, 0), "up left"},
       {{10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 1, 5},
        {10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 1, 5},
        {10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 1, 5},
        {10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 1, 5}}},
      {"the right button: from the right colour 14 to the left one, 10", 3,
       {MoveTo(0, 0) + "\ndown right", MoveTo(16, 0), "up right"},
       {{14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 1, 5},
        {14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 1, 5},
        {14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 10, 1, 5},
        {14, 14, 14, 13, 13, 13, 13, 12, 12, 12, 12, 11, 11, 11, 11, 10, 10, 10, 1, 5}}},
      {"RADIAL around (0, 0) out to (4, 0): a step a pixel of distance", 4,
       {MoveTo(0, 0) + "\ndown left", MoveTo(4, 0), "up left"},
       {{10, 11, 12, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 1, 5},
        {11, 12, 12, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 1, 5},
        {12, 12, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 1, 5},
        {13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 1, 5}}},
      {"a click without a drag: the button's colour all over the area", 3, {MoveTo(5, 1) + "\ndown left", "up left"},
       {{10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1, 5},
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1, 5},
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1, 5},
        {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 1, 5}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnWall(c.kindSteps, Join(c.groups, {"dump picture ramp.bin", "key z"}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(RowsOf(ReadFileBytes("ramp.bin")), c.rows) << c.what;
    // One step: Z gives the picture back.
    EXPECT_EQ(PlaneDifference(run.picture, WalledPlane()), "") << c.what;
    EXPECT_EQ(run.state.at("RedoSteps"), "1") << c.what;
  }
}

TEST(PlannedFill, ARampsDragShowsItsLineOnTheScreenOnly) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnWall(3, {MoveTo(0, 0) + "\ndown left", MoveTo(16, 0), ""});
  // The line's blocks on row 0 in the left colour 10, away from the cursor
  // at (36, 40); the row below as the picture has it.
  for (int x = 3; x <= 30; ++x) EXPECT_EQ(At(run.buffer, x, 40), 10) << x;
  EXPECT_EQ(At(run.buffer, 11, 42), 5);
  EXPECT_EQ(PlaneDifference(run.picture, WalledPlane()), "");
  EXPECT_EQ(run.state.at("UndoSteps"), "0");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

TEST(PlannedFill, TheOtherButtonEscAnotherToolOrKindCancelARamp) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* tool;
  };
  const Case cases[] = {
      {"the right button while the left is held",
       {MoveTo(0, 0) + "\ndown left", MoveTo(8, 2), "down right", "", "up left", "up right"}, "0"},
      {"Esc, which asks nothing", {MoveTo(0, 0) + "\ndown left", MoveTo(8, 2), "key Esc", "dump screen esc.bin",
                                   "up left"}, "0"},
      {"another tool", {MoveTo(0, 0) + "\ndown left", MoveTo(8, 2), "key 1", "up left"}, "1"},
      {"another kind: 0 again steps to RADIAL and FILL, which ramps nothing",
       {MoveTo(0, 0) + "\ndown left", MoveTo(8, 2), "key 0", "key 0", "up left"}, "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnWall(3, c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, WalledPlane()), "") << c.what;
    // The window shows the picture again.
    EXPECT_EQ(At(run.buffer, 11, 40), 5) << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), c.tool) << c.what;
    if (FileExists("esc.bin")) {
      EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("esc.bin"))) << c.what;
    }
    EXPECT_FALSE(FileExists("UNDO.DAT")) << c.what;
  }
}

TEST(PlannedFill, ARampsDragHoldsTheButtons) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* left;
    const char* menu;
  };
  const Case cases[] = {
      // Dragged over the palette strip, the colour is kept.
      {"over the palette strip", {MoveTo(0, 0) + "\ndown left", "move 100 175", "move 100 176", "up left"}, "10",
       "0"},
      // Dragged up through the menu bar, no menu opens.
      {"over the menu bar", {MoveTo(0, 0) + "\ndown left", "move 100 18", "move 100 19", "up left"}, "10", "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnWall(3, c.groups);
    EXPECT_EQ(run.state.at("LeftColour"), c.left) << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), c.menu) << c.what;
    EXPECT_EQ(run.state.at("UndoSteps"), "1") << c.what;
  }
}

TEST(PlannedFill, ThePatternLeavesOutPixelsOfTheFills) {
  PlannedProgram planned;
  // E four times: 4/8, the picture pixels whose x + y is even.
  const std::vector<std::string> half = {"key e", "key e", "key e", "key e"};
  const FillRun cases[] = {
      {"FILL inside the ring at 4/8", Join(Join(half, Kind(0)), {MoveTo(2, 1) + "\ndown left", "up left"}),
       {"#######..", "#*.*.*#..", "#.###.#..", "#*#.#*#..", "#.###.#..", "#*.*.*#..", "######...", "........."},
       true},
      {"FILL ALL at 4/8", Join(Join(half, Kind(2)), {MoveTo(3, 3) + "\ndown left", "up left"}),
       {"#######.*", "#*.*.*#*.", "#.###.#.*", "#*#*#*#*.", "#.###.#.*", "#*.*.*#*.", "######*.*", ".*.*.*.*."},
       true},
      {"the hole at 1/8: its cell is off, nothing changes and nothing is kept",
       Join(Join({"key e"}, Kind(0)), {MoveTo(3, 3) + "\ndown left", "up left"}), Ring, false},
  };
  for (const FillRun& c : cases) {
    TempDir dir;
    const PassRun run = RunOnRing(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.map)), "") << c.what;
    EXPECT_EQ(run.state.at("UndoSteps"), c.snapshot ? "1" : "0") << c.what;
  }
}

TEST(ClassicFill, ZeroAgainKeepsTheClassicToolAsItIs) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunOnRing({"key 0", "key 0", "key 0", MoveTo(2, 1) + "\ndown left", "up left"});
  EXPECT_EQ(run.state.at("FillKind"), "FILL");
  EXPECT_EQ(run.state.at("ToolName"), "FX/FILL");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Ring)), "");
}

}  // namespace
