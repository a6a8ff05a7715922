// Lines, boxes, ovals, polygons and curves painted with a brush through a
// target.
#include "picture/shapes.h"

#include <cstring>

#include "display/shared.h"
#include "platform/platform.h"

namespace {

int Min(int a, int b) { return a < b ? a : b; }
int Max(int a, int b) { return a > b ? a : b; }
int Reach(int v) { return v < -ShapeReach ? -ShapeReach : (v > ShapeReach ? ShapeReach : v); }

// The corners in order: left <= right, top <= bottom, each within reach.
void Order(int& x0, int& y0, int& x1, int& y1) {
  x0 = Reach(x0);
  y0 = Reach(y0);
  x1 = Reach(x1);
  y1 = Reach(y1);
  if (x0 > x1) {
    const int t = x0;
    x0 = x1;
    x1 = t;
  }
  if (y0 > y1) {
    const int t = y0;
    y0 = y1;
    y1 = t;
  }
}

// The brush's rectangle at (x, y) as picture pixels, corners included.
void StampRect(const ShapeTarget& t, int x, int y, const Brush& b, uint8_t colour) {
  PaintPixels(t, x - b.left, y - b.up, x - b.left + b.width - 1, y - b.up + b.height - 1, colour);
}

// The four points (centre plus or minus u / 2, centre plus or minus v / 2) of
// an oval whose box runs from `left` to `left + w` and `top` to `top + h`;
// u has the parity of w and v that of h, so each lands on a pixel.
void StampQuadrants(const ShapeTarget& t, int left, int top, int w, int h, int u, int v, const Brush& b,
                    uint8_t colour) {
  const int xl = left + (w - u) / 2, xr = left + (w + u) / 2;
  const int yt = top + (h - v) / 2, yb = top + (h + v) / 2;
  StampRect(t, xl, yt, b, colour);
  StampRect(t, xr, yt, b, colour);
  StampRect(t, xl, yb, b, colour);
  StampRect(t, xr, yb, b, colour);
}

// The rows of the oval at distance v / 2 from its centre, from its left
// point to its right one.
void SpanRows(const ShapeTarget& t, int left, int top, int w, int h, int u, int v, uint8_t colour) {
  const int xl = left + (w - u) / 2, xr = left + (w + u) / 2;
  PaintPixels(t, xl, top + (h - v) / 2, xr, top + (h - v) / 2, colour);
  PaintPixels(t, xl, top + (h + v) / 2, xr, top + (h + v) / 2, colour);
}

// The point (u, v), in half pixels from the centre of an oval of semi-axes
// a and b in the same units, lies outside it.
bool Outside(int64_t a2, int64_t b2, int64_t u, int64_t v) { return b2 * u * u + a2 * v * v - a2 * b2 > 0; }

// The ellipse that touches the four sides of the box from (left, top) to
// (right, bottom), worked out in half pixels from its centre, so that boxes
// of an even number of pixels, whose centre lies between two pixels, are
// drawn as exactly as odd ones. In those units the semi-axes are a = w and
// b = h, and a point (u, v) lies inside when b²u² + a²v² - a²b² < 0. The
// first quarter is walked from the top point (u the parity of w, v = h)
// towards the side point (u = w, v the parity of h): while the curve is
// flatter than 45 degrees u steps by one pixel and v follows the midpoint
// between its two choices, then v steps and u follows. Each step is
// mirrored into the other three quarters. A filled oval also paints the row
// between the two halves at each level of v.
void Oval(const ShapeTarget& t, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour, bool filled) {
  Order(x0, y0, x1, y1);
  const int w = x1 - x0, h = y1 - y0;
  const int64_t a2 = int64_t{w} * w, b2 = int64_t{h} * h;
  const int lowestV = h & 1;
  int u = w & 1, v = h;
  StampQuadrants(t, x0, y0, w, h, u, v, brush, colour);
  while (u < w && b2 * u < a2 * v) {
    u += 2;
    if (v - 2 >= lowestV && Outside(a2, b2, u, v - 1)) {
      if (filled) SpanRows(t, x0, y0, w, h, u - 2, v, colour);
      v -= 2;
    }
    StampQuadrants(t, x0, y0, w, h, u, v, brush, colour);
  }
  while (v > lowestV) {
    if (filled) SpanRows(t, x0, y0, w, h, u, v, colour);
    v -= 2;
    if (u + 2 <= w && !Outside(a2, b2, u + 1, v)) u += 2;
    StampQuadrants(t, x0, y0, w, h, u, v, brush, colour);
  }
  // A narrow oval reaches its sides only on its middle rows: the walk stops
  // short of them there.
  while (u < w) {
    u += 2;
    StampQuadrants(t, x0, y0, w, h, u, v, brush, colour);
  }
  if (filled) SpanRows(t, x0, y0, w, h, u, v, colour);
}

ShapePoint Reached(const ShapePoint& p) { return ShapePoint{Reach(p.x), Reach(p.y)}; }

// num / den rounded down and up, for den > 0.
int64_t FloorDiv(int64_t num, int64_t den) { return num >= 0 ? num / den : -((-num + den - 1) / den); }
int64_t CeilDiv(int64_t num, int64_t den) { return -FloorDiv(-num, den); }

// The line's points after its first one, each stamped: the joins of a path,
// whose first point the last join has stamped already.
void StampLineOn(const ShapeTarget& t, int x0, int y0, int x1, int y1, const Brush& b, uint8_t colour) {
  LineWalk walk;
  StartLine(walk, x0, y0, x1, y1);
  while (NextPoint(walk)) StampRect(t, walk.x, walk.y, b, colour);
}

// Where an edge of a polygon crosses a row: at num / den pixels across (den
// > 0), the edge going down (+1) or up (-1).
struct Crossing {
  int64_t num, den;
  int winding;
};

bool LeftOf(const Crossing& a, const Crossing& b) { return a.num * b.den < b.num * a.den; }

// The rows of the polygon's inside: on each row the crossings of the edges
// that take it, from left to right, and between two of them the pixels
// whose centres lie there while the winding count is not zero.
void FillPolygonRows(const ShapeTarget& t, const ShapePoint* corners, int count, uint8_t colour) {
  int top = Reach(corners[0].y), bottom = top;
  for (int i = 1; i < count; ++i) {
    top = Min(top, Reach(corners[i].y));
    bottom = Max(bottom, Reach(corners[i].y));
  }
  const int firstRow = Max(top, 0);
  const int lastRow = Min(bottom, Min(t.height, ScreenHeight) - 1);
  Crossing crossings[PolygonMaxCorners];
  for (int y = firstRow; y <= lastRow; ++y) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
      const ShapePoint a = Reached(corners[i]);
      const ShapePoint b = Reached(corners[i + 1 < count ? i + 1 : 0]);
      if (a.y == b.y) continue;
      const bool down = a.y < b.y;
      const ShapePoint& upper = down ? a : b;
      const ShapePoint& lower = down ? b : a;
      if (y < upper.y || y >= lower.y) continue;
      const int64_t den = lower.y - upper.y;
      const Crossing c{int64_t{upper.x} * den + int64_t{y - upper.y} * (lower.x - upper.x), den, down ? 1 : -1};
      int at = found++;
      for (; at > 0 && LeftOf(c, crossings[at - 1]); --at) crossings[at] = crossings[at - 1];
      crossings[at] = c;
    }
    int winding = 0;
    for (int i = 0; i + 1 < found; ++i) {
      winding += crossings[i].winding;
      if (winding == 0) continue;
      const int64_t from = CeilDiv(crossings[i].num, crossings[i].den);
      const int64_t to = FloorDiv(crossings[i + 1].num, crossings[i + 1].den);
      PaintPixels(t, static_cast<int>(from), y, static_cast<int>(to), y, colour);
    }
  }
}

