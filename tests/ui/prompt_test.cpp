// The yes/no box and the input box, driven by scripted keys.
#include "ui/prompt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/shared.h"
#include "platform/host.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace {

// A 6 by 8 test font in which every glyph is unique: code c has the seven
// bits of c down column 1 (bit r at row r) and a mark at column 3, row 7.
// The space is blank. Column 5, where the caret stands, is blank except in
// "|", whose column 5 is solid.
uint8_t TestGlyph(int code, int column, int row) {
  if (code == 32) return 0;
  if (column == 5) return code == '|';
  if (column == 1 && row < 7) return (code >> row) & 1;
  return column == 3 && row == 7;
}

constexpr uint8_t Background = 7;

class PromptBox : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    std::vector<uint8_t> pmf = {6, 8};
    for (int code = 32; code < 128; ++code)
      for (int c = 0; c < 6; ++c)
        for (int r = 0; r < 8; ++r) pmf.push_back(TestGlyph(code, c, r));
    WriteFileBytes("TEST.PMF", pmf);
    ASSERT_EQ(LoadFont("TEST.PMF"), 0);
    PromptText = "previous";
    PromptNumber = 321;
    PromptAnswer = 1;
    KeyChar = 'q';
  }

  // Power-on machine with the script host; the trailing wait keeps the
  // script from running out while a box is still reading keys.
  void Start(const std::string& script) {
    StartScript(script + "\nwait 10000\n");
    std::memset(VideoMemory, Background, PlaneSize);
  }

  static uint8_t Pixel(int x, int y) { return VideoMemory[y * ScreenWidth + x]; }

  // The character whose glyph shows in colour `ink` in the 5 left columns of
  // the cell at (x, y); '?' when none matches.
  static char CellAt(int x, int y, uint8_t ink) {
    for (int code = 32; code < 126; ++code) {
      bool same = true;
      for (int c = 0; c < 5 && same; ++c)
        for (int r = 0; r < 8 && same; ++r)
          same = (Pixel(x + c, y + r) == ink) == (TestGlyph(code, c, r) == 1);
      if (same) return static_cast<char>(code);
    }
    return '?';
  }

  // What the edit field shows in its 20 cells.
  static std::string FieldText() {
    std::string s;
    for (int i = 1; i <= 20; ++i) s += CellAt(96 + 6 * i, 107, 150);
    return s;
  }

  TempDir dir;
};

// The screen as a box leaves it with empty text, painted independently.
struct Rect {
  int left, top, right, bottom;
  uint8_t colour;
};
std::vector<uint8_t> Painted(const std::vector<Rect>& rects) {
  std::vector<uint8_t> plane(PlaneSize, Background);
  for (const Rect& r : rects)
    for (int y = r.top; y <= r.bottom; ++y)
      for (int x = r.left; x <= r.right; ++x) plane[static_cast<size_t>(y * ScreenWidth + x)] = r.colour;
  return plane;
}

const std::vector<Rect> YesNoFrame = {
    {89, 84, 231, 84, 148}, {90, 116, 231, 116, 137}, {89, 85, 89, 116, 146},
    {231, 85, 231, 115, 140}, {90, 85, 230, 115, 143},
};
const std::vector<Rect> InputFrame = {
    {89, 74, 231, 74, 148},   {90, 126, 230, 126, 137}, {89, 75, 89, 126, 146},
    {231, 75, 231, 125, 140}, {90, 75, 230, 125, 143},  {100, 104, 220, 104, 136},
    {100, 116, 220, 116, 148}, {99, 105, 99, 115, 140}, {221, 105, 221, 115, 146},
    {100, 105, 220, 115, 0},
};

void ExpectScreen(const std::vector<uint8_t>& expected) {
  int wrong = 0;
  for (int i = 0; i < PlaneSize && wrong < 10; ++i)
    if (VideoMemory[i] != expected[static_cast<size_t>(i)]) {
      ++wrong;
      ADD_FAILURE() << "pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ") is "
                    << int(VideoMemory[i]) << ", expected " << int(expected[static_cast<size_t>(i)]);
    }
}

