// Whole runs through the script host: start-up, the start screen and the ways
// the program ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "shell/tools_support.h"
#include "ui/glyph.h"

namespace {

std::vector<uint8_t> DataFile(const std::string& name) { return ReadFileBytes(DataDir() + "/" + name); }

// The state is written at 1000 ms, before the notice has ended, so these are the values start-up
// itself sets, untouched by a key or the main loop. The window's size follows from the picture: 31
// pixels at zoom 2 make 62 columns, and 5 more for the frame give Right 67; Bottom is 26 + 62 + 16
// = 104.
TEST(StartUp, SetsEverySettingAndWindowOne) {
  TempDir dir;
  const RunResult run = RunPelmora("wait 1000\nstate boot.txt\nwait 100\nkey Enter\n");
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const auto s = ReadState("boot.txt");
  const std::map<std::string, std::string> expected = {
      {"PicWidth", "31"},        {"PicHeight", "31"},        {"PicFileName", "NONAME.DPC"},
      {"PrevFileName", "NONAME.DPC"}, {"CurrentTool", "1"},  {"ToolName", ""},
      {"LeftColour", "150"},     {"RightColour", "0"},       {"CycleColour", "230"},
      {"BrushSize", "1"},        {"ClickState", "1"},        {"MouseX", "160"},
      {"MouseY", "100"},         {"MenuNumber", "0"},        {"DragWindow", "0"},
      {"WindowCount", "1"},      {"ButtonCount", "2"},       {"FileMask", "*.DPC"},
      {"DialogFileName", ""},    {"DialogTextColour", "0"},  {"PromptText", ""},
      {"PromptNumber", "0"},     {"PromptAnswer", "0"},      {"Window1.Left", "0"},
      {"Window1.Right", "67"},   {"Window1.Top", "26"},      {"Window1.Bottom", "104"},
      {"Window1.ScrollX", "0"},  {"Window1.ScrollY", "0"},   {"Window1.Zoom", "2"},
      {"Window1.Title", "NONAME.DPC"}, {"Button1.X", "308"}, {"Button1.Y", "3"},
      {"Button1.State", "1"},    {"Button1.Symbol", "1"},    {"Button2.X", "57"},
      {"Button2.Y", "28"},       {"Button2.State", "1"},     {"Button2.Symbol", "1"},
      {"PanelColour", "144"},    {"MenuBarColour", "144"},   {"MenuBandColour", "0"},
      {"MenuTitleColour", "144"}, {"DesktopColour", "107"},  {"PanelX", "0"},
      {"PanelY", "164"},
  };
  // A name absent from the file makes at() throw, which fails the test; names in the file that are
  // not listed here are not checked.
  for (const auto& [name, value] : expected) EXPECT_EQ(s.at(name), value) << name;
  // Searching backwards from position 0 can match only at the very start, so this tests for the
  // prefix.
  EXPECT_EQ(s.at("CurrentDir").rfind("C:\\", 0), 0u) << s.at("CurrentDir");
}

// ReadState returns a sorted map and would lose the order, so this test reads the raw text
// instead.
TEST(StartUp, StateKeepsItsNamesInTheirOrder) {
  TempDir dir;
  RunPelmora("wait 1000\nstate boot.txt\n");
  const std::string text = ReadFileText("boot.txt");
  const char* names[] = {
      "PicWidth", "PicHeight", "PicFileName", "PrevFileName", "CurrentTool", "ToolName",
      "LeftColour", "RightColour", "CycleColour", "BrushSize", "ClickState", "MouseX",
      "MouseY", "MenuNumber", "DragWindow", "WindowCount", "ButtonCount", "CurrentDir",
      "FileMask", "DialogFileName", "DialogTextColour", "PromptText", "PromptNumber",
      "PromptAnswer", "Window1.Left", "Window1.Right", "Window1.Top", "Window1.Bottom",
      "Window1.ScrollX", "Window1.ScrollY", "Window1.Zoom", "Window1.Title", "Button1.X",
      "Button1.Y", "Button1.State", "Button1.Symbol", "Button2.X", "Button2.Y",
      "Button2.State", "Button2.Symbol"};
  std::vector<std::string> lines;
  size_t start = 0;
  // Takes each line's name up to its '='. A last line without a line feed would not be counted.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, text.find('=', start) - start));
  // More lines may follow the listed ones, but none may come between them, since names are
  // compared by position.
  ASSERT_GE(lines.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) EXPECT_EQ(lines[i], names[i]) << "line " << i + 1;
}

// The planned program's names follow the fixed ones, in their own order,
// in both modes; Mode says which program runs.
TEST(StartUp, StateNamesTheModeAndThePlannedProgramsState) {
  const char* planned[] = {"Mode", "ShapeKind", "Selection", "Clipboard", "BrushHeld",
                           "UndoSteps", "RedoSteps", "SettingsFile"};
  struct Case {
    std::vector<std::string> args;
    const char* mode;
  };
  for (const Case& c : {Case{{}, TestsInClassic() ? "classic" : "planned"}, Case{{"--classic"}, "classic"}}) {
    TempDir dir;
    RunPelmora("wait 1000\nstate boot.txt\n", c.args);
    const std::string text = ReadFileText("boot.txt");
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const size_t eq = text.find('=', start);
      names.push_back(text.substr(start, eq - start));
      values[names.back()] = text.substr(eq + 1, end - eq - 1);
    }
    const auto first = std::find(names.begin(), names.end(), "Mode");
    ASSERT_NE(first, names.end());
    EXPECT_GT(first - names.begin(), 40) << "after the fixed names";
    for (size_t i = 0; i < std::size(planned); ++i)
      EXPECT_EQ(first[static_cast<long>(i)], planned[i]) << "planned name " << i + 1;
    EXPECT_EQ(values.at("Mode"), c.mode);
    EXPECT_EQ(values.at("ShapeKind"), "LINE");
    EXPECT_EQ(values.at("Selection"), "");
    EXPECT_EQ(values.at("Clipboard"), "");
    EXPECT_EQ(values.at("BrushHeld"), "0");
    EXPECT_EQ(values.at("UndoSteps"), "0");
    EXPECT_EQ(values.at("RedoSteps"), "0");
    EXPECT_EQ(values.at("SettingsFile"), "");
  }
}

