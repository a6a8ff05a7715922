// The recording of a window run: the lines it writes for the host's input and
// the program's waits, the key names, the header, and replays through the
// script host that give the program the same input at the same points.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/hosts/record.h"
#include "support/test_support.h"

namespace {

TEST(RecordLines, WaitsButtonsKeysAndBlockedReadsInProgramTime) {
  TempDir dir;
  InputRecorder recorder;
  std::FILE* file = std::fopen("run.txt", "w");
  ASSERT_NE(file, nullptr);
  recorder.Start(file, "# a run\n");
  EXPECT_EQ(ReadFileText("run.txt"), "# a run\n");

  // A pass's wait: the pointer moved during it.
  recorder.WaitBegins(50);
  recorder.Mouse(100, 40, 0);
  recorder.WaitEnds();
  // Each wait's lines are in the file when the wait returns.
  EXPECT_EQ(ReadFileText("run.txt"), "# a run\nwait 50\nraw 100 40\n");
  // A press, then a move with the button held, in the same wait.
  recorder.WaitBegins(50);
  recorder.Mouse(100, 40, MouseLeftButton);
  recorder.Mouse(120, 44, MouseLeftButton);
  recorder.WaitEnds();
  // A wait with nothing in it, a state that did not change, and the right
  // button going down as the left goes up.
  recorder.WaitBegins(50);
  recorder.Mouse(120, 44, MouseLeftButton);
  recorder.WaitEnds();
  recorder.WaitBegins(50);
  recorder.Mouse(120, 44, MouseRightButton);
  recorder.Key(0, Scan::F3);
  recorder.WaitEnds();
  EXPECT_EQ(recorder.clock(), 200u);
  // A short wait, then a key read that blocks: what came while it was
  // blocked is due 1 ms after it blocked, and the clock moves on with it.
  recorder.WaitBegins(10);
  recorder.WaitEnds();
  recorder.KeyBlockBegins();
  recorder.Mouse(300, 150, 0);
  recorder.Key(13, 28);
  recorder.Key('a', 30);
  recorder.KeyBlockEnds();
  EXPECT_EQ(recorder.clock(), 211u);
  // A second box reads at once, without a wait between.
  recorder.KeyBlockBegins();
  recorder.Key(27, 1);
  recorder.KeyBlockEnds();
  recorder.WaitBegins(1);
  recorder.Key(2, 48);
  recorder.WaitEnds();
  // The program goes on without input, then ends.
  recorder.WaitBegins(50);
  recorder.WaitEnds();
  recorder.WaitBegins(50);
  recorder.WaitEnds();
  EXPECT_TRUE(recorder.Finish(0));
  EXPECT_FALSE(recorder.active());
  EXPECT_EQ(ReadFileText("run.txt"),
            "# a run\n"
            "wait 50\n"
            "raw 100 40\n"
            "wait 50\n"
            "down left\n"
            "raw 120 44\n"
            "wait 100\n"
            "up left\n"
            "down right\n"
            "key F3\n"
            "wait 11\n"
            "raw 300 150\n"
            "up right\n"
            "key Enter\n"
            "key a\n"
            "wait 1\n"
            "key Esc\n"
            "wait 1\n"
            "key Ctrl-B\n"
            "wait 100\n"
            "# the run ended with exit code 0\n");
}

TEST(RecordLines, ARunEndedInsideAWaitOrABlockKeepsEveryLine) {
  TempDir dir;
  InputRecorder recorder;
  recorder.Start(std::fopen("run.txt", "w"), "");
  recorder.WaitBegins(50);
  recorder.WaitEnds();
  recorder.WaitBegins(50);
  recorder.Key(27, 1);
  recorder.WaitEnds();
  // The close that ends the program at once comes inside the box's block,
  // which never ends.
  recorder.KeyBlockBegins();
  recorder.Mouse(320, 100, MouseLeftButton);
  EXPECT_TRUE(recorder.Finish(0));
  EXPECT_EQ(ReadFileText("run.txt"),
            "wait 100\n"
            "key Esc\n"
            "wait 1\n"
            "down left\n"
            "# the run ended with exit code 0\n");
}

TEST(RecordLines, AFileThatCannotBeWrittenIsReported) {
  std::FILE* full = std::fopen("/dev/full", "w");
  if (!full) GTEST_SKIP() << "no /dev/full here";
  InputRecorder recorder;
  recorder.Start(full, "# a run\n");
  recorder.WaitBegins(50);
  recorder.Key('x', 45);
  recorder.WaitEnds();
  EXPECT_FALSE(recorder.Finish(0));
  EXPECT_EQ(recorder.error(), ENOSPC);
}

TEST(RecordKeys, NamesOfTheKeyboardBuffersKeys) {
  struct Case {
    uint8_t ascii, scan;
    const char* name;
  };
  const Case cases[] = {
      {'a', 30, "a"},       {'Z', 44, "Z"},        {'#', 4, "#"},        {'\\', 43, "\\"},
      {'~', 41, "~"},       {'3', 4, "3"},         {8, 14, "Backspace"}, {9, 15, "Tab"},
      {13, 28, "Enter"},    {27, 1, "Esc"},        {32, 57, "Space"},    {1, 30, "Ctrl-A"},
      {2, 48, "Ctrl-B"},    {26, 44, "Ctrl-Z"},    {28, 43, "code:28"},  {31, 12, "code:31"},
      {127, 0, "code:127"}, {200, 0, "code:200"},  {0, 59, "F1"},        {0, 68, "F10"},
      {0, 72, "Up"},        {0, 80, "Down"},       {0, 75, "Left"},      {0, 77, "Right"},
      {0, 71, "Home"},      {0, 79, "End"},        {0, 73, "PgUp"},      {0, 81, "PgDn"},
      {0, 82, "Ins"},       {0, 83, "Del"},        {0, 84, "scan:84"},   {0, 15, "scan:15"},
      {0, 45, "scan:45"},   {0, 255, "scan:255"},
  };
  for (const Case& c : cases) {
    char name[16];
    RecordedKeyName(c.ascii, c.scan, name);
    EXPECT_STREQ(name, c.name) << int(c.ascii) << " " << int(c.scan);
  }
}

// Every character code and every extended key, named and replayed, reaches
// the program as it went into the buffer.
TEST(RecordKeys, EveryNameReplaysAsItsKey) {
  std::string script;
  std::vector<std::vector<int>> expected;
  for (int ascii = 1; ascii < 256; ++ascii) {
    char name[16];
    RecordedKeyName(static_cast<uint8_t>(ascii), 0, name);
    script += std::string("key ") + name + "\n";
    expected.push_back({ascii});
  }
  // The extended keys 10 ms later: the keyboard buffer holds 256 keys.
  script += "wait 10\n";
  const size_t characters = expected.size();
  for (int scan = 0; scan < 256; ++scan) {
    char name[16];
    RecordedKeyName(0, static_cast<uint8_t>(scan), name);
    script += std::string("key ") + name + "\n";
    expected.push_back({0, scan});
  }
  StartScript(script + "wait 10\n");
  for (size_t i = 0; i < expected.size(); ++i) {
    if (i == characters) {
      EXPECT_FALSE(KeyPressed());
      Delay(10);
    }
    for (int code : expected[i]) {
      ASSERT_TRUE(KeyPressed()) << i;
      EXPECT_EQ(ReadKey(), code) << i;
    }
  }
  EXPECT_FALSE(KeyPressed());
}

TEST(RecordHeader, TheCommandLineTheDrivesAndTheReplay) {
  EXPECT_EQ(RecordingHeader({"/home/ann/bin/pelmora", "--scale", "3", "--record", "bug.txt", "CAT.DPC"},
                            {"PELMORA_DRIVE_C=/home/ann/pics"}, "bug.txt", {"CAT.DPC"}),
            std::string("# ") + ProgramTitle + " " + ProgramVersion +
                ": the input of a run in the window, in program time\n"
                "# pelmora --scale 3 --record bug.txt CAT.DPC\n"
                "# PELMORA_DRIVE_C=/home/ann/pics\n"
                "# replay it in a copy of the folder the run started in:\n"
                "#   pelmora --script bug.txt CAT.DPC\n");
  // Words a shell would split are quoted; a line break stays in its line.
  EXPECT_EQ(RecordingHeader({"pelmora", "--record", "my run.txt", "it's\nhere.dpc"}, {"PELMORA_DRIVE_A=/mnt/a b"},
                            "my run.txt", {"it's\nhere.dpc"}),
            std::string("# ") + ProgramTitle + " " + ProgramVersion +
                ": the input of a run in the window, in program time\n"
                "# pelmora --record 'my run.txt' 'it'\\''s?here.dpc'\n"
                "# PELMORA_DRIVE_A='/mnt/a b'\n"
                "# replay it in a copy of the folder the run started in:\n"
                "#   pelmora --script 'my run.txt' 'it'\\''s?here.dpc'\n");
}

// ---------------------------------------------------------------- replays

// A host standing in for the window's: it delivers planned input in the
// program's waits and blocking key reads only, as the window host does, and
// tells the recorder of each.
struct Delivery {
  bool block;  // in the n-th blocking read, else in the n-th wait
  int n;
  enum { Key, Mouse } kind;
  int a, b, c;  // key: ascii, scan; mouse: raw x, raw y, buttons
};

const std::vector<Delivery>* plan = nullptr;
InputRecorder* recorder = nullptr;
int waits = 0;
int blocks = 0;

void Deliver(bool block, int n) {
  for (const Delivery& d : *plan) {
    if (d.block != block || d.n != n) continue;
    if (d.kind == Delivery::Key) {
      recorder->Key(static_cast<uint8_t>(d.a), static_cast<uint8_t>(d.b));
      KeyboardPut(static_cast<uint8_t>(d.a), static_cast<uint8_t>(d.b));
    } else {
      MouseDriverSet(static_cast<uint16_t>(d.a), static_cast<uint16_t>(d.b), static_cast<uint16_t>(d.c));
      uint16_t x, y, buttons;
      MouseDriverGet(x, y, buttons);
      recorder->Mouse(x, y, buttons);
    }
  }
}

void PlannedSync(PlatformCall) {}
void PlannedWait(uint32_t ms) {
  recorder->WaitBegins(ms);
  Deliver(false, ++waits);
  recorder->WaitEnds();
}
void PlannedWaitForKey() {
  recorder->KeyBlockBegins();
  Deliver(true, ++blocks);
  recorder->KeyBlockEnds();
  if (KeyboardEmpty()) EndProgram(3);  // a plan that leaves a block without a key
}
void PlannedTone(uint16_t, uint16_t) {}

// A program in the shape of this one: passes of a 50 ms wait, a mouse read
// and a key test; "b" opens a box that throws away the keys waiting and
// reads one; "c" opens two boxes one after the other; "i" a box that polls
// between 1 ms waits. What it sees goes into the trace.
std::string trace;

void Note(const char* what, int value) { trace += std::string(what) + std::to_string(value) + " "; }

uint8_t BoxKey() {
  while (KeyPressed()) Note("thrown:", ReadKey());
  return ReadKey();
}

void TracedProgram() {
  for (int pass = 0; pass < 14; ++pass) {
    Delay(50);
    uint16_t x, y, buttons;
    MouseDriverRead(x, y, buttons);
    trace += "pass:" + std::to_string(pass) + " at " + std::to_string(x) + "," + std::to_string(y) + "," +
             std::to_string(buttons) + " ";
    if (!KeyPressed()) continue;
    const uint8_t key = ReadKey();
    Note("key:", key);
    if (key == 0) Note("scan:", ReadKey());
    if (key == 'b') Note("box:", BoxKey());
    if (key == 'c') {
      Note("first:", BoxKey());
      Note("second:", BoxKey());
    }
    if (key == 'i') {
      for (;;) {
        Delay(1);
        if (KeyPressed()) {
          const uint8_t typed = ReadKey();
          Note("typed:", typed);
          if (typed == 13) break;
        }
      }
    }
  }
  EndProgram(0);
}

// The program run under the planned host with a recording, then under the
// script host with that recording: it must see the same.
void ExpectTheSameReplay(const std::vector<Delivery>& deliveries, const std::string& expectedTrace) {
  TempDir dir;
  InputRecorder planned;
  planned.Start(std::fopen("run.txt", "w"), "# planned\n");
  PlatformReset();
  plan = &deliveries;
  recorder = &planned;
  waits = blocks = 0;
  ActiveHost = Host{PlannedSync, PlannedWait, PlannedWaitForKey, PlannedTone};
  trace.clear();
  int exitCode = -1;
  try {
    TracedProgram();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(planned.Finish(exitCode));
  const std::string windowTrace = trace;
  EXPECT_EQ(windowTrace, expectedTrace);

  StartScript(ReadFileText("run.txt"));
  trace.clear();
  exitCode = -1;
  testing::internal::CaptureStderr();
  try {
    TracedProgram();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(trace, windowTrace) << ReadFileText("run.txt");
  InstallNullHost();
}

TEST(RecordReplay, KeysForABoxComeAfterItHasThrownAwayTheWaitingOnes) {
  // "b" and "x" in pass 2's wait: the box throws "x" away, then blocks; the
  // pointer moves and "y" and "z" come while it is blocked: "y" answers it
  // and "z" waits for the next pass, where the pointer is already moved.
  ExpectTheSameReplay(
      {
          {false, 2, Delivery::Mouse, 40, 50, 1},
          {false, 2, Delivery::Key, 'b', 48, 0},
          {false, 2, Delivery::Key, 'x', 45, 0},
          {true, 1, Delivery::Mouse, 600, 190, 0},
          {true, 1, Delivery::Key, 'y', 21, 0},
          {true, 1, Delivery::Key, 'z', 44, 0},
          {false, 5, Delivery::Key, 0, Scan::F3, 0},
      },
      "pass:0 at 320,100,0 pass:1 at 40,50,1 key:98 thrown:120 box:121 pass:2 at 600,190,0 key:122 "
      "pass:3 at 600,190,0 pass:4 at 600,190,0 key:0 scan:61 pass:5 at 600,190,0 pass:6 at 600,190,0 "
      "pass:7 at 600,190,0 pass:8 at 600,190,0 pass:9 at 600,190,0 pass:10 at 600,190,0 "
      "pass:11 at 600,190,0 pass:12 at 600,190,0 pass:13 at 600,190,0 ");
}

TEST(RecordReplay, TwoBoxesWithoutAWaitBetweenEachGetTheirOwnKey) {
  // The second box throws away what waits: its key must come in its own
  // block, not with the first box's.
  ExpectTheSameReplay(
      {
          {false, 1, Delivery::Key, 'c', 46, 0},
          {true, 1, Delivery::Key, '1', 2, 0},
          {true, 2, Delivery::Mouse, 10, 20, 2},
          {true, 2, Delivery::Key, '2', 3, 0},
          {false, 4, Delivery::Mouse, 10, 20, 0},
          {false, 5, Delivery::Key, 'c', 46, 0},
          {true, 3, Delivery::Key, '3', 4, 0},
          {true, 4, Delivery::Key, '4', 5, 0},
      },
      "pass:0 at 320,100,0 key:99 first:49 second:50 pass:1 at 10,20,2 pass:2 at 10,20,2 "
      "pass:3 at 10,20,0 pass:4 at 10,20,0 key:99 first:51 second:52 pass:5 at 10,20,0 "
      "pass:6 at 10,20,0 pass:7 at 10,20,0 pass:8 at 10,20,0 pass:9 at 10,20,0 pass:10 at 10,20,0 "
      "pass:11 at 10,20,0 pass:12 at 10,20,0 pass:13 at 10,20,0 ");
}

TEST(RecordReplay, AnInputBoxPollingBetweenShortWaitsGetsEachKeyInItsWait) {
  // The main loop's waits are the first few; the box's 1 ms waits follow.
  ExpectTheSameReplay(
      {
          {false, 2, Delivery::Key, 'i', 23, 0},
          {false, 4, Delivery::Key, 'A', 30, 0},
          {false, 4, Delivery::Key, 'B', 48, 0},
          {false, 9, Delivery::Key, 13, 28, 0},
          {false, 12, Delivery::Mouse, 0, 0, 1},
      },
      "pass:0 at 320,100,0 pass:1 at 320,100,0 key:105 typed:65 typed:66 typed:13 pass:2 at 320,100,0 "
      "pass:3 at 320,100,0 pass:4 at 0,0,1 pass:5 at 0,0,1 pass:6 at 0,0,1 pass:7 at 0,0,1 "
      "pass:8 at 0,0,1 pass:9 at 0,0,1 pass:10 at 0,0,1 pass:11 at 0,0,1 pass:12 at 0,0,1 "
      "pass:13 at 0,0,1 ");
}

}  // namespace
