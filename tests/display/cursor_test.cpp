// The mouse position, the cursor's save / draw / restore cycle in the
// ScreenBuffer, the tinting of the tint tools' sprites, clipping at the
// screen's edges, and the loading of the sprite files.
#include "display/mouse.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "display/mode.h"
#include "display/shared.h"
#include "display/video.h"
#include "platform/platform.h"
#include "platform/pointer.h"
#include "support/test_support.h"

namespace {

// A background that changes from pixel to pixel and never holds 0, so that a
// block put back at the wrong place, or a pixel left out, shows.
void FillPattern(uint8_t* plane) {
  for (int i = 0; i < PlaneSize; ++i) plane[i] = static_cast<uint8_t>((i * 7 + i / ScreenWidth * 3) % 255 + 1);
}

std::vector<uint8_t> PlaneCopy(const uint8_t* plane) { return std::vector<uint8_t>(plane, plane + PlaneSize); }

// The first pixel where two planes differ, for a readable failure.
std::string FirstDifference(const std::vector<uint8_t>& expected, const uint8_t* actual) {
  for (int i = 0; i < PlaneSize; ++i)
    if (expected[static_cast<size_t>(i)] != actual[i])
      return "pixel (" + std::to_string(i % ScreenWidth) + "," + std::to_string(i / ScreenWidth) +
             ") is " + std::to_string(actual[i]) + ", expected " +
             std::to_string(expected[static_cast<size_t>(i)]);
  return "";
}

// Every byte of every sprite non-zero and different from its neighbours.
void FillSpritesDistinct() {
  for (int slot = 1; slot <= 3; ++slot)
    for (int i = 0; i < CursorBytes; ++i) CursorSprite[slot][i] = static_cast<uint8_t>((i + slot * 50) % 255 + 1);
}

// A sprite file of w by h pixels, each pixel word given by `word`.
void WriteSprite(const std::string& name, int w, int h, const std::function<uint16_t(int r, int k)>& word) {
  std::vector<uint16_t> words;
  for (int r = 0; r < h; ++r)
    for (int k = 0; k < w; ++k) words.push_back(word(r, k));
  WriteFileBytes(name, DpcBytes(static_cast<int16_t>(w - 1), static_cast<int16_t>(h - 1), words));
}

// The low 8 bits of the words of a sprite file of the data folder, row by row.
std::vector<uint8_t> DataSpriteBytes(const std::string& name) {
  const std::vector<uint8_t> bytes = ReadFileBytes(DataDir() + "/" + name);
  std::vector<uint8_t> pixels;
  for (size_t i = 4; i + 1 < bytes.size(); i += 2) pixels.push_back(bytes[i]);
  return pixels;
}

// The sprite file of each tool for slots 1, 2 and 3.
const char* const ToolFiles[11][3] = {
    {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},       // 0 fx/fill: no sprites of its own
    {"MOUSE.DPX", "CLICK.DPX", "CLICK.DPX"},       // 1 pointer
    {"MAG.DPX", "MAGC.DPX", "MAGB.DPX"},           // 2 zoom
    {"MARKER.DPX", "MARKER.DPX", "MARKER.DPX"},    // 3 marker
    {"ROLLER1.DPX", "ROLLER1.DPX", "ROLLER1.DPX"}, // 4 horizontal roller
    {"ROLLER2.DPX", "ROLLER2.DPX", "ROLLER2.DPX"}, // 5 vertical roller
    {"TEXT.DPX", "TEXT.DPX", "TEXT.DPX"},          // 6 text
    {"DROP.DPX", "DROPC.DPX", "DROPC.DPX"},        // 7 dropper
    {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},       // 8 shaper
    {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},       // 9 selecter
    {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},       // 10 both buttons
};

const char* const AllSpriteFiles[] = {"MOUSE.DPX",   "MAG.DPX",  "MARKER.DPX", "ROLLER1.DPX",
                                      "ROLLER2.DPX", "TEXT.DPX", "DROP.DPX",   "CLICK.DPX",
                                      "MAGC.DPX",    "DROPC.DPX", "MAGB.DPX"};

// Every test starts from the machine and shared state at start-up, with
// empty cursor stores and a guarded plane of its own as the ScreenBuffer.
class CursorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    ResetShared();
    ClearCursorStores();
    MouseX = 0;
    MouseY = 0;
    CursorSavedX = 0;
    CursorSavedY = 0;
    savedDataDirectory = DataDirectory;
    ScreenBuffer = plane.data();
  }
  void TearDown() override {
    ScreenBuffer = nullptr;
    DataDirectory = savedDataDirectory;
  }
  // Put the pointer at screen pixel (x, y) through the driver.
  void MoveMouseTo(int x, int y) {
    MouseDriverSet(static_cast<uint16_t>(x * 2), static_cast<uint16_t>(y), 0);
  }
  GuardedPlane plane;
  std::string savedDataDirectory;
};

class MouseTest : public CursorFixture {};
class CursorTest : public CursorFixture {};
class CursorSpriteTest : public CursorFixture {
 protected:
  void SetUp() override {
    CursorFixture::SetUp();
    // Files in the working directory come before the data folder's.
    DataDirectory = DataDir();
  }
  TempDir dir;
};

// ---------------------------------------------------------------- mouse