// The marks' pattern and the fill's and the marker's kinds follow the
// settings file's name, in this order (other names may come between), in
// both modes, and start solid, FILL and SQUARE.
TEST(StartUp, StateNamesThePatternAndTheKindsOfTheMarks) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, std::vector<std::string>{"--classic"}}) {
    TempDir dir;
    RunPelmora("wait 1000\nstate boot.txt\n", args);
    const std::string text = ReadFileText("boot.txt");
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      const size_t eq = text.find('=', start);
      names.push_back(text.substr(start, eq - start));
      values[names.back()] = text.substr(eq + 1, end - eq - 1);
    }
    auto at = std::find(names.begin(), names.end(), "SettingsFile");
    ASSERT_NE(at, names.end());
    for (const char* name : {"Dither", "FillKind", "MarkerKind"}) {
      const auto next = std::find(at, names.end(), name);
      ASSERT_NE(next, names.end()) << name << " after the one before it";
      at = next;
    }
    EXPECT_EQ(values.at("Dither"), "SOLID");
    EXPECT_EQ(values.at("FillKind"), "FILL");
    EXPECT_EQ(values.at("MarkerKind"), "SQUARE");
  }
}

TEST(StartUp, ShowsTheNoticeThenTheInterfacePaletteAndThePicture) {
  TempDir dir;
  // The first dumps fall at 270 ms, while the notice shows; the others fall at 270 + 930 = 1200
  // ms, when the interface palette is set and the first start box still waits for its key.
  const RunResult run = RunPelmora(
      "wait 270\ndump dac notice.pal\ndump screen notice.bin\n"
      "wait 930\ndump dac ui.pal\ndump picture picture.bin\nkey Enter\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(ReadFileBytes("notice.pal"), DataFile("PMNOTICE.PAL"));
  EXPECT_EQ(ReadFileBytes("ui.pal"), DataFile("PELM2.PAL"));

  // The notice is drawn centred on (160, 100); its pixel words of 0 are
  // transparent over the black screen.
  const auto notice = DataFile("PMNOTICE.DPX");
  ASSERT_GE(notice.size(), 4u);
  // The two little-endian words hold the last column and row, not the width and height, which is
  // why the loops below include w and h. With w = 99 the picture has 100 columns and x0 is 160 -
  // 50 = 110.
  const int w = notice[0] | notice[1] << 8, h = notice[2] | notice[3] << 8;
  const int x0 = 160 - (w + 1) / 2, y0 = 100 - (h + 1) / 2;
  const auto screen = ReadFileBytes("notice.bin");
  ASSERT_EQ(screen.size(), 64000u);
  for (int y = 0; y <= h; ++y)
    for (int x = 0; x <= w; ++x) {
      // Skips the four header bytes, then two bytes a pixel; only the low byte is compared, as the
      // colour. With w = 99, the pixel at x = 2, y = 1 starts at byte 4 + 2 * 102 = 208.
      const size_t word = 4 + 2 * (static_cast<size_t>(y) * (w + 1) + x);
      const int sx = x0 + x, sy = y0 + y;
      // Parts of the notice that would fall outside the 320 by 200 screen have no byte to compare.
      if (sx < 0 || sx > 319 || sy < 0 || sy > 199) continue;
      ASSERT_EQ(screen[sy * 320 + sx], notice[word]) << sx << "," << sy;
    }

  const auto picture = ReadFileBytes("picture.bin");
  ASSERT_EQ(picture.size(), 64000u);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      // The start picture runs from 31 at (0, 0) to 31 + 2 * 60 = 151 at (30, 30), with 0 around
      // it.
      const int expected = x <= 30 && y <= 30 ? 31 + 2 * (x + y) : 0;
      ASSERT_EQ(picture[y * 320 + x], expected) << x << "," << y;
    }
}

