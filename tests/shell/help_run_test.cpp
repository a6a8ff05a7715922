// The help window in whole scripted runs: opened by ?, Q and the Help menu,
// its pages, scrolling by keys and by the scroll bar, and the screen given
// back when it closes. Its title stands at (14, 12); the lines of a page at
// x 16, rows 26 + 9 k; the Keys page's texts eight cells in, at x 64.
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

std::string Title(const std::vector<uint8_t>& screen, int cells) { return TextAt(screen, 14, 12, 150, cells); }

std::vector<std::string> Click(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "up left"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PlannedHelpWindow, QuestionMarkOpensTheIndexAndEscGivesTheScreenBack) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"move 200 150", "dump screen before.bin", "key ?", "dump screen index.bin",
                                 "key Esc", "", "dump screen after.bin"});
  const std::vector<uint8_t> index = ReadFileBytes("index.bin");
  EXPECT_EQ(Title(index, 4), "Help");
  EXPECT_EQ(TextAt(index, 16, 26, 150, 38), "Click a topic to open it. Backspace or");
  EXPECT_EQ(TextAt(index, 28, 62, 120, 18), "Painting and tools");
  EXPECT_EQ(TextAt(index, 28, 71, 120, 14), "Keys and mouse");
  EXPECT_EQ(TextAt(index, 28, 116, 120, 5), "About");
  // The panel's top edge, the title band, the text area and the close cross.
  EXPECT_EQ(At(index, 100, 10), 143);
  EXPECT_EQ(At(index, 100, 20), 0);
  EXPECT_EQ(At(index, 200, 183), 0);
  EXPECT_EQ(At(index, 301, 14), 10);
  // Esc was the window's: no exit question, and the screen is as it was.
  const std::vector<uint8_t> after = ReadFileBytes("after.bin");
  EXPECT_FALSE(ShowsYesNoBox(after));
  EXPECT_EQ(PlaneDifference(after, ReadFileBytes("before.bin")), "");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
}

TEST(PlannedHelpWindow, ATopicOpensByAClickAndTheKeysScrollIt) {
  PlannedProgram planned;
  TempDir dir;
  RunPasses(Join({{"key ?"}, Click(40, 73),
                  {"dump screen keys.bin", "key Down", "dump screen down.bin", "key PgDn", "dump screen pgdn.bin",
                   "key End", "dump screen end.bin", "key Home", "dump screen home.bin", "key Backspace",
                   "dump screen back.bin", "key Esc"}}));
  const std::vector<uint8_t> keys = ReadFileBytes("keys.bin");
  EXPECT_EQ(Title(keys, 14), "Keys and mouse");
  EXPECT_EQ(TextAt(keys, 16, 26, 120, 5), "Enter");
  EXPECT_EQ(TextAt(keys, 64, 26, 150, 36), "a click of the left button where the");
  EXPECT_EQ(TextAt(keys, 64, 35, 150, 14), "pointer stands");
  // One line down: the second line at the top, Space below it.
  const std::vector<uint8_t> down = ReadFileBytes("down.bin");
  EXPECT_EQ(TextAt(down, 64, 26, 150, 14), "pointer stands");
  EXPECT_EQ(TextAt(down, 16, 35, 120, 5), "Space");
  // A page is 17 lines: line 18, the end of 6's text, at the top.
  const std::vector<uint8_t> pgdn = ReadFileBytes("pgdn.bin");
  EXPECT_EQ(TextAt(pgdn, 64, 26, 150, 15), "the left colour");
  EXPECT_EQ(TextAt(pgdn, 16, 35, 120, 1), "7");
  // The end: Ctrl+B's two lines at the bottom.
  const std::vector<uint8_t> end = ReadFileBytes("end.bin");
  EXPECT_EQ(TextAt(end, 16, 170, 120, 6), "Ctrl+B");
  EXPECT_EQ(TextAt(end, 64, 179, 150, 14), "without saving");
  EXPECT_EQ(TextAt(ReadFileBytes("home.bin"), 16, 26, 120, 5), "Enter");
  const std::vector<uint8_t> back = ReadFileBytes("back.bin");
  EXPECT_EQ(Title(back, 5), "Help ");
  EXPECT_EQ(TextAt(back, 28, 62, 120, 18), "Painting and tools");
}

TEST(PlannedHelpWindow, QShowsTheNameVersionLicenceAndContact) {
  PlannedProgram planned;
  TempDir dir;
  RunPasses({"key q", "dump screen about.bin", "key Esc"});
  const std::vector<uint8_t> about = ReadFileBytes("about.bin");
  EXPECT_EQ(Title(about, 5), "About");
  EXPECT_EQ(TextAt(about, 16, 26, 40, 17), "Pelmora Studio R2");
  EXPECT_EQ(TextAt(about, 16, 44, 150, 12), "version 4.01");
  EXPECT_EQ(TextAt(about, 16, 53, 150, 11), "MIT licence");
  EXPECT_EQ(TextAt(about, 16, 62, 150, 21), "hello@pelmora.example");
}

