// The screen as a host shows it (the `screenshot` of a scripted run) under
// a picture's palette. In the planned program the picture's pixels, the
// palette strip and the colour swatches are in the DAC's colours and the
// menu bar, the panels, the frames and the boxes in the interface palette's,
// whatever the DAC holds; the classic program shows every pixel through the
// DAC. The dumps are VideoMemory and the DAC as ever in both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "shell/png_support.h"
#include "shell/shell_support.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

struct Scratch {
  Scratch() { setenv("PELMORA_DRIVE_C", fs::current_path().c_str(), 1); }
  ~Scratch() { unsetenv("PELMORA_DRIVE_C"); }
  TempDir dir;  // made first: the drive is the test's own folder
};

// A file dialog's name field emptied of its mask, then `name` typed and
// taken.
std::string TypedName(const std::string& name) {
  std::string out;
  for (int i = 0; i < 5; ++i) out += "key Backspace\nwait 50\n";
  for (char c : name) out += std::string("key ") + c + "\nwait 50\n";
  return out + "key Enter\nwait 300\n";
}

// The screen as shot, dumped and the DAC at the same moment, under `tag`.
std::string Shoot(const std::string& tag) {
  return "screenshot " + tag + ".png\ndump screen " + tag + ".screen\ndump dac " + tag + ".dac\n";
}

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Shot {
  DecodedPng png;
  Bytes screen, dac;
  explicit Shot(const std::string& tag)
      : png(DecodePngFile(tag + ".png")), screen(ReadFileBytes(tag + ".screen")), dac(ReadFileBytes(tag + ".dac")) {
    EXPECT_TRUE(png.ok && png.width == 320 && png.height == 200 && png.colourType == 2) << tag;
    EXPECT_EQ(screen.size(), 64000u) << tag;
    EXPECT_EQ(dac.size(), 768u) << tag;
  }
  Rgb At(int x, int y) const {
    const size_t i = 3 * (static_cast<size_t>(y) * 320 + static_cast<size_t>(x));
    if (png.pixels.size() < i + 3) return {-1, -1, -1};
    return {png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]};
  }
  // The first pixel whose colour is not VideoMemory's index through the DAC
  // (6 bits widened to 8 as v << 2 | v >> 4), or empty when none is.
  std::string NotThroughTheDac() const {
    for (int i = 0; i < 64000 && screen.size() == 64000 && dac.size() == 768; ++i) {
      const uint8_t* e = &dac[3 * static_cast<size_t>(screen[static_cast<size_t>(i)])];
      const Rgb want{e[0] << 2 | e[0] >> 4, e[1] << 2 | e[1] >> 4, e[2] << 2 | e[2] >> 4};
      const Rgb got = At(i % 320, i / 320);
      if (!(got == want)) {
        std::ostringstream out;
        out << "(" << i % 320 << ", " << i / 320 << ") is " << got << ", through the DAC " << want;
        return out.str();
      }
    }
    return "";
  }
};

struct Point {
  const char* what;
  int x, y;
  Rgb colour;
};

void ExpectPoints(const Shot& shot, const std::vector<Point>& points, const std::string& what) {
  for (const Point& p : points)
    EXPECT_EQ(shot.At(p.x, p.y), p.colour) << what << ": " << p.what << " at (" << p.x << ", " << p.y << ")";
}

// Colours of the interface palette as the screen shows them, written out.
constexpr Rgb Black{0, 0, 0};
constexpr Rgb BarFace{109, 109, 109};  // 138: the menu bar's and the panel's face
constexpr Rgb Desktop{0, 77, 85};      // 107
constexpr Rgb BoxFace{186, 186, 186};  // 143
constexpr Rgb BoxText{195, 28, 32};    // 40: the question's letters
constexpr Rgb White{255, 255, 255};    // 150: the left colour at start
constexpr Rgb Red{255, 0, 0};
constexpr Rgb Blue{0, 0, 255};