// ------------------------------------------------------------------ YesNoBox

TEST_F(PromptBox, YesNoAnswers) {
  struct Case {
    const char* key;
    uint8_t before;
    uint8_t answer;
  };
  const Case cases[] = {
      {"t", 0, 1}, {"T", 0, 1}, {"y", 0, 1}, {"Y", 0, 1}, {"Enter", 0, 1},
      {"F", 1, 0}, {"f", 1, 0}, {"n", 1, 0}, {"N", 1, 0},
      {"x", 0, 0}, {"x", 1, 1}, {"Space", 0, 0}, {"F1", 1, 1},
      // Esc answers no, whatever the answer before.
      {"Esc", 1, 0}, {"Esc", 0, 0},
  };
  for (const Case& c : cases) {
    // A key waiting when the box comes up is thrown away, not taken as the answer.
    Start(std::string("key n\nkey y\nwait 10\nkey ") + c.key);
    PromptAnswer = c.before;
    EXPECT_EQ(YesNoBox("Question?", 40), c.answer) << c.key;
    EXPECT_EQ(PromptAnswer, c.answer) << c.key;
    EXPECT_EQ(KeyChar, KeyNone) << c.key;
    EXPECT_EQ(PromptText, "previous");
    EXPECT_EQ(PromptNumber, 321);
  }
}

// A question of the program's own: only Y, T or Enter is yes, and the
// answer found before it is there again after it, whatever was answered.
TEST_F(PromptBox, AQuestionOfItsOwnLeavesTheAnswerItFound) {
  struct Case {
    const char* key;
    uint8_t before;
    bool yes;
  };
  const Case cases[] = {
      {"y", 0, true},   {"T", 0, true},  {"Enter", 0, true}, {"n", 1, false},
      {"Esc", 1, false}, {"x", 1, false}, {"Space", 1, false}, {"F1", 1, false},
  };
  for (const Case& c : cases) {
    Start(std::string("wait 10\nkey ") + c.key);
    PromptAnswer = c.before;
    EXPECT_EQ(QuestionBox("Replace A.DPC?", 40), c.yes) << c.key;
    EXPECT_EQ(PromptAnswer, c.before) << c.key;
    EXPECT_EQ(KeyChar, KeyNone) << c.key;
    // The same box as YesNoBox draws: its frame and the line from 160 - 3 n,
    // on row 95, or on row 90 above the keys that answer it.
    EXPECT_EQ(Pixel(89, 84), 148) << c.key;
    EXPECT_EQ(CellAt(160 - 3 * 14, TestsInClassic() ? 95 : 90, 40), 'R') << c.key;
  }
}

// A line naming a file gives the name what the 23 characters of the line
// leave it, shortened in its middle when it is longer.
TEST(BoxLine, GivesTheNameTheRoomTheLineLeaves) {
  struct Case {
    const char* before;
    const char* name;
    const char* after;
    const char* line;
  };
  const Case cases[] = {
      {"Can't load ", "ABCDEFGH.DPC", "", "Can't load ABCDEFGH.DPC"},
      {"Can't load ", "SHORTDATA.PNG", "", "Can't load SHO...TA.PNG"},
      {"Can't print ", "MYLONG~1.PNG", "", "Can't print MY...~1.PNG"},
      {"Replace ", "SHORTDATA.PNG", "?", "Replace SHORTDATA.PNG?"},
      {"Replace ", "averylongname.dpc", "?", "Replace aver...ame.dpc?"},
      {"", "averyverylongpicturename.PNG", "", "averyver...turename.PNG"},
      {"A text of 23 characters", "NAME.DPC", "", "A text of 23 characters"},
  };
  for (const Case& c : cases) {
    const std::string line = BoxLine(c.before, c.name, c.after);
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_LE(line.size(), BoxLineLength) << c.name;
  }
}

