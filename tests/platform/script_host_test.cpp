// The script host: parsing, the timeline on the virtual clock, and outputs.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

TEST(ScriptParse, MalformedLinesAreNamedWithTheirNumber) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"fly 1 2", "script line 1: unknown command: fly"},
      {"# comment\n\nmove 320 5", "script line 3: move needs X 0 to 319 and Y 0 to 199"},
      {"raw 640 0", "script line 1: raw needs X 0 to 639 and Y 0 to 199"},
      {"move 1", "script line 1: move takes 2 arguments"},
      {"down middle", "script line 1: down needs left or right"},
      {"key Shift", "script line 1: unknown key name: Shift"},
      {"key code:256", "script line 1: unknown key name: code:256"},
      {"wait -5", "script line 1: wait needs a number of milliseconds"},
      {"wait", "script line 1: wait takes 1 argument"},
      {"dump stack f.bin", "script line 1: dump needs screen, buffer, picture or dac"},
      {"state", "script line 1: state takes 1 argument"},
      {"type", "script line 1: type needs a text"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptLoad(c.script, error)) << c.script;
    EXPECT_EQ(error, c.error) << c.script;
  }
  std::string error;
  // Accepted forms: blanks before a comment sign, a carriage return before the line feed, and a
  // lower-case letter after Ctrl-.
  EXPECT_TRUE(ScriptLoad("  # indented comment\r\nkey Ctrl-z\nkey scan:99\nkey |\n", error)) << error;
  // Lines of nothing but control blanks are blank lines, as in files with
  // doubled carriage returns.
  EXPECT_TRUE(ScriptLoad("key a\n\r\r\n\v\n\f\nkey b\n", error)) << error;
}

// The key names and the codes they put into the keyboard buffer.
TEST(ScriptKeys, NamesGiveTheirCodes) {
  // One code for a character key, two for an extended key: zero, then the scan code, each taken by
  // its own ReadKey.
  struct Case {
    const char* name;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"z", {'z'}},          {"\\", {'\\'}},       {"Enter", {13}},     {"esc", {27}},
      {"Return", {13}},     {"return", {13}},
      {"Space", {32}},       {"Backspace", {8}},   {"Tab", {9}},        {"Ctrl-A", {1}},
      {"Ctrl-Z", {26}},      {"code:200", {200}},  {"F1", {0, 59}},     {"F10", {0, 68}},
      {"Up", {0, 72}},       {"Down", {0, 80}},    {"Left", {0, 75}},   {"Right", {0, 77}},
      {"Home", {0, 71}},     {"End", {0, 79}},     {"PgUp", {0, 73}},   {"PgDn", {0, 81}},
      {"Ins", {0, 82}},      {"Del", {0, 83}},     {"scan:99", {0, 99}},
  };
  for (const Case& c : cases) {
    // The key is due at time 0. The wait puts the script's end at 10, so the last KeyPressed below
    // still asks before the script has run out.
    StartScript(std::string("key ") + c.name + "\nwait 10\n");
    for (int code : c.codes) {
      // Leaves the test if a code is missing, since ReadKey on an empty buffer would block and run
      // the clock on.
      ASSERT_TRUE(KeyPressed()) << c.name;
      EXPECT_EQ(ReadKey(), code) << c.name;
    }
    EXPECT_FALSE(KeyPressed()) << c.name;
  }
}

// A command falls due at the sum of the waits before it: a at 0, b at 100, c at 200, and the
// script's end at 1200.
TEST(ScriptClock, WaitsAdvanceTheClockAndCarryOutCommandsAtTheirTimes) {
  StartScript("key a\nwait 100\nkey b\nwait 100\nkey c\nwait 1000\n");
  EXPECT_EQ(ScriptClock(), 0u);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'a');
  Delay(50);
  EXPECT_FALSE(KeyPressed());
  Delay(50);  // the clock reaches 100: b falls due
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 'b');
  EXPECT_EQ(ScriptClock(), 100u);
  // A blocking read runs the clock on to the next key.
  EXPECT_EQ(ReadKey(), 'c');
  // The blocking read stopped at the key's own time and did not run on to the end.
  EXPECT_EQ(ScriptClock(), 200u);
}

