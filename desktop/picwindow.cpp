#include "desktop/picwindow.h"

#include <cstring>

#include "display/font.h"
#include "display/shared.h"
#include "display/video.h"
#include "ui/glyph.h"

PicWindow PicWindows[MaxWindows + 1];
bool TitlesMarked = false;

void SetStartWindow(const std::string& title) {
  PicWindow& w = PicWindows[1];
  w.Left = 0;
  w.Top = 26;
  w.Right = 318;
  w.Bottom = 198;
  w.ScrollX = 0;
  w.ScrollY = 0;
  w.Kind = 2;
  w.HasCloseButton = 1;
  w.CloseButtonSlot = 2;
  w.FrameColour = PanelColour;
  w.TitleBarColour = 0;
  w.ClientColour = 127;
  w.TitleColour = 150;
  w.OverlayColour = 150;
  w.Zoom = 2;
  w.Title = title;
  w.Overlay = " ";
}

namespace {

// The picture, Z times enlarged, from (ScrollX, ScrollY) on, into the view
// whose top-left pixel is (viewX, viewY). Only screen pixels left of `endX`
// and above `endY` are written, and only from pixels inside the picture.
void DrawView(const PicWindow& w, int viewX, int viewY, int endX, int endY, uint8_t* target) {
  const int zoom = w.Zoom;
  if (zoom == 0) return;
  if (endX > ScreenWidth) endX = ScreenWidth;
  if (endY > ScreenHeight) endY = ScreenHeight;
  // The picture columns px and rows py, each within the picture's size, whose
  // source pixel, px + ScrollX and py + ScrollY, lies inside the picture.
  const int firstX = w.ScrollX < 0 ? -w.ScrollX : 0;
  const int firstY = w.ScrollY < 0 ? -w.ScrollY : 0;
  const int lastX = PicWidth - 1 - (w.ScrollX > 0 ? w.ScrollX : 0);
  const int lastY = PicHeight - 1 - (w.ScrollY > 0 ? w.ScrollY : 0);
  // The screen columns they cover, cut at endX and the plane's left edge.
  int from = viewX + firstX * zoom;
  int to = viewX + (lastX + 1) * zoom;
  if (from < 0) from = 0;
  if (to > endX) to = endX;
  if (to <= from) return;
  for (int py = firstY; py <= lastY; ++py) {
    const int sy = viewY + py * zoom;
    if (sy >= endY) break;
    if (sy < 0) continue;
    const uint8_t* source = PictureBuffer + (w.ScrollY + py) * ScreenWidth + w.ScrollX + firstX;
    uint8_t* line = target + sy * ScreenWidth;
    if (zoom == 1) {
      std::memcpy(line + from, source + (from - viewX - firstX), static_cast<size_t>(to - from));
    } else {
      for (int sx = viewX + firstX * zoom; sx < to; sx += zoom, ++source) {
        const int left = sx < from ? from : sx;
        const int right = sx + zoom < to ? sx + zoom : to;
        if (right > left) std::memset(line + left, *source, static_cast<size_t>(right - left));
      }
    }
    // The rest of the block's rows repeat its first.
    const int rows = sy + zoom < endY ? zoom : endY - sy;
    for (int dy = 1; dy < rows; ++dy)
      std::memcpy(line + dy * ScreenWidth + from, line + from, static_cast<size_t>(to - from));
  }
}

}  // namespace

