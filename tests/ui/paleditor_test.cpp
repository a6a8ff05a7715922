// The palette editor's pure parts: the spread ramp, the slider's value from
// the pointer's column, what a click at a place hits, the window's pixels,
// and the edits as they reach the DAC.
#include "ui/paleditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/font.h"
#include "display/shared.h"
#include "display/video.h"
#include "support/test_support.h"

namespace {

struct Rgb {
  int r, g, b;
};
bool operator==(const Rgb& a, const Rgb& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb EntryOf(const uint8_t (&rgb)[PaletteBytes], int i) { return {rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]}; }
void SetEntry(uint8_t (&rgb)[PaletteBytes], int i, Rgb c) {
  rgb[i * 3] = static_cast<uint8_t>(c.r);
  rgb[i * 3 + 1] = static_cast<uint8_t>(c.g);
  rgb[i * 3 + 2] = static_cast<uint8_t>(c.b);
}

Rgb DacOf(int i) {
  uint8_t r, g, b;
  GetDacEntry(static_cast<uint8_t>(i), r, g, b);
  return {r, g, b};
}

// Every entry (7, 7, 7) but the two ends; after the spread the listed
// entries hold the listed colours and every entry outside the ends is still
// (7, 7, 7).
TEST(PalSpread, RampsBetweenTheEndsRoundingHalvesUp) {
  struct Case {
    const char* what;
    int a, b;
    Rgb colourA, colourB;
    std::vector<std::pair<int, Rgb>> expected;
  };
  const Case cases[] = {
      {"four steps of red", 0, 4, {0, 0, 0}, {40, 0, 0},
       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {20, 0, 0}}, {3, {30, 0, 0}}, {4, {40, 0, 0}}}},
      {"the same, reversed order", 4, 0, {40, 0, 0}, {0, 0, 0},
       {{0, {0, 0, 0}}, {1, {10, 0, 0}}, {2, {20, 0, 0}}, {3, {30, 0, 0}}, {4, {40, 0, 0}}}},
      {"thirds, each component", 10, 13, {5, 6, 15}, {63, 20, 63},
       {{10, {5, 6, 15}}, {11, {24, 11, 31}}, {12, {44, 15, 47}}, {13, {63, 20, 63}}}},
      {"thirds, reversed order", 13, 10, {63, 20, 63}, {5, 6, 15},
       {{10, {5, 6, 15}}, {11, {24, 11, 31}}, {12, {44, 15, 47}}, {13, {63, 20, 63}}}},
      {"halves go up, rising", 20, 22, {0, 2, 0}, {1, 5, 63}, {{21, {1, 4, 32}}}},
      {"halves go up, falling", 20, 22, {63, 5, 1}, {0, 2, 0}, {{21, {32, 4, 1}}}},
      {"halves go up, falling, reversed order", 22, 20, {0, 2, 0}, {63, 5, 1}, {{21, {32, 4, 1}}}},
      {"quarters", 100, 104, {0, 63, 1}, {63, 0, 2},
       {{101, {16, 47, 1}}, {102, {32, 32, 2}}, {103, {47, 16, 2}}}},
      {"the whole palette", 0, 255, {0, 0, 63}, {63, 63, 0},
       {{1, {0, 0, 63}}, {2, {0, 0, 63}}, {3, {1, 1, 62}}, {128, {32, 32, 31}}, {254, {63, 63, 0}}}},
      {"equal ends", 50, 50, {9, 9, 9}, {9, 9, 9}, {{50, {9, 9, 9}}}},
      {"neighbours: nothing between", 60, 61, {1, 2, 3}, {4, 5, 6}, {{60, {1, 2, 3}}, {61, {4, 5, 6}}}},
  };
  for (const Case& c : cases) {
    uint8_t rgb[PaletteBytes];
    std::memset(rgb, 7, sizeof rgb);
    SetEntry(rgb, c.a, c.colourA);
    SetEntry(rgb, c.b, c.colourB);
    SpreadRamp(rgb, static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b));
    for (const auto& e : c.expected) EXPECT_EQ(EntryOf(rgb, e.first), e.second) << c.what << ", entry " << e.first;
    const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    for (int i = 0; i < PaletteEntries; ++i) {
      if (i < lo || i > hi) {
        EXPECT_EQ(EntryOf(rgb, i), (Rgb{7, 7, 7})) << c.what << ", entry " << i;
      }
    }
  }
}

TEST(PalSlider, ValueFromThePointersColumn) {
  const std::pair<int, int> cases[] = {{0, 0},    {228, 0},  {229, 0},  {230, 0},  {231, 1},
                                       {250, 20}, {292, 62}, {293, 63}, {294, 63}, {319, 63}};
  for (const auto& c : cases) EXPECT_EQ(SliderValueAt(c.first), c.second) << "x " << c.first;
}

