// The machine under the program: DAC ports, the BIOS block load, the
// keyboard buffer and the mouse driver.
#include <gtest/gtest.h>

#include <vector>

#include "display/mode.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override { PlatformReset(); }
};

TEST_F(PlatformTest, DacPortsWriteAndReadComponentsInTurnAndAdvance) {
  PortWrite(DacWriteIndexPort, 254);
  for (int v = 1; v <= 9; ++v) PortWrite(DacDataPort, static_cast<uint8_t>(v));
  // Entry 254, entry 255, then the index wraps to entry 0.
  EXPECT_EQ(DacTable[254][0], 1);
  EXPECT_EQ(DacTable[254][2], 3);
  EXPECT_EQ(DacTable[255][1], 5);
  EXPECT_EQ(DacTable[0][0], 7);
  EXPECT_EQ(DacTable[0][2], 9);

  PortWrite(DacReadIndexPort, 255);
  EXPECT_EQ(PortRead(DacDataPort), 4);
  EXPECT_EQ(PortRead(DacDataPort), 5);
  EXPECT_EQ(PortRead(DacDataPort), 6);
  EXPECT_EQ(PortRead(DacDataPort), 7);  // moved on to entry 0
}

TEST_F(PlatformTest, DacKeepsTheLowSixBitsAndANewIndexRestartsAtRed) {
  PortWrite(DacWriteIndexPort, 5);
  PortWrite(DacDataPort, 0xFF);
  PortWrite(DacWriteIndexPort, 6);  // abandon entry 5 after one component
  PortWrite(DacDataPort, 64 + 10);
  PortWrite(DacDataPort, 128 + 20);
  PortWrite(DacDataPort, 63);
  EXPECT_EQ(DacTable[5][0], 63);
  EXPECT_EQ(DacTable[5][1], 0);
  EXPECT_EQ(DacTable[6][0], 10);
  EXPECT_EQ(DacTable[6][1], 20);
  EXPECT_EQ(DacTable[6][2], 63);
}

TEST_F(PlatformTest, BiosBlockLoadStopsAtTheLastEntry) {
  uint8_t rgb[3 * 4] = {1, 2, 3, 4, 5, 6, 70, 8, 9, 10, 11, 12};
  BiosSetDacBlock(253, 4, rgb);
  EXPECT_EQ(DacTable[253][0], 1);
  EXPECT_EQ(DacTable[255][0], 70 & 63);
  EXPECT_EQ(DacTable[0][0], 0);  // the fourth entry would be past 255: not written
}

TEST_F(PlatformTest, ModeThirteenClearsTheFrameBuffer) {
  VideoMemory[100] = 7;
  BiosSetVideoMode(VideoMode13);
  EXPECT_EQ(VideoMemory[100], 0);
  EXPECT_EQ(BiosVideoMode(), VideoMode13);
  VideoMemory[100] = 7;
  BiosSetVideoMode(VideoModeText);
  EXPECT_EQ(BiosVideoMode(), VideoModeText);
}

TEST_F(PlatformTest, KeysComeOutInOrderAndExtendedKeysAsZeroThenScanCode) {
  KeyboardPut('a', 30);
  KeyboardPut(0, Scan::F5);
  KeyboardPut(13, 28);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the scan code is still waiting
  EXPECT_EQ(ReadKey(), Scan::F5);
  EXPECT_EQ(ReadKey(), 13);
  EXPECT_FALSE(KeyPressed());
}

TEST_F(PlatformTest, FullKeyboardBufferDropsFurtherKeys) {
  for (int i = 0; i < KeyboardCapacity + 5; ++i) KeyboardPut(static_cast<uint8_t>('A' + i % 26), 0);
  int read = 0;
  while (KeyPressed()) {
    EXPECT_EQ(ReadKey(), 'A' + read % 26);
    ++read;
  }
  EXPECT_EQ(read, KeyboardCapacity);
}

TEST_F(PlatformTest, ReadKeyWithNoKeyAndNoHostToGiveOneEndsTheProgram) {
  EXPECT_THROW(ReadKey(), ProgramEnd);
}

