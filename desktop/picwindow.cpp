#include "desktop/picwindow.h"

#include <cstring>

#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "ui/glyph.h"

PicWindow PicWindows[MaxWindows + 1];
uint8_t GridShown;
bool TitlesMarked = false;

// Right and Bottom last only until the first draw, because a Kind 2 window is resized there.
// WindowCount is not touched, and DrawAllWindows shows this slot only while the count is at least
// 1.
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

// The texts of the title band as drawn, and the own name of a long title.
std::string fittedTitle;
std::string fittedOverlay;
std::string ownName;

// The grid's lines over the view drawn by DrawView: the picture pixels
// shown run from screen column `from` up to `to` (not included) and from the
// view's first picture row down to `endY` (not included). The lines are the
// interface's pixels.
void DrawGrid(const PicWindow& w, int viewX, int viewY, int from, int to, int endY, uint8_t* target) {
  const int step = GridShown;
  const int zoom = w.Zoom;
  if (step < 1 || zoom < GridLeastZoom) return;
  const int firstX = w.ScrollX < 0 ? -w.ScrollX : 0;
  const int firstY = w.ScrollY < 0 ? -w.ScrollY : 0;
  const int lastX = PicWidth - 1 - (w.ScrollX > 0 ? w.ScrollX : 0);
  const int lastY = PicHeight - 1 - (w.ScrollY > 0 ? w.ScrollY : 0);
  int top = viewY + firstY * zoom;
  int bottom = viewY + (lastY + 1) * zoom;
  if (top < 0) top = 0;
  if (bottom > endY) bottom = endY;
  if (bottom <= top || to <= from) return;
  for (int px = firstX; px <= lastX; ++px) {
    const int sx = viewX + px * zoom;
    if (sx >= to) break;
    if (sx >= from && (w.ScrollX + px) % step == 0) FillBox(target, sx, top, sx, bottom - 1, GridColour);
  }
  for (int py = firstY; py <= lastY; ++py) {
    const int sy = viewY + py * zoom;
    if (sy >= bottom) break;
    if (sy >= top && (w.ScrollY + py) % step == 0) FillBox(target, from, sy, to - 1, sy, GridColour);
  }
}

// The picture, Z times enlarged, from (ScrollX, ScrollY) on, into the view
// whose top-left pixel is (viewX, viewY). Only screen pixels left of `endX`
// and above `endY` are written, and only from pixels inside the picture;
// they take the picture's role.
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
    // The picture's pixels, in the picture's colours.
    MarkRoles(target, from, sy, to - 1, sy + rows - 1, ColourRole::Picture);
  }
  DrawGrid(w, viewX, viewY, from, to, endY, target);
}

// A title as the band from `textX` to its last column `bandEnd` has room
// for: whole when it fits, else the file's own name (what follows the last
// folder) shortened in its middle, so that it neither runs past the frame
// nor shows a cut name. Written into `fitted`, kept from call to call, so
// that a redraw allocates nothing.
const std::string& FittedTitle(const std::string& title, int textX, int bandEnd, std::string& fitted) {
  if (FontWidth == 0) return title;
  const int columns = bandEnd - textX + 1;
  const size_t room = columns > 0 ? static_cast<size_t>(columns / FontWidth) : 0;
  if (title.size() <= room) return title;
  const size_t folderEnd = title.find_last_of("\\/:");
  const size_t ownStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
  ownName.assign(title, ownStart, std::string::npos);
  FitTextInto(ownName, room, fitted);
  return fitted;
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
    // The mark of a picture changed since its file stands after the name,
    // before the close button: the name is fitted into the room it leaves.
    const int end = w.HasCloseButton == 1 ? right - 10 : right - 1;
    static std::string marked;  // reused, so that drawing allocates nothing
    marked = FittedTitle(w.Title, textX, end - FontWidth, fittedTitle);
    marked += '*';
    DrawText(textX, textY, marked, w.TitleColour, target);
  } else {
    DrawText(textX, textY, FittedTitle(w.Title, textX, right - 1, fittedTitle), w.TitleColour, target);
  }
  DrawText(textX, textY, FittedTitle(w.Overlay, textX, right - 1, fittedOverlay), w.OverlayColour, target);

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

void RedrawWindows(int i, uint8_t* target) {
  if (WindowCount <= 1)
    DrawPicWindow(i, target);
  else
    DrawAllWindows(target);
}

namespace {

// The desktop's first row, under the menu bar, where window 1 starts.
constexpr int DesktopTopRow = 26;
// A view is opened where at least this many screen pixels of its view show
// across and down.
constexpr int ViewLeastShown = 24;

}  // namespace