TEST_F(PromptBox, AnExtendedKeyAnswersWholeAndLeavesNothingBehind) {
  // Del is 0 and then scan code 83, "S"; PgUp 73 ("I"), F10 68 ("D"). The
  // box takes both codes, so the key after it is the next one read.
  for (const char* key : {"Del", "PgUp", "F10", "Up"}) {
    Start(std::string("wait 10\nkey ") + key + "\nkey q");
    PromptAnswer = 1;
    EXPECT_EQ(YesNoBox("Question?", 40), 1) << key;
    EXPECT_EQ(KeyChar, KeyNone) << key;
    ASSERT_TRUE(KeyPressed()) << key;
    EXPECT_EQ(ReadKey(), 'q') << key;
  }
}

TEST_F(PromptBox, MessageBoxShowsTwoLinesAndKeepsTheAnswer) {
  // The yes/no frame, "AB" on row 90 and "C" on row 101, centred on x 160.
  Start("wait 10\nkey n\nkey z");
  PromptAnswer = 1;
  MessageBox("AB", "C", 40);
  EXPECT_EQ(PromptAnswer, 1);
  EXPECT_EQ(KeyChar, KeyNone);
  EXPECT_EQ(CellAt(154, 90, 40), 'A');
  EXPECT_EQ(CellAt(160, 90, 40), 'B');
  EXPECT_EQ(CellAt(157, 101, 40), 'C');
  EXPECT_EQ(Pixel(89, 84), 148);
  EXPECT_EQ(Pixel(230, 115), 143);
  EXPECT_EQ(ReadKey(), 'z');

  Start("wait 10\nkey F1\nkey z");
  MessageBox("AB", "C", 40);
  EXPECT_EQ(ReadKey(), 'z');
}

TEST_F(PromptBox, YesNoFrameAndNothingElse) {
  ClassicProgram classic;
  Start("wait 10\nkey y");
  YesNoBox("", 40);
  ExpectScreen(Painted(YesNoFrame));
}

// The question's row: 95 alone in the classic box, 90 in the planned one,
// whose second line names the keys that answer it.
TEST_F(PromptBox, YesNoTextCentredWithShadow) {
  for (const bool classic : {true, false}) {
    ProgramFor program(classic);
    const int row = classic ? 95 : 90;
    // "AB": 2 cells of 6 centred on x 160 start at 154; its shadow (colour
    // 32) lies one row lower.
    Start("wait 10\nkey y");
    YesNoBox("AB", 40);
    EXPECT_EQ(CellAt(154, row, 40), 'A') << classic;
    EXPECT_EQ(CellAt(160, row, 40), 'B') << classic;
    // "A" (65) has ink at rows 0 and 6 of column 1, so its shadow shows at
    // rows 1 and 7, where the text has none.
    EXPECT_EQ(Pixel(155, row), 40) << classic;
    EXPECT_EQ(Pixel(155, row + 1), 32) << classic;
    EXPECT_EQ(Pixel(155, row + 7), 32) << classic;
    EXPECT_EQ(Pixel(153, row), 143) << classic;
    EXPECT_EQ(Pixel(166, row), 143) << classic;
  }
}

// The planned box names its keys under the question, "Y = yes   N = no" in
// the question's colour on row 101 from x 160 - 3 * 16 = 112, and draws
// nothing outside its face: every pixel beyond the face's rows 85 to 115
// and columns 90 to 230 is the frame's or the screen's as it was.
TEST_F(PromptBox, AQuestionShowsTheKeysThatAnswerItInsideItsFace) {
  PlannedProgram planned;
  Start("wait 10\nkey y");
  YesNoBox("AB", 40);
  const std::string keys = "Y = yes   N = no";
  for (size_t i = 0; i < keys.size(); ++i)
    EXPECT_EQ(CellAt(112 + 6 * static_cast<int>(i), 101, 40), keys[i]) << "cell " << i;
  EXPECT_EQ(CellAt(154, 90, 40), 'A');
  EXPECT_EQ(CellAt(106, 101, 40), ' ');
  EXPECT_EQ(CellAt(208, 101, 40), ' ');
  const std::vector<uint8_t> frame = Painted(YesNoFrame);
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) {
      if (y >= 85 && y <= 115 && x >= 90 && x <= 230) continue;
      ASSERT_EQ(Pixel(x, y), frame[static_cast<size_t>(y * ScreenWidth + x)]) << x << "," << y;
    }
  // The question's line and the keys' line share no row.
  for (int x = 90; x <= 230; ++x) EXPECT_EQ(Pixel(x, 99), 143) << x;
}

