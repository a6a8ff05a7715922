// The Selecter (tool 9), the clipboard and the pasted brush, through whole
// scripted runs of the planned program, and the classic program, in which
// all of them are inert. Most runs open FIX.DPC, an 8 by 6 picture, in
// window 1 at its start-up place (Left 0, Top 26) and zoom 2: picture pixel
// (p, q) in the block at columns 3 + 2p and 4 + 2p and rows 40 + 2q and
// 41 + 2q, and the pointer at (4 + 2p, 40 + 2q) maps to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<int>>;

// FIX.DPC: colour 10 (q + 1) + p, with colour 0 (RightColour at start) at
// (1, 1) and (2, 2).
const Rows Fixture = {
    {10, 11, 12, 13, 14, 15, 16, 17}, {20, 0, 22, 23, 24, 25, 26, 27}, {30, 31, 0, 33, 34, 35, 36, 37},
    {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67},
};

std::vector<uint8_t> DpcOf(const Rows& rows) {
  std::vector<uint16_t> words;
  for (const auto& row : rows)
    for (int v : row) words.push_back(static_cast<uint16_t>(v));
  return DpcBytes(static_cast<int16_t>(rows[0].size() - 1), static_cast<int16_t>(rows.size() - 1), words);
}

// The plane of a picture given as rows: the rows at the top-left, 0 around
// them, as a loaded picture leaves the plane.
std::vector<uint8_t> PlaneOf(const Rows& rows) {
  std::vector<uint8_t> plane(64000, 0);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      Put(plane, static_cast<int>(x), static_cast<int>(y), static_cast<uint8_t>(rows[y][x]));
  return plane;
}

// The pointer on picture pixel (p, q) at zoom 2.
std::string On(int p, int q) {
  return "move " + std::to_string(4 + 2 * p) + " " + std::to_string(40 + 2 * q);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Tool 9 and a drag from pixel (p0, q0) to (p1, q1).
std::vector<std::string> Select(int p0, int q0, int p1, int q1) {
  return {"key 9\n" + On(p0, q0), "down left", On(p1, q1), "up left"};
}

// A click, the button down in one pass and up in the next.
std::vector<std::string> ClickOn(int p, int q) { return {On(p, q) + "\ndown left", "up left"}; }

// The planned program on FIX.DPC: the fixture, or the fixture `width`
// columns wide, 0 right of its own columns.
PassRun RunOnFixture(const std::vector<std::string>& groups, size_t width = 0) {
  Rows rows = Fixture;
  for (auto& row : rows)
    if (row.size() < width) row.resize(width, 0);
  WriteFileBytes("FIX.DPC", DpcOf(rows));
  return RunPasses(groups, {"FIX.DPC"});
}

struct SelectCase {
  const char* what;
  std::vector<std::string> groups;
  const char* selection;
};

TEST(PlannedSelecter, DragsARectangleClippedToThePictureAndAClickClearsIt) {
  PlannedProgram planned;
  const SelectCase cases[] = {
      {"a drag from (1, 1) to (3, 2)", Select(1, 1, 3, 2), "1 1 3 2"},
      {"dragged up and to the left", Select(5, 4, 2, 1), "2 1 5 4"},
      {"while the button is held", {"key 9\n" + On(1, 1), "down left", On(4, 3)}, "1 1 4 3"},
      {"past the right and bottom edges, off the window",
       {"key 9\n" + On(2, 2), "down left", "move 100 120", "up left"}, "2 2 7 5"},
      {"past the top and left, over the title band", {"key 9\n" + On(3, 3), "down left", "move 1 30", "up left"},
       "0 0 3 3"},
      {"back to the first pixel it is still a drag", {"key 9\n" + On(2, 2), "down left", On(5, 5), On(2, 2), "up left"},
       "2 2 2 2"},
      {"a click without a drag selects nothing", Join({{"key 9"}, ClickOn(3, 3)}), ""},
      {"a click without a drag clears the selection", Join({Select(1, 1, 3, 2), ClickOn(6, 5)}), ""},
      {"the right button during a drag cancels it", {"key 9\n" + On(1, 1), "down left", On(4, 3), "down right",
                                                     "up right\nup left"}, ""},
      {"the right button alone selects nothing", {"key 9\n" + On(1, 1), "down right", On(4, 3), "up right"}, ""},
      {"a press off the view selects nothing", {"key 9\nmove 100 100", "down left", On(2, 2), "up left"}, ""},
      {"Esc clears the selection", Join({Select(1, 1, 3, 2), {"key Esc"}}), ""},
      {"another tool keeps it", Join({Select(1, 1, 3, 2), {"key 3"}}), "1 1 3 2"},
      {"another tool's drag makes none", {"key 1\n" + On(1, 1), "down left", On(4, 3), "up left"}, ""},
  };
  for (const SelectCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(run.state.at("Selection"), c.selection) << c.what;
    EXPECT_EQ(run.state.at("Clipboard"), "") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "") << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos) << c.what;
  }
}

