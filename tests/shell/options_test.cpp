// The settings and the Options windows through whole scripted runs: the
// settings file named by --settings read at start and shown in the state,
// what its settings change, the windows opened by key and by the menus,
// Enter writing the file and Esc writing nothing, a write that fails, and
// the classic program, in which the keys and entries do nothing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/tools_support.h"

namespace {

// The file as the program writes the defaults.
const std::string DefaultText =
    "# Pelmora Studio R2 settings: one \"name = value\" a line\n"
    "smooth_strokes = on\n"
    "pointer_between_passes = on\n"
    "double_click = 250\n"
    "key_repeat = on\n"
    "repeat_delay = 500\n"
    "repeat_rate = 10\n"
    "scale = 0\n"
    "aspect = off\n"
    "full_screen = off\n"
    "sound = on\n"
    "classic = off\n"
    "start_file =\n"
    "transparent = none\n"
    "grid_step = 8\n";

// DefaultText with the lines given in place of theirs.
std::string With(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::string text = DefaultText;
  for (const auto& [from, to] : lines) {
    const size_t at = text.find(from + "\n");
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

const std::vector<std::string> Settings = {"--settings", "S.CFG"};

// A click at (x, y) on the screen over two passes.
std::vector<std::string> Click(int x, int y) {
  return {"move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left", "up left"};
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(PlannedOptions, ControlsByKeysEnterWritesTheFile) {
  PlannedProgram planned;
  TempDir dir;
  WriteFileText("S.CFG", DefaultText);
  // Smooth strokes off, the pointer between passes off, a double click of
  // 300 ms, then Enter; the window is gone and the picture is as it was.
  const PassRun run = RunPasses({"key L", "key Space", "key Down", "key Space", "key Down", "key Right", "key Enter"},
                                Settings);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ReadFileText("S.CFG"), With({{"smooth_strokes = on", "smooth_strokes = off"},
                                         {"pointer_between_passes = on", "pointer_between_passes = off"},
                                         {"double_click = 250", "double_click = 300"}}));
  EXPECT_EQ(run.state.at("SettingsFile"), "./S.CFG");
  EXPECT_EQ(run.state.at("Mode"), "planned");
  EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "");
}

TEST(PlannedOptions, EscLeavesTheFileAndTheSettingsAsTheyWere) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
  };
  const Case cases[] = {
      {"Controls, Esc", {"key L", "key Space", "key Esc"}},
      {"Other Opts, Esc", {"key k", "key Down", "key Space", "key Esc"}},
      {"Controls, the cross", Join({{"key L", "key Space"}, Click(274, 51)})},
      {"the Options page, Esc", {"key F10", "key Esc"}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", "scale = 2\n");
    // A fast stroke afterwards is one piece: smooth strokes stayed on.
    const PassRun run =
        RunPasses(Join({c.groups, {"key 3\nmove 10 50", "down left", "move 60 50", "up left"}}), Settings);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadFileText("S.CFG"), "scale = 2\n") << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
    std::vector<uint8_t> expected = StartPicture();
    for (int x = 3; x <= 28; ++x) Put(expected, x, 5, 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
  }
}

TEST(PlannedOptions, TheMenusAndClicksReachTheWindows) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    std::string text;
  };
  const Case cases[] = {
      // Options' item 3 (Controls), then a click on smooth strokes' switch.
      {"Options, Controls, a click on a switch", Join({Click(240, 20), Click(240, 55), Click(50, 65), {"key Enter"}}),
       With({{"smooth_strokes = on", "smooth_strokes = off"}})},
      // Options' item 4 (Other Opts), the scale's up arrow twice, sound's switch.
      {"Options, Other Opts, arrows and a switch",
       Join({Click(240, 20), Click(240, 65), Click(270, 65), Click(270, 65), Click(50, 101), {"key Enter"}}),
       With({{"scale = 0", "scale = 2"}, {"sound = on", "sound = off"}})},
      // File's item 6 (Settings F10): the Options page, then Controls by its row.
      {"File, Settings, the page, Controls", Join({Click(20, 20), Click(20, 85), Click(100, 65), {"key Space"},
                                                   {"key Enter"}}),
       With({{"smooth_strokes = on", "smooth_strokes = off"}})},
      {"F10, then K on the page", {"key F10", "key K", "key Down", "key Down", "key Down", "key Space", "key Enter"},
       With({{"sound = on", "sound = off"}})},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", DefaultText);
    const PassRun run = RunPasses(c.groups, Settings);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadFileText("S.CFG"), c.text) << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), "0") << c.what;
  }
}