TEST_F(PromptBox, LongTextStartsLeftOfTheScreen) {
  for (const bool classic : {true, false}) {
    ProgramFor program(classic);
    const int row = classic ? 95 : 90;
    // 60 cells start at x -20, handed on as 65516: the first four cells fall
    // wholly off the screen (a signed start would show the fourth one's mark
    // at x 1), the fifth starts at x 4, and the tail past x 319 is dropped.
    Start("wait 10\nkey y");
    YesNoBox(std::string(60, 'A'), 40);
    for (int y = 84; y <= 116; ++y)
      for (int x = 0; x < 4; ++x) EXPECT_EQ(Pixel(x, y), Background) << x << "," << y;
    EXPECT_EQ(CellAt(4, row, 40), 'A') << classic;
    EXPECT_EQ(CellAt(310, row, 40), 'A') << classic;
    // The cell at x 316 shows its columns 0 to 3 only; those past 319 do not
    // wrap round to the next row (the loop above saw x 0 to 3 untouched).
    EXPECT_EQ(Pixel(317, row), 40) << classic;
    EXPECT_EQ(Pixel(319, row + 7), 40) << classic;
  }
}

// ------------------------------------------------------------------ ClickableBox

// The box a click answers too: a key as the yes/no box takes it, a press of
// the left button as Enter, of the right as a key of no answer. A button
// down when the box comes up answers nothing until it has gone up, and the
// box returns only once every button is up.
TEST_F(PromptBox, AClickableBoxTakesAKeyOrAPress) {
  struct Case {
    const char* what;
    const char* script;
    uint8_t before;
    uint8_t answer;
    uint16_t buttonsAfter = 0;  // the buttons down when the box has returned
  };
  const Case cases[] = {
      {"y", "wait 10\nkey y", 0, 1},
      {"n", "wait 10\nkey n", 1, 0},
      {"Enter", "wait 10\nkey Enter", 0, 1},
      {"a key of no answer", "wait 10\nkey x", 1, 1},
      {"Del, both codes", "wait 10\nkey Del", 0, 0},
      {"the left button", "wait 10\ndown left\nwait 40\nup left", 0, 1},
      {"the right button", "wait 10\ndown right\nwait 40\nup right", 0, 0},
      {"the right button, after a yes", "wait 10\ndown right\nwait 40\nup right", 1, 1},
      {"both buttons, up one after the other", "wait 10\ndown right\ndown left\nwait 40\nup left\nwait 40\nup right",
       0, 1},
      // The key answers at once: the button was no click on the box.
      {"a button held from before the box, then a key", "down left\nwait 10\nkey n\nwait 40\nup left", 1, 0, 1},
      {"a button held from before the box, up, then down again",
       "down left\nwait 10\nup left\nwait 10\ndown left\nwait 40\nup left", 0, 1},
      {"a key waiting when the box comes up is thrown away", "key n\nwait 10\nkey y", 0, 1},
  };
  for (const Case& c : cases) {
    Start(std::string(c.script) + "\nwait 10\nkey q");
    PromptAnswer = c.before;
    EXPECT_EQ(ClickableBox("Question?", 40), c.answer) << c.what;
    EXPECT_EQ(PromptAnswer, c.answer) << c.what;
    EXPECT_EQ(KeyChar, KeyNone) << c.what;
    // A click's button is up by the time the box has gone, and the next key
    // is the one after the answer: nothing of an extended key is left behind.
    uint16_t x, y, buttons;
    MouseDriverRead(x, y, buttons);
    EXPECT_EQ(buttons, c.buttonsAfter) << c.what;
    EXPECT_EQ(ReadKey(), 'q') << c.what;
  }
}

