// The screen on its way to the window: colours, what changed, where the
// screen stands in the window and which screen pixel the pointer is over.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/frame.h"

namespace {

TEST(Frame, DacEntriesWidenToTrueColour) {
  EXPECT_EQ(Widen6To8(0), 0);
  EXPECT_EQ(Widen6To8(63), 255);
  // The values agree with shifting left by two and filling the low bits with the top two: 32 gives
  // 128 + 2 = 130, and 63 gives 252 + 3 = 255.
  EXPECT_EQ(Widen6To8(32), 130);
  uint8_t dac[256][3] = {};
  dac[1][0] = 63;
  dac[2][2] = 16;
  dac[3][0] = 10;
  dac[3][1] = 20;
  dac[3][2] = 30;
  uint32_t colour[256];
  // Each colour is opaque alpha, red, green, blue from the top byte down. Entry 3 widens 10, 20,
  // 30 to 40, 81, 121, which is 0x28, 0x51, 0x79.
  DacColours(dac, colour);
  EXPECT_EQ(colour[0], 0xFF000000u);
  EXPECT_EQ(colour[1], 0xFFFF0000u);
  EXPECT_EQ(colour[2], 0xFF000041u);
  EXPECT_EQ(colour[3], 0xFF285179u);
}

// A screen whose pixels all show the picture's colours unless a case gives
// them the interface's role.
struct Screen {
  std::vector<uint8_t> plane = std::vector<uint8_t>(PlaneSize, 0);
  std::vector<uint8_t> roles = std::vector<uint8_t>(PlaneSize, ColourRole::Picture);
  uint8_t dac[256][3] = {};
  uint8_t ui[256][3] = {};
  void Set(int x, int y, uint8_t v) { plane[y * ScreenWidth + x] = v; }
  void Role(int x, int y, uint8_t role) { roles[y * ScreenWidth + x] = role; }
  ShownScreen Shown() const {
    ShownScreen s;
    s.plane = plane.data();
    s.roles = roles.data();
    s.colours[ColourRole::Interface] = ui;
    s.colours[ColourRole::Picture] = dac;
    return s;
  }
};

TEST(Frame, ChangesAreTheRectanglesOfChangedRows) {
  struct Case {
    const char* what;
    void (*change)(Screen&);
    std::vector<ScreenRect> rects;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}, {}},
      {"one pixel", [](Screen& s) { s.Set(10, 20, 5); }, {{10, 20, 11, 21}}},
      {"the corners", [](Screen& s) { s.Set(0, 0, 1), s.Set(319, 199, 1); }, {{0, 0, 1, 1}, {319, 199, 320, 200}}},
      {"neighbouring rows make one", [](Screen& s) { s.Set(3, 5, 1), s.Set(300, 6, 1); }, {{3, 5, 301, 7}}},
      {"a lower row reaching further left widens the run to the left",
       [](Screen& s) { s.Set(300, 5, 1), s.Set(3, 6, 1); }, {{3, 5, 301, 7}}},
      {"a row between parts them", [](Screen& s) { s.Set(3, 5, 1), s.Set(300, 7, 1); },
       {{3, 5, 4, 6}, {300, 7, 301, 8}}},
      {"a cursor", [](Screen& s) { for (int y = 40; y < 60; ++y) for (int x = 100; x < 120; ++x) s.Set(x, y, 7); },
       {{100, 40, 120, 60}}},
      {"a DAC entry that pixels show", [](Screen& s) { s.dac[9][1] = 1; }, {{2, 50, 3, 51}, {200, 150, 202, 151}}},
      {"a DAC entry that no pixel shows", [](Screen& s) { s.dac[10][0] = 1; }, {}},
      {"the whole DAC", [](Screen& s) { for (auto& e : s.dac) e[2] = 5; }, {{0, 0, 320, 200}}},
  };
  for (const Case& c : cases) {
    Screen shown;
    shown.Set(2, 50, 9);
    shown.Set(200, 150, 9);
    shown.Set(201, 150, 9);
    Screen now = shown;
    c.change(now);
    ScreenChanges changes;
    FindChanges(shown.Shown(), now.Shown(), changes);
    ASSERT_EQ(changes.count, static_cast<int>(c.rects.size())) << c.what;
    for (int i = 0; i < changes.count; ++i) {
      const ScreenRect& got = changes.rects[i];
      const ScreenRect& want = c.rects[i];
      EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                  got.bottom == want.bottom)
          << c.what << ": rect " << i << " is " << got.left << "," << got.top << " to " << got.right
          << "," << got.bottom;
    }
  }
}

