// The main loop allocates nothing in a pass: every plane, store and table is
// taken at start-up. Counted through the global allocation functions while
// passes run in this process under the script host.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "shell/selecter.h"
#include "shell/shell.h"
#include "shell/shell_support.h"
#include "ui/glyph.h"

// The replacements below pair malloc with free themselves.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// One round of steady work, pass by pass, that reads and writes no file: a
// drag in progress and its end, a menu opened, its highlight moving and the
// menu closed, the zoom held, the dropper held and moved, colour and brush
// keys. A file command allocates as it finds its file; a pass does not.
std::string Round() {
  return "move 15 30\nwait 50\ndown left\nwait 50\nmove 60 50\nwait 50\nmove 40 40\nwait 50\nmove 15 30\n"
         "wait 50\nup left\nwait 50\nmove 20 20\ndown left\nwait 50\nup left\nmove 20 45\nwait 50\n"
         "move 20 55\nwait 50\nmove 20 65\nwait 50\nmove 200 150\ndown left\nwait 50\nup left\nwait 50\n"
         "key 2\nmove 30 60\nwait 50\ndown right\nwait 50\nwait 50\nup right\nwait 50\n"
         "key 7\nmove 100 100\nwait 50\ndown left\nwait 50\nmove 10 50\nwait 50\nup left\nwait 50\n"
         "move 100 170\ndown right\nwait 50\nup right\nkey +\nwait 50\nkey F6\nwait 50\nkey 1\nwait 50\n";
}

// The allocations counted in the passes of 12 rounds of `round`, a round
// being `roundPasses` passes long, after two rounds to warm up: strings
// grow to the lengths they will need. `passes` is how many ran in all.
long AllocationsInRounds(const std::string& round, int roundPasses, int& passes) {
  TempDir dir;
  std::string script = PastStartScreen;
  for (int i = 0; i < 12; ++i) script += round;
  StartScript(script);
  const std::string savedDataDirectory = DataDirectory;
  DataDirectory = DataDir();
  ResetShared();
  ShownToolName.clear();
  for (PicWindow& w : PicWindows) w = PicWindow{};
  for (ScreenButton& b : ButtonTable) b = ScreenButton{};
  ResetSelecter();
  long counted = -1;
  passes = 0;
  try {
    StartUp();
    StartScreen();
    for (; passes < 2 * roundPasses; ++passes) MainLoopPass();
    counting = true;
    for (;; ++passes) MainLoopPass();
  } catch (const ProgramEnd&) {
    counting = false;
    counted = allocations;
  }
  counting = false;
  allocations = 0;
  DataDirectory = savedDataDirectory;
  // The run ended without ShutDown: its planes go here, so that the next
  // run's take none of their place.
  ProgramInspection = Inspection{};
  FreePlane(ScreenBuffer);
  FreePlane(PictureBuffer);
  return counted;
}

TEST(Passes, AllocateNothing) {
  int passes = 0;
  const long counted = AllocationsInRounds(Round(), 22, passes);
  EXPECT_GT(passes, 200);
  EXPECT_EQ(counted, 0) << "allocations in " << passes << " passes";
}

// The Selecter's round: a selection dragged out, copied and pasted, the
// brush moved over the view, turned every way and dropped by the right
// button, pasted again and dropped by Esc, the selection cleared by Esc.
// Stamps and cuts write the undo file, which allocates as a file command.
std::string SelecterRound() {
  return "key 9\nmove 10 50\nwait 50\ndown left\nwait 50\nmove 30 70\nwait 50\nup left\nwait 50\nkey c\n"
         "wait 50\nkey v\nwait 50\nmove 40 60\nwait 50\nmove 50 80\nwait 50\nkey f\nwait 50\nkey d\nwait 50\n"
         "key s\nwait 50\nmove 20 50\nwait 50\ndown right\nwait 50\nup right\nwait 50\nkey v\nwait 50\n"
         "key Esc\nwait 50\nkey Esc\nwait 50\nkey 1\nwait 50\n";
}

TEST(PlannedPasses, TheSelecterAllocatesNothing) {
  PlannedProgram planned;
  int passes = 0;
  const long counted = AllocationsInRounds(SelecterRound(), 19, passes);
  EXPECT_GT(passes, 200);
  EXPECT_EQ(counted, 0) << "allocations in " << passes << " passes";
}

// The palette editor's round: opened by P, a component changed by keys and
// by a slider's drag, an entry chosen, spreads by S, the right button and
// the Spread button, Esc; opened again and closed by OK; then idle passes
// of the main loop.
std::string PalEditorRound() {
  std::string round =
      "key p\nwait 50\nkey -\nwait 50\nkey +\nwait 50\nmove 165 44\ndown left\nwait 50\nup left\nwait 50\n"
      "move 240 92\ndown left\nwait 50\nmove 250 92\nwait 50\nup left\nwait 50\nkey s\nwait 50\nkey Right\n"
      "wait 50\nkey s\nwait 50\nmove 102 44\ndown right\nwait 50\nup right\nwait 50\nmove 250 122\n"
      "down left\nwait 50\nup left\nwait 50\nmove 172 44\ndown left\nwait 50\nup left\nwait 50\nkey Esc\n"
      "wait 50\nkey P\nwait 50\nmove 230 140\ndown left\nwait 50\nup left\nwait 50\n";
  for (int i = 0; i < 20; ++i) round += "move 200 150\nwait 50\n";
  return round;
}

