// Where the user is on the picture, through whole scripted runs: the
// control panel's read-out of the picture pixel under the pointer and its
// colour index, the state's PointerPicture, the zoom a picture opens at, the
// arrow keys' scroll and the scroll a zoom leaves.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "shell/tools_support.h"

namespace fs = std::filesystem;

namespace {

// The test's folder as drive C:, so that the dialogs list it.
struct DriveC {
  DriveC() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~DriveC() { unsetenv("PELMORA_DRIVE_C"); }
};

// A w by h DPC picture whose pixel (x, y) is (x + y) mod 256.
void WriteDiagonals(const std::string& name, int w, int h) {
  std::vector<uint16_t> words;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) words.push_back(static_cast<uint16_t>((x + y) % 256));
  WriteFileBytes(name, DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words));
}

// A key in a pass of its own, `count` times.
std::vector<std::string> Presses(const std::string& key, int count) {
  return std::vector<std::string>(static_cast<size_t>(count), "key " + key);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The distinct colours of the rectangle from (x1, y1) to (x2, y2).
std::set<int> Colours(const std::vector<uint8_t>& plane, int x1, int y1, int x2, int y2) {
  std::set<int> colours;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) colours.insert(At(plane, x, y));
  return colours;
}

// The read-out's eleven cells of six columns from column 253 on the text
// row 190, on the box's inside, 138.
std::string ReadoutText(const std::vector<uint8_t>& screen) { return CellText(screen, 253, 190, 11, 138); }

// The 320 by 200 picture of diagonals opens at zoom 1 in the planned program,
// the zoom tool at (160, 100) takes it to zoom 2 at scroll (0, 0).
const char* const Big = "BIG.DPC";
const std::vector<std::string> BigToZoom2 = {"key 2\nmove 160 100", "down left", "up left", "key 1"};

// ------------------------------------------------------------- the read-out

TEST(PointerReadout, ShowsThePicturePixelUnderThePointerAndItsIndex) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    bool big;
    const char* text;
  };
  const Case cases[] = {
      // The start picture at zoom 2: (10, 50) is over pixel (3, 5), colour
      // 31 + 2 (3 + 5).
      {"the start picture at (10, 50)", {"move 10 50"}, false, "3,5     #47"},
      {"the first view pixel", {"move 4 40"}, false, "0,0     #31"},
      {"the last picture pixel", {"move 65 101"}, false, "30,30  #151"},
      {"right of the picture", {"move 66 50"}, false, "           "},
      {"on the desktop", {"move 200 60"}, false, "           "},
      {"on the title band", {"move 10 30"}, false, "           "},
      // A stroke changes the colour under the pointer.
      {"after a dot of the marker", {"key 3\nmove 10 50", "down left", "up left"}, false, "3,5    #150"},
      // The 320 by 200 picture at zoom 1: (160, 100) is over (156, 60).
      {"a large picture at zoom 1", {"move 160 100"}, true, "156,60 #216"},
      {"scrolled by the arrows", {"move 160 100", "key Right", "key Down"}, true, "162,68 #230"},
      {"at zoom 2", Join({BigToZoom2, {"move 300 150"}}), true, "148,55 #203"},
      {"the last pixel at zoom 1, scrolled to it", Join({Presses("Right", 1), Presses("Down", 10), {"move 317 160"}}),
       true, "319,199  #6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    if (c.big) WriteDiagonals(Big, 320, 200);
    const PassRun run = RunPasses(c.groups, c.big ? std::vector<std::string>{Big} : std::vector<std::string>{});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadoutText(run.buffer), c.text);
  }
}

