// The pull-down menus: the panel hanging from the bar, the hit-test of the
// items, the highlight bar, the texts and File's path line, and what a click
// on each item does.
#include "desktop/menu.h"
#include "desktop/menubar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "display/font.h"
#include "display/mouse.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "shell/shell.h"
#include "support/plane_support.h"
#include "support/test_support.h"

namespace {

constexpr uint8_t Before = 60;     // what the target holds before drawing
constexpr uint8_t Highlight = 85;  // the main loop's highlight colour
constexpr uint8_t Shadow = 77;     // the title's shadow, 85 - 8

// Where each menu's panel lies: columns left to left + 79, rows 26 to bottom.
struct MenuBox {
  uint8_t menu;
  int left;
  int bottom;
};
const MenuBox Boxes[] = {{1, 0, 113}, {2, 36, 111}, {3, 74, 141}, {4, 116, 111},
                         {5, 170, 71}, {6, 223, 71}, {7, 240, 61}};

const MenuBox& BoxOf(uint8_t menu) { return Boxes[menu - 1]; }

// A font of empty cells: text draws nothing, so a plane shows only the
// panel, the join, the highlight and the separator.
void UseBlankFont(int width) {
  FontWidth = static_cast<uint8_t>(width);
  FontHeight = 8;
  std::memset(FontTable, 0, sizeof FontTable);
}

// A font whose glyph of code c is its first column alone, row r inked where
// bit r of c is set (rows 0 to 6; row 7 stays blank). Every code, the blank
// too, leaves a mark, so drawn text can be read back from the plane.
void UseCodeFont(int width) {
  UseBlankFont(width);
  for (int code = 32; code < 128; ++code)
    for (int r = 0; r < 7; ++r) FontTable[code - 32][0][r] = (code >> r & 1) ? 1 : 0;
}

// Every cell inked: the most pixels any text can write.
void UseSolidFont(int width, int height) {
  FontWidth = static_cast<uint8_t>(width);
  FontHeight = static_cast<uint8_t>(height);
  std::memset(FontTable, 1, sizeof FontTable);
}

// The text drawn with the code font from (x, y) in colour `ink`: one cell
// every FontWidth columns, up to the first cell without a mark.
std::string ReadText(GuardedPlane& plane, int x, int y, uint8_t ink) {
  std::string text;
  for (int cellX = x; cellX < ScreenWidth; cellX += FontWidth) {
    int code = 0;
    for (int r = 0; r < 7 && y + r < ScreenHeight; ++r)
      if (plane.at(cellX, y + r) == ink) code |= 1 << r;
    if (code == 0) break;
    text += static_cast<char>(code);
    if (FontWidth == 0) break;
  }
  return text;
}

// The pixel below the lowest mark of the first cell drawn at (x, y): where
// a shadow one row lower shows.
uint8_t BelowFirstCell(GuardedPlane& plane, int x, int y, char first) {
  int lowest = 0;
  for (int r = 0; r < 7; ++r)
    if (first >> r & 1) lowest = r;
  return plane.at(x, y + lowest + 1);
}

// The panel of a menu and its join to the bar, in shades of `panel`.
void ExpectPanel(ExpectedPlane& e, uint8_t menu, uint8_t panel) {
  const MenuBox& b = BoxOf(menu);
  auto shade = [&](int minus) { return static_cast<uint8_t>(panel - minus); };
  e.Panel(b.left, 26, b.left + 79, b.bottom, panel);
  if (menu == 7) {
    e.Box(269, 25, 317, 26, shade(6));
  } else {
    e.Box(b.left + 1, 25, b.left + 49, 26, shade(6));
    e.Box(b.left + 50, 26, b.left + 79, 26, shade(1));
    e.Box(b.left, 25, b.left, 26, shade(9));
  }
}

void ExpectSeparator(ExpectedPlane& e, uint8_t panel) { e.Box(3, 101, 76, 101, static_cast<uint8_t>(panel - 9)); }

class PullDownMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    UseStartUpSettings();
    savedDataDirectory = DataDirectory;
    DataDirectory = DataDir();
    ClickState = 1;
    KeyChar = KeyNone;
    ExtKeyChar = KeyNone;
    ExtKeyFlag = 0;
    CurrentTool = 3;
    LastTool = 0;
    MenuItem = 0;
    PrevFileName = "NONAME.DPC";
    UseBlankFont(6);
  }
  void TearDown() override {
    DataDirectory = savedDataDirectory;
    ScreenBuffer = nullptr;
    PictureBuffer = nullptr;
    MenuNumber = 0;
    MenuItem = 0;
  }

  // Draw menu `menu` with the pointer at (x, y) and no click into `plane`.
  void Draw(uint8_t menu, uint16_t x, uint8_t y, GuardedPlane& target) {
    MenuNumber = menu;
    MouseX = x;
    MouseY = y;
    ClickState = 1;
    PullDownMenu(Highlight, target.data());
  }

  GuardedPlane plane{Before};
  std::string savedDataDirectory;
};

