// The mouse: the driver's position and buttons, and the pointer's place on
// the screen in MouseX, MouseY.
#pragma once

#include <cstdint>

// The pointer in screen pixels: x 0 to 320, y 0 to 199.
extern uint16_t MouseX;
extern uint8_t MouseY;

// Calls of the mouse driver.
bool MouseReset();
uint16_t MouseRawX();
uint16_t MouseRawY();
uint16_t MouseLeftDown();   // 1 while the left button is down
uint16_t MouseRightDown();  // 2 while the right button is down

// Read the pointer's position into MouseX and MouseY. The driver's x runs 0
// to 639 in mode 13h: halved, halves rounded up, so 639 gives 320.
void PollMouse();