// A PNG of 4 by 2 pixels whose palette has two entries, red and blue, loaded
// with F2: its pixels, the strip's first two columns and the right colour's
// swatch (colour 0) in red and blue; the menu band, colour 0 too, stays the
// interface's black, and the rest of the interface its own colours. The
// classic program knows no PNG: its screen, whatever it shows, is the DAC's.
TEST(InterfaceColours, APngOfTwoColoursColoursOnlyThePictureAndTheStrip) {
  Scratch s;
  WriteFileBytes("PIC.PNG", PngBytes(4, 2, 8, 3, {0, 1, 0, 1, 1, 0, 1, 0}, {255, 0, 0, 0, 0, 255}));
  // The first Enter shows the PNG pictures of the folder, the second loads the one named.
  const std::string script = std::string(PastStartScreen) + "key F2\nwait 300\n" + TypedName("PIC.PNG") +
                             "key Enter\nwait 300\n" + Shoot("loaded") + "key Esc\nwait 100\n" + Shoot("exit") +
                             "key n\nwait 100\n";
  for (const bool classic : {false, true}) {
    ProgramFor program(classic);
    const RunResult run = RunPelmora(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Shot loaded("loaded"), exit("exit");
    if (classic) {
      EXPECT_EQ(loaded.NotThroughTheDac(), "");
      EXPECT_EQ(exit.NotThroughTheDac(), "");
      ExpectPoints(exit, {{"the menu bar", 315, 20, BarFace}}, "classic");
      continue;
    }
    ExpectPoints(loaded,
                 {{"picture pixel (0, 0)", 3, 40, Red},
                  {"picture pixel (0, 0) at zoom 2", 4, 41, Red},
                  {"picture pixel (1, 0)", 5, 40, Blue},
                  {"picture pixel (0, 1)", 3, 42, Blue},
                  {"picture pixel (3, 1)", 10, 43, Red},
                  {"the strip's entry 0", 59, 175, Red},
                  {"the strip's entry 1", 60, 175, Blue},
                  {"the strip's entry 150, which the file leaves", 209, 175, White},
                  {"the right colour's swatch (0)", 20, 179, Red},
                  {"the left colour's swatch (150)", 20, 170, White},
                  {"the menu band (colour 0)", 250, 8, Black},
                  {"the menu bar", 315, 20, BarFace},
                  {"the control panel", 2, 190, BarFace},
                  {"the desktop", 250, 100, Desktop}},
                 "planned, PNG loaded");
    ExpectPoints(exit, {{"the box's face", 92, 112, BoxFace}, {"the menu band", 250, 8, Black}},
                 "planned, Really Exit?");
    EXPECT_NE(loaded.NotThroughTheDac(), "");
    // The DAC as ever: the file's two entries, the rest as the dialog's fade left them.
    EXPECT_EQ(Bytes(loaded.dac.begin(), loaded.dac.begin() + 6), (Bytes{63, 0, 0, 0, 0, 63}));
  }
}

// An all-black palette file loaded with "[" (Esc then asks "Save changes"
// or "Really Exit?", which Esc answers by staying): the planned program's menu
// bar, desktop, panel and boxes keep the interface's colours while the
// picture, the strip and the swatches go black; the classic program's
// screen goes black whole, as the DAC is.
TEST(InterfaceColours, AnAllBlackPaletteLeavesTheInterfaceReadable) {
  Scratch s;
  WriteFileBytes("BLACK.PAL", Bytes(768, 0));
  const std::string script = std::string(PastStartScreen) + "key [\nwait 300\n" + TypedName("BLACK.PAL") +
                             "wait 100\n" + Shoot("black") + "key Esc\nwait 100\n" + Shoot("exit") +
                             "key Esc\nwait 100\nkey '\nwait 100\n" + Shoot("sys") + "key n\nwait 100\n";
  for (const bool classic : {false, true}) {
    ProgramFor program(classic);
    const RunResult run = RunPelmora(script);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Shot black("black"), exit("exit");
    EXPECT_EQ(black.dac, Bytes(768, 0)) << classic;
    if (classic) {
      EXPECT_EQ(black.NotThroughTheDac(), "");
      EXPECT_EQ(exit.NotThroughTheDac(), "");
      ExpectPoints(black, {{"the menu bar", 315, 20, Black}, {"the desktop", 250, 100, Black}}, "classic");
      ExpectPoints(exit, {{"the box's face", 92, 112, Black}}, "classic");
      continue;
    }
    const Shot sys("sys");
    ExpectPoints(black,
                 {{"the menu bar", 315, 20, BarFace},
                  {"the control panel", 2, 190, BarFace},
                  {"the strip's frame", 315, 175, BarFace},
                  {"the desktop", 250, 100, Desktop},
                  {"the start picture's pixel (0, 0)", 3, 40, Black},
                  {"the strip's entry 150", 209, 175, Black},
                  {"the left colour's swatch (150)", 20, 170, Black}},
                 "planned, black palette");
    ExpectPoints(exit, {{"the box's face", 92, 112, BoxFace}, {"the menu bar", 315, 20, BarFace}},
                 "planned, Really Exit?");
    ExpectPoints(sys, {{"the box's face", 92, 112, BoxFace}, {"a letter of its question", 103, 95, BoxText}},
                 "planned, Use the Sys Colors?");
  }
}

// Over the picture's view, in the planned program, under an all-black
// palette: the cursor, the help window, the palette editor's frame, the
// selecter's outline and a menu show the interface's colours, and what they
// covered shows the picture's again once they have gone; the editor's
// swatches show the DAC's.
TEST(InterfaceColours, WhatIsDrawnOverTheViewKeepsTheInterfacesColours) {
  PlannedProgram planned;
  Scratch s;
  WriteFileBytes("BLACK.PAL", Bytes(768, 0));
  const std::string script =
      std::string(PastStartScreen) + "key [\nwait 300\n" + TypedName("BLACK.PAL") +
      // The cursor over the view, then elsewhere.
      "move 10 50\nwait 100\n" + Shoot("cursor") + "move 250 100\nwait 100\n" + Shoot("away") +
      // The help window over the view, closed.
      "key ?\nwait 200\nkey Esc\nwait 200\n" + Shoot("help") +
      // The palette editor.
      "key P\nwait 200\n" + Shoot("editor") + "key Esc\nwait 200\n" +
      // A selection dragged on the view.
      "key 9\nwait 50\nmove 10 50\nwait 50\ndown left\nwait 50\nmove 40 80\nwait 50\nup left\nwait 50\n"
      "move 250 100\nwait 100\n" + Shoot("selection") +
      // A smaller one in its place: the first outline's pixels are the picture's again.
      "move 20 60\nwait 50\ndown left\nwait 50\nmove 30 70\nwait 50\nup left\nwait 50\n"
      "move 250 100\nwait 100\n" + Shoot("smaller") +
      // The File menu, which drops over window 1.
      "move 20 18\nwait 50\ndown left\nwait 50\nup left\nwait 100\n" + Shoot("menu");
  const RunResult run = RunPelmora(script);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  constexpr Rgb CursorEdge{20, 20, 20};  // 133
  ExpectPoints(Shot("cursor"),
               {{"the cursor's face (150)", 11, 52, White},
                {"the cursor's edge (133)", 10, 50, CursorEdge},
                {"the picture beside it", 21, 50, Black}},
               "the cursor over the view");
  ExpectPoints(Shot("away"), {{"where the cursor's face was", 11, 52, Black}, {"its edge", 10, 50, Black}},
               "the cursor gone");
  ExpectPoints(Shot("help"), {{"the view", 10, 50, Black}, {"the view", 11, 51, Black}}, "the help closed");
  ExpectPoints(Shot("editor"),
               {{"the swatch of entry 2", 114, 43, Black},
                {"the mark of entry 2, which no pixel uses, in the interface's white", 116, 45, White},
                {"the editor's frame", 97, 45, BarFace}},
               "the palette editor");
  const Shot selection("selection");
  EXPECT_NE(selection.At(9, 50), Black) << "the selecter's outline";
  EXPECT_NE(selection.At(40, 81), Black) << "the selecter's outline";
  ExpectPoints(selection, {{"inside the outline", 11, 52, Black}}, "the selection");
  const Shot smaller("smaller");
  EXPECT_NE(smaller.At(19, 60), Black) << "the smaller selection's outline";
  ExpectPoints(smaller, {{"the first outline's corner", 9, 50, Black}, {"its far side", 40, 81, Black}},
               "the smaller selection");
  ExpectPoints(Shot("menu"), {{"the menu over the view", 20, 70, BarFace}, {"the menu", 5, 60, BarFace}},
               "the File menu");
}

}  // namespace
