// The drawing tools: the marker's square brush, the two rollers' strokes,
// the text stamp, and colour picking from the palette strip and the screen.
#include <cstring>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "shell/tools.h"
#include "ui/prompt.h"

namespace {

// The pointer is over window i's view, where a click paints.
bool InPaintArea(const PicWindow& w) {
  const int x = static_cast<int16_t>(MouseX);
  const int y = MouseY;
  return w.Kind == 2 && w.Left < x && x < ShownRight(w) && w.Top + 13 < y && y < w.Bottom - 2;
}

// Picture pixels go to byte Y * 320 + X of the PictureBuffer with no test
// against the picture's size or the row's length: a mark past the right
// edge lands at the start of the next row. Only bytes outside the plane
// itself are left out.
void PaintRun(int32_t x, int32_t y, int32_t length, uint8_t colour) {
  int32_t from = y * ScreenWidth + x;
  int32_t to = from + length;
  if (from < 0) from = 0;
  if (to > PlaneSize) to = PlaneSize;
  if (to > from) std::memset(PictureBuffer + from, colour, static_cast<size_t>(to - from));
}

void PaintPixel(int32_t x, int32_t y, uint8_t colour) { PaintRun(x, y, 1, colour); }

}  // namespace

void ScreenToPicture(int i, double ox, double oy, int32_t& px, int32_t& py) {
  const PicWindow& w = PicWindows[i];
  const double z = w.Zoom;
  px = Nearest((static_cast<int16_t>(MouseX) - (w.Left + ox) + z * w.ScrollX - 0.62 * z) / z);
  py = Nearest((MouseY - (w.Top + oy) + z * w.ScrollY - 0.355 * z) / z);
}

void PaintTools(int i) {
  if (CurrentTool < 3 || CurrentTool > 6) return;
  if (ClickState != 2 && ClickState != 3) return;
  const PicWindow& w = PicWindows[i];
  if (!InPaintArea(w) || w.Zoom == 0) return;
  const uint8_t colour = ClickState == 2 ? LeftColour : RightColour;
  const int32_t size = BrushSize;
  const int32_t h = size / 2;
  int32_t px = 0, py = 0;
  switch (CurrentTool) {
    case 3:
      ScreenToPicture(i, 3, 14, px, py);
      for (int32_t dy = 0; dy < size; ++dy) PaintRun(px - h, py + dy - h, size, colour);
      break;
    case 4:
      ScreenToPicture(i, 3, 5.5, px, py);
      for (int32_t d = 0; d < size; ++d) PaintPixel(px, py + d - h, colour);
      break;
    case 5:
      ScreenToPicture(i, -6, 15.25, px, py);
      PaintRun(px - h, py, size, colour);
      break;
    case 6: {
      // The click is used up either way: a secondary click stamps nothing.
      const bool primary = ClickState == 2;
      ClickState = 1;
      if (!primary) return;
      InputBox("Enter Text", LeftColour);
      ScreenToPicture(i, 0, 12.25, px, py);
      DrawText(static_cast<uint16_t>(px - h), static_cast<uint16_t>(py), PromptText, LeftColour, PictureBuffer);
      break;
    }
    default:
      return;
  }
  DrawPicWindow(i, ScreenBuffer);
}

void PaletteStrip() {
  const int x = MouseX;
  const int y = MouseY;
  if (!(PanelX + 58 < x && x <= PanelX + 314 && PanelY + 2 < y && y <= PanelY + 19)) return;
  const int32_t offset = y * ScreenWidth + x;
  if (offset < PlaneSize) {
    if (ClickState == 2) LeftColour = ScreenBuffer[offset];
    if (ClickState == 3) RightColour = ScreenBuffer[offset];
  }
  DrawColourSwatches(ScreenBuffer);
}

void Dropper() {
  // The pixel just below the pointer; on the bottom row there is none, and
  // no colour is taken.
  const int32_t offset = (MouseY + 1) * ScreenWidth + MouseX;
  const bool below = MouseY + 1 < ScreenHeight && offset < PlaneSize;
  if (CurrentTool == 7 && below) {
    if (ClickState == 2) {
      LeftColour = ScreenBuffer[offset];
      DrawColourSwatches(ScreenBuffer);
    }
    if (ClickState == 3) {
      RightColour = ScreenBuffer[offset];
      DrawColourSwatches(ScreenBuffer);
    }
    if (LastTool == CurrentTool && LastClickState == 2 && ClickState == 1) LeftColour = ScreenBuffer[offset];
  }
  LastClickState = ClickState;
  LastTool = CurrentTool;
}