void DrawPicWindow(int index, uint8_t* target) {
  if (index < 1 || index > MaxWindows) return;
  PicWindow& w = PicWindows[index];
  const int left = w.Left;
  const int top = w.Top;
  const int zoom = w.Zoom;
  const int panelTop = PanelY;

  if (w.Kind == 2) {
    if (left + PicWidth * zoom + 3 < ScreenWidth)
      w.Right = static_cast<int16_t>(left + PicWidth * zoom + 5);
    else
      w.Right = ScreenWidth - 1;
    if (top + PicHeight * zoom + 16 < panelTop)
      w.Bottom = static_cast<uint8_t>(top + PicHeight * zoom + 16);
    else
      w.Bottom = static_cast<uint8_t>(panelTop - 1);
  }
  int right = w.Right;
  int bottom = w.Bottom;
  if (bottom > panelTop - 1) bottom = panelTop - 1;
  if (right > ScreenWidth - 1) right = ScreenWidth - 1;

  const uint8_t frame = w.FrameColour;
  const uint8_t light = static_cast<uint8_t>(frame - 1);
  const uint8_t mid = static_cast<uint8_t>(frame - 3);
  const uint8_t face = static_cast<uint8_t>(frame - 6);
  const uint8_t dark = static_cast<uint8_t>(frame - 9);
  const uint8_t darkest = static_cast<uint8_t>(frame - 10);

  FillBox(target, left + 1, top + 1, right - 1, bottom - 1, w.TitleBarColour);
  FillBox(target, left + 1, top + 12, right - 1, bottom - 1, face);
  FillBox(target, left, top, right, top, light);
  FillBox(target, left, bottom, right, bottom, darkest);
  FillBox(target, left, top + 1, left, bottom - 1, dark);
  FillBox(target, right, top + 1, right, bottom - 1, mid);
  if (frame == static_cast<uint8_t>(w.TitleBarColour + 3)) FillBox(target, left, top + 12, right, top + 12, darkest);

  const uint16_t textX = static_cast<uint16_t>(left + 3);
  const uint16_t textY = static_cast<uint16_t>(top + 2);
  if (TitlesMarked && w.Kind == 2) {
    // The name as far as it leaves room for the mark before the close
    // button (or the frame), then the mark; in a window too narrow for a
    // letter and the mark, the whole name and the mark, as a name too long
    // for it is drawn.
    const int end = w.HasCloseButton == 1 ? right - 10 : right - 1;
    const int cells = FontWidth > 0 ? (end - textX) / FontWidth : 0;
    const size_t keep = cells >= 2 ? static_cast<size_t>(cells - 1) : w.Title.size();
    static std::string marked;  // reused, so that drawing allocates nothing
    marked.assign(w.Title, 0, keep < w.Title.size() ? keep : w.Title.size());
    marked += '*';
    DrawText(textX, textY, marked, w.TitleColour, target);
  } else {
    DrawText(textX, textY, w.Title, w.TitleColour, target);
  }
  DrawText(textX, textY, w.Overlay, w.OverlayColour, target);

  if (w.Kind > 0) {
    FillBox(target, left + 2, top + 14, left + 2, bottom - 3, mid);
    FillBox(target, right - 2, top + 13, right - 2, bottom - 3, dark);
    FillBox(target, left + 3, top + 13, right - 2, top + 13, darkest);
    FillBox(target, left + 2, bottom - 2, right - 3, bottom - 2, light);
  }
  if (w.ClientColour != frame) FillBox(target, left + 3, top + 14, right - 3, bottom - 3, w.ClientColour);
  if (w.Kind == 2) DrawView(w, left + 3, top + 14, 317, panelTop - 3, target);

  if (w.HasCloseButton == 1) {
    const int16_t bx = static_cast<int16_t>(right - 10);
    const int16_t by = static_cast<int16_t>(top + 2);
    const uint8_t slot = w.CloseButtonSlot;
    if (slot >= 1 && slot <= ButtonSlots) {
      if (ButtonCount < slot) ButtonCount = slot;
      ButtonTable[slot] = ScreenButton{static_cast<uint16_t>(bx), static_cast<uint8_t>(by), 1, 1};
    }
    DrawGlyph(bx, by, SymbolCross, GlyphUp, target);
  }
}

int ShownRight(const PicWindow& w) { return w.Right > ScreenWidth - 1 ? ScreenWidth - 1 : w.Right; }

void DrawAllWindows(uint8_t* target) {
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) DrawPicWindow(i, target);
}