// -1 stands for the outline's colour, the run's CycleColour.
struct OutlineCase {
  const char* what;
  std::vector<std::string> groups;
  int x, y;  // the screen pixel at the top-left of `expected`
  Rows expected;
  size_t width = 0;  // the fixture's width as RunOnFixture takes it
};

TEST(PlannedSelecter, TheOutlineIsOnTheScreenOverTheViewAndNotInThePicture) {
  PlannedProgram planned;
  const std::vector<std::string> selected = Select(1, 1, 3, 2);
  const OutlineCase cases[] = {
      {"at zoom 2 over pixels (1, 1) to (3, 2)", Join({selected, {"move 200 150"}}), 4, 41,
       {{10, 11, 11, 12, 12, 13, 13, 14},
        {20, -1, -1, -1, -1, -1, -1, 24},
        {20, -1, 0, 22, 22, 23, -1, 24},
        {30, -1, 31, 0, 0, 33, -1, 34},
        {30, -1, -1, -1, -1, -1, -1, 34},
        {40, 41, 41, 42, 42, 43, 43, 44}}},
      {"cleared by Esc it leaves nothing behind", Join({selected, {"key Esc", "move 200 150"}}), 4, 41,
       {{10, 11, 11, 12, 12, 13, 13, 14},
        {20, 0, 0, 22, 22, 23, 23, 24},
        {20, 0, 0, 22, 22, 23, 23, 24},
        {30, 31, 31, 0, 0, 33, 33, 34},
        {30, 31, 31, 0, 0, 33, 33, 34},
        {40, 41, 41, 42, 42, 43, 43, 44}}},
      {"zoomed out to 1", Join({selected, {"key 2\nmove 10 45", "down right", "up right", "move 200 150"}}), 3, 40,
       {{10, 11, 12, 13, 14, 15}, {20, -1, -1, -1, 24, 25}, {30, -1, -1, -1, 34, 35}, {40, 41, 42, 43, 44, 45}}},
      // Zoom 3 scrolled to column 3: the selection's left side lies left of
      // the view, whose inner frame is column 2 (colour 141). The fixture is
      // 157 columns wide, as wide as a view at zoom 2 shows whole, so that
      // at zoom 3 it can be scrolled: the zoom at (165, 48) re-centres the
      // window of columns 0 to 319 there.
      {"zoomed in to 3 and scrolled past its left side",
       Join({selected, {"key 2\nmove 165 48", "down left", "up left", "move 200 150"}}), 2, 42,
       {{141, 13, 13, 13, 14, 14, 14, 15},
        {141, -1, -1, -1, 24, 24, 24, 25},
        {141, 23, 23, -1, 24, 24, 24, 25},
        {141, 23, 23, -1, 24, 24, 24, 25},
        {141, 33, 33, -1, 34, 34, 34, 35},
        {141, 33, 33, -1, 34, 34, 34, 35},
        {141, -1, -1, -1, 34, 34, 34, 35},
        {141, 43, 43, 43, 44, 44, 44, 45}},
       157},
  };
  for (const OutlineCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(c.groups, c.width);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const int outline = std::stoi(run.state.at("CycleColour"));
    for (size_t r = 0; r < c.expected.size(); ++r)
      for (size_t k = 0; k < c.expected[r].size(); ++k) {
        const int x = c.x + static_cast<int>(k), y = c.y + static_cast<int>(r);
        const int want = c.expected[r][k] == -1 ? outline : c.expected[r][k];
        EXPECT_EQ(At(run.buffer, x, y), want) << c.what << " at (" << x << ", " << y << ")";
      }
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "") << c.what;
  }
}