TEST(Frame, ChangesKeptApartAreRectanglesOfTheirOwn) {
  // A cursor of 20 by 20 moved from (100, 40) to (200, 45): without areas
  // one rectangle spans both, with them each block is its own.
  auto block = [](Screen& s, int x, int y, uint8_t v) {
    for (int r = 0; r < 20; ++r)
      for (int k = 0; k < 20; ++k) s.Set(x + k, y + r, v);
  };
  struct Case {
    const char* what;
    std::vector<ScreenRect> apart;
    void (*more)(Screen&);
    std::vector<ScreenRect> rects;
  };
  const Case cases[] = {
      {"no areas: one run", {}, [](Screen&) {}, {{100, 40, 220, 65}}},
      {"the two blocks apart", {{100, 40, 120, 60}, {200, 45, 220, 65}}, [](Screen&) {},
       {{100, 40, 120, 60}, {200, 45, 220, 65}}},
      {"areas larger than the change: the changes' bounds", {{90, 30, 130, 70}, {195, 40, 230, 80}},
       [](Screen&) {}, {{100, 40, 120, 60}, {200, 45, 220, 65}}},
      {"a change outside the areas is found as ever", {{100, 40, 120, 60}, {200, 45, 220, 65}},
       [](Screen& s) { s.Set(5, 150, 3), s.Set(150, 50, 3); },
       {{100, 40, 120, 60}, {200, 45, 220, 65}, {150, 50, 151, 51}, {5, 150, 6, 151}}},
      {"an area without changes gives nothing", {{100, 40, 120, 60}, {0, 100, 20, 120}}, [](Screen&) {},
       {{100, 40, 120, 60}, {200, 45, 220, 65}}},
      {"areas off the screen are cut to it", {{100, 40, 120, 60}, {310, 190, 330, 210}},
       [](Screen& s) { s.Set(319, 199, 4); }, {{100, 40, 120, 60}, {319, 199, 320, 200}, {200, 45, 220, 65}}},
      {"a DAC entry shown inside an area", {{95, 35, 125, 65}, {200, 45, 220, 65}},
       [](Screen& s) { s.dac[8][0] = 1; }, {{96, 36, 120, 60}, {200, 45, 220, 65}}},
  };
  for (const Case& c : cases) {
    Screen shown;
    block(shown, 100, 40, 7);
    Screen now;
    block(now, 200, 45, 7);
    // Two pixels of colour 8 that stay.
    for (Screen* s : {&shown, &now}) s->Set(201, 46, 8), s->Set(96, 36, 8);
    c.more(now);
    ScreenChanges changes;
    FindChangesApart(shown.Shown(), now.Shown(), c.apart.data(), static_cast<int>(c.apart.size()), changes);
    ASSERT_EQ(changes.count, static_cast<int>(c.rects.size())) << c.what;
    for (int i = 0; i < changes.count; ++i) {
      const ScreenRect& got = changes.rects[i];
      const ScreenRect& want = c.rects[i];
      EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                  got.bottom == want.bottom)
          << c.what << ": rect " << i << " is " << got.left << "," << got.top << " to " << got.right
          << "," << got.bottom;
    }
  }
}