// ---------------------------------------------------------------- drawing

TEST_F(PullDownMenuTest, PanelHangsFromTheBarAndNothingElseChanges) {
  for (const uint8_t panel : {uint8_t{144}, uint8_t{5}}) {
    for (const MenuBox& b : Boxes) {
      SCOPED_TRACE("PanelColour " + std::to_string(panel) + ", menu " + std::to_string(b.menu));
      PanelColour = panel;
      plane = GuardedPlane(Before);
      Draw(b.menu, 5, 5, plane);  // above every item
      ExpectedPlane e(Before);
      ExpectPanel(e, b.menu, panel);
      if (b.menu == 1) ExpectSeparator(e, panel);
      EXPECT_TRUE(SamePlane(plane, e));
      EXPECT_EQ(MenuItem, 0);
      EXPECT_EQ(MenuNumber, b.menu);
    }
  }
}

TEST_F(PullDownMenuTest, StartUpShadesOfTheFileAndHelpPanels) {
  Draw(1, 5, 5, plane);
  EXPECT_EQ(plane.at(0, 25), 135);  // the join's left column
  EXPECT_EQ(plane.at(0, 26), 135);
  EXPECT_EQ(plane.at(1, 25), 138);  // the join's face over the panel's top edge
  EXPECT_EQ(plane.at(49, 26), 138);
  EXPECT_EQ(plane.at(50, 25), Before);
  EXPECT_EQ(plane.at(50, 26), 143);  // the top edge right of the join
  EXPECT_EQ(plane.at(79, 26), 143);
  EXPECT_EQ(plane.at(80, 26), Before);
  EXPECT_EQ(plane.at(0, 60), 135);   // left edge
  EXPECT_EQ(plane.at(79, 60), 141);  // right edge
  EXPECT_EQ(plane.at(40, 60), 138);  // face
  EXPECT_EQ(plane.at(0, 113), 134);  // bottom edge
  EXPECT_EQ(plane.at(78, 113), 134);
  EXPECT_EQ(plane.at(79, 113), 138);
  EXPECT_EQ(plane.at(40, 114), Before);
  EXPECT_EQ(plane.at(2, 101), 138);  // the separator, columns 3 to 76
  EXPECT_EQ(plane.at(3, 101), 135);
  EXPECT_EQ(plane.at(76, 101), 135);
  EXPECT_EQ(plane.at(77, 101), 138);

  plane = GuardedPlane(Before);
  Draw(7, 5, 5, plane);
  EXPECT_EQ(plane.at(268, 25), Before);
  EXPECT_EQ(plane.at(269, 25), 138);
  EXPECT_EQ(plane.at(317, 26), 138);
  EXPECT_EQ(plane.at(318, 25), Before);
  EXPECT_EQ(plane.at(240, 25), Before);  // no left column for Help
  EXPECT_EQ(plane.at(240, 26), 138);     // the panel's top-left corner
  EXPECT_EQ(plane.at(268, 26), 143);
  EXPECT_EQ(plane.at(318, 26), 143);
  EXPECT_EQ(plane.at(319, 26), 143);
  EXPECT_EQ(plane.at(319, 61), 138);
  EXPECT_EQ(plane.at(280, 62), Before);
}

struct BarCase {
  uint8_t menu;
  uint16_t x;
  uint8_t y;
  uint8_t item;
  int top, bottom;       // the bar's rows
  int first, last;       // and columns
};

TEST_F(PullDownMenuTest, HoveredItemGetsAThirteenCellBarInTheHighlightColour) {
  const BarCase cases[] = {
      {1, 40, 30, 1, 30, 39, 1, 78},     {1, 40, 95, 7, 90, 99, 1, 78},
      {1, 40, 102, 8, 102, 111, 1, 78},  // the path line's bar reaches row 111
      {1, 40, 110, 8, 102, 111, 1, 78},  {2, 60, 105, 8, 100, 109, 37, 114},
      {3, 100, 112, 9, 110, 119, 75, 152}, {3, 100, 135, 11, 130, 139, 75, 152},
      {4, 150, 45, 2, 40, 49, 117, 194}, {5, 200, 69, 4, 60, 69, 171, 248},
      {6, 250, 30, 1, 30, 39, 224, 301}, {7, 300, 59, 3, 50, 59, 241, 318},
  };
  for (const BarCase& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu) + ", pointer (" + std::to_string(c.x) + "," +
                 std::to_string(c.y) + ")");
    plane = GuardedPlane(Before);
    Draw(c.menu, c.x, c.y, plane);
    EXPECT_EQ(MenuItem, c.item);
    ExpectedPlane e(Before);
    ExpectPanel(e, c.menu, 144);
    e.Box(c.first, c.top, c.last, c.bottom, Highlight);
    if (c.menu == 1) ExpectSeparator(e, 144);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

