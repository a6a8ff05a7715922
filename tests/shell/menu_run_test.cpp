// The pull-down menus in whole scripted runs: opened from the bar, the
// highlight following the pointer, and what a click on an item does to the
// program. Item k of a menu covers rows 20 + 10k to 29 + 10k.
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

const std::vector<std::string> Dab = {"key 3\nmove 10 50", "down left", "up left"};

// A click at (x, y) over two passes: the button goes down, then up.
std::vector<std::string> Click(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "up left"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(Menus, EachTitleOpensItsMenuAndItStaysOpen) {
  struct Case {
    int x;
    const char* menu;
    int panelLeft;
  };
  const Case cases[] = {{20, "1", 0},    {50, "2", 36},   {90, "3", 74}, {140, "4", 116},
                        {200, "5", 170}, {250, "6", 223}, {300, "7", 240}};
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Click(c.x, 20), {"move 200 150", ""}}));
    EXPECT_EQ(run.state.at("MenuNumber"), c.menu) << c.x;
    // Row 26 past the join is the panel's top edge, PanelColour - 1 (143);
    // Help's join covers it, in PanelColour - 6 (138).
    EXPECT_EQ(At(run.buffer, c.panelLeft + 60, 26), c.panelLeft == 240 ? 138 : 143) << c.x;
    EXPECT_EQ(At(run.buffer, c.panelLeft + 79, 40), 141) << c.x;
  }
}

TEST(Menus, TheHighlightFollowsThePointer) {
  TempDir dir;
  const PassRun run = RunPasses(Join({Click(20, 20), {"move 30 45", "dump buffer second.bin", "move 30 55"}}));
  const std::vector<uint8_t> second = ReadFileBytes("second.bin");
  // "Load File F2", rows 40 to 49, then "Save As   F3", rows 50 to 59;
  // column 1 is the bar's first, column 78 its last (13 cells of 6).
  for (int y = 40; y <= 49; ++y) {
    EXPECT_EQ(At(second, 1, y), 85) << y;
    EXPECT_EQ(At(second, 78, y), 85) << y;
    EXPECT_NE(At(run.buffer, 1, y), 85) << y;
  }
  for (int y = 50; y <= 59; ++y) {
    EXPECT_NE(At(second, 1, y), 85) << y;
    EXPECT_EQ(At(run.buffer, 1, y), 85) << y;
  }
  EXPECT_EQ(run.state.at("MenuItem"), "3");
}

TEST(Menus, FileExitAsksTheExitQuestion) {
  TempDir dir;
  const PassRun run =
      RunPasses(Join({Click(20, 20), {"move 20 95\ndown left", "dump screen box.bin\nkey n", "up left"}}));
  EXPECT_TRUE(ShowsYesNoBox(ReadFileBytes("box.bin")));
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos);
}

// Esc with a menu open: the planned program closes the menu and does
// nothing else; the classic program asks "Really Exit?" over it, which N
// answers, leaving the menu open. Esc without a menu asks the question in
// both, the planned box naming its keys on a second line.
TEST(Menus, EscWithAMenuOpen) {
  struct Case {
    const char* what;
    bool classic;
    bool menu;
    const char* box;         // the box's lines on the screen after Esc, "" for none
    const char* menuAfter;  // MenuNumber after Esc, and at the end
  };
  const Case cases[] = {
      {"planned, the File menu open", false, true, "", "0"},
      {"classic, the File menu open", true, true, "Really Exit?", "1"},
      {"planned, no menu", false, false, "Really Exit? / Y = yes   N = no", "0"},
      {"classic, no menu", true, false, "Really Exit?", "0"},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    TempDir dir;
    std::vector<std::string> groups = c.menu ? Click(20, 20) : std::vector<std::string>{"move 20 20"};
    groups = Join({groups, {"move 200 150", "key Esc", "dump screen esc.bin\nstate esc.txt", "key n", "wait 100"}});
    const PassRun run = RunPasses(groups);
    EXPECT_EQ(run.result.exitCode, 0) << c.what;
    EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos) << c.what;
    const std::vector<uint8_t> screen = ReadFileBytes("esc.bin");
    EXPECT_EQ(ShowsYesNoBox(screen), *c.box != 0) << c.what;
    if (*c.box) EXPECT_EQ(BoxLines(screen), c.box) << c.what;
    EXPECT_EQ(ReadState("esc.txt").at("MenuNumber"), c.menuAfter) << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), c.menuAfter) << c.what;
    // The closed menu is gone from the screen: (60, 60) is its panel's face
    // (138) while it is open, the desktop (107) once it is closed.
    EXPECT_EQ(At(run.buffer, 60, 60), c.menu && c.classic ? 138 : 107) << c.what;
  }
}