TEST(PlannedSelecter, TheOutlineCyclesFromPassToPass) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnFixture(Join({Select(1, 1, 3, 2), {"move 200 150\nstate a.txt\ndump buffer a.bin"}}));
  const std::vector<uint8_t> first = ReadFileBytes("a.bin");
  const int before = std::stoi(ReadState("a.txt").at("CycleColour"));
  const int after = std::stoi(run.state.at("CycleColour"));
  EXPECT_NE(before, after);
  EXPECT_EQ(At(first, 5, 42), before);
  EXPECT_EQ(At(run.buffer, 5, 42), after);
}

// After a copy of pixels (0, 0) to (2, 2) (two of them colour 0), a paste
// and a click on the given pixel.
struct StampCase {
  const char* what;
  std::vector<std::string> groups;
  Rows expected;
};

TEST(PlannedClipboard, CopyPasteAndStampPutTheBlockThereWithRightColourShowingThrough) {
  PlannedProgram planned;
  const std::vector<std::string> held = Join({Select(0, 0, 2, 2), {"key c", "key v"}});
  const StampCase cases[] = {
      {"stamped at (4, 3)", Join({held, ClickOn(4, 3)}),
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 10, 11, 12, 47},
        {50, 51, 52, 53, 20, 55, 22, 57},
        {60, 61, 62, 63, 30, 31, 66, 67}}},
      {"stamped at (6, 4): cut at the picture's edges", Join({held, ClickOn(6, 4)}),
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 45, 46, 47},
        {50, 51, 52, 53, 54, 55, 10, 11},
        {60, 61, 62, 63, 64, 65, 20, 67}}},
      {"the held button stamps once, at the press", Join({held, {On(4, 3) + "\ndown left", On(0, 3), On(1, 0),
                                                                  "up left"}}),
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 10, 11, 12, 47},
        {50, 51, 52, 53, 20, 55, 22, 57},
        {60, 61, 62, 63, 30, 31, 66, 67}}},
      {"two clicks stamp twice", Join({held, ClickOn(5, 0), ClickOn(0, 3)}),
       {{10, 11, 12, 13, 14, 10, 11, 12},
        {20, 0, 22, 23, 24, 20, 26, 22},
        {30, 31, 0, 33, 34, 30, 31, 37},
        {10, 11, 12, 43, 44, 45, 46, 47},
        {20, 51, 22, 53, 54, 55, 56, 57},
        {30, 31, 62, 63, 64, 65, 66, 67}}},
      {"Z takes back the last stamp only", Join({held, ClickOn(5, 0), ClickOn(0, 3), {"key z"}}),
       {{10, 11, 12, 13, 14, 10, 11, 12},
        {20, 0, 22, 23, 24, 20, 26, 22},
        {30, 31, 0, 33, 34, 30, 31, 37},
        {40, 41, 42, 43, 44, 45, 46, 47},
        {50, 51, 52, 53, 54, 55, 56, 57},
        {60, 61, 62, 63, 64, 65, 66, 67}}},
      // With RightColour 22 (F8 22 times) colour 0 is stamped and 22 is not.
      {"RightColour at the stamp is what shows through",
       Join({held, std::vector<std::string>(22, "key F8"), ClickOn(4, 3)}),
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 10, 11, 12, 47},
        {50, 51, 52, 53, 20, 0, 56, 57},
        {60, 61, 62, 63, 30, 31, 0, 67}}},
      {"a click off the view stamps nothing", Join({held, {"move 100 100\ndown left", "up left"}}), Fixture},
  };
  for (const StampCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.expected)), "") << c.what;
    EXPECT_EQ(run.state.at("Clipboard"), "3x3") << c.what;
    EXPECT_EQ(run.state.at("BrushHeld"), "1") << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), "9") << c.what;
  }
}

