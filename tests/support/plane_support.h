// Expected planes for drawing tests: the picture a drawing should leave,
// written out by the test from stated coordinates and colours, and a
// whole-plane comparison that names the first pixels that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

// The colour and layout settings as the program sets them at start-up.
void UseStartUpSettings();

// A glyph map: one string a row, '#' for ink.
using GlyphMap = std::vector<std::string>;

// The test font: cells of 6 by 8 pixels. Every character from "!" (33) to
// "}" (125) has the glyph TestGlyph; the blank and every other code none.
// Its ink is on glyph rows 0, 1 and 7, so that a gradient and a shadow show.
extern const GlyphMap TestGlyph;
void UseTestFont();
// A font of cells of `width` by the map's height in which every character
// from 33 to 125 has `glyph`.
void UseFontOf(int width, const GlyphMap& glyph);

struct ExpectedPlane {
  std::vector<uint8_t> px;
  explicit ExpectedPlane(uint8_t fill = 0) : px(PlaneSize, fill) {}
  explicit ExpectedPlane(const uint8_t* plane) : px(plane, plane + PlaneSize) {}
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y * ScreenWidth + x)]; }
  // One pixel; dropped when it lies off the plane.
  void Set(int x, int y, uint8_t colour);
  // The rectangle from (x1, y1) to (x2, y2), corners included.
  void Box(int x1, int y1, int x2, int y2, uint8_t colour);
  // The finished plain bevelled panel of base B: the top row B - 1 from x1 +
  // 1 to x2 with its first pixel B - 6; the left column B - 9 and the right
  // column B - 3 between; the bottom row B - 10 from x1 to x2 - 1 with its
  // last pixel B - 6; the face B - 6.
  void Panel(int x1, int y1, int x2, int y2, uint8_t base);
  // Text cells written out: `cells` holds one character per cell of
  // `cellWidth` pixels from x on, 'X' for a cell whose glyph is `glyph`, any
  // other character for a blank cell. Glyph row r is drawn in rowColours[r]
  // (the last entry repeats for rows beyond the list).
  void Cells(int x, int y, const std::string& cells, const std::vector<uint8_t>& rowColours,
             const GlyphMap& glyph = TestGlyph, int cellWidth = 6);
  void Cells(int x, int y, const std::string& cells, uint8_t colour) { Cells(x, y, cells, std::vector<uint8_t>{colour}); }
};

// The cells of `text` in the test font: 'X' where a character from 33 to 125
// stands, '.' for the others.
std::string CellsOf(const std::string& text);

// The whole plane against the expected one (64000 bytes): the number of
// pixels that differ and the first few by position; and the plane's guard
// bytes, which no drawing may touch.
::testing::AssertionResult SamePlane(const GuardedPlane& actual, const std::vector<uint8_t>& expected);
inline ::testing::AssertionResult SamePlane(const GuardedPlane& actual, const ExpectedPlane& expected) {
  return SamePlane(actual, expected.px);
}