// A pasted brush held when a menu is open: the first Esc closes the menu
// and keeps the brush, the second drops the brush, and neither asks
// "Really Exit?".
TEST(Menus, EscClosesTheMenuBeforeItDropsABrush) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"key 9\nmove 10 50", "down left", "move 20 60", "up left", "key c", "key v",
                                 "move 20 20\ndown left", "up left", "move 200 150", "key Esc",
                                 "state first.txt\ndump screen first.bin", "key Esc", "dump screen second.bin"});
  const auto first = ReadState("first.txt");
  EXPECT_EQ(first.at("MenuNumber"), "0");
  EXPECT_EQ(first.at("BrushHeld"), "1");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("first.bin")));
  EXPECT_EQ(run.state.at("BrushHeld"), "0");
  EXPECT_FALSE(ShowsYesNoBox(ReadFileBytes("second.bin")));
  EXPECT_EQ(run.result.out.find("Pelmora Studio R2"), std::string::npos);
}

TEST(ClassicMenus, ItemsThatCloseTheirMenu) {
  // FX/Fill keeps the tool in the classic program only.
  ClassicProgram classic;
  struct Case {
    const char* what;
    int title, x, y;
    const char* tool;
  };
  const Case cases[] = {
      {"File, New File: F1 has no command yet", 20, 20, 35, "1"},
      {"File, Print", 20, 20, 75, "1"},
      {"File, the path line", 20, 20, 105, "1"},
      {"Edit, Undo (a label)", 50, 60, 35, "1"},
      {"Edit, below its items", 50, 60, 120, "1"},
      {"Tools, Marker", 90, 100, 55, "3"},
      {"Tools, Selecter", 90, 100, 115, "9"},
      {"Tools, FX/Fill keeps the tool", 90, 100, 125, "1"},
      {"Filters, below its items", 140, 150, 115, "1"},
      {"Options, below its items", 250, 260, 75, "1"},
      {"Help, below its items", 300, 260, 65, "1"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Click(c.title, 20), Click(c.x, c.y)}));
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), c.tool) << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
  }
}

TEST(ClassicMenus, FiltersOptionsAndHelpStayOpenOnAnItem) {
  ClassicProgram classic;  // the planned Filters entries act and close the menu
  struct Case {
    int title, x, y;
    const char* menu;
  };
  const Case cases[] = {{140, 150, 35, "4"}, {140, 150, 105, "4"}, {250, 260, 65, "6"}, {300, 260, 55, "7"}};
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Click(c.title, 20), Click(c.x, c.y)}));
    EXPECT_EQ(run.state.at("MenuNumber"), c.menu) << c.x << "," << c.y;
    // The click went to the menu, not to the window below it.
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.x << "," << c.y;
  }
}

TEST(Menus, EditFlipMirrorAndRotateTakeASnapshotAndAct) {
  struct Case {
    const char* what;
    int y;
    int x, yDab;  // where the dab of (3, 5) has gone
  };
  const Case cases[] = {{"Flip", 85, 3, 25}, {"Mirror", 95, 27, 5}, {"Rotate", 105, 25, 3}};
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Dab, {"key 1"}, Click(50, 20), Click(60, c.y), {"dump picture edited.bin",
                                                                                      "key z"}}));
    EXPECT_EQ(At(ReadFileBytes("edited.bin"), c.x, c.yDab), 150) << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    std::vector<uint8_t> expected = StartPicture();
    Put(expected, 3, 5, 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
  }
}

TEST(PlannedMenus, EditUndoAndSizeDoWhatTheirKeysDo) {
  PlannedProgram planned;
  TempDir dir;
  const std::vector<std::string> secondDab = {"move 14 50", "down left", "up left"};
  const PassRun run = RunPasses(Join({Dab, secondDab, {"key 1"}, Click(50, 20), Click(60, 30),
                                      {"state undone.txt\ndump picture undone.bin"}, Click(50, 20), Click(60, 40),
                                      {"type 20\nkey Enter", "type 31\nkey Enter"}}));
  // Undo went back one step, to the first dab alone.
  const auto undone = ReadState("undone.txt");
  EXPECT_EQ(undone.at("MenuNumber"), "0");
  EXPECT_EQ(undone.at("UndoSteps"), "1");
  EXPECT_EQ(undone.at("RedoSteps"), "1");
  std::vector<uint8_t> expected = StartPicture();
  Put(expected, 3, 5, 150);
  EXPECT_EQ(PlaneDifference(ReadFileBytes("undone.bin"), expected), "");
  // Size asked for the new size: 31 by 31 to 20 by 31 keeps columns 5 to 24.
  EXPECT_EQ(run.state.at("PicWidth"), "20");
  EXPECT_EQ(run.state.at("PicHeight"), "31");
  EXPECT_EQ(At(run.picture, 0, 0), 41);
  EXPECT_EQ(run.state.at("UndoSteps"), "2");
}