// A transparent colour named in the settings (or none) is what a held
// brush leaves out, on the screen and in its stamp, in place of RightColour
// (0 here). The block of (0, 0) to (2, 2), mirrored, is
// {12, 11, 10}, {22, 0, 20}, {0, 31, 30}; held with the pointer on pixel
// (4, 3), at (12, 46), its first column shows at screen column 11 (left of
// the cursor) on rows 46, 48 and 50, over picture pixels (4, 3) to (4, 5),
// colours 44, 54 and 64; then it is stamped there.
TEST(PlannedClipboard, TheTransparentColourShowsThroughInPlaceOfTheRightColour) {
  PlannedProgram planned;
  struct Case {
    const char* settings;
    const char* transparent;  // the state's
    int shown[3];             // screen column 11, rows 46, 48 and 50
    Rows expected;
  };
  const Case cases[] = {
      {"transparent = 22\n", "22", {12, 54, 0},
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 12, 11, 10, 47},
        {50, 51, 52, 53, 54, 0, 20, 57},
        {60, 61, 62, 63, 0, 31, 30, 67}}},
      {"transparent = 12\n", "12", {44, 22, 0},
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 44, 11, 10, 47},
        {50, 51, 52, 53, 22, 0, 20, 57},
        {60, 61, 62, 63, 0, 31, 30, 67}}},
      {"transparent = none\n", "", {12, 22, 64},
       {{10, 11, 12, 13, 14, 15, 16, 17},
        {20, 0, 22, 23, 24, 25, 26, 27},
        {30, 31, 0, 33, 34, 35, 36, 37},
        {40, 41, 42, 43, 12, 11, 10, 47},
        {50, 51, 52, 53, 22, 55, 20, 57},
        {60, 61, 62, 63, 64, 31, 30, 67}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", c.settings);
    WriteFileBytes("FIX.DPC", DpcOf(Fixture));
    const PassRun run = RunPasses(Join({Select(0, 0, 2, 2), {"key c", "key v", "key d", On(4, 3), "dump buffer held.bin"},
                                        ClickOn(4, 3)}),
                                  {"--settings", "S.CFG", "FIX.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.settings << run.result.err;
    const std::vector<uint8_t> held = ReadFileBytes("held.bin");
    ASSERT_EQ(held.size(), 64000u) << c.settings;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(held, 11, 46 + 2 * i), c.shown[i]) << c.settings << ", row " << 46 + 2 * i;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(c.expected)), "") << c.settings;
    EXPECT_EQ(run.state.at("Transparent"), c.transparent) << c.settings;
    EXPECT_EQ(run.state.at("RightColour"), "0") << c.settings;
  }
}

TEST(PlannedClipboard, CutLeavesRightColourAndZBringsThePixelsBack) {
  PlannedProgram planned;
  TempDir dir;
  // RightColour 2; the cut of pixels (1, 1) to (3, 2), in either case.
  const PassRun run = RunOnFixture(
      Join({{"key F8", "key F8"}, Select(1, 1, 3, 2), {"key x", "state cut.txt\ndump picture cut.bin", "key z"}}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const Rows cut = {
      {10, 11, 12, 13, 14, 15, 16, 17}, {20, 2, 2, 2, 24, 25, 26, 27}, {30, 2, 2, 2, 34, 35, 36, 37},
      {40, 41, 42, 43, 44, 45, 46, 47}, {50, 51, 52, 53, 54, 55, 56, 57}, {60, 61, 62, 63, 64, 65, 66, 67},
  };
  EXPECT_EQ(PlaneDifference(ReadFileBytes("cut.bin"), PlaneOf(cut)), "");
  EXPECT_EQ(ReadState("cut.txt").at("Clipboard"), "3x2");
  EXPECT_EQ(ReadState("cut.txt").at("Selection"), "1 1 3 2");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "");
  EXPECT_EQ(run.state.at("Clipboard"), "3x2");
}

TEST(PlannedClipboard, TheCutBlockHoldsThePixelsFromBeforeTheCut) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnFixture(Join({Select(3, 3, 5, 4), {"key X", "key V"}, ClickOn(0, 0)}));
  const Rows expected = {
      {43, 44, 45, 13, 14, 15, 16, 17}, {53, 54, 55, 23, 24, 25, 26, 27}, {30, 31, 0, 33, 34, 35, 36, 37},
      {40, 41, 42, 0, 0, 0, 46, 47},    {50, 51, 52, 0, 0, 0, 56, 57},    {60, 61, 62, 63, 64, 65, 66, 67},
  };
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(expected)), "");
}