TEST(PlannedPasses, ThePaletteEditorAllocatesNothing) {
  PlannedProgram planned;
  int passes = 0;
  const long counted = AllocationsInRounds(PalEditorRound(), 22, passes);
  EXPECT_GT(passes, 200);
  EXPECT_EQ(counted, 0) << "allocations in " << passes << " passes";
}

// The planned program's tools, one group of input a pass: a shape dragged,
// its kind stepped by its key and its box, Esc cancelling it; a polygon of
// three corners closed by the right button, a filled one given up by Esc,
// a curve dragged and bent, the kind stepped round to the line again; a
// fill and the same fill again; a smoothed stroke of the marker. The passes
// marked keep the picture for undo, which writes a file; no other pass
// allocates.
struct PlannedPass {
  const char* input;
  bool keepsPicture;
};
const PlannedPass PlannedRound[] = {
    {"key 8", false},
    {"move 10 50\ndown left", false},
    {"move 30 60", false},
    {"move 40 70", false},
    {"key 8", false},
    {"key Esc", false},
    {"up left", false},
    {"move 30 195\ndown left", false},
    {"up left", false},
    {"key 8", false},
    {"key 8", false},
    {"key 8", false},
    {"move 44 41\ndown left", false},
    {"up left", false},
    {"move 60 41\ndown left", false},
    {"up left", false},
    {"move 52 53", false},
    {"down left", false},
    {"up left", false},
    {"down right", true},
    {"up right", false},
    {"key 8", false},
    {"move 44 41\ndown left", false},
    {"up left", false},
    {"move 60 45", false},
    {"key Esc", false},
    {"key 8", false},
    {"move 44 45\ndown left", false},
    {"move 60 45", false},
    {"up left", false},
    {"move 52 53", false},
    {"down left", true},
    {"up left", false},
    {"key 8", false},
    {"key 0", false},
    {"move 20 60\ndown left", true},
    {"up left", false},
    {"down left", false},
    {"up left", false},
    {"key 3", false},
    {"move 10 50\ndown left", true},
    {"move 40 60", false},
    {"move 60 90", false},
    {"up left", false},
};
constexpr int PlannedRoundPasses = sizeof PlannedRound / sizeof PlannedRound[0];

TEST(PlannedPasses, ThePlannedToolsAllocateNothing) {
  PlannedProgram planned;
  TempDir dir;
  std::string script = PastStartScreen;
  for (int round = 0; round < 10; ++round)
    for (const PlannedPass& pass : PlannedRound) script += std::string(pass.input) + "\nwait 50\n";
  StartScript(script);
  const std::string savedDataDirectory = DataDirectory;
  DataDirectory = DataDir();
  ResetShared();
  ShownToolName.clear();
  for (PicWindow& w : PicWindows) w = PicWindow{};
  for (ScreenButton& b : ButtonTable) b = ScreenButton{};
  long counted = -1;
  int passes = 0;
  allocations = 0;
  try {
    StartUp();
    StartScreen();
    // Three rounds to warm up: strings grow to the lengths they will need.
    // The first pass ends at 1170 ms, before the first group at 1200: pass
    // p acts on group p - 1.
    for (;; ++passes) {
      const int group = (passes + PlannedRoundPasses - 1) % PlannedRoundPasses;
      counting = passes > 3 * PlannedRoundPasses && !PlannedRound[group].keepsPicture;
      MainLoopPass();
    }
  } catch (const ProgramEnd&) {
    counting = false;
    counted = allocations;
  }
  counting = false;
  DataDirectory = savedDataDirectory;
  EXPECT_GT(passes, 9 * PlannedRoundPasses);
  EXPECT_EQ(counted, 0) << "allocations in " << passes << " passes";
  // The tools did their work: the fill took pixel (8, 10), the stroke from
  // (3, 5) to (18, 10) passed (10, 7) between two passes' places.
  ASSERT_NE(PictureBuffer, nullptr);
  EXPECT_EQ(PictureBuffer[10 * ScreenWidth + 8], 150);
  EXPECT_EQ(PictureBuffer[7 * ScreenWidth + 10], 150);
  // The polygon's first corner, (20, 0), and the curve's middle, (24, 4).
  EXPECT_EQ(PictureBuffer[20], 150);
  EXPECT_EQ(PictureBuffer[4 * ScreenWidth + 24], 150);
}

}  // namespace
