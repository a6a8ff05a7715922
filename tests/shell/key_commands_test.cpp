// The main loop's input state and key table, through whole scripted runs.
// After PastStartScreen the timeline stands at 1200 ms and the passes read
// their input at 1220, 1270, 1320, ... A state due at 1171 + 50 k is written
// after k passes, before the next pass looks at its input.
#include <gtest/gtest.h>

#include "shell/shell_support.h"

namespace {

// Ends each copy with a newline, so the result is a block of script lines that can be joined
// directly with the next command. Zero or negative `times` gives an empty string.
std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line + "\n";
  return out;
}

// The state after `passes` passes of the main loop, `input` given at 1200.
std::map<std::string, std::string> StateAfter(const std::string& input, int passes) {
  // `input` must end in a newline, or the wait command would run into its last line. One pass
  // waits 21 ms, to 1221, just after the read at 1220; two passes wait 71, to 1271. Any wait
  // inside `input` itself is added to that.
  const std::string script = std::string(PastStartScreen) + input + "wait " +
                             std::to_string(50 * passes - 29) + "\nstate s.txt\n";
  // EXPECT rather than ASSERT, because a fatal gtest assertion can't be used in a function that
  // returns a value.
  const RunResult run = RunPelmora(script);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return ReadState("s.txt");
}

struct KeyCase {
  const char* what;
  // Owns its text because some rows build it with Repeat, whose temporary is gone before the loop
  // runs.
  std::string input;
  int passes;
  // Only the entries named here are compared; the rest of the state is left unchecked.
  std::map<std::string, std::string> expected;
};

TEST(ClassicKeyCommands, ActAsTheKeyTableSays) {
  // Tool 0's name one pass late is the classic program's.
  ClassicProgram classic;
  const KeyCase cases[] = {
      {"F5 lowers LeftColour", "key F5\n", 1, {{"LeftColour", "149"}}},
      {"F6 raises LeftColour", "key F6\n", 1, {{"LeftColour", "151"}}},
      {"F7 at 0 wraps RightColour to 255", "key F7\n", 1, {{"RightColour", "255"}}},
      {"F8 raises RightColour", "key F8\n", 1, {{"RightColour", "1"}}},
      {"F6 past 255 wraps LeftColour to 0", Repeat("key F6", 106), 106, {{"LeftColour", "0"}}},
      {"F5 below 0 wraps LeftColour to 255", Repeat("key F5", 151), 151, {{"LeftColour", "255"}}},
      {"F8 at 255 wraps RightColour to 0", "key F7\nkey F8\n", 2, {{"RightColour", "0"}}},
      {"plus raises BrushSize", "key +\n", 1, {{"BrushSize", "2"}}},
      {"minus at 1 stays 1", "key -\n", 1, {{"BrushSize", "1"}}},
      {"plus up to 127", Repeat("key +", 126), 126, {{"BrushSize", "127"}}},
      {"plus at 127 wraps to 1", Repeat("key +", 127), 127, {{"BrushSize", "1"}}},
      {"keys wait their turn: one per pass", "key +\nkey +\nkey +\n", 2, {{"BrushSize", "3"}}},
      {"5 selects its tool and name in one pass", "key 5\n", 1,
       {{"CurrentTool", "5"}, {"ToolName", "VERTICAL ROLLER"}}},
      {"0 selects tool 0, name one pass later", "key 0\n", 1,
       {{"CurrentTool", "0"}, {"ToolName", "BASIC POINTER"}}},
      {"0 shows FX/FILL in the next pass", "key 0\n", 2, {{"CurrentTool", "0"}, {"ToolName", "FX/FILL"}}},
      {"2 is the zoom tool with its trailing blank", "key 2\n", 1, {{"ToolName", "ZOOM "}}},
      {"an extended key without a command does nothing", "key F4\nkey F10\nkey Up\n", 3,
       {{"LeftColour", "150"}, {"RightColour", "0"}, {"CurrentTool", "1"}}},
      {"Enter is a primary click", "key Enter\n", 1, {{"ClickState", "2"}}},
      {"Space is a secondary click", "key Space\n", 1, {{"ClickState", "3"}}},
      {"a click lasts one pass", "key Enter\n", 2, {{"ClickState", "1"}}},
      {"a held button overrides Space", "down left\nkey Space\n", 1, {{"ClickState", "2"}}},
      {"both buttons give a secondary click", "down left\ndown right\n", 1, {{"ClickState", "3"}}},
      {"Esc answered no keeps going", "key Esc\nwait 30\nkey n\n", 2,
       {{"PromptText", "Y"}, {"PromptAnswer", "0"}}},
  };
  for (const KeyCase& c : cases) {
    TempDir dir;
    const auto state = StateAfter(c.input, c.passes);
    for (const auto& [name, value] : c.expected) EXPECT_EQ(state.at(name), value) << c.what << ": " << name;
  }
}