TEST(PlannedClipboard, WithoutASelectionCopyAndCutTakeNothingAndPasteHoldsNoBrush) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnFixture({"key 9", "key c", "key x", "key v", "state empty.txt", On(2, 2) + "\ndown left",
                                    "up left"});
  const auto empty = ReadState("empty.txt");
  EXPECT_EQ(empty.at("Clipboard"), "");
  EXPECT_EQ(empty.at("BrushHeld"), "0");
  EXPECT_EQ(empty.at("UndoSteps"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "");
}

// The 3 by 2 block of pixels (3, 3) to (5, 4), 43 44 45 over 53 54 55,
// turned by the keys while held, then stamped at (0, 0).
struct TurnCase {
  const char* what;
  std::vector<std::string> keys;
  Rows stamped;  // the picture's top-left 3 by 3 pixels after the stamp
};

TEST(PlannedBrush, FDAndSTurnTheHeldBrushAndLeaveThePicture) {
  PlannedProgram planned;
  const TurnCase cases[] = {
      {"unturned", {}, {{43, 44, 45}, {53, 54, 55}, {30, 31, 0}}},
      {"F flips it", {"key F"}, {{53, 54, 55}, {43, 44, 45}, {30, 31, 0}}},
      {"f flips it too", {"key f"}, {{53, 54, 55}, {43, 44, 45}, {30, 31, 0}}},
      {"D mirrors it", {"key D"}, {{45, 44, 43}, {55, 54, 53}, {30, 31, 0}}},
      {"S turns it a quarter right", {"key s"}, {{53, 43, 12}, {54, 44, 22}, {55, 45, 0}}},
      {"S twice is a half turn", {"key S", "key S"}, {{55, 54, 53}, {45, 44, 43}, {30, 31, 0}}},
      {"S four times is no turn", {"key S", "key S", "key S", "key S"}, {{43, 44, 45}, {53, 54, 55}, {30, 31, 0}}},
      {"the Edit menu's Flip flips it", {"move 50 20\ndown left", "up left", "move 60 85\ndown left", "up left"},
       {{53, 54, 55}, {43, 44, 45}, {30, 31, 0}}},
  };
  for (const TurnCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({Select(3, 3, 5, 4), {"key c", "key v"}, c.keys,
                                           {"state turned.txt\ndump picture turned.bin"}, ClickOn(0, 0)}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    // The keys changed neither the picture nor the undo history.
    EXPECT_EQ(PlaneDifference(ReadFileBytes("turned.bin"), PlaneOf(Fixture)), "") << c.what;
    const auto turned = ReadState("turned.txt");
    EXPECT_EQ(turned.at("UndoSteps"), "0") << c.what;
    EXPECT_EQ(turned.at("BrushHeld"), "1") << c.what;
    EXPECT_EQ(turned.at("Selection"), "3 3 5 4") << c.what;
    Rows expected = Fixture;
    for (size_t y = 0; y < c.stamped.size(); ++y)
      for (size_t x = 0; x < c.stamped[y].size(); ++x) expected[y][x] = c.stamped[y][x];
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(expected)), "") << c.what;
  }
}

