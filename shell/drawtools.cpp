// The drawing tools: the marker's square brush, the two rollers' strokes,
// the text stamp, and colour picking from the palette strip and the screen.
#include <cstring>

#include "desktop/controlpanel.h"
#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mode.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/marks.h"
#include "picture/shapes.h"
#include "platform/platform.h"
#include "shell/state.h"
#include "shell/tools.h"
#include "ui/prompt.h"

uint8_t InputClickState = Click::Up;
uint8_t PrevInputClickState = Click::Up;

namespace {

// The reference points of the rollers and the text tool, from the window's
// top-left corner, that ScreenToPicture maps to a picture pixel: each where
// its cursor points. The marker's is the view's corner, ViewLeft and ViewTop.
constexpr double ColumnRollerX = 3;
constexpr double ColumnRollerY = 5.5;
constexpr double RowRollerX = -6;
constexpr double RowRollerY = 15.25;
constexpr double TextToolX = 0;
constexpr double TextToolY = 12.25;

// The stroke of the marker or a roller: where the last pass painted, so that
// this one can paint along the line from there while the button stays down,
// or on to where the button went up.
struct Stroke {
  bool active;
  int window;
  ToolId tool;
  uint8_t click;
  int32_t x, y;
};
Stroke stroke;

// The text tool's stamp on a copy of the picture, of which only the
// picture's own rectangle is taken back.
uint8_t textScratch[PlaneSize];

// In the classic program picture pixels go to byte Y * 320 + X of the
// PictureBuffer with no test against the picture's size or the row's
// length: a mark past the right edge lands at the start of the next row.
// Only bytes outside the plane itself are left out.
void PaintRun(int32_t x, int32_t y, int32_t length, uint8_t colour) {
  int32_t from = y * ScreenWidth + x;
  int32_t to = from + length;
  if (from < 0) from = 0;
  if (to > PlaneSize) to = PlaneSize;
  if (to > from) std::memset(PictureBuffer + from, colour, static_cast<size_t>(to - from));
}

// The marker paints its kind's marks, not the square.
bool MarkerOfKind(MarkerKind kind) {
  return MarkerKinds() && CurrentTool == Tool::Marker && CurrentMarker == kind;
}

// The round marker's disc in the box of the square brush at (x, y), row by
// row, kept to the picture.
void PaintDisc(int32_t x, int32_t y, const Brush& brush, uint8_t colour) {
  const ShapeTarget picture = PictureTarget(PictureBuffer);
  for (int row = 0; row < brush.height; ++row) {
    int from = 0, to = 0;
    DiscRow(brush.width, row, from, to);
    const int top = static_cast<int>(y) - brush.up + row;
    PaintPixels(picture, static_cast<int>(x) - brush.left + from, top, static_cast<int>(x) - brush.left + to, top,
                colour);
  }
}

// The spray's passes since the start of the run: the seed of each pass's
// dots.
uint32_t sprayPasses = 0;

// One pass of the spray at (x, y): its dots in the disc of the brush's size,
// each kept to the picture.
void Spray(int32_t x, int32_t y, int size, uint8_t colour) {
  const ShapeTarget picture = PictureTarget(PictureBuffer);
  const int h = size / 2;
  SprayWalk walk = StartSpray(sprayPasses++);
  for (int dot = SprayDots(size); dot > 0; --dot) {
    int col = 0, row = 0;
    NextSprayDot(walk, size, col, row);
    const int px = static_cast<int>(x) - h + col, py = static_cast<int>(y) - h + row;
    PaintPixels(picture, px, py, px, py, colour);
  }
}

// One mark of a brush at picture pixel (x, y): kept to the picture, or, in
// the classic program, row by row through PaintRun.
void PaintMark(int32_t x, int32_t y, const Brush& brush, uint8_t colour) {
  if (MarksClipped()) {
    if (MarkerOfKind(MarkerKind::Round))
      PaintDisc(x, y, brush, colour);
    else
      Stamp(PictureTarget(PictureBuffer), x, y, brush, colour);
    return;
  }
  for (int32_t r = 0; r < brush.height; ++r) PaintRun(x - brush.left, y - brush.up + r, brush.width, colour);
}

// The marks along the line from the stroke's last point, which is painted
// already, to (px, py).
void PaintOn(int32_t px, int32_t py, const Brush& brush, uint8_t colour) {
  LineWalk walk;
  StartLine(walk, stroke.x, stroke.y, px, py);
  while (NextPoint(walk)) PaintMark(walk.x, walk.y, brush, colour);
}

// The marks of this pass: along the line from the last pass's point when the
// stroke goes on (strokes are smoothed, and the same tool, window and button
// have been held since then), else at the point alone.
void PaintStroke(int i, int32_t px, int32_t py, const Brush& brush, uint8_t colour) {
  const bool goesOn = SmoothStrokes() && stroke.active && stroke.window == i && stroke.tool == CurrentTool &&
                      stroke.click == ClickState && PrevClickState == ClickState;
  // A pointer that has not moved paints its point again, as every pass of
  // a held button does.
  if (goesOn && (px != stroke.x || py != stroke.y))
    PaintOn(px, py, brush, colour);
  else
    PaintMark(px, py, brush, colour);
  stroke = Stroke{true, i, CurrentTool, ClickState, px, py};
}

// The reference point and the brush of a stroke's tool (the marker, the
// rollers); false for the other tools.
bool StrokeTool(ToolId tool, double& ox, double& oy, Brush& brush) {
  const int size = BrushSize;
  switch (tool) {
    case Tool::Marker: ox = ViewLeft; oy = ViewTop; brush = SquareBrush(size); return true;
    case Tool::HorizontalRoller: ox = ColumnRollerX; oy = ColumnRollerY; brush = ColumnBrush(size); return true;
    case Tool::VerticalRoller: ox = RowRollerX; oy = RowRollerY; brush = RowBrush(size); return true;
    default: return false;
  }
}

void StampText(int32_t x, int32_t y, uint8_t colour) {
  const uint16_t tx = static_cast<uint16_t>(x);
  const uint16_t ty = static_cast<uint16_t>(y);
  if (!MarksClipped()) {
    DrawText(tx, ty, PromptText, colour, PictureBuffer);
    return;
  }
  std::memcpy(textScratch, PictureBuffer, PlaneSize);
  DrawText(tx, ty, PromptText, colour, textScratch);
  const int width = PicWidth < ScreenWidth ? PicWidth : ScreenWidth;
  const int height = PicHeight < ScreenHeight ? PicHeight : ScreenHeight;
  for (int row = 0; row < height && width > 0; ++row)
    std::memcpy(PictureBuffer + row * ScreenWidth, textScratch + row * ScreenWidth, static_cast<size_t>(width));
}

}  // namespace

