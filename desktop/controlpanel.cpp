/*
 * Paints the control panel into the buffer the caller passes, reading shared state for the tool,
 * brush size, colours and pointer. The strip and the three boxes are drawn by separate calls, so
 * one part can be refreshed alone. DrawCoordinates puts down digits only and relies on the frame
 * from DrawCoordinatesBox being there already. ShownToolName is the one value kept here between
 * calls.
 */
#include "desktop/controlpanel.h"

#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "ui/panel.h"

std::string ShownToolName;

namespace {

// The boxes below the strip end at the screen's last row.
constexpr int PanelBottom = 199;
constexpr int BoxTop = 24;  // the boxes' top row, from PanelY

// Brush previews stop growing at these sizes; the number shows the true one.
constexpr int MaxSquare = 10;
constexpr int MaxLine = 58;

void Box(int x1, int y1, int x2, int y2, uint8_t* target) {
  DrawPanel(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2),
            0, 0, 0, PanelColour, PanelColour, target);
}

// The box's text; codes of 256 and above follow the font's colour rules.
void Text(int x, int y, const std::string& text, int colour, uint8_t* target) {
  // A negative coordinate would wrap in the cast below, -1 becoming 65535, so such text is dropped
  // whole.
  if (x < 0 || y < 0) return;
  DrawText(static_cast<uint16_t>(x), static_cast<uint16_t>(y), text, static_cast<uint16_t>(colour), target);
}

int TextWidth(const std::string& text) {
  const size_t length = text.size() < 255 ? text.size() : 255;
  return static_cast<int>(length) * FontWidth;
}

}  // namespace

int PanelTextY() { return (PanelY + 228) / 2 - FontHeight + 2; }

void DrawControlPanel(uint8_t* target) {
  Box(PanelX, PanelY, PanelX + 319, PanelY + 23, target);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int i = 0; i <= 255; ++i)
    FillBox(target, PanelX + 59 + i, PanelY + 4, PanelX + 59 + i, PanelY + 19, static_cast<uint8_t>(i));
  DrawColourSwatches(target);
}

void DrawColourSwatches(uint8_t* target) {
  FillBox(target, PanelX + 4, PanelY + 4, PanelX + 55, PanelY + 10, LeftColour);
  FillBox(target, PanelX + 4, PanelY + 13, PanelX + 55, PanelY + 19, RightColour);
}

void DrawCoordinatesBox(uint8_t* target) { Box(PanelX + 251, PanelY + BoxTop, PanelX + 319, PanelBottom, target); }

void DrawToolBox(uint8_t* target) {
  Box(PanelX, PanelY + BoxTop, PanelX + 59, PanelBottom, target);
  const int ty = PanelTextY();
  const int size = BrushSize;
  switch (CurrentTool) {
    case 2: {
      const int zoom = PicWindows[1].Zoom;
      Text(PanelX + 27, ty, NumberToText(zoom), zoom * 3 + 211, target);
      return;
    }
    case 3: {
      const int s = size < MaxSquare ? size : MaxSquare;
      const int half = s / 2;
      // Size 10 gives half 5 and fills columns PanelX + 1 to PanelX + 10, just inside the frame;
      // size 1 fills the single pixel at PanelX + 6, PanelY + 30.
      FillBox(target, PanelX + 6 - half, PanelY + 30 - half, PanelX + 5 + s - half, PanelY + 29 + s - half,
              CycleColour);
      break;
    }
    case 4: {
      const int s = size < MaxSquare ? size : MaxSquare;
      FillBox(target, PanelX + 1, PanelY + 25, PanelX + 1, PanelY + 24 + s, CycleColour);
      break;
    }
    case 5: {
      const int s = size < MaxLine ? size : MaxLine;
      FillBox(target, PanelX + 1, PanelY + 25, PanelX + s, PanelY + 25, CycleColour);
      break;
    }
    default: return;
  }
  const std::string number = NumberToText(size);
  // Subtracting the width right-aligns the number, whose last cell ends at PanelX + 56 for any
  // digit count.
  Text(PanelX + 57 - TextWidth(number), ty, number, size + 211, target);
}

void DrawToolNameBox(uint8_t* target) {
  // Must run before ShownToolName is updated, as the old name's width sets how far to erase.
  FillBox(target, PanelX + 60, PanelY + BoxTop, PanelX + 70 + TextWidth(ShownToolName), PanelBottom, DesktopColour);
  Box(PanelX + 60, PanelY + BoxTop, PanelX + 70 + TextWidth(ToolName), PanelBottom, target);
  Text(PanelX + 65, PanelTextY(), ToolName, DialogTextColour, target);
  ShownToolName = ToolName;
}

void DrawCoordinates(uint8_t* target) {
  const int ty = PanelTextY();
  const uint8_t inside = static_cast<uint8_t>(PanelColour - 6);
  // Both old numbers go before either new one is drawn, so erasing can't cut into fresh digits.
  Text(PanelX + 259, ty, NumberToText(CursorSavedX), inside, target);
  Text(PanelX + 294, ty, NumberToText(CursorSavedY), inside, target);
  // Colours climb with position: X 319 gives 29 + 211 = 240, and Y 199, divided by 6.75, also
  // reaches 240.
  Text(PanelX + 259, ty, NumberToText(MouseX), MouseX / 11 + 211, target);
  Text(PanelX + 294, ty, NumberToText(MouseY), Nearest(MouseY / 6.75) + 211, target);
}