TEST(PlannedBrush, TheHeldBrushShowsAtThePointerOnTheScreenOnly) {
  // On the 31 by 31 start-up picture, pixel (p, q) colour 31 + 2 (p + q):
  // RightColour 41 from the palette strip, then the 12 by 10 block of (0, 0)
  // to (11, 9) held with the pointer on pixel (14, 12), at (32, 64). At zoom
  // 2 the brush covers columns 31 to 54 and rows 64 to 83; the cursor covers
  // columns 32 to 51 from row 64, so column 31 and columns 52 to 54 show it.
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses(Join({{"move 100 170\ndown right", "up right"}, Select(0, 0, 11, 9),
                                      {"key c", "key v", On(14, 12)}}));
  ASSERT_EQ(run.state.at("RightColour"), "41");
  struct Shown {
    int x, y, colour;
  };
  const Shown shown[] = {
      {31, 64, 31},   // brush pixel (0, 0)
      {31, 73, 39},   // (0, 4), the second row of its block
      {31, 74, 93},   // (0, 5) is colour 41, RightColour: picture pixel (14, 17) shows
      {31, 83, 49},   // (0, 9)
      {52, 64, 51},   // (10, 0)
      {54, 83, 71},   // (11, 9)
      {55, 64, 107},  // right of the brush: picture pixel (26, 12)
      {31, 84, 103},  // below it: picture pixel (14, 22)
      {30, 64, 81},   // left of it: picture pixel (13, 12)
  };
  for (const Shown& p : shown) EXPECT_EQ(At(run.buffer, p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(run.state.at("BrushHeld"), "1");
  EXPECT_EQ(run.state.at("Clipboard"), "12x10");
}

struct DropCase {
  const char* what;
  std::vector<std::string> drop;
};

TEST(PlannedBrush, TheRightButtonEscAndAnotherToolDropItAndEscAsksNothing) {
  PlannedProgram planned;
  const DropCase cases[] = {
      {"the right button", {On(4, 3) + "\ndown right", "up right"}},
      {"the right button off the view", {"move 200 100\ndown right", "up right"}},
      {"Esc", {"key Esc"}},
      {"another tool", {"key 3"}},
  };
  for (const DropCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({Select(0, 0, 2, 2), {"key c", "key v"}, c.drop,
                                           {"state dropped.txt\ndump screen dropped.bin", "key 9"}, ClickOn(4, 3)}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadState("dropped.txt").at("BrushHeld"), "0") << c.what;
    EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("dropped.bin"))) << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos) << c.what;
    // The click after the drop stamps nothing.
    EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "") << c.what;
    EXPECT_EQ(run.state.at("Clipboard"), "3x3") << c.what;
  }
}

TEST(PlannedBrush, EscWithNothingHeldOrSelectedStillAsksReallyExit) {
  // The first Esc drops the brush, the second clears the selection, the
  // third asks.
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnFixture(Join({Select(0, 0, 2, 2), {"key c", "key v", "key Esc", "key Esc", "key Esc",
                                                               "dump screen box.bin\nkey n"}}));
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin")));
  EXPECT_EQ(run.state.at("Selection"), "");
  EXPECT_EQ(run.result.exitCode, 0);
}

struct DirectoryDrive {
  DirectoryDrive() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DirectoryDrive() { unsetenv("PELMORA_DRIVE_C"); }
};

// Each character of `name` typed into the load dialog's emptied name field;
// Enter makes it the mask, which lists the file alone, and Enter again
// loads it.
std::string TypedName(const std::string& name) {
  std::string out;
  for (int i = 0; i < 5; ++i) out += "key Backspace\nwait 50\n";
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out + "key Enter\nwait 50\nkey Enter\nwait 50";
}

