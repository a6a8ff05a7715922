// The Shaper, tool 8, through whole scripted runs: the kinds and their names,
// a drag that shows the shape on the screen only and puts it into the
// picture on release, a polygon placed corner by corner and a curve dragged
// and bent, their cancelling, their undo steps, and the classic program's
// inert tool. The picture is 16 by 12 pixels of colour 5 in
// window 1 at zoom 2, so that picture pixel (p, q) shows in the block at
// column 3 + 2p and row 40 + 2q, and the pointer at (2p + 4, 2q + 40) maps
// to it.
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

constexpr int Width = 16;
constexpr int Height = 12;
constexpr uint8_t Ground = 5;

std::string MoveTo(int p, int q) { return "move " + std::to_string(2 * p + 4) + " " + std::to_string(2 * q + 40); }

// The picture file, and the plane it loads into with `map` over its corner:
// '#' the left colour 150, 'o' the right colour 0, '.' the picture's 5.
std::vector<uint8_t> PlaneWith(const std::vector<std::string>& map) {
  std::vector<uint8_t> plane(64000, 0);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) Put(plane, x, y, Ground);
  for (size_t y = 0; y < map.size(); ++y)
    for (size_t x = 0; x < map[y].size(); ++x) {
      if (map[y][x] == '#') Put(plane, static_cast<int>(x), static_cast<int>(y), 150);
      if (map[y][x] == 'o') Put(plane, static_cast<int>(x), static_cast<int>(y), 0);
    }
  return plane;
}

PassRun RunOnPicture(const std::vector<std::string>& groups) {
  WriteFileBytes("P.DPC", DpcBytes(Width - 1, Height - 1, std::vector<uint16_t>(Width * Height, Ground)));
  return RunPasses(groups, {"P.DPC"});
}

// Key 8 once, then `steps` more times: the kind that many after the line.
std::vector<std::string> Kind(int steps) {
  std::vector<std::string> groups = {"key 8"};
  for (int i = 0; i < steps; ++i) groups.push_back("key 8");
  return groups;
}

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Press at (p0, q0), move to (p1, q1) in the next pass, release there.
std::vector<std::string> Drag(int p0, int q0, int p1, int q1, const char* button = "left") {
  return {MoveTo(p0, q0) + "\ndown " + button, MoveTo(p1, q1), std::string("up ") + button};
}

// A click at (p, q): the press in one pass, the release in the next.
std::vector<std::string> Click(int p, int q, const char* button = "left") {
  return {MoveTo(p, q) + "\ndown " + button, std::string("up ") + button};
}

// Clicks at each point in turn.
std::vector<std::string> Clicks(const std::vector<std::pair<int, int>>& points) {
  std::vector<std::string> groups;
  for (const auto& [p, q] : points) groups = Join(groups, Click(p, q));
  return groups;
}

const std::vector<std::string> RightClick = {"down right", "up right"};

// The curve's line dragged from (p0, q0) to (p1, q1) and let go there, then
// the bend moved to (p2, q2) and clicked.
std::vector<std::string> Curve(int p0, int q0, int p1, int q1, int p2, int q2, const char* button = "left") {
  return Join(Drag(p0, q0, p1, q1, button),
              {MoveTo(p2, q2), std::string("down ") + button, std::string("up ") + button});
}

struct ShapeRun {
  const char* what;
  std::vector<std::string> groups;
  std::vector<std::string> map;
};