TEST(Frame, TheScreenStandsCentredAtTheLargestWholeScale) {
  // With aspect set, a scale step is 240 rows high instead of 200. For 1920 by 1200 the width
  // allows 6 but the height only 5, giving 1600 by 1200 with (1920 - 1600) / 2 = 160 at the left.
  // An odd remainder rounds down, as 319 / 2 = 159, and the scale does not fall below 1.
  struct Case {
    int w, h;
    bool aspect;
    Placement want;
  };
  const Case cases[] = {
      {1920, 1200, false, {0, 0, 6, 1920, 1200}},
      {1920, 1200, true, {160, 0, 5, 1600, 1200}},
      {1920, 1080, false, {160, 40, 5, 1600, 1000}},
      {1920, 1080, true, {320, 60, 4, 1280, 960}},
      {1000, 700, false, {20, 50, 3, 960, 600}},
      {640, 400, false, {0, 0, 2, 640, 400}},
      {639, 400, false, {159, 100, 1, 320, 200}},
      {320, 240, true, {0, 0, 1, 320, 240}},
      {100, 100, false, {0, 0, 1, 320, 200}},  // smaller than the screen: its corner
  };
  for (const Case& c : cases) {
    const Placement p = PlaceScreen(c.w, c.h, c.aspect);
    EXPECT_TRUE(p.x == c.want.x && p.y == c.want.y && p.scale == c.want.scale && p.width == c.want.width &&
                p.height == c.want.height)
        << c.w << " by " << c.h << (c.aspect ? " 4:3" : "") << ": " << p.x << "," << p.y << " scale "
        << p.scale;
  }
}

TEST(Frame, RowsOfFourThreePixels) {
  // At scale 1 the 200 rows become 240: one row in five is shown twice.
  const Placement p{0, 0, 1, 320, 240};
  // Rows 2 and 7 are the doubled ones: row 2 starts at 2 and row 3 at 4, so row 2 also fills area
  // row 3.
  const int firstRows[] = {0, 1, 2, 4, 5, 6, 7, 8, 10, 11};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(AreaRowOf(p, y), firstRows[y]) << y;
  // Row 200, one past the last, must map too, as it gives the bottom edge of the picture.
  EXPECT_EQ(AreaRowOf(p, 200), 240);
}

TEST(Frame, ThePointerIsOverTheScreenPixelShownThere) {
  struct Case {
    Placement p;
    int ax, ay, x, y;
  };
  const Placement full43{160, 0, 5, 1600, 1200};
  const Placement window3{20, 50, 3, 960, 600};
  // In full43 a screen pixel is 5 wide and 6 high, so 164,5 is still pixel 0,0 and 165,6 is 1,1.
  // Points outside the picture go to the nearest edge pixel.
  const Case cases[] = {
      {full43, 160, 0, 0, 0},      {full43, 164, 5, 0, 0},      {full43, 165, 6, 1, 1},
      {full43, 960, 600, 160, 100}, {full43, 1759, 1199, 319, 199}, {full43, 0, 0, 0, 0},
      {full43, 1919, 1199, 319, 199}, {window3, 22, 52, 0, 0},    {window3, 23, 53, 1, 1},
      {window3, 979, 649, 319, 199}, {window3, -5, -5, 0, 0},
  };
  for (const Case& c : cases) {
    int x = -1, y = -1;
    ScreenPixelAt(c.p, c.ax, c.ay, x, y);
    EXPECT_EQ(x, c.x) << c.ax << "," << c.ay;
    EXPECT_EQ(y, c.y) << c.ax << "," << c.ay;
  }
  // Every row of the picture is under the pointer where it is drawn.
  for (const Placement& p : {full43, window3, Placement{0, 0, 1, 320, 240}, Placement{0, 0, 2, 640, 480}}) {
    // ScreenPixelAt has to undo AreaRowOf: row lies from the first area row of y up to, but not
    // including, that of y + 1. AreaRowOf counts from the top of the picture, hence p.y is added
    // only for the pointer.
    for (int row = 0; row < p.height; ++row) {
      int x = 0, y = 0;
      ScreenPixelAt(p, p.x, p.y + row, x, y);
      EXPECT_LE(AreaRowOf(p, y), row);
      EXPECT_GT(AreaRowOf(p, y + 1), row);
    }
  }
}

