// Shapes painted with a rectangular brush: a straight line, a box, a filled
// box, an oval and a filled oval. They are drawn through a target that keeps
// them to the picture and maps picture pixels on to a plane: one to one into
// the PictureBuffer, or as zoomed blocks into a window's view on the screen,
// so that a shape shown while it is dragged covers exactly the blocks of the
// pixels it will paint.
#pragma once

#include <cstdint>

#include "picture/dither.h"

// Where picture pixels go. Pixel (x, y) is drawn only when 0 <= x < width and
// 0 <= y < height. It covers the zoom by zoom block of the plane whose
// top-left pixel is (originX + x * zoom, originY + y * zoom), cut to the
// plane pixels from (clipLeft, clipTop) up to, not including, (clipRight,
// clipBottom), and always to the 320 by 200 plane itself. Where the marks'
// pattern at `dither` is off for the picture pixel (x, y), it is not drawn:
// unless told otherwise a target takes the pattern in use when it is made,
// so that a shape shown on the screen and the same shape put into the
// picture leave out the same pixels.
struct ShapeTarget {
  uint8_t* plane;
  int width, height;
  int originX, originY, zoom;
  int clipLeft, clipTop, clipRight, clipBottom;
  uint8_t dither = Dither;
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