TEST(PointerReadout, ColoursItsNumbersAsThePointersNumbersWere) {
  PlannedProgram planned;
  TempDir dir;
  WriteDiagonals(Big, 320, 200);
  // "156,60 #216": 156 / 11 + 211 = 225 for "156,", 60 / 6.75 = 8.9 so 220
  // for "60", the light text colour 150 for "#216".
  const PassRun run = RunPasses({"move 160 100"}, {Big});
  EXPECT_EQ(Colours(run.buffer, 253, 189, 276, 198), (std::set<int>{138, 225}));
  EXPECT_EQ(Colours(run.buffer, 277, 189, 288, 198), (std::set<int>{138, 220}));
  EXPECT_EQ(Colours(run.buffer, 289, 189, 294, 198), (std::set<int>{138}));
  EXPECT_EQ(Colours(run.buffer, 295, 189, 318, 198), (std::set<int>{138, 150}));
  // The box's frame around it.
  EXPECT_EQ(Colours(run.buffer, 252, 188, 319, 188), (std::set<int>{143}));
  EXPECT_EQ(Colours(run.buffer, 251, 189, 251, 198), (std::set<int>{135}));
}

TEST(PointerReadout, FollowsThePointerFromPassToPassAndGoesOffThePicture) {
  PlannedProgram planned;
  TempDir dir;
  RunPasses({"move 10 50", "dump buffer a.bin", "move 14 56", "dump buffer b.bin", "move 200 60", "dump buffer c.bin",
             "move 10 50", "dump buffer d.bin"});
  EXPECT_EQ(ReadoutText(ReadFileBytes("a.bin")), "3,5     #47");
  EXPECT_EQ(ReadoutText(ReadFileBytes("b.bin")), "5,8     #57");
  EXPECT_EQ(ReadoutText(ReadFileBytes("c.bin")), "           ");
  EXPECT_EQ(ReadoutText(ReadFileBytes("d.bin")), "3,5     #47");
}

TEST(PointerReadout, TheClassicProgramShowsTheScreenPosition) {
  ClassicProgram classic;
  TempDir dir;
  // The pointer's x, 10, from column 259 and its y, 50, from column 294.
  const PassRun run = RunPasses({"move 10 50"});
  EXPECT_EQ(CellText(run.buffer, 259, 190, 2, 138), "10");
  EXPECT_EQ(CellText(run.buffer, 294, 190, 2, 138), "50");
}

// ------------------------------------------------------ PointerPicture

