// The Shaper tool: a shape dragged out on a window's view, or put together
// corner by corner (a polygon) or by a drag and then a bend (a curve), shown
// on the screen while it is under way and put into the picture when it is
// done.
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

const char* const KindNames[ShapeKindCount] = {"LINE",        "BOX",     "FILLED BOX",     "OVAL",
                                               "FILLED OVAL", "POLYGON", "FILLED POLYGON", "CURVE"};
const char* const ToolNamesOfKinds[ShapeKindCount] = {
    "SHAPER: LINE",        "SHAPER: BOX",     "SHAPER: FILLED BOX",     "SHAPER: OVAL",
    "SHAPER: FILLED OVAL", "SHAPER: POLYGON", "SHAPER: FILLED POLYGON", "SHAPER: CURVE"};

// Idle; a shape being dragged (a kind of two corners, or the curve's
// line); a polygon's corners being placed; a curve's bend being placed; or
// a shape put or cancelled while its buttons are still down, which starts
// nothing until they are all up.
enum class DragState : uint8_t { Idle, Dragging, Cornering, Bending, Cancelled };

// The shape under way: of which kind, in which window, with which button
// (ClickState 2 or 3), from the picture pixel of the press to the one under
// the pointer now; a curve's other end once its line is let go (the pointer
// then places its bend); a polygon's number of corners.
struct ShapeDrag {
  DragState state;
  ShapeKind kind;
  int window;
  uint8_t button;
  int32_t fromX, fromY, toX, toY;
  int32_t endX, endY;
  int corners;
};
ShapeDrag drag;
// The polygon's corners so far, drag.corners of them.
ShapePoint corners[PolygonMaxCorners];

int KindIndex() {
  const int k = static_cast<int>(CurrentShape);
  return k >= 0 && k < ShapeKindCount ? k : 0;
}

bool IsPolygon(ShapeKind kind) { return kind == ShapeKind::Polygon || kind == ShapeKind::FilledPolygon; }

// The picture pixel under the pointer in window i: every point of a shape
// is taken from the pointer here. While the grid shows, the grid point
// nearest to it.
void PointerPoint(int i, int32_t& px, int32_t& py) {
  ScreenToPicture(i, ViewLeft, ViewTop, px, py);
  const PicturePoint p = SnapToGrid({px, py}, GridShown);
  px = p.x;
  py = p.y;
}