void NoteInputClick() {
  PrevInputClickState = InputClickState;
  InputClickState = ClickState;
}

bool FreshPress() { return InputClickState > Click::Up && PrevInputClickState == Click::Up && ClickState == InputClickState; }

void ResetPointerTools() {
  InputClickState = Click::Up;
  PrevInputClickState = Click::Up;
  stroke = Stroke{};
  Dither = 0;
  CurrentMarker = MarkerKind::Square;
  sprayPasses = 0;
}

const char* MarkerToolName() {
  static const char* const names[MarkerKindCount] = {"MARKER: SQUARE", "MARKER: ROUND", "MARKER: SPRAY"};
  const int k = static_cast<int>(CurrentMarker);
  return names[k >= 0 && k < MarkerKindCount ? k : 0];
}

void NextMarkerKind() {
  CurrentMarker = static_cast<MarkerKind>((static_cast<int>(CurrentMarker) + 1) % MarkerKindCount);
}

void MarkerKindKey() {
  if (MarkerKinds() && CurrentTool == Tool::Marker) NextMarkerKind();
}

void MarkerKindClick() {
  if (!MarkerKinds() || CurrentTool != Tool::Marker || !FreshPress() || !PointerOnToolBoxes()) return;
  NextMarkerKind();
  ToolName = MarkerToolName();
}

// Of view i and no view above it: the topmost view under a point takes it.
bool InPaintAreaAt(int i, int x, int y) { return InPaintAreaOf(PicWindows[i], x, y) && WindowAt(x, y) == i; }

bool InPaintArea(int i) { return InPaintAreaAt(i, static_cast<int16_t>(MouseX), MouseY); }

void ScreenToPicture(int i, double ox, double oy, int32_t& px, int32_t& py) {
  ViewToPicture(PicWindows[i], static_cast<int16_t>(MouseX), MouseY, ox, oy, px, py);
}