TEST_F(PullDownMenuTest, HighlightFollowsThePointerFromPassToPass) {
  struct Step {
    uint8_t y;
    uint16_t x;
    int top, bottom;  // 0, 0: no bar
  };
  const Step steps[] = {{35, 40, 30, 39}, {75, 40, 70, 79}, {105, 40, 102, 111},
                        {75, 80, 0, 0},   {45, 1, 40, 49},  {101, 40, 0, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE("pointer (" + std::to_string(s.x) + "," + std::to_string(s.y) + ")");
    Draw(1, s.x, s.y, plane);  // the same plane, pass after pass
    ExpectedPlane e(Before);
    ExpectPanel(e, 1, 144);
    if (s.top != 0) e.Box(1, s.top, 78, s.bottom, Highlight);
    ExpectSeparator(e, 144);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

struct WidthCase {
  uint8_t menu;
  uint16_t x;
  int width;
  int last;  // the bar's last column, cut at the plane's edge
};

TEST_F(PullDownMenuTest, HighlightBarIsThirteenCellsInAnyFontWidth) {
  const WidthCase cases[] = {{1, 40, 4, 52},   {1, 40, 6, 78},   {1, 40, 10, 130}, {3, 100, 8, 178},
                             {7, 300, 4, 292}, {7, 300, 6, 318}, {7, 300, 10, 319}, {1, 40, 0, 0}};
  for (const WidthCase& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu) + ", font width " + std::to_string(c.width));
    UseBlankFont(c.width);
    plane = GuardedPlane(Before);
    Draw(c.menu, c.x, 45, plane);  // item 2
    EXPECT_EQ(MenuItem, 2);
    ExpectedPlane e(Before);
    ExpectPanel(e, c.menu, 144);
    e.Box(BoxOf(c.menu).left + 1, 40, c.last, 49, Highlight);
    if (c.menu == 1) ExpectSeparator(e, 144);
    EXPECT_TRUE(SamePlane(plane, e));
  }
}

// ---------------------------------------------------------------- hit-test

struct HitCase {
  uint8_t menu;
  uint16_t x;
  uint8_t y;
  uint8_t item;
};

TEST_F(PullDownMenuTest, PointerSelectsTheItemOfItsRowBetweenTheMenusBounds) {
  const HitCase cases[] = {
      // File: x 1 to 79; items at rows 30 + 10 (k - 1) to 39 + 10 (k - 1);
      // the path line at 102 to 110.
      {1, 40, 29, 0}, {1, 40, 30, 1}, {1, 40, 39, 1}, {1, 40, 40, 2}, {1, 40, 99, 7}, {1, 40, 100, 0},
      {1, 40, 101, 0}, {1, 40, 102, 8}, {1, 40, 110, 8}, {1, 40, 111, 0}, {1, 0, 50, 0}, {1, 1, 50, 3},
      {1, 79, 50, 3}, {1, 80, 50, 0}, {1, 80, 105, 0},
      // Edit: x 36 to 115; item 8 at 100 to 109.
      {2, 35, 30, 0}, {2, 36, 30, 1}, {2, 115, 30, 1}, {2, 116, 30, 0}, {2, 60, 99, 7}, {2, 60, 100, 8},
      {2, 60, 109, 8}, {2, 60, 110, 0},
      // Tools: x 75 to 153; items 8 to 11 at 100 to 139.
      {3, 74, 30, 0}, {3, 75, 30, 1}, {3, 153, 30, 1}, {3, 154, 30, 0}, {3, 100, 100, 8}, {3, 100, 109, 8},
      {3, 100, 110, 9}, {3, 100, 119, 9}, {3, 100, 120, 10}, {3, 100, 129, 10}, {3, 100, 130, 11},
      {3, 100, 139, 11}, {3, 100, 140, 0}, {3, 153, 139, 11}, {3, 154, 139, 0},
      // Filters: x 117 to 195; item 8 the last.
      {4, 116, 50, 0}, {4, 117, 50, 3}, {4, 195, 50, 3}, {4, 196, 50, 0}, {4, 150, 109, 8}, {4, 150, 110, 0},
      // Palette: x 171 to 248; four items.
      {5, 170, 30, 0}, {5, 171, 30, 1}, {5, 248, 69, 4}, {5, 249, 69, 0}, {5, 200, 70, 0},
      // Options: x 224 to 302; four items.
      {6, 223, 30, 0}, {6, 224, 30, 1}, {6, 302, 69, 4}, {6, 303, 69, 0}, {6, 250, 70, 0},
      // Help: x 241 to 319; three items.
      {7, 240, 30, 0}, {7, 241, 30, 1}, {7, 319, 59, 3}, {7, 320, 59, 0}, {7, 300, 60, 0}, {7, 300, 26, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu) + ", pointer (" + std::to_string(c.x) + "," +
                 std::to_string(c.y) + ")");
    MenuItem = 99;
    Draw(c.menu, c.x, c.y, plane);
    EXPECT_EQ(MenuItem, c.item);
  }
}

