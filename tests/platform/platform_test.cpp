// The machine under the program: DAC ports, the BIOS block load, the
// keyboard buffer and the mouse driver.
#include <gtest/gtest.h>

#include "platform/host.h"
#include "platform/platform.h"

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