TEST(PlannedOptions, TheSettingsFileChangesTheRun) {
  PlannedProgram planned;
  // The marker dragged 200 pixels in two passes: with smooth strokes off,
  // three dabs at picture pixels 3, 53 and 103 of row 5.
  {
    TempDir dir;
    WriteFileText("S.CFG", "smooth_strokes = off\n");
    WriteFileBytes("P.DPC", DpcBytes(149, 39, std::vector<uint16_t>(150 * 40, 5)));
    const PassRun run =
        RunPasses({"key 3\nmove 10 50", "down left", "move 110 50", "move 210 50", "up left"}, {"--settings", "S.CFG", "P.DPC"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    std::vector<uint8_t> expected(64000, 0);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 150; ++x) Put(expected, x, y, 5);
    Put(expected, 3, 5, 150);
    Put(expected, 53, 5, 150);
    Put(expected, 103, 5, 150);
    EXPECT_EQ(PlaneDifference(run.picture, expected), "");
  }
  // The classic program from the file.
  {
    TempDir dir;
    WriteFileText("S.CFG", "classic = on\n");
    const PassRun run = RunPasses({"key L"}, Settings);
    EXPECT_EQ(run.state.at("Mode"), "classic");
    EXPECT_EQ(ReadFileText("S.CFG"), "classic = on\n");
  }
  // --planned wins over it, so that Other Opts (its fifth row) can turn the
  // classic program off again; the next run without it is planned.
  {
    TempDir dir;
    WriteFileText("S.CFG", "classic = on\n");
    std::vector<std::string> planned = Settings;
    planned.push_back("--planned");
    const PassRun run = RunPasses({"key K", "key Down", "key Down", "key Down", "key Down", "key Space", "key Enter"},
                                  planned);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.state.at("Mode"), "planned");
    // The file's own line rewritten where it stood, the others added.
    EXPECT_EQ(ReadFileText("S.CFG"),
              "classic = off\n"
              "smooth_strokes = on\n"
              "pointer_between_passes = on\n"
              "double_click = 250\n"
              "key_repeat = on\n"
              "repeat_delay = 500\n"
              "repeat_rate = 10\n"
              "scale = 0\n"
              "aspect = off\n"
              "full_screen = off\n"
              "sound = on\n"
              "start_file =\n"
              "transparent = none\n"
              "grid_step = 8\n");
    EXPECT_EQ(RunPasses({"key L"}, Settings).state.at("Mode"), "planned");
  }
  // The start file, opened when no picture is named.
  {
    TempDir dir;
    WriteFileText("S.CFG", "start_file = P.DPC\n");
    WriteFileBytes("P.DPC", DpcBytes(2, 1, {1, 2, 3, 4, 5, 6}));
    const PassRun run = RunPasses({}, Settings);
    EXPECT_EQ(run.state.at("PicFileName"), "P.DPC");
    EXPECT_EQ(run.state.at("PicWidth"), "3");
    EXPECT_EQ(run.state.at("PicHeight"), "2");
  }
  // Sound off: the close button's tone is not sounded.
  for (const char* sound : {"on", "off"}) {
    TempDir dir;
    WriteFileText("S.CFG", std::string("sound = ") + sound + "\n");
    const PassRun run = RunPasses(Join({Click(61, 32), {"beeps beeps.txt"}}), Settings);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(ReadFileText("beeps.txt").empty(), std::string(sound) == "off") << ReadFileText("beeps.txt");
  }
}

