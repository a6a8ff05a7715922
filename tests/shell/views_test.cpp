// Further views of the picture (W) and the grid over them (#), through whole
// scripted runs: what each view shows after a change in one of them, the
// table's limit, a view's cross, the state's lines of the views, the grid's
// pixels on the screen and the shaper's and selecter's points snapped to it.
#include <gtest/gtest.h>

#include <sstream>

#include "shell/tools_support.h"

namespace {

// The start picture at zoom 2: window 1's view from (3, 40). W puts window 2
// at (16, 39); the pointer tool drags it by its title band 200 columns to
// the right, so that its view starts at (219, 53) and the two lie apart.
const std::vector<std::string> SecondViewApart = {"key W", "key 1\nmove 30 44", "down left", "move 230 44",
                                                  "up left"};

std::vector<std::string> With(std::vector<std::string> groups, const std::vector<std::string>& more) {
  groups.insert(groups.end(), more.begin(), more.end());
  return groups;
}

// The start picture's colour at (x, y).
int Start(int x, int y) { return 31 + 2 * (x + y); }

struct Pixel {
  int x, y, colour;
};

void ExpectPixels(const std::vector<uint8_t>& plane, const std::vector<Pixel>& pixels, const char* what) {
  for (const Pixel& p : pixels)
    EXPECT_EQ(At(plane, p.x, p.y), p.colour) << what << " at (" << p.x << ", " << p.y << ")";
}

// The state file's names in their order.
std::vector<std::string> StateNames(const std::string& path) {
  std::istringstream in(ReadFileText(path));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) names.push_back(line.substr(0, line.find('=')));
  return names;
}

// ------------------------------------------------------------------ views

TEST(PlannedViews, AStrokeInOneViewShowsInBoth) {
  PlannedProgram planned;
  TempDir dir;
  // A marker dot in view 2 at (240, 80), over picture pixel (10, 13); the
  // pointer then leaves for the menu bar's empty end.
  const PassRun run =
      RunPasses(With(SecondViewApart, {"key 3\nmove 240 80", "down left", "up left", "move 300 8", ""}));
  ASSERT_EQ(run.state.at("WindowCount"), "2");
  ASSERT_EQ(run.state.at("Window2.Left"), "216");
  EXPECT_EQ(At(run.picture, 10, 13), 150);
  // The dot is 2 by 2 screen pixels in each view, the pixels beside it the
  // picture's (9, 13) and (11, 13), 75 and 79.
  ExpectPixels(run.buffer,
               {{23, 66, 150}, {24, 66, 150}, {23, 67, 150}, {24, 67, 150}, {22, 66, 75}, {25, 66, 79}},
               "view 1");
  ExpectPixels(run.buffer,
               {{239, 79, 150}, {240, 79, 150}, {239, 80, 150}, {240, 80, 150}, {238, 79, 75}, {241, 79, 79}},
               "view 2");
}

TEST(PlannedViews, OpenBesideTheLastUpToFive) {
  PlannedProgram planned;
  TempDir dir;
  struct Case {
    int presses;
    const char* count;
  };
  const Case cases[] = {{1, "2"}, {4, "5"}, {6, "5"}};
  for (const Case& c : cases) {
    std::vector<std::string> groups(static_cast<size_t>(c.presses), "key W");
    const PassRun run = RunPasses(groups);
    EXPECT_EQ(run.state.at("WindowCount"), c.count) << c.presses;
    EXPECT_EQ(run.state.count("Window6.Left"), 0u) << c.presses;
  }
  const PassRun run = RunPasses(std::vector<std::string>(7, "key W"));
  struct Place {
    const char* window;
    const char *left, *top, *right, *bottom;
  };
  // Each 16 columns right of and 13 rows below the one before, its size the
  // picture's at zoom 2.
  const Place places[] = {{"Window2.", "16", "39", "83", "117"},
                          {"Window3.", "32", "52", "99", "130"},
                          {"Window4.", "48", "65", "115", "143"},
                          {"Window5.", "64", "78", "131", "156"}};
  for (const Place& p : places) {
    const std::string w = p.window;
    EXPECT_EQ(run.state.at(w + "Left"), p.left) << w;
    EXPECT_EQ(run.state.at(w + "Top"), p.top) << w;
    EXPECT_EQ(run.state.at(w + "Right"), p.right) << w;
    EXPECT_EQ(run.state.at(w + "Bottom"), p.bottom) << w;
    EXPECT_EQ(run.state.at(w + "Zoom"), "2") << w;
    EXPECT_EQ(run.state.at(w + "ScrollX"), "0") << w;
    EXPECT_EQ(run.state.at(w + "Title"), "NONAME.DPC") << w;
  }
  EXPECT_EQ(run.state.at("ButtonCount"), "6");
}

