// Drawing the control panel: the base strip with the palette strip and the
// colour swatches, the tool box with the zoom factor or brush preview (of
// the marker's kind, through the marks' pattern, with the pattern's level),
// the tool-name box, and the coordinates box with the cursor position.
#include "desktop/controlpanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/picwindow.h"
#include "display/font.h"
#include "display/mouse.h"
#include "display/mode.h"
#include "display/shared.h"
#include "display/video.h"
#include "picture/dither.h"
#include "picture/fill.h"
#include "picture/marks.h"
#include "platform/platform.h"
#include "support/plane_support.h"
#include "support/test_support.h"

namespace {

constexpr uint8_t Before = 77;   // what the target holds before drawing
constexpr uint8_t Cycle = 230;   // CycleColour, apart from every other colour drawn
constexpr int TextRow = 190;     // the boxes' text line with the 8-pixel font

// The plane a drawing should leave, painted by the test itself.
struct Expected : ExpectedPlane {
  explicit Expected(uint8_t fill = Before) : ExpectedPlane(fill) {}
  explicit Expected(const uint8_t* plane) : ExpectedPlane(plane) {}
};

// A plane whose neighbouring pixels all differ, so that any stray write shows.
GuardedPlane Patterned() {
  GuardedPlane plane;
  for (int i = 0; i < PlaneSize; ++i) plane.data()[i] = static_cast<uint8_t>(1 + (i * 7 + i / 320 * 3) % 250);
  return plane;
}

class ControlPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    UseStartUpSettings();
    CycleColour = Cycle;
    savedDataDirectory = DataDirectory;
    DataDirectory = DataDir();
    ShownToolName.clear();
    for (PicWindow& w : PicWindows) w.Zoom = 1;
    UseTestFont();
  }
  void TearDown() override {
    DataDirectory = savedDataDirectory;
    ShownToolName.clear();
  }

  GuardedPlane plane{Before};
  std::string savedDataDirectory;
};

// ---------------------------------------------------------------- the strip

struct StripCase {
  uint8_t panel;
  uint8_t left;
  uint8_t right;
  uint8_t panelY;
};