TEST(PlannedOptions, ASettingsFileThatCannotBeReadGivesABox) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    const char* text;  // null: no file
    bool box;
  };
  const Case cases[] = {
      {"a good file", "scale = 1\n", false},
      {"an unknown name", "colour = blue\n", true},
      {"a cut last line", "sound = off\nscale", true},
      {"a file named that is not there", nullptr, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    if (c.text) WriteFileText("S.CFG", c.text);
    const RunResult result = RunPelmora(std::string(PastStartScreen) + "wait 100\ndump screen box.bin\n", Settings);
    ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box ? "Settings unreadable; / defaults used." : "") << c.what;
  }
  // Named in a folder that is not there: the same box.
  TempDir dir;
  const RunResult result = RunPelmora(std::string(PastStartScreen) + "wait 100\ndump screen box.bin\n",
                                      {"--settings", "NO/S.CFG"});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Settings unreadable; / defaults used.");
}

TEST(PlannedOptions, EnterKeepsTheFilesCommentsAndOtherLinesWhereTheyStand) {
  PlannedProgram planned;
  TempDir dir;
  WriteFileText("S.CFG",
                "# my settings\n"
                "\n"
                "# the pointer\n"
                "smooth_strokes = on\n"
                "grid_colour = 7\n"
                "double_click = 400\n"
                "# end\n");
  // The start's box for the line it does not know, then smooth strokes off
  // in Controls, and Enter.
  const PassRun run = RunPasses({"key Enter", "key L", "key Space", "key Enter"}, Settings);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(ReadFileText("S.CFG"),
            "# my settings\n"
            "\n"
            "# the pointer\n"
            "smooth_strokes = off\n"
            "grid_colour = 7\n"
            "double_click = 400\n"
            "# end\n"
            "pointer_between_passes = on\n"
            "key_repeat = on\n"
            "repeat_delay = 500\n"
            "repeat_rate = 10\n"
            "scale = 0\n"
            "aspect = off\n"
            "full_screen = off\n"
            "sound = on\n"
            "classic = off\n"
            "start_file =\n"
            "transparent = none\n"
            "grid_step = 8\n");
}

TEST(PlannedOptions, ALargeSettingsFileIsReadWholeOrNotAtAll) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    size_t commentBytes;  // a comment line of that many bytes between two settings
    bool box, beeps;
  };
  // sound = off first, a long comment, then scale = 1; and a tone when the
  // close button is pressed only while the sound is on.
  const Case cases[] = {
      {"20 KB: read whole", 20000, false, false},
      {"over a megabyte: refused whole, the sound on", 1 << 20, true, true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", "sound = off\n#" + std::string(c.commentBytes, '#') + "\nscale = 1\n");
    const RunResult result = RunPelmora(std::string(PastStartScreen) +
                                            "wait 100\ndump screen box.bin\nkey Enter\nwait 100\n"
                                            "move 61 32\ndown left\nwait 50\nup left\nwait 50\nbeeps beeps.txt\n",
                                        Settings);
    ASSERT_EQ(result.exitCode, 0) << c.what << result.err;
    EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), c.box ? "Settings unreadable; / defaults used." : "") << c.what;
    EXPECT_EQ(!ReadFileText("beeps.txt").empty(), c.beeps) << c.what;
  }
}

TEST(PlannedOptions, AWriteThatFailsGivesABoxAndKeepsTheOldFile) {
  PlannedProgram planned;
  TempDir dir;
  WriteFileText("S.CFG", "scale = 3\n");
  const RunResult result = RunPelmora(std::string(PastStartScreen) +
                                          "key L\nwait 100\nkey Space\nwait 100\nfault 1 101 persist\nkey Enter\n"
                                          "wait 100\ndump screen box.bin\nstate state.txt\n",
                                      Settings);
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(BoxText(ReadFileBytes("box.bin")), "Settings not saved; / kept for this run.");
  EXPECT_EQ(ReadFileText("S.CFG"), "scale = 3\n");
  EXPECT_EQ(ScratchEntries("."), std::vector<std::string>{});
}

