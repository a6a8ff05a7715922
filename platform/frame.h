// Turning the 8-bit plane on the screen into true colour through the DAC.
#pragma once

#include <cstdint>

// A 6-bit DAC component widened to 8 bits: 0 stays 0, 63 becomes 255.
constexpr uint8_t Widen6To8(uint8_t v) {
  return static_cast<uint8_t>(((v & 63) << 2) | ((v & 63) >> 4));
}

// The 64000 pixels of `plane` as 0xAARRGGBB words (alpha 255), through `dac`.
void ConvertFrame(const uint8_t* plane, const uint8_t dac[256][3], uint32_t* out);