TEST_F(MouseTest, DriverCallsReportPositionAndButtons) {
  EXPECT_TRUE(MouseReset());
  struct Case {
    uint16_t buttons;
    uint16_t left;
    uint16_t right;
  };
  const Case cases[] = {{0, 0, 0}, {MouseLeftButton, 1, 0}, {MouseRightButton, 0, 2}, {3, 1, 2}};
  for (const Case& c : cases) {
    MouseDriverSet(517, 188, c.buttons);
    EXPECT_EQ(MouseRawX(), 517) << c.buttons;
    EXPECT_EQ(MouseRawY(), 188) << c.buttons;
    EXPECT_EQ(MouseLeftDown(), c.left) << c.buttons;
    EXPECT_EQ(MouseRightDown(), c.right) << c.buttons;
  }
}

TEST_F(MouseTest, PollHalvesTheRawXWithHalvesRoundedUp) {
  struct Case {
    uint16_t rawX, rawY;
    uint16_t x;
    uint8_t y;
  };
  const Case cases[] = {
      {0, 0, 0, 0},       {1, 1, 1, 1},       {2, 2, 1, 2},      {3, 50, 2, 50},
      {319, 99, 160, 99}, {320, 100, 160, 100}, {638, 198, 319, 198}, {639, 199, 320, 199},
  };
  for (const Case& c : cases) {
    MouseDriverSet(c.rawX, c.rawY, 0);
    PollMouse();
    EXPECT_EQ(MouseX, c.x) << "raw x " << c.rawX;
    EXPECT_EQ(MouseY, c.y) << "raw y " << c.rawY;
  }
}

TEST_F(MouseTest, PollRestoresTheBlockAtTheSavedPlaceNotTheNewOne) {
  FillPattern(plane.data());
  for (int i = 0; i < CursorBytes; ++i) CursorBackground[i] = static_cast<uint8_t>(i % 97 + 100);
  CursorSavedX = 40;
  CursorSavedY = 60;
  std::vector<uint8_t> expected = PlaneCopy(plane.data());
  for (int r = 0; r < CursorSize; ++r)
    for (int k = 0; k < CursorSize; ++k)
      expected[static_cast<size_t>((60 + r) * ScreenWidth + 40 + k)] = CursorBackground[r * CursorSize + k];

  MoveMouseTo(200, 120);
  PollMouse();
  EXPECT_EQ(MouseX, 200);
  EXPECT_EQ(MouseY, 120);
  EXPECT_EQ(FirstDifference(expected, plane.data()), "");
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(MouseTest, SaveDrawMoveAndPollLeaveNoTrail) {
  struct Case {
    int fromX, fromY, toX, toY;
    uint8_t click;
    ToolId tool;
  };
  const Case cases[] = {
      {100, 50, 130, 55, 1, 1},  // overlapping blocks
      {0, 0, 1, 1, 2, 3},        // moved by one pixel
      {310, 190, 0, 0, 3, 7},    // from the corner, partly off screen
      {320, 199, 150, 100, 2, 2}, // wholly off screen at x 320
      {319, 10, 318, 11, 1, 4},  // one column on screen
      {150, 100, 150, 100, 3, 5}, // not moved
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fromX) + "," + std::to_string(c.fromY) + " -> " + std::to_string(c.toX) + "," +
                 std::to_string(c.toY));
    CurrentTool = c.tool;
    ClickState = c.click;
    CycleColour = 220;
    LeftColour = 17;
    RightColour = 250;
    FillSpritesDistinct();
    MoveMouseTo(c.fromX, c.fromY);
    PollMouse();
    FillPattern(plane.data());
    const std::vector<uint8_t> before = PlaneCopy(plane.data());

    SaveUnderCursor();
    EXPECT_EQ(CursorSavedX, c.fromX);
    EXPECT_EQ(CursorSavedY, c.fromY);
    DrawCursorAtMouse();
    if (c.fromX < ScreenWidth) {
      EXPECT_NE(FirstDifference(before, plane.data()), "") << "no cursor drawn";
    }
    MoveMouseTo(c.toX, c.toY);
    PollMouse();
    EXPECT_EQ(FirstDifference(before, plane.data()), "");

    // What the pass draws after the poll stays, also where the cursor was.
    FillBox(plane.data(), c.fromX - 3, c.fromY - 3, c.fromX + 8, c.fromY + 8, 9);
    const std::vector<uint8_t> drawn = PlaneCopy(plane.data());
    SaveUnderCursor();
    DrawCursorAtMouse();
    MoveMouseTo(c.fromX, c.fromY);
    PollMouse();
    EXPECT_EQ(FirstDifference(drawn, plane.data()), "");
    EXPECT_TRUE(plane.GuardsIntact());
  }
}

TEST_F(MouseTest, DrawAtMouseUsesTheToolOfThisFrame) {
  // The tool changes while the primary button is held: the next frame shows
  // the new tool's slot for that state.
  CursorSprite[2][0] = 22;
  CursorSprite[3][0] = 33;
  ClickState = 2;
  MoveMouseTo(50, 60);
  PollMouse();
  CurrentTool = 3;
  SaveUnderCursor();
  DrawCursorAtMouse();
  EXPECT_EQ(plane.at(50, 60), 33);
  PollMouse();
  EXPECT_EQ(plane.at(50, 60), 0);
  CurrentTool = 1;
  SaveUnderCursor();
  DrawCursorAtMouse();
  EXPECT_EQ(plane.at(50, 60), 22);
}

// ---------------------------------------------------------------- drawing

