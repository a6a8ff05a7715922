// The marks' pattern (E) and the marker's kinds (3 again) through whole
// scripted runs: the level it steps through, the pixels a dithered dab, a
// roller's band and a shape leave, the shape's rubber band through the
// same pattern; the round brush's disc and its joined stroke, the spray's
// dots in their disc, the same in a replayed run; and the classic program,
// in which E and 3 again do nothing new. The picture is 150 by 40 pixels of
// colour 5 in window 1 at zoom 2: the marker at (2p + 4, 2q + 40) paints
// picture pixel (p, q).
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "shell/tools_support.h"

namespace {

constexpr uint8_t Ground = 5;
constexpr uint8_t Ink = 150;
constexpr int Width = 150;
constexpr int Height = 40;

std::string MoveTo(int p, int q) { return "move " + std::to_string(2 * p + 4) + " " + std::to_string(2 * q + 40); }

std::vector<uint8_t> Plain() {
  std::vector<uint8_t> plane(64000, 0);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) Put(plane, x, y, Ground);
  return plane;
}

PassRun RunOnPlain(const std::vector<std::string>& groups) {
  WriteFileBytes("P.DPC", DpcBytes(Width - 1, Height - 1, std::vector<uint16_t>(Width * Height, Ground)));
  return RunPasses(groups, {"P.DPC"});
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<std::string> Repeat(const std::string& group, int times) {
  return std::vector<std::string>(static_cast<size_t>(times), group);
}

// The plain picture with Ink at each (x, y).
std::vector<uint8_t> PlainWith(const std::vector<std::pair<int, int>>& pixels) {
  std::vector<uint8_t> plane = Plain();
  for (const auto& [x, y] : pixels) Put(plane, x, y, Ink);
  return plane;
}

TEST(PlannedDither, EStepsThePatternAndRoundToSolid) {
  PlannedProgram planned;
  const char* const levels[] = {"SOLID", "1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8", "SOLID"};
  for (int presses = 0; presses <= 8; ++presses) {
    TempDir dir;
    const PassRun run = RunOnPlain(Repeat(presses % 2 ? "key e" : "key E", presses));
    EXPECT_EQ(run.state.at("Dither"), levels[presses]) << presses << " presses";
  }
}

struct MarkCase {
  const char* what;
  std::vector<std::string> groups;
  std::vector<std::pair<int, int>> painted;
};

void ExpectMarks(const MarkCase& c) {
  TempDir dir;
  const PassRun run = RunOnPlain(c.groups);
  ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
  EXPECT_EQ(PlaneDifference(run.picture, PlainWith(c.painted)), "") << c.what;
}

TEST(PlannedDither, MarksKeepThePicturesPixelsWhereThePatternIsOff) {
  PlannedProgram planned;
  const MarkCase cases[] = {
      {"a marker dab of 4 at (10, 5), 4/8: the pixels of (8, 3) to (11, 6) whose x + y is even",
       Join(Repeat("key e", 4), {"key 3", "key +", "key +", "key +", MoveTo(10, 5) + "\ndown left", "up left"}),
       {{9, 3}, {11, 3}, {8, 4}, {10, 4}, {9, 5}, {11, 5}, {8, 6}, {10, 6}}},
      {"a joined marker stroke at 1/8 along row 4: the pixels of x 0, 4, 8 ... of that row",
       Join({"key e"}, {"key 3", MoveTo(2, 4) + "\ndown left", MoveTo(14, 4), "up left"}),
       {{4, 4}, {8, 4}, {12, 4}}},
      {"the horizontal roller of 3 moved sideways at 1/8: rows 8 and 10 of the band, four columns apart",
       {"key e", "key 4", "key +", "key +", "move 10 50", "down left", "move 60 50", "up left"},
       {{4, 8}, {8, 8}, {12, 8}, {16, 8}, {20, 8}, {24, 8}, {28, 8}, {6, 10}, {10, 10}, {14, 10}, {18, 10},
        {22, 10}, {26, 10}}},
      {"the shaper's filled box from (1, 1) to (6, 4) at 2/8: its pixels of even x and y",
       {"key e", "key e", "key 8", "key 8", "key 8", MoveTo(1, 1) + "\ndown left", MoveTo(6, 4), "up left"},
       {{2, 2}, {4, 2}, {6, 2}, {2, 4}, {4, 4}, {6, 4}}},
      {"E again to solid: the whole dab", Join(Repeat("key e", 8), {"key 3", "key +", MoveTo(10, 5) + "\ndown left",
                                                                   "up left"}),
       {{9, 4}, {10, 4}, {9, 5}, {10, 5}}},
  };
  for (const MarkCase& c : cases) ExpectMarks(c);
}

TEST(PlannedDither, TheShapesRubberBandShowsThePattern) {
  PlannedProgram planned;
  TempDir dir;
  // The filled box from (1, 1) to (6, 4) at 2/8, held: on the screen the
  // blocks of (2, 2), (4, 2) and (6, 2) in the left colour at rows 44 and
  // 45, those of (3, 2) and (5, 2) in the picture's colour.
  const PassRun run = RunOnPlain({"key e", "key e", "key 8", "key 8", "key 8", MoveTo(1, 1) + "\ndown left",
                                  MoveTo(6, 4), ""});
  for (int y = 44; y <= 45; ++y) {
    EXPECT_EQ(At(run.buffer, 7, y), Ink);
    EXPECT_EQ(At(run.buffer, 8, y), Ink);
    EXPECT_EQ(At(run.buffer, 9, y), Ground);
    EXPECT_EQ(At(run.buffer, 10, y), Ground);
    EXPECT_EQ(At(run.buffer, 11, y), Ink);
    EXPECT_EQ(At(run.buffer, 13, y), Ground);
    EXPECT_EQ(At(run.buffer, 15, y), Ink);
  }
  // Row 1 of the box is all off.
  for (int x = 5; x <= 16; ++x) EXPECT_EQ(At(run.buffer, x, 42), Ground) << x;
  EXPECT_EQ(PlaneDifference(run.picture, Plain()), "");
}

TEST(PlannedMarker, TheKindStepsWithThreeAgainAndTheToolBoxes) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* kind;
    const char* name;
  };
  const Case cases[] = {
      {"3 chooses the marker with the square", {"key 3"}, "SQUARE", "MARKER: SQUARE"},
      {"3 again: round", Repeat("key 3", 2), "ROUND", "MARKER: ROUND"},
      {"then the spray", Repeat("key 3", 3), "SPRAY", "MARKER: SPRAY"},
      {"and round to the square", Repeat("key 3", 4), "SQUARE", "MARKER: SQUARE"},
      {"another tool and back keeps the kind", {"key 3", "key 3", "key 4", "key 3"}, "ROUND", "MARKER: ROUND"},
      {"a click on the tool box steps it", {"key 3", "move 30 195\ndown left", "up left"}, "ROUND",
       "MARKER: ROUND"},
      {"a click on the tool-name box steps it", {"key 3", "move 120 195\ndown right", "up right"}, "ROUND",
       "MARKER: ROUND"},
      {"a held click steps once", {"key 3", "move 30 195\ndown left", "", "", "up left"}, "ROUND", "MARKER: ROUND"},
      {"with another tool the tool box does not step it", {"key 4", "move 30 195\ndown left", "up left"}, "SQUARE",
       "HORIZONTAL ROLLER"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnPlain(c.groups);
    EXPECT_EQ(run.state.at("MarkerKind"), c.kind) << c.what;
    EXPECT_EQ(run.state.at("ToolName"), c.name) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, Plain()), "") << c.what;
  }
}