TEST(StartUp, TheStartBoxesWaitForAKeyEach) {
  TempDir dir;
  // Each dump comes 10 ms or more after the event before it, so that the box has been drawn. The
  // first is taken at 1050 ms, just after the notice has ended.
  const RunResult run = RunPelmora(
      "wait 1050\nscreenshot first.png\ndump screen first.bin\nkey Enter\nwait 10\n"
      "dump screen second.bin\nkey n\nwait 10\ndump screen third.bin\nkey Enter\nwait 10\n"
      "state after.txt\nwait 100\n");
  EXPECT_EQ(run.exitCode, 0);
  const auto first = ReadFileBytes("first.bin"), second = ReadFileBytes("second.bin"),
             third = ReadFileBytes("third.bin");
  ASSERT_EQ(first.size(), 64000u);
  // The box face and the title's first glyph in colour 40 on it.
  EXPECT_EQ(first[100 * 320 + 92], 143);
  // "Pelmora Studio R2" (17 cells of 6) centred from x = 109 on row 95, its
  // ink in colour 40 and nowhere else; "version: 4.01" in 55 from x = 121.
  auto inkBox = [](const std::vector<uint8_t>& screen, uint8_t colour, int& left, int& right, int& top,
                   int& bottom) {
    int count = 0;
    // The limits start beyond any screen position, so the first matching pixel replaces all four;
    // with no match left stays 999 and right -1.
    left = top = 999;
    right = bottom = -1;
    // Within the box: the picture window shows the same colours elsewhere.
    for (int i = 85 * 320; i < 116 * 320; ++i)
      if (i % 320 >= 90 && i % 320 <= 230 && screen[i] == colour) {
        ++count;
        // The index i counts pixels row by row: i % 320 is the column and i / 320 the row.
        left = std::min(left, i % 320), right = std::max(right, i % 320);
        top = std::min(top, i / 320), bottom = std::max(bottom, i / 320);
      }
    return count;
  };
  int left, right, top, bottom;
  EXPECT_GT(inkBox(first, 40, left, right, top, bottom), 40);
  EXPECT_GE(left, 109);
  // 17 cells of 6 columns from 109 end at 210, the last column the title may touch.
  EXPECT_LE(right, 109 + 17 * 6 - 1);
  EXPECT_GE(top, 95);
  EXPECT_LE(bottom, 95 + 7);
  EXPECT_GT(inkBox(second, 55, left, right, top, bottom), 20);
  EXPECT_GE(left, 121);
  // 13 cells of 6 columns from 121 end at 198.
  EXPECT_LE(right, 121 + 13 * 6 - 1);
  // The key n has to answer the second box just as Enter does, so the third screen must look
  // different.
  EXPECT_NE(second, third);
  EXPECT_TRUE(FileExists("first.png"));
  // The answers are not used, but the last one stays.
  EXPECT_EQ(ReadState("after.txt").at("PromptAnswer"), "1");
}