// ---------------------------------------------------------------- texts

struct TextCase {
  uint8_t menu;
  int titleX;
  const char* title;
  int textX;
  std::vector<std::string> items;
};

TEST_F(PullDownMenuTest, TitleAndItemsStandInTheirPlacesOverTheirShadows) {
  const TextCase cases[] = {
      {1, 4, " File ", 5,
       {"New File  F1", "Load File F2", "Save As   F3", "Save      F4", "Print     F9", "Settings F10",
        "Exit     Esc"}},
      {2, 40, " Edit ", 34,
       {" Undo       Z", " Size       A", " Copy       C", " Cut        X", " Paste      V", " Flip       F",
        " Mirror     D", " Rotate     S"}},
      {3, 76, " Tools", 72,
       {" Pointer    1", " Zoom       2", " Marker     3", " H Roller   4", " V Roller   5", " Text       6",
        " Droper     7", " Shape      8", " Selecter   9", " FX/Fill    0", " Pal Editor P"}},
      {4, 118, " Filters", 114,
       {" Invert     I", " TransColor T", " MagicColor G", " FreakColor H", " ColorMatch J", " MeltImage  M",
        " Smudge     <", " Explosion  >   "}},
      {5, 172, " Palette", 169, {" Pal Editor P", " Load Pal   [", " Save Pal   ]", " Rotate Pal \\"}},
      {6, 226, " Options    ", 222, {" Sys Colors '", " Start File :", " Controls   L", " Other Opts K"}},
      {7, 280, " Help", 238, {" Index      ?", " Keys       K", " About Pelm Q"}},
  };
  UseCodeFont(6);
  for (const TextCase& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu));
    plane = GuardedPlane(Before);
    Draw(c.menu, 5, 5, plane);
    EXPECT_EQ(ReadText(plane, c.titleX, 15, Highlight), c.title);
    EXPECT_EQ(BelowFirstCell(plane, c.titleX, 15, c.title[0]), Shadow);
    for (size_t k = 1; k <= c.items.size(); ++k) {
      SCOPED_TRACE("item " + std::to_string(k));
      const int y = 20 + 10 * static_cast<int>(k);
      EXPECT_EQ(ReadText(plane, c.textX, y, 144), c.items[k - 1]);
      EXPECT_EQ(BelowFirstCell(plane, c.textX, y, c.items[k - 1][0]), 136);
    }
    // Nothing where one more item would stand (File's path line stands there).
    if (c.menu != 1) {
      EXPECT_EQ(ReadText(plane, c.textX, 20 + 10 * static_cast<int>(c.items.size() + 1), 144), "");
    }
  }
}

TEST_F(PullDownMenuTest, TextsAreDrawnOverTheHighlightInTheirOwnColours) {
  UseCodeFont(6);
  MenuTitleColour = 150;  // a shadow 12 darker
  Draw(3, 100, 52, plane);  // Tools item 3
  ASSERT_EQ(MenuItem, 3);
  EXPECT_EQ(ReadText(plane, 72, 50, 150), " Marker     3");
  EXPECT_EQ(BelowFirstCell(plane, 72, 50, ' '), 138);
  EXPECT_EQ(plane.at(76, 50), Highlight);  // beside the marks, the bar shows
  EXPECT_EQ(plane.at(75, 59), Highlight);
  EXPECT_EQ(ReadText(plane, 72, 60, 150), " H Roller   4");
  EXPECT_EQ(ReadText(plane, 76, 15, Highlight), " Tools");
}

struct PathCase {
  const char* name;
  int width;
  const char* shown;  // read from x = 5, one cell every `width` columns
};

