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

// True while the picture windows' titles carry the mark of a picture
// changed since its file was last read or written: a "*" after the name,
// which is cut so that the mark stands before the close button.
extern bool TitlesMarked;

// Window 1 as the program starts, titled `title`.
void SetStartWindow(const std::string& title);

// Draw window `index` (1 to MaxWindows) into `target`: frame, title band with
// Title and Overlay, and by Kind the inner frame and the picture view at the
// window's zoom and scroll. A picture window (Kind 2) first sizes itself to
// the picture, storing Right and Bottom; it is cut at column 319 and at the
// row above the control panel. A window with a close button registers it in
// its ButtonTable slot and draws it up.
void DrawPicWindow(int index, uint8_t* target);
// The window's right edge as the screen shows it: Right, with the 320 or
// 321 that sizing to the picture can leave there read as column 319. The
// hit tests of the title band, the zoom area and the paint area use it, so
// that no pointer position beyond the frame reaches past the picture.
int ShownRight(const PicWindow& w);
// Every open window, 1 to WindowCount, a higher number over a lower.
void DrawAllWindows(uint8_t* target);