TEST(PlannedMarker, TheRoundBrushPaintsItsDiscAndJoinsItsStrokes) {
  PlannedProgram planned;
  const std::vector<std::string> round = {"key 3", "key 3"};
  const MarkCase cases[] = {
      {"a dab of 5 at (10, 5): the disc from (8, 3) to (12, 7)",
       Join(round, {"key +", "key +", "key +", "key +", MoveTo(10, 5) + "\ndown left", "up left"}),
       {{9, 3}, {10, 3}, {11, 3}, {8, 4}, {9, 4}, {10, 4}, {11, 4}, {12, 4}, {8, 5}, {9, 5}, {10, 5}, {11, 5},
        {12, 5}, {8, 6}, {9, 6}, {10, 6}, {11, 6}, {12, 6}, {9, 7}, {10, 7}, {11, 7}}},
      {"a dab of 3: a plus", Join(round, {"key +", "key +", MoveTo(10, 5) + "\ndown left", "up left"}),
       {{10, 4}, {9, 5}, {10, 5}, {11, 5}, {10, 6}}},
      {"a stroke of 3 from (3, 5) to (8, 5): the plus along the row, joined",
       Join(round, {"key +", "key +", "move 10 50", "down left", "move 20 50", "up left"}),
       {{3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}, {8, 4}, {2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5},
        {9, 5}, {3, 6}, {4, 6}, {5, 6}, {6, 6}, {7, 6}, {8, 6}}},
      {"at the picture's corner the disc is cut",
       Join(round, {"key +", "key +", MoveTo(0, 0) + "\ndown left", "up left"}), {{0, 0}, {1, 0}, {0, 1}}},
  };
  for (const MarkCase& c : cases) ExpectMarks(c);
}