TEST_F(PullDownMenuTest, PathLineShowsTheEndOfTheNameAfterTheSeparator) {
  const PathCase cases[] = {
      {"C:\\PICS\\SUNSET.DPC", 6, "S\\SUNSET.DPC"},  // characters 7 to 18
      {"NONAME.DPC", 6, " NONAME.DPC"},
      {"ABCDEFGH.DPC", 6, "ABCDEFGH.DPC"},  // 12 characters: all of them, no blank
      {"ABCDEFG.DPC", 6, " ABCDEFG.DPC"},   // 11: whole, after a blank cell
      {"", 6, " "},
      {"NONAME.DPC", 8, " NONAME.DPC"},
      {"C:\\PICS\\SUNSET.DPC", 4, "S\\SUNSET.DPC"},
  };
  UseCodeFont(6);
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " in a font " + std::to_string(c.width) + " wide");
    UseCodeFont(c.width);
    PrevFileName = c.name;
    plane = GuardedPlane(Before);
    Draw(1, 5, 5, plane);
    EXPECT_EQ(ReadText(plane, 5, 103, 144), c.shown);
    // Drawn without a shadow: below the first cell's lowest mark, the face.
    EXPECT_EQ(BelowFirstCell(plane, 5, 103, c.shown[0]), 138);
    EXPECT_EQ(plane.at(3, 101), 135);  // the separator over it
    EXPECT_EQ(plane.at(76, 101), 135);
  }

  // The 18-character name in the 6-pixel cells: its last cell at x 71 to 76,
  // nothing of it to the right.
  UseCodeFont(6);
  PrevFileName = "C:\\PICS\\SUNSET.DPC";
  plane = GuardedPlane(Before);
  Draw(1, 5, 5, plane);
  EXPECT_EQ(plane.at(71, 103 + 1), 144);  // "C" = 67: bits 0, 1 and 6
  for (int y = 102; y <= 111; ++y)
    for (int x = 72; x <= 79; ++x) EXPECT_NE(plane.at(x, y), 144) << "(" << x << "," << y << ")";

  // A name far longer than a string of the program may be.
  PrevFileName = std::string(300, 'A') + "Z.DPC";
  plane = GuardedPlane(Before);
  Draw(1, 5, 5, plane);
  EXPECT_EQ(ReadText(plane, 5, 103, 144), "AAAAAAAZ.DPC");
}

// With the delivered font: the menu changes the panel, the join and the
// title's cells in the bar, nothing else; the title's cells hold only the
// highlight and its shadow.
TEST_F(PullDownMenuTest, DeliveredFontDrawsOnlyInsideTheMenu) {
  ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
  ASSERT_EQ(FontWidth, 6);
  struct Title {
    int x;
    int cells;
  };
  const Title titles[] = {{4, 6}, {40, 6}, {76, 6}, {118, 8}, {172, 8}, {226, 12}, {280, 5}};
  PrevFileName = "C:\\PICS\\SUNSET.DPC";
  for (const MenuBox& b : Boxes) {
    SCOPED_TRACE("menu " + std::to_string(b.menu));
    const Title& t = titles[b.menu - 1];
    plane = GuardedPlane(Before);
    Draw(b.menu, static_cast<uint16_t>(b.left + 40), 52, plane);  // item 3
    ASSERT_EQ(MenuItem, 3);
    int inkInTitle = 0;
    for (int y = 0; y < ScreenHeight; ++y)
      for (int x = 0; x < ScreenWidth; ++x) {
        const bool inPanel = x >= b.left && x <= b.left + 79 && y >= 25 && y <= b.bottom;
        const bool inTitle = x >= t.x && x < t.x + 6 * t.cells && y >= 15 && y <= 24;
        const uint8_t p = plane.at(x, y);
        if (inTitle) {
          EXPECT_TRUE(p == Before || p == Highlight || p == Shadow) << "(" << x << "," << y << ") is " << int{p};
          inkInTitle += p == Highlight;
        } else if (!inPanel) {
          EXPECT_EQ(p, Before) << "(" << x << "," << y << ")";
        }
      }
    EXPECT_GT(inkInTitle, 0);
    EXPECT_TRUE(plane.GuardsIntact());
    EXPECT_EQ(MenuNumber, b.menu);  // no click: the menu stays open, no key
    EXPECT_EQ(KeyChar, KeyNone);
    EXPECT_EQ(ExtKeyFlag, 0);
    EXPECT_EQ(CurrentTool, 3);
    EXPECT_EQ(LastTool, 0);
  }
}

TEST_F(PullDownMenuTest, NoSuchMenuDrawsNothingAndCloses) {
  GuardedPlane screen(Before);
  ScreenBuffer = screen.data();
  for (const uint8_t menu : {uint8_t{8}, uint8_t{255}, uint8_t{0}}) {
    SCOPED_TRACE("MenuNumber " + std::to_string(menu));
    MenuNumber = menu;
    MenuItem = 4;
    MouseX = 40;
    MouseY = 52;
    ClickState = 2;
    PullDownMenu(Highlight, plane.data());
    EXPECT_EQ(MenuNumber, 0);
    EXPECT_EQ(MenuItem, 0);
    EXPECT_EQ(KeyChar, KeyNone);
    EXPECT_EQ(ExtKeyFlag, 0);
    EXPECT_EQ(CurrentTool, 3);
    EXPECT_TRUE(SamePlane(plane, ExpectedPlane(Before)));
    EXPECT_TRUE(SamePlane(screen, ExpectedPlane(Before)));
  }
}

