// Expected planes for drawing tests: the picture a drawing should leave,
// painted by the test itself from the drawing rules, and a whole-plane
// comparison that names the first pixels that differ.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_support.h"

// The colour and layout settings as the program sets them at start-up.
void UseStartUpSettings();

struct ExpectedPlane {
  std::vector<uint8_t> px;
  explicit ExpectedPlane(uint8_t fill = 0) : px(PlaneSize, fill) {}
  explicit ExpectedPlane(const uint8_t* plane) : px(plane, plane + PlaneSize) {}
  uint8_t at(int x, int y) const { return px[static_cast<size_t>(y * ScreenWidth + x)]; }
  // One pixel; dropped when it lies off the plane.
  void Set(int x, int y, uint8_t colour);
  // The rectangle from (x1, y1) to (x2, y2), corners included.
  void Box(int x1, int y1, int x2, int y2, uint8_t colour);
  // A plain bevelled panel of base B: face B - 6, top B - 1, bottom B - 10,
  // left B - 9, right B - 3, then the corners.
  void Panel(int x1, int y1, int x2, int y2, uint8_t base);
  // Text in the font store, ink only, at most 255 characters; codes outside
  // 32 to 125 show the blank's cell. A colour code below 300 is a palette
  // index (its low byte), 300 draws nothing, above 300 glyph row r gets
  // (code - 300 - r) mod 256.
  void Text(int x, int y, const std::string& text, int code);
};

// The whole plane against the expected one (64000 bytes): the number of
// pixels that differ and the first few by position; and the plane's guard
// bytes, which no drawing may touch.
::testing::AssertionResult SamePlane(const GuardedPlane& actual, const std::vector<uint8_t>& expected);
inline ::testing::AssertionResult SamePlane(const GuardedPlane& actual, const ExpectedPlane& expected) {
  return SamePlane(actual, expected.px);
}