TEST(Frame, DrawScaledFillsOnlyTheBlocksOfTheRectangle) {
  static uint8_t plane[PlaneSize];
  std::memset(plane, 0, sizeof plane);
  plane[0] = 1;
  plane[1] = 2;
  plane[ScreenWidth] = 3;
  static const uint8_t roles[PlaneSize] = {};
  uint32_t colour[2][256] = {};
  colour[ColourRole::Interface][1] = 0xA;
  colour[ColourRole::Interface][2] = 0xB;
  colour[ColourRole::Interface][3] = 0xC;
  const int pitch = 8;
  std::vector<uint32_t> area(pitch * 7, 0xEE);
  const Placement p{1, 1, 2, 640, 400};
  DrawScaled(plane, roles, colour, ScreenRect{0, 0, 2, 2}, p, area.data(), pitch);
  const std::vector<uint32_t> want = {
      0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
      0xEE, 0xA,  0xA,  0xB,  0xB,  0xEE, 0xEE, 0xEE,  //
      0xEE, 0xA,  0xA,  0xB,  0xB,  0xEE, 0xEE, 0xEE,  //
      0xEE, 0xC,  0xC,  0x0,  0x0,  0xEE, 0xEE, 0xEE,  //
      0xEE, 0xC,  0xC,  0x0,  0x0,  0xEE, 0xEE, 0xEE,  //
      0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
      0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE,  //
  };
  EXPECT_EQ(area, want);
  int x, y, w, h;
  AreaRectOf(p, ScreenRect{0, 0, 2, 2}, x, y, w, h);
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(w, 4);
  EXPECT_EQ(h, 4);
  AreaRectOf(Placement{160, 0, 5, 1600, 1200}, ScreenRect{10, 3, 30, 23}, x, y, w, h);
  EXPECT_EQ(x, 210);
  EXPECT_EQ(y, 18);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 120);
}

// The picture's pixels and the interface's each through their own colours:
// a DAC entry recolours only the picture's pixels that show it, an entry of
// the interface's colours only the interface's, and a pixel whose role
// changes is a change though its index stays.
TEST(Frame, ChangesFollowEachPixelsRoleAndItsColours) {
  struct Case {
    const char* what;
    void (*change)(Screen&);
    std::vector<ScreenRect> rects;
  };
  const Case cases[] = {
      {"nothing", [](Screen&) {}, {}},
      {"a DAC entry: only the picture's pixel", [](Screen& s) { s.dac[9][1] = 1; }, {{2, 50, 3, 51}}},
      {"an interface entry: only the interface's pixels", [](Screen& s) { s.ui[9][0] = 5; },
       {{200, 150, 202, 151}}},
      {"an interface entry that no interface pixel shows", [](Screen& s) { s.ui[10][0] = 5; }, {}},
      {"a DAC entry that only interface pixels show", [](Screen& s) { s.dac[7][2] = 3; }, {}},
      {"a role, the index the same", [](Screen& s) { s.Role(100, 100, ColourRole::Interface); },
       {{100, 100, 101, 101}}},
  };
  for (const Case& c : cases) {
    Screen shown;
    shown.Set(2, 50, 9);
    shown.Set(200, 150, 9);
    shown.Set(201, 150, 9);
    shown.Role(200, 150, ColourRole::Interface);
    shown.Role(201, 150, ColourRole::Interface);
    shown.Set(30, 30, 7);
    shown.Role(30, 30, ColourRole::Interface);
    Screen now = shown;
    c.change(now);
    ScreenChanges changes;
    FindChanges(shown.Shown(), now.Shown(), changes);
    ASSERT_EQ(changes.count, static_cast<int>(c.rects.size())) << c.what;
    for (int i = 0; i < changes.count; ++i) {
      const ScreenRect& got = changes.rects[i];
      const ScreenRect& want = c.rects[i];
      EXPECT_TRUE(got.left == want.left && got.top == want.top && got.right == want.right &&
                  got.bottom == want.bottom)
          << c.what << ": rect " << i << " is " << got.left << "," << got.top << " to " << got.right
          << "," << got.bottom;
    }
  }
}

