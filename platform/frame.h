// The screen on its way to a window: the 8-bit plane through the DAC, and
// through the interface's own colours where it keeps them, into 32-bit
// pixels, scaled by a whole number and placed in the window, and the parts
// of it that changed since the window last showed it. Nothing here
// knows the window system; the window host and the benchmarks use it.
#pragma once

#include <cstdint>

#include "platform/platform.h"

// A 6-bit DAC component widened to 8 bits: 0 stays 0, 63 becomes 255.
constexpr uint8_t Widen6To8(uint8_t v) {
  return static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

// The 256 DAC entries as 0xAARRGGBB words, alpha 255.
void DacColours(const uint8_t dac[256][3], uint32_t colour[256]);

// Screen pixels: columns left to right - 1, rows top to bottom - 1.
struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};
constexpr ScreenRect WholeScreen{0, 0, ScreenWidth, ScreenHeight};

// What changed: one rectangle for each run of consecutive changed rows,
// spanning the changed columns of all of them (and, of FindChangesApart,
// one for each area kept apart).
struct ScreenChanges {
  int count = 0;
  ScreenRect rects[ScreenHeight / 2 + 3];
};

// A screen as a host shows it: the plane, each pixel's role (ColourRole)
// and the colours of each role, 6 bits a component: colours[role][index].
struct ShownScreen {
  const uint8_t* plane = nullptr;
  const uint8_t* roles = nullptr;
  const uint8_t (*colours[2])[3] = {nullptr, nullptr};
};
// `plane` with `roles` as the hosts show it now: while the interface keeps
// its colours (InterfaceColoursKept), the picture's pixels through the DAC
// and the rest through InterfaceDac; otherwise every pixel through the DAC
// (and `roles` is not looked at: each pixel counts as the interface's).
ShownScreen ScreenShown(const uint8_t* plane, const uint8_t* roles);
// The three components pixel i of `screen` is shown in.
inline const uint8_t* ShownEntry(const ShownScreen& screen, int i) {
  return screen.colours[screen.roles[i] & 1][screen.plane[i]];
}

// The parts of `now` that differ from `shown` on the screen: pixels whose
// index or role changed, and pixels whose colour in their role changed.
void FindChanges(const ShownScreen& shown, const ShownScreen& now, ScreenChanges& changes);
// The same changes, with those inside each of the `apartCount` areas of
// `apart` (at most 2, cut to the screen) given as a rectangle of its own,
// first: a cursor that moved along a row is two small rectangles, not one
// that spans the row between them. The other changes are found as by
// FindChanges, leaving the areas out.
void FindChangesApart(const ShownScreen& shown, const ShownScreen& now, const ScreenRect* apart, int apartCount,
                      ScreenChanges& changes);

// Where the screen stands in an area of window pixels: at the largest whole
// scale at which 320 by 200 (320 by 240 with 4:3 pixels) fits, at least 1,
// centred.
struct Placement {
  int x = 0, y = 0;  // the top left corner in the area
  int scale = 1;
  int width = ScreenWidth, height = ScreenHeight;  // 320 * scale, 200 or 240 * scale
};
Placement PlaceScreen(int areaWidth, int areaHeight, bool aspect);

// The first area row, counted from the placement's top, of screen row y; row
// 200 gives the height. Each area row shows the screen row under its middle.
int AreaRowOf(const Placement& place, int y);
// The screen pixel under area pixel (ax, ay); outside the picture, the
// nearest one on its edge.
void ScreenPixelAt(const Placement& place, int ax, int ay, int& x, int& y);
// The area pixels that screen rectangle `rect` covers.
void AreaRectOf(const Placement& place, const ScreenRect& rect, int& x, int& y, int& w, int& h);

// Draw screen rectangle `rect` of `plane` into an area of 32-bit pixels
// (`pitch` of them a row), scaled and placed by `place`: each pixel in
// `colour[role][index]`, its role from `roles`.
void DrawScaled(const uint8_t* plane, const uint8_t* roles, const uint32_t colour[2][256], const ScreenRect& rect,
                const Placement& place, uint32_t* area, int pitch);
