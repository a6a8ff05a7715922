// The picture windows: framed, titled views of the picture on the desktop.
#pragma once

#include <cstdint>
#include <string>

struct PicWindow {
  int16_t Left;
  int16_t Right;  // may hold 320 or 321 after an automatic resize: read as 319
  uint8_t Top;
  uint8_t Bottom;
  int16_t ScrollX;
  int16_t ScrollY;
  int8_t Kind;  // 0 frame and title, 1 with inner frame, 2 picture window
  uint8_t HasCloseButton;
  uint8_t CloseButtonSlot;
  uint8_t FrameColour;
  uint8_t TitleBarColour;
  uint8_t ClientColour;
  uint8_t TitleColour;
  uint8_t OverlayColour;
  uint8_t Zoom;  // 1 to 8
  std::string Title;
  std::string Overlay;
};

// Windows 1 to MaxWindows (slot 0 is unused); WindowCount are open.
constexpr int MaxWindows = 5;
extern PicWindow PicWindows[MaxWindows + 1];

// Window 1 as the program starts, titled `title`.
void SetStartWindow(const std::string& title);
