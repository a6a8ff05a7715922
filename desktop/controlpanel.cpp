#include "desktop/controlpanel.h"

#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "ui/panel.h"

std::string ShownToolName;
std::string PanelNotice;
uint8_t PanelNoticePasses = 0;

namespace {

// The boxes below the strip end at the screen's last row.
constexpr int PanelBottom = 199;

// The colour swatches, from PanelX and PanelY: LeftColour above RightColour.
constexpr int SwatchLeft = 4;
constexpr int SwatchRight = 55;
constexpr int LeftSwatchTop = 4;
constexpr int LeftSwatchBottom = 10;
constexpr int RightSwatchTop = 13;
constexpr int RightSwatchBottom = 19;

// The tool box, from PanelX and PanelY: its right column; the zoom factor's
// first column; the brush size's last column, the number ending there; the
// marker's square centred on (MarkerPreviewX, MarkerPreviewY); the rollers'
// lines from the first column and row inside the box's frame.
constexpr int ToolBoxRight = 59;
constexpr int ZoomNumberX = 27;
constexpr int SizeNumberRight = 57;
constexpr int MarkerPreviewX = 6;
constexpr int MarkerPreviewY = 30;
constexpr int RollerPreviewX = 1;
constexpr int RollerPreviewY = 25;

// The coordinates box, from PanelX: its left column and the columns where
// the pointer's X and Y numbers start.
constexpr int CoordinatesBoxLeft = 251;
constexpr int CoordinateXColumn = 259;
constexpr int CoordinateYColumn = 294;

// Brush previews stop growing at these sizes; the number shows the true one.
constexpr int MaxSquare = 10;
constexpr int MaxLine = 58;

void Box(int x1, int y1, int x2, int y2, uint8_t* target) {
  DrawPanel(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2), static_cast<int16_t>(y2),
            0, 0, 0, PanelColour, PanelColour, target);
}

// The box's text; codes of 256 and above follow the font's colour rules.
void Text(int x, int y, const std::string& text, int colour, uint8_t* target) {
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
  Box(PanelX, PanelY, PanelX + PanelRight, PanelY + StripBottom, target);
  for (int i = 0; i <= 255; ++i)
    FillBox(target, PanelX + PaletteLeft + i, PanelY + PaletteTop, PanelX + PaletteLeft + i, PanelY + PaletteBottom,
            static_cast<uint8_t>(i));
  DrawColourSwatches(target);
}

void DrawColourSwatches(uint8_t* target) {
  FillBox(target, PanelX + SwatchLeft, PanelY + LeftSwatchTop, PanelX + SwatchRight, PanelY + LeftSwatchBottom,
          LeftColour);
  FillBox(target, PanelX + SwatchLeft, PanelY + RightSwatchTop, PanelX + SwatchRight, PanelY + RightSwatchBottom,
          RightColour);
}

void DrawCoordinatesBox(uint8_t* target) {
  Box(PanelX + CoordinatesBoxLeft, PanelY + PanelBoxTop, PanelX + PanelRight, PanelBottom, target);
}

void DrawToolBox(uint8_t* target) {
  Box(PanelX, PanelY + PanelBoxTop, PanelX + ToolBoxRight, PanelBottom, target);
  const int ty = PanelTextY();
  const int size = BrushSize;
  switch (CurrentTool) {
    case 2: {
      const int zoom = PicWindows[1].Zoom;
      Text(PanelX + ZoomNumberX, ty, NumberToText(zoom), zoom * 3 + 211, target);
      return;
    }
    case 3: {
      const int s = size < MaxSquare ? size : MaxSquare;
      const int half = s / 2;
      FillBox(target, PanelX + MarkerPreviewX - half, PanelY + MarkerPreviewY - half,
              PanelX + MarkerPreviewX - 1 + s - half, PanelY + MarkerPreviewY - 1 + s - half, CycleColour);
      break;
    }
    case 4: {
      const int s = size < MaxSquare ? size : MaxSquare;
      FillBox(target, PanelX + RollerPreviewX, PanelY + RollerPreviewY, PanelX + RollerPreviewX,
              PanelY + RollerPreviewY - 1 + s, CycleColour);
      break;
    }
    case 5: {
      const int s = size < MaxLine ? size : MaxLine;
      FillBox(target, PanelX + RollerPreviewX, PanelY + RollerPreviewY, PanelX + RollerPreviewX - 1 + s,
              PanelY + RollerPreviewY, CycleColour);
      break;
    }
    default: return;
  }
  const std::string number = NumberToText(size);
  Text(PanelX + SizeNumberRight - TextWidth(number), ty, number, size + 211, target);
}

void DrawToolNameBox(uint8_t* target) {
  const std::string& name = PanelNoticePasses > 0 ? PanelNotice : ToolName;
  FillBox(target, PanelX + ToolNameBoxLeft, PanelY + PanelBoxTop, PanelX + ToolNameBoxRight + TextWidth(ShownToolName),
          PanelBottom, DesktopColour);
  Box(PanelX + ToolNameBoxLeft, PanelY + PanelBoxTop, PanelX + ToolNameBoxRight + TextWidth(name), PanelBottom,
      target);
  Text(PanelX + ToolNameTextX, PanelTextY(), name, DialogTextColour, target);
  ShownToolName = name;
}

void DrawCoordinates(uint8_t* target) {
  const int ty = PanelTextY();
  const uint8_t inside = static_cast<uint8_t>(PanelColour - 6);
  Text(PanelX + CoordinateXColumn, ty, NumberToText(CursorSavedX), inside, target);
  Text(PanelX + CoordinateYColumn, ty, NumberToText(CursorSavedY), inside, target);
  Text(PanelX + CoordinateXColumn, ty, NumberToText(MouseX), MouseX / 11 + 211, target);
  Text(PanelX + CoordinateYColumn, ty, NumberToText(MouseY), Nearest(MouseY / 6.75) + 211, target);
}