TEST(PlannedShaper, EachKindIsPutIntoThePictureOnRelease) {
  PlannedProgram planned;
  const ShapeRun cases[] = {
      {"a line", Join(Kind(0), Drag(1, 1, 9, 3)),
       {"................", ".##.............", "...####.........", ".......###......"}},
      {"a box", Join(Kind(1), Drag(1, 1, 6, 4)),
       {"................", ".######.........", ".#....#.........", ".#....#.........", ".######........."}},
      {"a filled box", Join(Kind(2), Drag(6, 4, 1, 1)),
       {"................", ".######.........", ".######.........", ".######.........", ".######........."}},
      {"an oval", Join(Kind(3), Drag(1, 1, 13, 7)),
       {"................", "....#######.....", "..##.......##...", ".#...........#..", ".#...........#..",
        ".#...........#..", "..##.......##...", "....#######....."}},
      {"a filled oval", Join(Kind(4), Drag(0, 0, 9, 6)),
       {"...####.........", ".########.......", "##########......", "##########......", "##########......",
        ".########.......", "...####........."}},
      {"a polygon: a click at each corner, the right button closes it",
       Join(Join(Kind(5), Clicks({{1, 1}, {9, 1}, {5, 7}})), RightClick),
       {"................", ".#########......", "..#.....#.......", "..#.....#.......", "...#...#........",
        "....#.#.........", "....#.#.........", ".....#.........."}},
      {"a filled polygon closed by a click on its first corner",
       Join(Kind(6), Clicks({{1, 1}, {9, 1}, {5, 7}, {1, 1}})),
       {"................", ".#########......", "..#######.......", "..#######.......", "...#####........",
        "....###.........", "....###.........", ".....#.........."}},
      {"at zoom 2 a click beside the first corner closes it too",
       Join(Kind(5), Clicks({{1, 1}, {9, 1}, {5, 7}, {2, 2}})),
       {"................", ".#########......", "..#.....#.......", "..#.....#.......", "...#...#........",
        "....#.#.........", "....#.#.........", ".....#.........."}},
      {"a polygon of two corners: the line between them", Join(Join(Kind(5), Clicks({{2, 3}, {6, 3}})), RightClick),
       {"", "", "", "..#####........."}},
      {"corners beyond the window: the filled polygon is cut at the picture's edges",
       Join(Kind(6), Clicks({{10, 5}, {28, 5}, {10, 15}, {10, 5}})),
       {"", "", "", "", "", "..........######", "..........######", "..........######", "..........######",
        "..........######", "..........######", "..........######"}},
      {"a curve: its line dragged, then its bend placed by a click", Join(Kind(7), Curve(2, 2, 10, 2, 6, 10)),
       {"", "", "..#.......#.....", "..#.......#.....", "...#.....#......", "....#...#.......",
        ".....###........"}},
      {"a curve with the right button: the right colour, and its click puts it",
       Join(Kind(7), Curve(2, 2, 10, 2, 6, 10, "right")),
       {"", "", "..o.......o.....", "..o.......o.....", "...o.....o......", "....o...o.......",
        ".....ooo........"}},
      {"8 while a polygon is under way: it goes on as the filled polygon",
       Join(Join(Kind(5), Clicks({{1, 1}, {9, 1}})), Join({"key 8"}, Clicks({{5, 7}, {1, 1}}))),
       {"................", ".#########......", "..#######.......", "..#######.......", "...#####........",
        "....###.........", "....###.........", ".....#.........."}},
      {"a click on the tool box does the same",
       Join(Join(Kind(5), Clicks({{1, 1}, {9, 1}})), Join(Click(15, 78), Clicks({{5, 7}, {1, 1}}))),
       {"................", ".#########......", "..#######.......", "..#######.......", "...#####........",
        "....###.........", "....###.........", ".....#.........."}},
      {"8 while a curve's line is dragged: it goes on as the line",
       Join(Kind(7), {MoveTo(1, 1) + "\ndown left", MoveTo(4, 1), "key 8", "up left"}), {"", ".####"}},
      {"after the curve the line again", Join(Kind(8), Drag(0, 2, 3, 2)), {"", "", "####............"}},
      {"thickness 2: a square of 2 along the line", Join(Join(Kind(0), {"key +"}), Drag(2, 2, 7, 5)),
       {"................", ".##.............", ".####...........", "..#####.........", "....####........",
        "......##........"}},
      {"thickness 3: the box's sides three wide", Join(Join(Kind(1), {"key +", "key +"}), Drag(2, 2, 8, 6)),
       {"................", ".#########......", ".#########......", ".#########......", ".###...###......",
        ".#########......", ".#########......", ".#########......"}},
      {"the right button paints the right colour", Join(Kind(1), Drag(1, 1, 3, 3, "right")),
       {"................", ".ooo............", ".o.o............", ".ooo............"}},
      {"a release beyond the window: the shape is cut at the picture's edges", Join(Kind(1), Drag(10, 5, 28, 15)),
       {"", "", "", "", "", "..........######", "..........#.....", "..........#.....", "..........#.....",
        "..........#.....", "..........#.....", "..........#....."}},
      {"held still for passes, one shape", Join(Kind(0), {MoveTo(2, 1) + "\ndown left", MoveTo(4, 1), "", "", "",
                                                          "up left"}),
       {"................", "..###..........."}},
      {"the release's own place ends the shape",
       Join(Kind(0), {MoveTo(2, 1) + "\ndown left", MoveTo(4, 1), MoveTo(6, 1) + "\nup left"}),
       {"................", "..#####........."}},
  };
  for (const ShapeRun& c : cases) {
    TempDir dir;
    const PassRun run = RunOnPicture(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    // Every pixel of the plane: nothing lands beyond the 16 by 12 picture.
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith(c.map)), "") << c.what;
  }
}