// The glyph row at the top of the value of Controls' last row (the
// transparent colour's, row 6: its text at (230, 134)), 24 columns from 230
// on: '#' where the title colour 144 inks it.
std::string TransparentValueTop(const std::vector<uint8_t>& buffer) {
  std::string ink;
  for (int x = 230; x < 254; ++x) ink += At(buffer, x, 134) == 144 ? '#' : '.';
  return ink;
}

// The transparent colour's row steps from NONE (below 0) through 0 to 255,
// by keys or its arrows; Enter writes it into the file where its line stood
// and it is in use at once. Up twice from the first row reaches it, above
// the grid step, the last row.
TEST(PlannedOptions, TheTransparentColourRowStepsFromNoneThroughTheIndices) {
  PlannedProgram planned;
  // The top rows of the glyphs: N, O, N, E; 1; 0; 2, 5, 5.
  const std::string None = "#...#..###..#...#.#####.";
  const std::string One = "..#.....................";
  const std::string Zero = ".###....................";
  const std::string Max = ".###..#####.#####.......";
  struct Case {
    const char* what;
    const char* file;
    std::vector<std::string> keys;
    std::string shown;
    const char* line;
    const char* state;
  };
  const Case cases[] = {
      {"none, Right twice", "transparent = none\n", {"key Right", "key Right"}, One, "transparent = 1", "1"},
      {"0, Left: none", "transparent = 0\n", {"key Left"}, None, "transparent = none", ""},
      {"none, - stays none", "transparent = none\n", {"key -"}, None, "transparent = none", ""},
      {"254, + + stays at 255", "transparent = 254\n", {"key +", "key +"}, Max, "transparent = 255", "255"},
      {"none, a click on the up arrow", "transparent = none\n", Click(270, 136), Zero, "transparent = 0", "0"},
      {"1, a click on the down arrow", "transparent = 1\n", Click(222, 136), Zero, "transparent = 0", "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", c.file);
    const PassRun run = RunPasses(Join({{"key L", "key Up", "key Up"}, c.keys, {"dump buffer shown.bin", "key Enter"}}), Settings);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(TransparentValueTop(ReadFileBytes("shown.bin")), c.shown) << c.what;
    const std::string text = ReadFileText("S.CFG");
    EXPECT_EQ(text.substr(0, text.find('\n')), c.line) << c.what << ": the line rewritten where it stood";
    EXPECT_EQ(text.find("transparent", 1), std::string::npos) << c.what << ": no other line of it";
    EXPECT_EQ(run.state.at("Transparent"), c.state) << c.what;
  }
  // No line in the file and none chosen: the row shows NONE; Esc writes
  // nothing.
  TempDir dir;
  WriteFileText("S.CFG", "scale = 2\n");
  const PassRun run = RunPasses({"key L", "key Up", "key Up", "key Right", "dump buffer shown.bin", "key Esc"}, Settings);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(TransparentValueTop(ReadFileBytes("shown.bin")), Zero);
  EXPECT_EQ(ReadFileText("S.CFG"), "scale = 2\n");
  EXPECT_EQ(run.state.at("Transparent"), "");
}

