#include "display/shared.h"

#include <cmath>

ToolId CurrentTool;
ToolId LastTool;
std::string ToolName;

uint8_t ClickState;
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
std::string PrevFileName;

uint8_t WindowCount;
uint8_t MenuNumber;
uint8_t ButtonCount;

std::string NumberToText(int32_t value) { return std::to_string(value); }

int32_t Nearest(double value) { return static_cast<int32_t>(std::round(value)); }

void ResetShared() {
  CurrentTool = LastTool = 0;
  ToolName.clear();
  ClickState = 0;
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
  PrevFileName.clear();
  WindowCount = MenuNumber = ButtonCount = 0;
}