TEST(PlannedShaper, TheKindStepsWithItsKeyAndTheToolBoxes) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* kind;
    const char* name;
  };
  const Case cases[] = {
      {"8 chooses the shaper with the line", Kind(0), "LINE", "SHAPER: LINE"},
      {"8 again: the box", Kind(1), "BOX", "SHAPER: BOX"},
      {"then the filled box", Kind(2), "FILLED BOX", "SHAPER: FILLED BOX"},
      {"then the oval", Kind(3), "OVAL", "SHAPER: OVAL"},
      {"then the filled oval", Kind(4), "FILLED OVAL", "SHAPER: FILLED OVAL"},
      {"then the polygon", Kind(5), "POLYGON", "SHAPER: POLYGON"},
      {"then the filled polygon", Kind(6), "FILLED POLYGON", "SHAPER: FILLED POLYGON"},
      {"then the curve", Kind(7), "CURVE", "SHAPER: CURVE"},
      {"and round to the line", Kind(8), "LINE", "SHAPER: LINE"},
      {"another tool and back keeps the kind", Join(Kind(2), {"key 3", "key 8"}), "FILLED BOX",
       "SHAPER: FILLED BOX"},
      {"a click on the tool box steps it", {"key 8", "move 30 195\ndown left", "up left"}, "BOX", "SHAPER: BOX"},
      {"a click on the tool-name box steps it", {"key 8", "move 120 195\ndown right", "up right"}, "BOX",
       "SHAPER: BOX"},
      {"beyond the tool-name box a click does not",
       {"key 8", "move 160 195\ndown left", "up left"}, "LINE", "SHAPER: LINE"},
      {"a held click steps once", {"key 8", "move 30 195\ndown left", "", "", "up left"}, "BOX", "SHAPER: BOX"},
      {"with another tool the tool box does not step it", {"key 3", "move 30 195\ndown left", "up left"}, "LINE",
       "MARKER"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnPicture(c.groups);
    EXPECT_EQ(run.state.at("ShapeKind"), c.kind) << c.what;
    EXPECT_EQ(run.state.at("ToolName"), c.name) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "") << c.what;
  }
}

