// The palette editor in whole scripted runs: opened by P and by the Palette
// and Tools menus' entries, an entry changed by keys, by the mouse and by a
// spread, the palette kept by Enter and OK or put back by Esc; the screen as
// it was afterwards. The classic program: P and both entries do nothing.
// The window stands at (96, 27) to (317, 162): entry 16 r + c's swatch at
// (100 + 7 c, 42 + 7 r); the sliders' value v at column 230 + v on rows 76
// (red), 90 (green) and 104 (blue); Spread at (215, 118) to (313, 129), OK
// at (215, 134) to (259, 145), Cancel at (265, 134) to (313, 145).
#include <gtest/gtest.h>

#include "shell/tools_support.h"

namespace {

struct Rgb {
  int r, g, b;
};
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb EntryOf(const std::vector<uint8_t>& dac, int i) {
  if (dac.size() != 768) return {-1, -1, -1};
  return {dac[i * 3], dac[i * 3 + 1], dac[i * 3 + 2]};
}

// The entries of two DAC dumps that differ, but those listed.
std::string DacDifference(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected,
                          std::initializer_list<int> except = {}) {
  if (actual.size() != 768 || expected.size() != 768) return "no dump";
  std::string out;
  for (int i = 0; i < 256; ++i) {
    bool skip = false;
    for (int e : except) skip = skip || e == i;
    if (!skip && !(EntryOf(actual, i) == EntryOf(expected, i))) out += "entry " + std::to_string(i) + "; ";
  }
  return out;
}

std::vector<std::string> Click(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "up left"};
}
std::vector<std::string> RightClick(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown right", "up right"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A plane with window 1's title, on rows 28 to 35 from column 3, blanked:
// a palette kept with a change marks the title, since the picture then
// differs from its file.
std::vector<uint8_t> WithoutTitle(std::vector<uint8_t> plane) {
  for (int y = 28; y <= 35 && plane.size() == 64000; ++y)
    for (int x = 3; x <= 56; ++x) Put(plane, x, y, 0);
  return plane;
}

// The pointer where it stands at start, the screen (once the first passes
// have shown the tool's name) and the palette dumped.
const std::vector<std::string> Before = {"move 160 100", "", "dump buffer before.bin\ndump dac start.bin"};
// The pointer back there for the run's last dumps, the DAC's too.
const std::vector<std::string> After = {"move 160 100", "dump dac end.bin"};

// Entry 150, LeftColour at start and so the entry the window opens on, is
// (63, 63, 63); red down by three, blue by one, green up (kept at 63).
const std::vector<std::string> KeyEdits = {"key -", "key -", "key -", "key g", "key +",
                                           "key b", "key -", "dump dac open.bin"};

TEST(PlannedPalEditorRun, KeysEditTheEntryLiveAndEnterKeepsOrEscPutsBack) {
  PlannedProgram planned;
  struct Case {
    const char* close;
    Rgb final150;
  };
  const Case cases[] = {{"key Enter", {60, 63, 62}}, {"key Esc", {63, 63, 63}}};
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Before, {"key p"}, KeyEdits, {c.close}, After}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<uint8_t> start = ReadFileBytes("start.bin");
    const std::vector<uint8_t> open = ReadFileBytes("open.bin");
    const std::vector<uint8_t> end = ReadFileBytes("end.bin");
    EXPECT_EQ(EntryOf(start, 150), (Rgb{63, 63, 63}));
    EXPECT_EQ(EntryOf(open, 150), (Rgb{60, 63, 62})) << c.close << ": live while open";
    EXPECT_EQ(DacDifference(open, start, {150}), "") << c.close;
    EXPECT_EQ(EntryOf(end, 150), c.final150) << c.close;
    EXPECT_EQ(DacDifference(end, start, {150}), "") << c.close;
    EXPECT_EQ(PlaneDifference(WithoutTitle(run.buffer), WithoutTitle(ReadFileBytes("before.bin"))), "")
        << c.close << ": nothing left behind";
    EXPECT_EQ(run.state.at("Modified"), c.final150.r == 63 ? "0" : "1") << c.close;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.close;
    EXPECT_EQ(run.state.at("CurrentTool"), "1") << c.close;
    EXPECT_EQ(run.state.at("BrushSize"), "1") << c.close << ": + and - were the window's";
  }
}

