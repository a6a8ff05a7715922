// A program for the window test: the real window host under a program that
// shows what it gets. Each key read is shown as three rows of eight blocks,
// the bits of a running count, of the character code and of the scan code
// that follows a 0 (white for 1, grey for 0, the highest bit on the left).
// Below them, bars of fixed DAC colours. The first key sounds a tone.
#include <cstdint>

#include "platform/host.h"
#include "platform/platform.h"

namespace {

constexpr uint8_t Red = 1, Green = 2, Blue = 3, White = 4, Grey = 5, Mixed = 6;

void Fill(int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) VideoMemory[y * ScreenWidth + x] = colour;
}

// Eight blocks of 10 by 10 pixels from (20, top), 12 pixels apart.
void ShowByte(int top, uint8_t value) {
  for (int bit = 0; bit < 8; ++bit) {
    const int left = 20 + 12 * bit;
    Fill(left, top, left + 10, top + 10, (value & (0x80 >> bit)) ? White : Grey);
  }
}

void EchoKeys() {
  BiosSetVideoMode(VideoMode13);
  const uint8_t dac[] = {0, 0, 0, 63, 0, 0, 0, 63, 0, 0, 0, 63, 63, 63, 63, 20, 20, 20, 10, 20, 30};
  BiosSetDacBlock(0, 7, dac);
  Fill(0, 150, 80, 200, Red);
  Fill(80, 150, 160, 200, Green);
  Fill(160, 150, 240, 200, Blue);
  Fill(240, 150, 320, 200, Mixed);
  uint8_t count = 0;
  ShowByte(20, count);
  ShowByte(40, 0);
  ShowByte(60, 0);
  for (;;) {
    const uint8_t ascii = ReadKey();
    const uint8_t scan = ascii == 0 ? ReadKey() : 0;
    if (count == 0) Tone(440, 20);
    ShowByte(20, ++count);
    ShowByte(40, ascii);
    ShowByte(60, scan);
  }
}

}  // namespace

int main(int argc, char** argv) { return HostMain(argc, argv, EchoKeys); }
