/*
 * Sets the global colour, layout and font state that drawing code reads, and builds the picture a
 * test expects pixel by pixel, independently of that state. Box, Panel and Cells all write through
 * Set, and SamePlane then checks the drawn plane against the result. The settings and the font
 * persist between tests, so each test has to choose the ones it needs before drawing.
 */
#include "support/plane_support.h"

#include <cstring>
#include <sstream>

#include "display/font.h"
#include "display/shared.h"

void UseStartUpSettings() {
  PanelColour = 144;
  // Copies the 144 stored just above, so PanelColour has to be assigned first.
  MenuBarColour = PanelColour;
  MenuBandColour = 0;
  MenuTitleColour = PanelColour;
  DesktopColour = 107;
  PanelX = 0;
  PanelY = 164;
  LeftColour = 150;
  RightColour = 0;
  CycleColour = 230;
}

// Clipping x separately matters: without it, x = ScreenWidth would land on the first pixel of the
// next row.
void ExpectedPlane::Set(int x, int y, uint8_t colour) {
  if (x >= 0 && x < ScreenWidth && y >= 0 && y < ScreenHeight) px[static_cast<size_t>(y * ScreenWidth + x)] = colour;
}

void ExpectedPlane::Box(int x1, int y1, int x2, int y2, uint8_t colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Set(x, y, colour);
}

void ExpectedPlane::Panel(int x1, int y1, int x2, int y2, uint8_t base) {
  // The cast wraps modulo 256, so a base below 10 gives high values for the darker edges.
  auto shade = [&](int minus) { return static_cast<uint8_t>(base - minus); };
  Box(x1 + 1, y1 + 1, x2 - 1, y2 - 1, shade(6));
  Set(x1, y1, shade(6));
  Box(x1 + 1, y1, x2, y1, shade(1));
  Box(x1, y1 + 1, x1, y2 - 1, shade(9));
  Box(x2, y1 + 1, x2, y2 - 1, shade(3));
  Box(x1, y2, x2 - 1, y2, shade(10));
  Set(x2, y2, shade(6));
}

const GlyphMap TestGlyph = {
    "##....",
    "#.....",
    "......",
    "......",
    "......",
    "......",
    "......",
    ".#....",
};

void UseFontOf(int width, const GlyphMap& glyph) {
  FontWidth = static_cast<uint8_t>(width);
  FontHeight = static_cast<uint8_t>(glyph.size());
  // Clearing first leaves codes outside 33 to 125 blank and removes ink from an earlier font.
  std::memset(FontTable, 0, sizeof FontTable);
  // The table is indexed by code less 32, then column, then row, the reverse of the map's order.
  for (int code = 33; code <= 125; ++code)
    for (size_t r = 0; r < glyph.size(); ++r)
      for (size_t c = 0; c < glyph[r].size(); ++c)
        if (glyph[r][c] == '#') FontTable[code - 32][c][r] = 1;
}

void UseTestFont() { UseFontOf(6, TestGlyph); }

void ExpectedPlane::Cells(int x, int y, const std::string& cells, const std::vector<uint8_t>& rowColours,
                          const GlyphMap& glyph, int cellWidth) {
  // rowColours must not be empty, since the last entry serves as the fallback.
  for (size_t i = 0; i < cells.size(); ++i) {
    if (cells[i] != 'X') continue;
    for (size_t r = 0; r < glyph.size(); ++r)
      for (size_t c = 0; c < glyph[r].size(); ++c)
        if (glyph[r][c] == '#')
          Set(x + static_cast<int>(i) * cellWidth + static_cast<int>(c), y + static_cast<int>(r),
              rowColours[r < rowColours.size() ? r : rowColours.size() - 1]);
  }
}

std::string CellsOf(const std::string& text) {
  std::string cells;
  for (char ch : text) {
    const int code = static_cast<uint8_t>(ch);
    cells += code >= 33 && code <= 125 ? 'X' : '.';
  }
  return cells;
}

::testing::AssertionResult SamePlane(const GuardedPlane& actual, const std::vector<uint8_t>& expected) {
  // Checked first because the loop indexes expected up to PlaneSize.
  if (expected.size() != static_cast<size_t>(PlaneSize))
    return ::testing::AssertionFailure() << "the expected plane holds " << expected.size() << " bytes";
  int differences = 0;
  std::ostringstream where;
  for (int i = 0; i < PlaneSize; ++i) {
    const uint8_t got = actual.data()[i];
    const uint8_t want = expected[static_cast<size_t>(i)];
    if (got == want) continue;
    // Every difference is counted, but only the first ten are described.
    if (differences++ < 10)
      where << " (" << i % ScreenWidth << "," << i / ScreenWidth << ") is " << int{got} << ", expected " << int{want}
            << ";";
  }
  // An overwritten guard is reported ahead of any pixel differences.
  if (!actual.GuardsIntact()) return ::testing::AssertionFailure() << "a guard byte was overwritten";
  if (differences > 0) return ::testing::AssertionFailure() << differences << " pixels differ:" << where.str();
  return ::testing::AssertionSuccess();
}