// The rows and columns of the window, cleared in a copy of a plane: what
// lies outside it.
std::vector<uint8_t> Window(const std::vector<uint8_t>& plane) {
  std::vector<uint8_t> region(64000, 0);
  if (plane.size() != 64000) return plane;
  for (int y = 27; y <= 162; ++y)
    for (int x = 96; x <= 317; ++x) Put(region, x, y, At(plane, x, y));
  return region;
}

// With the marker and a picture of 320 by 200 pixels of colour 7 under the
// window: a click on a swatch, a drag of the green slider past its end and
// back, and a click on OK or Cancel. The click that closes the window paints
// nothing when its button comes up in the main loop.
TEST(PlannedPalEditorRun, TheMouseChoosesDragsAndClosesPaintingNothing) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> close;
    Rgb final9;
    const char* undoSteps;  // a kept change is one step; nothing kept, none
  };
  // The button is held for two passes, so that the main loop would see it
  // down if the window returned before it came up.
  auto held = [](int x, int y) {
    return std::vector<std::string>{"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "",
                                    "up left"};
  };
  const Case cases[] = {
      {"OK", held(230, 140), {20, 5, 63}, "1"},
      {"Cancel", held(290, 140), {20, 20, 63}, "0"},
      {"the cross", held(311, 33), {20, 20, 63}, "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes("BIG.DPC", DpcBytes(319, 199, std::vector<uint16_t>(64000, 7)));
    const PassRun run = RunPasses(Join({{"key 3\nmove 20 150", "", "dump buffer before.bin\ndump dac start.bin", "key p"},
                                        Click(165, 44),
                                        {"move 240 92\ndown left", "move 300 92", "dump dac far.bin\nmove 235 92",
                                         "up left", "dump dac open.bin"},
                                        c.close,
                                        {"move 20 150", "dump dac end.bin"}}),
                                  {"BIG.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<uint8_t> start = ReadFileBytes("start.bin");
    EXPECT_EQ(EntryOf(start, 9), (Rgb{20, 20, 63}));
    EXPECT_EQ(EntryOf(ReadFileBytes("far.bin"), 9), (Rgb{20, 63, 63})) << c.what << ": past the end, 63";
    EXPECT_EQ(EntryOf(ReadFileBytes("open.bin"), 9), (Rgb{20, 5, 63})) << c.what;
    EXPECT_EQ(DacDifference(ReadFileBytes("open.bin"), start, {9}), "") << c.what;
    const std::vector<uint8_t> end = ReadFileBytes("end.bin");
    EXPECT_EQ(EntryOf(end, 9), c.final9) << c.what;
    EXPECT_EQ(DacDifference(end, start, {9}), "") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, std::vector<uint8_t>(64000, 7)), "") << c.what << ": no mark";
    EXPECT_EQ(run.state.at("UndoSteps"), c.undoSteps) << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), "3") << c.what;
    EXPECT_EQ(run.state.at("ClickState"), "1") << c.what;
    EXPECT_EQ(PlaneDifference(Window(run.buffer), Window(ReadFileBytes("before.bin"))), "")
        << c.what << ": nothing left behind";
  }
}

