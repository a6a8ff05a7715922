// The FX/Fill tool.
#include "shell/filler.h"

#include <cstring>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/dither.h"
#include "picture/fill.h"
#include "picture/shapes.h"
#include "shell/selecter.h"
#include "shell/tools.h"
#include "shell/undo.h"

namespace {

const char* const ToolNamesOfKinds[FillKindCount] = {"FX/FILL: FILL", "FX/FILL: FILL 8", "FX/FILL: FILL ALL",
                                                      "FX/FILL: GRADIENT", "FX/FILL: RADIAL"};

// Idle; a ramp being dragged; or a drag cancelled while its buttons are
// still down, which starts nothing until they are all up.
enum class DragState : uint8_t { Idle, Dragging, Cancelled };

// The ramp's drag: in which window, with which button (ClickState 2 or 3),
// from the picture pixel of the press to the one under the pointer now.
struct RampDrag {
  DragState state;
  int window;
  uint8_t button;
  int32_t fromX, fromY, toX, toY;
};
RampDrag drag;

// The area a fill takes, and the picture as the fill leaves it, made before
// it is put into the picture so that a fill that changes nothing keeps no
// undo step.
uint8_t areaMask[PlaneSize];
uint8_t filled[PlaneSize];

int KindIndex() {
  const int k = static_cast<int>(CurrentFill);
  return k >= 0 && k < FillKindCount ? k : 0;
}

bool Ramps() { return CurrentFill == FillKind::Gradient || CurrentFill == FillKind::Radial; }

uint8_t ButtonColour(uint8_t button) { return button == Click::Left ? LeftColour : RightColour; }
uint8_t OtherColour(uint8_t button) { return button == Click::Left ? RightColour : LeftColour; }

bool InPicture(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < PicWidth && y < PicHeight && x < ScreenWidth && y < ScreenHeight;
}

// The filled copy into the picture, as one undo step, when it differs.
void PutFilled(int window) {
  if (std::memcmp(filled, PictureBuffer, PlaneSize) == 0) return;
  SaveUndoSnapshot(SnapshotFor::Stroke);
  std::memcpy(PictureBuffer, filled, PlaneSize);
  RedrawWindows(window, ScreenBuffer);
}

// FILL, FILL 8 or FILL ALL from picture pixel (x, y).
void FillAt(int window, int32_t x, int32_t y, uint8_t colour) {
  std::memcpy(filled, PictureBuffer, PlaneSize);
  AreaBounds bounds{};
  bool found = false;
  if (CurrentFill == FillKind::FillAll) {
    const uint8_t pressed = filled[y * ScreenWidth + x];
    if (Selection.active)
      found = FindColour(filled, Selection.x0, Selection.y0, Selection.x1, Selection.y1, pressed, areaMask, bounds);
    else
      found = FindColour(filled, 0, 0, PicWidth - 1, PicHeight - 1, pressed, areaMask, bounds);
  } else {
    found = FindArea(filled, PicWidth, PicHeight, x, y, CurrentFill == FillKind::Fill8, areaMask, bounds);
  }
  if (!found) return;
  PaintArea(filled, areaMask, bounds, colour, Dither);
  PutFilled(window);
}

// The ramp of the drag into FILL's area of its press.
void RampDragged() {
  std::memcpy(filled, PictureBuffer, PlaneSize);
  AreaBounds bounds{};
  if (!FindArea(filled, PicWidth, PicHeight, drag.fromX, drag.fromY, false, areaMask, bounds)) return;
  RampArea(filled, areaMask, bounds, CurrentFill == FillKind::Radial ? RampShape::Radial : RampShape::Linear,
           drag.fromX, drag.fromY, drag.toX, drag.toY, ButtonColour(drag.button), OtherColour(drag.button));
  PutFilled(drag.window);
}

// The window's view on the screen: the picture's pixels as the view shows
// them, zoomed and scrolled, within the part of the screen the view covers;
// solid, whatever the marks' pattern.
ShapeTarget ViewTarget(int i) {
  const PicWindow& w = PicWindows[i];
  const int zoom = w.Zoom;
  ShapeTarget view{ScreenBuffer, PicWidth, PicHeight, w.Left + ViewLeft - w.ScrollX * zoom,
                   w.Top + ViewTop - w.ScrollY * zoom, zoom, w.Left + ViewLeft, w.Top + ViewTop, ViewEndX,
                   PanelY - ViewEndAbovePanel};
  view.dither = 0;
  return view;
}

// The window as the picture has it, with the drag's line over its view.
void ShowDrag() {
  DrawPicWindow(drag.window, ScreenBuffer);
  ShapeLine(ViewTarget(drag.window), drag.fromX, drag.fromY, drag.toX, drag.toY, SquareBrush(1),
            ButtonColour(drag.button));
}

void Begin() {
  if (PointerOnToolBoxes()) {
    NextFillKind();
    ToolName = FillToolName();
    return;
  }
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) {
    if (!InPaintArea(i) || PicWindows[i].Zoom == 0) continue;
    int32_t px = 0, py = 0;
    ScreenToPicture(i, ViewLeft, ViewTop, px, py);
    if (!InPicture(px, py)) return;
    if (!Ramps()) {
      FillAt(i, px, py, ButtonColour(ClickState));
      return;
    }
    drag = RampDrag{DragState::Dragging, i, ClickState, px, py, px, py};
    ShowDrag();
    return;
  }
}

void Follow() {
  const bool bothButtons = MouseLeftDown() && MouseRightDown();
  if (CurrentTool != Tool::Fill || !Ramps() || KeyChar == KeyEsc || bothButtons ||
      (ClickState > Click::Up && ClickState != drag.button)) {
    // Esc has done its work here: it asks no exit question.
    if (KeyChar == KeyEsc) KeyChar = KeyNone;
    DrawPicWindow(drag.window, ScreenBuffer);
    drag.state = InputClickState == Click::Up ? DragState::Idle : DragState::Cancelled;
    return;
  }
  ScreenToPicture(drag.window, ViewLeft, ViewTop, drag.toX, drag.toY);
  if (ClickState > Click::Up) {
    ShowDrag();
    return;
  }
  drag.state = DragState::Idle;
  DrawPicWindow(drag.window, ScreenBuffer);
  RampDragged();
}

}  // namespace

const char* FillToolName() { return ToolNamesOfKinds[KindIndex()]; }

void NextFillKind() { CurrentFill = static_cast<FillKind>((KindIndex() + 1) % FillKindCount); }

void FillKindKey() {
  if (FillKinds() && CurrentTool == Tool::Fill) NextFillKind();
}

void ResetFiller() {
  CurrentFill = FillKind::Fill;
  drag = RampDrag{};
}

void FillStep() {
  if (!PlannedTools()) return;
  switch (drag.state) {
    case DragState::Idle:
      if (CurrentTool == Tool::Fill && FreshPress()) Begin();
      return;
    case DragState::Dragging:
      Follow();
      return;
    case DragState::Cancelled:
      if (InputClickState == Click::Up) drag.state = DragState::Idle;
      return;
  }
}

bool FillHoldsButtons() { return drag.state != DragState::Idle; }
