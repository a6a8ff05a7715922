// The composed screen of the main loop, through whole scripted runs: the menu
// bar, the desktop, window 1, the control panel and the cursor as the
// presented frames show them.
#include <gtest/gtest.h>

#include <set>

#include "shell/shell_support.h"

namespace {

constexpr uint8_t Desktop = 107;

// A dump of a 320 by 200 plane.
struct Frame {
  std::vector<uint8_t> bytes;
  explicit Frame(const std::string& path) : bytes(ReadFileBytes(path)) { EXPECT_EQ(bytes.size(), 64000u) << path; }
  uint8_t at(int x, int y) const {
    const size_t i = static_cast<size_t>(y) * 320 + static_cast<size_t>(x);
    return i < bytes.size() ? bytes[i] : 0;
  }
  // The colours that appear in the rectangle, corners included.
  std::set<int> Colours(int x1, int y1, int x2, int y2) const {
    std::set<int> found;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) found.insert(at(x, y));
    return found;
  }
};

// Every pixel of the rectangle is `colour`; reports the first that is not.
::testing::AssertionResult Filled(const Frame& f, int x1, int y1, int x2, int y2, int colour) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (f.at(x, y) != colour)
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << int{f.at(x, y)} << ", not " << colour;
  return ::testing::AssertionSuccess();
}

// A 20 by 20 cursor sprite from the data files: the low byte of each word.
std::vector<uint8_t> Sprite(const std::string& name) {
  const std::vector<uint8_t> file = ReadFileBytes(DataDir() + "/" + name);
  std::vector<uint8_t> sprite(400, 0);
  EXPECT_EQ(file.size(), 4u + 800u) << name;
  for (size_t i = 0; i < 400 && 4 + 2 * i < file.size(); ++i) sprite[i] = file[4 + 2 * i];
  return sprite;
}

