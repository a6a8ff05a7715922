// The Selecter tool, the clipboard and the pasted brush.
#include "shell/selecter.h"

#include <cctype>
#include <cstring>

#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/block.h"
#include "picture/grid.h"
#include "shell/options.h"
#include "shell/shell.h"
#include "shell/tools.h"
#include "shell/undo.h"
#include "shell/state.h"

PictureSelection Selection;
uint16_t ClipboardWidth;
uint8_t ClipboardHeight;
uint8_t ClipboardPixels[PlaneSize];
uint8_t BrushHeld;
uint16_t BrushWidth;
uint16_t BrushHeight;
uint8_t BrushPixels[PlaneSize];

namespace {

constexpr ToolId SelecterToolId = Tool::Selecter;

// The drag that makes a selection: the window it started in (0 when there
// is none), the pixel it started at, and whether the pointer has left it.
struct SelectionDrag {
  int window = 0;
  int16_t anchorX = 0, anchorY = 0;
  bool moved = false;
};
SelectionDrag Drag;

// The picture's size when the selection was made: a picture of another size
// no longer has it.
uint16_t selectedWidth;
uint8_t selectedHeight;

// The pass's click as the input gave it, before any step used it up, and
// the previous pass's: a press is a button going down, never a button still
// held after a menu took its click.
uint8_t inputClick = 1;
uint8_t previousInputClick = 1;

// What a quarter turn of the brush writes before it is copied back.
uint8_t turnScratch[PlaneSize];

// The ScreenBuffer pixels under the outline and the brush, area by area in
// the order they were covered, so that they go back in the reverse order.
// The outline takes four thin areas per window and the brush one at most a
// view's size, so the store never fills; an area that would not fit is not
// drawn.
constexpr int MaxCovered = 4 * MaxWindows + 1;
PlaneArea covered[MaxCovered];
int coveredCount;
uint8_t coveredPixels[PlaneSize];
uint8_t coveredRoles[PlaneSize];  // the roles of those pixels (display/video.h)
int coveredUsed;

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }

bool SelecterCurrent() { return PlannedTools() && CurrentTool == SelecterToolId; }

// Keep the ScreenBuffer pixels of `area` (already on the plane) so that
// HideSelecter can put them back; false when there is no room.
bool Cover(const PlaneArea& area) {
  if (area.x0 > area.x1 || area.y0 > area.y1 || coveredCount == MaxCovered) return false;
  const int width = area.x1 - area.x0 + 1;
  const int height = area.y1 - area.y0 + 1;
  if (coveredUsed + width * height > PlaneSize) return false;
  if (!TakeBlock(ScreenBuffer, area.x0, area.y0, width, height, coveredPixels + coveredUsed) ||
      !TakeBlock(RolesOf(ScreenBuffer), area.x0, area.y0, width, height, coveredRoles + coveredUsed))
    return false;
  coveredUsed += width * height;
  covered[coveredCount++] = area;
  return true;
}

// The screen pixels of window w that show picture pixels: the view, cut
// where the picture ends, before column ViewEndX and above the control
// panel, as DrawPicWindow draws it.
PlaneArea ViewArea(const PicWindow& w) {
  const int z = w.Zoom;
  PlaneArea view;
  view.x0 = w.Left + ViewLeft + Max(0, -w.ScrollX) * z;
  view.y0 = w.Top + ViewTop + Max(0, -w.ScrollY) * z;
  view.x1 = Min(ViewEndX - 1, w.Left + ViewLeft - 1 + (PicWidth - w.ScrollX) * z);
  view.y1 = Min(PanelY - ViewEndAbovePanel - 1, w.Top + ViewTop - 1 + (PicHeight - w.ScrollY) * z);
  view.x0 = Max(view.x0, 0);
  view.y0 = Max(view.y0, 0);
  view.x1 = Min(view.x1, ScreenWidth - 1);
  view.y1 = Min(view.y1, ScreenHeight - 1);
  return view;
}

// The topmost window whose view the pointer is over (InPaintArea, the
// painting tools' test), or 0; a window zoomed out of view has none.
int WindowUnderPointer() {
  for (int i = Min(WindowCount, MaxWindows); i >= 1; --i)
    if (PicWindows[i].Zoom != 0 && InPaintArea(i)) return i;
  return 0;
}