TEST(PlannedShaper, TheShapeFollowsThePointerOnTheScreenOnly) {
  PlannedProgram planned;
  TempDir dir;
  // The line from pixel (1, 1) to (6, 1), then to (6, 4), held.
  const PassRun run = RunOnPicture({"key 8", MoveTo(1, 1) + "\ndown left", MoveTo(6, 1),
                                    "dump picture first.bin\ndump buffer first-screen.bin\n" + MoveTo(6, 4), ""});
  const std::vector<uint8_t> first = ReadFileBytes("first-screen.bin");
  ASSERT_EQ(first.size(), 64000u);
  // Blocks of pixels (1, 1) to (6, 1): columns 5 to 16, rows 42 and 43,
  // up to the cursor, which stands at (16, 42).
  for (int x = 5; x <= 15; ++x)
    for (int y = 42; y <= 43; ++y) EXPECT_EQ(At(first, x, y), 150) << x << "," << y;
  EXPECT_EQ(At(first, 4, 42), Ground);
  EXPECT_EQ(At(first, 5, 41), Ground);
  EXPECT_EQ(At(first, 5, 44), Ground);
  // The picture has not changed, and nothing was kept for undo yet.
  EXPECT_EQ(PlaneDifference(ReadFileBytes("first.bin"), PlaneWith({})), "");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
  // Moved on: (6, 4) is reached along the line (2, 2) (4, 3) ... and the
  // first line's far end, pixel (6, 1), shows the picture again.
  EXPECT_EQ(At(run.buffer, 15, 42), Ground);
  EXPECT_EQ(At(run.buffer, 15, 48), 150);
  EXPECT_EQ(At(run.buffer, 5, 42), 150);
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

TEST(PlannedShaper, TheOtherButtonOrEscCancels) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* tool;
  };
  const Case cases[] = {
      {"the right button while the left is held",
       {"key 8", MoveTo(1, 1) + "\ndown left", MoveTo(6, 4), "down right", "", "up left", "up right"}, "8"},
      {"the left button while the right is held",
       {"key 8", MoveTo(1, 1) + "\ndown right", MoveTo(6, 4), "down left", "up right\nup left"}, "8"},
      {"Esc", {"key 8", MoveTo(1, 1) + "\ndown left", MoveTo(6, 4), "key Esc", "dump screen esc.bin", "up left"},
       "8"},
      {"another tool", {"key 8", MoveTo(1, 1) + "\ndown left", MoveTo(6, 4), "key 1", "up left"}, "1"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnPicture(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "") << c.what;
    // The window shows the picture again: the line's blocks are its colour.
    EXPECT_EQ(At(run.buffer, 5, 42), Ground) << c.what;
    EXPECT_EQ(At(run.buffer, 15, 48), Ground) << c.what;
    // Both buttons held stepped no tool; Esc asked nothing.
    EXPECT_EQ(run.state.at("CurrentTool"), c.tool) << c.what;
    if (FileExists("esc.bin")) {
      EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("esc.bin"))) << c.what;
    }
    EXPECT_FALSE(FileExists("UNDO.DAT")) << c.what;
  }
}

TEST(PlannedShaper, ACancelledDragStartsNothingUntilTheButtonsAreUp) {
  PlannedProgram planned;
  TempDir dir;
  // Cancelled by the right button; the left is held on and moved: no shape.
  // Then a new drag puts its shape.
  const PassRun run = RunOnPicture({"key 8", MoveTo(1, 1) + "\ndown left", "down right", "up right", MoveTo(5, 1),
                                    "up left", MoveTo(1, 3) + "\ndown left", MoveTo(4, 3), "up left"});
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", "", "", ".####"})), "");
}

TEST(PlannedShaper, ADragThroughTheMenuBarOpensNoMenu) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run =
      RunOnPicture({"key 8", MoveTo(1, 1) + "\ndown left", "move 20 20", "state bar.txt", MoveTo(5, 1), "up left"});
  EXPECT_EQ(ReadState("bar.txt").at("MenuNumber"), "0");
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", ".#####"})), "");
}

TEST(PlannedShaper, ADragOverThePaletteStripKeepsItsColour) {
  // The line from pixel (1, 1) down past the window to the strip's column
  // 100 (colour 41) and back: drawn in colour 150, which stays the left one.
  PlannedProgram planned;
  TempDir dir;
  const PassRun run =
      RunOnPicture({"key 8", MoveTo(1, 1) + "\ndown left", "move 100 170", "move 100 175", MoveTo(1, 4), "up left"});
  EXPECT_EQ(run.state.at("LeftColour"), "150");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", ".#", ".#", ".#", ".#"})), "");
}