TEST(PointerPicture, TheStateGivesThePixelAndItsIndexOrNothing) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* value;
  };
  const Case cases[] = {
      {"zoom 2 at (10, 50)", {"move 10 50"}, "3 5 47"},
      {"the view's first pixel", {"move 4 40"}, "0 0 31"},
      // The marker's mapping: a zoomed pixel's first column is the pixel
      // before, and the one before pixel 0 is off the picture.
      {"the first column of pixel 0", {"move 3 41"}, ""},
      {"the last pixel", {"move 65 101"}, "30 30 151"},
      {"right of it", {"move 66 101"}, ""},
      {"below it", {"move 65 102"}, ""},
      {"the desktop", {"move 200 60"}, ""},
      {"the control panel", {"move 100 170"}, ""},
      {"zoom 3 at (35, 60)", {"key 2\nmove 35 60", "down left", "up left"}, "10 6 63"},
      {"zoom 1 at (20, 50)", {"key 2\nmove 35 60", "down right", "up right", "move 20 50"}, "16 10 83"},
      // Held to zoom 8 at (60, 100), scrolled to row 5: (60, 100) is over
      // (7, 12), and (250, 150) over (30, 18).
      {"zoom 8 scrolled", {"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left"}, "7 12 69"},
      {"zoom 8 at (250, 150)", {"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left", "move 250 150"},
       "30 18 127"},
      {"a menu open over the picture", {"move 20 18", "down left", "up left", "move 10 50"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const PassRun run = RunPasses(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.state.at("PointerPicture"), c.value);
  }
}

TEST(PointerPicture, ComesRightAfterModifiedInBothPrograms) {
  for (bool classic : {false, true}) {
    ProgramFor program(classic);
    TempDir dir;
    const PassRun run = RunPasses({"move 10 50"});
    const std::string text = ReadFileText("run-state.txt");
    const size_t settings = text.find("\nSettingsFile=\nModified=0\n");
    ASSERT_NE(settings, std::string::npos) << text;
    const size_t next = settings + std::string("\nSettingsFile=\nModified=0").size();
    EXPECT_EQ(text.compare(next + 1, 22, "PointerPicture=3 5 47\n"), 0) << text.substr(settings);
  }
}

// --------------------------------------------------------- the opening zoom

TEST(OpeningZoom, ACommandLinePictureOpensAtTheZoomThatShowsItWhole) {
  // At (0, 26) the view has room for 314 columns and 121 rows.
  struct Case {
    int width, height;
    const char* planned;
    const char* classic;
  };
  const Case cases[] = {
      {320, 200, "1", "2"}, {160, 100, "1", "2"}, {100, 60, "2", "2"}, {31, 31, "2", "2"},
      {1, 1, "2", "2"},     {320, 1, "1", "2"},   {157, 60, "2", "2"}, {157, 61, "1", "2"},
  };
  for (bool classic : {false, true}) {
    ProgramFor program(classic);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.width) + " by " + std::to_string(c.height) + (classic ? ", classic" : ""));
      TempDir dir;
      WriteDiagonals("P.DPC", c.width, c.height);
      const PassRun run = RunPasses({""}, {"P.DPC"});
      ASSERT_EQ(run.state.at("PicWidth"), std::to_string(c.width));
      EXPECT_EQ(run.state.at("Window1.Zoom"), classic ? c.classic : c.planned);
      EXPECT_EQ(run.state.at("Window1.ScrollX"), "0");
      EXPECT_EQ(run.state.at("Window1.ScrollY"), "0");
    }
  }
}

TEST(OpeningZoom, ALoadANewPictureAndAResizeOpenTheirPictureSo) {
  // Held at (35, 60) for three passes, the start picture is at zoom 5.
  const std::vector<std::string> toZoom5 = {"key 2\nmove 35 60", "down left", "", "", "up left", "key 1"};
  // Held at (60, 100) to zoom 8: scrolled to (22, 5) in the classic program,
  // (0, 5) in the planned one.
  const std::vector<std::string> toZoom8 = {"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left", "key 1"};
  std::string load = "key F2\nwait 300\n";
  for (int i = 0; i < 5; ++i) load += "key Backspace\nwait 50\n";
  for (char c : std::string("P.DPC")) load += std::string("key ") + c + "\nwait 50\n";
  // The first Enter takes the typed name as the list's choice, the second
  // opens it.
  load += "key Enter\nwait 50\nkey Enter\nwait 300";
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    bool classic;
    const char* width;  // the picture's width afterwards
    const char* zoom;
    const char* scrollX;
    const char* scrollY;
  };
  const std::vector<std::string> new320 = {"key F1", "key y", "type 320\nkey Enter", "type 200\nkey Enter"};
  const std::vector<std::string> new100 = {"key F1", "key y", "type 100\nkey Enter", "type 60\nkey Enter"};
  const std::vector<std::string> size200 = {"key a", "type 200\nkey Enter", "type 100\nkey Enter"};
  const Case cases[] = {
      {"a 100 by 60 picture loaded at zoom 5", Join({toZoom5, {load}}), false, "100", "2", "0", "0"},
      {"the classic program keeps zoom 5", Join({toZoom5, {load}}), true, "100", "5", "0", "0"},
      {"F1 for 320 by 200", new320, false, "320", "1", "0", "0"},
      {"the classic program keeps zoom 2", new320, true, "320", "2", "0", "0"},
      {"F1 for 100 by 60 at zoom 8", Join({toZoom8, new100}), false, "100", "2", "0", "0"},
      {"the classic program keeps zoom 8 and its scroll", Join({toZoom8, new100}), true, "100", "8", "22", "5"},
      {"A to 200 by 100", size200, false, "200", "1", "0", "0"},
      {"the classic program keeps zoom 2 there", size200, true, "200", "2", "0", "0"},
      {"A to 40 by 40 at zoom 5", Join({toZoom5, {"key a", "type 40\nkey Enter", "type 40\nkey Enter"}}), false, "40",
       "2", "0", "0"},
      {"a refused size leaves zoom 5",
       Join({toZoom5, {"key a", "type 0\nkey Enter", "type 40\nkey Enter", "key Enter"}}), false, "31", "5", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFor program(c.classic);
    TempDir dir;
    DriveC drive;
    WriteDiagonals("P.DPC", 100, 60);
    const PassRun run = RunPasses(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.state.at("PicWidth"), c.width);
    EXPECT_EQ(run.state.at("Window1.Zoom"), c.zoom);
    EXPECT_EQ(run.state.at("Window1.ScrollX"), c.scrollX);
    EXPECT_EQ(run.state.at("Window1.ScrollY"), c.scrollY);
  }
}

