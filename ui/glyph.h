// The screen buttons that the main loop hit-tests.
#pragma once

#include <cstdint>

struct ScreenButton {
  uint16_t X;
  uint8_t Y;
  int8_t State;   // 1 up, 2 pressed
  int8_t Symbol;  // 1 is the cross of a close button
};

// Slots 1 to 4 (slot 0 is unused); ButtonCount is the highest in use.
constexpr int ButtonSlots = 4;
extern ScreenButton ButtonTable[ButtonSlots + 1];
