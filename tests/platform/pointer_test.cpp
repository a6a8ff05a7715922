// The cursor moved to the pointer between passes: the frame a host presents
// for VideoMemory once the pointer has moved since the program drew its
// cursor, and the blocks it says the cursor left and took.
#include "platform/pointer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/mode.h"
#include "platform/platform.h"

namespace {

struct Pixel {
  int x, y;
  uint8_t colour;
};

// A cursor of four pixels, drawn by the program at (100, 50) on a screen
// of colour 1 but for one pixel of 5 under it, with the pointer at raw
// (200, 50) then.
void DrawSmallCursor() {
  std::memset(VideoMemory, 1, PlaneSize);
  VideoMemory[50 * ScreenWidth + 101] = 5;
  LastCursor = DrawnCursor{};
  LastCursor.drawn = true;
  LastCursor.x = 100;
  LastCursor.y = 50;
  LastCursor.pointerX = 200;
  LastCursor.pointerY = 50;
  const Pixel sprite[] = {{0, 0, 9}, {1, 0, 8}, {0, 1, 7}, {19, 19, 6}};
  for (const Pixel& p : sprite) {
    const int i = p.y * DrawnCursorSide + p.x;
    LastCursor.sprite[i] = p.colour;
    LastCursor.opaque[i] = 1;
    LastCursor.under[i] = VideoMemory[(50 + p.y) * ScreenWidth + 100 + p.x];
    VideoMemory[(50 + p.y) * ScreenWidth + 100 + p.x] = p.colour;
  }
  // A transparent pixel of the sprite whose colour is 0 is not drawn.
  LastCursor.sprite[2] = 0;
}

class PointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatformReset();
    HostDrawPointerBetweenPasses(true);
    DrawSmallCursor();
  }
  void TearDown() override { ChooseMode(); }
};

TEST_F(PointerTest, TheCursorIsDrawnAtThePointerOverTheFrameWithoutIt) {
  struct Case {
    const char* what;
    uint16_t rawX, rawY;
    std::vector<Pixel> frame;  // pixels of the frame given; the rest is VideoMemory's
  };
  const Case cases[] = {
      {"moved to (131, 80): the block put back, the sprite at the new place", 261, 80,
       {{100, 50, 1}, {101, 50, 5}, {100, 51, 1}, {119, 69, 1},
        {131, 80, 9}, {132, 80, 8}, {131, 81, 7}, {150, 99, 6}, {133, 80, 1}, {132, 81, 1}}},
      {"moved by one pixel, the blocks overlapping", 202, 51,
       {{100, 50, 1}, {101, 50, 5}, {100, 51, 1}, {101, 51, 9}, {102, 51, 8}, {101, 52, 7}, {120, 70, 6},
        {119, 69, 1}}},
      {"at the bottom right corner only the sprite's top left pixel is on the screen", 638, 199,
       {{100, 50, 1}, {101, 50, 5}, {100, 51, 1}, {119, 69, 1}, {319, 199, 9}, {318, 199, 1}}},
  };
  for (const Case& c : cases) {
    DrawSmallCursor();
    const std::vector<uint8_t> before(VideoMemory, VideoMemory + PlaneSize);
    // The pass presents its frame, then the pointer moves.
    MouseDriverSet(200, 50, 0);
    ScreenRect moved[2];
    int movedCount = -1;
    ASSERT_EQ(FrameWithPointer(moved, movedCount), VideoMemory) << c.what;
    MouseDriverSet(c.rawX, c.rawY, 0);
    const uint8_t* frame = FrameWithPointer(moved, movedCount);
    ASSERT_NE(frame, VideoMemory) << c.what;
    std::vector<uint8_t> expected = before;
    for (const Pixel& p : c.frame) expected[p.y * ScreenWidth + p.x] = p.colour;
    for (int i = 0; i < PlaneSize; ++i)
      ASSERT_EQ(frame[i], expected[i]) << c.what << ": pixel (" << i % ScreenWidth << ", " << i / ScreenWidth << ")";
    EXPECT_EQ(std::vector<uint8_t>(VideoMemory, VideoMemory + PlaneSize), before) << c.what << ": VideoMemory changed";
    // The first frame after the pass showed the cursor where it was drawn.
    ASSERT_EQ(movedCount, 2) << c.what;
    EXPECT_EQ(moved[0].left, 100);
    EXPECT_EQ(moved[0].top, 50);
    EXPECT_EQ(moved[0].right, 120);
    EXPECT_EQ(moved[0].bottom, 70);
    EXPECT_EQ(moved[1].left, (c.rawX + 1) / 2) << c.what;
    EXPECT_EQ(moved[1].top, c.rawY) << c.what;
    EXPECT_EQ(moved[1].right, (c.rawX + 1) / 2 + 20) << c.what;
    EXPECT_EQ(moved[1].bottom, c.rawY + 20) << c.what;
  }
}