TEST_F(PlatformTest, MouseDriverStartsCentredAndKeepsItsRanges) {
  uint16_t x, y, b;
  MouseDriverRead(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(b, 0);
  MouseDriverSet(700, 250, 7);
  MouseDriverRead(x, y, b);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
  EXPECT_EQ(b, MouseLeftButton | MouseRightButton);
  EXPECT_TRUE(MouseDriverReset());
}

// The driver's latch: what the reads give after the host has set the
// pointer and buttons, with waits and a box's key read between. Released
// reads the releases kept.
struct MouseStep {
  enum Op { Set, Read, Released, Wait, KeyRead, ClickInBox, MouseBoxUp, MouseBoxGone } op;
  uint16_t x = 0, y = 0, buttons = 0;  // set, or what the read must give
};
MouseStep boxClick;

void RunMouseSteps(const char* what, bool latched, const std::vector<MouseStep>& steps) {
  PlatformReset();
  MouseDriverLatchClicks(latched);
  MouseDriverLatchInMouseBoxes(latched);
  ActiveHost.waitForKey = [] {
    if (boxClick.op == MouseStep::ClickInBox) {
      MouseDriverSet(boxClick.x, boxClick.y, MouseLeftButton);
      MouseDriverSet(boxClick.x, boxClick.y, 0);
    }
    KeyboardPut('y', 21);
  };
  int index = 0;
  for (const MouseStep& step : steps) {
    ++index;
    uint16_t x = 0, y = 0, b = 0;
    switch (step.op) {
      case MouseStep::Set: MouseDriverSet(step.x, step.y, step.buttons); break;
      case MouseStep::Wait: Delay(50); break;
      case MouseStep::MouseBoxUp: BoxReadingMouse(true); break;
      case MouseStep::MouseBoxGone: BoxReadingMouse(false); break;
      case MouseStep::KeyRead:
      case MouseStep::ClickInBox:
        boxClick = step;
        EXPECT_EQ(ReadKey(), 'y');
        break;
      case MouseStep::Read:
      case MouseStep::Released:
        if (step.op == MouseStep::Read)
          MouseDriverRead(x, y, b);
        else
          MouseDriverReleases(x, y, b);
        EXPECT_EQ(x, step.x) << what << ", step " << index;
        EXPECT_EQ(y, step.y) << what << ", step " << index;
        EXPECT_EQ(b, step.buttons) << what << ", step " << index;
        break;
    }
  }
  boxClick = MouseStep{};
}

TEST_F(PlatformTest, LatchedClicksAreReadAtThePressAndOnlyThen) {
  using S = MouseStep;
  struct Case {
    const char* what;
    bool latched;
    std::vector<MouseStep> steps;
  };
  const Case cases[] = {
      {"a press and release between two reads are one read down, at the press", true,
       {{S::Set, 100, 60, 1}, {S::Set, 140, 80, 0}, {S::Read, 100, 60, 1}, {S::Read, 100, 60, 1},
        {S::Wait}, {S::Read, 140, 80, 0}, {S::Wait}, {S::Read, 140, 80, 0}}},
      {"a press is read where it went down, after the next wait where the pointer is", true,
       {{S::Set, 100, 60, 1}, {S::Set, 300, 90, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Read, 300, 90, 1}}},
      {"the other button pressed too is added, at the first press's place", true,
       {{S::Set, 10, 20, 1}, {S::Set, 10, 20, 0}, {S::Set, 30, 40, 2}, {S::Set, 30, 40, 0},
        {S::Read, 10, 20, 3}, {S::Wait}, {S::Read, 30, 40, 0}}},
      {"a press after the reads have given one is kept afresh", true,
       {{S::Set, 10, 20, 1}, {S::Read, 10, 20, 1}, {S::Set, 10, 20, 0}, {S::Set, 50, 60, 2},
        {S::Set, 70, 80, 0}, {S::Read, 50, 60, 2}}},
      {"without a press the reads give the pointer as it is", true,
       {{S::Set, 100, 60, 0}, {S::Read, 100, 60, 0}, {S::Set, 120, 70, 0}, {S::Read, 120, 70, 0}}},
      {"a click while the program waits in a box for a key is not kept", true,
       {{S::ClickInBox, 100, 60}, {S::Read, 100, 60, 0}}},
      // A box that reads the mouse polls it between short waits and key tests.
      {"a click of no time in a box that reads the mouse is one read down, at the press", true,
       {{S::MouseBoxUp}, {S::Read, 320, 100, 0}, {S::Set, 100, 60, 1}, {S::Set, 140, 80, 0}, {S::Read, 100, 60, 1},
        {S::Wait}, {S::Read, 140, 80, 0}, {S::Released, 140, 80, 1}, {S::MouseBoxGone}}},
      {"classic: a click of no time in a box that reads the mouse is not seen", false,
       {{S::MouseBoxUp}, {S::Set, 100, 60, 1}, {S::Set, 140, 80, 0}, {S::Read, 140, 80, 0}, {S::MouseBoxGone}}},
      {"a kept press that no read has given is let go by a box's key read", true,
       {{S::Set, 100, 60, 1}, {S::Set, 100, 60, 0}, {S::KeyRead}, {S::Read, 100, 60, 0}}},
      {"classic: a press and release between two reads are not seen", false,
       {{S::Set, 100, 60, 1}, {S::Set, 140, 80, 0}, {S::Read, 140, 80, 0}}},
      {"classic: a press is read where the pointer is at the read", false,
       {{S::Set, 100, 60, 1}, {S::Set, 300, 90, 1}, {S::Read, 300, 90, 1}}},
  };
  for (const Case& c : cases) RunMouseSteps(c.what, c.latched, c.steps);
  ChooseMode();  // the latch as the mode has it
}

TEST_F(PlatformTest, ReleasesAreKeptWhereTheButtonWentUpForTheReadsAfterThem) {
  using S = MouseStep;
  struct Case {
    const char* what;
    bool latched;
    std::vector<MouseStep> steps;
  };
  const Case cases[] = {
      {"a release after a read of the press: given by the reads after it, let go by the wait after them", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Read, 140, 80, 0},
        {S::Released, 140, 80, 1}, {S::Released, 140, 80, 1}, {S::Wait}, {S::Released, 140, 80, 0}}},
      {"the pointer moved on after the release: the release's place", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Set, 200, 90, 0},
        {S::Read, 200, 90, 0}, {S::Released, 140, 80, 1}}},
      {"the right button's release", true,
       {{S::Set, 10, 20, 2}, {S::Read, 10, 20, 2}, {S::Wait}, {S::Set, 30, 40, 0}, {S::Released, 30, 40, 2}}},
      {"both buttons let go: both, at the last one's place", true,
       {{S::Set, 10, 20, 3}, {S::Read, 10, 20, 3}, {S::Wait}, {S::Set, 30, 40, 2}, {S::Set, 50, 60, 0},
        {S::Released, 50, 60, 3}}},
      {"a press and release between two reads: the press first, the release at the reads after", true,
       {{S::Set, 100, 60, 1}, {S::Set, 140, 80, 0}, {S::Read, 100, 60, 1}, {S::Released, 140, 80, 0}, {S::Wait},
        {S::Read, 140, 80, 0}, {S::Released, 140, 80, 1}, {S::Wait}, {S::Released, 140, 80, 0}}},
      {"let go and pressed again between two reads: the release with the new press", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Set, 200, 90, 1},
        {S::Read, 200, 90, 1}, {S::Released, 140, 80, 1}, {S::Wait}, {S::Read, 200, 90, 1},
        {S::Released, 200, 90, 0}}},
      {"a release that no read asked for is let go by the wait after the reads", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Read, 140, 80, 0},
        {S::Wait}, {S::Released, 140, 80, 0}}},
      {"a release kept over waits with no read between", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Wait}, {S::Wait},
        {S::Released, 140, 80, 1}}},
      {"a click while the program waits in a box for a key is not kept", true,
       {{S::ClickInBox, 100, 60}, {S::Released, 100, 60, 0}}},
      {"a kept release is let go by a box's key read", true,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::KeyRead},
        {S::Released, 140, 80, 0}}},
      {"classic: no release is kept", false,
       {{S::Set, 100, 60, 1}, {S::Read, 100, 60, 1}, {S::Wait}, {S::Set, 140, 80, 0}, {S::Released, 140, 80, 0}}},
  };
  for (const Case& c : cases) RunMouseSteps(c.what, c.latched, c.steps);
  ChooseMode();
}

