// The window tools: zoom with re-centring, the window drag, and the screen
// buttons that act when a button is released over them.
#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/state.h"
#include "shell/files.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "ui/glyph.h"

int16_t DragOffsetX;
uint8_t DragOffsetY;

namespace {

// From a window's top edge: its title band's bottom line, above which a
// grip drags the window, and the row below which a click zooms, one lower
// than the paint area's first: the view's first row does not zoom.
constexpr int TitleBandBottom = 12;
constexpr int ZoomAreaAbove = 14;

// The zoom factors run from 1 to MaxZoom.
constexpr int MaxZoom = 8;

// A dragged window's top edge stays on or below DesktopTop, the row under
// the menu bar, and the pointer dragging it on or below DragPointerTop.
constexpr int DesktopTop = 26;
constexpr int DragPointerTop = 14;

// A screen button's glyph is 9 by 9: its last column and row from its first.
constexpr int GlyphLast = 8;

// A scroll stops this many picture pixels before the picture's far edge.
constexpr int ScrollStop = 5;

// A window's right and bottom edges as the screen can hold them.
void CutToDesktop(PicWindow& w) {
  if (w.Right > ScreenWidth - 1) w.Right = ScreenWidth - 1;
  if (w.Bottom > PanelY - 1) w.Bottom = static_cast<uint8_t>(PanelY - 1);
}

void EraseWindow(const PicWindow& w) { FillBox(ScreenBuffer, w.Left, w.Top, w.Right, w.Bottom, DesktopColour); }

bool PointerIn(int left, int top, int right, int bottom) {
  const int x = static_cast<int16_t>(MouseX);
  const int y = MouseY;
  return left < x && x < right && top < y && y < bottom;
}

bool OnButton(const ScreenButton& b) {
  return MouseX >= b.X && MouseX <= b.X + GlyphLast && MouseY >= b.Y && MouseY <= b.Y + GlyphLast;
}

// A scroll position kept from 0 up to `high`.
int16_t ScrollWithin(int32_t scroll, int32_t high) {
  if (high < 0) high = 0;
  if (scroll < 0) scroll = 0;
  if (scroll > high) scroll = high;
  return static_cast<int16_t>(scroll);
}

// A scroll position kept on the picture: from 0 up to five pixels before its
// far edge. A picture of fewer than five pixels keeps its scroll at 0, so
// the view never reads before the start of the picture.
int16_t ClampScroll(int32_t scroll, int size) { return ScrollWithin(scroll, size - ScrollStop); }

// The arrows move the view by this many picture pixels.
constexpr int ArrowStep = 8;

// The window the arrows scroll: the one on top.
int ActiveWindow() { return WindowCount < MaxWindows ? WindowCount : MaxWindows; }

}  // namespace

void ZoomTool(int i) {
  PicWindow& w = PicWindows[i];
  if (CurrentTool != Tool::Zoom || (ClickState != Click::Left && ClickState != Click::Right)) return;
  if (!PointerIn(w.Left, w.Top + ZoomAreaAbove, ShownRight(w), w.Bottom - InnerFrameBottom)) return;
  // A view over this one has the pointer.
  if (WindowAt(static_cast<int16_t>(MouseX), MouseY) != i) return;
  CutToDesktop(w);
  EraseWindow(w);
  int zoom = w.Zoom;
  if (ClickState == Click::Left) ++zoom;
  if (ClickState == Click::Right) --zoom;
  if (zoom < 1) zoom = 1;
  if (zoom > MaxZoom) zoom = MaxZoom;
  w.Zoom = static_cast<uint8_t>(zoom);
  const double z = zoom;
  const int32_t scrollX = Nearest(z + (static_cast<int16_t>(MouseX) - (w.Left + ViewLeft) + z * w.ScrollX -
                                       PointerInPixelX * z - Nearest((w.Left + w.Right) / 2.0)) / z);
  const int32_t scrollY = Nearest(z + (MouseY - (w.Top + ViewTop) + z * w.ScrollY - PointerInPixelY * z -
                                       Nearest((w.Top + w.Bottom) / 2.0)) / z);
  if (ZoomKeepsViewFilled()) {
    w.ScrollX = ScrollWithin(scrollX, MaxScrollX(w));
    w.ScrollY = ScrollWithin(scrollY, MaxScrollY(w));
  } else {
    w.ScrollX = ClampScroll(scrollX, PicWidth);
    w.ScrollY = ClampScroll(scrollY, PicHeight);
  }
  RedrawWindows(i, ScreenBuffer);
}

void ScrollView(int across, int down) {
  // An open menu stands over the window, which a redraw would paint over.
  const int i = ActiveWindow();
  if (i < 1 || MenuNumber != 0) return;
  PicWindow& w = PicWindows[i];
  const int16_t x = ScrollWithin(w.ScrollX + across * ArrowStep, MaxScrollX(w));
  const int16_t y = ScrollWithin(w.ScrollY + down * ArrowStep, MaxScrollY(w));
  if (x == w.ScrollX && y == w.ScrollY) return;
  w.ScrollX = x;
  w.ScrollY = y;
  // The window keeps its size: it is drawn over itself, and the read-out
  // follows the pixel now under the pointer.
  DrawPicWindow(i, ScreenBuffer);
  DrawCoordinates(ScreenBuffer);
}

void OpenPictureView() {
  if (!OpensAtFittingZoom()) return;
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) {
    PicWindow& w = PicWindows[i];
    w.Zoom = OpeningZoom(w);
    w.ScrollX = 0;
    w.ScrollY = 0;
  }
}