// Three ways to spread; entries 0 to 5 of the start palette are (0, 0, 0),
// (0, 0, 40), (0, 40, 0), (0, 40, 40), (40, 0, 0), (40, 0, 40), and 10 to
// 14 are (5, 6, 15), (20, 63, 63), (27, 13, 5), (63, 20, 63), (63, 63, 20).
TEST(PlannedPalEditorRun, SpreadsARampBetweenTwoEntries) {
  PlannedProgram planned;
  const std::vector<std::pair<int, Rgb>> redRamp = {{0, {0, 0, 0}},  {1, {10, 0, 0}}, {2, {20, 0, 0}},
                                                    {3, {30, 0, 0}}, {4, {40, 0, 0}}, {5, {40, 0, 40}}};
  const std::vector<std::pair<int, Rgb>> thirds = {
      {9, {20, 20, 63}}, {10, {5, 6, 15}}, {11, {24, 11, 31}}, {12, {44, 15, 47}}, {13, {63, 20, 63}},
      {14, {63, 63, 20}}};
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    std::vector<std::pair<int, Rgb>> expected;
  };
  const Case cases[] = {
      {"entry 0 chosen, a right click on 4", Join({Click(102, 44), RightClick(130, 44)}), redRamp},
      {"entry 4 chosen, a right click on 0", Join({Click(130, 44), RightClick(102, 44)}), redRamp},
      {"S on 10, three steps right, S", Join({Click(172, 44), {"key s", "key Right", "key Right", "key Right", "key S"}}),
       thirds},
      {"13 chosen, the Spread button, a click on 10", Join({Click(193, 44), Click(250, 122), Click(172, 44)}), thirds},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Before, {"key p"}, c.groups, {"key Enter"}, After}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<uint8_t> end = ReadFileBytes("end.bin");
    for (const auto& e : c.expected) EXPECT_EQ(EntryOf(end, e.first), e.second) << c.what << ", entry " << e.first;
    EXPECT_EQ(DacDifference(end, ReadFileBytes("start.bin"), {0, 1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14}), "")
        << c.what;
  }
}

// The arrows move the choice by one and by a row of 16, within 0 to 255;
// then B and + raise the chosen entry's blue by one. Entries 0, 134, 151,
// 165 and 255 of the start palette are (0, 0, 0), (8, 8, 8), (10, 8, 0),
// (63, 63, 44) and (3, 3, 5).
TEST(PlannedPalEditorRun, ArrowsMoveTheChoice) {
  PlannedProgram planned;
  struct Case {
    std::vector<std::string> keys;
    int entry;
    Rgb after;
  };
  const Case cases[] = {
      {{"key Up"}, 134, {8, 8, 9}},
      {{"key Down", "key Left"}, 165, {63, 63, 45}},
      {{"key Right"}, 151, {10, 8, 1}},
      {Join({Click(102, 44), {"key Left", "key Up"}}), 0, {0, 0, 1}},
      {Join({Click(209, 151), {"key Right", "key Down"}}), 255, {3, 3, 6}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Before, {"key p"}, c.keys, {"key b", "key +", "key Enter"}, After}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<uint8_t> end = ReadFileBytes("end.bin");
    EXPECT_EQ(EntryOf(end, c.entry), c.after) << "entry " << c.entry;
    EXPECT_EQ(DacDifference(end, ReadFileBytes("start.bin"), {c.entry}), "") << "entry " << c.entry;
  }
}

// Palette's item 1 and Tools' item 11 open the window; the click on the
// item, held for a pass after the window is up (Tools' item lies over
// entry 208's swatch), chooses no swatch.
TEST(PlannedPalEditorRun, BothMenuEntriesOpenIt) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> open;
  };
  const Case cases[] = {
      {"Palette, Pal Editor", Join({Click(190, 20), {"move 200 35\ndown left", "", "up left"}})},
      {"Tools, Pal Editor", Join({Click(90, 20), {"move 100 135\ndown left", "", "up left"}})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run =
        RunPasses(Join({Before, c.open, {"dump buffer open.bin", "key -", "key -", "key Enter"}, After}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<uint8_t> open = ReadFileBytes("open.bin");
    EXPECT_EQ(At(open, 200, 27), 143) << c.what << ": the window's top edge";
    EXPECT_EQ(At(open, 100, 42), 0) << c.what << ": swatch 0";
    const std::vector<uint8_t> end = ReadFileBytes("end.bin");
    EXPECT_EQ(EntryOf(end, 150), (Rgb{61, 63, 63})) << c.what;
    EXPECT_EQ(DacDifference(end, ReadFileBytes("start.bin"), {150}), "") << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), "1") << c.what;
    EXPECT_EQ(PlaneDifference(WithoutTitle(run.buffer), WithoutTitle(ReadFileBytes("before.bin"))), "") << c.what;
    EXPECT_EQ(run.state.at("Modified"), "1") << c.what;
  }
}