// ------------------------------------------------------------ the arrows

TEST(ArrowKeys, ScrollTheViewByEightPicturePixelsUpToThePicturesEdges) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* scrollX;
    const char* scrollY;
  };
  // At zoom 1 the view shows 314 of the 320 columns and 121 of the 200
  // rows, so the scroll stops at (6, 79); at zoom 2 at (163, 140).
  const Case cases[] = {
      {"Right at zoom 1 stops at column 6", Presses("Right", 1), "6", "0"},
      {"Down", Presses("Down", 1), "0", "8"},
      {"Down three times", Presses("Down", 3), "0", "24"},
      {"Down ten times stops at row 79", Presses("Down", 10), "0", "79"},
      {"Up after Down twice", Join({Presses("Down", 2), Presses("Up", 1)}), "0", "8"},
      {"Left and Up at the top-left corner", Join({Presses("Left", 1), Presses("Up", 1)}), "0", "0"},
      {"Left from the right edge", Join({Presses("Right", 1), Presses("Left", 1)}), "0", "0"},
      {"Right three times at zoom 2", Join({BigToZoom2, Presses("Right", 3)}), "24", "0"},
      {"Right 21 times at zoom 2 stops at column 163", Join({BigToZoom2, Presses("Right", 21)}), "163", "0"},
      {"Down 18 times at zoom 2 stops at row 140", Join({BigToZoom2, Presses("Down", 18)}), "0", "140"},
      // The Edit menu, opened by a click on its title, stands over the view.
      {"nothing while a menu is open", {"move 50 20", "down left", "up left", "key Right", "key Down"}, "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteDiagonals(Big, 320, 200);
    const PassRun run = RunPasses(c.groups, {Big});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.state.at("Window1.ScrollX"), c.scrollX);
    EXPECT_EQ(run.state.at("Window1.ScrollY"), c.scrollY);
  }
}

TEST(ArrowKeys, RedrawTheView) {
  PlannedProgram planned;
  TempDir dir;
  WriteDiagonals(Big, 320, 200);
  // At zoom 2 scrolled to (8, 16): the view's first block, (3, 40) to
  // (4, 41), shows pixel (8, 16), colour 24; the next one to the right (9,
  // 16), colour 25; the block at (315, 159), the view's last whole one,
  // pixel (164, 75), colour 239.
  const PassRun run = RunPasses(Join({BigToZoom2, {"key Right", "key Down", "key Down"}}), {Big});
  EXPECT_EQ(run.state.at("Window1.ScrollX"), "8");
  EXPECT_EQ(run.state.at("Window1.ScrollY"), "16");
  const std::vector<uint8_t>& a = run.buffer;
  EXPECT_EQ(Colours(a, 3, 40, 4, 41), (std::set<int>{24}));
  EXPECT_EQ(Colours(a, 5, 40, 6, 41), (std::set<int>{25}));
  EXPECT_EQ(Colours(a, 315, 158, 316, 159), (std::set<int>{239}));
}