TEST_F(PullDownMenuTest, LargestFontAndExtremePointerStayOnThePlane) {
  UseSolidFont(10, 12);
  const uint16_t xs[] = {0, 1, 160, 241, 319, 320};
  const uint8_t ys[] = {0, 30, 105, 139, 199};
  for (const std::string& name : {std::string(), std::string(300, 'Q')}) {
    PrevFileName = name;
    for (const MenuBox& b : Boxes)
      for (const uint16_t x : xs)
        for (const uint8_t y : ys) {
          PanelColour = static_cast<uint8_t>(x + y);
          Draw(b.menu, x, y, plane);
        }
  }
  EXPECT_TRUE(plane.GuardsIntact());
  // Nothing below the lowest panel (Tools, to row 141) and the shadow of its
  // last item, rows 131 to 142.
  for (int y = 143; y < ScreenHeight; ++y)
    for (int x = 0; x < ScreenWidth; ++x) ASSERT_EQ(plane.at(x, y), Before) << "(" << x << "," << y << ")";
}

// ---------------------------------------------------------------- clicks

// Clicks close menus with RedrawScreen, which repaints the ScreenBuffer from
// the data files; the clicked menu is drawn into that same plane.
class MenuClickTest : public PullDownMenuTest {
 protected:
  void SetUp() override {
    PullDownMenuTest::SetUp();
    ASSERT_EQ(LoadFont(DataDir() + "/PELM.PMF"), 0);
    DataDirectory = DataDir();
    LoadCursorSpriteFiles();
    LoadMenuBarLogos();
    ScreenBuffer = screen.data();
    PictureBuffer = picture.data();
    WindowCount = 0;
    here = std::make_unique<TempDir>();
  }
  void TearDown() override {
    here.reset();
    PullDownMenuTest::TearDown();
  }

  void Click(uint8_t menu, uint16_t x, uint8_t y, uint8_t click = 2) {
    std::memset(screen.data(), Before, PlaneSize);  // ScreenBuffer stays this plane
    MenuNumber = menu;
    MouseX = x;
    MouseY = y;
    ClickState = click;
    PullDownMenu(Highlight, screen.data());
  }

  // The menu closed: both numbers 0 and the screen as RedrawScreen paints it.
  ::testing::AssertionResult Closed() {
    if (MenuNumber != 0 || MenuItem != 0)
      return ::testing::AssertionFailure() << "MenuNumber " << int{MenuNumber} << ", MenuItem " << int{MenuItem};
    GuardedPlane redrawn(Before);
    ScreenBuffer = redrawn.data();
    RedrawScreen();
    ScreenBuffer = screen.data();
    return SamePlane(screen, ExpectedPlane(redrawn.data()));
  }

  // The menu stayed open: the screen as the same pass without a click draws it.
  ::testing::AssertionResult StayedOpen(uint8_t menu, uint8_t item) {
    if (MenuNumber != menu || MenuItem != item)
      return ::testing::AssertionFailure() << "MenuNumber " << int{MenuNumber} << ", MenuItem " << int{MenuItem};
    GuardedPlane unclicked(Before);
    Draw(menu, MouseX, MouseY, unclicked);
    return SamePlane(screen, ExpectedPlane(unclicked.data()));
  }

  GuardedPlane screen{Before};
  GuardedPlane picture{0};
  std::unique_ptr<TempDir> here;
};

// The fixture of the tests of one program alone, which run in that
// program's pass only (tests/CMakeLists.txt).
using PlannedMenuClickTest = MenuClickTest;
using ClassicMenuClickTest = MenuClickTest;

struct KeyCase {
  const char* what;
  uint8_t menu;
  uint16_t x;
  uint8_t y;
  uint8_t click;
  uint8_t flagBefore;  // an extended key (F5) read in the same pass, or none
  char key;            // KeyChar, ExtKeyFlag and ExtKeyChar after the click
  uint8_t flag;
  char scan;
  char edit = 0;  // MenuEditCommand after the click
};

