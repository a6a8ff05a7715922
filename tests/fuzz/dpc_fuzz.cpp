// LoadDpc on any file, at any position, in either placement, into each kind
// of plane. Input: x and y (16-bit little-endian), a byte whose bit 0 is the
// placement mode and whose next bits choose the target, then the file.
#include <cstring>

#include "display/shared.h"
#include "display/video.h"
#include "formats/dpc.h"
#include "fuzz_support.h"
#include "platform/platform.h"

namespace {

// The target as it was before the load, to see that a failure leaves it be.
uint8_t before[PlaneSize];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PlatformReset();
  PictureBuffer = AllocatePlane();
  ScreenBuffer = AllocatePlane();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzInput in{data, size};
  const int16_t x = static_cast<int16_t>(Take16(in));
  const int16_t y = static_cast<int16_t>(Take16(in));
  const uint8_t choice = Take8(in);
  const uint8_t mode = choice & 1;
  uint8_t* const targets[3] = {PictureBuffer, ScreenBuffer, VideoMemory};
  uint8_t* target = targets[(choice >> 1) % 3];
  const std::string& path = WriteFuzzFile(in.data, in.size);

  std::memcpy(before, target, PlaneSize);
  const uint16_t width = PicWidth;
  const uint8_t height = PicHeight;
  const int error = LoadDpc(x, y, mode, path, target);

  if (PicWidth > ScreenWidth || PicHeight > ScreenHeight) FuzzFail("picture size beyond 320 by 200");
  if (target != PictureBuffer && (PicWidth != width || PicHeight != height))
    FuzzFail("a load into another plane changed the picture size");
  if (error != DosError::None) {
    if (error != DosError::DiskRead) FuzzFail("an existing file failed with an error other than 100");
    if (std::memcmp(before, target, PlaneSize) != 0) FuzzFail("a failed load changed its target");
    if (PicWidth != width || PicHeight != height) FuzzFail("a failed load changed the picture size");
    return 0;
  }
  // Into the picture: the header's W + 1 and H + 1, limited to 0..320 and 0..200.
  if (target == PictureBuffer) {
    const int32_t w = static_cast<int16_t>(in.data[0] | in.data[1] << 8) + 1;
    const int32_t h = static_cast<int16_t>(in.data[2] | in.data[3] << 8) + 1;
    if (PicWidth != (w < 0 ? 0 : w > 320 ? 320 : w) || PicHeight != (h < 0 ? 0 : h > 200 ? 200 : h))
      FuzzFail("the picture size is not the header's, limited to the plane");
  }
  return 0;
}