TEST(PlannedViews, ACrossClosesItsViewAndTheLastStays) {
  PlannedProgram planned;
  TempDir dir;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* count;
    const char* window1Left;
  };
  // Window 2's cross is at (73, 41), window 1's at (57, 28).
  const Case cases[] = {
      {"window 2's cross", {"key W", "key 1\nmove 77 45", "down left", "up left"}, "1", "0"},
      // Window 1 closed: window 2 becomes window 1, where it stood.
      {"window 1's cross", {"key W", "key 1\nmove 260 100", "move 61 32", "down left", "up left"}, "1", "16"},
      {"the last view's cross", {"key 1\nmove 61 32", "down left", "up left"}, "1", "0"},
  };
  for (const Case& c : cases) {
    const PassRun run = RunPasses(c.groups);
    EXPECT_EQ(run.state.at("WindowCount"), c.count) << c.what;
    EXPECT_EQ(run.state.at("Window1.Left"), c.window1Left) << c.what;
    EXPECT_EQ(run.state.count("Window2.Left"), 0u) << c.what;
    EXPECT_EQ(run.state.at("ButtonCount"), "2") << c.what;
  }
}

TEST(PlannedViews, TheStateListsTheFurtherViewsAfterEveryOtherName) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"key W", "key W"});
  ASSERT_EQ(run.state.at("WindowCount"), "3");
  const std::vector<std::string> names = StateNames("run-state.txt");
  ASSERT_GE(names.size(), 16u);
  const std::vector<std::string> last(names.end() - 16, names.end());
  const std::vector<std::string> expected = {
      "Window2.Left",    "Window2.Right",   "Window2.Top",  "Window2.Bottom", "Window2.ScrollX", "Window2.ScrollY",
      "Window2.Zoom",    "Window2.Title",   "Window3.Left", "Window3.Right",  "Window3.Top",     "Window3.Bottom",
      "Window3.ScrollX", "Window3.ScrollY", "Window3.Zoom", "Window3.Title"};
  EXPECT_EQ(last, expected);
}

TEST(PlannedViews, ZoomActsOnTheViewUnderThePointer) {
  PlannedProgram planned;
  TempDir dir;
  // The zoom tool's click at (50, 100) is over window 2, which lies over
  // window 1 there.
  const PassRun run = RunPasses({"key W", "key 2\nmove 50 100", "down left", "up left"});
  EXPECT_EQ(run.state.at("Window2.Zoom"), "3");
  EXPECT_EQ(run.state.at("Window1.Zoom"), "2");
}

TEST(ClassicViews, WAndHashDoNothing) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunPasses({"key W", "key #"});
  EXPECT_EQ(run.state.at("WindowCount"), "1");
  EXPECT_EQ(run.state.count("Window2.Left"), 0u);
  EXPECT_EQ(run.state.at("Grid"), "0");
}

// ------------------------------------------------------------------- grid