// One coordinate of point k of n of the quadratic curve from a towards c
// to b: ((n - k)^2 a + 2k(n - k) c + k^2 b) / n^2 to the nearest pixel, a
// value midway between two going to the one nearer a.
int CurveCoordinate(int a, int c, int b, int k, int n) {
  const int64_t n2 = int64_t{n} * n;
  const int64_t num = int64_t{n - k} * (n - k) * a + int64_t{2} * k * (n - k) * c + int64_t{k} * k * b;
  const int64_t whole = FloorDiv(num, n2);
  const int64_t rest = num - whole * n2;
  if (2 * rest < n2) return static_cast<int>(whole);
  if (2 * rest > n2) return static_cast<int>(whole + 1);
  return static_cast<int>(a <= whole ? whole : whole + 1);
}

}  // namespace

ShapeTarget PictureTarget(uint8_t* plane) {
  return ShapeTarget{plane, PicWidth, PicHeight, 0, 0, 1, 0, 0, ScreenWidth, ScreenHeight};
}

Brush SquareBrush(int size) { return Brush{size, size, size / 2, size / 2}; }
Brush ColumnBrush(int size) { return Brush{1, size, 0, size / 2}; }
Brush RowBrush(int size) { return Brush{size, 1, size / 2, 0}; }

void StartLine(LineWalk& walk, int x0, int y0, int x1, int y1) {
  walk.x = Reach(x0);
  walk.y = Reach(y0);
  walk.endX = Reach(x1);
  walk.endY = Reach(y1);
  walk.dx = walk.endX > walk.x ? walk.endX - walk.x : walk.x - walk.endX;
  walk.dy = -(walk.endY > walk.y ? walk.endY - walk.y : walk.y - walk.endY);
  walk.stepX = walk.x < walk.endX ? 1 : -1;
  walk.stepY = walk.y < walk.endY ? 1 : -1;
  walk.error = walk.dx + walk.dy;
}