TEST(PlannedClipboard, LastsAcrossANewPictureAndALoadThatDropTheSelection) {
  // The new picture and the loaded one are 8 by 6, as FIX.DPC is: the
  // selection goes although the size stays.
  PlannedProgram planned;
  TempDir dir;
  DirectoryDrive drive;
  WriteFileBytes("TWO.DPC", DpcOf(Rows(6, std::vector<int>(8, 9))));
  const PassRun run = RunOnFixture(Join({Select(0, 0, 2, 2), {"key c", "key F1", "key y", "type 8\nkey Enter",
                                                               "type 6\nkey Enter", "state new.txt"},
                                         {"key v"}, ClickOn(1, 1), {"dump picture new.bin", "key Esc"},
                                         Select(1, 1, 3, 3),
                                         // The stamp changed the new picture: F2 asks
                                         // first whether to save it, n.
                                         {"state selected.txt", "key F2", "key n\nwait 300", TypedName("TWO.DPC"),
                                          "wait 300\nstate loaded.txt"},
                                         {"key v"}, ClickOn(6, 4)}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const auto fresh = ReadState("new.txt");
  EXPECT_EQ(fresh.at("Window1.Title"), "UNSAVED");
  EXPECT_EQ(fresh.at("Clipboard"), "3x3");
  EXPECT_EQ(fresh.at("Selection"), "");
  // The new picture is RightColour, 0, all over.
  const Rows onNew = {{0, 0, 0, 0, 0, 0, 0, 0},  {0, 10, 11, 12, 0, 0, 0, 0}, {0, 20, 0, 22, 0, 0, 0, 0},
                      {0, 30, 31, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0},     {0, 0, 0, 0, 0, 0, 0, 0}};
  EXPECT_EQ(PlaneDifference(ReadFileBytes("new.bin"), PlaneOf(onNew)), "");
  EXPECT_EQ(ReadState("selected.txt").at("Selection"), "1 1 3 3");
  const auto loaded = ReadState("loaded.txt");
  ASSERT_EQ(loaded.at("Window1.Title"), "TWO.DPC");
  EXPECT_EQ(loaded.at("Clipboard"), "3x3");
  EXPECT_EQ(loaded.at("Selection"), "");
  const Rows onLoaded = {{9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 9, 9},   {9, 9, 9, 9, 9, 9, 9, 9},
                         {9, 9, 9, 9, 9, 9, 9, 9}, {9, 9, 9, 9, 9, 9, 10, 11}, {9, 9, 9, 9, 9, 9, 20, 9}};
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(onLoaded)), "");
}

struct SizeCase {
  const char* what;
  std::vector<std::string> keys;
  const char* selection;
};

TEST(PlannedSelecter, TheSelectionGoesWhenThePictureChangesSize) {
  PlannedProgram planned;
  const SizeCase cases[] = {
      {"a quarter turn", {"key s"}, ""},
      {"a resize", {"key a", "type 10\nkey Enter", "type 6\nkey Enter"}, ""},
      {"a resize to the same size keeps it", {"key A", "type 8\nkey Enter", "type 6\nkey Enter"}, "1 1 3 2"},
      {"the Edit menu's Rotate", {"move 50 20\ndown left", "up left", "move 60 105\ndown left", "up left"}, ""},
      {"invert keeps it", {"key i"}, "1 1 3 2"},
      {"flip keeps it", {"key f"}, "1 1 3 2"},
      {"mirror keeps it", {"key d"}, "1 1 3 2"},
  };
  for (const SizeCase& c : cases) {
    TempDir dir;
    const PassRun run = RunOnFixture(Join({Select(1, 1, 3, 2), c.keys, {"move 200 150"}}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(run.state.at("Selection"), c.selection) << c.what;
  }
}

TEST(PlannedSelecter, TheSelectionGoesWithAQuarterTurnOfASquarePicture) {
  // The 31 by 31 start-up picture keeps its size when turned.
  PlannedProgram planned;
  const SizeCase cases[] = {
      {"S", {"key S"}, ""},
      {"the Edit menu's Rotate", {"move 50 20\ndown left", "up left", "move 60 105\ndown left", "up left"}, ""},
      {"F keeps it", {"key F"}, "1 1 3 2"},
  };
  for (const SizeCase& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Select(1, 1, 3, 2), c.keys, {"move 200 150"}}));
    ASSERT_EQ(run.state.at("PicWidth"), "31") << c.what;
    EXPECT_EQ(run.state.at("Selection"), c.selection) << c.what;
  }
}