TEST_F(ControlPanelTest, ControlPanelIsStripPaletteAndSwatches) {
  const StripCase cases[] = {
      {144, 150, 0, 164},  // start-up
      {4, 7, 255, 164},    // shades that wrap: bottom edge 250
      {144, 20, 30, 150},  // everything follows the panel's row
  };
  for (const StripCase& c : cases) {
    SCOPED_TRACE("PanelColour " + std::to_string(c.panel) + ", PanelY " + std::to_string(c.panelY));
    PanelColour = c.panel;
    LeftColour = c.left;
    RightColour = c.right;
    PanelY = c.panelY;
    plane = GuardedPlane(Before);
    DrawControlPanel(plane.data());

    const int y = c.panelY;
    Expected e;
    e.Panel(0, y, 319, y + 23, c.panel);
    for (int i = 0; i <= 255; ++i) e.Box(59 + i, y + 4, 59 + i, y + 19, static_cast<uint8_t>(i));
    e.Box(4, y + 4, 55, y + 10, c.left);
    e.Box(4, y + 13, 55, y + 19, c.right);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, StartUpStripLooksAsDrawn) {
  DrawControlPanel(plane.data());
  EXPECT_EQ(plane.at(0, 164), 138);
  EXPECT_EQ(plane.at(1, 164), 143);
  EXPECT_EQ(plane.at(319, 164), 143);
  EXPECT_EQ(plane.at(0, 187), 134);
  EXPECT_EQ(plane.at(318, 187), 134);
  EXPECT_EQ(plane.at(319, 187), 138);
  EXPECT_EQ(plane.at(0, 175), 135);
  EXPECT_EQ(plane.at(319, 175), 141);
  EXPECT_EQ(plane.at(2, 166), 138);
  EXPECT_EQ(plane.at(57, 175), 138);   // between swatches and palette
  EXPECT_EQ(plane.at(30, 175), 138);   // between the two swatches
  EXPECT_EQ(plane.at(315, 175), 138);  // right of the palette
  for (int i = 0; i <= 255; ++i) {
    EXPECT_EQ(plane.at(59 + i, 168), i);
    EXPECT_EQ(plane.at(59 + i, 183), i);
  }
  EXPECT_EQ(plane.at(59, 167), 138);
  EXPECT_EQ(plane.at(59, 184), 138);
  EXPECT_EQ(plane.at(4, 168), 150);
  EXPECT_EQ(plane.at(55, 174), 150);
  EXPECT_EQ(plane.at(4, 177), 0);
  EXPECT_EQ(plane.at(55, 183), 0);
  EXPECT_EQ(plane.at(3, 170), 138);
  EXPECT_EQ(plane.at(56, 180), 138);
  EXPECT_EQ(plane.at(0, 188), Before);  // nothing below the strip
}

TEST_F(ControlPanelTest, ColourSwatchesAloneChangeOnlyTheirRectangles) {
  plane = Patterned();
  Expected e(plane.data());
  LeftColour = 9;
  RightColour = 251;
  DrawColourSwatches(plane.data());
  e.Box(4, 168, 55, 174, 9);
  e.Box(4, 177, 55, 183, 251);
  EXPECT_TRUE(SamePlane(plane, e));
}

TEST_F(ControlPanelTest, CoordinatesBoxIsAnEmptyPanel) {
  plane = Patterned();
  Expected e(plane.data());
  DrawCoordinatesBox(plane.data());
  e.Panel(251, 188, 319, 199, 144);
  EXPECT_TRUE(SamePlane(plane, e));
  EXPECT_EQ(plane.at(251, 188), 138);
  EXPECT_EQ(plane.at(252, 188), 143);
  EXPECT_EQ(plane.at(319, 188), 143);
  EXPECT_EQ(plane.at(251, 193), 135);
  EXPECT_EQ(plane.at(319, 193), 141);
  EXPECT_EQ(plane.at(251, 199), 134);
  EXPECT_EQ(plane.at(319, 199), 138);
  EXPECT_EQ(plane.at(285, 193), 138);
}

struct TextRowCase {
  uint8_t panelY;
  uint8_t fontHeight;
  int row;
};

TEST_F(ControlPanelTest, TextRowEndsAboveThePanelsBottomRow) {
  const uint8_t loadedHeight = FontHeight;
  const TextRowCase cases[] = {{164, 8, 190}, {164, 12, 186}, {165, 8, 190}, {164, 1, 197}, {100, 8, 158}};
  for (const TextRowCase& c : cases) {
    PanelY = c.panelY;
    FontHeight = c.fontHeight;
    EXPECT_EQ(PanelTextY(), c.row) << "PanelY " << int{c.panelY} << ", FontHeight " << int{c.fontHeight};
  }
  FontHeight = loadedHeight;
}

// ---------------------------------------------------------------- tool box

// A case of the tool box: the tool, its size and zoom, the preview's
// rectangle in CycleColour (none when x1 is 0), and the number's cells from
// textX on with the colours of glyph rows 0, 1 and 7 (none when empty).
struct ToolBoxCase {
  ToolId tool;
  int8_t size;
  uint8_t zoom;
  int x1, y1, x2, y2;
  int textX;
  const char* cells;
  std::vector<uint8_t> rows;  // glyph rows 0 to 7
};

// Colours of glyph rows 0 to 7: one plain colour, or a gradient row by row.
std::vector<uint8_t> Plain(uint8_t colour) { return {colour}; }
std::vector<uint8_t> Gradient(std::vector<uint8_t> rows) { return rows; }

const std::vector<ToolBoxCase> ToolBoxCases = {
    // The zoom tool: window 1's zoom at x 27 in zoom * 3 + 211.
    {2, 5, 1, 0, 0, 0, 0, 27, "X", Plain(214)},
    {2, 5, 2, 0, 0, 0, 0, 27, "X", Plain(217)},
    {2, 5, 3, 0, 0, 0, 0, 27, "X", Plain(220)},
    {2, 5, 4, 0, 0, 0, 0, 27, "X", Plain(223)},
    {2, 5, 5, 0, 0, 0, 0, 27, "X", Plain(226)},
    {2, 5, 6, 0, 0, 0, 0, 27, "X", Plain(229)},
    {2, 5, 7, 0, 0, 0, 0, 27, "X", Plain(232)},
    {2, 5, 8, 0, 0, 0, 0, 27, "X", Plain(235)},
    // The marker: a square of the size up to 10 around (6, 194); the size
    // ending at column 56 in size + 211 (300 draws nothing, above it a
    // gradient down from the code - 300).
    {3, 1, 3, 6, 194, 6, 194, 51, "X", Plain(212)},
    {3, 2, 3, 5, 193, 6, 194, 51, "X", Plain(213)},
    {3, 3, 3, 5, 193, 7, 195, 51, "X", Plain(214)},
    {3, 4, 3, 4, 192, 7, 195, 51, "X", Plain(215)},
    {3, 9, 3, 2, 190, 10, 198, 51, "X", Plain(220)},
    {3, 10, 3, 1, 189, 10, 198, 45, "XX", Plain(221)},
    {3, 11, 3, 1, 189, 10, 198, 45, "XX", Plain(222)},
    {3, 44, 3, 1, 189, 10, 198, 45, "XX", Plain(255)},
    {3, 45, 3, 1, 189, 10, 198, 45, "XX", Plain(0)},
    {3, 88, 3, 1, 189, 10, 198, 45, "XX", Plain(43)},
    {3, 89, 3, 1, 189, 10, 198, 45, "", {}},
    {3, 90, 3, 1, 189, 10, 198, 45, "XX", Gradient({1, 0, 255, 254, 253, 252, 251, 250})},
    {3, 100, 3, 1, 189, 10, 198, 39, "XXX", Gradient({11, 10, 9, 8, 7, 6, 5, 4})},
    {3, 127, 3, 1, 189, 10, 198, 39, "XXX", Gradient({38, 37, 36, 35, 34, 33, 32, 31})},
    // The horizontal roller: column 1 from row 189 down, up to 10 pixels.
    {4, 1, 3, 1, 189, 1, 189, 51, "X", Plain(212)},
    {4, 2, 3, 1, 189, 1, 190, 51, "X", Plain(213)},
    {4, 9, 3, 1, 189, 1, 197, 51, "X", Plain(220)},
    {4, 10, 3, 1, 189, 1, 198, 45, "XX", Plain(221)},
    {4, 11, 3, 1, 189, 1, 198, 45, "XX", Plain(222)},
    {4, 89, 3, 1, 189, 1, 198, 45, "", {}},
    {4, 127, 3, 1, 189, 1, 198, 39, "XXX", Gradient({38, 37, 36, 35, 34, 33, 32, 31})},
    // The vertical roller: row 189 from column 1 right, up to 58 pixels.
    {5, 1, 3, 1, 189, 1, 189, 51, "X", Plain(212)},
    {5, 2, 3, 1, 189, 2, 189, 51, "X", Plain(213)},
    {5, 10, 3, 1, 189, 10, 189, 45, "XX", Plain(221)},
    {5, 57, 3, 1, 189, 57, 189, 45, "XX", Plain(12)},
    {5, 58, 3, 1, 189, 58, 189, 45, "XX", Plain(13)},
    {5, 59, 3, 1, 189, 58, 189, 45, "XX", Plain(14)},
    {5, 89, 3, 1, 189, 58, 189, 45, "", {}},
    {5, 127, 3, 1, 189, 58, 189, 39, "XXX", Gradient({38, 37, 36, 35, 34, 33, 32, 31})},
    // Every other tool: the empty box.
    {0, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {1, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {6, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {7, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {8, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {9, 5, 3, 0, 0, 0, 0, 0, "", {}},
    {10, 5, 3, 0, 0, 0, 0, 0, "", {}},
};

TEST_F(ControlPanelTest, ToolBoxShowsZoomOrBrushOfTheTool) {
  for (const ToolBoxCase& c : ToolBoxCases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool) + ", size " + std::to_string(c.size) + ", zoom " +
                 std::to_string(c.zoom));
    CurrentTool = c.tool;
    BrushSize = c.size;
    PicWindows[1].Zoom = c.zoom;
    PicWindows[0].Zoom = 7;  // the other windows' zoom must not show
    PicWindows[2].Zoom = 6;
    // The box's old content, and the panel around it, from the last pass.
    plane = Patterned();
    Expected e(plane.data());
    DrawToolBox(plane.data());
    e.Panel(0, 188, 59, 199, 144);
    if (c.x1 != 0) e.Box(c.x1, c.y1, c.x2, c.y2, Cycle);
    if (!c.rows.empty()) e.Cells(c.textX, TextRow, c.cells, c.rows);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

// The pixels of the tool box's inside (x 1 to 58, y 189 to 198) in `colour`.
std::vector<std::pair<int, int>> InsidePixels(GuardedPlane& plane, uint8_t colour) {
  std::vector<std::pair<int, int>> found;
  for (int y = 189; y <= 198; ++y)
    for (int x = 1; x <= 58; ++x)
      if (plane.at(x, y) == colour) found.emplace_back(x, y);
  return found;
}

TEST_F(ControlPanelTest, ZoomToolShowsWindowOnesZoom) {
  CurrentTool = 2;
  PicWindows[1].Zoom = 8;
  DrawToolBox(plane.data());
  const auto ink = InsidePixels(plane, 235);
  ASSERT_FALSE(ink.empty());
  for (const auto& p : ink) {
    EXPECT_GE(p.first, 27);
    EXPECT_LE(p.first, 32);
    EXPECT_GE(p.second, TextRow);
    EXPECT_LE(p.second, TextRow + 7);
  }
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(ControlPanelTest, MarkerOfSizeOneIsOnePixelAndItsNumberEndsAtColumn56) {
  CurrentTool = 3;
  BrushSize = 1;
  DrawToolBox(plane.data());
  const auto preview = InsidePixels(plane, Cycle);
  ASSERT_EQ(preview.size(), 1u);
  EXPECT_EQ(preview[0], std::make_pair(6, 194));
  // "1" in 212, in the cell x 51 to 56: the test glyph's ink.
  const auto ink = InsidePixels(plane, 212);
  const std::vector<std::pair<int, int>> glyph = {{51, 190}, {52, 190}, {51, 191}, {52, 197}};
  EXPECT_EQ(ink, glyph);
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(ControlPanelTest, MarkerPreviewStopsGrowingAtTen) {
  for (int size : {10, 11, 60, 127}) {
    SCOPED_TRACE("BrushSize " + std::to_string(size));
    CurrentTool = 3;
    BrushSize = static_cast<int8_t>(size);
    plane = GuardedPlane(Before);
    DrawToolBox(plane.data());
    EXPECT_EQ(InsidePixels(plane, Cycle).size(), 100u);
    for (int y = 189; y <= 198; ++y)
      for (int x = 1; x <= 10; ++x) EXPECT_EQ(plane.at(x, y), Cycle) << "(" << x << "," << y << ")";
  }
}

TEST_F(ControlPanelTest, RollerPreviewsAreLinesOfLimitedLength) {
  struct RollerCase {
    ToolId tool;
    int8_t size;
    int length;
  };
  const RollerCase cases[] = {{4, 1, 1}, {4, 7, 7}, {4, 10, 10}, {4, 11, 10}, {4, 127, 10},
                              {5, 1, 1}, {5, 40, 40}, {5, 58, 58}, {5, 59, 58}, {5, 127, 58}};
  for (const RollerCase& c : cases) {
    SCOPED_TRACE("tool " + std::to_string(c.tool) + ", BrushSize " + std::to_string(c.size));
    CurrentTool = c.tool;
    BrushSize = c.size;
    plane = GuardedPlane(Before);
    DrawToolBox(plane.data());
    const auto line = InsidePixels(plane, Cycle);
    ASSERT_EQ(line.size(), static_cast<size_t>(c.length));
    for (size_t i = 0; i < line.size(); ++i) {
      // Horizontal roller: column 1 from row 189 down; vertical roller: row
      // 189 from column 1 right.
      const std::pair<int, int> at =
          c.tool == 4 ? std::make_pair(1, 189 + static_cast<int>(i)) : std::make_pair(1 + static_cast<int>(i), 189);
      EXPECT_EQ(line[i], at);
    }
  }
}

TEST_F(ControlPanelTest, SizeNumberColourFollowsTheFontsColourCodes) {
  CurrentTool = 3;
  // 89 gives code 300: no number at all, the box holds the face and the
  // preview only.
  BrushSize = 89;
  DrawToolBox(plane.data());
  for (int y = 189; y <= 198; ++y)
    for (int x = 1; x <= 58; ++x) {
      const bool square = x <= 10;
      EXPECT_EQ(plane.at(x, y), square ? Cycle : 138) << "(" << x << "," << y << ")";
    }

  // 100 gives code 311: the number in a gradient from 11 down by glyph row.
  BrushSize = 100;
  plane = GuardedPlane(Before);
  DrawToolBox(plane.data());
  int ink = 0;
  for (int y = 189; y <= 198; ++y)
    for (int x = 39; x <= 56; ++x) {
      const uint8_t p = plane.at(x, y);
      if (p == 138) continue;
      ++ink;
      EXPECT_EQ(p, 11 - (y - TextRow)) << "(" << x << "," << y << ")";
    }
  EXPECT_GT(ink, 0);
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(ControlPanelTest, OtherToolsLeaveTheBoxEmpty) {
  for (int number : {0, 1, 6, 7, 8, 9, 10}) {
    const ToolId tool = static_cast<ToolId>(number);
    SCOPED_TRACE("tool " + std::to_string(number));
    // Whatever the last pass left in the box goes.
    BrushSize = 5;
    CurrentTool = 3;
    DrawToolBox(plane.data());
    CurrentTool = tool;
    DrawToolBox(plane.data());
    EXPECT_TRUE(InsidePixels(plane, Cycle).empty());
    EXPECT_EQ(InsidePixels(plane, 138).size(), 58u * 10u);
  }
}

// The marks' pattern and the kinds of the marker and the fill while the
// object lives.
struct MarksOf {
  MarksOf(uint8_t level, MarkerKind marker, FillKind fill) {
    Dither = level;
    CurrentMarker = marker;
    CurrentFill = fill;
  }
  ~MarksOf() {
    Dither = 0;
    CurrentMarker = MarkerKind::Square;
    CurrentFill = FillKind::Fill;
  }
};

// A case of the tool box with a pattern or a kind: the preview's pixels in
// CycleColour as a map from (x, y), '#' for CycleColour; the level's text
// at x 14 in its colour (none when 0); the size's number.
struct PatternBoxCase {
  const char* what;
  ToolId tool;
  int8_t size;
  uint8_t level;
  MarkerKind marker;
  FillKind fill;
  int x, y;
  std::vector<std::string> preview;
  uint8_t levelColour;
  int sizeX;
  const char* sizeCells;
};

TEST_F(ControlPanelTest, ToolBoxShowsTheMarkersKindThroughThePatternAndItsLevel) {
  const PatternBoxCase cases[] = {
      {"the square of 10 at 4/8: the screen pixels whose x + y is even", 3, 10, 4, MarkerKind::Square,
       FillKind::Fill, 1, 189,
       {"#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#", "#.#.#.#.#.",
        ".#.#.#.#.#", "#.#.#.#.#.", ".#.#.#.#.#"},
       223, 45, "XX"},
      {"the square of 1 at 1/8: (6, 194) is a cell the first level turns on", 3, 1, 1, MarkerKind::Square,
       FillKind::Fill, 6, 194, {"#"}, 214, 51, "X"},
      {"the square of 3 at 1/8: (6, 194) alone of its nine", 3, 3, 1, MarkerKind::Square, FillKind::Fill, 5, 193,
       {"...", ".#.", "..."}, 214, 51, "X"},
      {"the round marker of 6, solid: its disc around (6, 194)", 3, 6, 0, MarkerKind::Round, FillKind::Fill, 3,
       191, {"..##..", ".####.", "######", "######", ".####.", "..##.."}, 0, 51, "X"},
      {"the round marker of 12 shows the disc of 10", 3, 12, 0, MarkerKind::Round, FillKind::Fill, 1, 189,
       {"...####...", "..######..", ".########.", "##########", "##########", "##########", "##########",
        ".########.", "..######..", "...####..."},
       0, 45, "XX"},
      {"the round marker of 5 at 7/8: the disc without (6, 193), (4, 195) and (8, 195)", 3, 5, 7,
       MarkerKind::Round, FillKind::Fill, 4, 192, {".###.", "##.##", "#####", ".###.", ".###."}, 232, 51, "X"},
      {"the spray of 10: its disc's pixels of even x and y", 3, 10, 0, MarkerKind::Spray, FillKind::Fill, 1, 189,
       {"..........", "...#.#.#..", "..........", ".#.#.#.#.#", "..........", ".#.#.#.#.#", "..........",
        ".#.#.#.#..", "..........", "...#.#...."},
       0, 45, "XX"},
      {"the horizontal roller of 5 at 4/8: rows 189, 191 and 193 of column 1", 4, 5, 4, MarkerKind::Square,
       FillKind::Fill, 1, 189, {"#", ".", "#", ".", "#"}, 223, 51, "X"},
      {"the vertical roller of 8 at 3/8: columns 1 and 5 of row 189", 5, 8, 3, MarkerKind::Square, FillKind::Fill,
       1, 189, {"#...#..."}, 220, 51, "X"},
      {"the fill at 2/8: the level alone", 0, 5, 2, MarkerKind::Square, FillKind::Fill8, 0, 0, {}, 217, 0, ""},
      {"FILL ALL takes it too", 0, 5, 6, MarkerKind::Square, FillKind::FillAll, 0, 0, {}, 229, 0, ""},
      {"a gradient takes no pattern: nothing", 0, 5, 2, MarkerKind::Square, FillKind::Gradient, 0, 0, {}, 0, 0, ""},
      {"the shaper at 7/8: the level alone", 8, 5, 7, MarkerKind::Square, FillKind::Fill, 0, 0, {}, 232, 0, ""},
      {"the zoom tool: its zoom only", 2, 5, 3, MarkerKind::Square, FillKind::Fill, 0, 0, {}, 0, 27, "X"},
      {"the text tool: nothing", 6, 5, 3, MarkerKind::Square, FillKind::Fill, 0, 0, {}, 0, 0, ""},
  };
  for (const PatternBoxCase& c : cases) {
    SCOPED_TRACE(c.what);
    MarksOf marks(c.level, c.marker, c.fill);
    CurrentTool = c.tool;
    BrushSize = c.size;
    PicWindows[1].Zoom = 3;
    plane = Patterned();
    Expected e(plane.data());
    DrawToolBox(plane.data());
    e.Panel(0, 188, 59, 199, 144);
    for (size_t r = 0; r < c.preview.size(); ++r)
      for (size_t k = 0; k < c.preview[r].size(); ++k)
        if (c.preview[r][k] == '#') e.Set(c.x + static_cast<int>(k), c.y + static_cast<int>(r), Cycle);
    if (c.levelColour != 0) e.Cells(14, TextRow, "XXX", c.levelColour);
    // The size in size + 211; the zoom tool's zoom of 3 in 3 * 3 + 211.
    const uint8_t numberColour = c.tool == 2 ? uint8_t{220} : static_cast<uint8_t>(c.size + 211);
    if (c.sizeCells[0] != '\0') e.Cells(c.sizeX, TextRow, c.sizeCells, numberColour);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, ThePointerIsOnTheToolBoxesAsDrawn) {
  ShownToolName = "FX/FILL: FILL";  // 13 characters: the name box ends at column 148
  struct Case {
    uint16_t x;
    uint8_t y;
    bool on;
  };
  const Case cases[] = {{0, 188, true},   {30, 195, true}, {148, 199, true}, {149, 195, false},
                        {30, 187, false}, {200, 190, false}};
  for (const Case& c : cases) {
    MouseX = c.x;
    MouseY = c.y;
    EXPECT_EQ(PointerOnToolBoxes(), c.on) << c.x << "," << int{c.y};
  }
}

// ---------------------------------------------------------------- tool name

TEST_F(ControlPanelTest, ToolNameBoxShrinksAndShowsTheDesktopBehind) {
  ToolName = "HORIZONTAL ROLLER";
  DrawToolNameBox(plane.data());
  Expected first;
  first.Box(60, 188, 70, 199, 107);  // the erase of the empty name shown before
  first.Panel(60, 188, 172, 199, 144);
  first.Cells(65, TextRow, "XXXXXXXXXX.XXXXXX", 0);  // HORIZONTAL ROLLER
  EXPECT_TRUE(SamePlane(plane, first));
  EXPECT_EQ(ShownToolName, "HORIZONTAL ROLLER");

  ToolName = "TEXT";
  DrawToolNameBox(plane.data());
  Expected second;
  second.Box(60, 188, 172, 199, 107);
  second.Panel(60, 188, 94, 199, 144);
  second.Cells(65, TextRow, "XXXX", 0);
  EXPECT_TRUE(SamePlane(plane, second));
  EXPECT_EQ(ShownToolName, "TEXT");
  for (int y = 188; y <= 199; ++y)
    for (int x = 95; x <= 172; ++x) EXPECT_EQ(plane.at(x, y), 107) << "(" << x << "," << y << ")";
  EXPECT_EQ(plane.at(94, 188), 143);
  EXPECT_EQ(plane.at(94, 190), 141);
  EXPECT_EQ(plane.at(94, 199), 138);
  EXPECT_EQ(plane.at(173, 190), Before);
}

TEST_F(ControlPanelTest, ToolNameBoxGrowsOverTheShorterOne) {
  ToolName = "TEXT";
  DrawToolNameBox(plane.data());
  ToolName = "HORIZONTAL ROLLER";
  DrawToolNameBox(plane.data());
  Expected e;
  e.Box(60, 188, 70, 199, 107);
  e.Panel(60, 188, 172, 199, 144);
  e.Cells(65, TextRow, "XXXXXXXXXX.XXXXXX", 0);
  EXPECT_TRUE(SamePlane(plane, e));
}

TEST_F(ControlPanelTest, ToolNameIsDrawnInTheDialogTextColour) {
  for (int number : {0, 150}) {
    const uint8_t colour = static_cast<uint8_t>(number);
    SCOPED_TRACE("DialogTextColour " + std::to_string(colour));
    DialogTextColour = colour;
    ShownToolName = "MARKER";
    ToolName = "ZOOM";
    plane = GuardedPlane(Before);
    DrawToolNameBox(plane.data());
    Expected e;
    e.Box(60, 188, 106, 199, 107);
    e.Panel(60, 188, 94, 199, 144);
    e.Cells(65, TextRow, "XXXX", colour);
    EXPECT_TRUE(SamePlane(plane, e));
    // "Z" has its top bar on the text row.
    EXPECT_EQ(plane.at(65, TextRow), colour);
  }
}

// ---------------------------------------------------------------- coordinates

struct PositionCase {
  uint16_t x;
  uint8_t y;
  uint8_t colourX;
  uint8_t colourY;
};

TEST_F(ControlPanelTest, CoordinatesAreDrawnInColoursOfThePosition) {
  // The pointer's screen position is the classic program's read-out.
  ClassicProgram classic;
  // x: MouseX div 11 + 211. y: MouseY / 6.75 + 211 to the nearest integer.
  // No whole y gives an exact half (8 y would have to be an odd multiple of
  // 27), so the cases pin the rounding on either side of one: 3 (0.44) and
  // 4 (0.59), 10 (1.48) and 11 (1.63), 37 (5.48) and 38 (5.63).
  const PositionCase cases[] = {
      {0, 0, 211, 211},    {10, 1, 211, 211},  {11, 3, 212, 211},  {21, 4, 212, 212},
      {22, 10, 213, 212},  {100, 11, 220, 213}, {160, 27, 225, 215}, {318, 37, 239, 216},
      {319, 38, 240, 217}, {320, 199, 240, 240}, {7, 198, 211, 240}, {5, 196, 211, 240},
      {5, 195, 211, 240},  {5, 194, 211, 240},  {5, 192, 211, 239},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE("MouseX " + std::to_string(c.x) + ", MouseY " + std::to_string(c.y));
    plane = GuardedPlane(Before);
    DrawCoordinatesBox(plane.data());
    CursorSavedX = 0;
    CursorSavedY = 0;
    MouseX = c.x;
    MouseY = c.y;
    DrawCoordinates(plane.data());

    Expected e;
    e.Panel(251, 188, 319, 199, 144);
    e.Cells(259, TextRow, CellsOf(std::to_string(c.x)), c.colourX);
    e.Cells(294, TextRow, CellsOf(std::to_string(c.y)), c.colourY);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, OldCoordinatesAreErasedByOverdrawing) {
  // The pointer's screen position is the classic program's read-out.
  ClassicProgram classic;
  for (int number : {144, 4}) {  // inside 138, or 254 when the shade wraps
    const uint8_t panel = static_cast<uint8_t>(number);
    SCOPED_TRACE("PanelColour " + std::to_string(panel));
    PanelColour = panel;
    plane = GuardedPlane(Before);
    DrawCoordinatesBox(plane.data());
    CursorSavedX = 0;
    CursorSavedY = 0;
    MouseX = 100;
    MouseY = 150;
    DrawCoordinates(plane.data());

    // The next pass: the cursor was saved at the old position.
    CursorSavedX = 100;
    CursorSavedY = 150;
    MouseX = 7;
    MouseY = 3;
    DrawCoordinates(plane.data());

    Expected e;
    e.Panel(251, 188, 319, 199, panel);
    e.Cells(259, TextRow, "X", 211);
    e.Cells(294, TextRow, "X", 211);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, CoordinatesBoxIsNotRepainted) {
  // The pointer's screen position is the classic program's read-out.
  ClassicProgram classic;
  DrawCoordinatesBox(plane.data());
  CursorSavedX = 0;
  CursorSavedY = 0;
  MouseX = 100;
  MouseY = 150;
  DrawCoordinates(plane.data());
  // Other ink in the box, and saved numbers that are not the ones drawn.
  plane.data()[189 * ScreenWidth + 254] = 9;
  CursorSavedX = 55;
  CursorSavedY = 15;
  MouseX = 7;
  MouseY = 3;
  DrawCoordinates(plane.data());

  Expected e;
  e.Panel(251, 188, 319, 199, 144);
  e.Set(254, 189, 9);
  // "100" and "150" overdrawn by "55" and "15" in the face colour: only
  // their third cells keep their ink; then "7" and "3".
  e.Cells(259, TextRow, "XXX", 220);
  e.Cells(294, TextRow, "XXX", 233);
  e.Cells(259, TextRow, "XX", 138);
  e.Cells(294, TextRow, "XX", 138);
  e.Cells(259, TextRow, "X", 211);
  e.Cells(294, TextRow, "X", 211);
  EXPECT_TRUE(SamePlane(plane, e));
  EXPECT_EQ(plane.at(254, 189), 9);
}

// ------------------------------------------------------- picture read-out

// Window 1 at its start-up place over a picture of colour 9 that is
// `width` by `height`, at the zoom and scroll given, sized as its drawing
// sizes it; the read-out reads this picture while the object lives.
struct PictureInWindow {
  PictureInWindow(int width, int height, int zoom, int scrollX = 0, int scrollY = 0) {
    PictureBuffer = picture.data();
    PicWidth = static_cast<uint16_t>(width);
    PicHeight = static_cast<uint8_t>(height);
    SetStartWindow("P");
    PicWindows[1].Zoom = static_cast<uint8_t>(zoom);
    PicWindows[1].ScrollX = static_cast<int16_t>(scrollX);
    PicWindows[1].ScrollY = static_cast<int16_t>(scrollY);
    WindowCount = 1;
    DrawPicWindow(1, scratch.data());
  }
  ~PictureInWindow() { PictureBuffer = nullptr; }
  void Put(int x, int y, uint8_t colour) { picture.data()[y * ScreenWidth + x] = colour; }
  GuardedPlane picture{9};
  GuardedPlane scratch;
};

struct ReadoutCase {
  const char* what;
  int width, height, zoom, scrollX, scrollY;
  uint16_t mouseX;
  uint8_t mouseY;
  int px, py;  // the picture pixel under the pointer, given colour `index`
  uint8_t index;
  // The texts' cells as drawn: "X," from column 253 in the colour of X, Y
  // after it in the colour of Y, "#INDEX" ending at column 318 in 150.
  const char* xText;
  uint8_t xColour;
  const char* yText;
  int yColumn;
  uint8_t yColour;
  const char* indexText;
  int indexColumn;
};

TEST_F(ControlPanelTest, TheReadOutShowsThePicturePixelUnderThePointerAndItsIndex) {
  PlannedProgram planned;
  const ReadoutCase cases[] = {
      {"zoom 2 at (10, 50)", 31, 31, 2, 0, 0, 10, 50, 3, 5, 47, "3,", 211, "5", 265, 212, "#47", 301},
      // The widest text: "319,199" and "#255" fill the box's eleven cells.
      {"zoom 1 scrolled to the last pixel", 320, 200, 1, 6, 79, 317, 160, 319, 199, 255, "319,", 240, "199", 277,
       240, "#255", 295},
      {"zoom 1 at (100, 100)", 320, 200, 1, 0, 0, 100, 100, 96, 60, 0, "96,", 219, "60", 271, 220, "#0", 307},
      {"zoom 8 scrolled down", 31, 31, 8, 0, 16, 250, 150, 30, 29, 7, "30,", 213, "29", 271, 215, "#7", 307},
  };
  for (const ReadoutCase& c : cases) {
    SCOPED_TRACE(c.what);
    PictureInWindow shown(c.width, c.height, c.zoom, c.scrollX, c.scrollY);
    shown.Put(c.px, c.py, c.index);
    plane = GuardedPlane(Before);
    MouseX = c.mouseX;
    MouseY = c.mouseY;
    DrawCoordinatesBox(plane.data());
    DrawCoordinates(plane.data());

    Expected e;
    e.Panel(251, 188, 319, 199, 144);
    e.Cells(253, TextRow, CellsOf(c.xText), c.xColour);
    e.Cells(c.yColumn, TextRow, CellsOf(c.yText), c.yColour);
    e.Cells(c.indexColumn, TextRow, CellsOf(c.indexText), 150);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, TheReadOutIsEmptyOffThePictureAndUnderAMenu) {
  PlannedProgram planned;
  struct Case {
    const char* what;
    uint16_t x;
    uint8_t y;
    uint8_t menu;
  };
  const Case cases[] = {
      {"on the desktop", 200, 60, 0},
      {"on the title band", 10, 30, 0},
      {"right of the picture's last column", 66, 50, 0},
      {"on the control panel", 100, 170, 0},
      {"over the picture with a menu open", 10, 50, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PictureInWindow shown(31, 31, 2);
    // A read-out shown before, at (10, 50), goes.
    plane = GuardedPlane(Before);
    MouseX = 10;
    MouseY = 50;
    DrawCoordinatesBox(plane.data());
    MouseX = c.x;
    MouseY = c.y;
    MenuNumber = c.menu;
    DrawCoordinates(plane.data());
    MenuNumber = 0;

    Expected e;
    e.Panel(251, 188, 319, 199, 144);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(ControlPanelTest, TheReadOutIsDrawnAgainOnlyWhenItChanges) {
  PlannedProgram planned;
  PictureInWindow shown(31, 31, 2);
  shown.Put(3, 5, 47);
  MouseX = 10;
  MouseY = 50;
  DrawCoordinatesBox(plane.data());
  // Ink that lands in the box stays while the pointer shows the same pixel
  // of the same colour, also from another screen column of its block.
  plane.data()[189 * ScreenWidth + 300] = 5;
  DrawCoordinates(plane.data());
  MouseX = 11;
  DrawCoordinates(plane.data());
  EXPECT_EQ(plane.at(300, 189), 5);

  Expected e;
  e.Panel(251, 188, 319, 199, 144);
  e.Cells(253, TextRow, "XX", 211);
  e.Cells(265, TextRow, "X", 212);
  e.Cells(301, TextRow, "XXX", 150);
  e.Set(300, 189, 5);
  EXPECT_TRUE(SamePlane(plane, e));

  // The pixel's colour changes under the pointer: the box is drawn afresh,
  // "#150" from column 295.
  shown.Put(3, 5, 150);
  DrawCoordinates(plane.data());
  Expected recoloured;
  recoloured.Panel(251, 188, 319, 199, 144);
  recoloured.Cells(253, TextRow, "XX", 211);
  recoloured.Cells(265, TextRow, "X", 212);
  recoloured.Cells(295, TextRow, "XXXX", 150);
  EXPECT_TRUE(SamePlane(plane, recoloured));

  // The pointer on the next pixel, (4, 5).
  MouseX = 12;
  DrawCoordinates(plane.data());
  Expected moved;
  moved.Panel(251, 188, 319, 199, 144);
  moved.Cells(253, TextRow, "XX", 211);
  moved.Cells(265, TextRow, "X", 212);
  moved.Cells(307, TextRow, "XX", 150);
  EXPECT_TRUE(SamePlane(plane, moved));
}

}  // namespace