TEST(PlannedHelpWindow, TheHelpMenuOpensEachPage) {
  PlannedProgram planned;
  struct Case {
    int y;
    const char* title;
  };
  const Case cases[] = {{35, "Help          "}, {45, "Keys and mouse"}, {55, "About         "}};
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Click(300, 20), Click(260, c.y), {"dump screen page.bin", "key Esc", ""}}));
    EXPECT_EQ(Title(ReadFileBytes("page.bin"), 14), c.title) << c.y;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.y;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.y;
  }
}

TEST(PlannedHelpWindow, TheScrollBarScrollsByItsButtonsItsTrackAndItsThumb) {
  PlannedProgram planned;
  TempDir dir;
  // The bar: the up button at (297, 24), the down button at (297, 178), the
  // track between rows 34 and 176, the thumb at its top on the first line
  // (after Home).
  RunPasses(Join({Click(300, 20), Click(260, 45), Click(301, 182), {"dump screen button.bin"}, Click(301, 170),
                  {"dump screen track.bin"}, Click(301, 28), {"dump screen up.bin", "key Home"},
                  {"move 301 36\ndown left", "move 301 199", "dump screen dragged.bin", "up left"},
                  {"move 301 175\ndown left", "move 301 0", "up left", "dump screen top.bin", "key Esc"}}));
  EXPECT_EQ(TextAt(ReadFileBytes("button.bin"), 64, 26, 150, 14), "pointer stands");
  EXPECT_EQ(TextAt(ReadFileBytes("track.bin"), 64, 26, 150, 15), "the left colour");
  EXPECT_EQ(TextAt(ReadFileBytes("up.bin"), 16, 26, 120, 1), "6");
  const std::vector<uint8_t> dragged = ReadFileBytes("dragged.bin");
  EXPECT_EQ(TextAt(dragged, 64, 179, 150, 14), "without saving");
  // The thumb stands at the bottom of the track; the track shows above it.
  EXPECT_EQ(At(dragged, 301, 175), 141);
  EXPECT_EQ(At(dragged, 301, 40), 133);
  EXPECT_EQ(TextAt(ReadFileBytes("top.bin"), 16, 26, 120, 5), "Enter");
}

TEST(PlannedHelpWindow, TheCrossClosesItAndItsClickGoesNoFurther) {
  PlannedProgram planned;
  TempDir dir;
  // Under the cross lies the menu bar's Help title: a click that reached the
  // main loop would open that menu.
  const PassRun run = RunPasses(Join({{"move 200 150", "dump screen before.bin", "key ?"}, Click(303, 16),
                                      {"move 200 150", "dump screen after.bin"}}));
  EXPECT_EQ(run.state.at("MenuNumber"), "0");
  EXPECT_EQ(PlaneDifference(ReadFileBytes("after.bin"), ReadFileBytes("before.bin")), "");
}

TEST(PlannedHelpWindow, TheBackButtonReturnsToTheIndex) {
  PlannedProgram planned;
  TempDir dir;
  RunPasses(Join({{"key q"}, Click(293, 16), {"dump screen back.bin", "key Esc"}}));
  EXPECT_EQ(TextAt(ReadFileBytes("back.bin"), 28, 62, 120, 18), "Painting and tools");
}

TEST(ClassicHelpWindow, TheClassicProgramKeepsTheHelpInert) {
  ClassicProgram classic;
  TempDir dir;
  const PassRun run = RunPasses(Join({{"move 200 150", "dump screen before.bin", "key ?", "key q", "key Q",
                                       "dump screen after.bin"},
                                      Click(300, 20), Click(260, 35), Click(260, 45), Click(260, 55),
                                      {"dump screen menu.bin"}}));
  EXPECT_EQ(PlaneDifference(ReadFileBytes("after.bin"), ReadFileBytes("before.bin")), "");
  EXPECT_EQ(run.state.at("MenuNumber"), "7");
  EXPECT_NE(Title(ReadFileBytes("menu.bin"), 4), "Help");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
}

// A script that ends with the closing click's button still down and keys
// typed after it: the window drops those keys while it waits for the button,
// so the run ends when its script does instead of waiting for ever.
TEST(PlannedHelpWindow, AScriptEndingWithTheCloseButtonHeldEnds) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"key ?", "move 303 16\ndown left", "key 3\nkey 4"});
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.err.find("script ended"), std::string::npos) << run.result.err;
}

}  // namespace