void FinishStroke() {
  if (!StrokesReachRelease()) return;
  uint16_t x = 0;
  uint8_t y = 0;
  const uint16_t released = MouseReleases(x, y);
  // The stroke that the last pass painted, with the button that went up.
  const uint16_t button = stroke.click == Click::Left    ? MouseLeftButton
                          : stroke.click == Click::Right ? MouseRightButton
                                                         : 0;
  if (!stroke.active || (released & button) == 0 || PrevClickState != stroke.click || stroke.tool != CurrentTool)
    return;
  // Whatever comes now starts afresh: a button pressed again since is a
  // new stroke.
  stroke.active = false;
  const int i = stroke.window;
  double ox = 0, oy = 0;
  Brush brush{};
  if (i < 1 || i > WindowCount || i > MaxWindows || PicWindows[i].Zoom == 0 ||
      !InPaintAreaOf(PicWindows[i], static_cast<int16_t>(x), y) || !StrokeTool(stroke.tool, ox, oy, brush))
    return;
  int32_t px = 0, py = 0;
  ViewToPicture(PicWindows[i], static_cast<int16_t>(x), y, ox, oy, px, py);
  if (px == stroke.x && py == stroke.y) return;
  PaintOn(px, py, brush, stroke.click == Click::Left ? LeftColour : RightColour);
  RedrawWindows(i, ScreenBuffer);
}

void PaintTools(int i) {
  if (CurrentTool < Tool::Marker || CurrentTool > Tool::Text) return;
  if (ClickState != Click::Left && ClickState != Click::Right) return;
  const PicWindow& w = PicWindows[i];
  if (!InPaintArea(i) || w.Zoom == 0) {
    // Off the view the stroke breaks: back on it, it starts afresh.
    if (stroke.window == i) stroke.active = false;
    return;
  }
  const uint8_t colour = ClickState == Click::Left ? LeftColour : RightColour;
  const int32_t size = BrushSize;
  const int32_t h = size / 2;
  int32_t px = 0, py = 0;
  double ox = 0, oy = 0;
  Brush brush{};
  switch (CurrentTool) {
    case Tool::Marker:
    case Tool::HorizontalRoller:
    case Tool::VerticalRoller:
      StrokeTool(CurrentTool, ox, oy, brush);
      ScreenToPicture(i, ox, oy, px, py);
      if (MarkerOfKind(MarkerKind::Spray) && MarksClipped()) {
        // A burst a pass where the pointer is: nothing joins the passes.
        Spray(px, py, size, colour);
        stroke.active = false;
        break;
      }
      PaintStroke(i, px, py, brush, colour);
      break;
    case 6: {
      // The click is used up either way: a secondary click stamps nothing.
      const bool primary = ClickState == Click::Left;
      ClickState = Click::Up;
      if (!primary) return;
      InputBox("Enter Text", LeftColour);
      ScreenToPicture(i, TextToolX, TextToolY, px, py);
      StampText(px - h, py, LeftColour);
      break;
    }
    default:
      return;
  }
  RedrawWindows(i, ScreenBuffer);
}

bool OnPaletteStrip(int x, int y) {
  return PanelX + PaletteLeft - 1 < x && x <= PanelX + PaletteRight && PanelY + PaletteHitTop - 1 < y &&
         y <= PanelY + PaletteBottom;
}

void PaletteStrip() {
  const int x = MouseX;
  const int y = MouseY;
  if (!OnPaletteStrip(x, y)) return;
  const int32_t offset = y * ScreenWidth + x;
  if (offset < PlaneSize) {
    if (ClickState == Click::Left) LeftColour = ScreenBuffer[offset];
    if (ClickState == Click::Right) RightColour = ScreenBuffer[offset];
  }
  DrawColourSwatches(ScreenBuffer);
}

void Dropper() {
  // The pixel just below the pointer; on the bottom row there is none, and
  // no colour is taken.
  const int32_t offset = (MouseY + 1) * ScreenWidth + MouseX;
  const bool below = MouseY + 1 < ScreenHeight && offset < PlaneSize;
  if (CurrentTool == Tool::Dropper && below) {
    if (ClickState == Click::Left) {
      LeftColour = ScreenBuffer[offset];
      DrawColourSwatches(ScreenBuffer);
    }
    if (ClickState == Click::Right) {
      RightColour = ScreenBuffer[offset];
      DrawColourSwatches(ScreenBuffer);
    }
    if (LastTool == CurrentTool && LastClickState == Click::Left && ClickState == Click::Up) LeftColour = ScreenBuffer[offset];
  }
  LastClickState = ClickState;
  LastTool = CurrentTool;
}