// The picture pixel under the pointer in window i, as the marker maps it.
void PointerPixel(int i, int32_t& px, int32_t& py) { ScreenToPicture(i, ViewLeft, ViewTop, px, py); }

// The same, kept inside the picture; while the grid shows, the grid point
// nearest to it, which may be the picture's far edge.
void PointerPixelInPicture(int i, int16_t& px, int16_t& py) {
  int32_t x = 0, y = 0;
  PointerPixel(i, x, y);
  const PicturePoint p = SnapToGrid({x, y}, GridShown);
  const int edge = GridShown != 0 ? 0 : 1;
  px = static_cast<int16_t>(Max(0, Min(p.x, PicWidth - edge)));
  py = static_cast<int16_t>(Max(0, Min(p.y, PicHeight - edge)));
}

// The selection kept inside the picture, and whether any of it is left.
bool SelectionInPicture(int& x0, int& y0, int& x1, int& y1) {
  if (!Selection.active) return false;
  x0 = Max(0, Selection.x0);
  y0 = Max(0, Selection.y0);
  x1 = Min(Min(PicWidth, ScreenWidth) - 1, Selection.x1);
  y1 = Min(Min(PicHeight, ScreenHeight) - 1, Selection.y1);
  return x0 <= x1 && y0 <= y1;
}

void StretchSelection(int16_t cornerX, int16_t cornerY) {
  Selection.x0 = static_cast<int16_t>(Min(Drag.anchorX, cornerX));
  Selection.x1 = static_cast<int16_t>(Max(Drag.anchorX, cornerX));
  Selection.y0 = static_cast<int16_t>(Min(Drag.anchorY, cornerY));
  Selection.y1 = static_cast<int16_t>(Max(Drag.anchorY, cornerY));
  if (GridShown == 0) return;
  // Snapped, the corners are grid points, between pixels: the selection
  // takes the cells between them, up to the pixel before the far one.
  if (Selection.x1 > Selection.x0) --Selection.x1;
  if (Selection.y1 > Selection.y0) --Selection.y1;
  Selection.x0 = static_cast<int16_t>(Min(Selection.x0, PicWidth - 1));
  Selection.x1 = static_cast<int16_t>(Min(Selection.x1, PicWidth - 1));
  Selection.y0 = static_cast<int16_t>(Min(Selection.y0, PicHeight - 1));
  Selection.y1 = static_cast<int16_t>(Min(Selection.y1, PicHeight - 1));
}

// A drag ends; one that never left its first pixel was a click, which
// clears the selection.
void EndDrag() {
  if (Drag.window == 0) return;
  if (!Drag.moved) {
    DropSelection();
  } else {
    Drag.window = 0;
  }
}

void StartSelection(int i) {
  if (PicWidth == 0 || PicHeight == 0) return;
  Drag.window = i;
  Drag.moved = false;
  PointerPixelInPicture(i, Drag.anchorX, Drag.anchorY);
  Selection.active = true;
  StretchSelection(Drag.anchorX, Drag.anchorY);
  selectedWidth = PicWidth;
  selectedHeight = PicHeight;
}

void ContinueDrag() {
  if (ClickState != Click::Left) {
    EndDrag();
    return;
  }
  int16_t x = 0, y = 0;
  PointerPixelInPicture(Drag.window, x, y);
  if (x != Drag.anchorX || y != Drag.anchorY) Drag.moved = true;
  StretchSelection(x, y);
}

// The colour of the brush that lets the picture show through: the
// transparent colour when one is named, else the right colour.
uint8_t BrushClearColour() {
  const int transparent = TransparentColour();
  return static_cast<uint8_t>(transparent == TransparentNone ? RightColour : transparent);
}

void StampBrush(int i) {
  if (!SaveUndoSnapshot(SnapshotFor::Edit)) return;
  int32_t px = 0, py = 0;
  PointerPixel(i, px, py);
  const PlaneArea picture = {0, 0, PicWidth - 1, PicHeight - 1};
  DrawBlock(BrushPixels, BrushWidth, BrushHeight, 1, PictureBuffer, px, py, picture, BrushClearColour());
  RedrawWindows(i, ScreenBuffer);
}

