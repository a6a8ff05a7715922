#include "picture/dither.h"

uint8_t Dither = 0;

const uint8_t DitherRank[4][4] = {
    {0, 8, 2, 10},
    {12, 4, 14, 6},
    {3, 11, 1, 9},
    {15, 7, 13, 5},
};

const char* DitherName(uint8_t level) {
  static const char* const names[DitherLevels] = {"SOLID", "1/8", "2/8", "3/8", "4/8", "5/8", "6/8", "7/8"};
  return names[level < DitherLevels ? level : 0];
}
