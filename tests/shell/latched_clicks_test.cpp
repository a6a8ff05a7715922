// Clicks shorter than a pass and drags faster than one, through whole
// scripted runs: the planned program acts on them where they went down, the
// classic one only sees the buttons as they are when a pass reads them.
// Window 1 shows the start-up picture at zoom 2, picture pixel (p, q) in
// the block at column 3 + 2p and row 40 + 2q; File's title is at x 1 to
// 40 of the menu bar's rows 14 to 24.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "shell/tools_support.h"

namespace {

// The run's working folder as drive C:, so that the file dialog opens on a
// root.
struct DriveHere {
  DriveHere() { setenv("PELMORA_DRIVE_C", std::filesystem::current_path().c_str(), 1); }
  ~DriveHere() { unsetenv("PELMORA_DRIVE_C"); }
};

struct ClickCase {
  const char* what;
  bool planned;
  std::vector<std::string> groups;  // one pass each
  std::vector<std::pair<const char*, const char*>> state;  // names and values
  std::vector<std::vector<int>> painted;  // (x, y, colour) of the picture
};

TEST(LatchedClicks, APressBetweenTwoReadsCountsWhereItWentDownInThePlannedProgram) {
  const ClickCase cases[] = {
      {"planned: a click of no time on File's title opens the menu", true,
       {"move 20 18", "down left\nup left", ""}, {{"MenuNumber", "1"}}, {}},
      {"classic: a click of no time on File's title opens nothing", false,
       {"move 20 18", "down left\nup left", ""}, {{"MenuNumber", "0"}}, {}},
      {"planned: a click of 10 ms within one pass's wait opens the menu", true,
       {"move 20 18", "down left\nwait 10\nup left", ""}, {{"MenuNumber", "1"}}, {}},
      {"classic: a click of 10 ms within one pass's wait opens nothing", false,
       {"move 20 18", "down left\nwait 10\nup left", ""}, {{"MenuNumber", "0"}}, {}},
      {"planned: a marker dab of no time is painted", true, {"key 3\nmove 10 50", "down left\nup left"},
       {{"MenuNumber", "0"}}, {{3, 5, 150}}},
      {"classic: a marker dab of no time paints nothing", false, {"key 3\nmove 10 50", "down left\nup left"},
       {{"MenuNumber", "0"}}, {}},
      {"planned: a drag faster than a pass paints from where it was pressed to where it went up", true,
       {"key 3\nmove 10 50", "down left\nmove 20 60", "up left"}, {},
       {{3, 5, 150}, {4, 6, 150}, {5, 7, 150}, {6, 8, 150}, {7, 9, 150}, {8, 10, 150}}},
      {"classic: a drag faster than a pass paints where the pointer is at the read", false,
       {"key 3\nmove 10 50", "down left\nmove 20 60", "up left"}, {}, {{8, 10, 150}}},
      // Gripped 30 columns and 4 rows from the window's corner, the window
      // follows to (50, 56) at the next pass.
      {"planned: a window's title band pressed on the way grips it there", true,
       {"move 30 30", "down left\nmove 80 60", "", "up left"},
       {{"Window1.Left", "50"}, {"Window1.Top", "56"}, {"DragWindow", "0"}}, {}},
      {"classic: a press read off the title band grips nothing", false,
       {"move 30 30", "down left\nmove 80 60", "", "up left"},
       {{"Window1.Left", "0"}, {"Window1.Top", "26"}, {"DragWindow", "0"}}, {}},
  };
  for (const ClickCase& c : cases) {
    TempDir dir;
    std::unique_ptr<PlannedProgram> planned;
    std::unique_ptr<ClassicProgram> classic;
    if (c.planned)
      planned = std::make_unique<PlannedProgram>();
    else
      classic = std::make_unique<ClassicProgram>();
    const PassRun run = RunPasses(c.groups);
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    for (const auto& [name, value] : c.state) EXPECT_EQ(run.state.at(name), value) << c.what << ": " << name;
    std::vector<uint8_t> expected = StartPicture();
    for (const auto& p : c.painted) Put(expected, p[0], p[1], static_cast<uint8_t>(p[2]));
    EXPECT_EQ(PlaneDifference(run.picture, expected), "") << c.what;
  }
}

// The windows that read the mouse in loops of their own take a click of no
// time too, once: the file dialog's list (one click selects, a second one
// soon after opens), its type button, the palette editor's swatches and the
// Options' switches. The load dialog opens on the root, whose first line
// (rows 65 to 72) is A.DPC; the type button is at (167, 154); swatch 9 of
// the palette editor is at (165, 44); smooth strokes' switch in Controls is
// at (50, 65).
TEST(LatchedClicks, TheWindowsTakeAClickOfNoTimeOnce) {
  const std::string tap = "down left\nup left";
  struct Case {
    const char* what;
    bool planned;
    std::vector<std::string> groups;
    std::vector<std::pair<const char*, const char*>> state;
    const char* settings;  // a line S.CFG holds afterwards, or nullptr
  };
  const Case cases[] = {
      {"one click on the list selects its line", true, {"key F2\nwait 300", "move 60 67", tap, "wait 300\nstate s.txt",
        "key Esc\nwait 100"}, {{"SelectedEntry", "0"}, {"PicFileName", "NONAME.DPC"}}, nullptr},
      {"two clicks on the list open the file", true, {"key F2\nwait 300", "move 60 67", tap, tap, "wait 300"},
       {{"PicFileName", "C:\\A.DPC"}}, nullptr},
      {"a click on the list, then Enter, opens the file", true,
       {"key F2\nwait 300", "move 60 67", tap, "wait 300", "key Enter\nwait 300"}, {{"PicFileName", "C:\\A.DPC"}},
       nullptr},
      {"the type button steps once", true, {"key F2\nwait 300", "move 167 154", tap, "wait 300\nstate s.txt",
        "key Esc\nwait 100"}, {{"TypeLabel", "All Files"}}, nullptr},
      {"classic: two clicks of no time on the list open nothing", false,
       {"key F2\nwait 300", "move 60 67", tap, tap, "wait 300\nstate s.txt", "key Esc\nwait 100"},
       {{"PicFileName", "NONAME.DPC"}, {"DialogFileName", "*.DPC"}}, nullptr},
      {"the palette editor's swatch is chosen: R and + raise its red", true,
       {"key p", "move 165 44", tap, "key r", "key +", "key Enter", "dump dac dac.bin"}, {}, nullptr},
      {"a switch of Controls is turned", true, {"key L", "move 50 65", tap, "key Enter"}, {},
       "smooth_strokes = off\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    DriveHere drive;
    std::unique_ptr<PlannedProgram> planned;
    std::unique_ptr<ClassicProgram> classic;
    if (c.planned)
      planned = std::make_unique<PlannedProgram>();
    else
      classic = std::make_unique<ClassicProgram>();
    WriteFileBytes("A.DPC", DpcBytes(0, 0, {44}));
    WriteFileText("S.CFG", "smooth_strokes = on\n");
    const PassRun run = RunPasses(c.groups, {"--settings", "S.CFG"});
    ASSERT_EQ(run.result.exitCode, 0) << c.what << run.result.err;
    const auto state = FileExists("s.txt") ? ReadState("s.txt") : run.state;
    for (const auto& [name, value] : c.state) EXPECT_EQ(state.at(name), value) << c.what << ": " << name;
    if (c.settings) EXPECT_NE(ReadFileText("S.CFG").find(c.settings), std::string::npos) << c.what;
    if (FileExists("dac.bin")) {
      // Entry 9 of the start palette is (20, 20, 63): its red one step up.
      const std::vector<uint8_t> dac = ReadFileBytes("dac.bin");
      ASSERT_EQ(dac.size(), 768u) << c.what;
      EXPECT_EQ(dac[27], 21) << c.what;
      EXPECT_EQ(dac[28], 20) << c.what;
      EXPECT_EQ(dac[29], 63) << c.what;
    }
  }
}

}  // namespace