TEST(PlannedShaper, EachShapeIsOneUndoStep) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnPicture(Join(Join(Join(Kind(1), Drag(1, 1, 3, 3)), Drag(5, 1, 7, 3)),
                                        {"dump picture both.bin", "key z"}));
  EXPECT_EQ(PlaneDifference(ReadFileBytes("both.bin"),
                            PlaneWith({"", ".###.###", ".#.#.#.#", ".###.###"})),
            "");
  // Z takes back the second box, and only it.
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", ".###", ".#.#", ".###"})), "");
}

TEST(PlannedShaper, AClickThatChoseItFromTheMenuDrawsNothingWhileStillHeld) {
  // A 60 by 40 picture reaches under the Tools menu: its Shape entry is
  // clicked and the button held on over the picture, then let go.
  PlannedProgram planned;
  TempDir dir;
  WriteFileBytes("B.DPC", DpcBytes(59, 39, std::vector<uint16_t>(60 * 40, Ground)));
  const PassRun run = RunPasses({"move 90 20\ndown left", "up left", "move 100 105\ndown left", "", "move 110 110",
                                 "up left"},
                                {"B.DPC"});
  EXPECT_EQ(run.state.at("CurrentTool"), "8");
  std::vector<uint8_t> plain(64000, 0);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) Put(plain, x, y, Ground);
  EXPECT_EQ(PlaneDifference(run.picture, plain), "");
}