// The outline's four sides over window i's view, each drawn only where it
// lies in the view.
void ShowOutline(int i) {
  const PicWindow& w = PicWindows[i];
  int x0, y0, x1, y1;
  if (w.Kind != 2 || w.Zoom == 0 || !SelectionInPicture(x0, y0, x1, y1)) return;
  const int z = w.Zoom;
  const PlaneArea view = ViewArea(w);
  const int left = w.Left + ViewLeft + (x0 - w.ScrollX) * z;
  const int right = w.Left + ViewLeft + (x1 + 1 - w.ScrollX) * z - 1;
  const int top = w.Top + ViewTop + (y0 - w.ScrollY) * z;
  const int bottom = w.Top + ViewTop + (y1 + 1 - w.ScrollY) * z - 1;
  const int from = Max(left, view.x0), to = Min(right, view.x1);
  const int upper = Max(top, view.y0), lower = Min(bottom, view.y1);
  PlaneArea sides[4];
  int count = 0;
  if (top >= view.y0 && top <= view.y1) sides[count++] = {from, top, to, top};
  if (bottom != top && bottom >= view.y0 && bottom <= view.y1) sides[count++] = {from, bottom, to, bottom};
  if (left >= view.x0 && left <= view.x1) sides[count++] = {left, upper, left, lower};
  if (right != left && right >= view.x0 && right <= view.x1) sides[count++] = {right, upper, right, lower};
  for (int s = 0; s < count; ++s)
    if (Cover(sides[s])) FillBox(ScreenBuffer, sides[s].x0, sides[s].y0, sides[s].x1, sides[s].y1, CycleColour);
}

// The brush at the pointer over window i's view, at its zoom, as a stamp
// would put it into the picture.
void ShowBrush(int i) {
  const PicWindow& w = PicWindows[i];
  const int z = w.Zoom;
  int32_t px = 0, py = 0;
  PointerPixel(i, px, py);
  const int x = w.Left + ViewLeft + (px - w.ScrollX) * z;
  const int y = w.Top + ViewTop + (py - w.ScrollY) * z;
  const PlaneArea view = ViewArea(w);
  const PlaneArea area = {Max(x, view.x0), Max(y, view.y0), Min(x + BrushWidth * z - 1, view.x1),
                          Min(y + BrushHeight * z - 1, view.y1)};
  if (Cover(area))
    DrawBlock(BrushPixels, BrushWidth, BrushHeight, z, ScreenBuffer, x, y, area, BrushClearColour());
}

void CopySelection() {
  int x0, y0, x1, y1;
  if (!SelectionInPicture(x0, y0, x1, y1)) return;
  const int width = x1 - x0 + 1;
  const int height = y1 - y0 + 1;
  if (!TakeBlock(PictureBuffer, x0, y0, width, height, ClipboardPixels)) return;
  ClipboardWidth = static_cast<uint16_t>(width);
  ClipboardHeight = static_cast<uint8_t>(height);
}

void CutSelection() {
  int x0, y0, x1, y1;
  if (!SelectionInPicture(x0, y0, x1, y1) || !SaveUndoSnapshot(SnapshotFor::Edit)) return;
  CopySelection();
  FillBox(PictureBuffer, x0, y0, x1, y1, RightColour);
  DrawAllWindows(ScreenBuffer);
}

void PasteBrush() {
  if (ClipboardWidth == 0 || ClipboardHeight == 0) return;
  std::memcpy(BrushPixels, ClipboardPixels, static_cast<size_t>(ClipboardWidth * ClipboardHeight));
  BrushWidth = ClipboardWidth;
  BrushHeight = ClipboardHeight;
  BrushHeld = 1;
  EndDrag();
  if (CurrentTool != SelecterToolId) {
    CurrentTool = SelecterToolId;
    ToolName = ToolNames[SelecterToolId];
    LoadCursorSprites(CurrentTool);
  }
}

// F, D and S with a brush held: the brush turns, the picture stays.
bool TurnBrush(char command) {
  if (BrushHeld == 0) return false;
  switch (command) {
    case 'F': FlipBlock(BrushPixels, BrushWidth, BrushHeight); return true;
    case 'D': MirrorBlock(BrushPixels, BrushWidth, BrushHeight); return true;
    case 'S': TurnBlock(BrushPixels, BrushWidth, BrushHeight, turnScratch); return true;
    default: return false;
  }
}

}  // namespace