TEST(ScriptClock, TypeQueuesEachCharacterIncludingBlanks) {
  StartScript("type a b\nwait 10\n");
  std::string typed;
  while (KeyPressed()) typed += static_cast<char>(ReadKey());
  EXPECT_EQ(typed, "a b");
}

TEST(ScriptMouse, MoveDoublesXAndButtonsGoDownAndUp) {
  // Due times: the move and left press at 10, the button change at 20, the raw move at 30, the end
  // at 40. Move's x counts in 320 columns, so 10 reads back as 20; y and both raw values are taken
  // as they are.
  StartScript("wait 10\nmove 10 50\ndown left\nwait 10\ndown right\nup left\nwait 10\nraw 639 199\nwait 10\n");
  uint16_t x, y, b;
  MouseDriverRead(x, y, b);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 100);
  EXPECT_EQ(b, 0);
  Delay(10);
  MouseDriverRead(x, y, b);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(b, MouseLeftButton);
  Delay(10);
  MouseDriverRead(x, y, b);
  // Equal to the right button alone, so the release cleared left without touching right.
  EXPECT_EQ(b, MouseRightButton);
  Delay(10);
  MouseDriverRead(x, y, b);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 199);
}

TEST(ScriptEnd, InputAfterTheScriptRanOutEndsTheProgramButWaitsDoNot) {
  StartScript("key q\nwait 100\n");
  EXPECT_EQ(ReadKey(), 'q');
  Delay(60);
  EXPECT_NO_THROW(MouseDriverReset());
  uint16_t x, y, b;
  MouseDriverRead(x, y, b);  // the clock is at 60, the script runs to 100
  Delay(60);
  Delay(500);  // waits after the end still pass, as a fade on the way out does
  testing::internal::CaptureStderr();
  try {
    // The clock is at 620, past the end at 100, and no key is waiting, so this first request for
    // input ends the program.
    KeyPressed();
    ADD_FAILURE() << "the program was not ended";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, 0);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "script ended\n");
}

// With no wait the script is over at time 0, yet the unread key holds off the end. After it is
// read, input calls still return until the clock moves; the first one after Delay(50) throws.
TEST(ScriptEnd, KeysStillWaitingKeepTheProgramGoing) {
  StartScript("key Ctrl-B\n");
  uint16_t x, y, b;
  MouseDriverRead(x, y, b);
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(ReadKey(), 2);
  MouseDriverRead(x, y, b);  // the pass that read the last key goes on
  EXPECT_FALSE(KeyPressed());
  Delay(50);
  testing::internal::CaptureStderr();
  EXPECT_THROW(MouseDriverRead(x, y, b), ProgramEnd);
  // Called only to close the capture; the text is not needed.
  testing::internal::GetCapturedStderr();
}

// The read carries the clock through the rest of the script looking for a key, and gives up at its
// end, 300.
TEST(ScriptEnd, ABlockingReadWithNoKeyToComeEnds) {
  StartScript("move 5 5\nwait 300\n");
  testing::internal::CaptureStderr();
  EXPECT_THROW(ReadKey(), ProgramEnd);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(ScriptClock(), 300u);
}