// A key typed while the click's button is still held ends the box at once
// and is left for the caller (a script that never lets go goes on).
TEST_F(PromptBox, AKeyTypedWhileTheClickIsHeldEndsTheBox) {
  Start("wait 10\ndown left\nwait 20\nkey z\nwait 5000\nup left");
  PromptAnswer = 0;
  EXPECT_EQ(ClickableBox("Question?", 40), 1);
  EXPECT_EQ(ScriptClock(), 30u);
  uint16_t x, y, buttons;
  MouseDriverRead(x, y, buttons);
  EXPECT_EQ(buttons, MouseLeftButton);
  EXPECT_EQ(ReadKey(), 'z');
}

TEST_F(PromptBox, AClickableBoxDrawsTheYesNoBox) {
  Start("wait 10\nkey y");
  ClickableBox("", 40);
  ExpectScreen(Painted(YesNoFrame));
  Start("wait 10\nkey y");
  ClickableBox("AB", 40);
  EXPECT_EQ(CellAt(154, 95, 40), 'A');
  EXPECT_EQ(CellAt(160, 95, 40), 'B');
}

// The window host tells a box from the main loop by what the program calls;
// a box that reads the mouse says that it is up.
void (*scriptWait)(uint32_t) = nullptr;
int waits = 0;
int waitsInBox = 0;

TEST_F(PromptBox, AClickableBoxCountsAsABoxWhileItWaits) {
  Start("wait 20\ndown left\nwait 20\nup left");
  scriptWait = ActiveHost.wait;
  waits = waitsInBox = 0;
  ActiveHost.wait = [](uint32_t ms) {
    ++waits;
    waitsInBox += ProgramInBox();
    scriptWait(ms);
  };
  ClickableBox("Question?", 40);
  EXPECT_GT(waits, 0);
  EXPECT_EQ(waitsInBox, waits);
  uint16_t x, y, buttons;
  MouseDriverRead(x, y, buttons);
  EXPECT_FALSE(ProgramInBox());
}

// Each box says what it waits for while it waits, and says what was said
// before once it closes: the page shows its own buttons or keyboard by it.
void (*scriptWaitForKey)() = nullptr;
std::vector<BoxWaits> saidInWaits;

TEST_F(PromptBox, EachBoxSaysWhatItWaitsForWhileItWaits) {
  struct Case {
    const char* name;
    void (*open)();
    const char* script;
    BoxWaits said;
  };
  const Case cases[] = {
      {"YesNoBox", [] { YesNoBox("Really?", 40); }, "wait 10\nkey y", BoxWaits::Answer},
      {"MessageBox", [] { MessageBox("One", "Two", 40); }, "wait 10\nkey Enter", BoxWaits::AnyKey},
      {"ClickableBox", [] { ClickableBox("Hello", 40); }, "wait 10\ndown left\nwait 10\nup left", BoxWaits::Click},
      {"InputBox", [] { InputBox("Name", 20); }, "wait 10\nkey a\nwait 10\nkey Enter", BoxWaits::Text},
  };
  for (const BoxWaits outer : {BoxWaits::Nothing, BoxWaits::Text}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Start(c.script);
      BoxWaitsFor(outer);
      scriptWait = ActiveHost.wait;
      scriptWaitForKey = ActiveHost.waitForKey;
      saidInWaits.clear();
      ActiveHost.wait = [](uint32_t ms) {
        saidInWaits.push_back(BoxWaitingFor());
        scriptWait(ms);
      };
      ActiveHost.waitForKey = [] {
        saidInWaits.push_back(BoxWaitingFor());
        scriptWaitForKey();
      };
      c.open();
      ASSERT_FALSE(saidInWaits.empty());
      for (const BoxWaits said : saidInWaits) EXPECT_EQ(said, c.said);
      EXPECT_EQ(BoxWaitingFor(), outer) << "after the box";
    }
  }
  PlatformReset();
  EXPECT_EQ(BoxWaitingFor(), BoxWaits::Nothing);
}