// Each pixel in its role's colour: the same index twice, once the picture's
// and once the interface's, shows two colours.
TEST(Frame, DrawScaledComposesThePictureAndTheInterface) {
  static uint8_t plane[PlaneSize];
  static uint8_t roles[PlaneSize];
  std::memset(plane, 0, sizeof plane);
  std::memset(roles, ColourRole::Interface, sizeof roles);
  plane[0] = 1, roles[0] = ColourRole::Picture;
  plane[1] = 1;
  plane[2] = 2;
  plane[ScreenWidth] = 2, roles[ScreenWidth] = ColourRole::Picture;
  plane[ScreenWidth + 1] = 0, roles[ScreenWidth + 1] = ColourRole::Picture;
  uint32_t colour[2][256] = {};
  colour[ColourRole::Interface][0] = 0x100;
  colour[ColourRole::Interface][1] = 0x101;
  colour[ColourRole::Interface][2] = 0x102;
  colour[ColourRole::Picture][0] = 0x200;
  colour[ColourRole::Picture][1] = 0x201;
  colour[ColourRole::Picture][2] = 0x202;
  const int pitch = 4;
  std::vector<uint32_t> area(pitch * 2, 0xEE);
  DrawScaled(plane, roles, colour, ScreenRect{0, 0, 3, 2}, Placement{}, area.data(), pitch);
  const std::vector<uint32_t> want = {
      0x201, 0x101, 0x102, 0xEE,  //
      0x202, 0x200, 0x100, 0xEE,  //
  };
  EXPECT_EQ(area, want);
}

// The screen as the hosts show it: while the interface keeps its colours,
// the interface's pixels through InterfaceDac and the picture's through the
// DAC; otherwise every pixel through the DAC, whatever its role.
TEST(Frame, TheScreenShownComposesOnlyWhileTheInterfaceKeepsItsColours) {
  PlatformReset();
  static uint8_t plane[PlaneSize];
  static uint8_t roles[PlaneSize];
  std::memset(plane, 0, sizeof plane);
  std::memset(roles, ColourRole::Interface, sizeof roles);
  plane[0] = 5, roles[0] = ColourRole::Picture;
  plane[1] = 5;
  DacTable[5][0] = 63, DacTable[5][1] = 0, DacTable[5][2] = 0;
  InterfaceDac[5][0] = 0, InterfaceDac[5][1] = 0, InterfaceDac[5][2] = 40;
  struct Case {
    bool kept;
    std::vector<int> first, second;
  };
  const Case cases[] = {{false, {63, 0, 0}, {63, 0, 0}}, {true, {63, 0, 0}, {0, 0, 40}}};
  for (const Case& c : cases) {
    HostKeepInterfaceColours(c.kept);
    const ShownScreen screen = ScreenShown(plane, roles);
    const uint8_t* a = ShownEntry(screen, 0);
    const uint8_t* b = ShownEntry(screen, 1);
    EXPECT_EQ((std::vector<int>{a[0], a[1], a[2]}), c.first) << c.kept;
    EXPECT_EQ((std::vector<int>{b[0], b[1], b[2]}), c.second) << c.kept;
  }
  PlatformReset();
  EXPECT_FALSE(InterfaceColoursKept());
}

}  // namespace
