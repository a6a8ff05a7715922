// Fills: the area of one colour around a pixel, or every pixel of a colour
// in a rectangle, found as a mask, then painted in one colour through the
// marks' pattern, or as a ramp along the palette.
#pragma once

#include <cstdint>

// FX/Fill's kinds: the area joined side by side and up and down (FILL), also
// across corners (FILL 8), every pixel of the colour (FILL ALL), and the
// area of FILL as a ramp along a line (GRADIENT) or around a point (RADIAL).
enum class FillKind : uint8_t { Fill, Fill8, FillAll, Gradient, Radial };
constexpr int FillKindCount = 5;
// FX/Fill's kind now.
extern FillKind CurrentFill;

// "FILL", "FILL 8", "FILL ALL", "GRADIENT" or "RADIAL".
const char* FillKindName(FillKind kind);
// The kind is painted in one colour, through the marks' pattern.
inline bool PatternedFill(FillKind kind) { return kind == FillKind::Fill || kind == FillKind::Fill8 || kind == FillKind::FillAll; }

// The pixels an area holds: 1 in a 64000-byte mask of the plane, 0
// elsewhere, and the rectangle (corners included) that holds them all.
struct AreaBounds {
  int x0, y0, x1, y1;
};

// The pixels of the colour of (x, y) that are joined to it through their
// left, right, upper and lower neighbours (with `corners`, through the four
// diagonal ones too), within the top-left `width` by `height` pixels of the
// 320-wide plane. False, with an empty mask, when (x, y) lies outside that
// area. The work allocates nothing: it takes the runs on a fixed copy of
// the picture's rows, keeps the runs still to be looked at in a fixed store
// of one entry per run a 320 by 200 plane can hold, and looks at each pixel
// a few times.
bool FindArea(const uint8_t* plane, int width, int height, int x, int y, bool corners, uint8_t* mask,
              AreaBounds& bounds);
// Every pixel of `colour` in the rectangle from (x0, y0) to (x1, y1), kept
// to the plane; false when none is.
bool FindColour(const uint8_t* plane, int x0, int y0, int x1, int y1, uint8_t colour, uint8_t* mask,
                AreaBounds& bounds);

// The area's pixels take `colour` where the marks' pattern at `level` (0
// solid, 1 to 7) is on.
void PaintArea(uint8_t* plane, const uint8_t* mask, const AreaBounds& bounds, uint8_t colour, uint8_t level);

// A ramp along the palette from index `from` at (sx, sy) to index `to`:
// along the line to (ex, ey), each pixel placed by its projection on it
// (linear), or by its distance from (sx, sy) with (ex, ey) on the last ring
// (radial); before the start and beyond the end the end's colour. Between
// two neighbouring indices the pixel takes the further one where the
// marks' pattern's rank of its cell is below the sixteenths of the way it
// has gone between them, so no band is wider than the pattern's 4 by 4
// cells. When the two points are the same every pixel takes `from`.
enum class RampShape : uint8_t { Linear, Radial };
void RampArea(uint8_t* plane, const uint8_t* mask, const AreaBounds& bounds, RampShape shape, int sx, int sy,
              int ex, int ey, uint8_t from, uint8_t to);

// FILL in one call, in place: the area of (x, y) joined side by side and up
// and down takes `colour`. Nothing changes when (x, y) lies outside the area
// or already has the colour; the result says whether any pixel changed.
bool FloodFill(uint8_t* plane, int width, int height, int x, int y, uint8_t colour);