TEST(ScriptOutputs, DumpsScreenshotsAndBeeps) {
  TempDir dir;
  // Static, so the pointers given to ProgramInspection outlive the test.
  static uint8_t screen[PlaneSize], picture[PlaneSize];
  for (int i = 0; i < PlaneSize; ++i) {
    screen[i] = static_cast<uint8_t>(i);
    // The factor 7 makes the planes differ (index 1 holds 7, not 1), so a dump of the wrong one is
    // noticed.
    picture[i] = static_cast<uint8_t>(i * 7);
  }
  StartScript(
      "wait 20\ndump screen s.bin\ndump buffer b.bin\ndump picture p.bin\ndump dac d.bin\n"
      "screenshot shot.png\nstate st.txt\nbeeps beeps.txt\nwait 10\n");
  ProgramInspection.screenBuffer = screen;
  ProgramInspection.pictureBuffer = picture;
  ProgramInspection.writeState = [](std::string& out) { out += "PicWidth=31\n"; };
  VideoMemory[0] = 9;
  VideoMemory[PlaneSize - 1] = 200;
  DacTable[9][0] = 63;
  DacTable[9][1] = 1;
  DacTable[200][2] = 32;
  Delay(5);
  // The two delays add up to only 10, so the tone must move the clock on as well for the outputs
  // at 20 to fall due.
  Tone(200, 20);
  Delay(5);  // the clock passes 20: the outputs are written

  const auto s = ReadFileBytes("s.bin");
  ASSERT_EQ(s.size(), size_t{PlaneSize});
  // 9 comes from VideoMemory; the screen array holds 0 here, which the buffer dump shows.
  EXPECT_EQ(s[0], 9);
  EXPECT_EQ(ReadFileBytes("b.bin"), std::vector<uint8_t>(screen, screen + PlaneSize));
  EXPECT_EQ(ReadFileBytes("p.bin"), std::vector<uint8_t>(picture, picture + PlaneSize));
  const auto d = ReadFileBytes("d.bin");
  ASSERT_EQ(d.size(), 768u);
  // Three bytes an entry, so entry 9 starts at 27; components keep their 0 to 63 values.
  EXPECT_EQ(d[27], 63);
  EXPECT_EQ(d[28], 1);
  EXPECT_EQ(ReadFileText("st.txt"), "PicWidth=31\n");
  // The clock when the tone began, then Tone's two arguments.
  EXPECT_EQ(ReadFileText("beeps.txt"), "5 200 20\n");
  const auto png = ReadFileBytes("shot.png");
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG", 4), 0);
}

TEST(ScriptOutputs, AStateValueIsOneLineThatReadsBackUnchanged) {
  const std::pair<std::string, std::string> cases[] = {
      {"A\nB.DPC", "A\\x0AB.DPC"},                         // a newline in a host name
      {"\t\r\x1b\x7f", "\\x09\\x0D\\x1B\\x7F"},            // each control character, upper-case hex
      {std::string("A\0B", 3), "A\\x00B"},                // a NUL byte
      {"\x1f ~", "\\x1F ~"},                             // 31 and 127 are the edges: blank and ~ stand
      {"C:\\ART\\CAT.DPC", "C:\\ART\\CAT.DPC"},             // a DOS path's backslashes as they are
      {"C:\\x41.DPC", "C:\\x5Cx41.DPC"},                    // a backslash before x and two hex digits
      {"\\xfa\\xFA\\x0G\\x4\\X41", "\\x5Cxfa\\x5CxFA\\x0G\\x4\\X41"},  // only two hex digits, either case, after a small x
      {"\\\\x41", "\\\\x5Cx41"},                            // the backslash before it stands
      {"end\\", "end\\"},                                 // a backslash at the end
      {"caf\xc3\xa9", "caf\xc3\xa9"},                       // bytes above 127 as they are
      {"", ""},
  };
  for (const auto& [value, written] : cases) EXPECT_EQ(StateValue(value), written) << value;
}

// A plane that is not there still gives a file of full length.
TEST(ScriptOutputs, PlanesThatDoNotExistYetDumpAsZeros) {
  TempDir dir;
  StartScript("dump buffer b.bin\nwait 10\n");
  Delay(1);
  EXPECT_EQ(ReadFileBytes("b.bin"), std::vector<uint8_t>(PlaneSize, 0));
}

}  // namespace