// A palette kept with a change is one undo step: Z puts the palette back as
// it was before the window opened, Ctrl+Y brings the kept one again; a
// window left by Esc, or kept without a change, adds no step.
TEST(PlannedPalEditorRun, AKeptChangeIsOneUndoStepWithItsPalette) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run =
      RunPasses(Join({Before, {"key p"}, KeyEdits, {"key Enter", "dump dac kept.bin", "key p", "key Enter",
                                                     "key p", "key -", "key Esc", "key z", "dump dac back.bin",
                                                     "key Ctrl-Y"},
                      After}));
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::vector<uint8_t> start = ReadFileBytes("start.bin");
  EXPECT_EQ(EntryOf(ReadFileBytes("kept.bin"), 150), (Rgb{60, 63, 62}));
  EXPECT_EQ(EntryOf(ReadFileBytes("back.bin"), 150), (Rgb{63, 63, 63})) << "Z";
  EXPECT_EQ(DacDifference(ReadFileBytes("back.bin"), start), "") << "Z: the whole palette as before";
  EXPECT_EQ(EntryOf(ReadFileBytes("end.bin"), 150), (Rgb{60, 63, 62})) << "Ctrl+Y";
  EXPECT_EQ(DacDifference(ReadFileBytes("end.bin"), start, {150}), "") << "Ctrl+Y";
  EXPECT_EQ(run.state.at("UndoSteps"), "1");
  EXPECT_EQ(run.state.at("RedoSteps"), "0");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
}

// The classic program: P and both entries leave the picture, the palette and
// the screen as they were; the keys after them are the main loop's.
TEST(ClassicPalEditorRun, TheClassicProgramKeepsItInert) {
  ClassicProgram classic;
  struct Case {
    const char* what;
    std::vector<std::string> open;
  };
  const Case cases[] = {
      {"key P", {"key P"}},
      {"key p", {"key p"}},
      {"Palette, Pal Editor", Join({Click(190, 20), Click(200, 35)})},
      {"Tools, Pal Editor", Join({Click(90, 20), Click(100, 135)})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const PassRun run = RunPasses(Join({Before, c.open, {"move 160 100", "dump buffer after.bin", "key +"}, After}));
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(DacDifference(ReadFileBytes("end.bin"), ReadFileBytes("start.bin")), "") << c.what;
    EXPECT_EQ(PlaneDifference(ReadFileBytes("after.bin"), ReadFileBytes("before.bin")), "") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(run.state.at("CurrentTool"), "1") << c.what;
    EXPECT_EQ(run.state.at("BrushSize"), "2") << c.what << ": + reached the main loop";
  }
}

// A script that ends with a button held after Enter closed the window, and
// keys typed after it: the window drops those keys while it waits for the
// button, so the run ends when its script does instead of waiting for ever.
TEST(PlannedPalEditorRun, AScriptEndingWithAButtonHeldEnds) {
  PlannedProgram planned;
  TempDir dir;
  const PassRun run = RunPasses({"move 160 190\ndown left", "key p", "key Enter", "key 3\nkey 4"});
  EXPECT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.err.find("script ended"), std::string::npos) << run.result.err;
}

}  // namespace
