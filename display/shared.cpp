#include "display/shared.h"

#include "display/mouse.h"

#include <cmath>

ToolId CurrentTool;
ToolId PrevTool;
ToolId LastTool;
std::string ToolName;

uint8_t ClickState;
uint8_t PrevClickState;
uint8_t LastClickState;
char KeyChar;
char ExtKeyChar;
uint8_t ExtKeyFlag;

uint8_t LeftColour;
uint8_t RightColour;
uint8_t CycleColour;
uint8_t PanelColour;
uint8_t MenuBarColour;
uint8_t MenuBandColour;
uint8_t MenuTitleColour;
uint8_t DesktopColour;
uint8_t DialogTextColour;
uint16_t PanelX;
uint8_t PanelY;

uint16_t PicWidth;
uint8_t PicHeight;
int8_t BrushSize;
std::string PicFileName;
std::string PrevFileName;
std::string UiPaletteFile;

uint8_t WindowCount;
uint8_t MenuNumber;
uint8_t DragWindow;
uint8_t ButtonCount;

std::string CurrentDir;
std::string FileMask;
std::string DialogFileName;

std::string PromptText;
int16_t PromptNumber;
uint8_t PromptAnswer;

std::string NumberToText(int32_t value) { return std::to_string(value); }

int16_t TextToNumber(const std::string& text) {
  int32_t value = 0;
  bool negative = false;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = (value * 10 + (text[i] - '0')) & 0xFFFF;
  if (negative) value = -value;
  return static_cast<int16_t>(static_cast<uint16_t>(value));
}

int32_t Nearest(double value) { return static_cast<int32_t>(std::round(value)); }

void ResetShared() {
  CurrentTool = PrevTool = LastTool = 0;
  ToolName.clear();
  ClickState = PrevClickState = LastClickState = 0;
  KeyChar = ExtKeyChar = 0;
  ExtKeyFlag = 0;
  LeftColour = RightColour = CycleColour = PanelColour = 0;
  MenuBarColour = MenuBandColour = MenuTitleColour = DesktopColour = 0;
  DialogTextColour = 0;
  PanelX = 0;
  PanelY = 0;
  PicWidth = 0;
  PicHeight = 0;
  BrushSize = 0;
  PicFileName.clear();
  PrevFileName.clear();
  UiPaletteFile.clear();
  WindowCount = MenuNumber = DragWindow = ButtonCount = 0;
  CurrentDir.clear();
  FileMask.clear();
  DialogFileName.clear();
  PromptText.clear();
  PromptNumber = 0;
  PromptAnswer = 0;
  MouseX = 0;
  MouseY = 0;
  CursorSavedX = 0;
  CursorSavedY = 0;
  NewToolSprites = false;
  ClearCursorStores();
}
