// The picture windows: framed, titled views of the picture on the desktop.
#pragma once

#include <cstdint>
#include <string>

struct PicWindow {
  int16_t Left;
  int16_t Right;  // may hold 320 or 321 after an automatic resize: read as 319
  uint8_t Top;
  uint8_t Bottom;
  int16_t ScrollX;
  int16_t ScrollY;
  int8_t Kind;  // 0 frame and title, 1 with inner frame, 2 picture window
  uint8_t HasCloseButton;
  uint8_t CloseButtonSlot;
  uint8_t FrameColour;
  uint8_t TitleBarColour;
  uint8_t ClientColour;
  uint8_t TitleColour;
  uint8_t OverlayColour;
  uint8_t Zoom;  // 1 to 8
  std::string Title;
  std::string Overlay;
};

// Windows 1 to MaxWindows (slot 0 is unused); WindowCount are open.
constexpr int MaxWindows = 5;
extern PicWindow PicWindows[MaxWindows + 1];

// A picture window's view, in screen pixels from the window's edges: its
// first column and row, where the picture's scrolled corner is drawn (the
// marker's reference point too), and the inner frame's bottom line, that
// many rows above the window's bottom edge; the paint area lies between.
constexpr int ViewLeft = 3;
constexpr int ViewTop = 14;
constexpr int InnerFrameBottom = 2;
// Where every view stops, as end bounds that are not drawn: the column
// ViewEndX, and the row ViewEndAbovePanel rows above the control panel's
// top row.
constexpr int ViewEndX = 317;
constexpr int ViewEndAbovePanel = 3;
// The point within a zoomed picture pixel that the pointer is taken to
// stand on, as a fraction of the zoom, across and down.
constexpr double PointerInPixelX = 0.62;
constexpr double PointerInPixelY = 0.355;
// True while the picture windows' titles carry the mark of a picture
// changed since its file was last read or written: a "*" after the name,
// which is cut so that the mark stands before the close button.
extern bool TitlesMarked;

// The grid over every view: 0 while it is hidden, else its step in picture
// pixels. Its lines run along the left edge of every picture column and the
// top edge of every picture row that is a multiple of the step, drawn over
// the view after the picture at zoom GridLeastZoom and more (at smaller
// zooms they would hide the picture), never into the picture. GridColour is
// the interface palette's mid grey (33 of 63), which shows over dark and
// light pixels alike.
extern uint8_t GridShown;
constexpr int GridLeastZoom = 3;
constexpr uint8_t GridColour = 140;

// Window 1 as the program starts, titled `title`.
void SetStartWindow(const std::string& title);

// Draw window `index` (1 to MaxWindows) into `target`: frame, title band with
// Title and Overlay, and by Kind the inner frame and the picture view at the
// window's zoom and scroll. A picture window (Kind 2) first sizes itself to
// the picture, storing Right and Bottom; it is cut at column 319 and at the
// row above the control panel. A window with a close button registers it in
// its ButtonTable slot and draws it up.
void DrawPicWindow(int index, uint8_t* target);
// The window's right edge as the screen shows it: Right, with the 320 or
// 321 that sizing to the picture can leave there read as column 319. The
// hit tests of the title band, the zoom area and the paint area use it, so
// that no pointer position beyond the frame reaches past the picture.
int ShownRight(const PicWindow& w);
// Every open window, 1 to WindowCount, a higher number over a lower.
void DrawAllWindows(uint8_t* target);

// Windows drawn again after window i changed (its place, zoom or scroll, or
// the picture it shows): window i alone when it is the only one open, else
// every window in order, so that each view shows the change and the windows
// over and under it stand as before.
void RedrawWindows(int i, uint8_t* target);

// The views: further picture windows on the one picture. AddView opens
// window WindowCount + 1 as a copy of the top one (its zoom and scroll),
// ViewOffsetX and ViewOffsetY further right and down, so that the title
// band of the one below shows; when that would put it past the screen's
// right edge or too low for its view to show, it goes back to the left edge
// or the top of the desktop. False when the table is full. CloseView takes
// window i out, the windows above it each moving down a number (with their
// close buttons' slots); false, and nothing done, for the only window.
constexpr int ViewOffsetX = 16;
constexpr int ViewOffsetY = 13;
bool AddView();
bool CloseView(int i);
// Every open window titled `title`: they all show the one picture.
void TitleViews(const std::string& title);
// The topmost open picture window (Kind 2) whose frame holds the screen
// point (x, y), or 0.
int WindowAt(int x, int y);

// Where the screen point (x, y) lies in window w: in its paint area (the
// columns inside the frame, the rows of the view) for a picture window; and
// the picture pixel that a click there acts on, for a tool whose reference
// point is (ox, oy) from the window's top-left corner (ViewLeft and ViewTop
// for the marker, the fill, the shaper and the selecter). The pixel may lie
// off the picture.
bool InPaintAreaOf(const PicWindow& w, int x, int y);
void ViewToPicture(const PicWindow& w, int x, int y, double ox, double oy, int32_t& px, int32_t& py);
// The picture pixel under the pointer: the one a click acts on in the
// topmost open window whose paint area holds the pointer, when that pixel
// lies in the picture. False off every picture, while a menu is open (the
// pointer is then over the menu), and before there is a picture in memory.
bool PointerPicturePixel(int32_t& px, int32_t& py);

// The screen pixels across and down that window w's view shows of the
// picture at `zoom`, where the window stands: the picture's size at that
// zoom, cut at the screen's last view column and at the view's last row
// above the control panel.
int ViewWidthAt(const PicWindow& w, int zoom);
int ViewHeightAt(const PicWindow& w, int zoom);
// The zoom at which a picture opens in window w: 2 when the window shows it
// whole there, else the largest below that does, else 1.
uint8_t OpeningZoom(const PicWindow& w);
// The largest scroll at which window w's view, at its zoom, is still filled
// by the picture up to its last whole pixel: the picture's last column (row)
// then shows whole at the view's far edge, and what is left of the view
// there is narrower than one zoomed pixel. 0 for a picture the view shows
// whole.
int MaxScrollX(const PicWindow& w);
int MaxScrollY(const PicWindow& w);