bool NextPoint(LineWalk& walk) {
  if (walk.x == walk.endX && walk.y == walk.endY) return false;
  const int twice = 2 * walk.error;
  if (twice >= walk.dy) {
    walk.error += walk.dy;
    walk.x += walk.stepX;
  }
  if (twice <= walk.dx) {
    walk.error += walk.dx;
    walk.y += walk.stepY;
  }
  return true;
}

void PaintPixels(const ShapeTarget& t, int x1, int y1, int x2, int y2, uint8_t colour) {
  if (t.plane == nullptr || t.zoom < 1) return;
  x1 = Max(x1, 0);
  y1 = Max(y1, 0);
  x2 = Min(x2, Min(t.width, ScreenWidth) - 1);
  y2 = Min(y2, Min(t.height, ScreenHeight) - 1);
  if (x2 < x1 || y2 < y1) return;
  // On the plane, right and bottom exclusive; far-off blocks stay far off
  // without overflowing, since the picture pixels are on the plane by now.
  const int left = Max(Max(t.originX + x1 * t.zoom, t.clipLeft), 0);
  const int right = Min(Min(t.originX + (x2 + 1) * t.zoom, t.clipRight), ScreenWidth);
  const int top = Max(Max(t.originY + y1 * t.zoom, t.clipTop), 0);
  const int bottom = Min(Min(t.originY + (y2 + 1) * t.zoom, t.clipBottom), ScreenHeight);
  if (right <= left) return;
  for (int y = top; y < bottom; ++y)
    std::memset(t.plane + y * ScreenWidth + left, colour, static_cast<size_t>(right - left));
}

void Stamp(const ShapeTarget& target, int x, int y, const Brush& brush, uint8_t colour) {
  StampRect(target, x, y, brush, colour);
}

void ShapeLine(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour) {
  LineWalk walk;
  StartLine(walk, x0, y0, x1, y1);
  do StampRect(target, walk.x, walk.y, brush, colour);
  while (NextPoint(walk));
}