TEST_F(CursorTest, SlotAndTintColourPerToolAndClickState) {
  // Each slot shows its number at pixel 0; pixel 1 is the tint value 205,
  // which a tint tool draws in the colour of the state.
  CursorSprite[0][0] = 99;
  CursorSprite[0][1] = 99;
  for (int slot = 1; slot <= 3; ++slot) {
    CursorSprite[slot][0] = static_cast<uint8_t>(slot * 11);
    CursorSprite[slot][1] = TintBase;
  }
  CycleColour = 40;
  LeftColour = 50;
  RightColour = 60;
  struct Row {
    uint8_t state;
    int tintSlot;
    uint8_t tintColour;
    int otherSlot;
  };
  const Row rows[] = {{1, 1, 40, 1}, {2, 3, 50, 2}, {3, 3, 60, 3}};
  for (int tool = 0; tool <= 10; ++tool) {
    const bool tint = tool >= 3 && tool <= 7;
    CurrentTool = static_cast<ToolId>(tool);
    for (const Row& row : rows) {
      SCOPED_TRACE("tool " + std::to_string(tool) + " state " + std::to_string(row.state));
      std::memset(plane.data(), 1, PlaneSize);
      std::vector<uint8_t> expected = PlaneCopy(plane.data());
      expected[100 * ScreenWidth + 100] = static_cast<uint8_t>((tint ? row.tintSlot : row.otherSlot) * 11);
      expected[100 * ScreenWidth + 101] = tint ? row.tintColour : TintBase;
      DrawCursor(100, 100, row.state, plane.data());
      EXPECT_EQ(FirstDifference(expected, plane.data()), "");
    }
    for (int stateValue : {0, 4, 255}) {
      const uint8_t state = static_cast<uint8_t>(stateValue);
      std::memset(plane.data(), 1, PlaneSize);
      DrawCursor(100, 100, state, plane.data());
      EXPECT_EQ(FirstDifference(std::vector<uint8_t>(PlaneSize, 1), plane.data()), "")
          << "tool " << tool << " state " << int{state} << " draws";
    }
  }
}