TEST(PlannedGrid, LinesOverTheViewAtZoomThreeAndMore) {
  PlannedProgram planned;
  TempDir dir;
  struct Case {
    int zoom;
    std::vector<std::string> groups;
    std::vector<Pixel> pixels;
  };
  // Window 1's view from (3, 40); lines of 140 along the left edge of the
  // picture's columns 0, 8, 16, 24 and the top edge of its rows 0, 8, 16, 24.
  const std::string zoomIn = "key 2\nmove 30 60";
  const Case cases[] = {
      {2, {"key #"}, {{19, 50, Start(8, 5)}, {3, 40, Start(0, 0)}, {30, 56, Start(13, 8)}}},
      {3,
       {"key #", zoomIn, "down left", "up left", "move 300 8"},
       {{27, 50, 140},
        {28, 50, Start(8, 3)},
        {26, 50, Start(7, 3)},
        {3, 41, 140},
        {50, 64, 140},
        {50, 65, Start(15, 8)},
        {50, 63, Start(15, 7)},
        {95, 132, Start(30, 30)}}},
      {4,
       {"key #", zoomIn, "down left", "up left", "down left", "up left", "move 300 8"},
       {{35, 50, 140}, {36, 50, Start(8, 2)}, {34, 50, Start(7, 2)}, {50, 72, 140}, {50, 73, Start(11, 8)}}},
  };
  for (const Case& c : cases) {
    const PassRun run = RunPasses(c.groups);
    ASSERT_EQ(run.state.at("Window1.Zoom"), std::to_string(c.zoom));
    EXPECT_EQ(run.state.at("Grid"), "8") << c.zoom;
    ExpectPixels(run.buffer, c.pixels, ("zoom " + std::to_string(c.zoom)).c_str());
    // Never into the picture.
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.zoom;
  }
}

TEST(PlannedGrid, HashShowsAndHidesIt) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"key 2\nmove 30 60", "down left", "up left", "key #", "key #", "move 300 8"});
  EXPECT_EQ(run.state.at("Grid"), "0");
  EXPECT_EQ(At(run.buffer, 27, 50), Start(8, 3));
}

TEST(PlannedGrid, TheSettingsStepIsTheGrids) {
  PlannedProgram planned;
  TempDir dir;
  WriteFileText("S.CFG", "grid_step = 4\n");
  const PassRun run = RunPasses({"key #"}, {"--settings", "S.CFG"});
  EXPECT_EQ(run.state.at("Grid"), "4");
}

TEST(PlannedGrid, TheShapersPointsSnapToIt) {
  PlannedProgram planned;
  TempDir dir;
  // Pressed over pixel (7, 2), let go over (15, 9): with the grid the line
  // runs from (8, 0) to (16, 8).
  const PassRun run = RunPasses({"key #", "key 8\nmove 18 45", "down left", "move 34 59", "up left"});
  std::vector<uint8_t> expected = StartPicture();
  for (int k = 0; k <= 8; ++k) Put(expected, 8 + k, k, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

TEST(PlannedGrid, APolygonsCornersSnapToIt) {
  PlannedProgram planned;
  TempDir dir;
  // The polygon kind (key 8 six times); clicks over pixels (7, 1), (15, 2)
  // and (17, 9), then the right button closes it: with the grid its corners
  // are (8, 0), (16, 0) and (16, 8).
  std::vector<std::string> groups = {"key #"};
  for (int i = 0; i < 6; ++i) groups.push_back("key 8");
  for (const char* at : {"move 18 42", "move 34 44", "move 38 58"}) {
    groups.push_back(std::string(at) + "\ndown left");
    groups.push_back("up left");
  }
  groups.push_back("down right");
  groups.push_back("up right");
  const PassRun run = RunPasses(groups);
  EXPECT_EQ(run.state.at("ShapeKind"), "POLYGON");
  std::vector<uint8_t> expected = StartPicture();
  for (int k = 0; k <= 8; ++k) {
    Put(expected, 8 + k, 0, 150);
    Put(expected, 16, k, 150);
    Put(expected, 8 + k, k, 150);
  }
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

TEST(PlannedGrid, TheSelectersCornersSnapToIt) {
  PlannedProgram planned;
  TempDir dir;
  // The same drag selects the cells from grid point (8, 0) to (16, 8).
  const PassRun run = RunPasses({"key #", "key 9\nmove 18 45", "down left", "move 34 59", "", "up left"});
  EXPECT_EQ(run.state.at("Selection"), "8 0 15 7");
}

}  // namespace
