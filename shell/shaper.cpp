// The Shaper tool: a shape dragged out on a window's view, shown on the
// screen while the button is held and put into the picture on release.
#include "shell/shaper.h"

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/grid.h"
#include "picture/shapes.h"
#include "shell/tools.h"
#include "shell/undo.h"

ShapeKind CurrentShape = ShapeKind::Line;

namespace {

const char* const KindNames[ShapeKindCount] = {"LINE", "BOX", "FILLED BOX", "OVAL", "FILLED OVAL"};
const char* const ToolNamesOfKinds[ShapeKindCount] = {"SHAPER: LINE", "SHAPER: BOX", "SHAPER: FILLED BOX",
                                                       "SHAPER: OVAL", "SHAPER: FILLED OVAL"};

// Idle; a shape being dragged; or a drag cancelled while its buttons are
// still down, which starts nothing until they are all up.
enum class DragState : uint8_t { Idle, Dragging, Cancelled };

// The drag: in which window, with which button (ClickState 2 or 3), from the
// picture pixel of the press to the one under the pointer now.
struct ShapeDrag {
  DragState state;
  int window;
  uint8_t button;
  int32_t fromX, fromY, toX, toY;
};
ShapeDrag drag;

int KindIndex() {
  const int k = static_cast<int>(CurrentShape);
  return k >= 0 && k < ShapeKindCount ? k : 0;
}

// The window's view on the screen: the picture's pixels as the view shows
// them, zoomed and scrolled, within the part of the screen the view covers.
ShapeTarget ViewTarget(int i) {
  const PicWindow& w = PicWindows[i];
  const int zoom = w.Zoom;
  return ShapeTarget{ScreenBuffer, PicWidth, PicHeight, w.Left + ViewLeft - w.ScrollX * zoom,
                     w.Top + ViewTop - w.ScrollY * zoom, zoom, w.Left + ViewLeft, w.Top + ViewTop, ViewEndX,
                     PanelY - ViewEndAbovePanel};
}

void DrawDragged(const ShapeTarget& target) {
  const Brush brush = SquareBrush(BrushSize);
  const uint8_t colour = drag.button == 2 ? LeftColour : RightColour;
  const int x0 = drag.fromX, y0 = drag.fromY, x1 = drag.toX, y1 = drag.toY;
  switch (CurrentShape) {
    case ShapeKind::Line: ShapeLine(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::Box: ShapeBox(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::FilledBox: ShapeFilledBox(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::Oval: ShapeOval(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::FilledOval: ShapeFilledOval(target, x0, y0, x1, y1, brush, colour); break;
  }
}

// The window as the picture has it, with the shape over its view.
void ShowShape() {
  RedrawWindows(drag.window, ScreenBuffer);
  DrawDragged(ViewTarget(drag.window));
}

// The tool box and the tool-name box beside it, as drawn.
bool OnToolBoxes() {
  const int right = PanelX + ToolNameBoxRight + static_cast<int>(ShownToolName.size()) * FontWidth;
  return MouseX >= PanelX && MouseX <= right && MouseY >= PanelY + PanelBoxTop;
}

void Begin() {
  if (OnToolBoxes()) {
    NextShapeKind();
    ToolName = ShaperToolName();
    return;
  }
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) {
    if (!InPaintArea(i) || PicWindows[i].Zoom == 0) continue;
    int32_t px = 0, py = 0;
    ScreenToPicture(i, ViewLeft, ViewTop, px, py);
    const PicturePoint from = SnapToGrid({px, py}, GridShown);
    drag = ShapeDrag{DragState::Dragging, i, ClickState, from.x, from.y, from.x, from.y};
    ShowShape();
    return;
  }
}

void Follow() {
  const bool bothButtons = MouseLeftDown() && MouseRightDown();
  if (CurrentTool != Tool::Shaper || KeyChar == KeyEsc || bothButtons || (ClickState > Click::Up && ClickState != drag.button)) {
    // Esc has done its work here: it asks no exit question.
    if (KeyChar == KeyEsc) KeyChar = KeyNone;
    RedrawWindows(drag.window, ScreenBuffer);
    drag.state = InputClickState == Click::Up ? DragState::Idle : DragState::Cancelled;
    return;
  }
  ScreenToPicture(drag.window, ViewLeft, ViewTop, drag.toX, drag.toY);
  const PicturePoint to = SnapToGrid({drag.toX, drag.toY}, GridShown);
  drag.toX = to.x;
  drag.toY = to.y;
  if (ClickState > Click::Up) {
    ShowShape();
    return;
  }
  SaveUndoSnapshot(SnapshotFor::Stroke);
  DrawDragged(PictureTarget(PictureBuffer));
  RedrawWindows(drag.window, ScreenBuffer);
  drag.state = DragState::Idle;
}

}  // namespace

const char* ShapeKindName() { return KindNames[KindIndex()]; }

const char* ShaperToolName() { return ToolNamesOfKinds[KindIndex()]; }

void NextShapeKind() { CurrentShape = static_cast<ShapeKind>((KindIndex() + 1) % ShapeKindCount); }

void ResetShaper() {
  CurrentShape = ShapeKind::Line;
  drag = ShapeDrag{};
}

void ShaperKey() {
  if (PlannedTools() && KeyChar == '8' && CurrentTool == Tool::Shaper) NextShapeKind();
}

void ShaperStep() {
  if (!PlannedTools()) return;
  switch (drag.state) {
    case DragState::Idle:
      if (CurrentTool == Tool::Shaper && FreshPress()) Begin();
      return;
    case DragState::Dragging:
      Follow();
      return;
    case DragState::Cancelled:
      if (InputClickState == Click::Up) drag.state = DragState::Idle;
      return;
  }
}

bool ShaperHoldsButtons() { return drag.state != DragState::Idle; }