TEST_F(PlatformTest, APressEndsOnlyAPassesWaitAndOnlyWhenTurnedOn) {
  struct Case {
    bool on;
    uint32_t ms;
    bool ends;
  };
  for (const Case& c : {Case{true, 50, true}, Case{true, 200, true}, Case{true, 49, false}, Case{true, 10, false},
                        Case{false, 50, false}}) {
    HostEndWaitOnPress(c.on);
    EXPECT_EQ(PressEndsWait(c.ms), c.ends) << (c.on ? "on, " : "off, ") << c.ms << " ms";
  }
  ChooseMode();
  // The presses are the buttons that went down, one by one.
  const uint32_t before = MouseDriverPresses();
  MouseDriverSet(10, 10, MouseLeftButton);
  MouseDriverSet(20, 10, MouseLeftButton);
  MouseDriverSet(20, 10, MouseLeftButton | MouseRightButton);
  MouseDriverSet(20, 10, 0);
  MouseDriverSet(20, 10, MouseRightButton);
  EXPECT_EQ(MouseDriverPresses() - before, 3u);
}

TEST_F(PlatformTest, RunErrorReportsOneLineAndEndsWithTheErrorNumber) {
  testing::internal::CaptureStdout();
  int code = -1;
  try {
    RunError(2, "file not found: PELM.PMF");
  } catch (const ProgramEnd& end) {
    code = end.exitCode;
  }
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Runtime error 2: file not found: PELM.PMF\n");
  EXPECT_EQ(code, 2);
}

