#include "picture/dither.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each level's 4 by 4 cells, row by row: '#' on, '.' off; the last levels
// fill in the cells the first left, the highest ranks last.
TEST(Dither, EachLevelTurnsOnItsCells) {
  const std::string expected[DitherLevels] = {
      "####"
      "####"
      "####"
      "####",
      "#..."
      "...."
      "..#."
      "....",
      "#.#."
      "...."
      "#.#."
      "....",
      "#.#."
      ".#.."
      "#.#."
      "...#",
      "#.#."
      ".#.#"
      "#.#."
      ".#.#",
      "###."
      ".#.#"
      "#.##"
      ".#.#",
      "####"
      ".#.#"
      "####"
      ".#.#",
      "####"
      "##.#"
      "####"
      ".###",
  };
  for (uint8_t level = 0; level < DitherLevels; ++level) {
    std::string got;
    int on = 0;
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        got += DitherOnAt(level, x, y) ? '#' : '.';
        on += DitherOnAt(level, x, y);
      }
    EXPECT_EQ(got, expected[level]) << "level " << int(level);
    EXPECT_EQ(on, level == 0 ? 16 : 2 * level) << "level " << int(level);
  }
}

TEST(Dither, ThePatternRepeatsEveryFourPixelsFromThePicturesCorner) {
  for (uint8_t level = 1; level < DitherLevels; ++level)
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(DitherOnAt(level, x + 316, y + 196), DitherOnAt(level, x, y));
        EXPECT_EQ(DitherOnAt(level, x + 4, y), DitherOnAt(level, x, y));
      }
}

TEST(Dither, Names) {
  EXPECT_STREQ(DitherName(0), "SOLID");
  EXPECT_STREQ(DitherName(1), "1/8");
  EXPECT_STREQ(DitherName(7), "7/8");
  EXPECT_STREQ(DitherName(200), "SOLID");
}

}  // namespace