// The buttons are pressed once and never released, so the held state alone drives the steps: from
// tool 1, k passes give tool k + 1.
TEST(BothButtons, StepTheToolOncePerPassAndWrapAfterTen) {
  struct Case {
    int passes;
    const char* tool;
    const char* name;
  };
  // After nine passes the tool is already 10 while the name is still that of tool 9; the tenth
  // pass wraps to tool 1 and its name.
  const Case cases[] = {{1, "2", "ZOOM "}, {8, "9", "SELECTER"}, {9, "10", "SELECTER"}, {10, "1", "BASIC POINTER"}};
  for (const Case& c : cases) {
    TempDir dir;
    const auto state = StateAfter("down left\ndown right\n", c.passes);
    EXPECT_EQ(state.at("CurrentTool"), c.tool) << c.passes;
    EXPECT_EQ(state.at("ToolName"), c.name) << c.passes;
  }
}

// Menu 0 means none is open.
TEST(MenuBar, APrimaryClickInTheBarPicksTheMenuByX) {
  struct Case {
    int x, y;
    const char* menu;
  };
  // The x values come in pairs on either side of each boundary, such as 40 and 41 between menus 1
  // and 2. Rows 14 and 24 are the bar's first and last; 13 and 25 lie just outside. At x 0 no menu
  // opens, yet the click is still consumed.
  const Case cases[] = {{0, 20, "0"},   {1, 20, "1"},   {40, 14, "1"},  {41, 24, "2"},  {75, 20, "2"},
                        {76, 20, "3"},  {117, 20, "3"}, {118, 20, "4"}, {170, 20, "4"}, {171, 20, "5"},
                        {225, 20, "5"}, {226, 20, "6"}, {278, 20, "6"}, {279, 20, "7"}, {319, 20, "7"},
                        {20, 13, "0"},  {20, 25, "0"}};
  for (const Case& c : cases) {
    TempDir dir;
    const auto state =
        StateAfter("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nkey Enter\n", 1);
    EXPECT_EQ(state.at("MenuNumber"), c.menu) << c.x << "," << c.y;
    // In the bar the click is consumed; below it, it stays.
    EXPECT_EQ(state.at("ClickState"), c.y >= 14 && c.y <= 24 ? "1" : "2") << c.x << "," << c.y;
  }
}

// Entry i takes the colour of entry i + steps, so a negative count rotates backwards. `dac` must
// hold all 768 bytes, three for each of 256 entries.
std::vector<uint8_t> RotatedForward(const std::vector<uint8_t>& dac, int steps) {
  std::vector<uint8_t> out(768);
  // Adding 256 keeps the index from going negative: with steps -1, entry 0 reads (0 - 1 + 256) %
  // 256 = 255.
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c) out[3 * i + c] = dac[3 * ((i + steps + 256) % 256) + c];
  return out;
}

TEST(PaletteKeys, BackslashAndBarRotateThePalette) {
  const std::vector<uint8_t> ui = ReadFileBytes(DataDir() + "/PELM2.PAL");
  // Fatal, since RotatedForward indexes up to byte 767 without a check.
  ASSERT_EQ(ui.size(), 768u);
  struct Case {
    const char* keys;
    int passes;
    int steps;
  };
  // The last row goes two steps forward and one back, a net step of 1, with one key taken per
  // pass.
  const Case cases[] = {{"key \\\n", 1, 1}, {"key |\n", 1, -1}, {"key \\\nkey \\\nkey |\n", 3, 1}};
  for (const Case& c : cases) {
    TempDir dir;
    // Uses the same timing as StateAfter, but dumps the palette in place of the state.
    RunPelmora(std::string(PastStartScreen) + c.keys + "wait " + std::to_string(50 * c.passes - 29) +
               "\ndump dac d.bin\n");
    EXPECT_EQ(ReadFileBytes("d.bin"), RotatedForward(ui, c.steps)) << c.keys;
  }
}

}  // namespace