TEST_F(PlatformTest, CommandLineIsOneBased) {
  ProgramArguments = {"CAT.DPC", "extra"};
  EXPECT_EQ(ParamCount(), 2);
  EXPECT_EQ(ParamStr(1), "CAT.DPC");
  EXPECT_EQ(ParamStr(0), "");
  EXPECT_EQ(ParamStr(3), "");
}

}  // namespace

namespace {

bool inBoxWhileBlocked = false;

TEST(ProgramInBoxTest, TellsABoxFromTheMainLoopByWhatTheProgramCalls) {
  PlatformReset();
  uint16_t x, y, b;
  EXPECT_FALSE(ProgramInBox());
  // The main loop: a 50 ms wait, the mouse, the keyboard.
  Delay(50);
  MouseDriverRead(x, y, b);
  KeyPressed();
  EXPECT_FALSE(ProgramInBox());
  // A fade waits briefly but asks for no key.
  Delay(10);
  EXPECT_FALSE(ProgramInBox());
  // The input box's edit loop: short waits and key tests, no mouse.
  Delay(1);
  KeyPressed();
  EXPECT_TRUE(ProgramInBox());
  MouseDriverRead(x, y, b);
  EXPECT_FALSE(ProgramInBox());
  // The yes/no box: blocked in a key read.
  ActiveHost.waitForKey = [] {
    inBoxWhileBlocked = ProgramInBox();
    KeyboardPut('y', 21);
  };
  EXPECT_EQ(ReadKey(), 'y');
  EXPECT_TRUE(inBoxWhileBlocked);
  EXPECT_FALSE(ProgramInBox());
}

TEST(ProgramInBoxTest, ABoxThatReadsTheMouseSaysSo) {
  PlatformReset();
  uint16_t x, y, b;
  BoxReadingMouse(true);
  // Its mouse reads between its short waits and key tests.
  Delay(1);
  KeyPressed();
  MouseDriverRead(x, y, b);
  EXPECT_TRUE(ProgramInBox());
  Delay(1);
  EXPECT_TRUE(ProgramInBox());
  BoxReadingMouse(false);
  EXPECT_FALSE(ProgramInBox());
  // The power-on machine has no such box.
  BoxReadingMouse(true);
  PlatformReset();
  EXPECT_FALSE(ProgramInBox());
}

}  // namespace