// The grid's step is the last row of Controls (row 7, at y 145): Up from
// the first row reaches it and Right steps it. The window is tall enough for
// it: its highlight (rows 144 to 154) ends above the footer's text (row 160),
// with plain face between them, and Enter writes the step.
TEST(PlannedOptions, TheGridStepRowIsTheLastAndStandsClearOfTheFooter) {
  PlannedProgram planned;
  TempDir dir;
  WriteFileText("S.CFG", "grid_step = 8\n");
  const PassRun run = RunPasses({"key L", "key Up", "key Right", "dump buffer shown.bin", "key Enter"}, Settings);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  const std::vector<uint8_t> shown = ReadFileBytes("shown.bin");
  for (const auto& [x, y] : {std::pair{43, 144}, {277, 144}, {43, 154}, {277, 154}})
    EXPECT_EQ(At(shown, x, y), 85) << x << "," << y << ": the chosen row's highlight";
  for (int y = 155; y < 160; ++y)
    for (int x = 43; x <= 277; ++x) {
      ASSERT_NE(At(shown, x, y), 85) << x << "," << y << ": no highlight under the row";
      ASSERT_NE(At(shown, x, y), 144) << x << "," << y << ": no ink between the row and the footer";
    }
  auto Inked = [&](int y, int from, int to) {
    for (int x = from; x <= to; ++x)
      if (At(shown, x, y) == 144) return true;
    return false;
  };
  EXPECT_TRUE(Inked(146, 58, 120)) << "the row's label, Grid step";
  EXPECT_TRUE(Inked(160, 46, 276)) << "the footer's text";
  const std::string text = ReadFileText("S.CFG");
  EXPECT_EQ(text.substr(0, text.find('\n')), "grid_step = 9") << "the line rewritten where it stood";
}

TEST(ClassicOptions, TheClassicProgramLeavesKeysAndEntriesInert) {
  ClassicProgram classic;
  struct Case {
    const char* what;
    std::vector<std::string> groups;
    const char* menu;
  };
  const Case cases[] = {
      {"keys", {"key L", "key Space", "key Enter", "key K", "key Enter", "key F10", "key Enter", "key '", "key y",
                "key :", "key Enter"}, "0"},
      {"Options' Controls entry", Join({Click(240, 20), Click(240, 55), {"key Space"}, {"key Enter"}}), "6"},
      // File's entries all close the menu.
      {"File's Settings entry", Join({Click(20, 20), Click(20, 85), {"key L"}, {"key Enter"}}), "0"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileText("S.CFG", DefaultText);
    const PassRun run = RunPasses(c.groups, Settings);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    EXPECT_EQ(ReadFileText("S.CFG"), DefaultText) << c.what;
    EXPECT_EQ(run.state.at("MenuNumber"), c.menu) << c.what;
    EXPECT_EQ(run.state.at("Mode"), "classic") << c.what;
    EXPECT_EQ(PlaneDifference(run.picture, StartPicture()), "") << c.what;
  }
}

// The classic program has no transparent colour, whatever the file names.
TEST(ClassicOptions, TheFilesTransparentColourNamesNone) {
  ClassicProgram classic;
  TempDir dir;
  WriteFileText("S.CFG", "transparent = 3\n");
  const PassRun run = RunPasses({"key L", "key Up", "key Right", "key Enter"}, Settings);
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.state.at("Transparent"), "");
  EXPECT_EQ(ReadFileText("S.CFG"), "transparent = 3\n");
}

TEST(Options, AScriptRunReadsNoSettingsWithoutTheOption) {
  TempDir dir;
  // The user's settings, where the window would find them, ask for the
  // classic program and a start file: a script run ignores them.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string saved = config ? config : "";
  setenv("XDG_CONFIG_HOME", dir.path.c_str(), 1);
  WriteFileText("S.CFG", "");
  std::system("mkdir -p pelmora");
  WriteFileText("pelmora/settings", "classic = on\nstart_file = P.DPC\n");
  WriteFileBytes("P.DPC", DpcBytes(2, 1, {1, 2, 3, 4, 5, 6}));
  const PassRun run = RunPasses({});
  if (config) setenv("XDG_CONFIG_HOME", saved.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_EQ(run.state.at("SettingsFile"), "");
  EXPECT_EQ(run.state.at("Mode"), TestsInClassic() ? "classic" : "planned");
  EXPECT_EQ(run.state.at("PicFileName"), "NONAME.DPC");
}

}  // namespace
