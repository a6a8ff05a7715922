// What the main loop does with the pointer: the window tools (zoom, the
// window drag, the screen buttons) and the drawing tools (marker, rollers,
// text, dropper and the palette strip). Each is one step of a pass and reads
// the pass's MouseX, MouseY, ClickState and CurrentTool.
#pragma once

#include <cstdint>

#include "desktop/picwindow.h"

// The window being dragged: the grip point's offset from its top-left corner.
extern int16_t DragOffsetX;
extern uint8_t DragOffsetY;

// Zoom in (primary) or out (secondary) on window i and re-centre its view.
void ZoomTool(int i);
// Scroll the view of the window on top by `across` and `down` steps of 8
// picture pixels (negative: left, up), kept where the view is filled by the
// picture; the window is redrawn when the scroll changed. Nothing while a
// menu is open.
void ScrollView(int across, int down);
// A picture just opened (loaded, new, resized, the start picture): each
// window at the zoom that shows it (OpeningZoom) and at its top-left
// corner, where the planned program opens pictures so; else nothing.
void OpenPictureView();
// Begin dragging window i when the pointer tool grips its title band.
void StartDrag(int i);
// Move the dragged window to the pointer, kept between column 0 and 319 and
// between row 26 and the row above the control panel.
void DragMove();
// W: one more view of the picture (AddView), drawn on top; nothing when
// five are open or a menu is.
void OpenView();
// #: the grid shown at the step of the settings, or hidden; the views are
// drawn again. FollowGridStep takes a new step of the settings while it shows.
void ToggleGrid();
void FollowGridStep();
// The push-button state machine of every screen button; the close cross of
// a view closes it while another is open.
void ScreenButtons();

// The click that this pass's buttons and keys gave, before any step consumed
// it (1 none, 2 primary, 3 secondary), and the previous pass's.
extern uint8_t InputClickState;
extern uint8_t PrevInputClickState;
// Called once a pass, right after the click state is derived from the input.
void NoteInputClick();
// A button went down (or Enter or Space came) in this pass while none was
// down before, and the click has reached this step unconsumed: a button
// still held after its click went to a menu is no fresh press, nor is one
// left down when the other is let go.
bool FreshPress();

// The state of the tools at the start of the program, the marks' pattern
// and the marker's kind too.
void ResetPointerTools();

// The marker's name with its kind, as the tool-name box shows it:
// "MARKER: SQUARE", "MARKER: ROUND" or "MARKER: SPRAY".
const char* MarkerToolName();
// The marker's next kind, after SPRAY the square again.
void NextMarkerKind();
// The key "3" while the marker is already the tool steps to the next kind.
// Called before the number keys choose the tool.
void MarkerKindKey();
// A fresh press on the tool box or the tool-name box, with the marker,
// steps to the next kind.
void MarkerKindClick();

// The view's offsets (ViewLeft, ViewTop, ...) and the pointer's place in a
// zoomed pixel are the picture window's: desktop/picwindow.h.

// The pointer is over window i's view, where a click paints; screen pixel
// (x, y) is.
bool InPaintArea(int i);
bool InPaintAreaAt(int i, int x, int y);
// The picture pixel under the pointer in window i, for a tool whose
// reference point is (ox, oy) from the window's top-left corner.
void ScreenToPicture(int i, double ox, double oy, int32_t& px, int32_t& py);
// The painting tools in window i: marker, both rollers and the text tool.
// In the planned program the marker paints its kind's mark: the square, the
// disc of the brush's size (joined from pass to pass as the square is), or
// a spray of dots in that disc at the pointer, a burst a pass; the marks of
// the marker and the rollers leave the picture's pixels where the marks'
// pattern is off.
void PaintTools(int i);
// The smooth stroke that the last pass painted, its button gone up since:
// painted on to the place where the button went up (when that is on the
// stroke's view), so that a stroke let go at once ends there. Read once a
// pass, before the pass's keys act.
void FinishStroke();
// Take a colour from the control panel's palette strip; screen pixel (x, y)
// is where a click on the strip takes one.
void PaletteStrip();
bool OnPaletteStrip(int x, int y);
// Take a colour from the screen, just below the pointer.
void Dropper();