// In the planned program a click answers a start box: the left button as
// Enter, the right as a key of no answer. A box goes only once the button is
// up again, and a button held since before it came up answers nothing. The
// classic program's boxes take keys only.
TEST(StartUp, AClickAnswersAStartBoxInThePlannedProgram) {
  struct Look {
    const char* dump;  // a screen dumped during the run
    uint8_t colour;    // the box's text colour: 40, 55, 70 for the three boxes
    const char* text;  // nullptr: no box is up
  };
  const char* const fromTheBox = "wait 1100\n";  // the first box is up
  const char* const heldBefore = "wait 900\ndown left\nwait 200\n";
  struct Case {
    const char* what;
    bool classic;
    const char* before;
    std::string script;
    std::vector<Look> looks;
    const char* answer;  // PromptAnswer in the state written at the end
  };
  const Case cases[] = {
      {"the left button", false, fromTheBox, "down left\nwait 30\nup left\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 55, "version: 4.01"}}, "1"},
      {"the right button", false, fromTheBox, "down right\nwait 30\nup right\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 55, "version: 4.01"}}, "0"},
      {"held: the box stays until the button is up", false, fromTheBox,
       "down left\nwait 100\ndump screen held.bin\nup left\nwait 10\ndump screen a.bin\n",
       {{"held.bin", 40, "Pelmora Studio R2"}, {"a.bin", 55, "version: 4.01"}}, "1"},
      {"a button held since before the box", false, heldBefore,
       "dump screen held.bin\nup left\nwait 10\ndump screen up.bin\ndown left\nwait 10\nup left\nwait 10\n"
       "dump screen a.bin\n",
       {{"held.bin", 40, "Pelmora Studio R2"}, {"up.bin", 40, "Pelmora Studio R2"}, {"a.bin", 55, "version: 4.01"}},
       "1"},
      {"three clicks, three boxes", false, fromTheBox,
       "down left\nwait 10\nup left\nwait 10\ndown left\nwait 10\nup left\nwait 10\ndump screen c.bin\n"
       "down left\nwait 10\nup left\nwait 100\ndump screen main.bin\n",
       {{"c.bin", 70, "hello@pelmora.example"}, {"main.bin", 40, nullptr}}, "1"},
      // Pressed and let go at the same moment, as a touchpad's tap gives it.
      {"a click of no time", false, fromTheBox, "down left\nup left\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 55, "version: 4.01"}}, "1"},
      {"a right click of no time", false, fromTheBox, "down right\nup right\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 55, "version: 4.01"}}, "0"},
      {"three clicks of no time, three boxes", false, fromTheBox,
       "down left\nup left\nwait 10\ndown left\nup left\nwait 10\ndump screen c.bin\ndown left\nup left\n"
       "wait 100\ndump screen main.bin\n",
       {{"c.bin", 70, "hello@pelmora.example"}, {"main.bin", 40, nullptr}}, "1"},
      {"classic: a click of no time", true, fromTheBox, "down left\nup left\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 40, "Pelmora Studio R2"}}, "0"},
      {"classic: the left button", true, fromTheBox, "down left\nwait 30\nup left\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 40, "Pelmora Studio R2"}}, "0"},
      {"classic: the right button", true, fromTheBox, "down right\nwait 30\nup right\nwait 10\ndump screen a.bin\n",
       {{"a.bin", 40, "Pelmora Studio R2"}}, "0"},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    TempDir dir;
    const RunResult run = RunPelmora(c.before + c.script + "state s.txt\n");
    EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
    for (const Look& l : c.looks) {
      const std::vector<uint8_t> screen = ReadFileBytes(l.dump);
      if (l.text)
        EXPECT_EQ(BoxText(screen, l.colour), l.text) << c.what << ": " << l.dump;
      else
        EXPECT_FALSE(ShowsYesNoBox(screen)) << c.what << ": " << l.dump;
    }
    EXPECT_EQ(ReadState("s.txt").at("PromptAnswer"), c.answer) << c.what;
  }
}

// The click that answers the last start box does not reach the main loop:
// with the pointer on the File title, a press there would open the File
// menu. A key answers it as before.
TEST(StartUp, TheClickOnTheLastStartBoxIsNoPressInTheMainLoop) {
  struct Case {
    const char* what;
    bool classic;
    const char* last;  // what answers the third box
  };
  const Case cases[] = {
      {"a click held for 200 ms", false, "down left\nwait 200\nup left"},
      {"a short click", false, "down left\nwait 5\nup left"},
      {"a click of no time", false, "down left\nup left"},
      {"Enter", false, "key Enter"},
      {"classic: Enter", true, "key Enter"},
  };
  for (const Case& c : cases) {
    ProgramFor program(c.classic);
    TempDir dir;
    const RunResult run = RunPelmora(std::string("wait 1100\nmove 20 18\nkey Enter\nwait 10\nkey Enter\nwait 10\n") +
                                     c.last + "\nwait 300\nstate s.txt\n");
    EXPECT_EQ(run.exitCode, 0) << c.what << run.err;
    const auto state = ReadState("s.txt");
    EXPECT_EQ(state.at("MenuNumber"), "0") << c.what;
    EXPECT_EQ(state.at("MouseY"), "18") << c.what;
  }
}

// A click never answers a question: "Really Exit?" and "Start a New Pic?"
// stay up through a click of either button, in both programs, until a key
// answers them.
TEST(Ending, AClickAnswersNoQuestion) {
  struct Case {
    const char* what;
    const char* key;
    uint8_t colour;
    const char* question;
  };
  const Case cases[] = {{"Esc", "Esc", 40, "Really Exit?"}, {"F1", "F1", 20, "Start a New Pic?"}};
  for (const Case& c : cases)
    for (bool classic : {false, true}) {
      ProgramFor program(classic);
      TempDir dir;
      const RunResult run = RunPelmora(std::string(PastStartScreen) + "move 160 100\nkey " + c.key +
                                       "\nwait 100\ndown left\nwait 50\nup left\nwait 50\ndown right\nwait 50\n"
                                       "up right\nwait 50\ndump screen q.bin\nkey n\nwait 100\nstate s.txt\n");
      EXPECT_EQ(run.exitCode, 0) << c.what;
      EXPECT_EQ(run.out, "") << c.what << ": the program ended";
      EXPECT_EQ(BoxText(ReadFileBytes("q.bin"), c.colour), c.question) << c.what << (classic ? ", classic" : "");
      EXPECT_EQ(ReadState("s.txt").at("PromptAnswer"), "0") << c.what;
    }
}

TEST(Ending, EscAnsweredYesFadesOutAndPrintsTheBanner) {
  TempDir dir;
  // The start boxes are answered by 1200 ms, so Esc reaches the main loop and opens the exit
  // question; the wait lets the box appear before y answers it.
  const RunResult run =
      RunPelmora(std::string(PastStartScreen) + "key Esc\nwait 100\nkey y\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.rfind("Pelmora Studio R2", 0), 0u) << run.out;
  EXPECT_EQ(run.out.back(), '\n');
  // The first line feed is also the last character, so the banner is the whole output.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << "one line";
  EXPECT_EQ(run.err, "");
}

// After the answer no, the run goes on until its script runs out, which also gives exit code 0;
// the message on the error output is what tells that ending from one the user asked for.
TEST(Ending, EscAnsweredNoGoesOn) {
  TempDir dir;
  const RunResult run =
      RunPelmora(std::string(PastStartScreen) + "key Esc\nwait 100\nkey n\nwait 200\nstate s.txt\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "script ended\n");
  EXPECT_EQ(ReadState("s.txt").at("PromptAnswer"), "0");
}

TEST(Ending, CtrlBEndsAtOnceWithoutBanner) {
  TempDir dir;
  const RunResult run = RunPelmora(std::string(PastStartScreen) + "key Ctrl-B\n");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "");
  // Empty error output shows that the key ended the program: a script that simply ran out would
  // have left "script ended" here.
  EXPECT_EQ(run.err, "");
}

// The wrong command stands last, after two good ones. That s.txt does not exist shows the whole
// script is checked before its first command is carried out.
TEST(Ending, ABadScriptLineStopsBeforeAnythingStarts) {
  TempDir dir;
  const RunResult run = RunPelmora("wait 1000\nstate s.txt\njump 3\n");
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_EQ(run.err, "script line 3: unknown command: jump\n");
  EXPECT_FALSE(FileExists("s.txt"));
}

TEST(HostOptions, HelpVersionAndUnknownOptions) {
  TempDir dir;
  RunResult run = RunPelmora("", {"--version"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "Pelmora Studio R2 version 4.01\n");
  run = RunPelmora("", {"--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--script FILE"), std::string::npos);
  run = RunPelmora("", {"--zoom"});
  EXPECT_EQ(run.exitCode, 64);
  EXPECT_NE(run.err.find("unknown option --zoom"), std::string::npos);
  // Two programs at once: refused before anything starts.
  {
    PlannedProgram planned;
    run = RunPelmora("", {"--classic", "--planned"});
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_NE(run.err.find("--classic and --planned ask for two programs"), std::string::npos) << run.err;
  }
}

// A data file missing, short or unusable: one report line, its exit code.
TEST(DataFiles, FailuresGiveTheRunTimeReport) {
  // One broken data file and the result it must give: `line` is compared with the whole standard
  // output, so nothing may be printed before or after it.
  struct Case {
    const char* file;
    const char* breakage;  // "missing", "short", "folder", "bigfont"
    int exitCode;
    const char* line;
  };
  const Case cases[] = {
      {"PELM.PMF", "missing", 2, "Runtime error 2: file not found: PELM.PMF\n"},
      {"PELM.PMF", "short", 100, "Runtime error 100: disk read error: PELM.PMF\n"},
      {"PELM.PMF", "folder", 5, "Runtime error 5: access denied: PELM.PMF\n"},
      {"PELM.PMF", "bigfont", 1, "Font PELM.PMF refused: its cells are larger than 10 by 12 pixels.\n"},
      {"PMNOTICE.DPX", "missing", 2, "Runtime error 2: file not found: PMNOTICE.DPX\n"},
      {"PMNOTICE.DPX", "short", 100, "Runtime error 100: disk read error: PMNOTICE.DPX\n"},
      {"PMNOTICE.PAL", "short", 100, "Runtime error 100: disk read error: PMNOTICE.PAL\n"},
      {"PELM2.PAL", "missing", 2, "Runtime error 2: file not found: PELM2.PAL\n"},
      {"MOUSE.DPX", "missing", 2, "Runtime error 2: file not found: MOUSE.DPX\n"},
      {"CLICK.DPX", "short", 100, "Runtime error 100: disk read error: CLICK.DPX\n"},
      {"PMA2.DPX", "missing", 2, "Runtime error 2: file not found: PMA2.DPX\n"},
      {"PI4.DPX", "short", 100, "Runtime error 100: disk read error: PI4.DPX\n"},
      // The sprites of tools not chosen at start-up are read then too.
      {"MAGC.DPX", "missing", 2, "Runtime error 2: file not found: MAGC.DPX\n"},
      {"DROPC.DPX", "short", 100, "Runtime error 100: disk read error: DROPC.DPX\n"},
      {"TEXT.DPX", "folder", 5, "Runtime error 5: access denied: TEXT.DPX\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Made after the TempDir, because the copy is placed under the current folder; each case thus
    // breaks a fresh set of files.
    DataCopy data;
    const std::string path = data.path + "/" + c.file;
    const std::string breakage = c.breakage;
    // The good file goes first in every case: "missing" needs no more than this, and a folder of
    // that name could not be made while the file stood there.
    std::filesystem::remove(path);
    // Five bytes are enough to begin reading but not to finish. As a font they announce cells of 6
    // by 8, within the size limit, so the report is a read error and not a refusal.
    if (breakage == "short") WriteFileBytes(path, {6, 8, 1, 1, 1});
    if (breakage == "folder") std::filesystem::create_directory(path);
    if (breakage == "bigfont") WriteFileBytes(path, [] {
        // Full length for 96 cells of 11 by 8, 2 + 8448 = 8450 bytes, so that only the width of 11
        // can be the reason for refusing it.
        std::vector<uint8_t> f(2 + 96 * 11 * 8, 0);
        f[0] = 11;
        f[1] = 8;
        return f;
      }());
    const RunResult run = RunPelmora("wait 1100\ndump screen s.bin\nkey Enter\n");
    EXPECT_EQ(run.exitCode, c.exitCode) << c.file << " " << c.breakage;
    EXPECT_EQ(run.out, c.line) << c.file << " " << c.breakage;
    EXPECT_FALSE(FileExists("s.bin")) << "the program went on after " << c.file;
  }
}

// A sprite file missing: the start ends with the report, before the start
// boxes and before anything of the user's exists; the tool is never chosen.
TEST(DataFiles, AToolsMissingSpriteEndsTheStartNotTheRun) {
  TempDir dir;
  DataCopy data;
  std::filesystem::remove(data.path + "/MAGC.DPX");
  // The dump at 1100 ms comes before the keys for the start boxes, so a missing s.bin means the
  // start ended earlier than that; key 2 would choose the zoom tool.
  const RunResult run = RunPelmora("wait 1100\ndump screen s.bin\n" + std::string(PastStartScreen) +
                                   "wait 100\nkey 2\nwait 100\n");
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.out, "Runtime error 2: file not found: MAGC.DPX\n");
  EXPECT_FALSE(FileExists("s.bin"));
}

// The sprites of the fill, the shaper and the selecter: the planned program
// cannot start without them; the classic one, whose tools 0, 8 and 9 show
// the arrow, never reads them.
TEST(DataFiles, TheSpritesOfTheNewToolsAreThePlannedProgramsAlone) {
  for (const char* file : {"FILL.DPX", "SHAPER.DPX", "SELECT.DPX"}) {
    {
      PlannedProgram planned;
      TempDir dir;
      DataCopy data;
      std::filesystem::remove(data.path + "/" + file);
      const RunResult run = RunPelmora("wait 1100\ndump screen s.bin\nkey Enter\n");
      EXPECT_EQ(run.exitCode, 2) << file;
      EXPECT_EQ(run.out, std::string("Runtime error 2: file not found: ") + file + "\n");
      EXPECT_FALSE(FileExists("s.bin")) << file;
    }
    {
      ClassicProgram classic;
      TempDir dir;
      DataCopy data;
      std::filesystem::remove(data.path + "/" + file);
      const RunResult run = RunPelmora("wait 1100\ndump screen s.bin\nkey Enter\n");
      EXPECT_EQ(run.exitCode, 0) << file << run.out;
      EXPECT_TRUE(FileExists("s.bin")) << file;
    }
  }
}

// The data files break after start-up (the data folder emptied, junk of the
// same names in the working folder): presses, tool changes, both buttons and
// a click on the menu bar, which redraws the whole screen, read none of them,
// and the run goes on to the end of its script with the same logos and
// cursors.
TEST(DataFiles, FilesBrokenDuringTheRunEndNothing) {
  TempDir dir;
  DataCopy data;
  // This test runs the program's own functions inside the test process, so the globals it changes
  // are put back at the end for the tests that follow.
  const std::string savedDataDirectory = DataDirectory;
  DataDirectory = data.path;
  StartScript(std::string(PastStartScreen) +
              "move 160 60\ndown left\nwait 100\nup left\nwait 100\n"    // a press with the pointer
              "key 2\nwait 100\ndown left\nwait 100\nup left\nwait 100\n"  // the zoom tool and a press
              "key 7\nwait 100\ndown right\nwait 100\nup right\nwait 100\n"
              "down left\ndown right\nwait 150\nup right\nup left\nwait 100\n"  // both buttons
              "move 20 20\ndown left\nwait 100\nup left\nwait 200\n");      // the menu bar
  // Clears shared state that an earlier test in this process may have left; a real run begins with
  // it fresh.
  ResetShared();
  ShownToolName.clear();
  for (PicWindow& w : PicWindows) w = PicWindow{};
  for (ScreenButton& b : ButtonTable) b = ScreenButton{};
  // Stays -1 unless a ProgramEnd is caught, so the check for 0 also proves that the program ended
  // in that way.
  int exitCode = -1;
  testing::internal::CaptureStdout();
  std::vector<uint8_t> logosBefore;
  uint8_t pointerSprites[3][CursorBytes];
  try {
    StartUp();
    StartScreen();
    // Keeps the first 110 columns of rows 1 to 13, the part of the menu bar with the logos, for
    // comparison after the redraw.
    for (int y = 1; y <= 13; ++y)
      logosBefore.insert(logosBefore.end(), ScreenBuffer + y * ScreenWidth, ScreenBuffer + y * ScreenWidth + 110);
    // Copies three slots in one go, starting at slot 1.
    std::memcpy(pointerSprites, CursorSprite[1], sizeof pointerSprites);

    // Only the sprite and picture files go; the font and the palettes stay in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(data.path))
      if (entry.path().extension() == ".DPX") std::filesystem::remove(entry.path());
    for (const char* name : {"MOUSE.DPX", "CLICK.DPX", "MAGC.DPX", "DROPC.DPX", "PMA2.DPX", "PI4.DPX"})
      WriteFileBytes(name, {1, 0, 1});
    // The loop has no exit of its own: the ProgramEnd thrown when the script runs out leads out of
    // it.
    for (;;) MainLoopPass();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(out, "");
  // The menu bar was drawn again with its logos, from memory.
  EXPECT_EQ(MenuNumber, 1);
  std::vector<uint8_t> logosAfter;
  for (int y = 1; y <= 13; ++y)
    logosAfter.insert(logosAfter.end(), ScreenBuffer + y * ScreenWidth, ScreenBuffer + y * ScreenWidth + 110);
  EXPECT_EQ(logosAfter, logosBefore);
  // Back at the pointer, the three slots hold its sprites as read at start-up.
  ClearCursorStores();
  // The stores have just been emptied and the files are gone, so matching sprites can only have
  // come from memory.
  LoadCursorSprites(1);
  EXPECT_EQ(std::memcmp(pointerSprites, CursorSprite[1], sizeof pointerSprites), 0);
  // Two empty sprites would compare as equal too; one of these three samples has to be non-zero
  // for the comparison above to mean something.
  EXPECT_NE(CursorSprite[1][0] | CursorSprite[2][0] | CursorSprite[1][CursorSize + 1], 0);

  // Start-up may have ended before the planes were made, so each is freed only if it exists.
  if (ScreenBuffer) FreePlane(ScreenBuffer);
  if (PictureBuffer) FreePlane(PictureBuffer);
  DataDirectory = savedDataDirectory;
  PlatformReset();
}

}  // namespace