TEST(PlannedShaper, APolygonsCornersAndItsBandShowOnTheScreenOnly) {
  PlannedProgram planned;
  TempDir dir;
  // Corners (1, 1) and (6, 1), the pointer at (6, 4), then at (1, 6).
  const PassRun run = RunOnPicture(Join(Join(Kind(5), Clicks({{1, 1}, {6, 1}})),
                                        {MoveTo(6, 4), "dump picture first.bin\ndump buffer first-screen.bin\n" +
                                                           MoveTo(1, 6),
                                         ""}));
  const std::vector<uint8_t> first = ReadFileBytes("first-screen.bin");
  ASSERT_EQ(first.size(), 64000u);
  // The edge's blocks, columns 5 to 16 on rows 42 and 43, and the band's
  // from (6, 2) to (6, 3), columns 15 and 16 on rows 44 to 47 (the cursor
  // stands at (16, 48)).
  for (int y = 42; y <= 43; ++y)
    for (int x = 5; x <= 16; ++x) EXPECT_EQ(At(first, x, y), 150) << x << "," << y;
  for (int y = 44; y <= 47; ++y)
    for (int x = 15; x <= 16; ++x) EXPECT_EQ(At(first, x, y), 150) << x << "," << y;
  EXPECT_EQ(At(first, 4, 42), Ground);
  EXPECT_EQ(At(first, 13, 46), Ground);
  EXPECT_EQ(PlaneDifference(ReadFileBytes("first.bin"), PlaneWith({})), "");
  // The band now runs from (6, 1) down to (1, 6) through (4, 3); where it
  // was, the picture shows again; the edge stays.
  EXPECT_EQ(At(run.buffer, 11, 46), 150);
  EXPECT_EQ(At(run.buffer, 15, 46), Ground);
  EXPECT_EQ(At(run.buffer, 5, 42), 150);
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

TEST(PlannedShaper, ACurvesBendFollowsThePointerOnTheScreenOnly) {
  PlannedProgram planned;
  TempDir dir;
  // The line from (2, 2) to (10, 2) let go, the bend moved to (6, 10).
  const PassRun run = RunOnPicture(Join(Join(Kind(7), Drag(2, 2, 10, 2)), {MoveTo(6, 10), ""}));
  // The arch through (2, 3), (4, 5) and (6, 6): blocks (7, 46), (11, 50),
  // (15, 52); the straight line's (6, 2), block (15, 44), is gone.
  EXPECT_EQ(At(run.buffer, 7, 46), 150);
  EXPECT_EQ(At(run.buffer, 11, 50), 150);
  EXPECT_EQ(At(run.buffer, 15, 52), 150);
  EXPECT_EQ(At(run.buffer, 15, 44), Ground);
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
  EXPECT_EQ(run.state.at("ShapeKind"), "CURVE");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

TEST(PlannedShaper, APolygonOrACurveUnderWayIsCancelled) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* tool;
    const char* kind;
  };
  // Each shape starts at pixel (1, 1), its block at (5, 42).
  const std::vector<std::string> polygon = Join(Join(Kind(5), Clicks({{1, 1}, {6, 1}})), {MoveTo(6, 4)});
  const std::vector<std::string> filled = Join(Join(Kind(6), Clicks({{1, 1}, {6, 1}})), {MoveTo(6, 4)});
  const std::vector<std::string> curve = Join(Join(Kind(7), Drag(1, 1, 6, 1)), {MoveTo(6, 4)});
  const Case cases[] = {
      {"a polygon by Esc", Join(polygon, {"key Esc", "dump screen esc.bin"}), "8", "POLYGON"},
      {"a polygon by another tool", Join(polygon, {"key 1"}), "1", "POLYGON"},
      {"a filled polygon by a step to the curve", Join(filled, {"key 8"}), "8", "CURVE"},
      {"a filled polygon by a click on the tool box, which steps the kind",
       Join(filled, {"move 30 195\ndown left", "up left"}), "8", "CURVE"},
      {"a filled oval's drag by a step to the polygon", Join(Kind(4), {MoveTo(1, 1) + "\ndown left", MoveTo(6, 4),
                                                              "key 8", "up left"}),
       "8", "POLYGON"},
      {"a curve's bend by a step to the line", Join(curve, {"key 8"}), "8", "LINE"},
      {"a polygon of one corner closed by the right button: nothing",
       Join(Join(Join(Kind(5), Click(1, 1)), {MoveTo(6, 4)}), RightClick), "8", "POLYGON"},
      {"a curve's bend by Esc", Join(curve, {"key Esc", "dump screen esc.bin"}), "8", "CURVE"},
      {"a curve's bend by the right button", Join(curve, RightClick), "8", "CURVE"},
      {"a right-button curve's bend by the left button",
       Join(Join(Kind(7), Drag(1, 1, 6, 1, "right")), {MoveTo(6, 4), "down left", "up left"}), "8", "CURVE"},
      {"a curve's bend by another tool", Join(curve, {"key 3"}), "3", "CURVE"},
      {"a curve's line by the right button", Join(Kind(7), {MoveTo(1, 1) + "\ndown left", MoveTo(6, 1), "down right",
                                                          "up left\nup right"}),
       "8", "CURVE"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunOnPicture(Join(c.groups, {"", ""}));
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "") << c.what;
    EXPECT_EQ(At(run.buffer, 5, 42), Ground) << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), c.tool) << c.what;
    EXPECT_EQ(run.state.at("ShapeKind"), c.kind) << c.what;
    if (FileExists("esc.bin")) {
      EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("esc.bin"))) << c.what;
    }
    EXPECT_FALSE(FileExists("UNDO.DAT")) << c.what;
  }
}

TEST(PlannedShaper, AfterACancelAClickStartsAnewShape) {
  PlannedProgram planned;
  TempDir dir;
  // A polygon given up by Esc, then a new one of three corners.
  const PassRun run = RunOnPicture(Join(Join(Join(Join(Kind(5), Clicks({{1, 1}, {6, 1}})), {"key Esc"}),
                                             Clicks({{1, 3}, {4, 3}, {4, 5}})),
                                        RightClick));
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", "", "", ".####", "..###", "....#"})), "");
}

TEST(PlannedShaper, EachPolygonAndCurveIsOneUndoStep) {
  PlannedProgram planned;
  {
    TempDir dir;
    const PassRun run = RunOnPicture(Join(Join(Join(Join(Kind(5), Clicks({{1, 1}, {4, 1}, {4, 3}})), RightClick),
                                               Join(Clicks({{6, 1}, {9, 1}, {9, 3}}), RightClick)),
                                          {"dump picture both.bin", "key z"}));
    EXPECT_EQ(PlaneDifference(ReadFileBytes("both.bin"), PlaneWith({"", ".####.####", "..###..###", "....#....#"})),
              "");
    // Z takes back the second polygon, and only it.
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", ".####", "..###", "....#"})), "");
  }
  {
    // A line, then seven steps on to the curve, a curve, and Z.
    TempDir dir;
    const std::vector<std::string> toCurve(7, "key 8");
    const PassRun run =
        RunOnPicture(Join(Join(Join(Kind(0), Drag(0, 0, 3, 0)), toCurve), Join(Curve(2, 2, 10, 2, 6, 10), {"key z"})));
    EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"####"})), "");
  }
}

