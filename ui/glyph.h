// The 9 by 9 push-button glyphs and the screen buttons that the main loop
// hit-tests.
#pragma once

#include <cstdint>

struct ScreenButton {
  uint16_t X;
  uint8_t Y;
  int8_t State;   // 1 up, 2 pressed
  int8_t Symbol;  // 1 is the cross of a close button
};

// Slots 1 to 6 (slot 0 is unused); ButtonCount is the highest in use. Slot 1
// is the exit button in the menu bar, slots 2 to 6 the close buttons of
// windows 1 to 5.
constexpr int ButtonSlots = 6;
extern ScreenButton ButtonTable[ButtonSlots + 1];

// Glyph frame states and symbols.
constexpr int16_t GlyphUp = 1;
constexpr int16_t GlyphPressed = 2;
constexpr int16_t SymbolCross = 1;
constexpr int16_t SymbolLargeSquare = 2;
constexpr int16_t SymbolSmallSquare = 3;
constexpr int16_t SymbolQuestion = 4;
constexpr int16_t SymbolRight = 5;
constexpr int16_t SymbolLeft = 6;
constexpr int16_t SymbolDown = 7;
constexpr int16_t SymbolUp = 8;

// Draw the glyph whose top-left pixel is (x, y): the raised frame for state
// 1, the sunken one for state 2 (its symbol one row lower), no frame for any
// other state; then the symbol in colour 10. Symbols other than 1 to 8 draw
// only the frame. Pixels off the plane are dropped.
void DrawGlyph(int16_t x, int16_t y, int16_t symbol, int16_t state, uint8_t* plane);