// The sprite stands at (x, y) over a plain background: its opaque pixels as
// `shade` gives them, its transparent ones in `background`.
template <typename Shade>
::testing::AssertionResult ShowsSprite(const Frame& f, const std::vector<uint8_t>& sprite, int x, int y,
                                       int background, Shade shade) {
  for (int r = 0; r < 20; ++r)
    for (int k = 0; k < 20; ++k) {
      const uint8_t p = sprite[static_cast<size_t>(r * 20 + k)];
      const int want = p == 0 ? background : shade(p);
      if (f.at(x + k, y + r) != want)
        return ::testing::AssertionFailure() << "cursor pixel (" << k << ", " << r << ") at (" << x + k << ", "
                                             << y + r << ") is " << int{f.at(x + k, y + r)} << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

int Plain(uint8_t p) { return p; }

// The 9 by 9 raised button with its cross, as rows of letters: a 133,
// b 135, c 138, d 141, e 142, x the cross (10).
::testing::AssertionResult ShowsCloseGlyph(const Frame& f, int x, int y) {
  static const char* const rows[9] = {
      "cddddddde", "bcccccccd", "bcxcccxcd", "bccxcxccd", "bcccxcccd",
      "bccxcxccd", "bcxcccxcd", "bcccccccd", "abbbbbbbc",
  };
  for (int r = 0; r < 9; ++r)
    for (int k = 0; k < 9; ++k) {
      int want = 0;
      switch (rows[r][k]) {
        case 'a': want = 133; break;
        case 'b': want = 135; break;
        case 'c': want = 138; break;
        case 'd': want = 141; break;
        case 'e': want = 142; break;
        default: want = 10; break;
      }
      if (f.at(x + k, y + r) != want)
        return ::testing::AssertionFailure() << "glyph pixel (" << k << ", " << r << ") is "
                                             << int{f.at(x + k, y + r)} << ", not " << want;
    }
  return ::testing::AssertionSuccess();
}

// From the end of the start screen: the script time at which a command sees
// the frame that the passes have composed after `passes` passes of input.
// Later on, each further pass is a wait of 50 (Passes).
std::string After(int passes) { return "wait " + std::to_string(50 * passes - 29) + "\n"; }
std::string Passes(int passes) { return "wait " + std::to_string(50 * passes) + "\n"; }

// The boxes of the control panel are drawn in a pass before the cursor's
// colour steps again: one step behind the CycleColour of the same moment.
int PreviousCycle(int cycle) { return cycle == 214 ? 244 : cycle - 1; }

RunResult RunMainLoop(const std::string& script) {
  const RunResult run = RunPelmora(std::string(PastStartScreen) + script);
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  return run;
}

TEST(ComposedScreen, ShowsTheMenuBarWindowOneAndThePanel) {
  TempDir dir;
  RunMainLoop("move 200 60\n" + After(2) + "dump screen s.bin\ndump buffer b.bin\nstate s.txt\n");
  const Frame f("s.bin");
  EXPECT_EQ(f.bytes, ReadFileBytes("b.bin")) << "the frame on the screen is the ScreenBuffer";

  // The menu bar's bevel, its upper band and row 14.
  EXPECT_EQ(f.at(0, 0), 138);
  EXPECT_TRUE(Filled(f, 1, 0, 319, 0, 143));
  EXPECT_TRUE(Filled(f, 0, 1, 0, 24, 135));
  EXPECT_EQ(f.at(0, 25), 133);
  EXPECT_TRUE(Filled(f, 1, 25, 318, 25, 134));
  EXPECT_EQ(f.at(319, 25), 138);
  EXPECT_TRUE(Filled(f, 319, 1, 319, 24, 141));
  EXPECT_TRUE(Filled(f, 130, 1, 300, 13, 0));
  EXPECT_TRUE(Filled(f, 1, 14, 318, 14, 138));
  EXPECT_TRUE(ShowsCloseGlyph(f, 308, 3)) << "the exit button";

  // The desktop around window 1 and the cursor.
  EXPECT_TRUE(Filled(f, 68, 26, 199, 163, Desktop));
  EXPECT_TRUE(Filled(f, 220, 26, 319, 163, Desktop));
  EXPECT_TRUE(Filled(f, 0, 105, 67, 163, Desktop));

  // Window 1 from (0, 26) to (67, 104): the outer frame, the band, the title
  // band with its close button, the inner frame and the picture at zoom 2.
  EXPECT_TRUE(Filled(f, 0, 26, 67, 26, 143));
  EXPECT_TRUE(Filled(f, 0, 104, 67, 104, 134));
  EXPECT_TRUE(Filled(f, 0, 27, 0, 103, 135));
  EXPECT_TRUE(Filled(f, 67, 27, 67, 103, 141));
  EXPECT_TRUE(Filled(f, 1, 38, 66, 38, 138));
  EXPECT_TRUE(Filled(f, 1, 103, 66, 103, 138));
  EXPECT_TRUE(Filled(f, 1, 38, 1, 103, 138));
  EXPECT_TRUE(Filled(f, 66, 38, 66, 103, 138));
  EXPECT_TRUE(Filled(f, 3, 39, 65, 39, 134));
  EXPECT_TRUE(Filled(f, 2, 40, 2, 101, 141));
  EXPECT_TRUE(Filled(f, 65, 40, 65, 101, 135));
  EXPECT_TRUE(Filled(f, 2, 102, 64, 102, 143));
  EXPECT_EQ(f.at(2, 39), 138);
  EXPECT_EQ(f.at(65, 102), 138);
  for (int y = 40; y <= 101; ++y)
    for (int x = 3; x <= 64; ++x)
      ASSERT_EQ(f.at(x, y), 31 + 2 * ((x - 3) / 2 + (y - 40) / 2)) << x << ", " << y;
  EXPECT_TRUE(ShowsCloseGlyph(f, 57, 28)) << "window 1's close button";
  EXPECT_EQ(f.Colours(1, 27, 56, 37), (std::set<int>{0, 150})) << "the title band: black with the title";
  EXPECT_TRUE(Filled(f, 66, 27, 66, 37, 0));

  // The control panel: base strip, palette strip, swatches and the boxes.
  EXPECT_EQ(f.at(0, 164), 138);
  EXPECT_TRUE(Filled(f, 1, 164, 319, 164, 143));
  EXPECT_TRUE(Filled(f, 0, 165, 0, 186, 135));
  EXPECT_TRUE(Filled(f, 319, 165, 319, 186, 141));
  EXPECT_TRUE(Filled(f, 0, 187, 318, 187, 134));
  EXPECT_TRUE(Filled(f, 1, 165, 318, 167, 138));
  for (int i = 0; i <= 255; ++i) EXPECT_TRUE(Filled(f, 59 + i, 168, 59 + i, 183, i)) << "palette strip " << i;
  EXPECT_TRUE(Filled(f, 4, 168, 55, 174, 150)) << "LeftColour swatch";
  EXPECT_TRUE(Filled(f, 4, 177, 55, 183, 0)) << "RightColour swatch";
  EXPECT_TRUE(Filled(f, 1, 189, 58, 198, 138)) << "the pointer's tool box is empty";
  // "BASIC POINTER" is 13 characters: its box ends at 70 + 78.
  EXPECT_EQ(f.Colours(65, 189, 144, 198), (std::set<int>{0, 138})) << "the tool name in colour 0";
  EXPECT_TRUE(Filled(f, 148, 189, 148, 198, 141));
  EXPECT_TRUE(Filled(f, 149, 188, 250, 199, Desktop));
  EXPECT_TRUE(Filled(f, 251, 189, 251, 198, 135));
  if (TestsInClassic()) {
    // 200 / 11 + 211 = 229; 60 / 6.75 = 8.9, so 220.
    EXPECT_EQ(f.Colours(259, 189, 276, 198), (std::set<int>{138, 229}));
    EXPECT_EQ(f.Colours(294, 189, 305, 198), (std::set<int>{138, 220}));
    EXPECT_TRUE(Filled(f, 252, 189, 258, 198, 138));
  } else {
    // The pointer on the desktop is over no picture: the read-out is empty.
    EXPECT_TRUE(Filled(f, 252, 189, 318, 198, 138));
  }
}

TEST(ComposedScreen, TheCursorFollowsTheMouseAndLeavesNoTrail) {
  TempDir dir;
  RunMainLoop("move 200 60\n" + After(2) + "dump screen a.bin\nmove 100 120\n" + After(2) + "dump screen b.bin\n" +
      "move 310 190\n" + After(2) + "dump screen c.bin\nmove 200 60\n" + After(2) + "dump screen d.bin\n");
  const std::vector<uint8_t> arrow = Sprite("MOUSE.DPX");
  const Frame a("a.bin"), b("b.bin"), c("c.bin"), d("d.bin");
  EXPECT_TRUE(ShowsSprite(a, arrow, 200, 60, Desktop, Plain));
  EXPECT_TRUE(ShowsSprite(b, arrow, 100, 120, Desktop, Plain));
  EXPECT_TRUE(Filled(b, 200, 60, 219, 79, Desktop)) << "the old place is desktop again";
  // At (310, 190) only the top-left 10 by 10 of the sprite is on the screen,
  // over the coordinates box; once the cursor has gone, the frame is the one
  // it was before it came.
  for (int r = 0; r < 10; ++r)
    for (int k = 0; k < 10; ++k) {
      const uint8_t p = arrow[static_cast<size_t>(r * 20 + k)];
      if (p != 0) {
        EXPECT_EQ(c.at(310 + k, 190 + r), p) << k << ", " << r;
      }
    }
  EXPECT_EQ(d.bytes, a.bytes);
}

TEST(ComposedScreen, ATintToolsCursorCyclesWhenIdleAndShowsTheButtonsColour) {
  TempDir dir;
  RunMainLoop("key 3\nmove 200 60\n" + After(2) + "dump screen idle.bin\nstate idle.txt\n" + "down left\n" + Passes(2) +
      "dump screen left.bin\nup left\nkey F8\nkey F8\nkey F8\n" + Passes(4) + "down right\n" + Passes(2) +
      "dump screen right.bin\nstate right.txt\n");
  const std::vector<uint8_t> marker = Sprite("MARKER.DPX");
  ASSERT_NE(std::count(marker.begin(), marker.end(), 205), 0) << "the marker has tint pixels";
  const int cycle = std::stoi(ReadState("idle.txt").at("CycleColour"));
  auto tinted = [](int base) {
    return [base](uint8_t p) { return p >= 196 && p <= 210 ? (p - 205 + base + 256) % 256 : int{p}; };
  };
  EXPECT_TRUE(ShowsSprite(Frame("idle.bin"), marker, 200, 60, Desktop, tinted(cycle)));
  EXPECT_TRUE(ShowsSprite(Frame("left.bin"), marker, 200, 60, Desktop, tinted(150)));
  EXPECT_EQ(ReadState("right.txt").at("RightColour"), "3");
  // 205 shows colour 3 and 196 wraps to 250.
  EXPECT_TRUE(ShowsSprite(Frame("right.bin"), marker, 200, 60, Desktop, tinted(3)));
}

TEST(PlannedComposedScreen, TheFillShaperAndSelecterShowTheirOwnTintedCursors) {
  PlannedProgram planned;
  struct Case {
    const char* key;
    const char* sprite;
  };
  const Case cases[] = {{"0", "FILL.DPX"}, {"8", "SHAPER.DPX"}, {"9", "SELECT.DPX"}};
  auto tinted = [](int base) {
    return [base](uint8_t p) { return p >= 196 && p <= 210 ? (p - 205 + base + 256) % 256 : int{p}; };
  };
  for (const Case& c : cases) {
    TempDir dir;
    // Held down on the desktop, where no tool acts.
    RunMainLoop(std::string("key ") + c.key + "\nmove 200 60\n" + After(2) + "dump screen idle.bin\nstate idle.txt\n" +
                "down left\n" + Passes(2) + "dump screen left.bin\nup left\n" + Passes(1) + "down right\n" +
                Passes(2) + "dump screen right.bin\n");
    const std::vector<uint8_t> sprite = Sprite(c.sprite);
    ASSERT_NE(std::count(sprite.begin(), sprite.end(), 205), 0) << c.sprite << " has tint pixels";
    const int cycle = std::stoi(ReadState("idle.txt").at("CycleColour"));
    EXPECT_TRUE(ShowsSprite(Frame("idle.bin"), sprite, 200, 60, Desktop, tinted(cycle))) << c.sprite;
    EXPECT_TRUE(ShowsSprite(Frame("left.bin"), sprite, 200, 60, Desktop, tinted(150))) << c.sprite;
    EXPECT_TRUE(ShowsSprite(Frame("right.bin"), sprite, 200, 60, Desktop, tinted(0))) << c.sprite;
  }
}

TEST(ClassicComposedScreen, TheClassicProgramShowsThePlainArrowForTheInertTools) {
  ClassicProgram classic;
  for (const char* key : {"0", "8", "9"}) {
    TempDir dir;
    RunMainLoop(std::string("key ") + key + "\nmove 200 60\n" + After(2) + "dump screen idle.bin\ndown left\n" +
                Passes(2) + "dump screen left.bin\nup left\n");
    EXPECT_TRUE(ShowsSprite(Frame("idle.bin"), Sprite("MOUSE.DPX"), 200, 60, Desktop, Plain)) << key;
    EXPECT_TRUE(ShowsSprite(Frame("left.bin"), Sprite("MOUSE.DPX"), 200, 60, Desktop, Plain)) << key;
  }
}

TEST(ComposedScreen, BothButtonsStepTheToolAndItsCursor) {
  TempDir dir;
  // One pass with both buttons: tool 2, and its secondary-button sprite.
  RunMainLoop("move 200 60\n" + After(2) + "down left\ndown right\n" + Passes(1) +
      "dump screen s.bin\nstate s.txt\nup left\nup right\n");
  EXPECT_EQ(ReadState("s.txt").at("CurrentTool"), "2");
  EXPECT_TRUE(ShowsSprite(Frame("s.bin"), Sprite("MAGB.DPX"), 200, 60, Desktop, Plain));
}

TEST(ComposedScreen, TheToolNameBoxShrinksAndFreesItsColumns) {
  TempDir dir;
  RunMainLoop("key 4\n" + After(2) + "dump screen long.bin\nkey 6\n" + Passes(2) + "dump screen short.bin\n");
  const Frame longer("long.bin"), shorter("short.bin");
  // "HORIZONTAL ROLLER": x 60 to 172; "TEXT": x 60 to 94.
  EXPECT_TRUE(Filled(longer, 61, 188, 172, 188, 143));
  EXPECT_TRUE(Filled(longer, 172, 189, 172, 198, 141));
  EXPECT_TRUE(Filled(shorter, 61, 188, 94, 188, 143));
  EXPECT_TRUE(Filled(shorter, 94, 189, 94, 198, 141));
  EXPECT_TRUE(Filled(shorter, 95, 188, 250, 199, Desktop));
}

TEST(ComposedScreen, TheToolBoxShowsZoomOrBrush) {
  struct Case {
    const char* keys;
    int x1, y1, x2, y2;        // where the content lies
    std::set<int> colours;     // what the box holds there; 0 stands for CycleColour
  };
  const Case cases[] = {
      // The zoom factor 2 in 2 * 3 + 211.
      {"key 2\n", 27, 189, 32, 198, {138, 217}},
      // The marker's one-pixel preview at (6, 194), and "1" in 212 ending at 56.
      {"key 3\n", 6, 194, 6, 194, {0}},
      {"key 3\n", 51, 189, 56, 198, {138, 212}},
      // Brush size 3 with the horizontal roller: column 1, rows 189 to 191.
      {"key 4\nkey +\nkey +\n", 1, 189, 1, 191, {0}},
      {"key 4\nkey +\nkey +\n", 51, 189, 56, 198, {138, 214}},
      // The vertical roller: row 189, columns 1 to 3.
      {"key 5\nkey +\nkey +\n", 1, 189, 3, 189, {0}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    RunMainLoop(std::string(c.keys) + After(4) + "dump buffer s.bin\nstate s.txt\n");
    const int cycle = std::stoi(ReadState("s.txt").at("CycleColour"));
    std::set<int> want;
    for (int colour : c.colours) want.insert(colour == 0 ? PreviousCycle(cycle) : colour);
    EXPECT_EQ(Frame("s.bin").Colours(c.x1, c.y1, c.x2, c.y2), want) << c.keys;
  }
}

TEST(ComposedScreen, TheCoordinatesShowTheirColours) {
  // The pointer's screen position is the classic program's read-out.
  ClassicProgram classic;
  struct Case {
    int x, y;
    int xColour, yColour;
  };
  // MouseX / 11 + 211, and MouseY / 6.75 + 211 to the nearest.
  const Case cases[] = {{0, 0, 211, 211}, {319, 199, 240, 240}, {11, 27, 212, 215}, {150, 100, 224, 226}};
  for (const Case& c : cases) {
    TempDir dir;
    RunMainLoop("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n" + After(2) + "dump buffer s.bin\n");
    const Frame f("s.bin");
    EXPECT_EQ(f.Colours(259, 189, 276, 198), (std::set<int>{138, c.xColour})) << c.x;
    EXPECT_EQ(f.Colours(294, 189, 311, 198), (std::set<int>{138, c.yColour})) << c.y;
  }
}

TEST(ComposedScreen, FunctionKeysRepaintTheSwatches) {
  TempDir dir;
  RunMainLoop("key F5\nkey F8\n" + After(3) + "dump buffer s.bin\n");
  const Frame f("s.bin");
  EXPECT_TRUE(Filled(f, 4, 168, 55, 174, 149));
  EXPECT_TRUE(Filled(f, 4, 177, 55, 183, 1));
}

}  // namespace
