// The variables and helpers that the layers below the shell read: the tool
// and the click that the cursor and the panels draw, the keys that the boxes
// and the menus take, the colours and the layout, the picture's size. The
// main loop sets them; they are declared here, at the bottom of the system,
// so that each layer can reach the ones it reads. The state that only its
// owner reads is declared with its owner: the main loop's in shell/state.h,
// the file dialog's in filedialog/, the prompt results in ui/prompt.h, the
// pointer's in display/mouse.h. Every one holds 0 (empty for strings) when
// the program starts.
#pragma once

#include <cstdint>
#include <string>

// Tools, by the number that chooses them (the digit key; the script host's
// state shows the number). BothButtons is reached only by pressing both
// buttons.
using ToolId = int8_t;
namespace Tool {
constexpr ToolId Fill = 0;  // FX/FILL
constexpr ToolId Pointer = 1;
constexpr ToolId Zoom = 2;
constexpr ToolId Marker = 3;
constexpr ToolId HorizontalRoller = 4;
constexpr ToolId VerticalRoller = 5;
constexpr ToolId Text = 6;
constexpr ToolId Dropper = 7;
constexpr ToolId Shaper = 8;
constexpr ToolId Selecter = 9;
constexpr ToolId BothButtons = 10;
}  // namespace Tool
extern ToolId CurrentTool;
extern ToolId LastTool;
extern std::string ToolName;

// The input of one pass. ClickState: Click::Up with no button down (0
// before the first pass), Left for the primary button (or Enter or Space),
// Right for the secondary.
namespace Click {
constexpr uint8_t Up = 1;
constexpr uint8_t Left = 2;
constexpr uint8_t Right = 3;
}  // namespace Click
extern uint8_t ClickState;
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
extern std::string PrevFileName;

extern uint8_t WindowCount;
extern uint8_t MenuNumber;
extern uint8_t ButtonCount;

// Key codes the program tests.
constexpr char KeyNone = '~';
constexpr char KeyEnter = 13;
constexpr char KeyEsc = 27;
constexpr char KeyBackspace = 8;

// The decimal text of a value, without leading blanks or zeros.
std::string NumberToText(int32_t value);

// The nearest integer, halves away from zero.
int32_t Nearest(double value);

// Reset every variable of this header to 0 or empty (the state at program
// start).
void ResetShared();
