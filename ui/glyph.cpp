/*
 * Draws the 9 by 9 button pictures into whichever plane the caller passes. DrawGlyph lays down the
 * frame for the state first, then the symbol over it, built from straight lines, single pixels or,
 * for the question mark, font text. ButtonTable is only defined here: drawing neither reads nor
 * changes it.
 */
#include "ui/glyph.h"

#include "display/font.h"
#include "display/video.h"

ScreenButton ButtonTable[ButtonSlots + 1];

namespace {

// The glyphs' fixed colours, independent of the colour settings.
constexpr uint8_t DarkestColour = 133;
constexpr uint8_t DarkColour = 135;
constexpr uint8_t FaceColour = 138;
constexpr uint8_t LightColour = 141;
constexpr uint8_t LightestColour = 142;
constexpr uint8_t SymbolColour = 10;

// The four edges stop short of the corners, which are then set one by one: lightest at the top
// right, darkest at the bottom left.
void DrawUpFrame(int x, int y, uint8_t* plane) {
  FillBox(plane, x + 1, y + 1, x + 7, y + 7, FaceColour);
  FillBox(plane, x + 1, y, x + 7, y, LightColour);
  FillBox(plane, x + 8, y + 1, x + 8, y + 7, LightColour);
  FillBox(plane, x, y + 1, x, y + 7, DarkColour);
  FillBox(plane, x + 1, y + 8, x + 7, y + 8, DarkColour);
  PutPixel(plane, x, y, FaceColour);
  PutPixel(plane, x + 8, y, LightestColour);
  PutPixel(plane, x, y + 8, DarkestColour);
  PutPixel(plane, x + 8, y + 8, FaceColour);
}

// There is no bottom edge: the face runs down to row 8, which leaves room for a symbol moved one
// row lower.
void DrawPressedFrame(int x, int y, uint8_t* plane) {
  FillBox(plane, x, y, x + 8, y, DarkestColour);
  FillBox(plane, x, y + 1, x + 8, y + 1, DarkColour);
  FillBox(plane, x, y + 2, x + 7, y + 8, FaceColour);
  FillBox(plane, x + 8, y + 2, x + 8, y + 8, DarkColour);
}

// A line of the symbol, in offsets from the glyph's corner.
void Line(int x, int y, int x1, int y1, int x2, int y2, uint8_t* plane) {
  FillBox(plane, x + x1, y + y1, x + x2, y + y2, SymbolColour);
}

// The same two offsets serve both axes: 2 and 6 give a 5 by 5 square, 3 and 5 a 3 by 3 one.
void Outline(int x, int y, int from, int to, uint8_t* plane) {
  Line(x, y, from, from, to, from, plane);
  Line(x, y, from, to, to, to, plane);
  Line(x, y, from, from, from, to, plane);
  Line(x, y, to, from, to, to, plane);
}

}  // namespace

void DrawGlyph(int16_t x, int16_t y, int16_t symbol, int16_t state, uint8_t* plane) {
  if (state == GlyphUp) DrawUpFrame(x, y, plane);
  if (state == GlyphPressed) DrawPressedFrame(x, y, plane);
  const int top = y + (state == GlyphPressed ? 1 : 0);
  switch (symbol) {
    case SymbolCross: {
      static const int8_t cross[9][2] = {{2, 2}, {6, 2}, {3, 3}, {5, 3}, {4, 4},
                                         {3, 5}, {5, 5}, {2, 6}, {6, 6}};
      for (const auto& p : cross) PutPixel(plane, x + p[0], top + p[1], SymbolColour);
      break;
    }
    case SymbolLargeSquare: Outline(x, top, 2, 6, plane); break;
    case SymbolSmallSquare: Outline(x, top, 3, 5, plane); break;
    case SymbolQuestion:
      // DrawText takes unsigned coordinates, so an x of -4 would arrive as 65535; the mark is
      // skipped whole instead.
      if (x + 3 >= 0 && top + 1 >= 0)
        DrawText(static_cast<uint16_t>(x + 3), static_cast<uint16_t>(top + 1), "?", SymbolColour, plane);
      break;
    case SymbolRight:
      // Columns of five, three and one pixels make a solid triangle with its tip at the right.
      Line(x, top, 3, 2, 3, 6, plane);
      Line(x, top, 4, 3, 4, 5, plane);
      Line(x, top, 5, 4, 5, 4, plane);
      break;
    case SymbolLeft:
      Line(x, top, 5, 2, 5, 6, plane);
      Line(x, top, 4, 3, 4, 5, plane);
      Line(x, top, 3, 4, 3, 4, plane);
      break;
    case SymbolDown:
      Line(x, top, 2, 3, 6, 3, plane);
      Line(x, top, 3, 4, 5, 4, plane);
      Line(x, top, 4, 5, 4, 5, plane);
      break;
    case SymbolUp:
      Line(x, top, 4, 3, 4, 3, plane);
      Line(x, top, 3, 4, 5, 4, plane);
      Line(x, top, 2, 5, 6, 5, plane);
      break;
    default: break;
  }
}