TEST(ClassicMenus, EditUndoAndSizeDoNothingInTheClassicProgram) {
  ClassicProgram classic;
  TempDir dir;
  // No prompt takes the answers: the main loop reads them as tool keys and
  // clicks that paint nothing.
  const PassRun run = RunPasses(Join({Dab, {"key 1"}, Click(50, 20), Click(60, 30), Click(50, 20), Click(60, 40),
                                      {"type 20\nkey Enter", "type 31\nkey Enter"}}));
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(run.state.at("PicWidth"), "31");
  std::vector<uint8_t> expected = StartPicture();
  Put(expected, 3, 5, 150);
  EXPECT_EQ(PlaneDifference(run.picture, expected), "");
}

TEST(Menus, PaletteRotateInjectsTheBackslash) {
  const std::vector<uint8_t> ui = ReadFileBytes(DataDir() + "/PELM2.PAL");
  TempDir dir;
  RunPasses(Join({Click(200, 20), Click(200, 65), {"dump dac dac.bin"}}));
  const std::vector<uint8_t> dac = ReadFileBytes("dac.bin");
  ASSERT_EQ(dac.size(), 768u);
  // Entry 0 has taken the colour of entry 1.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(dac[c], ui[3 + c]);
}

}  // namespace

namespace {

// SMALL.DPC, a 3 by 2 picture: 1 2 3 / 4 5 6.
std::vector<uint8_t> SmallDpc() { return DpcBytes(2, 1, {1, 2, 3, 4, 5, 6}); }

// The picture's top-left `rows` against the plane, "" when they agree.
std::string RowsDiffer(const std::vector<uint8_t>& plane, const std::vector<std::vector<int>>& rows) {
  std::string out;
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (At(plane, static_cast<int>(x), static_cast<int>(y)) != rows[y][x])
        out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") " +
               std::to_string(At(plane, static_cast<int>(x), static_cast<int>(y))) +
               " != " + std::to_string(rows[y][x]) + "\n";
  return out;
}

}  // namespace

// Flip, Mirror and Rotate from the menu: UNDO.DAT first holds the picture
// as it was, then the picture is turned, pixel for pixel.
TEST(Menus, EditFlipMirrorAndRotateOfASmallPictureAreExact) {
  struct Case {
    const char* what;
    int y;
    const char* width;
    const char* height;
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      {"Flip", 85, "3", "2", {{4, 5, 6}, {1, 2, 3}}},
      {"Mirror", 95, "3", "2", {{3, 2, 1}, {6, 5, 4}}},
      {"Rotate", 105, "2", "3", {{4, 1}, {5, 2}, {6, 3}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("SMALL.DPC", SmallDpc());
    const PassRun run = RunPasses(Join({Click(50, 20), Click(60, c.y)}), {"SMALL.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(run.state.at("PicWidth"), c.width) << c.what;
    EXPECT_EQ(run.state.at("PicHeight"), c.height) << c.what;
    EXPECT_EQ(RowsDiffer(run.picture, c.rows), "") << c.what;
    EXPECT_EQ(ReadFileBytes("UNDO.DAT"), SmallDpc()) << c.what;
    EXPECT_EQ(ReadFileBytes("SMALL.DPC"), SmallDpc()) << c.what;
  }
}

// A key typed in the very pass of the click on Flip, Mirror or Rotate does
// its own command too: the entry no longer stands in for a key of its own
// that took the typed key's place.
TEST(Menus, AKeyTypedInThePassOfAnEditEntrysClickIsNotLost) {
  struct Case {
    const char* what;
    int y;
    const char* typed;
    const char* name;  // the state's line that shows the typed key
    const char* value;
    std::vector<std::vector<int>> rows;
  };
  const Case cases[] = {
      // I inverts the flipped picture: 255 - v.
      {"Flip, then I", 85, "key i", "PicWidth", "3", {{251, 250, 249}, {254, 253, 252}}},
      {"Mirror, then 3", 95, "key 3", "CurrentTool", "3", {{3, 2, 1}, {6, 5, 4}}},
      {"Rotate, then F6", 105, "key F6", "LeftColour", "151", {{4, 1}, {5, 2}, {6, 3}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("SMALL.DPC", SmallDpc());
    const PassRun run = RunPasses(
        Join({Click(50, 20), {"move 60 " + std::to_string(c.y) + "\ndown left\n" + c.typed, "up left"}}), {"SMALL.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(run.state.at(c.name), c.value) << c.what;
    EXPECT_EQ(RowsDiffer(run.picture, c.rows), "") << c.what;
  }
}
