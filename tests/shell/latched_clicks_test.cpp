// Clicks shorter than a pass and drags faster than one, through whole
// scripted runs: the planned program acts on them where they went down, the
// classic one only sees the buttons as they are when a pass reads them.
// Window 1 shows the start-up picture at zoom 2, picture pixel (p, q) in
// the block at column 3 + 2p and row 40 + 2q; File's title is at x 1 to
// 40 of the menu bar's rows 14 to 24.
#include <gtest/gtest.h>

#include <memory>

#include "shell/tools_support.h"

namespace {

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

}  // namespace