void ShapeBox(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& b, uint8_t colour) {
  Order(x0, y0, x1, y1);
  // The brush moved along each side: the top and bottom bands across the
  // whole width the brush covers, the left and right ones between them.
  const int left = x0 - b.left, right = x1 - b.left + b.width - 1;
  PaintPixels(target, left, y0 - b.up, right, y0 - b.up + b.height - 1, colour);
  PaintPixels(target, left, y1 - b.up, right, y1 - b.up + b.height - 1, colour);
  PaintPixels(target, x0 - b.left, y0 - b.up, x0 - b.left + b.width - 1, y1 - b.up + b.height - 1, colour);
  PaintPixels(target, x1 - b.left, y0 - b.up, x1 - b.left + b.width - 1, y1 - b.up + b.height - 1, colour);
}

void ShapeFilledBox(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& b, uint8_t colour) {
  Order(x0, y0, x1, y1);
  PaintPixels(target, x0 - b.left, y0 - b.up, x1 - b.left + b.width - 1, y1 - b.up + b.height - 1, colour);
}

void ShapeOval(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour) {
  Oval(target, x0, y0, x1, y1, brush, colour, false);
}

void ShapeFilledOval(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour) {
  Oval(target, x0, y0, x1, y1, brush, colour, true);
}

void ShapePolyline(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                   uint8_t colour) {
  count = Min(count, PolygonMaxCorners);
  if (corners == nullptr || count < 1) return;
  const ShapePoint first = Reached(corners[0]);
  StampRect(target, first.x, first.y, brush, colour);
  for (int i = 1; i < count; ++i) {
    const ShapePoint a = Reached(corners[i - 1]), b = Reached(corners[i]);
    StampLineOn(target, a.x, a.y, b.x, b.y, brush, colour);
  }
}

void ShapePolygon(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                  uint8_t colour) {
  count = Min(count, PolygonMaxCorners);
  if (corners == nullptr || count < 1) return;
  ShapePolyline(target, corners, count, brush, colour);
  const ShapePoint last = Reached(corners[count - 1]), first = Reached(corners[0]);
  StampLineOn(target, last.x, last.y, first.x, first.y, brush, colour);
}

void ShapeFilledPolygon(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                        uint8_t colour) {
  count = Min(count, PolygonMaxCorners);
  if (corners == nullptr || count < 1) return;
  FillPolygonRows(target, corners, count, colour);
  ShapePolygon(target, corners, count, brush, colour);
}

void ShapeCurve(const ShapeTarget& target, int x0, int y0, int cx, int cy, int x1, int y1, const Brush& brush,
                uint8_t colour) {
  x0 = Reach(x0);
  y0 = Reach(y0);
  cx = Reach(cx);
  cy = Reach(cy);
  x1 = Reach(x1);
  y1 = Reach(y1);
  const int fromStart = Max(Max(cx - x0, x0 - cx), Max(cy - y0, y0 - cy));
  const int toEnd = Max(Max(x1 - cx, cx - x1), Max(y1 - cy, cy - y1));
  const int reach = Max(fromStart, toEnd);
  const int n = 2 * Max(reach, 1);
  int x = x0, y = y0;
  StampRect(target, x, y, brush, colour);
  for (int k = 1; k <= n; ++k) {
    // The first half from (x0, y0), the second from (x1, y1) back.
    const bool firstHalf = k <= n / 2;
    const int nx = firstHalf ? CurveCoordinate(x0, cx, x1, k, n) : CurveCoordinate(x1, cx, x0, n - k, n);
    const int ny = firstHalf ? CurveCoordinate(y0, cy, y1, k, n) : CurveCoordinate(y1, cy, y0, n - k, n);
    if (nx == x && ny == y) continue;
    StampLineOn(target, x, y, nx, ny, brush, colour);
    x = nx;
    y = ny;
  }
}