// ------------------------------------------------------------------ InputBox

TEST_F(PromptBox, InputFrameAndNothingElse) {
  // Esc at once: typed as a blank cell, which erases the caret, and closes.
  Start("wait 5\nkey Esc");
  InputBox("", 20);
  ExpectScreen(Painted(InputFrame));
  EXPECT_EQ(Pixel(231, 126), Background);
  EXPECT_EQ(KeyChar, KeyNone);
}

TEST_F(PromptBox, InputEnterAtOnce) {
  Start("wait 5\nkey Enter");
  PromptAnswer = 1;
  InputBox("Enter Text", 20);
  EXPECT_EQ(PromptText, std::string(25, ' '));
  EXPECT_EQ(PromptNumber, 0);
  EXPECT_EQ(PromptAnswer, 1);
  EXPECT_EQ(KeyChar, KeyNone);
  // The text centred on row 85; the caret shown at position 1 (column 101).
  EXPECT_EQ(CellAt(130, 85, 20), 'E');
  for (int y = 106; y <= 114; ++y) EXPECT_EQ(Pixel(101, y), 150) << y;
  EXPECT_EQ(Pixel(101, 105), 0);
  EXPECT_EQ(Pixel(101, 115), 0);
}

TEST_F(PromptBox, InputResults) {
  struct Case {
    const char* keys;  // script lines after the box is up
    const char* text;  // PromptText, without its trailing spaces
    int16_t number;
    uint8_t answer;  // PromptAnswer before is 1, except where noted
    uint8_t before = 1;
  };
  const Case cases[] = {
      {"type 42\nkey Enter", "42", 42, 1},
      {"type 12a3\nkey Enter", "12a3", 123, 1},
      {"type abc\nkey Enter", "abc", 0, 1},
      {"type 70000\nkey Enter", "70000", 4464, 1},
      {"type 40000\nkey Enter", "40000", -25536, 1},
      {"type 65536\nkey Enter", "65536", 0, 1},
      {"type no\nkey Enter", "no", 0, 0},
      {"type False\nkey Enter", "False", 0, 0},
      {"type t\nkey Enter", "t", 0, 1, 0},
      {"type Yes 5\nkey Enter", "Yes 5", 5, 1, 0},
      {"type x\nkey Enter", "x", 0, 0, 0},
      {"type 150\nkey Backspace\nkey Backspace\ntype 2\nkey Enter", "12", 12, 1},
      {"key Backspace\ntype 7\nkey Enter", "7", 7, 1},
      {"type 9a\nkey Backspace\nkey Backspace\nkey Backspace\ntype 3\nkey Enter", "3", 3, 1},
      // Backspace reads the number again from the digits left in the buffer.
      {"type 12a\nkey Backspace\nkey Enter", "12", 12, 1},
      {"type 70000\nkey Backspace\ntype 5\nkey Enter", "70005", 4469, 1},
  };
  for (const Case& c : cases) {
    Start(std::string("wait 5\n") + c.keys);
    PromptAnswer = c.before;
    InputBox("Horiz Width (0-320)", 20);
    std::string expected = c.text;
    expected.resize(25, ' ');
    EXPECT_EQ(PromptText, expected) << c.keys;
    EXPECT_EQ(PromptNumber, c.number) << c.keys;
    EXPECT_EQ(PromptAnswer, c.answer) << c.keys;
    EXPECT_EQ(KeyChar, KeyNone) << c.keys;
    std::string shown = c.text;
    shown.resize(20, ' ');
    EXPECT_EQ(FieldText(), shown) << c.keys;
  }
}

