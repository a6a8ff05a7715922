// The marker's kinds of mark: the disc of the round brush for each size, and
// the spray's dots, the same for the same pass and inside the disc.
#include "picture/marks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The disc's cells of `size`, row by row: '#' in, '.' out.
std::vector<std::string> DiscOf(int size) {
  std::vector<std::string> rows;
  for (int row = 0; row < size; ++row) {
    std::string line;
    for (int col = 0; col < size; ++col) line += InDisc(size, col, row) ? '#' : '.';
    rows.push_back(line);
  }
  return rows;
}

TEST(MarkerDisc, EachSmallSizeHasItsCells) {
  const std::vector<std::vector<std::string>> expected = {
      {"#"},
      {"##", "##"},
      {".#.", "###", ".#."},
      {".##.", "####", "####", ".##."},
      {".###.", "#####", "#####", "#####", ".###."},
      {"..##..", ".####.", "######", "######", ".####.", "..##.."},
      {"..###..", ".#####.", "#######", "#######", "#######", ".#####.", "..###.."},
      {"..####..", ".######.", "########", "########", "########", "########", ".######.", "..####.."},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    const int size = static_cast<int>(i) + 1;
    EXPECT_EQ(DiscOf(size), expected[i]) << "size " << size;
  }
}

// DiscRow gives each row as the one run of the cells InDisc holds, for every
// size the brush can have.
TEST(MarkerDisc, EachRowIsOneRunOfItsCells) {
  for (int size = 1; size <= 127; ++size)
    for (int row = 0; row < size; ++row) {
      int from = -1, to = -1;
      DiscRow(size, row, from, to);
      ASSERT_LE(0, from) << size << " " << row;
      ASSERT_LE(from, to) << size << " " << row;
      ASSERT_LT(to, size) << size << " " << row;
      EXPECT_EQ(from + to, size - 1) << "centred: size " << size << " row " << row;
      for (int col = 0; col < size; ++col)
        EXPECT_EQ(InDisc(size, col, row), col >= from && col <= to) << size << " " << row << " " << col;
    }
}

TEST(MarkerDisc, CellsOutsideTheBoxAreNotInIt) {
  EXPECT_FALSE(InDisc(5, -1, 2));
  EXPECT_FALSE(InDisc(5, 5, 2));
  EXPECT_FALSE(InDisc(5, 2, -1));
  EXPECT_FALSE(InDisc(5, 2, 5));
}

TEST(MarkerKinds, HaveTheirNames) {
  EXPECT_STREQ(MarkerKindName(MarkerKind::Square), "SQUARE");
  EXPECT_STREQ(MarkerKindName(MarkerKind::Round), "ROUND");
  EXPECT_STREQ(MarkerKindName(MarkerKind::Spray), "SPRAY");
  EXPECT_STREQ(MarkerKindName(static_cast<MarkerKind>(7)), "SQUARE");
}

TEST(Spray, TakesAFixedNumberOfDotsForEachSize) {
  const std::pair<int, int> cases[] = {{1, 4}, {3, 4}, {4, 5}, {8, 8}, {16, 20}, {40, 104}, {127, 1012}};
  for (const auto& [size, dots] : cases) EXPECT_EQ(SprayDots(size), dots) << "size " << size;
}

std::vector<std::pair<int, int>> DotsOf(uint32_t pass, int size) {
  SprayWalk walk = StartSpray(pass);
  std::vector<std::pair<int, int>> dots;
  for (int i = SprayDots(size); i > 0; --i) {
    int col = -1, row = -1;
    NextSprayDot(walk, size, col, row);
    dots.emplace_back(col, row);
  }
  return dots;
}

TEST(Spray, ThePassNumberAloneDecidesTheDots) {
  for (int size : {1, 2, 5, 12, 127})
    for (uint32_t pass : {0u, 1u, 2u, 1000u, 0xFFFFFFFFu}) EXPECT_EQ(DotsOf(pass, size), DotsOf(pass, size));
  EXPECT_NE(DotsOf(0, 12), DotsOf(1, 12));
  EXPECT_NE(DotsOf(1, 12), DotsOf(2, 12));
}

TEST(Spray, DotsLieInTheDiscAndReachAllOfIt) {
  for (int size : {1, 2, 3, 6, 9, 31, 127}) {
    std::set<std::pair<int, int>> seen;
    for (uint32_t pass = 0; pass < 400; ++pass)
      for (const auto& [col, row] : DotsOf(pass, size)) {
        ASSERT_TRUE(InDisc(size, col, row)) << "size " << size << ": " << col << "," << row;
        seen.emplace(col, row);
      }
    int cells = 0;
    for (int row = 0; row < size; ++row)
      for (int col = 0; col < size; ++col) cells += InDisc(size, col, row);
    // 400 passes of a small disc reach each of its cells; a large one's
    // dots spread over most of it.
    if (size <= 9)
      EXPECT_EQ(static_cast<int>(seen.size()), cells) << "size " << size;
    else
      EXPECT_GT(static_cast<int>(seen.size()) * 10, cells * 9) << "size " << size;
  }
}

}  // namespace