std::string SelectionText() {
  if (!Selection.active) return "";
  return std::to_string(Selection.x0) + " " + std::to_string(Selection.y0) + " " + std::to_string(Selection.x1) +
         " " + std::to_string(Selection.y1);
}

std::string ClipboardText() {
  if (ClipboardWidth == 0 || ClipboardHeight == 0) return "";
  return std::to_string(ClipboardWidth) + "x" + std::to_string(ClipboardHeight);
}

void DropSelection() {
  Selection = PictureSelection{};
  Drag = SelectionDrag{};
}

void ResetSelecter() {
  DropSelection();
  ClipboardWidth = 0;
  ClipboardHeight = 0;
  BrushHeld = 0;
  BrushWidth = 0;
  BrushHeight = 0;
  coveredCount = 0;
  coveredUsed = 0;
  inputClick = 1;
  previousInputClick = 1;
}

void ShowSelecter() {
  // Whatever was kept and not put back belongs to a screen long gone.
  coveredCount = 0;
  coveredUsed = 0;
  if (!PlannedTools()) return;
  if (CurrentTool != SelecterToolId) {
    BrushHeld = 0;
    EndDrag();
  }
  if (Selection.active && (PicWidth != selectedWidth || PicHeight != selectedHeight)) DropSelection();
  if (MenuNumber != 0) return;
  if (Selection.active)
    for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) ShowOutline(i);
  if (BrushHeld == 1) {
    const int i = WindowUnderPointer();
    if (i != 0) ShowBrush(i);
  }
}

void HideSelecter() {
  while (coveredCount > 0) {
    const PlaneArea& area = covered[--coveredCount];
    const int width = area.x1 - area.x0 + 1;
    const int height = area.y1 - area.y0 + 1;
    coveredUsed -= width * height;
    uint8_t* roles = RolesOf(ScreenBuffer);
    for (int j = 0; j < height; ++j) {
      const int at = (area.y0 + j) * ScreenWidth + area.x0;
      std::memcpy(ScreenBuffer + at, coveredPixels + coveredUsed + j * width, static_cast<size_t>(width));
      std::memcpy(roles + at, coveredRoles + coveredUsed + j * width, static_cast<size_t>(width));
    }
  }
  coveredUsed = 0;
}

void SelecterInput() {
  previousInputClick = inputClick;
  inputClick = ClickState;
  if (!SelecterCurrent()) return;
  // The secondary button, wherever it goes down, drops the brush or cancels
  // the drag, before both buttons together can step to the next tool.
  if (inputClick == 3 && previousInputClick != 3) {
    BrushHeld = 0;
    if (Drag.window != 0) DropSelection();
  }
  if (KeyChar != KeyEsc) return;
  if (BrushHeld == 1) {
    BrushHeld = 0;
  } else if (Selection.active) {
    DropSelection();
  } else {
    return;
  }
  KeyChar = KeyNone;
}

void SelecterTool() {
  if (!SelecterCurrent()) return;
  // A step before this one may have used the click up.
  const bool press = ClickState > Click::Up && inputClick == ClickState && previousInputClick != inputClick;
  if (BrushHeld == 1) {
    if (press && ClickState == Click::Left) {
      const int i = WindowUnderPointer();
      if (i != 0) StampBrush(i);
    }
    return;
  }
  if (Drag.window != 0) {
    ContinueDrag();
    return;
  }
  if (press && ClickState == Click::Left) {
    const int i = WindowUnderPointer();
    if (i != 0) StartSelection(i);
  }
}

void SelecterKeys() {
  if (!PlannedTools()) return;
  const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(KeyChar)));
  switch (command) {
    case 'C': CopySelection(); break;
    case 'X': CutSelection(); break;
    case 'V': PasteBrush(); break;
    default: return;
  }
  KeyChar = KeyNone;
}

bool SelecterTurns(char command) {
  if (!PlannedTools()) return false;
  if (CurrentTool == SelecterToolId && TurnBrush(command)) return true;
  if (command == 'S') DropSelection();
  return false;
}