TEST(PlannedShaper, APolygonUnderWayTakesEveryClickAndKeepsTheMenusAndColoursShut) {
  // A click on the palette strip or on the menu bar is one more corner: the
  // colour stays, no menu opens.
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunOnPicture(Join(Join(Kind(5), Clicks({{1, 1}, {6, 1}})),
                                        {"move 100 175\ndown left", "up left", "move 20 20\ndown left",
                                         "state mid.txt", "up left", "key Esc"}));
  EXPECT_EQ(ReadState("mid.txt").at("MenuNumber"), "0");
  EXPECT_EQ(run.state.at("LeftColour"), "150");
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
}

TEST(PlannedShaper, TheCornerThatFillsThePolygonsLastPlaceClosesIt) {
  // A first corner at (1, 1), then Enter clicks at (5, 5) and (9, 9) by
  // turns: the 256th corner puts the polygon, without the right button.
  PlannedProgram planned;
  TempDir dir;
  std::vector<std::string> groups = Join(Kind(5), Click(1, 1));
  for (int corner = 2; corner <= 256; ++corner) {
    groups.push_back((corner % 2 == 0 ? MoveTo(5, 5) : MoveTo(9, 9)) + "\nkey Enter");
    groups.push_back("");
  }
  const PassRun run = RunOnPicture(groups);
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({"", ".#", "..#", "...#", "....#", ".....#", "......#",
                                                    ".......#", "........#", ".........#"})),
            "");
  EXPECT_TRUE(FileExists("UNDO.DAT"));
}

TEST(PlannedShaper, TheLongestKindsNameFitsItsBox) {
  // "SHAPER: FILLED POLYGON" beside "SHAPER: LINE": the box's frame ends at
  // column 202, and from there on to the coordinates box and through it the
  // panel's lower row (rows 188 to 199) is the same.
  PlannedProgram planned;
  TempDir dir;
  RunOnPicture(Join(Kind(6), {"", "dump screen long.bin"}));
  RunOnPicture(Join(Kind(0), {"", "dump screen short.bin"}));
  const std::vector<uint8_t> longName = ReadFileBytes("long.bin"), shortName = ReadFileBytes("short.bin");
  ASSERT_EQ(longName.size(), 64000u);
  ASSERT_EQ(shortName.size(), 64000u);
  bool edge = false;
  for (int y = 188; y <= 199; ++y) {
    for (int x = 203; x < 320; ++x) EXPECT_EQ(At(longName, x, y), At(shortName, x, y)) << x << "," << y;
    edge = edge || At(longName, 202, y) != At(shortName, 202, y);
  }
  EXPECT_TRUE(edge);
}

TEST(ClassicShaper, TheClassicProgramLeavesTheToolInert) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunOnPicture(
      Join(Join(Kind(2), Drag(1, 1, 6, 4)), {"move 30 195\ndown left", "up left", "key 8", "state name.txt"}));
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
  EXPECT_EQ(run.state.at("ShapeKind"), "LINE");
  EXPECT_EQ(ReadState("name.txt").at("ToolName"), "SHAPER");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

TEST(ClassicShaper, TheClassicProgramPlacesNoCornersNorCurves) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunOnPicture(Join(Join(Join(Kind(5), Clicks({{1, 1}, {9, 1}, {5, 7}})), RightClick),
                                        Join(Kind(7), Curve(2, 2, 10, 2, 6, 10))));
  EXPECT_EQ(PlaneDifference(run.picture, PlaneWith({})), "");
  EXPECT_EQ(run.state.at("ShapeKind"), "LINE");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

}  // namespace