bool AddView() {
  if (WindowCount < 1 || WindowCount >= MaxWindows) return false;
  const PicWindow& last = PicWindows[WindowCount];
  PicWindow w = last;
  int left = last.Left + ViewOffsetX;
  int top = last.Top + ViewOffsetY;
  if (left + ViewLeft + ViewLeastShown > ViewEndX) left = 0;
  if (top + ViewTop + ViewLeastShown > PanelY - ViewEndAbovePanel) top = DesktopTopRow;
  w.Left = static_cast<int16_t>(left);
  w.Top = static_cast<uint8_t>(top);
  ++WindowCount;
  w.HasCloseButton = 1;
  w.CloseButtonSlot = static_cast<uint8_t>(WindowCount + 1);
  PicWindows[WindowCount] = w;
  return true;
}

bool CloseView(int i) {
  const int count = WindowCount < MaxWindows ? WindowCount : MaxWindows;
  if (i < 1 || i > count || count <= 1) return false;
  for (int j = i; j < count; ++j) {
    PicWindows[j] = PicWindows[j + 1];
    PicWindows[j].CloseButtonSlot = static_cast<uint8_t>(j + 1);
  }
  PicWindows[count] = PicWindow{};
  if (count + 1 <= ButtonSlots) ButtonTable[count + 1] = ScreenButton{};
  WindowCount = static_cast<uint8_t>(count - 1);
  if (ButtonCount > WindowCount + 1) ButtonCount = static_cast<uint8_t>(WindowCount + 1);
  return true;
}

void TitleViews(const std::string& title) {
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) PicWindows[i].Title = title;
}

int WindowAt(int x, int y) {
  for (int i = WindowCount < MaxWindows ? WindowCount : MaxWindows; i >= 1; --i) {
    const PicWindow& w = PicWindows[i];
    if (w.Kind != 2) continue;
    const int bottom = w.Bottom > PanelY - 1 ? PanelY - 1 : w.Bottom;
    if (w.Left <= x && x <= ShownRight(w) && w.Top <= y && y <= bottom) return i;
  }
  return 0;
}

bool InPaintAreaOf(const PicWindow& w, int x, int y) {
  return w.Kind == 2 && w.Left < x && x < ShownRight(w) && w.Top + ViewTop - 1 < y && y < w.Bottom - InnerFrameBottom;
}

void ViewToPicture(const PicWindow& w, int x, int y, double ox, double oy, int32_t& px, int32_t& py) {
  const double z = w.Zoom;
  px = Nearest((x - (w.Left + ox) + z * w.ScrollX - PointerInPixelX * z) / z);
  py = Nearest((y - (w.Top + oy) + z * w.ScrollY - PointerInPixelY * z) / z);
}

bool PointerPicturePixel(int32_t& px, int32_t& py) {
  if (MenuNumber != 0 || PictureBuffer == nullptr) return false;
  const int x = static_cast<int16_t>(MouseX);
  const int y = MouseY;
  // Only the topmost window under the pointer: one above it hides the rest.
  const int i = WindowAt(x, y);
  if (i == 0) return false;
  const PicWindow& w = PicWindows[i];
  if (w.Zoom == 0 || !InPaintAreaOf(w, x, y)) return false;
  ViewToPicture(w, x, y, ViewLeft, ViewTop, px, py);
  return px >= 0 && px < PicWidth && py >= 0 && py < PicHeight;
}

int ViewWidthAt(const PicWindow& w, int zoom) {
  const int room = ViewEndX - (w.Left + ViewLeft);
  const int wide = PicWidth * zoom;
  return wide < room ? wide : room > 0 ? room : 0;
}

int ViewHeightAt(const PicWindow& w, int zoom) {
  const int room = PanelY - ViewEndAbovePanel - (w.Top + ViewTop);
  const int tall = PicHeight * zoom;
  return tall < room ? tall : room > 0 ? room : 0;
}

namespace {

// The zoom at which a picture opens when the window shows it whole there.
constexpr int OpenZoom = 2;

bool ShowsWhole(const PicWindow& w, int zoom) {
  return ViewWidthAt(w, zoom) == PicWidth * zoom && ViewHeightAt(w, zoom) == PicHeight * zoom;
}

// The scroll that brings the picture's last whole pixel of `size` to the far
// edge of a view `shown` screen pixels long at `zoom`; 0 when it shows whole.
int MaxScroll(int size, int shown, int zoom) {
  if (zoom < 1) return 0;
  const int last = size - shown / zoom;
  return last > 0 ? last : 0;
}

}  // namespace

uint8_t OpeningZoom(const PicWindow& w) {
  for (int zoom = OpenZoom; zoom > 1; --zoom)
    if (ShowsWhole(w, zoom)) return static_cast<uint8_t>(zoom);
  return 1;
}

int MaxScrollX(const PicWindow& w) { return MaxScroll(PicWidth, ViewWidthAt(w, w.Zoom), w.Zoom); }
int MaxScrollY(const PicWindow& w) { return MaxScroll(PicHeight, ViewHeightAt(w, w.Zoom), w.Zoom); }