void StartDrag(int i) {
  const PicWindow& w = PicWindows[i];
  if (CurrentTool != Tool::Pointer || DragWindow != 0 || (ClickState != Click::Left && ClickState != Click::Right)) return;
  if (!PointerIn(w.Left, w.Top, ShownRight(w), w.Top + TitleBandBottom)) return;
  if (i + 1 <= ButtonSlots && OnButton(ButtonTable[i + 1])) return;
  if (WindowAt(static_cast<int16_t>(MouseX), MouseY) != i) return;
  DragOffsetX = static_cast<int16_t>(static_cast<int16_t>(MouseX) - w.Left);
  DragOffsetY = static_cast<uint8_t>(MouseY - w.Top);
  DragWindow = static_cast<uint8_t>(i);
}

void DragMove() {
  if (DragWindow < 1 || DragWindow > MaxWindows) return;
  PicWindow& w = PicWindows[DragWindow];
  CutToDesktop(w);
  EraseWindow(w);
  if (MouseY < DragPointerTop) MouseY = DragPointerTop;
  const int width = w.Right - w.Left;
  const int height = w.Bottom - w.Top;
  int left = static_cast<int16_t>(MouseX) - DragOffsetX;
  int top = MouseY - DragOffsetY;
  const int lowest = PanelY - 1;
  if (left < 0) left = 0;
  if (top < DesktopTop) top = DesktopTop;
  if (left + width > ScreenWidth - 1) left = ScreenWidth - 1 - width;
  if (top + height > lowest) top = lowest - height;
  int right = left + width;
  int bottom = top + height;
  if (left + width > ScreenWidth - 1) right = ScreenWidth - 1;
  if (top + height > lowest) bottom = lowest;
  if (left < 0) left = 0;
  if (top < DesktopTop) top = DesktopTop;
  w.Left = static_cast<int16_t>(left);
  w.Top = static_cast<uint8_t>(top);
  w.Right = static_cast<int16_t>(right);
  w.Bottom = static_cast<uint8_t>(bottom);

  // The coordinates box erases the pointer's numbers and shows the grip
  // point's, where the cursor of the next frame stands even when the window
  // has met a limit.
  CursorSavedX = MouseX;
  CursorSavedY = MouseY;
  MouseX = static_cast<uint16_t>(w.Left + DragOffsetX);
  MouseY = static_cast<uint8_t>(w.Top + DragOffsetY);
  DrawCoordinates(ScreenBuffer);
  // The views under the dragged one show again where it was.
  RedrawWindows(DragWindow, ScreenBuffer);
}

void OpenView() {
  if (!MoreViews() || MenuNumber != 0 || !AddView()) return;
  DrawPicWindow(WindowCount, ScreenBuffer);
}

void ToggleGrid() {
  if (!GridKey()) return;
  GridShown = GridShown != 0 ? 0 : Chosen.gridStep;
  if (MenuNumber == 0) DrawAllWindows(ScreenBuffer);
}

void FollowGridStep() {
  if (GridShown != 0) GridShown = Chosen.gridStep;
}

namespace {

// The close button of window `slot` - 1 under a window above it: it is
// neither pressed nor drawn, so that it never shows through that window.
bool HiddenCross(int slot) {
  const int window = slot - 1;
  if (window < 1 || window > WindowCount) return false;
  const ScreenButton& b = ButtonTable[slot];
  const int x = b.X, y = b.Y;
  return WindowAt(x, y) > window || WindowAt(x + GlyphLast, y) > window || WindowAt(x, y + GlyphLast) > window ||
         WindowAt(x + GlyphLast, y + GlyphLast) > window;
}

// The close cross of a view let go while another view is open: the view
// closes, the desktop shows where it was, and the rest is drawn again.
bool ClosesView(int slot) {
  const int window = slot - 1;
  if (!MoreViews() || window < 1 || window > WindowCount || WindowCount <= 1) return false;
  PicWindow& w = PicWindows[window];
  CutToDesktop(w);
  EraseWindow(w);
  CloseView(window);
  RedrawScreen();
  return true;
}

}  // namespace

void ScreenButtons() {
  for (int slot = 1; slot <= ButtonCount && slot <= ButtonSlots; ++slot) {
    ScreenButton& b = ButtonTable[slot];
    if (HiddenCross(slot)) continue;
    const bool inside = OnButton(b);
    const int16_t x = static_cast<int16_t>(b.X);
    if (ClickState == Click::Up && b.State != 1 && inside) {
      b.Symbol = 1;
      b.State = 1;
      if (slot == 1) {
        DrawGlyph(x, b.Y, b.Symbol, b.State, VideoMemory);
        DrawCursor(MouseX, MouseY, ClickState, VideoMemory);
        // A picture with changes not saved asks first.
        if (SaveBeforeLeaving() != 0) ShutDown();
      }
      // The table has changed under the loop: its other buttons are up.
      if (slot >= 2 && ClosesView(slot)) return;
      if (slot == 2) Tone(200, 20);
      DrawGlyph(x, b.Y, b.Symbol, b.State, ScreenBuffer);
    }
    if (!inside || (ClickState == Click::Up && b.State != 1)) {
      b.State = 1;
      if (!(slot == 2 && MenuNumber != 0)) DrawGlyph(x, b.Y, b.Symbol, b.State, ScreenBuffer);
    }
    if (CurrentTool == Tool::Pointer && (ClickState == Click::Left || ClickState == Click::Right) && inside) {
      b.State = 2;
      DrawGlyph(x, b.Y, b.Symbol, b.State, ScreenBuffer);
    }
  }
}
