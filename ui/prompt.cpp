// The yes/no box and the input box.
#include "ui/prompt.h"

#include "display/font.h"
#include "display/mode.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"

std::string PromptText;
int16_t PromptNumber;
uint8_t PromptAnswer;

namespace {

// Fixed colours of the boxes.
constexpr uint8_t FaceColour = 143;
constexpr uint8_t LightColour = 148;   // raised top edge, sunken bottom edge
constexpr uint8_t MidLightColour = 146;  // raised left edge, sunken right edge
constexpr uint8_t MidDarkColour = 140;   // raised right edge, sunken left edge
constexpr uint8_t DarkColour = 137;    // raised bottom edge
constexpr uint8_t FieldTopColour = 136;
constexpr uint8_t FieldColour = 0;
constexpr uint16_t TypedColour = 150;  // typed text and the caret

// The edit field: a buffer of 25 characters, position p (1 to 25) in
// edit[p - 1]; 20 characters fill the field, leaving the caret at 21.
constexpr int EditLength = 25;
constexpr uint16_t EditTextX = 102;  // where position 1 starts
constexpr uint16_t EditTextY = 107;
constexpr int BlinkPasses = 100;  // the caret changes after 101 passes

constexpr size_t MaxTextLength = 255;

// The boxes are drawn straight onto the screen.
void Fill(int left, int top, int right, int bottom, uint8_t colour) {
  FillBox(VideoMemory, left, top, right, bottom, colour);
}

// Lines are centred for 6-pixel cells whatever the font. A long line starts
// left of the screen, handed to DrawText as a 16-bit value.
uint16_t LineStart(const std::string& text) {
  const size_t length = text.size() < MaxTextLength ? text.size() : MaxTextLength;
  return static_cast<uint16_t>(160 - 3 * static_cast<int>(length));
}

void DiscardKeys() {
  while (KeyPressed()) ReadKey();
}

// Y and T mean yes, N and F no; anything else keeps the previous answer.
void AnswerFrom(char key) {
  switch (key) {
    case 'Y': case 'y': case 'T': case 't': PromptAnswer = 1; break;
    case 'N': case 'n': case 'F': case 'f': PromptAnswer = 0; break;
    default: break;
  }
}

void DrawYesNoFrame() {
  Fill(89, 84, 231, 84, LightColour);
  Fill(90, 116, 231, 116, DarkColour);
  Fill(89, 85, 89, 116, MidLightColour);
  Fill(231, 85, 231, 115, MidDarkColour);
  Fill(90, 85, 230, 115, FaceColour);
}

// Empties the keyboard buffer, then waits for one key and gives its
// character code. An extended key gives its leading 0, and its scan code is
// taken out of the buffer too, so that it cannot reach the main loop as a
// letter of its own (Del would become "S" and turn the picture).
uint8_t WaitForAnswerKey() {
  DiscardKeys();
  KeyChar = KeyNone;
  const uint8_t key = ReadKey();
  if (key == 0) ReadKey();
  return key;
}

// The mouse buttons down, in one read of the driver.
uint16_t ButtonsDown() {
  uint16_t x, y, buttons;
  MouseDriverRead(x, y, buttons);
  return buttons & (MouseLeftButton | MouseRightButton);
}

// How often a box that reads the mouse looks at the keyboard and the buttons.
constexpr uint16_t ClickPollMs = 1;

void AnswerFromKey(char key) {
  if (key == KeyEnter) PromptAnswer = 1;
  else if (key == KeyEsc) PromptAnswer = 0;
  else AnswerFrom(key);
}

int CaretColumn(int p) { return 95 + 6 * p; }

void DrawCaret(int p, uint8_t colour) {
  const int column = CaretColumn(p);
  Fill(column, 106, column, 114, colour);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

uint16_t DigitsValue(const std::string& edit) {
  uint16_t value = 0;
  for (char c : edit)
    if (IsDigit(c)) value = static_cast<uint16_t>(value * 10 + (c - '0'));
  return value;
}

}  // namespace

uint8_t YesNoBox(const std::string& text, uint16_t colour) {
  DrawYesNoFrame();
  if (AnswerKeysShown()) {
    DrawShadowText(LineStart(text), 90, text, colour, VideoMemory);
    DrawShadowText(LineStart(AnswerKeysLine), 101, AnswerKeysLine, colour, VideoMemory);
  } else {
    DrawShadowText(LineStart(text), 95, text, colour, VideoMemory);
  }

  const BoxWaits before = BoxWaitsFor(BoxWaits::Answer);
  KeyChar = static_cast<char>(WaitForAnswerKey());
  BoxWaitsFor(before);
  AnswerFromKey(KeyChar);
  KeyChar = KeyNone;
  return PromptAnswer;
}

bool QuestionBox(const std::string& text, uint16_t colour) {
  const uint8_t found = PromptAnswer;
  PromptAnswer = 0;
  const bool yes = YesNoBox(text, colour) != 0;
  PromptAnswer = found;
  return yes;
}

uint8_t ClickableBox(const std::string& text, uint16_t colour) {
  DrawYesNoFrame();
  DrawShadowText(LineStart(text), 95, text, colour, VideoMemory);

  DiscardKeys();
  KeyChar = KeyNone;
  BoxReadingMouse(true);
  const BoxWaits before = BoxWaitsFor(BoxWaits::Click);
  uint16_t held = ButtonsDown();
  for (;;) {
    if (KeyPressed()) {
      KeyChar = static_cast<char>(ReadKey());
      if (KeyChar == 0) ReadKey();
      AnswerFromKey(KeyChar);
      break;
    }
    const uint16_t down = ButtonsDown();
    const uint16_t pressed = down & ~held;
    held = down;
    if (pressed != 0) {
      if (pressed & MouseLeftButton) PromptAnswer = 1;
      // A key typed meanwhile ends the wait and is left for the caller: the
      // user has gone on.
      while (ButtonsDown() != 0 && !KeyPressed()) Delay(ClickPollMs);
      break;
    }
    Delay(ClickPollMs);
  }
  BoxWaitsFor(before);
  BoxReadingMouse(false);
  KeyChar = KeyNone;
  return PromptAnswer;
}

int ChoiceBox(const std::string& line1, const std::string& line2, uint16_t colour) {
  DrawYesNoFrame();
  DrawShadowText(LineStart(line1), 90, line1, colour, VideoMemory);
  DrawShadowText(LineStart(line2), 101, line2, colour, VideoMemory);
  const BoxWaits before = BoxWaitsFor(BoxWaits::AnswerOrCancel);
  const uint8_t key = WaitForAnswerKey();
  int answer = -1;
  if (key == KeyEnter || key == 'Y' || key == 'y') answer = 1;
  if (key == 'N' || key == 'n') answer = 0;
  BoxWaitsFor(before);
  PromptAnswer = answer == 1 ? 1 : 0;
  KeyChar = KeyNone;
  return answer;
}

void MessageBox(const std::string& line1, const std::string& line2, uint16_t colour) {
  DrawYesNoFrame();
  DrawShadowText(LineStart(line1), 90, line1, colour, VideoMemory);
  DrawShadowText(LineStart(line2), 101, line2, colour, VideoMemory);
  const BoxWaits before = BoxWaitsFor(BoxWaits::AnyKey);
  WaitForAnswerKey();
  BoxWaitsFor(before);
  KeyChar = KeyNone;
}

std::string BoxLine(const std::string& before, const std::string& name, const std::string& after) {
  const size_t words = before.size() + after.size();
  return before + FitText(name, words < BoxLineLength ? BoxLineLength - words : 0) + after;
}

void InputBox(const std::string& text, uint16_t colour) {
  std::string edit(EditLength, ' ');
  std::string single(1, ' ');
  int p = 1;
  uint16_t number = 0;

  Fill(89, 74, 231, 74, LightColour);
  Fill(90, 126, 230, 126, DarkColour);
  Fill(89, 75, 89, 126, MidLightColour);
  Fill(231, 75, 231, 125, MidDarkColour);
  Fill(90, 75, 230, 125, FaceColour);
  Fill(100, 104, 220, 104, FieldTopColour);
  Fill(100, 116, 220, 116, LightColour);
  Fill(99, 105, 99, 115, MidDarkColour);
  Fill(221, 105, 221, 115, MidLightColour);
  Fill(100, 105, 220, 115, FieldColour);
  DrawShadowText(LineStart(text), 85, text, colour, VideoMemory);

  DiscardKeys();
  const BoxWaits before = BoxWaitsFor(BoxWaits::Text);
  // The first pass shows the caret for a full 101 passes.
  int blinkCount = BlinkPasses;
  bool caretShown = false;
  do {
    Delay(1);
    DrawText(EditTextX, EditTextY, edit, TypedColour, VideoMemory);
    if (++blinkCount > BlinkPasses) {
      blinkCount = 0;
      caretShown = !caretShown;
    }
    KeyChar = KeyNone;
    DrawCaret(p, caretShown ? static_cast<uint8_t>(TypedColour) : FieldColour);
    if (KeyPressed()) KeyChar = static_cast<char>(ReadKey());
    // With 20 characters typed the caret stands on the field's right edge,
    // whose top pixel is not the field's black: the field is full.
    if (VideoMemory[105 * ScreenWidth + CaretColumn(p)] != FieldColour) KeyChar = KeyEnter;

    if (KeyChar == KeyBackspace) {
      if (p > 1) {
        DrawCaret(p, FieldColour);
        single[0] = edit[p - 2];
        DrawText(static_cast<uint16_t>(90 + 6 * p), EditTextY, single, FieldColour, VideoMemory);
        edit[p - 2] = ' ';
        --p;
        number = DigitsValue(edit);
      }
    } else if (KeyChar == KeyEnter) {
      PromptText = edit;
      PromptNumber = static_cast<int16_t>(number);
      AnswerFrom(edit[0]);
    } else if (KeyChar != KeyNone && p <= EditLength) {
      // Any other key, Esc and the two codes of an extended key included, is
      // typed. The full-field test ends the box long before the buffer's end.
      DrawCaret(p, FieldColour);
      edit[p - 1] = KeyChar;
      single[0] = KeyChar;
      DrawText(static_cast<uint16_t>(96 + 6 * p), EditTextY, single, TypedColour, VideoMemory);
      ++p;
      if (IsDigit(KeyChar)) number = static_cast<uint16_t>(number * 10 + (KeyChar - '0'));
    }
  } while (KeyChar != KeyEnter && KeyChar != KeyEsc);
  BoxWaitsFor(before);
  KeyChar = KeyNone;
}

int32_t PromptedSize() {
  uint32_t typed = 0;
  for (char c : PromptText) {
    if (c < '0' || c > '9') continue;
    typed = typed * 10 + static_cast<uint32_t>(c - '0');
    if (typed > 0xFFFF) return -1;
  }
  return PromptNumber;
}

void ResetPrompt() {
  PromptText.clear();
  PromptNumber = 0;
  PromptAnswer = 0;
}