// The spray of 8 held at (20, 10) for `passes` passes.
std::vector<std::string> SprayAt(int passes) {
  std::vector<std::string> groups = {"key 3", "key 3", "key 3"};
  for (int i = 0; i < 7; ++i) groups.push_back("key +");
  groups.push_back(MoveTo(20, 10) + "\ndown left");
  for (int i = 1; i < passes; ++i) groups.push_back("");
  groups.push_back("up left");
  return groups;
}

// The disc of 8, as rows of its box from (16, 6).
const std::vector<std::string> DiscOf8 = {"..####..", ".######.", "########", "########",
                                          "########", "########", ".######.", "..####.."};

std::set<std::pair<int, int>> Sprayed(const std::vector<uint8_t>& picture) {
  std::set<std::pair<int, int>> dots;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (At(picture, x, y) != Ground) dots.emplace(x, y);
  return dots;
}

TEST(PlannedMarker, TheSprayPutsDotsInItsDiscTheSameInEveryRun) {
  PlannedProgram planned;
  std::set<std::pair<int, int>> once, again, longer;
  {
    TempDir dir;
    once = Sprayed(RunOnPlain(SprayAt(1)).picture);
  }
  {
    TempDir dir;
    again = Sprayed(RunOnPlain(SprayAt(1)).picture);
  }
  {
    TempDir dir;
    const PassRun run = RunOnPlain(SprayAt(3));
    longer = Sprayed(run.picture);
    EXPECT_EQ(run.state.at("MarkerKind"), "SPRAY");
  }
  // One pass: 8 dots of the disc (some may fall on one pixel); a replayed
  // run sprays the same.
  EXPECT_FALSE(once.empty());
  EXPECT_LE(once.size(), 8u);
  EXPECT_EQ(once, again);
  // More passes add dots of their own.
  EXPECT_GT(longer.size(), once.size());
  for (const auto& dot : once) EXPECT_TRUE(longer.count(dot)) << dot.first << "," << dot.second;
  for (const auto& [x, y] : longer) {
    const int col = x - 16, row = y - 6;
    ASSERT_TRUE(col >= 0 && col < 8 && row >= 0 && row < 8) << x << "," << y;
    EXPECT_EQ(DiscOf8[static_cast<size_t>(row)][static_cast<size_t>(col)], '#') << x << "," << y;
  }
}

TEST(PlannedMarker, TheSprayGoesThroughThePattern) {
  PlannedProgram planned;
  TempDir dir;
  // At 2/8 only pixels of even x and y can take a dot.
  const PassRun run = RunOnPlain(Join({"key e", "key e"}, SprayAt(6)));
  const auto dots = Sprayed(run.picture);
  EXPECT_FALSE(dots.empty());
  for (const auto& [x, y] : dots) EXPECT_TRUE(x % 2 == 0 && y % 2 == 0) << x << "," << y;
}

TEST(ClassicMarks, EAndThreeAgainDoNothingNew) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunOnPlain(Join(Repeat("key e", 4), {"key 3", "key 3", "key 3", "key +",
                                                           MoveTo(10, 5) + "\ndown left", "up left"}));
  EXPECT_EQ(run.state.at("Dither"), "SOLID");
  EXPECT_EQ(run.state.at("MarkerKind"), "SQUARE");
  EXPECT_EQ(run.state.at("ToolName"), "MARKER");
  EXPECT_EQ(PlaneDifference(run.picture, PlainWith({{9, 4}, {10, 4}, {9, 5}, {10, 5}})), "");
}

}  // namespace
