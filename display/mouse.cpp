#include "display/mouse.h"

#include "platform/platform.h"

uint16_t MouseX;
uint8_t MouseY;

bool MouseReset() { return MouseDriverReset(); }

uint16_t MouseRawX() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return cx;
}

uint16_t MouseRawY() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return dx;
}

uint16_t MouseLeftDown() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return bx & 1;
}

uint16_t MouseRightDown() {
  uint16_t cx, dx, bx;
  MouseDriverRead(cx, dx, bx);
  return bx & 2;
}

void PollMouse() {
  MouseX = static_cast<uint16_t>((uint32_t{MouseRawX()} + 1) / 2);
  MouseY = static_cast<uint8_t>(MouseRawY());
}