// Window i still shows the picture.
bool WindowShows(int i) {
  return i >= 1 && i <= WindowCount && i <= MaxWindows && PicWindows[i].Kind == 2 && PicWindows[i].Zoom != 0;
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

uint8_t ShapeColour() { return drag.button == Click::Left ? LeftColour : RightColour; }

// The shape as it stands, on the screen while it is under way: a dragged
// kind between its corners (the curve's line straight), the polygon's
// corners so far joined, with the band from the last one to the pointer,
// or the curve bent towards the pointer.
void DrawUnderWay(const ShapeTarget& target) {
  const Brush brush = SquareBrush(BrushSize);
  const uint8_t colour = ShapeColour();
  const int x0 = drag.fromX, y0 = drag.fromY, x1 = drag.toX, y1 = drag.toY;
  if (drag.state == DragState::Cornering) {
    ShapePolyline(target, corners, drag.corners, brush, colour);
    const ShapePoint& last = corners[drag.corners - 1];
    ShapeLine(target, last.x, last.y, x1, y1, brush, colour);
    return;
  }
  if (drag.state == DragState::Bending) {
    ShapeCurve(target, x0, y0, x1, y1, drag.endX, drag.endY, brush, colour);
    return;
  }
  switch (drag.kind) {
    case ShapeKind::Line:
    case ShapeKind::Curve: ShapeLine(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::Box: ShapeBox(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::FilledBox: ShapeFilledBox(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::Oval: ShapeOval(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::FilledOval: ShapeFilledOval(target, x0, y0, x1, y1, brush, colour); break;
    case ShapeKind::Polygon:
    case ShapeKind::FilledPolygon: break;
  }
}

// The finished shape: a polygon closed (and filled), the others as shown.
void DrawFinished(const ShapeTarget& target) {
  if (drag.state != DragState::Cornering) {
    DrawUnderWay(target);
    return;
  }
  const Brush brush = SquareBrush(BrushSize);
  if (drag.kind == ShapeKind::FilledPolygon)
    ShapeFilledPolygon(target, corners, drag.corners, brush, ShapeColour());
  else
    ShapePolygon(target, corners, drag.corners, brush, ShapeColour());
}

// The window as the picture has it, with the shape over its view.
void ShowShape() {
  RedrawWindows(drag.window, ScreenBuffer);
  DrawUnderWay(ViewTarget(drag.window));
}

// The shape is over: its window shows the picture again, and nothing
// starts until the buttons are all up.
void Stop() {
  if (WindowShows(drag.window)) RedrawWindows(drag.window, ScreenBuffer);
  drag.state = InputClickState == Click::Up ? DragState::Idle : DragState::Cancelled;
}

// The shape into the picture, as one undo step.
void Put() {
  SaveUndoSnapshot(SnapshotFor::Stroke);
  DrawFinished(PictureTarget(PictureBuffer));
  Stop();
}

// The tool box and the tool-name box beside it, as drawn.
bool OnToolBoxes() {
  const int right = PanelX + ToolNameBoxRight + static_cast<int>(ShownToolName.size()) * FontWidth;
  return MouseX >= PanelX && MouseX <= right && MouseY >= PanelY + PanelBoxTop;
}

void StepKindFromTheBoxes() {
  NextShapeKind();
  ToolName = ShaperToolName();
}

// A button went down in this pass, the other one perhaps held already, and
// no step before has taken the click.
bool ButtonWentDown() {
  return ClickState > Click::Up && ClickState == InputClickState && InputClickState != PrevInputClickState;
}

// The shape under way follows a step of the kind while it can be drawn as
// the new kind: a drag as any kind but the polygons (so the curve's line as
// a line), a polygon's corners as either polygon, a curve's bend as none.
bool FollowsKind() {
  if (CurrentShape == drag.kind) return true;
  bool follows = false;
  if (drag.state == DragState::Dragging) follows = !IsPolygon(CurrentShape);
  if (drag.state == DragState::Cornering) follows = IsPolygon(CurrentShape);
  if (follows) drag.kind = CurrentShape;
  return follows;
}

// The shape under way is given up: another tool, Esc (which then asks
// nothing more), its window no longer showing the picture, or a kind
// chosen that it cannot follow.
bool GivenUp() {
  if (KeyChar == KeyEsc) {
    KeyChar = KeyNone;
    return true;
  }
  return CurrentTool != Tool::Shaper || !WindowShows(drag.window) || !FollowsKind();
}

// A press on the tool boxes while a polygon or a curve's bend is under way
// steps the kind, as 8 does; the shape goes on if it can.
void StepKindUnderWay() {
  StepKindFromTheBoxes();
  if (FollowsKind())
    ShowShape();
  else
    Stop();
}

void Begin() {
  if (OnToolBoxes()) {
    StepKindFromTheBoxes();
    return;
  }
  for (int i = 1; i <= WindowCount && i <= MaxWindows; ++i) {
    if (!InPaintArea(i) || PicWindows[i].Zoom == 0) continue;
    int32_t px = 0, py = 0;
    PointerPoint(i, px, py);
    if (IsPolygon(CurrentShape)) {
      // A polygon's corners are placed with the left button.
      if (ClickState != Click::Left) return;
      corners[0] = ShapePoint{px, py};
      drag = ShapeDrag{DragState::Cornering, CurrentShape, i, Click::Left, px, py, px, py, px, py, 1};
    } else {
      drag = ShapeDrag{DragState::Dragging, CurrentShape, i, ClickState, px, py, px, py, px, py, 0};
    }
    ShowShape();
    return;
  }
}

// A drag: held, it follows the pointer; the other button cancels; let go,
// it is put, or, for a curve, its bend is placed next.
void Follow() {
  const bool bothButtons = MouseLeftDown() && MouseRightDown();
  if (GivenUp() || bothButtons || (ClickState > Click::Up && ClickState != drag.button)) {
    Stop();
    return;
  }
  PointerPoint(drag.window, drag.toX, drag.toY);
  if (ClickState > Click::Up) {
    ShowShape();
    return;
  }
  if (drag.kind == ShapeKind::Curve) {
    drag.endX = drag.toX;
    drag.endY = drag.toY;
    drag.state = DragState::Bending;
    ShowShape();
    return;
  }
  Put();
}

// The press lands on the first corner's mark as the view shows it: the
// brush's square there, and at zooms 1 and 2 one pixel round it as well,
// so that a click there is easy to hit.
bool OnFirstCorner() {
  const Brush b = SquareBrush(BrushSize);
  const int grow = PicWindows[drag.window].Zoom < 3 ? 1 : 0;
  const int left = corners[0].x - b.left - grow, top = corners[0].y - b.up - grow;
  return drag.toX >= left && drag.toX <= left + b.width - 1 + 2 * grow && drag.toY >= top &&
         drag.toY <= top + b.height - 1 + 2 * grow;
}

// The polygon is closed: put, once it has two corners or more.
void Close() {
  if (drag.corners >= 2)
    Put();
  else
    Stop();
}

// A polygon: each fresh left press places a corner, or, on the first
// corner, closes it; the right button closes it; the band follows the
// pointer from the last corner. The corner that fills the last place
// closes it too.
void PlaceCorners() {
  if (GivenUp()) {
    Stop();
    return;
  }
  PointerPoint(drag.window, drag.toX, drag.toY);
  if (ButtonWentDown()) {
    if (OnToolBoxes()) {
      StepKindUnderWay();
      return;
    }
    if (ClickState == Click::Right) {
      Close();
      return;
    }
    if (PrevInputClickState == Click::Up) {
      if (drag.corners >= 2 && OnFirstCorner()) {
        Close();
        return;
      }
      const ShapePoint& last = corners[drag.corners - 1];
      if (last.x != drag.toX || last.y != drag.toY) corners[drag.corners++] = ShapePoint{drag.toX, drag.toY};
      if (drag.corners == PolygonMaxCorners) {
        Close();
        return;
      }
    }
  }
  ShowShape();
}

// A curve's bend follows the pointer; a press of the curve's button puts
// it, the other button cancels it.
void PlaceBend() {
  if (GivenUp()) {
    Stop();
    return;
  }
  PointerPoint(drag.window, drag.toX, drag.toY);
  if (ButtonWentDown()) {
    if (OnToolBoxes()) {
      StepKindUnderWay();
    } else if (ClickState == drag.button && PrevInputClickState == Click::Up) {
      Put();
    } else {
      Stop();
    }
    return;
  }
  ShowShape();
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
    case DragState::Cornering:
      PlaceCorners();
      return;
    case DragState::Bending:
      PlaceBend();
      return;
    case DragState::Cancelled:
      if (InputClickState == Click::Up) drag.state = DragState::Idle;
      return;
  }
}

bool ShaperHoldsButtons() { return drag.state != DragState::Idle; }