TEST_F(PromptBox, BackspaceWipesTheGlyph) {
  // 1 5 0, two Backspaces, 2: the wiped cells are back to the field's black.
  Start("wait 5\ntype 150\nkey Backspace\nkey Backspace\ntype 2\nkey Enter");
  InputBox("", 20);
  EXPECT_EQ(FieldText(), "12" + std::string(18, ' '));
  for (int y = 105; y <= 115; ++y)
    for (int x = 114; x <= 220; ++x) ASSERT_EQ(Pixel(x, y), 0) << x << "," << y;
  EXPECT_EQ(PromptNumber, 12);
}

TEST_F(PromptBox, EditBufferRedrawnEveryPass) {
  // Typing the second "|" erases the caret over the first one's last column;
  // the next pass draws the buffer again, and the column comes back.
  Start("wait 5\ntype ||\nkey Enter");
  InputBox("", 20);
  for (int y = 107; y <= 114; ++y) EXPECT_EQ(Pixel(107, y), 150) << y;
  EXPECT_EQ(Pixel(107, 106), 0);
}

TEST_F(PromptBox, EscKeepsThePreviousResults) {
  Start("wait 5\ntype 99\nkey Esc");
  InputBox("New Horiz Width", 40);
  EXPECT_EQ(PromptText, "previous");
  EXPECT_EQ(PromptNumber, 321);
  EXPECT_EQ(PromptAnswer, 1);
  EXPECT_EQ(KeyChar, KeyNone);
  EXPECT_EQ(FieldText(), "99" + std::string(18, ' '));
}

TEST_F(PromptBox, KeysWaitingBeforeTheBoxAreDiscarded) {
  Start("type 55\nwait 5\ntype 6\nkey Enter");
  InputBox("", 20);
  EXPECT_EQ(PromptNumber, 6);
}

TEST_F(PromptBox, TwentyCharactersFillTheField) {
  // The 21st key is read but never typed: the full field closes the box as
  // Enter, and the keys after it stay in the keyboard.
  Start("wait 5\ntype f2345678901234567890Xq");
  InputBox("", 20);
  EXPECT_EQ(PromptText, "f2345678901234567890     ");
  EXPECT_EQ(PromptNumber, static_cast<int16_t>(2345678901234567890ull % 65536));
  EXPECT_EQ(PromptAnswer, 0);
  EXPECT_EQ(KeyChar, KeyNone);
  EXPECT_EQ(FieldText(), "f2345678901234567890");
  // Nothing drawn right of the field, where a 21st cell would go.
  for (int y = 105; y <= 115; ++y)
    for (int x = 222; x <= 230; ++x) EXPECT_EQ(Pixel(x, y), 143) << x << "," << y;
  EXPECT_EQ(ReadKey(), 'q');
}

TEST_F(PromptBox, ExtendedKeyTypesZeroThenItsScanCode) {
  // F1 is 0 then 59 (";"): two characters, the first shown blank.
  Start("wait 5\nkey F1\ntype 5\nkey Enter");
  InputBox("", 20);
  EXPECT_EQ(PromptText, std::string("\0;5", 3) + std::string(22, ' '));
  EXPECT_EQ(PromptNumber, 5);
  EXPECT_EQ(FieldText(), " ;5" + std::string(17, ' '));
}

TEST_F(PromptBox, CaretBlinksEvery101Passes) {
  // One pass per millisecond. The caret is drawn before the key is read, so
  // Enter on pass k leaves the caret as pass k drew it.
  struct Case {
    int pass;
    bool shown;
  };
  const Case cases[] = {{1, true}, {101, true}, {102, false}, {202, false}, {203, true}};
  for (const Case& c : cases) {
    Start("wait " + std::to_string(c.pass) + "\nkey Enter");
    InputBox("", 20);
    EXPECT_EQ(Pixel(101, 110), c.shown ? 150 : 0) << "pass " << c.pass;
  }
  // The caret follows the typed text: after two characters at column 113.
  Start("wait 5\ntype ab\nkey Enter");
  InputBox("", 20);
  for (int y = 106; y <= 114; ++y) EXPECT_EQ(Pixel(113, y), 150) << y;
  EXPECT_EQ(Pixel(101, 110), 0);
}

}  // namespace