// The tint values 196 to 210 as a tint tool draws them for a few base
// colours: 205 is the base itself, the others step from it by one, modulo 256.
struct TintRow {
  uint8_t base;
  uint8_t shown[15];  // for sprite values 196, 197, ..., 210
};
const TintRow TintRows[] = {
    {0, {247, 248, 249, 250, 251, 252, 253, 254, 255, 0, 1, 2, 3, 4, 5}},
    {5, {252, 253, 254, 255, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {150, {141, 142, 143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155}},
    {205, {196, 197, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210}},
    {253, {244, 245, 246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 0, 1, 2}},
    {255, {246, 247, 248, 249, 250, 251, 252, 253, 254, 255, 0, 1, 2, 3, 4}},
};

TEST_F(CursorTest, EveryByteValueDrawnWithTintOnlyForTintTools) {
  // Sprite byte i holds i mod 256: every value once, and 0 (bytes 0 and 256)
  // left transparent. Values outside 196 to 210, and every value of the
  // other tools, are drawn as they are.
  for (int slot = 1; slot <= 3; ++slot)
    for (int i = 0; i < CursorBytes; ++i) CursorSprite[slot][i] = static_cast<uint8_t>(i % 256);
  const uint8_t background = 77;
  for (int tool = 0; tool <= 10; ++tool) {
    const bool tint = tool >= 3 && tool <= 7;
    CurrentTool = static_cast<ToolId>(tool);
    for (const TintRow& row : TintRows)
      for (uint8_t state = 1; state <= 3; ++state) {
        CycleColour = state == 1 ? row.base : 1;
        LeftColour = state == 2 ? row.base : 2;
        RightColour = state == 3 ? row.base : 3;
        std::memset(plane.data(), background, PlaneSize);
        DrawCursor(0, 0, state, plane.data());
        int wrong = 0;
        std::string first;
        for (int i = 0; i < CursorBytes; ++i) {
          const int p = i % 256;
          int want = p;
          if (p == 0) want = background;
          else if (tint && p >= 196 && p <= 210) want = row.shown[p - 196];
          const int got = plane.at(i % CursorSize, i / CursorSize);
          if (got != want && wrong++ == 0)
            first = "sprite value " + std::to_string(p) + " drawn as " + std::to_string(got) + ", expected " +
                    std::to_string(want);
        }
        EXPECT_EQ(wrong, 0) << "tool " << tool << " state " << int{state} << " base " << int{row.base} << ": "
                            << first;
      }
  }
}

TEST_F(CursorTest, TintEdgeCases) {
  struct Case {
    const char* what;
    ToolId tool;
    uint8_t state;
    uint8_t cycle, left, right;
    uint8_t value;
    uint8_t shown;
  };
  const Case cases[] = {
      {"marker, primary, 205 shows the left colour", 3, 2, 9, 150, 30, 205, 150},
      {"marker, primary, 196 nine below", 3, 2, 9, 150, 30, 196, 141},
      {"210 passes 255 and wraps", 4, 3, 9, 150, 253, 210, 2},
      {"196 below 0 wraps", 6, 1, 5, 150, 30, 196, 252},
      {"204 just below base 0", 7, 2, 9, 0, 30, 204, 255},
      {"195 is no tint value", 3, 1, 100, 150, 30, 195, 195},
      {"211 is no tint value", 5, 3, 100, 150, 30, 211, 211},
      {"idle text cursor cycles", 6, 1, 214, 150, 30, 205, 214},
      {"pointer draws 205 as it is", 1, 2, 9, 150, 30, 205, 205},
      {"zoom draws 196 as it is", 2, 3, 9, 150, 30, 196, 196},
      {"fx/fill draws 210 as it is", 0, 1, 9, 150, 30, 210, 210},
      {"tool 10 draws 200 as it is", 10, 1, 9, 150, 30, 200, 200},
  };
  for (const Case& c : cases) {
    ClearCursorStores();
    CursorSprite[c.state == 1 ? 1 : (c.tool >= 3 && c.tool <= 7 ? 3 : c.state)][0] = c.value;
    CurrentTool = c.tool;
    CycleColour = c.cycle;
    LeftColour = c.left;
    RightColour = c.right;
    std::memset(plane.data(), 1, PlaneSize);
    DrawCursor(30, 40, c.state, plane.data());
    EXPECT_EQ(plane.at(30, 40), c.shown) << c.what;
  }
}

// ---------------------------------------------------------------- clipping

struct ClipCase {
  int x, y;
  int onScreen;  // pixels of the 20 by 20 block that lie on the plane
};
const ClipCase ClipCases[] = {
    {310, 190, 100}, {320, 0, 0},   {319, 5, 20},    {-5, -3, 255}, {-19, 100, 20}, {100, -19, 20},
    {-20, 50, 0},    {50, -20, 0},  {0, 199, 20},    {0, 200, 0},   {300, 180, 400}, {0, 0, 400},
    {310, -10, 100}, {-10, 190, 100}, {319, 199, 1}, {320, 200, 0},
};

std::string ClipName(const ClipCase& c) { return "at " + std::to_string(c.x) + "," + std::to_string(c.y); }

// A plane that was all 0 before a 20 by 20 block of non-zero bytes `block`
// went on to it at (x, y): every non-zero pixel must be its block byte, and
// exactly `onScreen` of them there.
void ExpectBlockClipped(GuardedPlane& plane, const uint8_t* block, const ClipCase& c) {
  int written = 0;
  for (int py = 0; py < ScreenHeight; ++py)
    for (int px = 0; px < ScreenWidth; ++px) {
      const uint8_t got = plane.at(px, py);
      if (got == 0) continue;
      ++written;
      const int k = px - c.x;
      const int r = py - c.y;
      if (k < 0 || k >= CursorSize || r < 0 || r >= CursorSize) {
        ADD_FAILURE() << "pixel (" << px << "," << py << ") written outside the block";
        return;
      }
      if (got != block[r * CursorSize + k]) {
        ADD_FAILURE() << "pixel (" << px << "," << py << ") is " << int{got} << ", block byte " << r << "," << k
                      << " is " << int{block[r * CursorSize + k]};
        return;
      }
    }
  EXPECT_EQ(written, c.onScreen);
  EXPECT_TRUE(plane.GuardsIntact());
}

TEST_F(CursorTest, DrawClipsPixelByPixel) {
  CurrentTool = 1;
  FillSpritesDistinct();
  for (const ClipCase& c : ClipCases) {
    SCOPED_TRACE(ClipName(c));
    std::memset(plane.data(), 0, PlaneSize);
    DrawCursor(c.x, c.y, 1, plane.data());
    ExpectBlockClipped(plane, CursorSprite[1], c);
  }
}

TEST_F(CursorTest, RestoreClipsPixelByPixel) {
  for (int i = 0; i < CursorBytes; ++i) CursorBackground[i] = static_cast<uint8_t>(i % 255 + 1);
  for (const ClipCase& c : ClipCases) {
    SCOPED_TRACE(ClipName(c));
    std::memset(plane.data(), 0, PlaneSize);
    RestoreCursorBackground(c.x, c.y, plane.data());
    ExpectBlockClipped(plane, CursorBackground, c);
  }
}

TEST_F(CursorTest, SaveTakesOnlyThePixelsOnThePlane) {
  FillPattern(plane.data());
  const uint8_t untouched = 0;  // the pattern holds no 0
  for (const ClipCase& c : ClipCases) {
    SCOPED_TRACE(ClipName(c));
    std::memset(CursorBackground, untouched, CursorBytes);
    SaveCursorBackground(c.x, c.y, plane.data());
    int taken = 0;
    for (int r = 0; r < CursorSize; ++r)
      for (int k = 0; k < CursorSize; ++k) {
        const int px = c.x + k;
        const int py = c.y + r;
        const uint8_t got = CursorBackground[r * CursorSize + k];
        if (px >= 0 && px < ScreenWidth && py >= 0 && py < ScreenHeight) {
          ++taken;
          EXPECT_EQ(got, plane.at(px, py)) << "block byte " << r << "," << k;
        } else {
          EXPECT_EQ(got, untouched) << "block byte " << r << "," << k << " taken from off the plane";
        }
      }
    EXPECT_EQ(taken, c.onScreen);
  }
}

// What a drawing leaves the hosts that move the cursor between passes: the
// sprite as drawn, tint applied, on the plane or off it; which pixels it
// has; what they covered; the place and the pointer's raw position then.
TEST_F(CursorTest, DrawingLeavesTheHostsTheCursorAsDrawn) {
  struct Pixel {
    int k, r;
    uint8_t value;  // in the sprite
    uint8_t drawn;  // as drawn by the marker at CycleColour 40
  };
  const Pixel pixels[] = {{0, 0, 9, 9}, {1, 0, TintBase, 40}, {19, 0, 196, 31}, {0, 19, 33, 33}, {19, 19, 210, 45}};
  for (const Pixel& p : pixels) CursorSprite[1][p.r * CursorSize + p.k] = p.value;
  CurrentTool = 3;
  CycleColour = 40;
  struct Case {
    const char* what;
    int x, y;
    std::vector<int> covered;  // the pixels of `pixels` on the plane
  };
  const Case cases[] = {
      {"on the plane", 100, 50, {0, 1, 2, 3, 4}},
      {"at the bottom right, the top left pixel only on the plane", 319, 199, {0}},
      {"past the left edge, the right column on the plane", -19, 20, {2, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlatformReset();
    HostDrawPointerBetweenPasses(true);
    FillPattern(plane.data());
    MouseDriverSet(222, 77, 0);
    std::vector<uint8_t> under;
    for (int i : c.covered) under.push_back(plane.at(c.x + pixels[i].k, c.y + pixels[i].r));
    DrawCursor(c.x, c.y, 1, plane.data());
    EXPECT_TRUE(LastCursor.drawn);
    EXPECT_EQ(LastCursor.x, c.x);
    EXPECT_EQ(LastCursor.y, c.y);
    EXPECT_EQ(LastCursor.pointerX, 222);
    EXPECT_EQ(LastCursor.pointerY, 77);
    int opaque = 0;
    for (int i = 0; i < CursorBytes; ++i) opaque += LastCursor.opaque[i];
    EXPECT_EQ(opaque, 5);
    for (const Pixel& p : pixels) {
      EXPECT_EQ(LastCursor.opaque[p.r * CursorSize + p.k], 1) << p.k << "," << p.r;
      EXPECT_EQ(LastCursor.sprite[p.r * CursorSize + p.k], p.drawn) << p.k << "," << p.r;
    }
    for (size_t n = 0; n < c.covered.size(); ++n) {
      const Pixel& p = pixels[c.covered[n]];
      EXPECT_EQ(LastCursor.under[p.r * CursorSize + p.k], under[n]) << p.k << "," << p.r;
    }
  }
  // The classic program keeps no record.
  PlatformReset();
  CursorMovedBetweenPasses = false;
  DrawCursor(100, 50, 1, plane.data());
  EXPECT_FALSE(LastCursor.drawn);
  ChooseMode();
}

TEST_F(CursorTest, ClearEmptiesAllFourStores) {
  std::memset(CursorSprite, 0x55, sizeof CursorSprite);
  std::memset(CursorBackground, 0x55, sizeof CursorBackground);
  ClearCursorStores();
  for (int slot = 0; slot <= 3; ++slot)
    for (int i = 0; i < CursorBytes; ++i) ASSERT_EQ(CursorSprite[slot][i], 0) << slot << "," << i;
  for (int i = 0; i < CursorBytes; ++i) ASSERT_EQ(CursorBackground[i], 0) << i;
}

// ---------------------------------------------------------------- sprite files

TEST_F(CursorSpriteTest, FileNamesPerToolAndSlot) {
  for (int tool = 0; tool <= 10; ++tool)
    for (int slot = 1; slot <= 3; ++slot)
      EXPECT_STREQ(CursorFileName(static_cast<ToolId>(tool), slot), ToolFiles[tool][slot - 1])
          << "tool " << tool << " slot " << slot;
}

TEST_F(CursorSpriteTest, EachSlotIsLoadedFromItsToolsFile) {
  std::map<std::string, uint8_t> ids;
  uint8_t id = 1;
  for (const char* name : AllSpriteFiles) {
    ids[name] = id;
    const uint16_t word = id;
    WriteSprite(name, 20, 20, [word](int, int) { return word; });
    ++id;
  }
  LoadCursorSpriteFiles();
  for (int tool = 0; tool <= 10; ++tool) {
    std::memset(CursorSprite, 0xEE, sizeof CursorSprite);
    std::memset(CursorBackground, 0xDD, sizeof CursorBackground);
    LoadCursorSprites(static_cast<ToolId>(tool));
    for (int slot = 1; slot <= 3; ++slot) {
      const uint8_t want = ids[ToolFiles[tool][slot - 1]];
      int wrong = 0;
      for (int i = 0; i < CursorBytes; ++i) wrong += CursorSprite[slot][i] != want;
      EXPECT_EQ(wrong, 0) << "tool " << tool << " slot " << slot << " should hold " << ToolFiles[tool][slot - 1];
    }
    for (int i = 0; i < CursorBytes; ++i) {
      ASSERT_EQ(CursorSprite[0][i], 0xEE) << "slot 0 written, tool " << tool;
      ASSERT_EQ(CursorBackground[i], 0xDD) << "background written, tool " << tool;
    }
  }
}

TEST_F(CursorSpriteTest, FileIsStoredRowByRowAndCutToTheSlot) {
  // Pixel (r, k) of the file carries its index in the file (with a high byte
  // that must be dropped), so a row that starts at the wrong word shows. Bytes
  // of the slot beyond the file's area keep what they held.
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{20, 20}, {25, 22}, {40, 3}, {3, 40}, {21, 21}, {5, 3}, {1, 1}, {20, 1}, {1, 20}};
  const uint8_t kept = 0x77;
  for (const Size& s : sizes) {
    SCOPED_TRACE(std::to_string(s.w) + " by " + std::to_string(s.h));
    const int w = s.w;
    auto word = [w](int r, int k) { return static_cast<uint16_t>(0x5A00 | ((r * w + k) % 251 + 1)); };
    WriteSprite("MOUSE.DPX", s.w, s.h, word);
    LoadCursorSpriteFiles();
    std::memset(CursorSprite, kept, sizeof CursorSprite);
    LoadCursorSprites(8);  // MOUSE.DPX in all three slots
    for (int slot = 1; slot <= 3; ++slot) {
      int wrong = 0;
      std::string first;
      for (int r = 0; r < CursorSize; ++r)
        for (int k = 0; k < CursorSize; ++k) {
          const int want = r < s.h && k < s.w ? (word(r, k) & 0xFF) : kept;
          const int got = CursorSprite[slot][r * CursorSize + k];
          if (got != want && wrong++ == 0)
            first = "byte " + std::to_string(r) + "," + std::to_string(k) + " is " + std::to_string(got) +
                    ", expected " + std::to_string(want);
        }
      EXPECT_EQ(wrong, 0) << "slot " << slot << ": " << first;
    }
  }
}

TEST_F(CursorSpriteTest, LowEightBitsOfEachWordAreStored) {
  const std::vector<uint16_t> words = {0x0100, 0x01FF, 0xFF80, 0x0005, 0x0000, 0xABCD};
  WriteFileBytes("MOUSE.DPX", DpcBytes(5, 0, words));
  LoadCursorSpriteFiles();
  LoadCursorSprites(9);
  const uint8_t stored[] = {0x00, 0xFF, 0x80, 0x05, 0x00, 0xCD};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(CursorSprite[1][k], stored[k]) << "word " << k;
  // A word whose low byte is 0 is a transparent pixel.
  CurrentTool = 9;
  std::memset(plane.data(), 0x33, PlaneSize);
  DrawCursor(0, 0, 1, plane.data());
  const uint8_t shown[] = {0x33, 0xFF, 0x80, 0x05, 0x33, 0xCD};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(plane.at(k, 0), shown[k]) << "pixel " << k;
}

TEST_F(CursorSpriteTest, EmptyPictureKeepsTheSlot) {
  // W or H of -1: no pixel words to read, nothing stored, no error.
  for (const std::vector<int16_t>& header : {std::vector<int16_t>{-1, 19}, std::vector<int16_t>{19, -1}}) {
    WriteFileBytes("MOUSE.DPX", DpcBytes(header[0], header[1], {}));
    LoadCursorSpriteFiles();
    std::memset(CursorSprite, 0x42, sizeof CursorSprite);
    LoadCursorSprites(0);
    for (int slot = 1; slot <= 3; ++slot)
      for (int i = 0; i < CursorBytes; ++i)
        ASSERT_EQ(CursorSprite[slot][i], 0x42) << header[0] << "," << header[1] << " slot " << slot;
  }
}

TEST_F(CursorSpriteTest, UnreadableFileEndsTheStartWithTheRunTimeReport) {
  DataDirectory.clear();  // nothing to fall back on
  std::vector<uint8_t> oneWordShort = DpcBytes(19, 19, std::vector<uint16_t>(399, 150));
  std::vector<uint8_t> oddByteShort = DpcBytes(19, 19, std::vector<uint16_t>(400, 150));
  oddByteShort.pop_back();
  // A file taller than the slot still has to hold all its rows.
  std::vector<uint8_t> tallShort = DpcBytes(24, 21, std::vector<uint16_t>(25 * 22 - 1, 150));
  // A header of 32768 by 32768 over a few words: refused from its size.
  std::vector<uint8_t> hugeHeader = DpcBytes(32767, 32767, std::vector<uint16_t>(400, 150));
  struct Case {
    const char* what;
    const char* file;  // the broken file; the other ten are sound
    bool missing;
    std::vector<uint8_t> bytes;
    int exitCode;
  };
  const std::vector<Case> cases = {
      {"missing", "MOUSE.DPX", true, {}, DosError::FileNotFound},
      {"missing in slot 2", "CLICK.DPX", true, {}, DosError::FileNotFound},
      {"missing, of a tool not chosen yet", "MAGB.DPX", true, {}, DosError::FileNotFound},
      {"missing, the last one read", "DROPC.DPX", true, {}, DosError::FileNotFound},
      {"empty", "MOUSE.DPX", false, {}, DosError::DiskRead},
      {"one byte", "TEXT.DPX", false, {19}, DosError::DiskRead},
      {"width word only", "MOUSE.DPX", false, {19, 0}, DosError::DiskRead},
      {"header only", "MARKER.DPX", false, {1, 0, 1, 0}, DosError::DiskRead},
      {"one word short", "CLICK.DPX", false, oneWordShort, DosError::DiskRead},
      {"half a word short", "ROLLER2.DPX", false, oddByteShort, DosError::DiskRead},
      {"taller than the slot, last row short", "MOUSE.DPX", false, tallShort, DosError::DiskRead},
      {"huge header", "MAG.DPX", false, hugeHeader, DosError::DiskRead},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : AllSpriteFiles) WriteSprite(name, 20, 20, [](int, int) { return uint16_t{150}; });
    if (c.missing)
      std::remove(c.file);
    else
      WriteFileBytes(c.file, c.bytes);
    int exitCode = -1;
    testing::internal::CaptureStdout();
    try {
      LoadCursorSpriteFiles();
    } catch (const ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(exitCode, c.exitCode);
    const std::string text = c.exitCode == DosError::FileNotFound ? "file not found" : "disk read error";
    EXPECT_EQ(out, "Runtime error " + std::to_string(c.exitCode) + ": " + text + ": " + c.file + "\n");
  }
}

TEST_F(CursorSpriteTest, SlotsAreFilledFromMemoryOnceTheFilesAreRead) {
  // Each file in one colour of its own, read once.
  uint8_t id = 1;
  for (const char* name : AllSpriteFiles) {
    const uint16_t word = id++;
    WriteSprite(name, 20, 20, [word](int, int) { return word; });
  }
  LoadCursorSpriteFiles();
  // Then every file goes, or turns into junk: no tool change or press reads
  // them again, and nothing ends the run.
  DataDirectory = dir.path;
  for (const char* name : AllSpriteFiles) std::remove(name);
  WriteFileBytes("MOUSE.DPX", {1});
  WriteFileBytes("CLICK.DPX", {});
  // The file of tool and slot, as the table of the tools says: its colour is
  // its place in AllSpriteFiles plus one.
  const uint8_t expected[11][3] = {
      {1, 1, 1}, {1, 8, 8}, {2, 9, 11}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5},
      {6, 6, 6}, {7, 10, 10}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1},
  };
  for (int round = 0; round < 2; ++round)
    for (int tool = 0; tool <= 10; ++tool) {
      ClearCursorStores();
      LoadCursorSprites(static_cast<ToolId>(tool));
      for (int slot = 1; slot <= 3; ++slot) {
        int wrong = 0;
        for (int i = 0; i < CursorBytes; ++i) wrong += CursorSprite[slot][i] != expected[tool][slot - 1];
        EXPECT_EQ(wrong, 0) << "tool " << tool << " slot " << slot;
      }
    }
}

// ---------------------------------------------------------------- the delivered sprites

TEST_F(CursorSpriteTest, DeliveredFilesFillTheSlotsOfEveryTool) {
  // The working directory is empty: every file comes from the data folder.
  LoadCursorSpriteFiles();
  for (int tool = 0; tool <= 10; ++tool) {
    ClearCursorStores();
    LoadCursorSprites(static_cast<ToolId>(tool));
    for (int slot = 1; slot <= 3; ++slot) {
      const std::vector<uint8_t> file = DataSpriteBytes(ToolFiles[tool][slot - 1]);
      ASSERT_EQ(file.size(), static_cast<size_t>(CursorBytes)) << ToolFiles[tool][slot - 1];
      EXPECT_EQ(std::memcmp(CursorSprite[slot], file.data(), CursorBytes), 0)
          << "tool " << tool << " slot " << slot;
    }
  }
}

TEST_F(CursorSpriteTest, DeliveredPointerAndTintSprites) {
  LoadCursorSpriteFiles();
  ClearCursorStores();
  LoadCursorSprites(1);
  for (int slot = 1; slot <= 3; ++slot) {
    int ink = 0;
    for (int i = 0; i < CursorBytes; ++i) ink += CursorSprite[slot][i] != 0;
    EXPECT_GT(ink, 0) << "slot " << slot;
  }
  for (int tool = 3; tool <= 7; ++tool) {
    LoadCursorSprites(static_cast<ToolId>(tool));
    for (int slot = 1; slot <= 3; ++slot) {
      int tinted = 0;
      for (int i = 0; i < CursorBytes; ++i) tinted += CursorSprite[slot][i] == TintBase;
      EXPECT_GT(tinted, 0) << "tool " << tool << " slot " << slot << " has no pixel of value 205";
    }
    // Drawn while the primary button is held, those pixels show the left colour.
    CurrentTool = static_cast<ToolId>(tool);
    LeftColour = 1;
    std::memset(plane.data(), 0, PlaneSize);
    DrawCursor(0, 0, 2, plane.data());
    int shown = 0;
    for (int i = 0; i < CursorBytes; ++i) shown += plane.at(i % CursorSize, i / CursorSize) == 1;
    EXPECT_GT(shown, 0) << "tool " << tool;
  }
}

// ---------------------------------------------------------------- the tools of their own sprites

// While NewToolSprites is set, tools 0, 8 and 9 show sprites of their own.
const char* const NewToolFiles[11][3] = {
    {"FILL.DPX", "FILL.DPX", "FILL.DPX"},          // 0 fx/fill
    {"MOUSE.DPX", "CLICK.DPX", "CLICK.DPX"},       // 1 pointer
    {"MAG.DPX", "MAGC.DPX", "MAGB.DPX"},           // 2 zoom
    {"MARKER.DPX", "MARKER.DPX", "MARKER.DPX"},    // 3 marker
    {"ROLLER1.DPX", "ROLLER1.DPX", "ROLLER1.DPX"}, // 4 horizontal roller
    {"ROLLER2.DPX", "ROLLER2.DPX", "ROLLER2.DPX"}, // 5 vertical roller
    {"TEXT.DPX", "TEXT.DPX", "TEXT.DPX"},          // 6 text
    {"DROP.DPX", "DROPC.DPX", "DROPC.DPX"},        // 7 dropper
    {"SHAPER.DPX", "SHAPER.DPX", "SHAPER.DPX"},    // 8 shaper
    {"SELECT.DPX", "SELECT.DPX", "SELECT.DPX"},    // 9 selecter
    {"MOUSE.DPX", "MOUSE.DPX", "MOUSE.DPX"},       // 10 both buttons
};

TEST_F(CursorSpriteTest, TheNewToolsNameFilesOfTheirOwnOnlyWhileTheyAct) {
  NewToolSprites = true;
  for (int tool = 0; tool <= 10; ++tool)
    for (int slot = 1; slot <= 3; ++slot)
      EXPECT_STREQ(CursorFileName(static_cast<ToolId>(tool), slot), NewToolFiles[tool][slot - 1])
          << "tool " << tool << " slot " << slot;
  ResetMouse();
  EXPECT_FALSE(NewToolSprites) << "the start of a run clears it";
  EXPECT_STREQ(CursorFileName(8, 2), "MOUSE.DPX");
}

TEST_F(CursorTest, TheNewToolsAreTintedLikeThePaintingTools) {
  // Slot k shows 11 k at pixel 0 and the tint value 205 at pixel 1.
  for (int slot = 1; slot <= 3; ++slot) {
    CursorSprite[slot][0] = static_cast<uint8_t>(slot * 11);
    CursorSprite[slot][1] = TintBase;
  }
  CycleColour = 40;
  LeftColour = 50;
  RightColour = 60;
  struct Case {
    bool own;
    ToolId tool;
    uint8_t state;
    uint8_t first, second;
  };
  const Case cases[] = {
      {true, 0, 1, 11, 40},  {true, 0, 2, 33, 50},  {true, 8, 2, 33, 50},  {true, 8, 3, 33, 60},
      {true, 9, 1, 11, 40},  {true, 9, 3, 33, 60},  {true, 10, 2, 22, 205}, {true, 1, 2, 22, 205},
      {true, 3, 2, 33, 50},  {false, 0, 1, 11, 205}, {false, 8, 2, 22, 205}, {false, 9, 3, 33, 205},
  };
  for (const Case& c : cases) {
    NewToolSprites = c.own;
    CurrentTool = c.tool;
    std::memset(plane.data(), 1, PlaneSize);
    DrawCursor(100, 100, c.state, plane.data());
    EXPECT_EQ(plane.at(100, 100), c.first) << "tool " << int{c.tool} << " state " << int{c.state} << " own " << c.own;
    EXPECT_EQ(plane.at(101, 100), c.second) << "tool " << int{c.tool} << " state " << int{c.state} << " own "
                                            << c.own;
    EXPECT_EQ(TintTool(c.tool), c.second != TintBase);
  }
}

TEST_F(CursorSpriteTest, TheNewToolsFilesAreReadOnlyWhileTheyAct) {
  DataDirectory.clear();
  std::map<std::string, uint8_t> ids;
  uint8_t id = 1;
  for (const char* name : AllSpriteFiles) {
    ids[name] = id;
    const uint16_t word = id++;
    WriteSprite(name, 20, 20, [word](int, int) { return word; });
  }
  // The eleven files are all that is needed without the tools' own.
  EXPECT_NO_THROW(LoadCursorSpriteFiles());
  NewToolSprites = true;
  testing::internal::CaptureStdout();
  int exitCode = -1;
  try {
    LoadCursorSpriteFiles();
  } catch (const ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, DosError::FileNotFound);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Runtime error 2: file not found: FILL.DPX\n");
  for (const char* name : {"FILL.DPX", "SHAPER.DPX", "SELECT.DPX"}) {
    ids[name] = id;
    const uint16_t word = id++;
    WriteSprite(name, 20, 20, [word](int, int) { return word; });
  }
  LoadCursorSpriteFiles();
  for (int tool = 0; tool <= 10; ++tool) {
    ClearCursorStores();
    LoadCursorSprites(static_cast<ToolId>(tool));
    for (int slot = 1; slot <= 3; ++slot) {
      int wrong = 0;
      for (int i = 0; i < CursorBytes; ++i) wrong += CursorSprite[slot][i] != ids[NewToolFiles[tool][slot - 1]];
      EXPECT_EQ(wrong, 0) << "tool " << tool << " slot " << slot;
    }
  }
}

TEST_F(CursorSpriteTest, DeliveredSpritesOfTheNewToolsShowTheirColour) {
  NewToolSprites = true;
  LoadCursorSpriteFiles();
  for (ToolId tool : {ToolId{0}, ToolId{8}, ToolId{9}}) {
    ClearCursorStores();
    LoadCursorSprites(tool);
    const std::vector<uint8_t> file = DataSpriteBytes(NewToolFiles[tool][0]);
    ASSERT_EQ(file.size(), static_cast<size_t>(CursorBytes));
    EXPECT_EQ(std::memcmp(CursorSprite[1], file.data(), CursorBytes), 0) << "tool " << int{tool};
    EXPECT_NE(CursorSprite[1][0], 0) << "tool " << int{tool} << ": the hot spot shows";
    CurrentTool = tool;
    RightColour = 1;
    std::memset(plane.data(), 0, PlaneSize);
    DrawCursor(0, 0, 3, plane.data());
    int shown = 0;
    for (int i = 0; i < CursorBytes; ++i) shown += plane.at(i % CursorSize, i / CursorSize) == 1;
    EXPECT_GT(shown, 3) << "tool " << int{tool};
  }
}

}  // namespace
