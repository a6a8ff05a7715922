#include "platform/frame.h"

#include "platform/platform.h"

void ConvertFrame(const uint8_t* plane, const uint8_t dac[256][3], uint32_t* out) {
  // One lookup table per frame: 256 conversions instead of 64000.
  uint32_t colour[256];
  for (int i = 0; i < 256; ++i)
    colour[i] = 0xFF000000u | (uint32_t{Widen6To8(dac[i][0])} << 16) |
                (uint32_t{Widen6To8(dac[i][1])} << 8) | Widen6To8(dac[i][2]);
  for (int i = 0; i < PlaneSize; ++i) out[i] = colour[plane[i]];
}
