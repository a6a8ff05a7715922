#include "desktop/controlpanel.h"

#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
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

// The read-out of the picture pixel under the pointer: "X,Y" from the first
// column after the box's left edge and margin, "#INDEX" ending before the
// right margin, in the box's inside from its second row to the last but one.
// With the 6-pixel font "319,199" and "#255" take the box's eleven cells.
constexpr int InsideLeft = CoordinatesBoxLeft + 1;
constexpr int InsideRight = PanelRight - 1;
constexpr int InsideTop = PanelBoxTop + 1;
constexpr int ReadoutLeft = InsideLeft + 1;
constexpr int ReadoutEnd = PanelRight;  // the column after the last cell: the frame
constexpr uint8_t ReadoutIndexColour = 150;

// What the read-out shows, so that it is drawn again only when that changes;
// `drawn` false after the box was painted empty.
struct Readout {
  bool drawn;
  bool onPicture;
  int32_t x, y;
  uint8_t index;
};
Readout shownReadout;
std::string readoutText;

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

namespace {

// The picture pixel under the pointer and its colour index, drawn when
// they differ from what the box shows: the box's inside is painted afresh,
// then "X," in the colour of X, Y in the colour of Y (the ramps of the
// pointer's numbers), and "#INDEX" in the light text colour; off the
// picture the box stays empty.
void DrawPointerPicture(uint8_t* target) {
  Readout now{true, false, 0, 0, 0};
  now.onPicture = PointerPicturePixel(now.x, now.y);
  if (now.onPicture) now.index = PictureBuffer[now.y * ScreenWidth + now.x];
  const Readout& was = shownReadout;
  if (was.drawn && was.onPicture == now.onPicture &&
      (!now.onPicture || (was.x == now.x && was.y == now.y && was.index == now.index)))
    return;
  shownReadout = now;
  FillBox(target, PanelX + InsideLeft, PanelY + InsideTop, PanelX + InsideRight, PanelBottom - 1,
          static_cast<uint8_t>(PanelColour - 6));
  if (!now.onPicture) return;
  const int ty = PanelTextY();
  readoutText = NumberToText(now.x);
  readoutText += ',';
  Text(PanelX + ReadoutLeft, ty, readoutText, now.x / 11 + 211, target);
  const int yColumn = PanelX + ReadoutLeft + TextWidth(readoutText);
  readoutText = NumberToText(now.y);
  Text(yColumn, ty, readoutText, Nearest(now.y / 6.75) + 211, target);
  readoutText = '#';
  readoutText += NumberToText(now.index);
  Text(PanelX + ReadoutEnd - TextWidth(readoutText), ty, readoutText, ReadoutIndexColour, target);
}

}  // namespace

void DrawControlPanel(uint8_t* target) {
  Box(PanelX, PanelY, PanelX + PanelRight, PanelY + StripBottom, target);
  for (int i = 0; i <= 255; ++i)
    FillBox(target, PanelX + PaletteLeft + i, PanelY + PaletteTop, PanelX + PaletteLeft + i, PanelY + PaletteBottom,
            static_cast<uint8_t>(i));
  // The strip shows the picture's palette.
  MarkRoles(target, PanelX + PaletteLeft, PanelY + PaletteTop, PanelX + PaletteRight, PanelY + PaletteBottom,
            ColourRole::Picture);
  DrawColourSwatches(target);
}

// The swatches show the picture's colours the buttons paint with.
void DrawColourSwatches(uint8_t* target) {
  FillBox(target, PanelX + SwatchLeft, PanelY + LeftSwatchTop, PanelX + SwatchRight, PanelY + LeftSwatchBottom,
          LeftColour);
  FillBox(target, PanelX + SwatchLeft, PanelY + RightSwatchTop, PanelX + SwatchRight, PanelY + RightSwatchBottom,
          RightColour);
  MarkRoles(target, PanelX + SwatchLeft, PanelY + LeftSwatchTop, PanelX + SwatchRight, PanelY + LeftSwatchBottom,
            ColourRole::Picture);
  MarkRoles(target, PanelX + SwatchLeft, PanelY + RightSwatchTop, PanelX + SwatchRight, PanelY + RightSwatchBottom,
            ColourRole::Picture);
}

void DrawCoordinatesBox(uint8_t* target) {
  Box(PanelX + CoordinatesBoxLeft, PanelY + PanelBoxTop, PanelX + PanelRight, PanelBottom, target);
  if (!ReadoutShowsPicture()) return;
  shownReadout.drawn = false;
  DrawPointerPicture(target);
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
  if (ReadoutShowsPicture()) {
    DrawPointerPicture(target);
    return;
  }
  const int ty = PanelTextY();
  const uint8_t inside = static_cast<uint8_t>(PanelColour - 6);
  Text(PanelX + CoordinateXColumn, ty, NumberToText(CursorSavedX), inside, target);
  Text(PanelX + CoordinateYColumn, ty, NumberToText(CursorSavedY), inside, target);
  Text(PanelX + CoordinateXColumn, ty, NumberToText(MouseX), MouseX / 11 + 211, target);
  Text(PanelX + CoordinateYColumn, ty, NumberToText(MouseY), Nearest(MouseY / 6.75) + 211, target);
}
