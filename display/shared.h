// The variables and helpers that every layer of the program shares. The main
// loop owns them and sets their start-up values; they are declared here, at
// the bottom of the system, so that each layer can reach the ones it reads.
// Every one holds 0 (empty for strings) when the program starts.
#pragma once

#include <cstdint>
#include <string>

// Tools. 0 fx/fill, 1 pointer, 2 zoom, 3 marker, 4 horizontal roller,
// 5 vertical roller, 6 text, 7 dropper, 8 shaper, 9 selecter, 10 (reached only
// by pressing both buttons).
using ToolId = int8_t;
extern ToolId CurrentTool;
extern ToolId PrevTool;
extern ToolId LastTool;
extern std::string ToolName;

// The input of one pass. ClickState: 1 none, 2 primary, 3 secondary.
extern uint8_t ClickState;
extern uint8_t PrevClickState;
extern uint8_t LastClickState;
extern char KeyChar;     // "~" when no key was read, or the key was extended
extern char ExtKeyChar;  // the scan code of an extended key, "~" otherwise
extern uint8_t ExtKeyFlag;

// Colour and layout settings.
extern uint8_t LeftColour;
extern uint8_t RightColour;
extern uint8_t CycleColour;
extern uint8_t PanelColour;
extern uint8_t MenuBarColour;
extern uint8_t MenuBandColour;
extern uint8_t MenuTitleColour;
extern uint8_t DesktopColour;
extern uint8_t DialogTextColour;
extern uint16_t PanelX;
extern uint8_t PanelY;

// The picture: the top-left PicWidth by PicHeight pixels of the PictureBuffer.
extern uint16_t PicWidth;
extern uint8_t PicHeight;
extern int8_t BrushSize;
extern std::string PicFileName;
extern std::string PrevFileName;
extern std::string UiPaletteFile;

extern uint8_t WindowCount;
extern uint8_t MenuNumber;
extern uint8_t DragWindow;
extern uint8_t ButtonCount;

// File dialog state.
extern std::string CurrentDir;
extern std::string FileMask;
extern std::string DialogFileName;

// Results of the prompt boxes.
extern std::string PromptText;
extern int16_t PromptNumber;
extern uint8_t PromptAnswer;

// Key codes the program tests.
constexpr char KeyNone = '~';
constexpr char KeyEnter = 13;
constexpr char KeyEsc = 27;
constexpr char KeyBackspace = 8;
constexpr char KeyCtrlB = 2;

// The decimal text of a value, without leading blanks or zeros.
std::string NumberToText(int32_t value);
// The 16-bit signed value of a decimal text (callers pass one digit).
int16_t TextToNumber(const std::string& text);

// The nearest integer, halves away from zero.
int32_t Nearest(double value);

// Reset every shared variable to 0 or empty (the state at program start).
void ResetShared();