// Flip, Mirror and Rotate inject no key: they name their operation in
// MenuEditCommand, and the key read in the same pass stays as it was.
TEST_F(ClassicMenuClickTest, FileEditAndPaletteInjectTheirKeysAndClose) {
  ClassicProgram classic;  // Undo, Size, Copy, Cut and Paste are labels, and Save is Save As, in the classic program only
  constexpr char F1 = 59, F2 = 60, F3 = 61, F5 = 63, Esc = 27;
  const KeyCase cases[] = {
      {"New File", 1, 40, 30, 2, 0, KeyNone, 1, F1},
      {"Load File", 1, 40, 40, 2, 0, KeyNone, 1, F2},
      {"Save As", 1, 40, 50, 2, 0, KeyNone, 1, F3},
      {"Save does what Save As does", 1, 40, 60, 2, 0, KeyNone, 1, F3},
      {"Load File by a secondary click", 1, 40, 45, 3, 0, KeyNone, 1, F2},
      {"Print", 1, 40, 70, 2, 0, KeyNone, 0, KeyNone},
      {"Settings", 1, 40, 80, 2, 1, KeyNone, 1, F5},
      {"Exit", 1, 40, 90, 2, 0, Esc, 0, KeyNone},
      {"Exit clears an extended key", 1, 40, 99, 2, 1, Esc, 0, F5},
      {"between Exit and the path line", 1, 40, 100, 2, 0, KeyNone, 0, KeyNone},
      {"the path line", 1, 40, 105, 2, 0, KeyNone, 0, KeyNone},
      {"File on its right bound", 1, 80, 30, 2, 0, KeyNone, 0, KeyNone},
      {"Undo", 2, 60, 30, 2, 0, KeyNone, 0, KeyNone},
      {"Size", 2, 60, 40, 2, 0, KeyNone, 0, KeyNone},
      {"Copy", 2, 60, 50, 2, 0, KeyNone, 0, KeyNone},
      {"Cut", 2, 60, 60, 2, 0, KeyNone, 0, KeyNone},
      {"Paste", 2, 60, 70, 2, 1, KeyNone, 1, F5},
      {"Flip", 2, 60, 80, 2, 1, KeyNone, 1, F5, 'F'},
      {"Mirror", 2, 60, 90, 2, 0, KeyNone, 0, KeyNone, 'D'},
      {"Rotate", 2, 60, 109, 3, 1, KeyNone, 1, F5, 'S'},
      {"below Rotate", 2, 60, 110, 2, 0, KeyNone, 0, KeyNone},
      {"Pal Editor", 5, 200, 30, 2, 0, 'P', 0, KeyNone},
      {"Load Pal", 5, 200, 40, 2, 0, '[', 0, KeyNone},
      {"Save Pal", 5, 200, 50, 2, 0, ']', 0, KeyNone},
      {"Rotate Pal", 5, 200, 69, 3, 0, '\\', 0, KeyNone},
      {"below Rotate Pal", 5, 200, 70, 2, 0, KeyNone, 0, KeyNone},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    KeyChar = KeyNone;
    ExtKeyFlag = c.flagBefore;
    ExtKeyChar = c.flagBefore ? F5 : KeyNone;
    Click(c.menu, c.x, c.y, c.click);
    EXPECT_EQ(MenuEditCommand, c.edit);
    EXPECT_EQ(KeyChar, c.key);
    EXPECT_EQ(ExtKeyFlag, c.flag);
    EXPECT_EQ(ExtKeyChar, c.scan);
    EXPECT_EQ(CurrentTool, 3);
    EXPECT_EQ(LastTool, 0);
    EXPECT_TRUE(Closed());
  }
}

TEST_F(PlannedMenuClickTest, EditEntriesGiveTheirKeysInThePlannedProgram) {
  PlannedProgram planned;
  constexpr char F5 = 63;
  const KeyCase cases[] = {
      {"Undo", 2, 60, 30, 2, 0, 'Z', 0, KeyNone},
      {"Undo by a secondary click, an extended key read too", 2, 60, 39, 3, 1, 'Z', 0, F5},
      {"Size", 2, 60, 40, 2, 0, 'A', 0, KeyNone},
      {"Size, an extended key read too", 2, 60, 49, 2, 1, 'A', 0, F5},
      {"Copy", 2, 60, 50, 2, 0, 'C', 0, KeyNone},
      {"Copy by a secondary click", 2, 60, 59, 3, 0, 'C', 0, KeyNone},
      {"Cut", 2, 60, 60, 2, 0, 'X', 0, KeyNone},
      {"Paste clears an extended key", 2, 60, 70, 2, 1, 'V', 0, F5},
      {"Paste on its last row", 2, 60, 79, 2, 0, 'V', 0, KeyNone},
      {"Edit on its left bound", 2, 35, 30, 2, 0, KeyNone, 0, KeyNone},
      {"Edit on its left bound, at Copy", 2, 35, 50, 2, 0, KeyNone, 0, KeyNone},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    KeyChar = KeyNone;
    ExtKeyFlag = c.flagBefore;
    ExtKeyChar = c.flagBefore ? F5 : KeyNone;
    Click(c.menu, c.x, c.y, c.click);
    EXPECT_EQ(MenuEditCommand, c.edit);
    EXPECT_EQ(KeyChar, c.key);
    EXPECT_EQ(ExtKeyFlag, c.flag);
    EXPECT_EQ(ExtKeyChar, c.scan);
    EXPECT_EQ(CurrentTool, 3);
    EXPECT_TRUE(Closed());
  }
}