TEST(PlannedEditMenu, CopyCutAndPasteDoWhatTheirKeysDo) {
  // On the 31 by 31 start-up picture, whose view (columns 3 to 64, rows 40
  // to 101) lies under the Edit menu: Paste at (60, 75) is over pixel
  // (28, 17). The button held on after the click on Paste does not stamp;
  // the next press does.
  PlannedProgram planned;
  TempDir dir;
  const std::vector<std::string> openEdit = {"move 50 20\ndown left", "up left"};
  const PassRun run = RunPasses(Join({Select(1, 1, 3, 2), openEdit, {"move 60 65\ndown left", "up left",
                                                                      "state cut.txt\ndump picture cut.bin"},
                                      openEdit, {"move 60 75\ndown left", "", "", "up left", "state held.txt\ndump picture held.bin"},
                                      {"down left", "up left"}}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  std::vector<uint8_t> cut = StartPicture();
  for (int y = 1; y <= 2; ++y)
    for (int x = 1; x <= 3; ++x) Put(cut, x, y, 0);
  EXPECT_EQ(PlaneDifference(ReadFileBytes("cut.bin"), cut), "");
  EXPECT_EQ(ReadState("cut.txt").at("Clipboard"), "3x2");
  EXPECT_EQ(ReadState("held.txt").at("BrushHeld"), "1");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("held.bin"), cut), "");
  std::vector<uint8_t> stamped = cut;
  const int block[2][3] = {{35, 37, 39}, {37, 39, 41}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Put(stamped, 28 + x, 17 + y, static_cast<uint8_t>(block[y][x]));
  EXPECT_EQ(PlaneDifference(run.picture, stamped), "");
}

TEST(PlannedEditMenu, CopyThenPasteFromTheMenu) {
  PlannedProgram planned;
  TempDir dir;
  const std::vector<std::string> openEdit = {"move 50 20\ndown left", "up left"};
  const PassRun run = RunPasses(Join({Select(1, 1, 3, 2), openEdit, {"move 60 55\ndown left", "up left"}, openEdit,
                                      {"move 60 75\ndown left", "up left"}, ClickOn(0, 0)}));
  std::vector<uint8_t> expected = StartPicture();
  const int block[2][3] = {{35, 37, 39}, {37, 39, 41}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) Put(expected, x, y, static_cast<uint8_t>(block[y][x]));
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
  EXPECT_EQ(run.state.at("Clipboard"), "3x2");
}

TEST(ClassicSelecter, TheClassicProgramLeavesTool9CXVAndTheEditEntriesInert) {
  ClassicProgram classic;
  TempDir dir;
  const std::vector<std::string> openEdit = {"move 50 20\ndown left", "up left"};
  // KeyChar keeps a key that has no command until the next pass reads.
  const PassRun run = RunOnFixture(Join({Select(1, 1, 3, 2), {"state dragged.txt", "key c", "state c.txt", "key x",
                                                               "state x.txt", "key v", "state v.txt", "key C",
                                                               "key X", "key V"},
                                         ClickOn(4, 3), openEdit, {"move 60 55\ndown left", "up left"}, openEdit,
                                         {"move 60 65\ndown left", "up left"}, openEdit,
                                         {"move 60 75\ndown left", "up left"}, {"key 9\nmove 200 150"}}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ReadState("dragged.txt").at("Selection"), "");
  EXPECT_EQ(ReadState("c.txt").at("KeyChar"), "99");
  EXPECT_EQ(ReadState("x.txt").at("KeyChar"), "120");
  EXPECT_EQ(ReadState("v.txt").at("KeyChar"), "118");
  EXPECT_EQ(ReadState("v.txt").at("BrushHeld"), "0");
  EXPECT_EQ(run.state.at("Mode"), "classic");
  EXPECT_EQ(run.state.at("Selection"), "");
  EXPECT_EQ(run.state.at("Clipboard"), "");
  EXPECT_EQ(run.state.at("BrushHeld"), "0");
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneOf(Fixture)), "");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
  // No outline where the planned program draws one: row 42 shows pixel row 1.
  const int row42[] = {20, 0, 0, 22, 22, 23, 23, 24};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(At(run.buffer, 4 + k, 42), row42[k]) << 4 + k;
}

}  // namespace
