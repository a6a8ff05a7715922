// The drawing tools, the window tools and the screen buttons, through whole
// scripted runs. Window 1 stands at its start-up place (Left 0, Top 26) and
// shows the 31 by 31 start-up picture at zoom 2: Right 67, Bottom 104, the
// view from (3, 40), picture pixel (p, q) in the block at column 3 + 2p and
// row 40 + 2q.
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

// Glyphs are 5 by 7 pixels and stand in cells 6 columns wide, so the next letter starts 6 to the
// right.
const std::vector<std::string> GlyphA = {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"};
const std::vector<std::string> GlyphB = {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."};
const std::vector<std::string> GlyphY = {"#...#", "#...#", "#...#", ".#.#.", "..#..", "..#..", "..#.."};

// A row of the painting table: the input groups, one a pass, and the pixels that must differ from
// the start picture; an empty list means the picture stays as it was.
struct PaintCase {
  const char* what;
  std::vector<std::string> groups;
  // The pixels painted, as (x, y, colour).
  std::vector<std::vector<int>> painted;
};

TEST(ClassicPainting, MarksLandOnThePixelsThePointerMapsTo) {
  // A held button's marks one per pass, unjoined, are the classic program's.
  ClassicProgram classic;
  const PaintCase cases[] = {
      {"the marker at (10, 50) paints pixel (3, 5)", {"key 3\nmove 10 50", "down left", "up left"}, {{3, 5, 150}}},
      {"one column left, at (9, 50), it paints (2, 5)", {"key 3\nmove 9 50", "down left", "up left"}, {{2, 5, 150}}},
      {"the view's first row already paints row 0", {"key 3\nmove 10 40", "down left", "up left"}, {{3, 0, 150}}},
      {"the row above the view paints nothing", {"key 3\nmove 10 39", "down left", "up left"}, {}},
      {"the title band paints nothing", {"key 3\nmove 10 30", "down left", "up left"}, {}},
      {"the frame's right edge paints nothing", {"key 3\nmove 67 50", "down left", "up left"}, {}},
      {"the right button paints RightColour", {"key 3\nmove 10 50", "down right", "up right"}, {{3, 5, 0}}},
      {"Enter is a primary click", {"key 3\nmove 10 50", "key Enter"}, {{3, 5, 150}}},
      {"BrushSize 4 paints (px - 2, py - 2) to (px + 1, py + 1)",
       {"key 3\nmove 10 50", "key +", "key +", "key +", "down left", "up left"},
       {{1, 3, 150}, {2, 3, 150}, {3, 3, 150}, {4, 3, 150}, {1, 4, 150}, {2, 4, 150}, {3, 4, 150}, {4, 4, 150},
        {1, 5, 150}, {2, 5, 150}, {3, 5, 150}, {4, 5, 150}, {1, 6, 150}, {2, 6, 150}, {3, 6, 150}, {4, 6, 150}}},
      {"the horizontal roller, size 5, paints column 3, rows 7 to 11",
       {"key 4\nmove 10 50", "key +", "key +", "key +", "key +", "down left", "up left"},
       {{3, 7, 150}, {3, 8, 150}, {3, 9, 150}, {3, 10, 150}, {3, 11, 150}}},
      {"the vertical roller, size 5, paints row 4, columns 5 to 9",
       {"key 5\nmove 10 50", "key +", "key +", "key +", "key +", "down left", "up left"},
       {{5, 4, 150}, {6, 4, 150}, {7, 4, 150}, {8, 4, 150}, {9, 4, 150}}},
      {"a held button paints at every pass's place",
       {"key 3\nmove 10 50", "down left", "move 14 50", "move 14 56", "up left"},
       {{3, 5, 150}, {5, 5, 150}, {5, 8, 150}}},
  };
  for (const PaintCase& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    std::vector<uint8_t> expected = StartPicture();
    for (const auto& p : c.painted) Put(expected, p[0], p[1], static_cast<uint8_t>(p[2]));
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
  }
}

TEST(ClassicPainting, AMarkPastThePlanesEndIsCutThereAndOneBeforeTheStartIsToo) {
  // Marks past the picture's edges are the classic program's.
  ClassicProgram classic;
  // BrushSize 127 (h 63) at picture pixel (3, 5) reaches rows -58 to 68 and
  // columns -60 to 66: columns before 0 land at the end of the row above,
  // and rows before the plane are left out.
  TempDir dir;
  std::vector<std::string> groups = {"key 3\nmove 10 50"};
  for (int i = 0; i < 126; ++i) groups.push_back("key +");
  groups.push_back("down left");
  groups.push_back("up left");
  const PassRun run = RunPasses(groups);
  ASSERT_EQ(run.state.at("BrushSize"), "127");
  std::vector<uint8_t> expected = StartPicture();
  for (int y = -58; y <= 68; ++y)
    for (int x = -60; x <= 66; ++x) {
      const int offset = y * 320 + x;
      if (offset >= 0 && offset < 64000) expected[static_cast<size_t>(offset)] = 150;
    }
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

// The press opens the text entry, so the typing comes in the next group. The first letter stands
// at column 4 and the second one cell on, at 4 + 6 = 10; the entered text is kept padded with
// spaces.
TEST(TextTool, StampsTheTypedTextAtThePointer) {
  // At (10, 50) the text's top-left corner maps to picture pixel (4, 6).
  TempDir dir;
  const PassRun run = RunPasses({"key 6\nmove 10 50", "down left", "type AB\nkey Enter\nup left"});
  std::vector<uint8_t> expected = StartPicture();
  PutMap(expected, 4, 6, GlyphA, 150);
  PutMap(expected, 10, 6, GlyphB, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
  EXPECT_EQ(run.state.at("PromptText"), "AB                       ");
}

// Esc in the text entry does not cancel the stamp but uses the text left from before. The later
// press with the right button, at (40, 50), must leave the picture as it is.
TEST(TextTool, EscStampsThePreviousTextAndTheRightButtonNothing) {
  TempDir dir;
  // The exit question, answered no, leaves "Y" as the text.
  const PassRun run = RunPasses({"key Esc", "key n", "key 6\nmove 10 50", "down left", "key Esc\nup left",
                                 "move 40 50", "down right", "up right"});
  std::vector<uint8_t> expected = StartPicture();
  PutMap(expected, 4, 6, GlyphY, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

TEST(ColourPicking, ThePaletteStripAndTheDropper) {
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* left;
    const char* right;
  };
  const Case cases[] = {
      {"the strip's column 100 is colour 41", {"key 3\nmove 100 170", "down left", "up left"}, "41", "0"},
      {"the right button sets RightColour", {"move 100 170", "down right", "up right"}, "150", "41"},
      {"the strip's first column is colour 0", {"move 59 183", "down left", "up left"}, "0", "0"},
      {"column 58 lies outside the strip", {"move 58 170", "down left", "up left"}, "150", "0"},
      {"the strip's last column, 314, is colour 255", {"move 314 170", "down left", "up left"}, "255", "0"},
      {"column 315 lies outside the strip", {"move 315 170", "down left", "up left"}, "150", "0"},
      {"the dropper on the desktop", {"key 7\nmove 200 100", "down left", "up left"}, "107", "0"},
      {"the dropper over picture pixel (3, 5)", {"key 7\nmove 10 50", "down right", "up right"}, "150", "47"},
      // Row 51 is the last of pixel row 5 (colour 47), row 52 the first of row
      // 6 (colour 49).
      {"the dropper at (10, 51) takes the row below, pixel (3, 6)", {"key 7\nmove 10 51", "down left", "up left"},
       "49", "0"},
      {"the dropper on the bottom row takes nothing", {"key 7\nmove 200 199", "down left", "up left"}, "150", "0"},
      {"a release takes the colour under it", {"key 7\nmove 200 100", "down left", "move 10 50", "move 12 50\nup left"},
       "49", "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(c.groups);
    EXPECT_EQ(run.state.at("LeftColour"), c.left) << c.what;
    EXPECT_EQ(run.state.at("RightColour"), c.right) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
  }
}

TEST(ColourPicking, TheReleasePickIsNotShownInTheSwatch) {
  // The release takes colour 49 but draws no swatch: it still shows 47.
  TempDir dir;
  // The pointer is held over the desktop, then over pixel (3, 5) with colour 47, and let go over
  // pixel (4, 5), whose colour is 31 + 2 * 9 = 49.
  const PassRun run = RunPasses({"key 7\nmove 200 100", "down left", "move 10 50", "move 12 50\nup left"});
  EXPECT_EQ(run.state.at("LeftColour"), "49");
  // Two points of the swatch, well apart, both have to keep the colour picked while the button was
  // held.
  EXPECT_EQ(At(run.buffer, 4, 168), 47);
  EXPECT_EQ(At(run.buffer, 55, 174), 47);
}

// Input groups and the state values they must lead to; only the names listed in `expected` are
// compared.
struct WindowCase {
  const char* what;
  std::vector<std::string> groups;
  std::map<std::string, std::string> expected;
};

void ExpectWindowCases(const std::vector<WindowCase>& cases, const std::vector<std::string>& args = {}) {
  for (const WindowCase& c : cases) {
    TempDir dir;
    // The sizes given are the last column and row, so 2, 2 makes a picture of 3 by 3 with nine
    // pixel words. It is written after the TempDir is made, so that the program finds it in its
    // working folder.
    if (!args.empty()) WriteFileBytes("TINY.DPC", DpcBytes(2, 2, std::vector<uint16_t>(9, 5)));
    const PassRun run = RunPasses(c.groups, args);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    for (const auto& [name, value] : c.expected) EXPECT_EQ(run.state.at(name), value) << c.what << ": " << name;
  }
}

TEST(ZoomTool, StepsTheZoomAndRecentres) {
  // The scroll kept up to five pixels before the picture's far edge is the
  // classic program's.
  ClassicProgram classic;
  ExpectWindowCases({
      {"a primary click at (35, 60)", {"key 2\nmove 35 60", "down left", "up left"},
       {{"Window1.Zoom", "3"}, {"Window1.ScrollX", "2"}, {"Window1.ScrollY", "0"}, {"Window1.Right", "98"},
        {"Window1.Bottom", "135"}}},
      {"a secondary click at zoom 2", {"key 2\nmove 35 60", "down right", "up right"},
       {{"Window1.Zoom", "1"}, {"Window1.ScrollX", "0"}, {"Window1.Right", "36"}}},
      {"held, it steps once a pass up to 8",
       {"key 2\nmove 35 60", "down left", "", "", "", "", "", "", "", "", "up left"}, {{"Window1.Zoom", "8"}}},
      {"at 1 a secondary click stays at 1",
       {"key 2\nmove 20 50", "down right", "up right", "down right", "up right"}, {{"Window1.Zoom", "1"}}},
      {"held at zoom 8 it re-centres at every pass",
       {"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left"},
       {{"Window1.Zoom", "8"}, {"Window1.ScrollX", "22"}, {"Window1.ScrollY", "5"}, {"Window1.Right", "253"},
        {"Window1.Bottom", "163"}}},
      {"the scroll stops five pixels before the far edge",
       {"key 2\nmove 60 100", "down left", "", "", "", "", "", "move 250 160", "up left"},
       {{"Window1.Zoom", "8"}, {"Window1.ScrollX", "26"}, {"Window1.ScrollY", "16"}}},
      {"the title band does not zoom", {"key 2\nmove 35 30", "down left", "up left"}, {{"Window1.Zoom", "2"}}},
      {"another tool does not zoom", {"key 1\nmove 35 60", "down left", "up left"}, {{"Window1.Zoom", "2"}}},
  });
}

// The planned program keeps the view filled by the picture: the 31 by 31
// picture shows whole across up to zoom 8 (248 columns) and down up to
// zoom 3 (93 rows of the view's 121), so its scroll stays 0 there; at zoom
// 8 the view shows 15 whole rows, and the scroll stops at row 31 - 15 = 16.
TEST(ZoomTool, KeepsTheViewFilledByThePicture) {
  PlannedProgram planned;
  ExpectWindowCases({
      {"a primary click at (35, 60): zoom 3 shows the picture whole", {"key 2\nmove 35 60", "down left", "up left"},
       {{"Window1.Zoom", "3"}, {"Window1.ScrollX", "0"}, {"Window1.ScrollY", "0"}, {"Window1.Right", "98"},
        {"Window1.Bottom", "135"}}},
      {"a secondary click at zoom 2", {"key 2\nmove 35 60", "down right", "up right"},
       {{"Window1.Zoom", "1"}, {"Window1.ScrollX", "0"}, {"Window1.ScrollY", "0"}, {"Window1.Right", "36"}}},
      // Across the scroll stays 0; down it is 0 up to zoom 6, 2 at zoom 7
      // and 5 at zoom 8, inside the limits 14 and 16.
      {"held at zoom 8 it re-centres at every pass",
       {"key 2\nmove 60 100", "down left", "", "", "", "", "", "up left"},
       {{"Window1.Zoom", "8"}, {"Window1.ScrollX", "0"}, {"Window1.ScrollY", "5"}, {"Window1.Right", "253"},
        {"Window1.Bottom", "163"}}},
      {"the scroll stops where the picture's last row shows whole",
       {"key 2\nmove 60 100", "down left", "", "", "", "", "", "move 250 160", "up left"},
       {{"Window1.Zoom", "8"}, {"Window1.ScrollX", "0"}, {"Window1.ScrollY", "16"}}},
  });
}

// Five less than a width of 3 would be -2, so the far limit has to give way to 0 or the view would
// start before the picture.
TEST(ZoomTool, APictureOfFewerThanFivePixelsKeepsItsScrollAtZero) {
  ExpectWindowCases({{"a 3 by 3 picture zoomed at its far corner",
                      {"key 2\nmove 8 44", "down left", "up left"},
                      {{"PicWidth", "3"}, {"Window1.Zoom", "3"}, {"Window1.ScrollX", "0"}, {"Window1.ScrollY", "0"}}}},
                    {"TINY.DPC"});
}

// At a limit the pointer is pulled back to its grip on the window. Bottom 163 means Top 163 - 78 =
// 85 and MouseY 85 + 4 = 89; Right 319 means Left 319 - 67 = 252 and MouseX 252 + 30 = 282.
// Without a limit the window follows exactly: a move to (80, 60) puts it at (50, 56).
TEST(WindowDrag, FollowsThePointerWithinItsLimits) {
  // The grip is 30 columns and 4 rows from the window's corner; the window
  // is 67 wide and 78 tall.
  ExpectWindowCases({
      {"up to row 5: pinned at row 26", {"move 30 30", "down left", "move 30 5"},
       {{"Window1.Top", "26"}, {"Window1.Left", "0"}, {"DragWindow", "1"}, {"MouseY", "30"}}},
      {"down: stops where Bottom is 163", {"move 30 30", "down left", "move 30 190"},
       {{"Window1.Top", "85"}, {"Window1.Bottom", "163"}, {"MouseY", "89"}}},
      {"right: stops at column 319", {"move 30 30", "down left", "move 300 100"},
       {{"Window1.Left", "252"}, {"Window1.Right", "319"}, {"Window1.Top", "85"}, {"MouseX", "282"}}},
      {"released, the drag ends where the window stands", {"move 30 30", "down left", "move 80 60", "up left"},
       {{"Window1.Left", "50"}, {"Window1.Top", "56"}, {"Window1.Right", "117"}, {"DragWindow", "0"}}},
      {"the secondary button drags too", {"move 30 30", "down right", "move 40 40"},
       {{"Window1.Left", "10"}, {"Window1.Top", "36"}}},
      {"the close button does not grip", {"move 60 31", "down left", "move 100 80"},
       {{"Window1.Left", "0"}, {"DragWindow", "0"}}},
      {"the zoom tool does not drag", {"key 2\nmove 30 30", "down left", "move 80 60"},
       {{"Window1.Left", "0"}, {"DragWindow", "0"}}},
      {"a button held into the title band grips it", {"move 200 30", "down left", "move 30 30", "move 40 30"},
       {{"Window1.Left", "10"}, {"DragWindow", "1"}}},
  });
}

TEST(WindowDrag, ThroughTheMenuBarOpensNoMenu) {
  // Gripped at (50, 32), 50 columns and 6 rows from the corner, dragged up
  // over the Edit menu's title at row 18, then down to row 85 with the
  // button still held, over the Edit menu's items.
  TempDir dir;
  const PassRun run =
      RunPasses({"move 50 32", "down left", "move 50 18", "state bar.txt", "move 50 85", "", "up left"});
  const std::map<std::string, std::string> bar = ReadState("bar.txt");
  EXPECT_EQ(bar.at("MenuNumber"), "0");
  EXPECT_EQ(bar.at("DragWindow"), "1");
  EXPECT_EQ(bar.at("Window1.Top"), "26");
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(run.state.at("DragWindow"), "0");
  EXPECT_EQ(run.state.at("Window1.Left"), "0");
  EXPECT_EQ(run.state.at("Window1.Top"), "79");
  EXPECT_EQ(run.state.at("Window1.Right"), "67");
  EXPECT_EQ(run.state.at("Window1.Bottom"), "157");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_FALSE(FileExists("UNDO.DAT"));
}

// A 158 by 4 picture of colour 5 at zoom 2 fills window 1 to column 321,
// which the screen shows as 319: picture column p in the block at columns
// 3 + 2p and 4 + 2p, column 157 at 317 and 318, row 1 at rows 42 and 43.
// The pointer at screen column 320 comes from the driver's last raw
// position, 639.
struct WideCase {
  const char* what;
  std::vector<std::string> groups;
  std::vector<std::vector<int>> painted;  // (x, y, colour)
  std::map<std::string, std::string> expected;
};

TEST(WideWindow, NoToolReachesPastTheColumnTheScreenShows) {
  const WideCase cases[] = {
      {"the marker at 317 paints column 156", {"key 3\nmove 317 42", "down left", "up left"}, {{156, 1, 150}},
       {{"Window1.Right", "321"}}},
      {"the marker at 318 paints column 157", {"key 3\nmove 318 42", "down left", "up left"}, {{157, 1, 150}}, {}},
      {"the marker at the frame, 319, paints nothing", {"key 3\nmove 319 42", "down left", "up left"}, {}, {}},
      {"the marker at 320 paints nothing", {"key 3\nraw 639 42", "down left", "up left"}, {}, {}},
      {"the zoom tool at 318 zooms", {"key 2\nmove 318 42", "down left", "up left"}, {},
       {{"Window1.Zoom", "3"}, {"Window1.ScrollX", "54"}, {"Window1.ScrollY", "0"}}},
      {"the zoom tool at 319 does not", {"key 2\nmove 319 42", "down left", "up left"}, {},
       {{"Window1.Zoom", "2"}, {"Window1.ScrollX", "0"}}},
      {"the zoom tool at 320 does not", {"key 2\nraw 639 42", "down left", "up left"}, {},
       {{"Window1.Zoom", "2"}, {"Window1.ScrollX", "0"}}},
      {"the title band at 318 grips", {"move 318 30", "down left"}, {}, {{"DragWindow", "1"}}},
      {"the title band at 319 does not", {"move 319 30", "down left"}, {}, {{"DragWindow", "0"}}},
      {"the title band at 320 does not", {"raw 639 30", "down left", "raw 639 60"}, {},
       {{"DragWindow", "0"}, {"Window1.Top", "26"}}},
  };
  // The planned program opens the picture at zoom 1, since at zoom 2 it is
  // two columns wider than the view: the zoom tool at (82, 42) takes it to
  // zoom 2 at scroll 0 first (the window of columns 0 to 163 re-centred
  // there), then the pointer tool is chosen again.
  const std::vector<std::string> toZoom2 = {"key 2\nmove 82 42", "down left", "up left", "key 1"};
  for (const WideCase& c : cases) {
    TempDir dir;
    WriteFileBytes("WIDE.DPC", DpcBytes(157, 3, std::vector<uint16_t>(158 * 4, 5)));
    std::vector<std::string> groups = c.groups;
    if (!TestsInClassic()) groups.insert(groups.begin(), toZoom2.begin(), toZoom2.end());
    const PassRun run = RunPasses(groups, {"WIDE.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    ASSERT_EQ(run.state.at("PicWidth"), "158") << c.what;
    std::vector<uint8_t> expected(64000, 0);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 158; ++x) Put(expected, x, y, 5);
    for (const auto& p : c.painted) Put(expected, p[0], p[1], static_cast<uint8_t>(p[2]));
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
    for (const auto& [name, value] : c.expected) EXPECT_EQ(run.state.at(name), value) << c.what << ": " << name;
  }
}

TEST(ScreenButtons, TheCloseButtonBeepsAndTheWindowStays) {
  TempDir dir;
  // The list of beeps is written in the same group as the release, before a pass has acted on it,
  // so it covers only the time the button was held.
  const PassRun run = RunPasses({"move 60 31", "down left", "", "up left\nbeeps beeps.txt"});
  // Nothing sounded while the button was held.
  EXPECT_EQ(ReadFileText("beeps.txt"), "");
  // A second folder keeps the two runs apart, as both write files of the same names.
  TempDir again;
  // Here the list is written one group after the release, so the beep it caused is included; there
  // has to be exactly one.
  const PassRun released = RunPasses({"move 60 31", "down left", "up left", "beeps beeps.txt"});
  const std::string beeps = ReadFileText("beeps.txt");
  EXPECT_NE(beeps.find(" 200 20\n"), std::string::npos) << beeps;
  EXPECT_EQ(std::count(beeps.begin(), beeps.end(), '\n'), 1) << beeps;
  EXPECT_EQ(released.state.at("Window1.Left"), "0");
  EXPECT_EQ(released.state.at("Button2.State"), "1");
}

// State 2 is the pressed look and 1 the normal one. Sliding off to (80, 31) with the button still
// held must bring back 1 without a release.
TEST(ScreenButtons, TheCloseButtonShowsPressedWhileHeldAndSpringsBackOffIt) {
  TempDir dir;
  const PassRun held = RunPasses({"move 60 31", "down left"});
  EXPECT_EQ(held.state.at("Button2.State"), "2");
  TempDir again;
  const PassRun moved = RunPasses({"move 60 31", "down left", "move 80 31", "up left\nbeeps beeps.txt"});
  EXPECT_EQ(moved.state.at("Button2.State"), "1");
  EXPECT_EQ(ReadFileText("beeps.txt"), "");
}

// The exit button acts on release, for the pointer tool alone, and only if the pointer is still on
// it. Each run waits 2000 ms more, so that an ending would have time to finish and print its
// banner.
TEST(ScreenButtons, TheExitButtonEndsThePointersRunAndNoOtherTools) {
  TempDir dir;
  const PassRun pointer = RunPasses({"move 310 5", "down left", "up left", "wait 2000"});
  EXPECT_EQ(pointer.result.exitCode, 0);
  EXPECT_NE(pointer.result.out.find("Pelmora Studio R2"), std::string::npos);
  // The closing commands of the script write this file, so its absence shows that the program
  // ended before reaching them.
  EXPECT_FALSE(FileExists("run-state.txt"));

  TempDir zoom;
  const PassRun other = RunPasses({"key 2\nmove 310 5", "down left", "up left", "wait 2000"});
  EXPECT_EQ(other.result.out.find("Pelmora Studio R2"), std::string::npos);
  // That a state exists at all shows this run went on to its closing commands, and the button was
  // left unpressed.
  EXPECT_EQ(other.state.at("Button1.State"), "1");

  TempDir off;
  const PassRun movedOff = RunPasses({"move 310 5", "down left", "move 250 5", "up left", "wait 2000"});
  EXPECT_EQ(movedOff.result.out.find("Pelmora Studio R2"), std::string::npos);
}

TEST(ScreenButtons, TheExitButtonIsBackInTheSamePassAfterAMenuBarClick) {
  TempDir dir;
  // A run without the click gives the picture to compare with; its pointer rests at the same place
  // as in the second run, so the cursor cannot cause a difference.
  const PassRun before = RunPasses({"move 200 100"});
  TempDir again;
  // The release and the move away share one group, so there is a single pass in which the button
  // can be drawn again before the buffer is dumped.
  const PassRun after = RunPasses({"move 20 20", "down left", "up left\nmove 200 100"});
  // Covers the button's 9 by 9 pixels, whose top-left corner is (308, 3).
  for (int y = 3; y <= 11; ++y)
    for (int x = 308; x <= 316; ++x) EXPECT_EQ(At(after.buffer, x, y), At(before.buffer, x, y)) << x << "," << y;
}

}  // namespace