TEST_F(PointerTest, TheProgramsOwnFrameStandsUnlessThePointerMovedOverAFrameThatShowsTheCursor) {
  struct Case {
    const char* what;
    void (*before)();
  };
  const Case cases[] = {
      {"the pointer has not moved since the cursor was drawn", [] {}},
      {"the pointer moved, and came back to where it was", [] {
         MouseDriverSet(300, 90, 0);
         MouseDriverSet(200, 50, 0);
       }},
      {"the pointer moved within the screen pixel the cursor stands at", [] { MouseDriverSet(199, 50, 0); }},
      {"something was drawn over the cursor", [] {
         VideoMemory[50 * ScreenWidth + 101] = 3;
         MouseDriverSet(300, 90, 0);
       }},
      {"no cursor was drawn yet", [] {
         LastCursor.drawn = false;
         MouseDriverSet(300, 90, 0);
       }},
      {"the classic program", [] {
         CursorMovedBetweenPasses = false;
         MouseDriverSet(300, 90, 0);
       }},
  };
  for (const Case& c : cases) {
    DrawSmallCursor();
    MouseDriverSet(200, 50, 0);
    HostDrawPointerBetweenPasses(true);
    c.before();
    ScreenRect moved[2];
    int movedCount = -1;
    EXPECT_EQ(FrameWithPointer(moved, movedCount), VideoMemory) << c.what;
    EXPECT_EQ(movedCount, 0) << c.what;
  }
}

TEST_F(PointerTest, EachMoveNamesTheBlockTheCursorLeftInTheFrameGivenBefore) {
  MouseDriverSet(200, 50, 0);
  ScreenRect moved[2];
  int movedCount = -1;
  ASSERT_EQ(FrameWithPointer(moved, movedCount), VideoMemory);
  EXPECT_EQ(movedCount, 0);
  MouseDriverSet(261, 80, 0);
  FrameWithPointer(moved, movedCount);
  ASSERT_EQ(movedCount, 2);
  EXPECT_EQ(moved[0].left, 100);
  EXPECT_EQ(moved[1].left, 131);
  // From (131, 80) on to (150, 70).
  MouseDriverSet(300, 70, 0);
  const uint8_t* frame = FrameWithPointer(moved, movedCount);
  ASSERT_EQ(movedCount, 2);
  EXPECT_EQ(moved[0].left, 131);
  EXPECT_EQ(moved[0].top, 80);
  EXPECT_EQ(moved[1].left, 150);
  EXPECT_EQ(moved[1].top, 70);
  EXPECT_EQ(frame[80 * ScreenWidth + 131], 1);
  EXPECT_EQ(frame[70 * ScreenWidth + 150], 9);
  // Still: nothing moved.
  FrameWithPointer(moved, movedCount);
  EXPECT_EQ(movedCount, 0);
  // The program's next frame shows its cursor at the pointer: the block the
  // overlay left, and the one the program drew.
  DrawSmallCursor();
  LastCursor.pointerX = 300;
  LastCursor.pointerY = 70;
  EXPECT_EQ(FrameWithPointer(moved, movedCount), VideoMemory);
  ASSERT_EQ(movedCount, 2);
  EXPECT_EQ(moved[0].left, 150);
  EXPECT_EQ(moved[1].left, 100);
}

TEST_F(PointerTest, AResetOfTheMachineForgetsTheCursorAndTheFrameGivenBefore) {
  // The cursor shown at (131, 80) in the frame given last.
  MouseDriverSet(261, 80, 0);
  ScreenRect moved[2];
  int movedCount = -1;
  FrameWithPointer(moved, movedCount);
  ASSERT_EQ(movedCount, 0);
  ASSERT_NE(FrameWithPointer(moved, movedCount), VideoMemory);
  PlatformReset();
  EXPECT_FALSE(LastCursor.drawn);
  // The first frame after the reset names no block left at (131, 80).
  HostDrawPointerBetweenPasses(true);
  DrawSmallCursor();
  MouseDriverSet(200, 50, 0);
  EXPECT_EQ(FrameWithPointer(moved, movedCount), VideoMemory);
  EXPECT_EQ(movedCount, 0);
}

// The moved frame's roles: where the cursor was, the roles of what it
// covered (a picture pixel under one of its pixels); where it is, the
// interface's; elsewhere VideoRoles as they stand. The program's own frame
// gives VideoRoles.
TEST_F(PointerTest, TheMovedFramesRolesAreThoseOfWhatTheCursorCoveredAndOfTheCursor) {
  std::memset(VideoRoles, ColourRole::Interface, PlaneSize);
  // The cursor was drawn over a picture pixel at (101, 50); (200, 120) is
  // a picture pixel away from both places.
  LastCursor.underRoles[1] = ColourRole::Picture;
  VideoRoles[120 * ScreenWidth + 200] = ColourRole::Picture;
  // A picture pixel where the cursor goes: its sprite covers it there.
  VideoRoles[80 * ScreenWidth + 132] = ColourRole::Picture;
  MouseDriverSet(200, 50, 0);
  ScreenRect moved[2];
  int movedCount = -1;
  const uint8_t* roles = nullptr;
  ASSERT_EQ(FrameWithPointer(moved, movedCount, &roles), VideoMemory);
  EXPECT_EQ(roles, VideoRoles);
  MouseDriverSet(261, 80, 0);
  ASSERT_NE(FrameWithPointer(moved, movedCount, &roles), VideoMemory);
  ASSERT_NE(roles, nullptr);
  ASSERT_NE(roles, VideoRoles);
  const Pixel want[] = {{101, 50, ColourRole::Picture},   {100, 50, ColourRole::Interface},
                        {132, 80, ColourRole::Interface}, {131, 80, ColourRole::Interface},
                        {200, 120, ColourRole::Picture},  {133, 80, ColourRole::Interface}};
  for (const Pixel& p : want)
    EXPECT_EQ(roles[p.y * ScreenWidth + p.x], p.colour) << "(" << p.x << ", " << p.y << ")";
  EXPECT_EQ(VideoRoles[50 * ScreenWidth + 101], ColourRole::Interface) << "VideoRoles changed";
}

}  // namespace
