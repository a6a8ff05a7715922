#include "ui/panel.h"

#include "display/shared.h"
#include "display/video.h"
#include "ui/glyph.h"

void DrawPanel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t groove, uint16_t closeButton,
               uint16_t slot, uint8_t base, uint8_t fill, uint8_t* plane) {
  const uint8_t top = static_cast<uint8_t>(base - 1);
  const uint8_t right = static_cast<uint8_t>(base - 3);
  const uint8_t face = static_cast<uint8_t>(base - 6);
  const uint8_t left = static_cast<uint8_t>(base - 9);
  const uint8_t bottom = static_cast<uint8_t>(base - 10);

  FillBox(plane, x1 + 1, y1 + 1, x2 - 1, y2 - 1, face);
  FillBox(plane, x1, y1, x2, y1, top);
  FillBox(plane, x1, y2, x2, y2, bottom);
  FillBox(plane, x1, y1 + 1, x1, y2 - 1, left);
  FillBox(plane, x2, y1 + 1, x2, y2 - 1, right);
  // The top and bottom edges run through the corners; of these, the top-right one keeps the top
  // edge's shade.
  PutPixel(plane, x1, y1, face);
  PutPixel(plane, x1, y2, bottom);
  PutPixel(plane, x2, y2, face);

  if (groove == 1) {
    // The outer edges' shades are swapped side for side, which makes this frame look sunken.
    FillBox(plane, x1 + 2, y1 + 3, x1 + 2, y2 - 3, right);
    FillBox(plane, x2 - 2, y1 + 2, x2 - 2, y2 - 3, left);
    FillBox(plane, x1 + 3, y1 + 2, x2 - 2, y1 + 2, bottom);
    FillBox(plane, x1 + 2, y2 - 2, x2 - 3, y2 - 2, top);
  }

  // Only the table's slots can be registered; the button is drawn in
  // any case.
  if (closeButton == 1) {
    const int16_t bx = static_cast<int16_t>(x2 - 10);
    const int16_t by = static_cast<int16_t>(y1 + 2);
    if (slot >= 1 && slot <= ButtonSlots) {
      // The count only rises here: registering slot 2 after slot 4 leaves it at 4.
      if (static_cast<int8_t>(ButtonCount) < static_cast<int8_t>(slot)) ButtonCount = static_cast<uint8_t>(slot);
      ButtonTable[slot] = ScreenButton{static_cast<uint16_t>(bx), static_cast<uint8_t>(by), 1, 1};
    }
    DrawGlyph(bx, by, SymbolCross, GlyphUp, plane);
  }

  // A fill equal to base means no fill, and the face stays at base - 6.
  if (fill != base) FillBox(plane, x1 + 3, y1 + 3, x2 - 3, y2 - 3, fill);
}
