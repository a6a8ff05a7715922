// Shapes painted with a rectangular brush: a straight line, a box, a filled
// box, an oval, a filled oval, a polygon, a filled polygon and a curve. They are drawn through a target that keeps
// them to the picture and maps picture pixels on to a plane: one to one into
// the PictureBuffer, or as zoomed blocks into a window's view on the screen,
// so that a shape shown while it is dragged covers exactly the blocks of the
// pixels it will paint.
#pragma once

#include <cstdint>

// Where picture pixels go. Pixel (x, y) is drawn only when 0 <= x < width and
// 0 <= y < height. It covers the zoom by zoom block of the plane whose
// top-left pixel is (originX + x * zoom, originY + y * zoom), cut to the
// plane pixels from (clipLeft, clipTop) up to, not including, (clipRight,
// clipBottom), and always to the 320 by 200 plane itself.
struct ShapeTarget {
  uint8_t* plane;
  int width, height;
  int originX, originY, zoom;
  int clipLeft, clipTop, clipRight, clipBottom;
};

// The picture itself: the top-left PicWidth by PicHeight pixels of `plane`
// (a PictureBuffer), one to one.
ShapeTarget PictureTarget(uint8_t* plane);

// A brush: a rectangle `width` by `height` whose top-left pixel lies `left`
// columns before and `up` rows above the point it paints.
struct Brush {
  int width, height, left, up;
};
// The marker's square: size by size, reaching size / 2 before the point.
Brush SquareBrush(int size);
// The horizontal roller's stroke: one column, `size` rows; the vertical
// roller's: one row, `size` columns; each reaching size / 2 before the point.
Brush ColumnBrush(int size);
Brush RowBrush(int size);

// Coordinates further than this from the plane are taken to this distance:
// no shape is that large, and the walks below stay short.
constexpr int ShapeReach = 4096;

// The points of the straight line from (x0, y0) to (x1, y1), both ends
// included, one per step of its longer axis (Bresenham's line). StartLine
// puts `x`, `y` on the first point; NextPoint moves them to the next and
// gives false, leaving them, once the last point has been given.
struct LineWalk {
  int x, y;
  int endX, endY;
  int dx, dy, stepX, stepY, error;
};
void StartLine(LineWalk& walk, int x0, int y0, int x1, int y1);
bool NextPoint(LineWalk& walk);

// The picture pixels from (x1, y1) to (x2, y2), corners included; nothing
// when a start lies beyond its end.
void PaintPixels(const ShapeTarget& target, int x1, int y1, int x2, int y2, uint8_t colour);
// The brush once, at (x, y).
void Stamp(const ShapeTarget& target, int x, int y, const Brush& brush, uint8_t colour);

// The shapes between the corners (x0, y0) and (x1, y1), given in any order.
// The outlines are painted by the brush along their path: a line by a stamp
// at each of its points, a box by its four sides, an oval by a stamp at each
// point of the ellipse that touches the four sides of the box between the
// corners (the midpoint method). A filled shape is its outline and all that
// lies inside it.
void ShapeLine(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour);
void ShapeBox(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour);
void ShapeFilledBox(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour);
void ShapeOval(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour);
void ShapeFilledOval(const ShapeTarget& target, int x0, int y0, int x1, int y1, const Brush& brush, uint8_t colour);

// A corner of a polygon, in picture pixels.
struct ShapePoint {
  int x, y;
};
// The most corners a polygon has; those beyond are left out.
constexpr int PolygonMaxCorners = 256;

// The path through `count` corners: the line from each corner to the next,
// painted as ShapeLine paints it; one corner is a stamp of the brush there.
// A polygon adds the line from its last corner back to its first. A filled
// polygon is its outline and every pixel whose centre lies inside the
// polygon by the non-zero winding rule: a part that the outline goes round
// twice, in a path that crosses itself, is filled as well. It is filled row
// by row, each edge taking the rows from its upper end down to, not
// including, its lower end.
void ShapePolyline(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                   uint8_t colour);
void ShapePolygon(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                  uint8_t colour);
void ShapeFilledPolygon(const ShapeTarget& target, const ShapePoint* corners, int count, const Brush& brush,
                        uint8_t colour);

// The quadratic curve from (x0, y0) to (x1, y1) drawn towards the control
// point (cx, cy): it leaves each end in the direction of the control point
// and passes halfway between it and the middle of the two ends. It is
// taken at 2 * M + 1 points, M the longest distance along either axis from
// an end to the control point, so that each point lies at most one pixel
// across and one down from the last, and these are joined by lines. Each
// half is worked out from its own end and a point midway between two pixels
// goes to the one nearer that end, so a curve that is symmetric is drawn
// symmetric. The brush is stamped at every pixel.
void ShapeCurve(const ShapeTarget& target, int x0, int y0, int cx, int cy, int x1, int y1, const Brush& brush,
                uint8_t colour);
