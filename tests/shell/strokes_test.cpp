// The marker's and the rollers' strokes through whole scripted runs: joined
// from pass to pass in the planned program, a mark a pass in the classic
// one; and marks at the picture's edges, kept to the picture in the planned
// program, written past it (into the hidden rest of the row, or the next
// row) in the classic one.
#include <gtest/gtest.h>

#include <memory>

#include "shell/tools_support.h"

namespace {

constexpr uint8_t Ground = 5;

// A picture of w by h pixels of colour 5 on the command line, and the plane
// it loads into.
std::vector<uint8_t> PlainPicture(int w, int h) {
  WriteFileBytes("P.DPC", DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1),
                                   std::vector<uint16_t>(static_cast<size_t>(w * h), Ground)));
  std::vector<uint8_t> plane(64000, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(plane, x, y, Ground);
  return plane;
}

struct StrokeCase {
  const char* what;
  std::vector<std::string> groups;
  // The painted pixels as runs along a row: (y, first x, last x), colour 150;
  // and single columns: (x, first y, last y).
  std::vector<std::vector<int>> rows;
  std::vector<std::vector<int>> columns;
};

void ExpectStrokes(const StrokeCase& c) {
  TempDir dir;
  // 150 by 40 pixels: window 1 at zoom 2 reaches column 303, and the pointer
  // at (2p + 4, 2q + 40) maps the marker to pixel (p, q).
  std::vector<uint8_t> expected = PlainPicture(150, 40);
  const PassRun run = RunPasses(c.groups, {"P.DPC"});
  ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
  for (const auto& r : c.rows)
    for (int x = r[1]; x <= r[2]; ++x) Put(expected, x, r[0], 150);
  for (const auto& k : c.columns)
    for (int y = k[1]; y <= k[2]; ++y) Put(expected, k[0], y, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
}

// The marker pressed at (10, 50), then at 110 and 210 in the next two passes:
// 200 pixels in 100 ms, picture pixels 3, 53 and 103 of row 5.
const std::vector<std::string> FastDrag = {"key 3\nmove 10 50", "down left", "move 110 50", "move 210 50",
                                           "up left"};

TEST(PlannedStrokes, AFastDragPaintsOneConnectedPiece) {
  PlannedProgram planned;
  const StrokeCase cases[] = {
      {"the marker across 200 pixels in two passes", FastDrag, {{5, 3, 103}}, {}},
      {"the marker down and across: each row of the line, (3, 5) to (9, 8)",
       {"key 3\nmove 10 50", "down left", "move 22 56", "up left"}, {{5, 3, 3}, {6, 4, 5}, {7, 6, 7}, {8, 8, 9}}, {}},
      {"the marker of size 3: a band three rows tall",
       {"key 3", "key +", "key +", "move 10 50", "down left", "move 60 50", "up left"},
       {{4, 2, 29}, {5, 2, 29}, {6, 2, 29}}, {}},
      {"the horizontal roller of size 3 moved sideways: a band",
       {"key 4", "key +", "key +", "move 10 50", "down left", "move 60 50", "up left"},
       // The roller maps (10, 50) to pixel (3, 9) and (60, 50) to (28, 9).
       {{8, 3, 28}, {9, 3, 28}, {10, 3, 28}}, {}},
      {"the vertical roller of size 3 moved up and down: a band",
       {"key 5", "key +", "key +", "move 10 50", "down left", "move 10 70", "up left"},
       // It maps (10, 50) to pixel (7, 4) and (10, 70) to (7, 14).
       {}, {{6, 4, 14}, {7, 4, 14}, {8, 4, 14}}},
      {"a pass off the view breaks the stroke",
       {"key 3\nmove 10 50", "down left", "move 30 50", "move 30 30", "move 50 50", "move 60 50", "up left"},
       {{5, 3, 13}, {5, 23, 28}}, {}},
      {"let go and pressed again: no line between",
       {"key 3\nmove 10 50", "down left", "up left\nmove 60 50", "down left", "up left"}, {{5, 3, 3}, {5, 28, 28}},
       {}},
  };
  for (const StrokeCase& c : cases) ExpectStrokes(c);
}

TEST(ClassicStrokes, TheClassicProgramPaintsOneMarkAPass) {
  ClassicProgram classic;
  const StrokeCase cases[] = {
      {"the marker across 200 pixels in two passes: three dabs", FastDrag, {{5, 3, 3}, {5, 53, 53}, {5, 103, 103}},
       {}},
      {"the horizontal roller: three columns",
       {"key 4", "key +", "key +", "move 10 50", "down left", "move 60 50", "move 110 50", "up left"}, {},
       {{3, 8, 10}, {28, 8, 10}, {53, 8, 10}}},
  };
  for (const StrokeCase& c : cases) ExpectStrokes(c);
}

// Strokes whose button goes up between two passes, the pointer moved since
// the last pass saw it down. The picture and the pointer's places as in
// ExpectStrokes: (2p + 4, 2q + 40) is the marker's pixel (p, q).
struct ReleaseCase {
  const char* what;
  std::vector<std::string> groups;
  std::vector<std::string> settings;  // lines of a settings file, when any
  // The painted pixels, of colour `colour`: runs along a row, (y, first x,
  // last x), and single columns, (x, first y, last y).
  uint8_t colour;
  std::vector<std::vector<int>> rows;
  std::vector<std::vector<int>> columns;
};

void ExpectReleases(const ReleaseCase& c) {
  TempDir dir;
  std::vector<uint8_t> expected = PlainPicture(150, 40);
  std::vector<std::string> args = {"P.DPC"};
  if (!c.settings.empty()) {
    std::string text;
    for (const std::string& line : c.settings) text += line + "\n";
    WriteFileText("S.CFG", text);
    args = {"--settings", "S.CFG", "P.DPC"};
  }
  const PassRun run = RunPasses(c.groups, args);
  ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
  for (const auto& r : c.rows)
    for (int x = r[1]; x <= r[2]; ++x) Put(expected, x, r[0], c.colour);
  for (const auto& k : c.columns)
    for (int y = k[1]; y <= k[2]; ++y) Put(expected, k[0], y, c.colour);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
}

// The marker held at (10, 50), pixel (3, 5), then moved 200 pixels to
// (210, 50), pixel (103, 5), and let go in the same moment.
const std::vector<std::string> HeldThenLetGoAtOnce = {"key 3\nmove 10 50", "down left", "move 210 50\nup left", ""};
// Pressed, moved and let go all in one moment: a drag within one pass.
const std::vector<std::string> DragWithinAPass = {"key 3\nmove 10 50", "down left\nmove 210 50\nup left", ""};
// Let go at (110, 50), pixel (53, 5), and pressed again at (210, 70),
// pixel (103, 15), in one moment.
const std::vector<std::string> LetGoAndPressedAgain = {"key 3\nmove 10 50", "down left",
                                                       "move 110 50\nup left\nmove 210 70\ndown left", "up left", ""};

TEST(Strokes, AStrokeLetGoAtOnceEndsWhereTheButtonWentUp) {
  PlannedProgram planned;
  const ReleaseCase cases[] = {
      {"the marker held, moved 200 pixels and let go at once: the whole line", HeldThenLetGoAtOnce, {}, 150,
       {{5, 3, 103}}, {}},
      {"pressed, moved 200 pixels and let go in one moment: the whole line", DragWithinAPass, {}, 150, {{5, 3, 103}},
       {}},
      {"pressed, moved in two steps and let go within one pass's wait: the whole line",
       {"key 3\nmove 10 50", "down left\nwait 10\nmove 110 50\nwait 10\nmove 210 50\nwait 10\nup left", "", ""}, {},
       150, {{5, 3, 103}}, {}},
      {"moved on after the button went up: the line ends where it went up",
       {"key 3\nmove 10 50", "down left", "move 210 50\nup left\nmove 300 80", ""}, {}, 150, {{5, 3, 103}}, {}},
      {"the right button: the line in the right colour, 0",
       {"key 3\nmove 10 50", "down right", "move 210 50\nup right", ""}, {}, 0, {{5, 3, 103}}, {}},
      {"down and across, let go at once: each row of the line, (3, 5) to (9, 8)",
       {"key 3\nmove 10 50", "down left", "move 22 56\nup left", ""}, {}, 150,
       {{5, 3, 3}, {6, 4, 5}, {7, 6, 7}, {8, 8, 9}}, {}},
      {"the horizontal roller let go at once: pixel (3, 9) to (103, 9)",
       {"key 4\nmove 10 50", "down left", "move 210 50\nup left", ""}, {}, 150, {{9, 3, 103}}, {}},
      {"the vertical roller let go at once: pixel (7, 4) to (7, 24)",
       {"key 5\nmove 10 50", "down left", "move 10 90\nup left", ""}, {}, 150, {}, {{7, 4, 24}}},
      {"let go off the view: the stroke ends at its last pass's pixel, (53, 5)",
       {"key 3\nmove 10 50", "down left", "move 110 50", "move 210 30\nup left", ""}, {}, 150, {{5, 3, 53}}, {}},
      {"let go and pressed again elsewhere at once: the line to the release, then a new dab", LetGoAndPressedAgain,
       {}, 150, {{5, 3, 53}, {15, 103, 103}}, {}},
      {"smooth strokes off: a dab a pass, none where the button went up", HeldThenLetGoAtOnce,
       {"smooth_strokes = off"}, 150, {{5, 3, 3}}, {}},
  };
  for (const ReleaseCase& c : cases) ExpectReleases(c);
}

TEST(Strokes, TheClassicProgramSeesTheButtonsAsTheyAreAtThePass) {
  ClassicProgram classic;
  const ReleaseCase cases[] = {
      {"held, moved 200 pixels and let go at once: the press's dab alone", HeldThenLetGoAtOnce, {}, 150,
       {{5, 3, 3}}, {}},
      {"pressed, moved and let go in one moment: nothing", DragWithinAPass, {}, 150, {}, {}},
      {"let go and pressed again elsewhere at once: a dab at each pass", LetGoAndPressedAgain, {}, 150,
       {{5, 3, 3}, {15, 103, 103}}, {}},
  };
  for (const ReleaseCase& c : cases) ExpectReleases(c);
}

// BrushSize 3 at the start-up picture's last column and row, pixel (30, 30):
// the marker at (64, 100) reaches columns and rows 29 to 31.
const std::vector<std::string> CornerDab = {"key 3", "key +", "key +", "move 64 100", "down left", "up left"};

TEST(PlannedMarks, AreKeptToThePicture) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses(CornerDab);
  std::vector<uint8_t> expected = StartPicture();
  PutMap(expected, 29, 29, {"##", "##"}, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

TEST(ClassicMarks, TheClassicProgramWritesPastThePicture) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunPasses(CornerDab);
  std::vector<uint8_t> expected = StartPicture();
  PutMap(expected, 29, 29, {"###", "###", "###"}, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

// A picture 320 pixels wide, zoomed out to 1 from column 316, scrolls to
// column 153 in the classic program: its last column, 319, is then under the
// pointer at x 170, and BrushSize 3 there reaches column 320, which is
// column 0 of the next row. The planned program stops that scroll at column
// 6, where the view's last column shows the picture's last: column 319 is
// under the pointer at x 317.
std::vector<std::string> RightEdgeDab(const std::string& dabAt) {
  return {"key 2\nmove 316 45", "down right", "up right", "state zoomed.txt", "key 3", "key +", "key +",
          dabAt, "down left", "up left"};
}

TEST(Marks, AtThePlanesRightEdgeAreCutInThePlannedProgramAndWrapInTheClassicOne) {
  struct Case {
    bool classic;
    std::vector<std::vector<int>> painted;  // (x, y)
    const char* dabAt;
    const char* scroll;
  };
  const Case cases[] = {
      {false, {{318, 4}, {319, 4}, {318, 5}, {319, 5}, {318, 6}, {319, 6}}, "move 317 45", "6"},
      {true, {{318, 4}, {319, 4}, {0, 5}, {318, 5}, {319, 5}, {0, 6}, {318, 6}, {319, 6}, {0, 7}}, "move 170 45",
       "153"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ClassicProgram> classic;
    std::unique_ptr<PlannedProgram> planned;
    if (c.classic)
      classic = std::make_unique<ClassicProgram>();
    else
      planned = std::make_unique<PlannedProgram>();
    TempDir dir;
    std::vector<uint8_t> expected = PlainPicture(320, 20);
    const PassRun run = RunPasses(RightEdgeDab(c.dabAt), {"P.DPC"});
    const auto zoomed = ReadState("zoomed.txt");
    ASSERT_EQ(zoomed.at("Window1.Zoom"), "1");
    ASSERT_EQ(zoomed.at("Window1.ScrollX"), c.scroll);
    for (const auto& p : c.painted) Put(expected, p[0], p[1], 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << (c.classic ? "classic" : "planned");
  }
}

// The text tool's "A" with its top-left corner at pixel (28, 6), the pointer
// at (57, 50): its glyph is five columns wide, two of them past the start-up
// picture's last column, 30.
const std::vector<std::string> TextAtTheEdge = {"key 6\nmove 57 50", "down left", "type A\nkey Enter\nup left"};

TEST(Marks, TheTextToolsLettersAreCutAtThePicturesEdge) {
  struct Case {
    bool classic;
    std::vector<std::string> glyph;
  };
  const Case cases[] = {
      {false, {".##", "#..", "#..", "###", "#..", "#..", "#.."}},
      {true, {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<ClassicProgram> classic;
    std::unique_ptr<PlannedProgram> planned;
    if (c.classic)
      classic = std::make_unique<ClassicProgram>();
    else
      planned = std::make_unique<PlannedProgram>();
    TempDir dir;
    const PassRun run = RunPasses(TextAtTheEdge);
    std::vector<uint8_t> expected = StartPicture();
    PutMap(expected, 28, 6, c.glyph, 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << (c.classic ? "classic" : "planned");
  }
}

}  // namespace
