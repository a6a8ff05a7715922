// The two modal prompt boxes in the middle of the screen: a yes/no question
// and a one-line edit field. Both draw straight into VideoMemory, read the
// keyboard only, and leave what they cover for the next screen update.
// Results go to PromptText, PromptNumber and PromptAnswer; KeyChar holds "~"
// when a box returns.
#pragma once

#include <cstdint>
#include <string>

// Shows `text` and waits for one key: Y, T or Enter answers yes, N, F or Esc
// no, any other key keeps the previous answer. An extended key (an arrow,
// Del, a function key) is taken whole, both of its codes. Returns
// PromptAnswer.
uint8_t YesNoBox(const std::string& text, uint16_t colour);

// A question of the program's own ("Replace NAME?") in the yes/no box: Y,
// T or Enter is yes, every other key no. PromptAnswer is left as it was
// found, so that a later box that keeps the previous answer for a key of no
// answer ("Really Exit?") never takes this one's.
bool QuestionBox(const std::string& text, uint16_t colour);

// The yes/no box that a click answers too, for boxes whose answer is no
// question (the start screen's): the left button as Enter, the right one as
// a key of no answer. A button already down when the box comes up answers
// nothing until it has gone up; after a click the box returns only once
// every button is up again, so that the click does not reach the caller as a
// press of its own, or once a key is typed, which it leaves for the caller.
uint8_t ClickableBox(const std::string& text, uint16_t colour);

// A question of two lines in the yes/no box with three answers: Y or Enter
// gives 1 (yes), N 0 (no), and Esc or any other key -1 (neither: the caller
// stays where it was), so that only a deliberate answer saves or gives up
// anything. An extended key is taken whole. PromptAnswer takes 1 for yes,
// else 0.
int ChoiceBox(const std::string& line1, const std::string& line2, uint16_t colour);

// A message of two lines in the yes/no box, closed by any key (an extended
// key taken whole). PromptAnswer is left as it was.
void MessageBox(const std::string& line1, const std::string& line2, uint16_t colour);

// The most characters a line of the yes/no box and the message box shows
// inside the frame: lines are centred for 6-pixel cells, from 160 - 3 n.
constexpr size_t BoxLineLength = 23;
// A line that names a file: `before`, `name` and `after`, the name
// shortened in its middle (FitText) to the room the line leaves it.
std::string BoxLine(const std::string& before, const std::string& name, const std::string& after = "");

// Shows `text` above an edit field for up to 20 characters. Enter (or a full
// field) sets PromptText to the 25-character edit buffer, PromptNumber to
// its digits' value (16 bits) and PromptAnswer from its first character as
// YesNoBox reads a key; Esc leaves all three as they were.
void InputBox(const std::string& text, uint16_t colour);

// The keys a yes/no box names under its question where AnswerKeysShown:
// the question then stands on the message box's first line, this on its
// second.
constexpr const char* AnswerKeysLine = "Y = yes   N = no";

// The results of the boxes: the edit field's text and the value of its
// digits (16 bits), and the last answer, 1 yes or 0 no.
extern std::string PromptText;
extern int16_t PromptNumber;
extern uint8_t PromptAnswer;

// The size an edit field gave: PromptNumber, or -1 when the digits typed
// stand for more than 16 bits can hold, so that a wrapped number is not
// taken for a small one.
int32_t PromptedSize();

// The results as at the start of the program: empty, 0 and 0.
void ResetPrompt();