// File's "Save      F4" entry injects F4 in the planned program, the save
// under the picture's own name, and F3 in the classic one, where Save is
// Save As; "Save As   F3" injects F3 in both.
TEST_F(MenuClickTest, TheSaveEntryInjectsTheKeyOfItsProgram) {
  constexpr char F3 = 61, F4 = 62;
  struct Case {
    const char* what;
    bool classic;
    uint8_t y;
    char scan;
  };
  const Case cases[] = {
      {"Save As, planned", false, 50, F3},
      {"Save As, classic", true, 50, F3},
      {"Save, planned", false, 60, F4},
      {"Save, classic", true, 69, F3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramFor program(c.classic);
    KeyChar = KeyNone;
    ExtKeyFlag = 0;
    ExtKeyChar = KeyNone;
    Click(1, 40, c.y);
    EXPECT_EQ(KeyChar, KeyNone);
    EXPECT_EQ(ExtKeyFlag, 1);
    EXPECT_EQ(ExtKeyChar, c.scan);
    EXPECT_TRUE(Closed());
  }
}

struct ToolCase {
  const char* what;
  uint16_t x;
  uint8_t y;
  ToolId before;
  ToolId after;
};

TEST_F(ClassicMenuClickTest, ToolsSelectTheToolRememberTheLastAndReloadTheSprites) {
  // FX/Fill keeps the tool in the classic program only.
  ClassicProgram classic;
  const ToolCase cases[] = {
      {"Pointer", 100, 30, 3, 1},     {"Zoom", 100, 40, 3, 2},       {"Marker", 100, 50, 1, 3},
      {"H Roller", 100, 60, 3, 4},    {"V Roller", 100, 70, 3, 5},   {"Text", 100, 80, 3, 6},
      {"Droper", 100, 90, 3, 7},      {"Shape", 100, 100, 3, 8},     {"Selecter", 100, 119, 3, 9},
      {"FX/Fill", 100, 120, 3, 3},    {"Pal Editor", 100, 139, 7, 7}, {"below the items", 100, 140, 3, 3},
      {"left bound", 74, 30, 2, 2},   {"right bound", 154, 30, 3, 3}, {"FX/Fill kept", 100, 125, 0, 0},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentTool = c.before;
    LastTool = 9;
    ClearCursorStores();
    Click(3, c.x, c.y);
    EXPECT_EQ(CurrentTool, c.after);
    EXPECT_EQ(LastTool, c.before);
    for (int slot = 1; slot <= 3; ++slot) {
      const std::vector<uint8_t> file = ReadFileBytes(DataDir() + "/" + CursorFileName(c.after, slot));
      ASSERT_EQ(file.size(), 4u + 2u * CursorBytes);
      int wrong = 0;
      for (int i = 0; i < CursorBytes; ++i) wrong += CursorSprite[slot][i] != file[4 + 2 * static_cast<size_t>(i)];
      EXPECT_EQ(wrong, 0) << "slot " << slot << " is not " << CursorFileName(c.after, slot);
    }
    EXPECT_EQ(KeyChar, KeyNone);
    EXPECT_EQ(ExtKeyFlag, 0);
    EXPECT_TRUE(Closed());
  }
}

TEST_F(PlannedMenuClickTest, ThePlannedProgramsFxFillChoosesToolZero) {
  PlannedProgram planned;
  const ToolCase cases[] = {
      {"FX/Fill", 100, 120, 3, 0},   {"FX/Fill, its last row", 100, 129, 8, 0}, {"Shape", 100, 100, 0, 8},
      {"Selecter", 100, 110, 0, 9}, {"Pal Editor keeps the tool", 100, 130, 0, 0},
  };
  for (const ToolCase& c : cases) {
    SCOPED_TRACE(c.what);
    CurrentTool = c.before;
    LastTool = 5;
    Click(3, c.x, c.y);
    EXPECT_EQ(CurrentTool, c.after);
    EXPECT_EQ(LastTool, c.before);
    EXPECT_TRUE(Closed());
  }
}

struct LabelCase {
  uint8_t menu;
  uint16_t x;
  uint8_t y;
  uint8_t item;  // 0: the click closes the menu
};

TEST_F(ClassicMenuClickTest, FiltersOptionsAndHelpStayOpenOnAnItemAndCloseBesideThem) {
  ClassicProgram classic;  // the planned Filters entries act and close the menu
  const LabelCase cases[] = {
      {4, 150, 30, 1}, {4, 150, 105, 8}, {4, 150, 110, 0}, {4, 196, 30, 0}, {6, 250, 30, 1},
      {6, 250, 65, 4}, {6, 250, 70, 0},  {6, 303, 65, 0},  {7, 300, 30, 1}, {7, 319, 55, 3},
      {7, 300, 60, 0}, {7, 320, 30, 0},  {7, 280, 20, 0},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE("menu " + std::to_string(c.menu) + ", pointer (" + std::to_string(c.x) + "," +
                 std::to_string(c.y) + ")");
    Click(c.menu, c.x, c.y);
    EXPECT_EQ(KeyChar, KeyNone);
    EXPECT_EQ(ExtKeyFlag, 0);
    EXPECT_EQ(CurrentTool, 3);
    if (c.item == 0) {
      EXPECT_TRUE(Closed());
    } else {
      EXPECT_TRUE(StayedOpen(c.menu, c.item));
    }
  }
}

}  // namespace