TEST(ArrowKeys, DoNothingForAPictureTheViewShowsWhole) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses(Join({Presses("Right", 2), Presses("Down", 2)}));
  EXPECT_EQ(run.state.at("Window1.ScrollX"), "0");
  EXPECT_EQ(run.state.at("Window1.ScrollY"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
}

TEST(ArrowKeys, DoNothingInTheClassicProgram) {
  ClassicProgram classic;
  TempDir dir;
  WriteDiagonals(Big, 320, 200);
  const PassRun run = RunPasses(Join({Presses("Right", 2), Presses("Down", 2), Presses("Left", 1), Presses("Up", 1)}),
                                {Big});
  EXPECT_EQ(run.state.at("Window1.Zoom"), "2");
  EXPECT_EQ(run.state.at("Window1.ScrollX"), "0");
  EXPECT_EQ(run.state.at("Window1.ScrollY"), "0");
}

// ------------------------------------------------------ a zoom at the edge

TEST(ZoomAtTheEdge, AZoomOutAtTheBottomRightCornerEndsTheViewAtThePicturesEnd) {
  PlannedProgram planned;
  TempDir dir;
  WriteDiagonals(Big, 320, 200);
  // Scrolled to the corner at zoom 2, (163, 140), then zoomed out at (160,
  // 100): the classic program would scroll to (315, 195), the planned one
  // stops at (6, 79), where the view's last column, 316, and row, 160, show
  // the picture's last pixel (319, 199), colour 6; its first, (3, 40),
  // shows (6, 79), colour 85.
  const PassRun run = RunPasses(Join({BigToZoom2, Presses("Right", 21), Presses("Down", 18),
                                      {"key 2\nmove 160 100", "down right", "up right\nmove 200 20"}}),
                                {Big});
  EXPECT_EQ(run.state.at("Window1.Zoom"), "1");
  EXPECT_EQ(run.state.at("Window1.ScrollX"), "6");
  EXPECT_EQ(run.state.at("Window1.ScrollY"), "79");
  EXPECT_EQ(At(run.buffer, 316, 160), 6);
  EXPECT_EQ(At(run.buffer, 3, 40), 85);
  EXPECT_EQ(At(run.buffer, 316, 40), 142);
  EXPECT_EQ(At(run.buffer, 3, 160), 205);
}

TEST(ZoomAtTheEdge, AZoomOutNearTheRightEdgeLeavesNoEmptyView) {
  struct Case {
    bool classic;
    const char* zoom;
    const char* scrollX;
    const char* scrollY;
    int middle;  // the screen pixel (200, 100)
  };
  // From the opening view (the classic program's zoom 2, the planned one's
  // zoom 1), the zoom tool's right button at (316, 160). The classic
  // program scrolls to column 153, so that the view shows columns 153 to
  // 319 and then the view's colour, 127; the planned one stops at column 6:
  // (200, 100) shows pixel (203, 86).
  const Case cases[] = {{true, "1", "153", "26", 127}, {false, "1", "6", "26", 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classic ? "classic" : "planned");
    ProgramFor program(c.classic);
    TempDir dir;
    WriteDiagonals(Big, 320, 200);
    const PassRun run = RunPasses({"key 2\nmove 316 160", "down right", "up right\nmove 200 20"}, {Big});
    EXPECT_EQ(run.state.at("Window1.Zoom"), c.zoom);
    EXPECT_EQ(run.state.at("Window1.ScrollX"), c.scrollX);
    EXPECT_EQ(run.state.at("Window1.ScrollY"), c.scrollY);
    EXPECT_EQ(At(run.buffer, 200, 100), c.middle);
  }
}

}  // namespace