TEST(PalHits, SwatchesByCoordinates) {
  struct Case {
    int x, y, entry;
  };
  const Case cases[] = {
      {100, 42, 0},    {105, 47, 0},    {106, 48, 0},  // the swatch, and its gap to the right and below
      {107, 42, 1},    {100, 49, 16},   {163, 105, 153}, {100, 147, 240}, {205, 42, 15},
      {211, 153, 255}, {99, 42, -1},    {100, 41, -1}, {212, 153, -1}, {211, 154, -1},
      {0, 0, -1},      {319, 199, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(SwatchAt(c.x, c.y), c.entry) << "(" << c.x << ", " << c.y << ")";
}

TEST(PalHits, SlidersAndButtonsByCoordinates) {
  struct Case {
    int x, y, slider;
    PalHit hit;
  };
  const Case cases[] = {
      {228, 76, 0, PalHit::Slider},  {227, 76, -1, PalHit::None},   {295, 80, 0, PalHit::Slider},
      {296, 80, -1, PalHit::None},   {250, 75, 0, PalHit::Slider},  {250, 84, 0, PalHit::Slider},
      {250, 85, -1, PalHit::None},   {250, 89, 1, PalHit::Slider},  {250, 98, 1, PalHit::Slider},
      {250, 103, 2, PalHit::Slider}, {250, 112, 2, PalHit::Slider}, {250, 113, -1, PalHit::None},
      {215, 118, -1, PalHit::Spread}, {313, 129, -1, PalHit::Spread}, {215, 134, -1, PalHit::Ok},
      {259, 145, -1, PalHit::Ok},    {262, 140, -1, PalHit::None},  {265, 134, -1, PalHit::Cancel},
      {313, 145, -1, PalHit::Cancel}, {307, 29, -1, PalHit::Close}, {315, 37, -1, PalHit::Close},
      {306, 29, -1, PalHit::None},   {150, 100, -1, PalHit::Swatch}, {250, 60, -1, PalHit::None},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SliderAt(c.x, c.y), c.slider) << "(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(static_cast<int>(PalHitAt(c.x, c.y)), static_cast<int>(c.hit)) << "(" << c.x << ", " << c.y << ")";
  }
}

struct Colours {
  Colours() {
    MenuBarColour = PanelColour = MenuTitleColour = 144;
    MenuBandColour = 0;
  }
  ~Colours() { ResetShared(); }
};

void EditorOn(uint8_t chosen, Rgb colour) {
  std::memset(PalEditor.work, 0, PaletteBytes);
  SetEntry(PalEditor.work, chosen, colour);
  PalEditor.chosen = chosen;
  PalEditor.component = 0;
  PalEditor.spreadPending = false;
  PalEditor.spreadFrom = chosen;
  PalEditor.dragSlider = -1;
  PalEditor.dragSwatches = false;
  PalEditor.end = PalEnd::Open;
  // A picture that uses every entry: no swatch is marked unused.
  for (uint32_t& count : PalEditor.use) count = 1;
}

TEST(PalWindow, DrawsTheFrameSwatchesMarkAndSliders) {
  Colours colours;
  EditorOn(17, {10, 20, 30});
  GuardedPlane plane(77);
  DrawPalEditor(plane.data());
  struct Pixel {
    const char* what;
    int x, y, colour;
  };
  const Pixel pixels[] = {
      {"outside the window", 95, 100, 77},
      {"outside the window", 100, 26, 77},
      {"top-left corner", 96, 27, 138},
      {"top edge", 200, 27, 143},
      {"left edge", 96, 100, 135},
      {"right edge", 317, 100, 141},
      {"bottom edge", 200, 162, 134},
      {"face", 212, 100, 138},
      {"title band", 250, 33, 0},
      {"close cross's frame", 308, 29, 141},
      {"close cross", 309, 31, 10},
      {"the grid's gap frame", 99, 41, 0},
      {"entry 0", 100, 42, 0},
      {"entry 1", 110, 45, 1},
      {"gap between 1 and 2", 113, 45, 0},
      {"entry 255", 208, 150, 255},
      {"entry 240", 102, 149, 240},
      {"the chosen entry's ring", 106, 48, 150},
      {"the chosen entry's ring", 113, 55, 150},
      {"inside the ring", 107, 49, 0},
      {"inside the ring", 112, 54, 0},
      {"the chosen entry's middle", 108, 50, 17},
      {"the chosen entry's middle", 111, 53, 17},
      {"the chosen colour, large", 260, 60, 17},
      {"its border", 215, 54, 0},
      {"red slider's marker", 216, 77, 10},
      {"red slider's marker tip", 218, 79, 10},
      {"no marker on green", 216, 91, 138},
      {"red track", 229, 75, 0},
      {"red bar", 230, 78, 40},
      {"red bar's end", 238, 81, 40},
      {"red knob at 10", 240, 76, 150},
      {"red knob at 10", 239, 83, 150},
      {"red track after the knob", 242, 78, 0},
      {"green bar", 248, 92, 2},
      {"green knob at 20", 250, 90, 150},
      {"blue bar", 258, 106, 9},
      {"blue knob at 30", 260, 104, 150},
      {"blue knob at 30", 261, 111, 150},
      {"blue track after the knob", 262, 106, 0},
      {"Spread button, not sunken", 220, 120, 138},
      {"OK button's top edge", 240, 134, 143},
      {"Cancel button's bottom edge", 290, 145, 134},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(plane.at(p.x, p.y), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST(PalWindow, MarksThePendingSpreadAndTheGreenSlider) {
  Colours colours;
  EditorOn(0, {0, 63, 0});
  PalEditor.component = 1;
  PalEditor.spreadPending = true;
  PalEditor.spreadFrom = 255;
  PalEditor.chosen = 0;
  GuardedPlane plane(77);
  DrawPalEditor(plane.data());
  EXPECT_EQ(plane.at(99, 41), 150) << "ring of the chosen entry 0";
  EXPECT_EQ(plane.at(204, 146), 40) << "ring of the spread's first end, 255";
  EXPECT_EQ(plane.at(211, 153), 40) << "ring of the spread's first end, 255";
  EXPECT_EQ(plane.at(205, 147), 0) << "inside that ring";
  EXPECT_EQ(plane.at(207, 149), 255) << "the middle of 255";
  EXPECT_EQ(plane.at(216, 91), 10) << "marker on green";
  EXPECT_EQ(plane.at(216, 77), 138) << "no marker on red";
  EXPECT_EQ(plane.at(220, 120), 134) << "the Spread button's groove";
  EXPECT_EQ(plane.at(235, 80), 0) << "red at 0: no bar";
  EXPECT_EQ(plane.at(229, 76), 150) << "red knob at 0";
  EXPECT_EQ(plane.at(291, 92), 2) << "green bar to 62";
  EXPECT_EQ(plane.at(294, 90), 150) << "green knob at 63";
  EXPECT_TRUE(plane.GuardsIntact());
}

// A font in which only the digits have ink: digit d one pixel, at column 0
// of glyph row d, so that a number's digits and their order can be read off
// the plane. The font the test found comes back afterwards.
struct DigitFont {
  uint8_t width = FontWidth, height = FontHeight;
  std::vector<uint8_t> table = std::vector<uint8_t>(sizeof FontTable);
  DigitFont() {
    std::memcpy(table.data(), FontTable, sizeof FontTable);
    std::memset(FontTable, 0, sizeof FontTable);
    FontWidth = 6;
    FontHeight = 8;
    for (int d = 0; d <= 7; ++d) FontTable['0' + d - FontFirstCode][0][d] = 1;
  }
  ~DigitFont() {
    std::memcpy(FontTable, table.data(), sizeof FontTable);
    FontWidth = width;
    FontHeight = height;
  }
};

// The picture's pixels are counted by entry when the window opens, only
// inside the picture, and again only when asked (after a change of the
// picture), never by a drawing of the window.
TEST(PalUse, CountedFromThePictureWhenTheWindowOpens) {
  struct Case {
    const char* what;
    uint16_t width;
    uint8_t height;
    std::vector<std::string> rows;  // the picture's top-left corner, a letter an entry: a 0, b 5, c 7, d 200, e 255
    std::vector<std::pair<int, uint32_t>> use;  // the entries counted (every other entry 0)
  };
  const Case cases[] = {
      {"4 by 3 on a plane of 9s", 4, 3, {"bbcd", "bacc", "bbea"}, {{5, 5}, {7, 3}, {200, 1}, {255, 1}, {0, 2}}},
      {"one pixel", 1, 1, {"e"}, {{255, 1}}},
      {"no pixels", 0, 0, {}, {}},
      {"the whole plane", 320, 200, {}, {{9, 64000}}},
  };
  const uint8_t Entries[] = {0, 5, 7, 200, 255};
  for (const Case& c : cases) {
    GuardedPlane picture(9);
    for (size_t y = 0; y < c.rows.size(); ++y)
      for (size_t x = 0; x < c.rows[y].size(); ++x) picture.data()[y * 320 + x] = Entries[c.rows[y][x] - 'a'];
    PictureBuffer = picture.data();
    PicWidth = c.width;
    PicHeight = c.height;
    std::memset(PalEditor.use, 0xEE, sizeof PalEditor.use);
    OpenPalEditor(5);
    std::vector<uint32_t> expected(256, 0);
    for (const auto& u : c.use) expected[u.first] = u.second;
    for (int i = 0; i < 256; ++i) EXPECT_EQ(PalEditor.use[i], expected[i]) << c.what << ", entry " << i;
    EXPECT_TRUE(picture.GuardsIntact()) << c.what;
    PictureBuffer = nullptr;
    ResetShared();
  }

  GuardedPlane picture(9);
  PictureBuffer = picture.data();
  PicWidth = 2;
  PicHeight = 1;
  picture.data()[0] = 5;
  picture.data()[1] = 5;
  OpenPalEditor(5);
  EXPECT_EQ(PalEditor.use[5], 2u);
  picture.data()[1] = 7;
  GuardedPlane window(77);
  DrawPalEditor(window.data());
  EXPECT_EQ(PalEditor.use[5], 2u) << "a drawing counts nothing";
  EXPECT_EQ(PalEditor.use[7], 0u) << "a drawing counts nothing";
  CountPalEditorUse();
  EXPECT_EQ(PalEditor.use[5], 1u) << "counted again";
  EXPECT_EQ(PalEditor.use[7], 1u) << "counted again";
  PictureBuffer = nullptr;
  ResetShared();
}

// Below the buttons: "Used" and the chosen entry's count in a black field
// (the label has no ink in the digit font); each entry no pixel uses has a
// 2 by 2 dot in the middle of its swatch, black on a light swatch (30 R +
// 59 G + 11 B of 3150 or more) and white on a dark one. Entry e's swatch
// has its top-left pixel at (100 + 7 (e % 16), 42 + 7 (e / 16)).
TEST(PlannedPalWindow, ShowsTheChosenEntrysUseAndDotsTheEntriesNoPixelUses) {
  PlannedProgram planned;
  Colours colours;
  DigitFont digits;
  EditorOn(17, {10, 20, 30});
  const std::pair<int, Rgb> unused[] = {
      {3, {63, 63, 63}},  // light: 6300
      {4, {0, 0, 0}},     // dark: 0
      {6, {0, 63, 0}},    // light: 3717
      {7, {63, 0, 0}},    // dark: 1890
      {8, {31, 32, 31}},  // light: 3159
      {9, {31, 31, 31}},  // dark: 3100
      {255, {0, 0, 0}},   // dark
  };
  for (const auto& u : unused) {
    SetEntry(PalEditor.work, u.first, u.second);
    PalEditor.use[u.first] = 0;
  }
  PalEditor.use[17] = 1234;
  GuardedPlane plane(77);
  DrawPalEditor(plane.data());
  struct Pixel {
    const char* what;
    int x, y, colour;
  };
  const Pixel pixels[] = {
      {"entry 3's dot, black", 123, 44, 0},   {"entry 3's dot", 124, 45, 0},
      {"entry 3 beside it", 122, 44, 3},      {"entry 3 beside it", 125, 45, 3},
      {"entry 3 above it", 123, 43, 3},       {"entry 3 below it", 124, 46, 3},
      {"entry 4's dot, white", 130, 44, 150}, {"entry 4's dot", 131, 45, 150},
      {"entry 4 beside it", 129, 44, 4},      {"entry 5, used: no dot", 137, 44, 5},
      {"entry 5, used: no dot", 138, 45, 5},  {"entry 6's dot, black", 144, 44, 0},
      {"entry 6's dot", 145, 45, 0},          {"entry 7's dot, white", 151, 44, 150},
      {"entry 7's dot", 152, 45, 150},        {"entry 8's dot, black", 158, 44, 0},
      {"entry 8's dot", 159, 45, 0},          {"entry 9's dot, white", 165, 44, 150},
      {"entry 9's dot", 166, 45, 150},        {"entry 255's dot, white", 207, 149, 150},
      {"entry 255's dot", 208, 150, 150},     {"entry 255 beside it", 206, 149, 255},
      {"the chosen entry 17, used", 109, 51, 17},
      {"the field's corner", 250, 149, 0},    {"the field's corner", 283, 158, 0},
      {"beside the field", 249, 150, 138},    {"beside the field", 284, 150, 138},
      {"below the field", 250, 159, 138},     {"the field", 252, 150, 0},
      {"the digit 1", 252, 151, 150},         {"the digit 2", 258, 152, 150},
      {"the digit 3", 264, 153, 150},         {"the digit 4", 270, 154, 150},
      {"no fifth digit", 276, 150, 0},        {"no fifth digit", 276, 155, 0},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(plane.at(p.x, p.y), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
  EXPECT_TRUE(plane.GuardsIntact());

  // The marks are the interface's pixels over the picture's swatches.
  GuardedPlane screen(77);
  ScreenBuffer = screen.data();
  DrawPalEditor(ScreenBuffer);
  const uint8_t* roles = RolesOf(ScreenBuffer);
  ASSERT_NE(roles, nullptr);
  EXPECT_EQ(roles[44 * 320 + 123], ColourRole::Interface) << "entry 3's dot";
  EXPECT_EQ(roles[45 * 320 + 124], ColourRole::Interface) << "entry 3's dot";
  EXPECT_EQ(roles[44 * 320 + 122], ColourRole::Picture) << "entry 3's swatch";
  EXPECT_EQ(roles[44 * 320 + 137], ColourRole::Picture) << "entry 5's swatch, used";
  ScreenBuffer = nullptr;

  // A spread waiting for its second end says so on that line in place of the
  // count: its digits from x 215 + 12 * 6, in the title colour over their
  // shadow; no field.
  PalEditor.spreadPending = true;
  PalEditor.spreadFrom = 3;
  GuardedPlane spreading(77);
  DrawPalEditor(spreading.data());
  EXPECT_EQ(spreading.at(287, 153), 144) << "the digit 3 of \"Spread from 3\"";
  EXPECT_EQ(spreading.at(287, 154), 136) << "its shadow";
  EXPECT_EQ(spreading.at(283, 158), 138) << "no field";
  EXPECT_EQ(spreading.at(252, 151), 138) << "no count";
}

// The classic program's window (which its P does not open) shows neither.
TEST(ClassicPalWindow, ShowsNoUseAndNoDots) {
  ClassicProgram classic;
  Colours colours;
  DigitFont digits;
  EditorOn(17, {10, 20, 30});
  SetEntry(PalEditor.work, 4, {0, 0, 0});
  PalEditor.use[4] = 0;
  PalEditor.use[17] = 1234;
  GuardedPlane plane(77);
  DrawPalEditor(plane.data());
  EXPECT_EQ(plane.at(130, 44), 4) << "entry 4, unused, has no dot";
  EXPECT_EQ(plane.at(250, 149), 138) << "no field";
  EXPECT_EQ(plane.at(252, 151), 138) << "no count";
}

// The edits reach the DAC at once, and putting back restores every entry.
TEST(PalEdits, GoToTheDacAndComeBack) {
  for (int i = 0; i < PaletteEntries; ++i) SetDacEntry(static_cast<uint8_t>(i), 7, 7, 7);
  SetDacEntry(5, 1, 2, 3);
  SetDacEntry(8, 4, 62, 9);
  OpenPalEditor(5);
  SetChosenComponent(1, 70);
  EXPECT_EQ(DacOf(5), (Rgb{1, 63, 3})) << "kept to 63";
  SetChosenComponent(2, -4);
  EXPECT_EQ(DacOf(5), (Rgb{1, 63, 0})) << "kept to 0";
  SetChosenComponent(0, 40);
  EXPECT_EQ(DacOf(5), (Rgb{40, 63, 0}));
  SpreadEntries(5, 8);
  EXPECT_EQ(DacOf(5), (Rgb{40, 63, 0}));
  EXPECT_EQ(DacOf(6), (Rgb{28, 63, 3}));
  EXPECT_EQ(DacOf(7), (Rgb{16, 62, 6}));
  EXPECT_EQ(DacOf(8), (Rgb{4, 62, 9}));
  EXPECT_EQ(DacOf(9), (Rgb{7, 7, 7}));
  EXPECT_EQ(PalEditor.chosen, 8) << "the second end is chosen";
  SetChosenComponent(0, 0);
  EXPECT_EQ(DacOf(8), (Rgb{0, 62, 9}));
  PutPaletteBack();
  EXPECT_EQ(DacOf(5), (Rgb{1, 2, 3}));
  EXPECT_EQ(DacOf(6), (Rgb{7, 7, 7}));
  EXPECT_EQ(DacOf(7), (Rgb{7, 7, 7}));
  EXPECT_EQ(DacOf(8), (Rgb{4, 62, 9}));
  for (int i = 0; i < PaletteEntries; ++i) {
    if (i != 5 && i != 8) {
      EXPECT_EQ(DacOf(i), (Rgb{7, 7, 7})) << "entry " << i;
    }
  }
}

}  // namespace
